/*
 * Reads and checks the corner, fill and stroke arguments of the shape tools. A reader gives one of
 * three outcomes: a value, an empty optional for an argument not given, or an error, so callers
 * can tell "leave as is" from "wrong". Small local helpers hold the shared range, enum and
 * gradient tests, and NILT_TRY hands their failure straight up, so the first bad argument ends the
 * reading. Rules that span several arguments or the selected layers are separate checks, which the
 * caller has to run itself.
 */
#include "automation/NiltAutomationShapeArguments.h"

#include "automation/NiltAutomationArguments.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"

#include <QLocale>

#include <cmath>
#include <set>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// Returns a bare std::unexpected because it converts to whatever result type the calling reader
// has, so one helper serves them all.
std::unexpected<NiltAutomationCallError> invalid(const QString& message)
{
    return std::unexpected(NiltAutomationCallError::invalidArgument(message));
}

// A finite number within lower...upper, else `message`.
NiltAutomationResult<std::optional<double>> rangedNumber(const QString& key, const NiltJSONObject& arguments,
                                                         double lower, double upper, const QString& message)
{
    const auto value = optionalArgument(key, arguments);
    // An empty optional inside a successful result means "not given", which is not a failure.
    if (!value)
        return std::optional<double>();
    const auto number = value->numberValue();
    // Both bounds are allowed values. NaN compares false with either bound, so without the
    // isfinite test it would pass as being in range.
    if (!number || !std::isfinite(*number) || *number < lower || *number > upper)
        return invalid(message);
    return number;
}

// Texts only: any other JSON value counts as not given.
template <NamedEnum E>
NiltAutomationResult<std::optional<E>> enumerationText(const QString& key, const NiltJSONObject& arguments,
                                                       const QString& message)
{
    const auto value = optionalArgument(key, arguments);
    const auto text = value ? value->stringValue() : std::nullopt;
    if (!text)
        return std::optional<E>();
    // A text that names no case is an error, while a non-text is ignored: strokeCap 3 counts as
    // not given, strokeCap "flat" fails.
    if (const auto parsed = fromString<E>(*text))
        return parsed;
    return invalid(message);
}

NiltAutomationResult<double> nonnegativeNumberArgument(const QString& key, const NiltJSONObject& object)
{
    // Fails when the key is absent, so a reader of an optional argument must test for the key
    // before calling this. Zero is accepted.
    NILT_TRY(number, requiredNumberArgument(key, object));
    if (number < 0)
        return invalid(key + u" must be a nonnegative number"_s);
    return number;
}

// The shortest text that reads back, always with a fraction ("-180.0").
QString boundText(double bound)
{
    // The C locale keeps the decimal point the same on every machine, which matters because
    // clients match these messages word for word. 4 becomes "4.0" and 0.25 stays as it is; a text
    // with an exponent is left alone, since a fraction added after it would not be a number.
    QString text = QLocale::c().toString(bound, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += u".0"_s;
    return text;
}

// A number member of the gradient object within lower...upper.
NiltAutomationResult<std::optional<double>> gradientRangeArgument(const QString& key, const NiltJSONObject& gradient,
                                                                  double lower, double upper)
{
    // The key is tested first because requiredNumberArgument treats an absent one as an error. An
    // angle of 200 fails with "fillGradient.angle must be between -180.0 and 180.0".
    if (!gradient.contains(key))
        return std::optional<double>();
    NILT_TRY(number, requiredNumberArgument(key, gradient));
    if (number < lower || number > upper)
        return invalid(u"fillGradient."_s + key + u" must be between "_s + boundText(lower) + u" and "_s
                       + boundText(upper));
    return std::optional<double>(number);
}

// A two-colour gradient's ends carry no alpha of their own: the shape's
// fill opacity is the one opacity of its fill.
NiltAutomationResult<RGBAColor> opaqueGradientColorArgument(const QString& key, const NiltJSONObject& gradient)
{
    // The color is read as optional only so that its absence can be reported with this function's
    // own message; both ends are required.
    NILT_TRY(color, optionalColorArgument(key, gradient));
    if (!color)
        return invalid(u"Missing "_s + key);
    // The tolerance absorbs rounding in the alpha: 0.99995 passes as opaque, 0.999 is refused.
    if (std::fabs(color->alpha - 1) > 0.0001)
        return invalid(key + u".alpha must be 1; use fillOpacity for the shared gradient opacity"_s);
    return *color;
}

// Null covers both an absent key and a value that is not an object. The pointer leads into
// `arguments` and must not outlive it.
const NiltJSONObject* fillGradientObject(const NiltJSONObject& arguments)
{
    const auto it = arguments.find(u"fillGradient"_s);
    return it == arguments.end() ? nullptr : it->second.objectValue();
}

} // namespace

NiltAutomationResult<void> rectangleOnlyArgumentCheck(ImageEditorShapeKind kind, const NiltJSONObject& arguments)
{
    // Only the ellipse is refused, so a path kind passes; shapeCreateTool has already turned that
    // kind away before it calls this.
    if (kind != ImageEditorShapeKind::ellipse)
        return {};
    // The test is for presence, so even a null value fails. The order of the list decides which
    // key the message names: with cornerRadii and cornerSmoothing both given, it is cornerRadii.
    for (const QString& key : {u"cornerRadius"_s, u"cornerRadii"_s, u"cornerSmoothing"_s}) {
        if (arguments.contains(key))
            return invalid(key + u" is only supported when kind is rectangle"_s);
    }
    return {};
}

NiltAutomationResult<std::optional<double>> cornerRadiusArgument(const NiltJSONObject& arguments)
{
    const QString key = u"cornerRadius"_s;
    if (!arguments.contains(key))
        return std::optional<double>();
    NILT_TRY(radius, nonnegativeNumberArgument(key, arguments));
    return std::optional<double>(radius);
}

NiltAutomationResult<std::optional<ImageEditorRectangleCornerRadii>>
cornerRadiiArgument(const NiltJSONObject& arguments)
{
    const auto value = optionalArgument(u"cornerRadii"_s, arguments);
    if (!value)
        return std::optional<ImageEditorRectangleCornerRadii>();
    const NiltJSONObject* object = value->objectValue();
    if (!object)
        return invalid(u"cornerRadii must be an object"_s);
    // Once the object is given, all four corners are required; a missing one is an error and does
    // not fall back to 0.
    NILT_TRY(topLeft, nonnegativeNumberArgument(u"topLeft"_s, *object));
    NILT_TRY(topRight, nonnegativeNumberArgument(u"topRight"_s, *object));
    NILT_TRY(bottomRight, nonnegativeNumberArgument(u"bottomRight"_s, *object));
    NILT_TRY(bottomLeft, nonnegativeNumberArgument(u"bottomLeft"_s, *object));
    // The radii are passed by position, clockwise from the top left, so this order has to match
    // the order of the struct's fields.
    return std::optional(ImageEditorRectangleCornerRadii{topLeft, topRight, bottomRight, bottomLeft});
}

NiltAutomationResult<void> cornerRadiusFormCheck(const NiltJSONObject& arguments)
{
    if (arguments.contains(u"cornerRadius"_s) && arguments.contains(u"cornerRadii"_s))
        return invalid(u"Use either cornerRadius or cornerRadii, not both"_s);
    return {};
}

// The key goes into the message, so one reader can serve smoothing and the several opacities.
NiltAutomationResult<std::optional<double>> unitIntervalArgument(const QString& key, const NiltJSONObject& arguments)
{
    return rangedNumber(key, arguments, 0, 1, key + u" must be a number from 0 through 1"_s);
}

NiltAutomationResult<std::optional<ImageEditorGradientFillContent>>
fillGradientArgument(const NiltJSONObject& arguments)
{
    const auto value = optionalArgument(u"fillGradient"_s, arguments);
    if (!value)
        return std::optional<ImageEditorGradientFillContent>();
    const NiltJSONObject* gradient = value->objectValue();
    if (!gradient)
        return invalid(u"fillGradient must be an object"_s);

    // Angle, scale and dither are checked before the colors, so a request with a bad angle and a
    // missing color is told about the angle.
    NILT_TRY(angle, gradientRangeArgument(u"angle"_s, *gradient, -180, 180));
    NILT_TRY(scale, gradientRangeArgument(u"scale"_s, *gradient, 0.25, 4));
    bool dither = false;
    if (const auto it = gradient->find(u"dither"_s); it != gradient->end()) {
        const auto flag = it->second.boolValue();
        if (!flag)
            return invalid(u"fillGradient.dither must be a boolean"_s);
        dither = *flag;
    }

    ImageEditorGradientFillContent content;
    // The gradient comes in one of two forms, and mixing them fails because the end colors could
    // contradict the stops. In either form a missing angle becomes 0 and a missing scale 1.
    if (const auto stops = gradient->find(u"stops"_s); stops != gradient->end()) {
        if (gradient->contains(u"startColor"_s) || gradient->contains(u"endColor"_s))
            return invalid(u"fillGradient.stops cannot be combined with startColor or endColor"_s);
        NILT_TRY(colorStops, gradientStopsArgument(stops->second, u"fillGradient.stops"_s));
        content = fromColorStops(std::move(colorStops), angle.value_or(0), scale.value_or(1));
    } else {
        NILT_TRY(start, opaqueGradientColorArgument(u"startColor"_s, *gradient));
        NILT_TRY(end, opaqueGradientColorArgument(u"endColor"_s, *gradient));
        content = twoColorGradient(start, end, angle.value_or(0), scale.value_or(1));
    }
    // Set after the branches because both assign the whole `content`, which would overwrite values
    // set earlier. The linear style is a starting value that the shape tools may replace from
    // fillKind or from the existing shape.
    content.dither = dither;
    content.style = ImageEditorGradientFillStyle::linear;
    return std::optional(content);
}

// Read apart from fillGradientArgument because the center is stored on the shape and not in the
// gradient content. A fillGradient that is not an object gives nothing here; fillGradientArgument
// is what reports it, so callers run that one first.
NiltAutomationResult<std::optional<QPointF>> fillGradientCenterArgument(const NiltJSONObject& arguments)
{
    const NiltJSONObject* gradient = fillGradientObject(arguments);
    if (!gradient)
        return std::optional<QPointF>();
    // The range reaches 4.5 to each side of the middle, 0.5, so the center may lie well outside
    // the shape.
    NILT_TRY(x, gradientRangeArgument(u"centerX"_s, *gradient, -4, 5));
    NILT_TRY(y, gradientRangeArgument(u"centerY"_s, *gradient, -4, 5));
    if (!x && !y)
        return std::optional<QPointF>();
    // A center given by one coordinate is completed with the middle, not with the shape's present
    // value: centerX 0.2 alone gives (0.2, 0.5).
    return std::optional(QPointF(x.value_or(0.5), y.value_or(0.5)));
}

NiltAutomationResult<std::optional<ImageEditorShapeFillKind>>
fillKindArgumentCheck(const NiltJSONObject& arguments, const std::optional<ImageEditorGradientFillContent>& gradient)
{
    // Unlike the stroke enumerations, a fillKind that is present but not a text fails.
    const auto value = optionalArgument(u"fillKind"_s, arguments);
    if (!value)
        return std::optional<ImageEditorShapeFillKind>();
    const auto text = value->stringValue();
    const auto kind = text ? fromString<ImageEditorShapeFillKind>(*text) : std::nullopt;
    if (!kind)
        return invalid(u"fillKind must be solid, linearGradient, radialGradient, angleGradient, reflectedGradient, or "
                       u"diamondGradient"_s);
    // Only the contradiction is refused here. A gradient kind without a gradient passes, because
    // the tools differ: creating rejects it, updating finds a gradient elsewhere.
    if (*kind == ImageEditorShapeFillKind::solid && gradient)
        return invalid(u"fillGradient cannot be combined with fillKind=solid"_s);
    return kind;
}

// Solid and "not given" both come out empty, so a caller that has to tell them apart must look at
// the fill kind itself.
std::optional<ImageEditorGradientFillStyle> gradientStyleForFillKind(std::optional<ImageEditorShapeFillKind> kind)
{
    return kind ? gradientStyle(*kind) : std::nullopt;
}

NiltAutomationResult<std::optional<ImageEditorStrokePosition>> strokePositionArgument(const NiltJSONObject& arguments)
{
    return enumerationText<ImageEditorStrokePosition>(u"strokePosition"_s, arguments,
                                                      u"strokePosition must be outside, center, or inside"_s);
}

NiltAutomationResult<std::optional<ImageEditorStrokeCap>> strokeCapArgument(const NiltJSONObject& arguments)
{
    return enumerationText<ImageEditorStrokeCap>(u"strokeCap"_s, arguments,
                                                 u"strokeCap must be butt, round, or square"_s);
}

NiltAutomationResult<std::optional<ImageEditorStrokeJoin>> strokeJoinArgument(const NiltJSONObject& arguments)
{
    return enumerationText<ImageEditorStrokeJoin>(u"strokeJoin"_s, arguments,
                                                  u"strokeJoin must be miter, round, or bevel"_s);
}

// The key is a parameter because the start and the end of the stroke accept the same texts and
// differ only in the name shown in the message.
NiltAutomationResult<std::optional<ImageEditorStrokeDecoration>> strokeDecorationValue(const QString& key,
                                                                                       const NiltJSONObject& arguments)
{
    return enumerationText<ImageEditorStrokeDecoration>(
        key, arguments,
        key + u" must be none, openArrow, filledArrow, filledTriangle, filledDiamond, or filledCircle"_s);
}

NiltAutomationResult<std::optional<double>> strokeWidthValue(const NiltJSONObject& arguments)
{
    // The limits come from constants but the message spells them out, so a change to either
    // constant needs a matching change in the text. The miter limit and dash offset readers below
    // have the same tie.
    return rangedNumber(u"strokeWidth"_s, arguments, ImageEditorShapeContent::minimumStrokeWidth,
                        ImageEditorShapeContent::maximumStrokeWidth,
                        u"strokeWidth must be a number from 0.1 through 96"_s);
}

NiltAutomationResult<std::optional<double>> strokeMiterLimitValue(const NiltJSONObject& arguments)
{
    return rangedNumber(u"strokeMiterLimit"_s, arguments, ImageEditorShapeContent::minimumStrokeMiterLimit,
                        ImageEditorShapeContent::maximumStrokeMiterLimit,
                        u"strokeMiterLimit must be a number from 1 through 1000"_s);
}

NiltAutomationResult<std::optional<std::vector<double>>> strokeDashPatternValue(const NiltJSONObject& arguments)
{
    const auto value = optionalArgument(u"strokeDashPattern"_s, arguments);
    if (!value)
        return std::optional<std::vector<double>>();
    const NiltJSONArray* items = value->arrayValue();
    if (!items)
        return invalid(u"strokeDashPattern must be an array"_s);
    // An empty array is accepted and means a solid stroke; a single length is refused.
    if (items->size() == 1 || items->size() > 16)
        return invalid(u"strokeDashPattern must be empty or contain 2 to 16 lengths"_s);
    std::vector<double> lengths;
    lengths.reserve(items->size());
    for (std::size_t i = 0; i < items->size(); ++i) {
        const auto length = (*items)[i].numberValue();
        // Zero lengths are refused too. The index in the message counts from 0, so [8, 4, 0] fails
        // with "strokeDashPattern[2]".
        if (!length || !std::isfinite(*length) || *length <= 0 || *length > 2048)
            return invalid(u"strokeDashPattern["_s + QString::number(i)
                           + u"] must be greater than 0 and at most 2048"_s);
        lengths.push_back(*length);
    }
    return std::optional(std::move(lengths));
}

NiltAutomationResult<std::optional<double>> strokeDashOffsetValue(const NiltJSONObject& arguments)
{
    return rangedNumber(u"strokeDashOffset"_s, arguments, ImageEditorShapeContent::minimumStrokeDashOffset,
                        ImageEditorShapeContent::maximumStrokeDashOffset,
                        u"strokeDashOffset must be a number from -2048 through 2048"_s);
}

NiltAutomationResult<void> openPathDecorationTargetCheck(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The set is a copy, since the single selected layer may be added to it. That layer is used
    // only when the set of selected layers is empty.
    std::set<QUuid> targets = document.selectedLayerIDs;
    if (targets.empty() && document.selectedLayerID)
        targets.insert(*document.selectedLayerID);
    bool hasTarget = false;
    for (const std::size_t index : document.layers.indicesOf(targets)) {
        const ImageEditorLayer& layer = document.layers[index];
        // Locked layers and layers without a shape are passed over, so they neither block the
        // request nor count as a target. An open path selected with a locked ellipse passes; with
        // an unlocked ellipse it fails.
        if (document.arePixelsLockedInHierarchy(layer))
            continue;
        const auto shape = layer.shapeContent();
        if (!shape)
            continue;
        if (shape->kind != ImageEditorShapeKind::path || shape->isPathClosed)
            return invalid(u"Stroke endpoint decorations require every editable shape target to be an open path"_s);
        hasTarget = true;
    }
    // Reached with no target when nothing is selected or everything selected was passed over; a
    // decoration would then have nowhere to go.
    if (!hasTarget)
        return invalid(u"Stroke endpoint decorations require every editable shape target to be an open path"_s);
    return {};
}

} // namespace nilt
