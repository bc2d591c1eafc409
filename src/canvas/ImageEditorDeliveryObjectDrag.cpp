/*
 * Turns a press, move and release on the canvas into one frame change of a slice or hotspot. The
 * press resolves the point to a reference, selects that object and puts its frame into the view
 * state twice, as original and as preview. Each move recomputes the preview from the untouched
 * original, and the release takes the drag out of the view state and passes the preview on to the
 * view model. Moves and releases without a drag in the view state do nothing, so a press that hit
 * nothing needs no special handling later.
 */
#include "canvas/ImageEditorDeliveryObjectDrag.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "platform/RectMath.h"
#include "workspace/state/ImageEditorDeliveryDrag.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorDeliveryObjectDrag {

std::optional<ImageEditorDeliveryObjectReference> deliveryObjectReference(const ImageEditorViewModel& viewModel,
                                                                          QPointF imagePoint)
{
    const auto& allHotspots = hotspots(viewModel);
    // Walks backwards so that the first match is the topmost item and can be returned at once.
    for (auto it = allHotspots.rbegin(); it != allHotspots.rend(); ++it) {
        // A stored frame may have a negative width or height; standardising a copy lets the point
        // test work for it too.
        if (RectMath::contains(RectMath::standardized(it->frame), imagePoint))
            return ImageEditorDeliveryObjectReference::hotspot(it->id);
    }
    const auto& slices = documentSlices(viewModel);
    for (auto it = slices.rbegin(); it != slices.rend(); ++it) {
        if (RectMath::contains(RectMath::standardized(it->frame), imagePoint))
            return ImageEditorDeliveryObjectReference::slice(it->id);
    }
    return std::nullopt;
}

std::optional<QRectF> deliveryObjectFrame(const ImageEditorViewModel& viewModel,
                                          const ImageEditorDeliveryObjectReference& reference)
{
    if (reference.kind == ImageEditorDeliveryObjectReference::Kind::hotspot) {
        if (const std::optional<ImageEditorHotspot> hotspot = hotspotWithID(viewModel, reference.id))
            return hotspot->frame;
        return std::nullopt;
    }
    if (const std::optional<ImageEditorSlice> slice = sliceWithID(viewModel, reference.id))
        return slice->frame;
    return std::nullopt;
}

bool beginDeliveryObjectDrag(ImageEditorViewModel& viewModel, ImageEditorViewState& state, QPointF imagePoint)
{
    const std::optional<ImageEditorDeliveryObjectReference> reference = deliveryObjectReference(viewModel, imagePoint);
    if (!reference)
        return false;
    // Looked up before anything is selected, so a failed grab leaves both the selection and the
    // view state as they were.
    const std::optional<QRectF> frame = deliveryObjectFrame(viewModel, *reference);
    if (!frame)
        return false;
    if (reference->kind == ImageEditorDeliveryObjectReference::Kind::hotspot)
        selectHotspot(viewModel, reference->id);
    else
        selectSlice(viewModel, reference->id);
    const QRectF standard = RectMath::standardized(*frame);
    // Both frames start out equal, which is how the release recognises a plain click. Using the
    // standardised frame for both keeps a click from rewriting a frame stored with a negative
    // size.
    state.deliveryDrag = ImageEditorDeliveryDrag{*reference, standard, standard};
    return true;
}

void updateDeliveryObjectDrag(const ImageEditorViewModel& viewModel, ImageEditorViewState& state, QSizeF translation,
                              QSizeF viewSize)
{
    if (!state.deliveryDrag)
        return;
    const QRectF rect = displayedCanvasRect(viewModel, viewSize);
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // Stays zero when the canvas has no displayed area, which also avoids dividing by zero.
    // Otherwise a 2000 pixel wide canvas shown 500 points wide turns a move of 10.3 points into
    // 41.2 and then 41 pixels.
    QPointF offset(0, 0);
    // Whole pixels: the stored frame is made integral, and a fractional move
    // would grow it by a pixel on each axis instead of moving it.
    if (rect.width() > 0 && rect.height() > 0)
        offset = QPointF(std::round(translation.width() * canvas.width() / rect.width()),
                         std::round(translation.height() * canvas.height() / rect.height()));
    state.deliveryDrag->previewFrame = movedDeliveryFrame(viewModel, state.deliveryDrag->originalFrame, offset);
}

void finishDeliveryObjectDrag(ImageEditorViewModel& viewModel, ImageEditorViewState& state)
{
    if (!state.deliveryDrag)
        return;
    // Clears the drag before the comparison and the update, so it is over on each path out of
    // here.
    const ImageEditorDeliveryDrag drag = *std::exchange(state.deliveryDrag, std::nullopt);
    if (RectMath::equal(drag.previewFrame, drag.originalFrame))
        return;
    if (drag.reference.kind == ImageEditorDeliveryObjectReference::Kind::hotspot)
        updateHotspot(viewModel, drag.reference.id, std::nullopt, std::nullopt, drag.previewFrame);
    else
        updateSlice(viewModel, drag.reference.id, std::nullopt, drag.previewFrame);
}

} // namespace nilt::ImageEditorDeliveryObjectDrag
