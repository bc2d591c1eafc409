#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDeliveryObjectReference;
struct ImageEditorViewState;

// Slices and hotspots grabbed and moved on the canvas. While the drag lasts
// only the view state's delivery drag changes; the document changes once,
// on release, with one history entry.
namespace ImageEditorDeliveryObjectDrag {

// The slice or hotspot a click at an image point takes. Hotspots lie above
// slices, and within each list the later item above the earlier one: the
// one order for clicks, drags and the cursor alike. Frames contain their
// left and top edges only.
std::optional<ImageEditorDeliveryObjectReference> deliveryObjectReference(const ImageEditorViewModel& viewModel,
                                                                          QPointF imagePoint);
// The stored frame of a reference, as stored (not standardised).
std::optional<QRectF> deliveryObjectFrame(const ImageEditorViewModel& viewModel,
                                          const ImageEditorDeliveryObjectReference& reference);

// Selects the object under the point and starts dragging it; false when
// there is none.
bool beginDeliveryObjectDrag(ImageEditorViewModel& viewModel, ImageEditorViewState& state, QPointF imagePoint);
// `translation` in view points from where the drag began; never summed
// over samples, so a dropped sample cannot make the object drift.
void updateDeliveryObjectDrag(const ImageEditorViewModel& viewModel, ImageEditorViewState& state, QSizeF translation,
                              QSizeF viewSize);
// Stores the moved frame (one history entry) unless it did not move.
void finishDeliveryObjectDrag(ImageEditorViewModel& viewModel, ImageEditorViewState& state);

} // namespace ImageEditorDeliveryObjectDrag

} // namespace nilt
