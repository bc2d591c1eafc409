#pragma once

#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorSlice.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The document's slices and hotspots, all of them in document order. The
// canvas draws them whatever the extras setting says.
const std::vector<ImageEditorSlice>& documentSlices(const ImageEditorViewModel& viewModel);
const std::vector<ImageEditorHotspot>& hotspots(const ImageEditorViewModel& viewModel);

std::optional<ImageEditorHotspot> hotspotWithID(const ImageEditorViewModel& viewModel, const QUuid& id);
std::optional<ImageEditorSlice> sliceWithID(const ImageEditorViewModel& viewModel, const QUuid& id);

// Makes the hotspot the selected one and shows its panel; nothing when no
// hotspot has the id.
std::optional<ImageEditorHotspot> selectHotspot(ImageEditorViewModel& viewModel, const QUuid& id);
// Makes the slice the export target (no hotspot selected) and shows its
// panel; nothing when no slice has the id.
std::optional<ImageEditorSlice> selectSlice(ImageEditorViewModel& viewModel, const QUuid& id);

// `frame` moved by `offset` and kept on the canvas: standardised, each side
// at most the canvas's, the origin within 0...canvas side - side. Not
// rounded.
QRectF movedDeliveryFrame(const ImageEditorViewModel& viewModel, const QRectF& frame, QPointF offset);

// Change the given fields as one undo step with its history entry.
void updateHotspot(ImageEditorViewModel& viewModel, const QUuid& id, const std::optional<QString>& name,
                   const std::optional<QString>& url, const std::optional<QRectF>& frame);
void updateSlice(ImageEditorViewModel& viewModel, const QUuid& id, const std::optional<QString>& name,
                 const std::optional<QRectF>& frame);

} // namespace nilt
