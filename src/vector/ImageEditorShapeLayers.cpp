/*
 * Creates styled shape layers and restyles selected ones from the tool settings. Both public
 * functions do their checks before they open an ImageEditorEdit, so a refused call leaves the
 * document and its history alone, and both finish by committing that edit. Values from a caller
 * pass through finite first, which lets a NaN or infinity count as not given. Stroke width ties
 * content and layer size together: a new shape gets a frame grown by its stroke outset, and a
 * restyled one goes through layerHoldingStroke.
 */
#include "vector/ImageEditorShapeLayers.h"

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "document/vector/ImageEditorShapeOutline.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/EnumNames.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "platform/PlatformImage.h"
#include "vector/ImageEditorShapeStyleEditing.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// A brush size of 20 gives a stroke 7 wide.
constexpr double strokeWidthPerBrushSize = 0.35;
// Keeps a stroke visible when the tool opacity is very low: 0.05 becomes 0.15. An opacity given in
// the style is not raised.
constexpr double minimumDefaultStrokeOpacity = 0.15;
constexpr double minimumShapeSide = 3;

// Missing, NaN and infinite values all come back empty, so callers can go on with value_or or a
// plain test.
std::optional<double> finite(std::optional<double> value)
{
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// A NaN would pass through both comparisons, so callers run finite first.
double unitClamped(double value) { return value < 0 ? 0 : std::min(value, 1.0); }

double toolStrokeOpacity(const ImageEditorViewModel& viewModel)
{
    return std::min(std::max(viewModel.brush.opacity.get(), minimumDefaultStrokeOpacity), 1.0);
}

QString shapeName(ImageEditorShapeKind kind)
{
    return L10n::format(QStringLiteral("imageEditor.layer.shapeName"), title(kind));
}

} // namespace

// Returns false without touching the layers when the kind is a path, the span is too small or the
// bitmap would be too large. The content is then filled field by field, each from the style or
// else from a tool setting or default, sanitised, and put into a layer large enough for its
// stroke.
bool addShapeLayer(ImageEditorViewModel& viewModel, ImageEditorShapeKind kind, QPointF corner, QPointF oppositeCorner,
                   const ImageEditorNewShapeStyle& style)
{
    // Built from minimum and distance, so the two corners may be given in any order.
    const QRectF rect(std::min(corner.x(), oppositeCorner.x()), std::min(corner.y(), oppositeCorner.y()),
                      std::abs(oppositeCorner.x() - corner.x()), std::abs(oppositeCorner.y() - corner.y()));
    // The limit is exclusive, so a side of exactly 3 is refused, and the negated form refuses NaN
    // too. This case sets no status text, unlike the size limit below.
    if (kind == ImageEditorShapeKind::path || !(rect.width() > minimumShapeSide) || !(rect.height() > minimumShapeSide))
        return false;
    // A layer keeps its shape drawn in pixels: one no bitmap may hold would
    // have none, and no save could store it.
    if (const auto pixels = pixelSizeForPoints(rect.size());
        !pixels || !ImageLimits::allows(pixels->width(), pixels->height())) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.shapeTooLarge"),
                                              ImageLimits::maximumSide, ImageLimits::maximumPixelCount));
        return false;
    }
    ImageEditorShapeContent content;
    content.kind = kind;
    if (kind == ImageEditorShapeKind::rectangle) {
        const double halfShorterSide = std::min(rect.width(), rect.height()) / 2;
        // Half the shorter side is the largest radius that fits: on 100 × 40 a radius of 30
        // becomes 20.
        content.cornerRadius = std::min(std::max(finite(style.cornerRadius).value_or(0), 0.0), halfShorterSide);
        if (style.cornerRadii)
            content.cornerRadii = style.cornerRadii->clamped(rect.width(), rect.height());
        content.cornerSmoothing = unitClamped(finite(style.cornerSmoothing).value_or(0));
    } else {
        content.cornerRadius = 0;
        content.cornerRadii.reset();
        content.cornerSmoothing = 0;
    }
    const RGBAColor foreground = viewModel.colors.foregroundColor.get();
    // Fill and stroke fall back to the same foreground colour, read once above.
    content.fillColor = style.fillColor.value_or(foreground);
    content.fillGradient = style.fillGradient;
    // A centre with one coordinate that is not finite is replaced as a whole, not per coordinate.
    content.fillGradientCenter = style.fillGradientCenter && std::isfinite(style.fillGradientCenter->x())
                                         && std::isfinite(style.fillGradientCenter->y())
                                     ? *style.fillGradientCenter
                                     : ImageEditorShapeContent::defaultFillGradientCenter;
    // The tool opacity is taken as it is; a given one is held to 0...1.
    const std::optional<double> fillOpacity = finite(style.fillOpacity);
    content.fillOpacity = fillOpacity ? unitClamped(*fillOpacity) : viewModel.brush.opacity.get();
    content.strokeColor = style.strokeColor.value_or(foreground);
    const std::optional<double> strokeOpacity = finite(style.strokeOpacity);
    content.strokeOpacity = strokeOpacity ? unitClamped(*strokeOpacity) : toolStrokeOpacity(viewModel);
    const double width = finite(style.strokeWidth).value_or(strokeWidthPerBrushSize * viewModel.brush.brushSize.get());
    content.strokeWidth = std::max(std::min(width, ImageEditorShapeContent::maximumStrokeWidth),
                                   ImageEditorShapeContent::minimumStrokeWidth);
    content.strokePosition = style.strokePosition.value_or(ImageEditorStrokePosition::inside);
    content.strokeCap = style.strokeCap.value_or(ImageEditorStrokeCap::round);
    content.strokeJoin = style.strokeJoin.value_or(ImageEditorStrokeJoin::round);
    content.strokeMiterLimit =
        finite(style.strokeMiterLimit).value_or(ImageEditorShapeContent::fallbackStrokeMiterLimit);
    content.strokeDashPattern = style.strokeDashPattern.value_or(std::vector<double>{});
    content.strokeDashOffset = finite(style.strokeDashOffset).value_or(0);
    content.strokeStartDecoration = ImageEditorStrokeDecoration::none;
    content.strokeEndDecoration = ImageEditorStrokeDecoration::none;
    content.pathPoints.clear();
    content.pathAnchors.clear();
    content.pathSubpaths.clear();
    content.pathComponentOperations.clear();
    content.pathStartsWithAllPixels = false;
    content.isPathClosed = true;
    // Sanitised before the outset is measured, so that the frame is sized for the stroke the layer
    // will really have.
    content = content.sanitized(rect.size());
    // The drag gives the outline; the layer holds the stroke around it too.
    const double outset = strokeOutset(content);
    // An outset of 4 turns a 100 × 50 drag at (10, 10) into a 108 × 58 frame at (6, 6). The
    // content is then sanitised again because its layer size has changed.
    const QRectF frame = rect.adjusted(-outset, -outset, outset, outset);
    content = content.sanitized(frame.size());

    // Opened once nothing can fail any more; what follows up to commit forms one undo step.
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    ImageEditorLayer layer = ImageEditorLayer::shape(shapeName(kind), content, frame);
    layer.opacity = 1;
    // Never in a group.
    insertAboveActiveLayer(document, std::move(layer));
    // The path selection and mask editing belonged to the layer selected before, so they are reset
    // for the new one.
    viewModel.readouts.selectedPathSubpathIndex = 0;
    viewModel.readouts.selectedPathAnchorIndex = std::nullopt;
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerShapeNew")));
    return true;
}

// Collects the unlocked shape layers, reads the tool settings once so that the targets all get the
// same values, then rewrites each layer inside one edit.
void updateShapeLayers(ImageEditorViewModel& viewModel, std::optional<double> cornerRadius,
                       std::optional<ImageEditorRectangleCornerRadii> cornerRadii,
                       std::optional<double> cornerSmoothing)
{
    // Indices stay valid through the edit below because it replaces layers in place and neither
    // adds nor removes any.
    std::vector<std::size_t> targets;
    {
        const ImageEditorDocument& document = viewModel.document.get();
        for (qsizetype index : viewModel.selectedLayerIndices()) {
            const ImageEditorLayer& layer = document.layers[std::size_t(index)];
            if (layer.isShapeLayer() && !document.arePixelsLockedInHierarchy(layer))
                targets.push_back(std::size_t(index));
        }
    }
    // Tells two failures apart: shapes are selected but locked, or no shape is selected at all.
    if (targets.empty()) {
        const ImageEditorDocument& document = viewModel.document.get();
        const auto selected = viewModel.selectedLayerIndices();
        const bool anyShape =
            std::ranges::any_of(selected, [&](qsizetype i) { return document.layers[std::size_t(i)].isShapeLayer(); });
        setStatus(viewModel,
                  anyShape ? "imageEditor.status.shapeLayerLocked" : "imageEditor.status.shapeNeedsShapeLayer");
        return;
    }
    const RGBAColor color = viewModel.colors.foregroundColor.get();
    const double fillOpacity = viewModel.brush.opacity.get();
    // At least a whole pixel, where a new shape may be thinner.
    const double strokeWidth = std::max(std::min(strokeWidthPerBrushSize * viewModel.brush.brushSize.get(),
                                                 ImageEditorShapeContent::maximumStrokeWidth),
                                        1.0);
    const double strokeOpacity = toolStrokeOpacity(viewModel);
    ImageEditorEdit edit(viewModel);
    // A radius of 0 still counts as given: it squares the corners. Negative radii are raised to 0.
    const std::optional<double> radius =
        finite(cornerRadius) ? std::optional<double>(std::max(*cornerRadius, 0.0)) : std::nullopt;
    const std::optional<double> smoothing =
        finite(cornerSmoothing) ? std::optional<double>(unitClamped(*cornerSmoothing)) : std::nullopt;
    for (std::size_t index : targets) {
        ImageEditorLayer& layer = edit.document().layers.edit(index);
        std::optional<ImageEditorShapeContent> content = layer.shapeContent();
        if (!content)
            continue;
        content->fillColor = color;
        content->fillOpacity = fillOpacity;
        content->strokeColor = color;
        content->strokeWidth = strokeWidth;
        content->strokeOpacity = strokeOpacity;
        if (content->kind == ImageEditorShapeKind::rectangle) {
            // A single radius wins over separate corner radii and clears those the layer had; with
            // neither given, the corners stay as they are.
            if (radius) {
                content->cornerRadius = *radius;
                content->cornerRadii.reset();
            } else if (cornerRadii) {
                content->cornerRadii = *cornerRadii;
            }
            if (smoothing)
                content->cornerSmoothing = *smoothing;
        }
        // The old content has to be read before the layer is replaced below. Both versions are
        // sanitised for the same pixel size, so the difference in their stroke outsets comes from
        // the restyling.
        const ImageEditorShapeContent before = layer.shapeContent()->sanitized(layer.image.pixelSize());
        const ImageEditorShapeContent sanitized = content->sanitized(layer.image.pixelSize());
        layer = layerHoldingStroke(layer, before, sanitized);
        // Overwrites a name the user may have given the layer.
        layer.name = shapeName(sanitized.kind);
    }
    commitLayerCountEdit(edit, targets.size(), QStringLiteral("imageEditor.history.layerShapeUpdate"),
                         QStringLiteral("imageEditor.history.layerShapeUpdateSelected"),
                         QStringLiteral("imageEditor.status.layerShapeUpdatedSelected"));
}

} // namespace nilt
