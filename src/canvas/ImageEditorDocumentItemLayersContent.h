#pragma once

#include "document/vector/ImageEditorSavedPath.h"

#include <QPainterPath>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDeliveryDrag;
struct ImageEditorDeliveryObjectReference;

namespace ImageEditorDocumentItemLayersGeometry {

// A saved path in view points: straight segments between anchors without
// the controls between them, cubic curves otherwise (a missing control
// stands at its anchor). A closed path closes only subpaths of three
// anchors or more, with a curve first when either closing control exists.
QPainterPath savedPathViewPath(const ImageEditorSavedPath& path, const std::function<QPointF(QPointF)>& toView);

// Where a slice or hotspot is drawn, in image coordinates: at the drag's
// preview frame while it is the one being dragged, else at its own frame.
QRectF displayedFrame(const ImageEditorDeliveryObjectReference& reference, const QRectF& frame,
                      const std::optional<ImageEditorDeliveryDrag>& drag);

// The slice chosen for export counts as the selected slice, but only while
// no hotspot is selected.
bool isSliceSelected(const ImageEditorViewModel& viewModel, const QUuid& sliceID);
bool isHotspotSelected(const ImageEditorViewModel& viewModel, const QUuid& hotspotID);

} // namespace ImageEditorDocumentItemLayersGeometry

} // namespace nilt
