/*
 * Works out what a mask edit would write without writing it, as lists that pair a layer index with
 * a finished mask, or as plain lists of target indices. Callers pass layer ids or leave them out,
 * and without ids the current target layers are used. The indices belong to the document as it was
 * when planned, so a plan has to be carried out before layers are added, removed or moved. In the
 * plans made from a selection a layer that cannot be drawn is skipped, while in a raster mask copy
 * one failure gives up the whole plan.
 */
#include "layers/masks/ImageEditorMaskEditPlans.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/project/ImageEditorProjectShapeContent.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "layers/masks/ImageEditorMaskOverlayImages.h"
#include "layers/masks/ImageEditorMaskImages.h"
#include "layers/masks/ImageEditorMaskTargets.h"

#include <algorithm>

namespace nilt::ImageEditorMaskEditPlans {
namespace {

// No ids and an empty set are different things: the first means the current targets, the second
// means no layers at all.
std::set<QUuid> resolvedIDs(const ImageEditorViewModel& viewModel, const LayerIDs& ids)
{
    return ids ? *ids : ImageEditorMaskTargets::targetLayerIDs(viewModel);
}

// The callers supply only the condition; the result keeps the order that indicesOf gives.
template <typename Keep>
std::vector<qsizetype> indicesWhere(const ImageEditorDocument& document, const std::set<QUuid>& ids, Keep keep)
{
    std::vector<qsizetype> result;
    for (const std::size_t index : document.layers.indicesOf(ids)) {
        if (keep(document.layers[index]))
            result.push_back(qsizetype(index));
    }
    return result;
}

// As above over `ids`, or, without ids, over the targets kept for the
// document as it is.
template <typename Keep>
std::vector<qsizetype> indicesWhere(const ImageEditorViewModel& viewModel, const LayerIDs& ids, Keep keep)
{
    // Explicit ids go to the overload above. Without them the kept target indices are used
    // directly, which saves building a set of ids and looking it up again.
    if (ids)
        return indicesWhere(viewModel.document.get(), *ids, keep);
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result;
    // The local keeps the list available for the whole loop, which runs over a reference into it.
    const auto held = keptTargetLayerIndices(viewModel);
    for (const std::size_t index : *held) {
        if (keep(document.layers[index]))
            result.push_back(qsizetype(index));
    }
    return result;
}

// The selection plans ask this first and stop, so no layer image is drawn for a selection that has
// no bounds within the canvas.
bool hasSelectionInCanvas(const ImageEditorViewModel& viewModel, const ImageEditorSelection& selection)
{
    return boundsInCanvas(selection, viewModel.document.get().canvasSize).has_value();
}

// Combines one mask byte with one selection byte. With mask 200 and selection 80, reveal gives
// max(200, 80) = 200, hide gives min(200, 255 - 80) = 175 and intersect gives min(200, 80) = 80.
// Partly selected pixels therefore give partial values instead of a hard edge.
uint8_t combined(SelectionCombination combination, uint8_t mask, uint8_t selection)
{
    switch (combination) {
    case SelectionCombination::reveal:
        return std::max(mask, selection);
    case SelectionCombination::hide:
        return std::min(mask, uint8_t(255 - selection));
    case SelectionCombination::intersect:
        // Leaves the switch for the return below it, so the function ends in a value on every
        // path.
        break;
    }
    return std::min(mask, selection);
}

QPointF scaledPoint(QPointF point, double sx, double sy) { return QPointF(point.x() * sx, point.y() * sy); }

// Point and handles get the same factors, so a curve keeps its form relative to the scaled path. A
// missing handle stays missing, and everything else in the anchor is copied.
ImageEditorPathAnchor scaledAnchor(const ImageEditorPathAnchor& anchor, double sx, double sy)
{
    ImageEditorPathAnchor result = anchor;
    result.point = scaledPoint(anchor.point, sx, sy);
    if (anchor.inControl)
        result.inControl = scaledPoint(*anchor.inControl, sx, sy);
    if (anchor.outControl)
        result.outControl = scaledPoint(*anchor.outControl, sx, sy);
    return result;
}

} // namespace

// Groups are not filtered out, so a group without a mask is a target like other layers.
std::vector<qsizetype> unmaskedLayerIndices(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return indicesWhere(document, ids, [&](const ImageEditorLayer& layer) {
        return !document.isLayerLockedInHierarchy(layer) && !layer.mask;
    });
}

RasterMaskPlan layerMasksFromSelection(const ImageEditorViewModel& viewModel, const ImageEditorSelection& selection,
                                       bool hide, const LayerIDs& ids)
{
    if (!hasSelectionInCanvas(viewModel, selection))
        return {};
    const ImageEditorDocument& document = viewModel.document.get();
    RasterMaskPlan plan;
    for (const qsizetype index : unmaskedLayerIndices(viewModel, resolvedIDs(viewModel, ids))) {
        std::optional<PlatformImage> image = ImageEditorMaskImages::layerMaskImageFromSelection(
            viewModel, selection, document.layers[std::size_t(index)]);
        // Hiding draws the same image as revealing and inverts it afterwards, so a fully selected
        // pixel goes from 255 to 0. The test for an image comes after this step, so a layer left
        // without one gets no entry.
        if (image && hide)
            image = invertedMaskImage(*image);
        if (image)
            plan.emplace_back(index, std::move(*image));
    }
    return plan;
}

// The quick counterpart of layerMasksFromSelection for the current targets: it stops at the first
// layer that could take a mask and draws nothing.
bool hasLayerMaskFromSelectionTarget(const ImageEditorViewModel& viewModel, const ImageEditorSelection& selection)
{
    if (!hasSelectionInCanvas(viewModel, selection))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto hasArea = [](QSizeF size) { return size.width() > 0 && size.height() > 0; };
    // The conditions under which a target's mask image can be drawn at all.
    for (const qsizetype index : unmaskedLayerIndices(viewModel, resolvedIDs(viewModel, std::nullopt))) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        // A group passes without a size test. Other layers need an area in both the image and the
        // frame, so an image of 100 by 0 rules a layer out even when its frame is fine.
        if (layer.isGroup() || (hasArea(layer.image.size) && hasArea(layer.frame.size())))
            return true;
    }
    return false;
}

RasterMaskPlan layerMasksCombinedWithSelection(const ImageEditorViewModel& viewModel,
                                               const ImageEditorSelection& selection, SelectionCombination combination,
                                               const LayerIDs& ids)
{
    if (!hasSelectionInCanvas(viewModel, selection))
        return {};
    RasterMaskPlan plan;
    // Only layers that already have a mask are listed, which the dereference of the mask below
    // relies on.
    for (const qsizetype index : ImageEditorMaskTargets::layerMaskTargetIndices(viewModel, ids)) {
        const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(index)];
        const PlatformImage& mask = *layer.mask;
        const std::optional<PlatformImage> selectionImage =
            ImageEditorMaskImages::layerMaskImageFromSelection(viewModel, selection, layer);
        if (!selectionImage)
            continue;
        // Takes the larger width and the larger height, so neither image is reduced before
        // combining: a mask of 100 by 400 and a selection image of 300 by 200 ask for 300 by 400.
        const std::optional<QSize> working =
            ImageEditorMaskSampling::pixelSize(std::max(mask.size.width(), selectionImage->size.width()),
                                               std::max(mask.size.height(), selectionImage->size.height()));
        if (!working)
            continue;
        // Both images are read at the same working size, so that byte i means the same position in
        // each.
        const auto m = maskFromImageAlpha(working->width(), working->height(), mask);
        const auto s = maskFromImageAlpha(working->width(), working->height(), *selectionImage);
        // The loop below uses one index for both buffers, and the equal sizes are what keep it
        // inside them. A layer that fails here is skipped and the others go on.
        if (!m || !s || m->alpha.size() != s->alpha.size())
            continue;
        std::vector<uint8_t> bytes(m->alpha.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = combined(combination, m->alpha[i], s->alpha[i]);
        if (std::optional<PlatformImage> image = grayscaleImage(working->width(), working->height(), bytes))
            plan.emplace_back(index, std::move(*image));
    }
    return plan;
}

// Returns no plan when the source is unknown or has no mask. Otherwise the entries hold only the
// targets that would really change, and a list without entries means that all of them match
// already.
std::optional<CopyPlan<RasterMaskPlan>> layerMaskCopyPlan(const ImageEditorViewModel& viewModel, const QUuid& sourceID,
                                                          const LayerIDs& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto source = std::ranges::find(document.layers, sourceID, &ImageEditorLayer::id);
    if (source == document.layers.end() || !source->mask)
        return std::nullopt;
    // The entries start as a present but empty list, because an absent list is the sign of a
    // failed copy.
    CopyPlan<RasterMaskPlan> plan{.sourceIndex = qsizetype(source - document.layers.begin()),
                                  .entries = RasterMaskPlan{}};
    // The target masks are made at the source's sampling scale, not at its pixel size. With a
    // scale of 2, a target content of 200 by 100 asks for a mask of 400 by 200.
    const double scale = ImageEditorMaskSampling::samplingScale(source->maskFeatherSamplingScale);
    for (const qsizetype index : ImageEditorMaskTargets::maskCopyTargetIndices(viewModel, sourceID, ids)) {
        const ImageEditorLayer& target = document.layers[std::size_t(index)];
        const QSizeF content = layerContentSize(viewModel, target);
        const std::optional<QSize> size =
            ImageEditorMaskSampling::pixelSize(content.width() * scale, content.height() * scale);
        const std::optional<PlatformImage> resized = size ? resizedImage(*source->mask, QSizeF(*size)) : std::nullopt;
        // One target that cannot be resized gives up the entries of all, so the copy never reaches
        // only some of the layers. carryOut reports the absent list as a failed operation.
        if (!resized)
            return CopyPlan<RasterMaskPlan>{.sourceIndex = plan.sourceIndex, .entries = std::nullopt};
        // Made before the comparison, so the image compared is the very one that would be stored.
        PlatformImage image = bitmapBackedCopy(*resized);
        // Equal pixels are not enough: a target that differs only in density, feather or a flag
        // still gets an entry. Both scales pass through samplingScale first, so stored values it
        // maps to the same scale count as equal.
        const bool unchanged = target.mask && maskImagesMatch(image, *target.mask)
                               && target.isMaskEnabled == source->isMaskEnabled
                               && target.isMaskLinked == source->isMaskLinked
                               && target.maskDensity == source->maskDensity && target.maskFeather == source->maskFeather
                               && ImageEditorMaskSampling::samplingScale(target.maskFeatherSamplingScale) == scale;
        if (!unchanged)
            plan.entries->emplace_back(index, std::move(image));
    }
    return plan;
}

std::vector<qsizetype> maskApplyTargetIndices(const ImageEditorViewModel& viewModel, bool vector, const LayerIDs& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return indicesWhere(viewModel, ids, [&](const ImageEditorLayer& layer) {
        // Asks for the pixel lock, not the layer lock that unmaskedLayerIndices and
        // vectorMaskTargetIndices test, because applying a mask changes the layer's pixels.
        if (layer.isGroup() || layer.isAdjustmentLayer() || layer.isFilterLayer() || layer.isSmartObjectLayer()
            || document.arePixelsLockedInHierarchy(layer))
            return false;
        if (!vector)
            return layer.mask.has_value();
        if (!layer.vectorMask)
            return false;
        // A disabled vector mask is a target without being drawn, while an enabled one has to give
        // an image at the layer's content size.
        if (!layer.isVectorMaskEnabled)
            return true;
        const QSizeF size = layerContentSize(viewModel, layer);
        return layer.vectorMask->sanitized(size).vectorMaskImage(layer.isVectorMaskInverted, size).has_value();
    });
}

// The mask is an argument of its own, so an image drawn from a vector mask can be placed by its
// layer just like a stored raster mask. A failure in placing, reading or measuring gives no
// selection.
std::optional<ImageEditorSelection> selectionFromLayerMask(const ImageEditorViewModel& viewModel,
                                                           const PlatformImage& mask, const ImageEditorLayer& layer)
{
    const std::optional<PlatformImage> placed = layerMaskCanvasImage(viewModel, mask, layer);
    if (!placed)
        return std::nullopt;
    std::optional<ImageEditorSelectionMask> raster =
        ImageEditorMaskImages::selectionMaskFromCanvasImage(viewModel, *placed);
    if (!raster)
        return std::nullopt;
    const std::optional<QRectF> bounds = canvasBounds(*raster, viewModel.document.get().canvasSize);
    if (!bounds)
        return std::nullopt;
    // The bounds were worked out above while the mask was still whole; here it is moved into the
    // selection and must not be read again.
    return ImageEditorSelection::fromRasterMask(std::move(*raster), *bounds);
}

std::optional<CopyPlan<VectorMaskPlan>> vectorMaskCopyPlan(const ImageEditorViewModel& viewModel, const QUuid& sourceID,
                                                           const LayerIDs& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto source = std::ranges::find(document.layers, sourceID, &ImageEditorLayer::id);
    if (source == document.layers.end() || !source->vectorMask)
        return std::nullopt;
    const std::vector<qsizetype> targets = ImageEditorMaskTargets::maskCopyTargetIndices(viewModel, sourceID, ids);
    // No targets means no plan at all here, whereas layerMaskCopyPlan returns an empty list.
    // carryOut tells the two apart: a missing plan is a failed operation, an empty one is
    // unchanged.
    if (targets.empty())
        return std::nullopt;
    const QSizeF sourceSize = layerContentSize(viewModel, *source);
    CopyPlan<VectorMaskPlan> plan{.sourceIndex = qsizetype(source - document.layers.begin()),
                                  .entries = VectorMaskPlan{}};
    for (const qsizetype index : targets) {
        const ImageEditorLayer& target = document.layers[std::size_t(index)];
        const QSizeF size = layerContentSize(viewModel, target);
        // Fits the path to the target's content size. From 200 by 100 to 400 by 50 the factors are
        // 2 and 0.5, so the point (50, 40) moves to (100, 20). Sides below 1 count as 1, which
        // avoids dividing by zero.
        const double sx = std::max(size.width(), 1.0) / std::max(sourceSize.width(), 1.0);
        const double sy = std::max(size.height(), 1.0) / std::max(sourceSize.height(), 1.0);
        // A copy, so scaling for one target touches neither the source layer nor the next target.
        ImageEditorShapeContent content = *source->vectorMask;
        // Points, anchors and subpaths all describe the path and are scaled by the same factors;
        // leaving one list out would make them disagree.
        for (QPointF& point : content.pathPoints)
            point = scaledPoint(point, sx, sy);
        for (ImageEditorPathAnchor& anchor : content.pathAnchors)
            anchor = scaledAnchor(anchor, sx, sy);
        for (ImageEditorSubpath& subpath : content.pathSubpaths) {
            for (ImageEditorPathAnchor& anchor : subpath)
                anchor = scaledAnchor(anchor, sx, sy);
        }
        // Sanitized for the target's size before the comparison, so the comparison sees the
        // content that would be stored.
        content = content.sanitized(size);
        // The shapes are compared in the form that make gives them, and the three flags
        // separately, so the same path with another inversion still gets an entry.
        const bool unchanged =
            target.vectorMask
            && ImageEditorProjectShapeContent::make(*target.vectorMask) == ImageEditorProjectShapeContent::make(content)
            && target.isVectorMaskEnabled == source->isVectorMaskEnabled
            && target.isVectorMaskInverted == source->isVectorMaskInverted
            && target.isMaskLinked == source->isMaskLinked;
        if (!unchanged)
            plan.entries->emplace_back(index, std::move(content));
    }
    return plan;
}

// The ids serve twice, to choose the layers to visit and, as a whole set, as an argument of every
// rasterization. A layer that gives no entry is passed over.
RasterMaskPlan vectorMaskRasterizePlan(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    RasterMaskPlan plan;
    for (const std::size_t index : viewModel.document.get().layers.indicesOf(ids)) {
        if (auto entry = ImageEditorMaskImages::rasterizedVectorMask(viewModel, qsizetype(index), ids))
            plan.push_back(std::move(*entry));
    }
    return plan;
}

// Takes every unlocked layer with a vector mask, whether that mask is enabled or not.
std::vector<qsizetype> vectorMaskTargetIndices(const ImageEditorViewModel& viewModel, const LayerIDs& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return indicesWhere(viewModel, ids, [&](const ImageEditorLayer& layer) {
        return !document.isLayerLockedInHierarchy(layer) && layer.vectorMask.has_value();
    });
}

} // namespace nilt::ImageEditorMaskEditPlans
