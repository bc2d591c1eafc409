/*
 * Inspects, creates and restyles shape layers on behalf of automation clients. Creating and
 * updating first read their arguments into a style or change struct, and only then make one
 * editing call, so a rejected argument leaves the document as it was. Creating finds its new layer
 * through the selection and describes it with the same code as inspection. Updating starts from
 * the selected shape, which supplies the parts of a gradient fill that the request leaves out.
 */
#include "automation/NiltAutomationShapeTools.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationShapeArguments.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "document/vector/ImageEditorRoundedRectanglePath.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "vector/ImageEditorShapeLayers.h"
#include "vector/ImageEditorShapeStyleEditing.h"

#include <cmath>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// Dereferences the shape's gradient without a test, so it may be called only for a shape that has
// one; shapeObject checks this first.
NiltJSONObject gradientObject(const ImageEditorShapeContent& shape)
{
    const ImageEditorGradientFillContent gradient = normalized(*shape.fillGradient);
    NiltJSONArray stops;
    for (const ImageEditorGradientColorStop& stop : resolvedColorStops(gradient)) {
        stops.push_back(NiltJSONObject{{u"position"_s, stop.position},
                                       {u"midpoint"_s, stop.midpoint},
                                       {u"color"_s, automationColorObject(stop.color())}});
    }
    // Both forms are reported, the stops and the two end colors, all from the same normalized
    // gradient. fillGradientArgument accepts only one form at a time, so a client that sends this
    // object back has to drop the other.
    return {{u"startColor"_s, automationColorObject(firstStopColor(gradient))},
            {u"endColor"_s, automationColorObject(lastStopColor(gradient))},
            {u"stops"_s, std::move(stops)},
            {u"angle"_s, gradient.angle},
            {u"scale"_s, gradient.scale},
            {u"dither"_s, gradient.dither},
            {u"centerX"_s, shape.fillGradientCenter.x()},
            {u"centerY"_s, shape.fillGradientCenter.y()}};
}

// The corner arguments into a new shape's style or a style change: the
// same optional fields in both.
template <typename Style>
NiltAutomationResult<void> readShapeCornerArguments(const NiltJSONObject& arguments, Style& style)
{
    // The style is assigned only after all three reads have succeeded, so a failure leaves it
    // untouched. An argument not given is stored as an empty optional.
    NILT_TRY(cornerRadius, cornerRadiusArgument(arguments));
    NILT_TRY(cornerRadii, cornerRadiiArgument(arguments));
    NILT_TRY(cornerSmoothing, unitIntervalArgument(u"cornerSmoothing"_s, arguments));
    style.cornerRadius = cornerRadius;
    style.cornerRadii = cornerRadii;
    style.cornerSmoothing = cornerSmoothing;
    return {};
}

// The stroke's line arguments (join, width, miter limit, dashes), likewise.
template <typename Style>
NiltAutomationResult<void> readShapeStrokeLineArguments(const NiltJSONObject& arguments, Style& style)
{
    // The order of the reads decides which error a client sees when several stroke arguments are
    // wrong.
    NILT_TRY(strokeJoin, strokeJoinArgument(arguments));
    NILT_TRY(strokeWidth, strokeWidthValue(arguments));
    NILT_TRY(strokeMiterLimit, strokeMiterLimitValue(arguments));
    NILT_TRY(strokeDashPattern, strokeDashPatternValue(arguments));
    NILT_TRY(strokeDashOffset, strokeDashOffsetValue(arguments));
    style.strokeJoin = strokeJoin;
    style.strokeWidth = strokeWidth;
    style.strokeMiterLimit = strokeMiterLimit;
    style.strokeDashPattern = std::move(strokeDashPattern);
    style.strokeDashOffset = strokeDashOffset;
    return {};
}

// Describes the shape from the layer and content passed in, without looking at the selection.
// supportsStrokeDecorations uses the same open-path test as openPathDecorationTargetCheck but
// ignores locks, so true does not promise that an update will be accepted.
NiltJSONObject shapeObject(const ImageEditorLayer& layer, const ImageEditorShapeContent& shape)
{
    // The effective radii fill all four corners even when the shape holds one shared radius;
    // usesIndependentCornerRadii tells the client which of the two is stored.
    const ImageEditorRectangleCornerRadii radii = effectiveCornerRadii(shape);
    NiltJSONArray dashes(shape.strokeDashPattern.begin(), shape.strokeDashPattern.end());
    NiltJSONValue gradient; // null for a solid fill
    if (shape.fillGradient)
        gradient = gradientObject(shape);
    return {
        {u"active"_s, true},
        {u"layerId"_s, automationUUIDText(layer.id)},
        {u"name"_s, layer.name},
        {u"x"_s, layer.frame.left()},
        {u"y"_s, layer.frame.top()},
        {u"width"_s, layer.frame.width()},
        {u"height"_s, layer.frame.height()},
        {u"kind"_s, toString(shape.kind)},
        {u"fillKind"_s, shape.fillGradient ? toString(shapeFillKind(shape.fillGradient->style)) : u"solid"_s},
        {u"fillColor"_s, automationColorObject(shape.fillColor)},
        {u"fillGradient"_s, std::move(gradient)},
        {u"fillOpacity"_s, shape.fillOpacity},
        {u"strokeColor"_s, automationColorObject(shape.strokeColor)},
        {u"strokeOpacity"_s, shape.strokeOpacity},
        {u"strokeWidth"_s, shape.strokeWidth},
        {u"strokePosition"_s, toString(shape.strokePosition)},
        {u"strokeCap"_s, toString(shape.strokeCap)},
        {u"strokeStartDecoration"_s, toString(shape.strokeStartDecoration)},
        {u"strokeEndDecoration"_s, toString(shape.strokeEndDecoration)},
        {u"supportsStrokeDecorations"_s, shape.kind == ImageEditorShapeKind::path && !shape.isPathClosed},
        {u"strokeJoin"_s, toString(shape.strokeJoin)},
        {u"strokeMiterLimit"_s, shape.strokeMiterLimit},
        {u"strokeDashPattern"_s, std::move(dashes)},
        {u"strokeDashOffset"_s, shape.strokeDashOffset},
        {u"cornerRadius"_s, shape.cornerRadius},
        {u"cornerRadii"_s, NiltJSONObject{{u"topLeft"_s, radii.topLeft},
                                          {u"topRight"_s, radii.topRight},
                                          {u"bottomRight"_s, radii.bottomRight},
                                          {u"bottomLeft"_s, radii.bottomLeft}}},
        {u"cornerSmoothing"_s, shape.cornerSmoothing},
        {u"usesIndependentCornerRadii"_s, shape.cornerRadii.has_value()},
    };
}

} // namespace

// No selected layer and a selected layer that is not a shape give the same answer, active false,
// and neither is an error.
NiltJSONObject shapeInspectionObject(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorShapeContent> shape = layer ? layer->shapeContent() : std::nullopt;
    if (!shape)
        return {{u"active"_s, false}};
    return shapeObject(*layer, *shape);
}

NiltAutomationResult<NiltJSONObject> shapeCreateTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(kindText, requiredStringArgument(u"kind"_s, arguments));
    const std::optional<ImageEditorShapeKind> kind = fromString<ImageEditorShapeKind>(kindText);
    // "path" is a valid shape kind and parses, so it has to be refused by name: this tool takes
    // only a rectangular frame and has no points to build a path from.
    if (!kind || *kind == ImageEditorShapeKind::path)
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Shape kind must be rectangle or ellipse"_s));
    // Runs before the corner values are read, so an ellipse with a negative cornerRadius is told
    // that the key does not apply and not that its value is bad.
    NILT_TRY_CHECK(rectangleOnlyArgumentCheck(*kind, arguments));
    NILT_TRY(x, requiredCoordinateArgument(u"x"_s, arguments));
    NILT_TRY(y, requiredCoordinateArgument(u"y"_s, arguments));

    ImageEditorNewShapeStyle style;
    NILT_TRY_CHECK(readShapeCornerArguments(arguments, style));
    // Runs after the readers, so a cornerRadius of -1 given together with cornerRadii is reported
    // as negative. shapeUpdateTool checks in the other order and reports the two forms.
    NILT_TRY_CHECK(cornerRadiusFormCheck(arguments));

    NILT_TRY(gradient, fillGradientArgument(arguments));
    NILT_TRY(center, fillGradientCenterArgument(arguments));
    NILT_TRY(fillKind, fillKindArgumentCheck(arguments, gradient));
    if (const auto gradientStyle = gradientStyleForFillKind(fillKind)) {
        // A new shape has no earlier gradient to fall back on, so a gradient kind needs one in the
        // request. A gradient without a fillKind is accepted and stays linear.
        if (!gradient)
            return std::unexpected(
                NiltAutomationCallError::invalidArgument(u"fillGradient is required when creating a gradient fill"_s));
        gradient->style = *gradientStyle;
    }
    style.fillGradient = gradient;
    style.fillGradientCenter = center;

    NILT_TRY(fillColor, optionalColorArgument(u"fillColor"_s, arguments));
    NILT_TRY(fillOpacity, unitIntervalArgument(u"fillOpacity"_s, arguments));
    NILT_TRY(strokeColor, optionalColorArgument(u"strokeColor"_s, arguments));
    NILT_TRY(strokeOpacity, unitIntervalArgument(u"strokeOpacity"_s, arguments));
    NILT_TRY(strokePosition, strokePositionArgument(arguments));
    NILT_TRY(strokeCap, strokeCapArgument(arguments));
    NILT_TRY_CHECK(readShapeStrokeLineArguments(arguments, style));
    style.fillColor = fillColor;
    style.fillOpacity = fillOpacity;
    style.strokeColor = strokeColor;
    style.strokeOpacity = strokeOpacity;
    style.strokePosition = strokePosition;
    style.strokeCap = strokeCap;

    NILT_TRY(width, requiredCoordinateArgument(u"width"_s, arguments));
    NILT_TRY(height, requiredCoordinateArgument(u"height"_s, arguments));
    // Written as a negated comparison so that NaN fails as well. Exactly 3 is refused.
    if (!(width > 3) || !(height > 3))
        return std::unexpected(
            NiltAutomationCallError::invalidArgument(u"Shape width and height must both be greater than 3"_s));
    // Two huge finite numbers can add up to infinity: such a layer would have
    // no size to draw, store or describe.
    if (!std::isfinite(x + width) || !std::isfinite(y + height))
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Shape geometry must be finite"_s));

    // Counted before the edit because the result of addShapeLayer is judged from the document:
    // with 4 layers before, there must be 5 after, and the selected one must be a shape.
    const std::size_t layerCount = viewModel.document.get().layers.size();
    addShapeLayer(viewModel, *kind, QPointF(x, y), QPointF(x + width, y + height), style);
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> created = document.selectedLayer();
    if (document.layers.size() != layerCount + 1 || !created || !created->shapeContent())
        return std::unexpected(NiltAutomationCallError::operationFailed(u"Shape creation failed"_s));

    NiltJSONObject summary = automationStateSummary(viewModel);
    if (!document.selectedLayerID)
        return summary;
    // Describes the selected layer, which the check above has shown to be a shape, so the answer
    // carries its full properties.
    NiltJSONObject result = shapeInspectionObject(viewModel);
    result[u"created"_s] = true;
    result.merge(summary);
    return result;
}

NiltAutomationResult<NiltJSONObject> shapeUpdateTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // This one layer serves as the reference for fill fallbacks, while the edit itself reports a
    // count of updated layers.
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorShapeContent> reference = layer ? layer->shapeContent() : std::nullopt;
    if (!reference)
        return std::unexpected(NiltAutomationCallError::operationFailed(u"No selected shape layer"_s));

    ImageEditorShapeStyleChange change;
    NILT_TRY_CHECK(cornerRadiusFormCheck(arguments));
    NILT_TRY_CHECK(readShapeCornerArguments(arguments, change));

    NILT_TRY(gradient, fillGradientArgument(arguments));
    NILT_TRY(center, fillGradientCenterArgument(arguments));
    NILT_TRY(fillKind, fillKindArgumentCheck(arguments, gradient));
    change.fillGradientCenter = center;

    NILT_TRY(strokePosition, strokePositionArgument(arguments));
    NILT_TRY(strokeCap, strokeCapArgument(arguments));
    NILT_TRY(startDecoration, strokeDecorationValue(u"strokeStartDecoration"_s, arguments));
    NILT_TRY(endDecoration, strokeDecorationValue(u"strokeEndDecoration"_s, arguments));
    // Tested only when a decoration is given, as otherwise no rectangle or ellipse could be
    // updated at all. "none" counts as given, so sending it for a rectangle fails.
    if (startDecoration || endDecoration)
        NILT_TRY_CHECK(openPathDecorationTargetCheck(viewModel));
    change.strokePosition = strokePosition;
    change.strokeCap = strokeCap;
    change.strokeStartDecoration = startDecoration;
    change.strokeEndDecoration = endDecoration;

    NILT_TRY_CHECK(readShapeStrokeLineArguments(arguments, change));
    // With opacity 0.5 and fillOpacity 0.8, the fill gets 0.8 and the stroke 0.5. All three values
    // are checked, even when opacity ends up unused.
    NILT_TRY(opacity, unitIntervalArgument(u"opacity"_s, arguments));
    NILT_TRY(fillOpacity, unitIntervalArgument(u"fillOpacity"_s, arguments));
    NILT_TRY(strokeOpacity, unitIntervalArgument(u"strokeOpacity"_s, arguments));
    // The legacy shared opacity stands in for whichever of the two is not given.
    change.fillOpacity = fillOpacity ? fillOpacity : opacity;
    change.strokeOpacity = strokeOpacity ? strokeOpacity : opacity;

    // Switching to a gradient kind takes the first gradient available: the one in the request, the
    // one the reference shape has, or a new one from its fill color to the editor's background
    // color at angle 0 and scale 1. The work is done on a copy, whose style is then replaced by
    // the requested kind.
    if (const auto style = gradientStyleForFillKind(fillKind)) {
        ImageEditorGradientFillContent applied =
            gradient ? *gradient
            : reference->fillGradient
                ? *reference->fillGradient
                : twoColorGradient(reference->fillColor, viewModel.colors.backgroundColor.get(), 0, 1);
        applied.style = *style;
        change.fillGradient = applied;
    } else if (gradient) {
        // A gradient given without a kind keeps the look the shape has.
        if (!fillKind && reference->fillGradient)
            gradient->style = reference->fillGradient->style;
        // If the reference shape had no gradient, the new one stays linear, as
        // fillGradientArgument left it. Solid cannot get here, since fillKindArgumentCheck refuses
        // it together with a gradient.
        change.fillGradient = gradient;
    }

    NILT_TRY(fillColor, optionalColorArgument(u"fillColor"_s, arguments));
    NILT_TRY(strokeColor, optionalColorArgument(u"strokeColor"_s, arguments));
    change.fillColor = fillColor;
    change.strokeColor = strokeColor;
    // An empty optional never equals solid, so a request without fillKind does not remove an
    // existing gradient.
    change.clearsFillGradient = fillKind == ImageEditorShapeFillKind::solid;

    // A count of zero is reported as an error, so a client learns that the request had no effect.
    const int count = applyShapeStyle(viewModel, change);
    if (count <= 0)
        return std::unexpected(NiltAutomationCallError::operationFailed(u"Shape update made no changes"_s));
    return NiltJSONObject{{u"updatedLayerCount"_s, count}};
}

} // namespace nilt
