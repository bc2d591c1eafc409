/*
 * Assembles shared argument schemas from the basic builders, the small pieces feeding the larger:
 * color components go into color objects, those into gradient stops, and the stops into the shape
 * gradient. Fragments that take no arguments are built on their first call, kept in function-local
 * statics and returned by value. A caller can therefore extend the property map it receives
 * without changing the one that is kept.
 */
#include "automation/NiltAutomationSchemaFragments.h"

#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorCurveControlPointRules.h"

#include <QLocale>

#include <cmath>

namespace nilt::NiltAutomationSchema {

namespace {

using namespace Qt::StringLiterals;

// A bound as a client reads it in a description: the shortest text that
// reads back as the same double, always with a fraction so that a whole
// bound still reads as a real number ("4.0", not "4"). Magnitudes outside
// the plain decimal range keep the exponent form, which already says so.
QString boundText(double value)
{
    const double magnitude = std::fabs(value);
    // Zero lies below 1e-4 but has a plain form, so it is let past this test and comes out as
    // "0.0". Infinities and NaN are caught here, before a fraction could be appended to them.
    if (!std::isfinite(value) || magnitude >= 1e16 || (magnitude != 0 && magnitude < 1e-4))
        return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    // The 'f' format writes no exponent, so a missing point means a whole number: 4 becomes "4.0"
    // and 0.25 stays "0.25". The C locale keeps the decimal sign a point whatever the user's
    // language, which the test below relies on.
    QString text = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

// An empty `alphaDescription` leaves alpha out altogether. Since `object` closes its schema to
// unlisted names, a color built that way does not admit an alpha value.
NiltJSONObject colorComponents(const QString& alphaDescription)
{
    NiltJSONObject properties{{u"red"_s, unitIntervalNumber(u"Red component"_s)},
                              {u"green"_s, unitIntervalNumber(u"Green component"_s)},
                              {u"blue"_s, unitIntervalNumber(u"Blue component"_s)}};
    if (!alphaDescription.isEmpty())
        properties.emplace(u"alpha"_s, unitIntervalNumber(alphaDescription));
    return properties;
}

const QStringList& rgbNames()
{
    static const QStringList names{u"red"_s, u"green"_s, u"blue"_s};
    return names;
}

// The color schema is passed in because the users of this stop form describe alpha differently. A
// stop must have a position and a color; the midpoint may be left out.
NiltJSONObject gradientStopItem(NiltJSONValue color)
{
    NiltJSONObject properties{
        {u"position"_s, unitIntervalNumber(u"Normalized position"_s)},
        {u"midpoint"_s, unitIntervalNumber(u"Optional interpolation midpoint after this stop; defaults to 0.5"_s)},
        {u"color"_s, std::move(color)}};
    // `object` always builds a JSON object, so the value is unwrapped without a test.
    return *object(std::move(properties), {u"position"_s, u"color"_s}).objectValue();
}

// The limits of 2 and 16 are also spelled out in the descriptions the callers pass, so a change
// here has to be made there too.
NiltJSONValue gradientStopArray(const QString& description, NiltJSONValue color)
{
    return NiltJSONObject{{u"type"_s, u"array"_s},
                          {u"description"_s, description},
                          {u"items"_s, gradientStopItem(std::move(color))},
                          {u"minItems"_s, 2},
                          {u"maxItems"_s, 16}};
}

} // namespace

NiltJSONValue rangedNumber(const QString& description, double minimum, double maximum)
{
    return number(description + u" from "_s + boundText(minimum) + u" through "_s + boundText(maximum), minimum,
                  maximum);
}

// The range is fixed text because rangedNumber would write it as "from 0.0 through 1.0".
NiltJSONValue unitIntervalNumber(const QString& description)
{
    return number(description + u" from 0 through 1"_s, 0.0, 1.0);
}

NiltJSONValue nonNegativeNumber(const QString& description) { return number(description, 0.0); }

// `stateName` is both the property's key and part of its description: "visible" gives "Desired
// visible state". The result depends on the argument, so it is built on each call and not kept.
NiltJSONObject layerStateToggleProperties(const QString& stateName)
{
    return {{u"id"_s, string(u"Layer UUID"_s)}, {stateName, boolean(u"Desired "_s + stateName + u" state"_s)}};
}

// Returns a bare property map, as the other functions named Properties do, so that a tool can add
// entries before it wraps the map with `object`. Which names are required is decided at that
// point.
NiltJSONObject objectIDProperties()
{
    static const NiltJSONObject properties{{u"id"_s, string(u"Object UUID"_s)}};
    return properties;
}

NiltJSONObject canvasDeltaProperties()
{
    static const NiltJSONObject properties{{u"dx"_s, number(u"Horizontal canvas delta"_s)},
                                           {u"dy"_s, number(u"Vertical canvas delta"_s)}};
    return properties;
}

NiltJSONObject canvasPointProperties()
{
    // The ranges of pressure and tilt are told, not bounded: the stroke
    // readers clamp them rather than refuse a sample.
    static const NiltJSONObject properties{
        {u"x"_s, number(u"Canvas x coordinate"_s)},
        {u"y"_s, number(u"Canvas y coordinate"_s)},
        {u"pressure"_s, number(u"Optional normalized pen pressure from 0 to 1"_s)},
        {u"tiltX"_s, number(u"Optional horizontal stylus tilt from -1 to 1; requires tiltY"_s)},
        {u"tiltY"_s, number(u"Optional vertical stylus tilt from -1 to 1; requires tiltX"_s)}};
    return properties;
}

NiltJSONObject magicWandProperties()
{
    // The lambda runs once, when the static is initialized. It extends the copy that
    // canvasPointProperties returned, so plain points do not gain a tolerance or a contiguous
    // flag.
    static const NiltJSONObject properties = [] {
        NiltJSONObject merged = canvasPointProperties();
        merged.emplace(u"tolerance"_s, number(u"Color-distance tolerance from 0 to 1"_s, 0.0, 1.0));
        merged.emplace(u"contiguous"_s, boolean(u"Restrict selection to the connected region containing the seed"_s));
        return merged;
    }();
    return properties;
}

NiltJSONValue canvasPointsArray()
{
    // A point needs only x and y. That tiltX and tiltY go together is said in their descriptions
    // and enforced by no keyword.
    static const NiltJSONValue schema = NiltJSONObject{
        {u"type"_s, u"array"_s}, {u"items"_s, object(canvasPointProperties(), {u"x"_s, u"y"_s})}, {u"minItems"_s, 1}};
    return schema;
}

NiltJSONObject canvasRectProperties()
{
    static const NiltJSONObject properties{{u"x"_s, number(u"Left coordinate"_s)},
                                           {u"y"_s, number(u"Top coordinate"_s)},
                                           {u"width"_s, number(u"Width"_s)},
                                           {u"height"_s, number(u"Height"_s)}};
    return properties;
}

// All four corners are required, so a uniform radius has to be given four times.
NiltJSONValue cornerRadiiObject()
{
    static const NiltJSONValue schema =
        object({{u"topLeft"_s, nonNegativeNumber(u"Top-left radius in pixels"_s)},
                {u"topRight"_s, nonNegativeNumber(u"Top-right radius in pixels"_s)},
                {u"bottomRight"_s, nonNegativeNumber(u"Bottom-right radius in pixels"_s)},
                {u"bottomLeft"_s, nonNegativeNumber(u"Bottom-left radius in pixels"_s)}},
               {u"topLeft"_s, u"topRight"_s, u"bottomRight"_s, u"bottomLeft"_s});
    return schema;
}

NiltJSONValue shapeStrokeWidth()
{
    // The limits follow the constants, but the description spells them out, so it must be edited
    // when they change.
    static const NiltJSONValue schema =
        number(u"Stroke width from 0.1 through 96 pixels"_s, ImageEditorShapeContent::minimumStrokeWidth,
               ImageEditorShapeContent::maximumStrokeWidth);
    return schema;
}

NiltJSONValue customCurvePointsArray()
{
    // There is no "minItems", so an empty array matches. The count in the description is fixed
    // text and has to follow maximumPointCount.
    static const NiltJSONValue schema = NiltJSONObject{
        {u"type"_s, u"array"_s},
        {u"description"_s, u"Custom curve points in normalized input/output coordinates; at most 16 points"_s},
        {u"items"_s, object({{u"input"_s, unitIntervalNumber(u"Input tone"_s)},
                             {u"output"_s, unitIntervalNumber(u"Output tone"_s)}},
                            {u"input"_s, u"output"_s})},
        {u"maxItems"_s, ImageEditorCurveControlPointRules::maximumPointCount}};
    return schema;
}

NiltJSONValue colorWithAlphaObject()
{
    static const NiltJSONValue schema = object(colorComponents(u"Optional alpha component"_s), rgbNames());
    return schema;
}

NiltJSONValue opaqueColorObject()
{
    static const NiltJSONValue schema = [] {
        // Starts without alpha so that the entry fixed at 1 can be added. Alpha stays optional,
        // but when present only the value 1 matches.
        NiltJSONObject properties = colorComponents({});
        properties.emplace(
            u"alpha"_s,
            rangedNumber(u"Optional alpha component fixed at 1; use fillOpacity for transparency"_s, 1.0, 1.0));
        return object(std::move(properties), rgbNames());
    }();
    return schema;
}

// Unlike opaqueColorObject, this has no alpha property, so even an alpha of 1 does not match.
NiltJSONValue rgbColorObject()
{
    static const NiltJSONValue schema = object(colorComponents({}), rgbNames());
    return schema;
}

NiltJSONValue gradientStopColorObject()
{
    static const NiltJSONValue schema =
        object(colorComponents(u"Optional per-stop alpha; defaults to 1"_s), rgbNames());
    return schema;
}

// Shares its stop form with the shape gradient; the description and the wording for alpha are what
// differ.
NiltJSONValue gradientStopsArray()
{
    static const NiltJSONValue schema = gradientStopArray(
        u"Optional ordered 2 to 16 color stops spanning positions 0 through 1"_s, gradientStopColorObject());
    return schema;
}

NiltJSONValue shapeGradientObject()
{
    // No required names are passed, so every property is optional and an empty object matches.
    // That "stops" excludes startColor and endColor is told only in its description.
    static const NiltJSONValue schema = object({
        {u"startColor"_s, opaqueColorObject()},
        {u"endColor"_s, opaqueColorObject()},
        {u"stops"_s, gradientStopArray(u"Ordered 2 to 16 color stops spanning positions 0 through 1; do not combine "
                                       u"with startColor or endColor"_s,
                                       colorWithAlphaObject())},
        {u"angle"_s, rangedNumber(u"Linear gradient angle in degrees"_s, -180, 180)},
        {u"scale"_s, rangedNumber(u"Linear gradient span scale"_s, 0.25, 4)},
        {u"dither"_s, boolean(u"Apply deterministic gradient dithering"_s)},
        {u"centerX"_s, rangedNumber(u"Normalized horizontal gradient center"_s, -4, 5)},
        {u"centerY"_s, rangedNumber(u"Normalized vertical gradient center"_s, -4, 5)},
    });
    return schema;
}

NiltJSONObject sizeProperties()
{
    static const NiltJSONObject properties{{u"width"_s, number(u"Width"_s)}, {u"height"_s, number(u"Height"_s)}};
    return properties;
}

} // namespace nilt::NiltAutomationSchema
