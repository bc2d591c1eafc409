/*
 * Drives the live drag of selected pixels through a transaction held by the view model. Opening it
 * snapshots the document; each update takes the starting layer from that snapshot, grows it,
 * renders the shifted pixels and writes layer and selection into the live document together.
 * Starting afresh each time keeps rounding and edge losses from piling up over a long drag. The
 * state last written is recorded, so repeating an offset costs no pixel work. An update does
 * nothing unless a begin has succeeded, and the move stays open until it is committed or
 * cancelled.
 */
#include "selection/ImageEditorPixelSelectionMoves.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "document/selection/ImageEditorSelectionReshaping.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorPixelSelectionMove.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"
#include "selection/ImageEditorPixelSelectionMovePixels.h"
#include "selection/ImageEditorSelectionDragConstraints.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

void failed(ImageEditorViewModel& viewModel) { setStatus(viewModel, "imageEditor.status.operationFailed"); }

// Shown whenever growing or rendering gives no result, which includes a layer that would pass the
// pixel limit.
void shortOfMemory(ImageEditorViewModel& viewModel)
{
    setStatus(viewModel, "imageEditor.status.selectedPixelsOutOfMemory");
}

// What the last step wrote is what the document shows: the same offset
// again needs no pixel work.
bool isPreviewCurrent(const ImageEditorPixelSelectionMoveTransaction& move, const ImageEditorLayer& layer,
                      const std::optional<ImageEditorSelection>& selection, QSizeF delta, double feather,
                      QSizeF canvasSize)
{
    // The offset alone is not enough: a changed feather, or a layer, selection or canvas altered
    // since the last update, also makes the preview stale and forces a new render.
    return move.preview && move.delta == delta && move.preview->feather == feather && move.preview->image == layer.image
           && RectMath::equal(move.preview->frame, layer.frame) && move.preview->selection == selection
           && canvasSize == move.originalDocument.canvasSize;
}

// Must receive exactly what is written to the document in the same update, because
// isPreviewCurrent compares the two.
void recordPreview(ImageEditorPixelSelectionMoveTransaction& move, const ImageEditorLayer& layer,
                   const std::optional<ImageEditorSelection>& selection, QSizeF delta, double feather)
{
    move.delta = delta;
    move.preview = ImageEditorPixelSelectionMovePreview{layer.image, layer.frame, selection, feather};
}

} // namespace

bool canMoveSelectedPixels(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools
        || viewModel.tool.selectedTool.get() != ImageEditorTool::move
        || viewModel.selectionSettings.isQuickMaskMode.get() || viewModel.readouts.isEditingLayerMask.get()
        || !document.selection || selectedLayerCount(viewModel) != 1)
        return false;
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    // Dereferences the index, so it may run only after the test for an empty index; the
    // short-circuit below ensures that order.
    const auto listed = [&index](const std::vector<qsizetype>& indices) {
        return std::ranges::find(indices, *index) != indices.end();
    };
    // The layer has to be a target for both editing and clearing, since a move paints pixels and
    // also leaves a hole.
    if (!index || !listed(selectionEditTargetLayerIndices(viewModel))
        || !listed(selectionClearTargetLayerIndices(viewModel)))
        return false;
    return document.selection->intersectsRect(document.layers[std::size_t(*index)].frame, document.canvasSize,
                                              viewModel.selectionSettings.feather.get());
}

bool canMoveSelectedPixelsAt(const ImageEditorViewModel& viewModel, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return document.selection && document.selection->contains(point, document.canvasSize)
           && canMoveSelectedPixels(viewModel);
}

bool beginPixelSelectionMove(ImageEditorViewModel& viewModel)
{
    if (viewModel.pixelSelectionMoveTransaction || !canMoveSelectedPixels(viewModel))
        return false;
    // Other open edits are finished before the document is read, so the snapshot holds their final
    // result. Reading it earlier would make later updates restore a half-done state.
    viewModel.finishLiveTransactions();
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    if (!layer)
        return false;
    ImageEditorPixelSelectionMoveTransaction move{document, layer->id, layer->image, QSizeF(0, 0), std::nullopt};
    // Recording the untouched layer at offset zero lets a first update without movement return
    // early, leaving the document unmodified.
    recordPreview(move, *layer, document.selection, QSizeF(0, 0), viewModel.selectionSettings.feather.get());
    viewModel.pixelSelectionMoveTransaction = std::move(move);
    viewModel.liveGestures.begin(pixelSelectionMoveGesture);
    return true;
}

bool beginPixelSelectionMove(ImageEditorViewModel& viewModel, QPointF point)
{
    // The point is tested first, so a press outside the selection neither finishes other live
    // edits nor opens a move.
    return canMoveSelectedPixelsAt(viewModel, point) && beginPixelSelectionMove(viewModel);
}

std::optional<PlatformImage> movedLayerImage(const ImageEditorSelection& selection, QSizeF delta, const QRectF& frame,
                                             QSizeF canvasSize, double feather, const PlatformImage& image)
{
    const QRectF area = RectMath::standardized(frame);
    if (!std::isfinite(delta.width()) || !std::isfinite(delta.height()) || !std::isfinite(area.width())
        || !std::isfinite(area.height()) || !(area.width() > 0) || !(area.height() > 0) || !(image.size.width() > 0)
        || !(image.size.height() > 0))
        return std::nullopt;
    // Selection and feather are rendered on the image's own grid over the frame, giving one
    // coverage value per pixel, read back below from the alpha channel.
    const std::optional<PlatformImage> region = maskRegionImage(selection, true, area, image.size, canvasSize, feather);
    const std::optional<QSize> pixels = pixelSizeForPoints(image.size);
    if (!region || !pixels)
        return std::nullopt;
    const int width = pixels->width();
    const int height = pixels->height();
    if (!ImageEditorPixelSelectionMovePixels::isWithinPixelLimit(width, height))
        return std::nullopt;
    const std::optional<std::vector<std::uint8_t>> bytes =
        ImageEditorRGBAImage::premultipliedBytes(image, width, height);
    const std::optional<ImageEditorSelectionMask> coverage = maskFromImageAlpha(width, height, *region);
    if (!bytes || !coverage || !coverage->isWellFormed())
        return std::nullopt;
    // With nothing covered the same image is returned, which spares a rebuild and is not reported
    // as a failure.
    if (std::ranges::all_of(coverage->alpha, [](std::uint8_t b) { return b == 0; }))
        return image;
    // Converts canvas units to pixels: 10 units on a 200 pixel image over a 100 unit frame become
    // 20 pixels. Each axis has its own scale, so a stretched layer still follows the pointer.
    const double ox = std::clamp(delta.width() * width / area.width(), -double(width), double(width));
    const double oy = std::clamp(delta.height() * height / area.height(), -double(height), double(height));
    // Only an exact zero stops here; half a pixel goes on to movedPixels and is resampled.
    if (ox == 0 && oy == 0)
        return image;
    const std::optional<std::vector<std::uint8_t>> moved =
        ImageEditorPixelSelectionMovePixels::movedPixels(*bytes, coverage->alpha.span(), width, height, ox, oy);
    if (!moved)
        return std::nullopt;
    // The original size is passed along with the pixel counts, so the new image keeps the
    // dimensions the layer had.
    return ImageEditorRGBAImage::image(width, height, *moved, image.size);
}

void updatePixelSelectionMove(ImageEditorViewModel& viewModel, Qt::KeyboardModifiers modifiers, QSizeF delta)
{
    if (!std::isfinite(delta.width()) || !std::isfinite(delta.height()) || !viewModel.pixelSelectionMoveTransaction)
        return;
    ImageEditorPixelSelectionMoveTransaction& move = *viewModel.pixelSelectionMoveTransaction;
    const ImageEditorDocument& original = move.originalDocument;
    if (!original.selection)
        return;
    const ImageEditorSelection& startSelection = *original.selection;
    // The layer is looked up by id in both documents: the snapshot supplies its pixels, the live
    // document the position to write to. If either lacks it, the update is dropped.
    const auto startLayer = std::ranges::find(original.layers, move.layerID, &ImageEditorLayer::id);
    const ImageEditorDocument& current = viewModel.document.get();
    const auto currentLayer = std::ranges::find(current.layers, move.layerID, &ImageEditorLayer::id);
    if (startLayer == original.layers.end() || currentLayer == current.layers.end())
        return;
    const auto index = std::size_t(currentLayer - current.layers.begin());
    const QSizeF canvas = original.canvasSize;
    delta = ImageEditorPixelSelectionMoveConstraint::constrainedDelta(modifiers, delta, canvas);
    const double feather = viewModel.selectionSettings.feather.get();
    if (!std::isfinite(feather))
        return failed(viewModel);
    // Rounding follows the constraint, whose result may be fractional. Whole canvas units can
    // still be fractions of a pixel: 3 units at 1.5 pixels per unit are 4.5 pixels.
    delta = QSizeF(std::round(delta.width()), std::round(delta.height()));
    if (isPreviewCurrent(move, *currentLayer, current.selection, delta, feather, current.canvasSize))
        return;
    // The move's ticks change the document in place; its step lands when it ends.
    if (delta.width() == 0 && delta.height() == 0) {
        // Back at the start, the original layer and selection are put back as they were, which
        // also undoes any growth from earlier updates.
        recordPreview(move, *startLayer, startSelection, delta, feather);
        viewModel.document.modify([&](ImageEditorDocument& document) {
            document.layers.assign(index, *startLayer);
            document.selection = startSelection;
        });
        return;
    }
    const std::optional<ImageEditorSelection> movedSelection =
        translated(startSelection, delta.width(), delta.height(), canvas);
    // Grows the starting layer, not the current one, so dragging far out and back does not leave
    // an oversized bitmap.
    std::optional<ImageEditorLayer> grown =
        ImageEditorPixelSelectionMovePixels::layerExpandedForMove(*startLayer, startSelection, delta, canvas, feather);
    // Leaving before anything is recorded or written keeps the last good preview on screen and the
    // move open for further updates.
    if (!grown)
        return shortOfMemory(viewModel);
    // Frame and image both come from the grown layer; pairing one with the starting layer's other
    // half would misplace the coverage and give a wrong pixel scale.
    const std::optional<PlatformImage> image =
        movedLayerImage(startSelection, delta, grown->frame, canvas, feather, grown->image);
    if (!image)
        return shortOfMemory(viewModel);
    grown->image = *image;
    // Recorded before the document changes, because the lambda below moves the grown layer away.
    recordPreview(move, *grown, movedSelection, delta, feather);
    // Layer and selection change in one modification, so the outline is never published apart from
    // its pixels.
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.layers.assign(index, std::move(*grown));
        document.selection = movedSelection;
    });
}

void nudgeSelectedPixels(ImageEditorViewModel& viewModel, QSizeF offset)
{
    // A zero offset is refused before a move is opened, so it does not finish other live edits
    // either.
    if (!std::isfinite(offset.width()) || !std::isfinite(offset.height())
        || (offset.width() == 0 && offset.height() == 0))
        return;
    if (!beginPixelSelectionMove(viewModel))
        return;
    updatePixelSelectionMove(viewModel, Qt::NoModifier, offset);
    // Runs even when the update stopped early, so a failed nudge does not leave the move open and
    // block the next begin.
    commitPixelSelectionMove(viewModel);
}

} // namespace nilt
