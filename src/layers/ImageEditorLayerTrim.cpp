/*
 * Crops pixel layers to the box of their visible pixels, together with their masks and frame. A
 * trim runs in three stages: plan the rectangles, build cropped copies of the layers, then put the
 * copies into one edit and commit it. The document stays untouched until the copies exist, so a
 * failure on the way leaves no half-trimmed state. The selection version and the active-layer
 * version share the candidate test and the cropping, but differ in how much they tell the user on
 * refusal.
 */
#include "layers/ImageEditorLayerTrim.h"

#include "document/layers/BitmapBackedCopy.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformContentFrames.h"
#include "editor/layers/ImageEditorShapePointMapping.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Whether the visible box is the whole image, within 0.01 on every edge.
bool coversWholeImage(const QRectF& visible, QSizeF imageSize)
{
    // For a 200 by 100 image, a box of 199 by 100 at the origin is one point short and leaves
    // something to trim.
    constexpr double tolerance = 0.01;
    return std::abs(visible.x()) <= tolerance && std::abs(visible.y()) <= tolerance
           && std::abs(visible.width() - imageSize.width()) <= tolerance
           && std::abs(visible.height() - imageSize.height()) <= tolerance;
}

// A mask cropped to the image rectangle, measured in the mask's own points
// (a mask need not have its image's size).
std::optional<PlatformImage> croppedMask(const PlatformImage& mask, const QRectF& rect, QSizeF imageSize)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes,
    // before the divisions below.
    if (!(imageSize.width() > 0) || !(imageSize.height() > 0))
        return std::nullopt;
    // With a 200 by 100 image and a 100 by 50 mask both factors are 0.5, so the image rectangle
    // (40, 20, 100, 60) becomes (20, 10, 50, 30) in the mask.
    const double kx = mask.size.width() / imageSize.width();
    const double ky = mask.size.height() / imageSize.height();
    std::optional<PlatformImage> cropped =
        croppedImage(mask, QRectF(rect.x() * kx, rect.y() * ky, rect.width() * kx, rect.height() * ky));
    if (!cropped)
        return std::nullopt;
    return bitmapBackedCopy(*cropped);
}

} // namespace

bool isTrimCandidate(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer)
{
    if (viewModel.readouts.isEditingLayerMask.get() || !layer.kind.isPixel())
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    return document.isLayerVisibleInHierarchy(layer) && !document.arePixelsLockedInHierarchy(layer)
           && !document.isPositionLockedInHierarchy(layer);
}

// Says that the layer may be trimmed, not that it has transparent edges; trimActiveLayerOnce looks
// at the pixels afterwards.
bool canTrimSelectedLayer(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    return layer && isTrimCandidate(viewModel, *layer);
}

std::optional<ImageEditorLayer> trimmedLayer(const ImageEditorLayer& layer, const QRectF& rect)
{
    std::optional<PlatformImage> image = croppedImage(layer.image, rect);
    if (!image)
        return std::nullopt;
    // The changes go into a copy, so returning early from a failed mask crop leaves the caller's
    // layer as it was.
    ImageEditorLayer copy = layer;
    copy.image = bitmapBackedCopy(*image);
    // A mask or cutout with nothing inside the kept area cannot follow the
    // pixels; the trim is then refused rather than leaving it behind.
    if (layer.mask) {
        // The size passed is that of the uncropped image, because `rect` is measured in it. By now
        // copy.image is already cropped and would give wrong mask factors.
        std::optional<PlatformImage> mask = croppedMask(*layer.mask, rect, layer.image.size);
        if (!mask)
            return std::nullopt;
        copy.setMask(std::move(mask));
    }
    if (layer.postFilterCutoutMask) {
        std::optional<PlatformImage> cutout = croppedMask(*layer.postFilterCutoutMask, rect, layer.image.size);
        if (!cutout)
            return std::nullopt;
        copy.postFilterCutoutMask = std::move(cutout);
    }
    // The path moves by the crop's origin without scaling: with a crop starting at (40, 20), a
    // point at (50, 30) ends up at (10, 10).
    if (layer.vectorMask)
        copy.vectorMask = translated(*layer.vectorMask, -rect.x(), -rect.y());
    // Worked out from the old image size and the old frame, which is what keeps the remaining
    // pixels in place on the canvas.
    copy.frame = canvasRectOfImageRect(rect, layer.image.size, layer.frame);
    return copy;
}

std::optional<std::map<QUuid, QRectF>> trimTransparentPixelsPlan(const ImageEditorViewModel& viewModel,
                                                                 const std::set<QUuid>& ids)
{
    if (ids.empty())
        return std::nullopt;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    std::map<QUuid, QRectF> plan;
    for (const QUuid& id : ids) {
        const auto layer = std::ranges::find_if(layers, [&](const ImageEditorLayer& l) { return l.id == id; });
        if (layer == layers.end() || !isTrimCandidate(viewModel, *layer))
            return std::nullopt;
        const std::optional<QRectF> visible = visiblePixelBounds(layer->image);
        if (!visible)
            return std::nullopt;
        // A layer with nothing to trim is left out without spoiling the plan, whereas a locked or
        // fully transparent one above ends it. Given one full layer and one with a margin, the
        // plan holds just the second.
        if (!coversWholeImage(*visible, layer->image.size))
            plan.emplace(id, *visible);
    }
    if (plan.empty())
        return std::nullopt;
    return plan;
}

namespace {

bool trimSelectedLayersOnce(ImageEditorViewModel& viewModel)
{
    const std::optional<std::map<QUuid, QRectF>> plan =
        trimTransparentPixelsPlan(viewModel, selectedOrActiveLayerIDs(viewModel.document.get()));
    if (!plan)
        return false;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    std::map<QUuid, ImageEditorLayer> trimmed;
    // The copies are all made before the edit opens, so one that fails abandons the trim for the
    // whole selection with the document unchanged.
    for (const auto& [id, rect] : *plan) {
        const ImageEditorLayer* layer = findLayer(layers, id);
        std::optional<ImageEditorLayer> copy = layer ? trimmedLayer(*layer, rect) : std::nullopt;
        if (!copy) {
            setStatus(viewModel, "imageEditor.status.layerTrimOutOfMemory");
            return false;
        }
        trimmed.emplace(id, std::move(*copy));
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocumentLayers& edited = edit.document().layers;
    // Positions are looked up in the edit's own layers by id. The copies keep their ids, so
    // replacing one layer does not disturb the lookup of the next.
    for (const std::size_t index : indicesOfKeys(edited, trimmed))
        edited.assign(index, trimmed.at(edited[index].id));
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerTrimTransparentPixels")),
                L10n::string(QStringLiteral("imageEditor.status.layerTrimTransparentPixels")));
    return true;
}

// The order of the checks picks the message: first locked or unsuitable, then no visible pixel,
// then nothing to trim, and last a failed copy.
void trimActiveLayerOnce(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!canTrimSelectedLayer(viewModel) || !document.selectedLayerID) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return;
    }
    const auto it = std::ranges::find_if(document.layers,
                                         [&](const ImageEditorLayer& l) { return l.id == *document.selectedLayerID; });
    if (it == document.layers.end()) {
        setStatus(viewModel, "imageEditor.status.layerLocked");
        return;
    }
    // Kept as a number because `it` points into the document as read, while the change below is
    // written through the edit's document.
    const qsizetype index = it - document.layers.begin();
    const std::optional<QRectF> visible = visiblePixelBounds(it->image);
    if (!visible) {
        setStatus(viewModel, "imageEditor.status.layerTrimEmpty");
        return;
    }
    if (coversWholeImage(*visible, it->image.size)) {
        setStatus(viewModel, "imageEditor.status.layerTrimNoTransparentPixels");
        return;
    }
    std::optional<ImageEditorLayer> trimmed = trimmedLayer(*it, *visible);
    if (!trimmed) {
        // The planned area holds visible pixels, so only the copies of the
        // pixels and masks can fail.
        setStatus(viewModel, "imageEditor.status.layerTrimOutOfMemory");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& changed = edit.document();
    changed.layers.edit(std::size_t(index)) = std::move(*trimmed);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerTrimTransparentPixels")),
                L10n::string(QStringLiteral("imageEditor.status.layerTrimTransparentPixels")));
}

} // namespace

// Refused memory for the trimmed copies, a trim is made again once the
// history's oldest steps have gone.
bool trimTransparentPixelsOfSelectedLayers(ImageEditorViewModel& viewModel)
{
    // Live transactions are finished once, ahead of the attempts, so that planning reads a settled
    // document.
    viewModel.finishLiveTransactions();
    // A repeated attempt starts again from planning and reuses nothing from the failed one, whose
    // copies were local and are gone.
    return ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] { return trimSelectedLayersOnce(viewModel); });
}

void trimActiveLayerTransparentPixels(ImageEditorViewModel& viewModel)
{
    viewModel.finishLiveTransactions();
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] { trimActiveLayerOnce(viewModel); });
}

} // namespace nilt
