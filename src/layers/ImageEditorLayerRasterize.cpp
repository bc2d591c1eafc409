/*
 * Turns text, shape, fill, smart-object, masked or styled layers into plain pixel layers, one kind
 * of content at a time or all but the style together. Commands gather the indices of the layers
 * that qualify, convert each through rasterizedLayer into a detached copy, then open one edit,
 * assign the copies at their indices and commit. The conversions read a layer and return a new
 * one; mergeClosedVectorMaskIntoMask alone changes its argument. Whatever a conversion bakes into
 * the bitmap it must also clear from the copy, or it would be applied a second time when drawn.
 */
#include "layers/ImageEditorLayerRasterize.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/layers/LayerContentImages.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "editor/layers/ImageEditorShapePointMapping.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"
#include "render/ImageEditorLayerContent.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/selection/ImageEditorLayerUpsampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using Target = ImageEditorRasterizeTarget;

bool isFillLayer(const ImageEditorLayer& layer)
{
    return layer.isSolidColorFillLayer() || layer.isPatternFillLayer() || layer.isGradientFillLayer();
}

bool qualifies(const ImageEditorLayer& layer, Target target)
{
    switch (target) {
    case Target::type:
        return layer.isTextLayer();
    case Target::shape:
        return layer.isShapeLayer();
    case Target::fillContent:
        return layer.isShapeLayer() || isFillLayer(layer);
    case Target::vectorMask:
        return hasClosedVectorMask(layer);
    case Target::smartObject:
        return layer.isSmartObjectLayer();
    case Target::layerStyle:
        // A style whose effects are all switched off does not count.
        return hasEnabledEffect(layer.style);
    case Target::layer:
        // A style alone does not qualify here, since this target leaves it live. A pixel layer
        // gets in only through smart filters or a closed vector mask.
        return layer.isTextLayer() || layer.isShapeLayer() || isFillLayer(layer) || layer.isSmartObjectLayer()
               || hasSmartFilters(layer) || hasClosedVectorMask(layer);
    }
    return false;
}

// The content without its smart filters, which stay live on the new pixels.
ImageEditorLayer withRenderedContent(const ImageEditorLayer& layer)
{
    ImageEditorLayer bare = layer;
    // Cleared on the scratch copy only: `result` keeps its filters, so baking them here as well
    // would filter the pixels twice.
    bare.smartFilters.clear();
    ImageEditorLayer result = layer;
    result.image = bitmapBackedCopy(contentImage(bare));
    result.kind = ImageEditorLayerKind::Pixel{};
    return result;
}

// The content (smart filters included) limited by the cutout mask, or the
// plain content when masking fails.
PlatformImage cutoutContent(const ImageEditorLayer& layer)
{
    const PlatformImage content = contentImage(layer);
    // Without a cutout, a white image of the layer's own image size stands in, so both cases run
    // through the same masking call.
    const PlatformImage cutout =
        layer.postFilterCutoutMask ? *layer.postFilterCutoutMask : makeWhiteImage(layer.image.size);
    return imageApplyingMask(content, cutout).value_or(content);
}

void commitRasterize(ImageEditorEdit& edit, Target target, qsizetype count)
{
    // Builds the string keys from a stem. Three layers with Target::layer give
    // "imageEditor.history.layerRasterizeSelected" and
    // "imageEditor.status.layerRasterizedSelected", the latter formatted with 3; one layer uses
    // the keys without "Selected". The localized strings must exist under these assembled names.
    const bool style = target == Target::layerStyle;
    const QString stem = style ? QStringLiteral("layerStyleRasterize") : QStringLiteral("layerRasterize");
    const QString statusStem = style ? QStringLiteral("layerStyleRasterized") : QStringLiteral("layerRasterized");
    if (count == 1)
        edit.commit(L10n::string(QStringLiteral("imageEditor.history.") + stem),
                    L10n::string(QStringLiteral("imageEditor.status.") + statusStem));
    else
        edit.commit(
            L10n::string(QStringLiteral("imageEditor.history.") + stem + QStringLiteral("Selected")),
            L10n::format(QStringLiteral("imageEditor.status.") + statusStem + QStringLiteral("Selected"), count));
}

} // namespace

QString actionTitleKey(Target target)
{
    return QStringLiteral("imageEditor.action.layerRasterize.") + toString(target);
}

bool hasClosedVectorMask(const ImageEditorLayer& layer)
{
    // A layer with no raster mask passes; one that has it needs it enabled, because the merge
    // leaves a single enabled mask and could not keep the raster part switched off. Two anchors
    // enclose no area, hence the minimum of three.
    return layer.vectorMask && layer.isVectorMaskEnabled && (!layer.mask || layer.isMaskEnabled)
           && layer.vectorMask->kind == ImageEditorShapeKind::path && layer.vectorMask->isPathClosed
           && layer.vectorMask->resolvedPathAnchors().size() >= 3;
}

std::set<QUuid> targetedLayerIDs(const ImageEditorViewModel& viewModel)
{
    return selectedOrActiveLayerIDs(viewModel.document.get());
}

std::vector<qsizetype> rasterizeCandidateIndices(const ImageEditorViewModel& viewModel, Target target,
                                                 const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> result;
    for (const std::size_t i : document.layers.indicesOf(ids)) {
        const ImageEditorLayer& layer = document.layers[i];
        // The kind tests come before qualifies because a group, adjustment or filter layer could
        // still carry a style or a vector mask that would let it through.
        if (!layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer()
            && !document.arePixelsLockedInHierarchy(layer) && qualifies(layer, target))
            result.push_back(qsizetype(i));
    }
    return result;
}

bool canRasterizeSelectedLayers(const ImageEditorViewModel& viewModel, Target target)
{
    // Each of the Rasterize submenu's rows asks: the first candidate answers.
    const ImageEditorDocument& document = viewModel.document.get();
    // Repeats the conditions of rasterizeCandidateIndices and must change with them, or a row
    // could be offered for a command that then finds no candidate. The lock test, which looks
    // through the hierarchy, comes last.
    return std::ranges::any_of(*keptTargetLayerIndices(viewModel), [&](std::size_t i) {
        const ImageEditorLayer& layer = document.layers[i];
        return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer() && qualifies(layer, target)
               && !document.arePixelsLockedInHierarchy(layer);
    });
}

bool canRasterizeContextLayers(const ImageEditorViewModel& viewModel, const QUuid& layerID, Target target)
{
    return !rasterizeCandidateIndices(viewModel, target, contextActionLayerIDs(viewModel, layerID)).empty();
}

void rasterizeLayers(ImageEditorViewModel& viewModel, Target target)
{
    const std::vector<qsizetype> candidates = rasterizeCandidateIndices(viewModel, target, targetedLayerIDs(viewModel));
    if (candidates.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // All copies are rendered before the edit opens, so each conversion reads the document without
    // the others' results in it.
    std::vector<std::pair<std::size_t, ImageEditorLayer>> rasterized;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    for (const qsizetype index : candidates)
        rasterized.emplace_back(size_t(index), rasterizedLayer(viewModel, layers[size_t(index)], target));
    ImageEditorEdit edit(viewModel);
    ImageEditorDocumentLayers& edited = edit.document().layers;
    // Assigning replaces a layer in place, so writing one leaves the remaining indices valid.
    for (auto& [index, layer] : rasterized)
        edited.assign(index, std::move(layer));
    // A conversion may have removed or replaced the mask being edited, so editing goes back to the
    // layer's content.
    viewModel.readouts.isEditingLayerMask = false;
    commitRasterize(edit, target, qsizetype(candidates.size()));
}

void rasterizeLayer(ImageEditorViewModel& viewModel) { rasterizeLayers(viewModel, Target::layer); }

bool performRasterizeContextAction(ImageEditorViewModel& viewModel, const QUuid& layerID, Target target)
{
    // Asked before the selection is touched, so a refusal leaves it as it was.
    if (!canRasterizeContextLayers(viewModel, layerID, target))
        return false;
    // rasterizeLayers works from the selection, not from layerID, so the layer has to be in it
    // first.
    selectLayerIfNeeded(viewModel, layerID);
    rasterizeLayers(viewModel, target);
    return true;
}

ImageEditorLayer rasterizedLayer(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer, Target target)
{
    switch (target) {
    case Target::type:
    case Target::shape:
        return withRenderedContent(layer);
    case Target::fillContent: {
        ImageEditorLayer result = withRenderedContent(layer);
        // The new bitmap keeps the shape's outline as a vector mask, measured in that bitmap's
        // pixels. An existing vector mask is kept instead, and a layer without shape content gets
        // none.
        if (const std::optional<ImageEditorShapeContent> shape = layer.shapeContent(); shape && !result.vectorMask) {
            result.vectorMask = fillOutlineVectorMask(*shape, result.image.size);
            result.isVectorMaskEnabled = true;
        }
        return result;
    }
    case Target::vectorMask: {
        ImageEditorLayer result = layer;
        mergeClosedVectorMaskIntoMask(result);
        return result;
    }
    case Target::smartObject:
        return rasterizedSmartObjectLayer(layer);
    case Target::layerStyle:
        return layerStyleRasterizedLayer(viewModel, layer);
    case Target::layer:
        // The combined target continues below, where content and vector mask may both be converted
        // on the same layer.
        break;
    }
    ImageEditorLayer result = layer;
    // Smart objects go first because their pixels are also resampled to the frame. A pixel layer
    // with only a vector mask takes neither branch and reaches just the merge.
    if (layer.isSmartObjectLayer()) {
        result = rasterizedSmartObjectLayer(layer);
    } else if (layer.isTextLayer() || layer.isShapeLayer() || isFillLayer(layer) || hasSmartFilters(layer)
               || layer.postFilterCutoutMask) {
        std::optional<ImageEditorMaskSampling::UpsampledLayer> upsampled;
        if (layer.postFilterCutoutMask)
            upsampled = ImageEditorMaskSampling::upsampledLayer(layer);
        const ImageEditorLayer& working = upsampled ? upsampled->layer : layer;
        // Vector mask points are in image pixels, so when the image comes from the upsampled copy
        // the outline must come from there too, or the two would differ in scale.
        if (upsampled && layer.vectorMask)
            result.vectorMask = upsampled->layer.vectorMask;
        result.image = bitmapBackedCopy(cutoutContent(working));
        result.kind = ImageEditorLayerKind::Pixel{};
        // Unlike withRenderedContent, cutoutContent has baked the filters in, so they must go.
        result.smartFilters.clear();
    }
    // Runs after the branches so that it folds in the vector mask already scaled to the new image.
    mergeClosedVectorMaskIntoMask(result);
    // Any cutout is in the pixels by now: a layer that has one enters one of the two branches, and
    // both use cutoutContent.
    result.postFilterCutoutMask.reset();
    return result;
}

void mergeClosedVectorMaskIntoMask(ImageEditorLayer& layer)
{
    if (!hasClosedVectorMask(layer))
        return;
    const std::optional<PlatformImage> combined = combinedMaskImage(layer);
    if (!combined)
        return;
    // The vector mask is dropped only once the combined image exists; an early return above leaves
    // the layer unchanged. Density and feather then go to neutral so the new mask is used as it
    // is.
    layer.setMask(bitmapBackedCopy(*combined));
    layer.vectorMask.reset();
    layer.isMaskEnabled = true;
    layer.isMaskLinked = true;
    layer.isVectorMaskEnabled = true;
    layer.isVectorMaskInverted = false;
    layer.maskDensity = 1;
    layer.maskFeather = 0;
}

ImageEditorLayer rasterizedSmartObjectLayer(const ImageEditorLayer& layer)
{
    // Standardizing makes a negative width or height positive. The bitmap gets one pixel per
    // document unit of the frame, at least one each way: 200.4 by 0.3 becomes 200 by 1.
    const QRectF frame = RectMath::standardized(layer.frame);
    const QSizeF target(std::max(1.0, std::round(frame.width())), std::max(1.0, std::round(frame.height())));
    ImageEditorLayer result = layer;
    const PlatformImage content = cutoutContent(layer);
    result.image = bitmapBackedCopy(resizedImage(content, target).value_or(content));
    std::optional<PlatformImage> mask;
    if (layer.mask) {
        if (std::optional<PlatformImage> resized = resizedImage(*layer.mask, target))
            mask = bitmapBackedCopy(*resized);
    }
    result.setMask(mask);
    if (layer.vectorMask) {
        // Carries the outline from old image pixels to new. A 400 by 200 image in a 200 by 50
        // frame gives sx 0.5 and sy 0.25, so point (100, 100) lands on (50, 25) and a stroke of 8
        // becomes 8 * 0.75 / 2 = 3. The lower bound of 1 prevents division by zero for an empty
        // image.
        const double sx = target.width() / std::max(layer.image.size.width(), 1.0);
        const double sy = target.height() / std::max(layer.image.size.height(), 1.0);
        ImageEditorShapeContent scaled = *layer.vectorMask;
        const auto map = [&](QPointF p) { return QPointF(p.x() * sx, p.y() * sy); };
        mapShapePoints(scaled, map);
        scaled.strokeWidth = std::max(ImageEditorShapeContent::minimumStrokeWidth, scaled.strokeWidth * (sx + sy) / 2);
        result.vectorMask = scaled.sanitized(target);
    }
    result.kind = ImageEditorLayerKind::Pixel{};
    result.smartFilters.clear();
    result.postFilterCutoutMask.reset();
    return result;
}

ImageEditorLayer layerStyleRasterizedLayer(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer)
{
    const double angle = viewModel.document.get().globalLightAngle;
    ImageEditorLayer result = layer;
    result.image = bitmapBackedCopy(renderedImage(layer, angle));
    // Bounds and pixels must come from the same untouched source layer and the same light angle,
    // or the bitmap would be stretched or shifted in its frame.
    result.frame = renderedBounds(layer, angle);
    result.setMask(std::nullopt);
    result.vectorMask.reset();
    result.isMaskEnabled = true;
    result.isMaskLinked = true;
    result.maskDensity = 1;
    result.maskFeather = 0;
    result.postFilterCutoutMask.reset();
    result.isVectorMaskEnabled = true;
    result.isVectorMaskInverted = false;
    result.style.reset();
    result.smartFilters.clear();
    // Fill opacity and the blend-if range return to neutral, 1 and the full 0 to 1. Properties not
    // reset in this function are carried over from the source.
    result.fillOpacity = 1;
    result.blendIfSourceBlack = 0;
    result.blendIfSourceWhite = 1;
    result.kind = ImageEditorLayerKind::Pixel{};
    return result;
}

ImageEditorShapeContent fillOutlineVectorMask(const ImageEditorShapeContent& content, QSizeF size)
{
    const ImageEditorShapeContent shape = content.sanitized(size);
    if (shape.kind == ImageEditorShapeKind::path) {
        // A path keeps its own anchors and is only repainted: white fill, and a stroke of zero
        // opacity so that it adds nothing to the outline.
        ImageEditorShapeContent result = shape;
        result.fillColor = RGBAColor::white();
        result.fillOpacity = 1;
        result.strokeColor = RGBAColor::white();
        result.strokeWidth = 1;
        result.strokeOpacity = 0;
        return result;
    }
    // A rectangle's or ellipse's bitmap holds its fill and its whole stroke,
    // whatever the stroke's position: the painted outline is the bitmap's.
    const QRectF r(QPointF(0, 0), size);
    std::vector<QPointF> points;
    if (shape.kind == ImageEditorShapeKind::rectangle) {
        points = {r.topLeft(), QPointF(r.x() + r.width(), r.y()), QPointF(r.x() + r.width(), r.y() + r.height()),
                  QPointF(r.x(), r.y() + r.height())};
    } else {
        // Every kind other than path and rectangle becomes a 64-sided polygon. For a size of 200
        // by 100 the centre is (100, 50), step 0 gives (200, 50) and step 16 gives (100, 100).
        // With a radius of 100, the straight sides stay within about 0.12 pixels of the true
        // curve.
        for (int i = 0; i < 64; ++i) {
            const double a = 2 * std::numbers::pi * i / 64;
            points.emplace_back(r.center().x() + r.width() * std::cos(a) / 2,
                                r.center().y() + r.height() * std::sin(a) / 2);
        }
    }
    ImageEditorShapeContent outline;
    outline.kind = ImageEditorShapeKind::path;
    outline.pathPoints = points;
    // Anchors without handles make straight segments, matching pathPoints.
    for (const QPointF& p : points)
        outline.pathAnchors.push_back(ImageEditorPathAnchor{p, std::nullopt, std::nullopt});
    // Closed and with at least four anchors, the outline meets hasClosedVectorMask's path
    // conditions, so a later vector-mask rasterize can fold it in.
    outline.isPathClosed = true;
    outline.fillColor = RGBAColor::white();
    outline.fillOpacity = 1;
    outline.strokeColor = RGBAColor::white();
    outline.strokeWidth = 1;
    outline.strokeOpacity = 0;
    return outline.sanitized(size);
}

} // namespace nilt
