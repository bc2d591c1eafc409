// Stand-in definitions of the shared schema fragments this half of the
// catalogue uses, written from the same description as the real ones; the
// shared file replaces this one when the halves are joined.
#include "automation/NiltAutomationSchemaFragments.h"

#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorCurveControlPointRules.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace nilt::NiltAutomationSchema {

namespace {

QString boundText(double value)
{
    // QString::number ignores the user's locale, so the decimal sign is a point. The 'g' format
    // may pick an exponent by itself, which is why the next test looks for one.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // The fraction is added to plain whole numbers only: 4 becomes "4.0", while 0.25 already has
    // its point. The letter 'e' marks an exponent, and 'n' and 'i' catch "nan" and "inf", so none
    // of these gets a suffix.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += u".0"_s;
    return text;
}

// The ranges of pressure and tilt stand only in the descriptions. No minimum or maximum is set, so
// a sample outside them still matches the schema.
NiltJSONObject canvasPointProperties()
{
    static const NiltJSONObject properties{
        {u"x"_s, number(u"Canvas x coordinate"_s)},
        {u"y"_s, number(u"Canvas y coordinate"_s)},
        {u"pressure"_s, number(u"Optional normalized pen pressure from 0 to 1"_s)},
        {u"tiltX"_s, number(u"Optional horizontal stylus tilt from -1 to 1; requires tiltY"_s)},
        {u"tiltY"_s, number(u"Optional vertical stylus tilt from -1 to 1; requires tiltX"_s)},
    };
    return properties;
}

// Alpha is not among the required names, but a minimum and maximum of 1 leave it a single valid
// value.
NiltJSONValue opaqueColorObject()
{
    static const NiltJSONValue schema = object(
        {{u"red"_s, unitIntervalNumber(u"Red component"_s)},
         {u"green"_s, unitIntervalNumber(u"Green component"_s)},
         {u"blue"_s, unitIntervalNumber(u"Blue component"_s)},
         {u"alpha"_s, rangedNumber(u"Optional alpha component fixed at 1; use fillOpacity for transparency"_s, 1, 1)}},
        {u"red"_s, u"green"_s, u"blue"_s});
    return schema;
}

} // namespace

// Both bounds are used twice, as text for the reader and as limits in the schema. Bounds of -4 and
// 5 add "from -4.0 through 5.0" to the description.
NiltJSONValue rangedNumber(const QString& description, double minimum, double maximum)
{
    return number(description + u" from "_s + boundText(minimum) + u" through "_s + boundText(maximum), minimum,
                  maximum);
}

// Writes the bounds as bare 0 and 1, where rangedNumber would print them with a fraction.
NiltJSONValue unitIntervalNumber(const QString& description)
{
    return number(description + u" from 0 through 1"_s, 0.0, 1.0);
}

NiltJSONValue nonNegativeNumber(const QString& description)
{
    // With the third argument left out, `maximum` stays empty and `number` writes no such keyword.
    return number(description, 0.0);
}

// The map is built on the first call and returned by value, so a caller can add entries to what it
// receives without touching the one kept here.
NiltJSONObject objectIDProperties()
{
    static const NiltJSONObject properties{{u"id"_s, string(u"Object UUID"_s)}};
    return properties;
}

NiltJSONObject magicWandProperties()
{
    // canvasPointProperties returns by value, so the two additions stay out of the plain point.
    // The result holds seven properties: the point's five, the tolerance and the contiguous flag.
    static const NiltJSONObject properties = [] {
        NiltJSONObject set = canvasPointProperties();
        set.emplace(u"tolerance"_s, number(u"Color-distance tolerance from 0 to 1"_s, 0.0, 1.0));
        set.emplace(u"contiguous"_s,
                    boolean(u"Restrict selection to the connected region containing the seed"_s));
        return set;
    }();
    return properties;
}

// None of the four has a bound, so negative coordinates match, and so do zero or negative sizes. A
// limit on the size is left to the code that reads the arguments.
NiltJSONObject canvasRectProperties()
{
    static const NiltJSONObject properties{
        {u"x"_s, number(u"Left coordinate"_s)},
        {u"y"_s, number(u"Top coordinate"_s)},
        {u"width"_s, number(u"Width"_s)},
        {u"height"_s, number(u"Height"_s)},
    };
    return properties;
}

NiltJSONObject sizeProperties()
{
    static const NiltJSONObject properties{
        {u"width"_s, number(u"Width"_s)},
        {u"height"_s, number(u"Height"_s)},
    };
    return properties;
}

NiltJSONValue canvasPointsArray()
{
    // Each point is a closed object that must have x and y. At least one point is needed, so an
    // empty array does not match.
    static const NiltJSONValue schema = NiltJSONObject{
        {u"type"_s, u"array"_s},
        {u"items"_s, object(canvasPointProperties(), {u"x"_s, u"y"_s})},
        {u"minItems"_s, 1},
    };
    return schema;
}

// A caller who gives this object must name every corner. A radius of 0 is within the limits, and
// there is no upper one.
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
    // The numbers in the description are fixed text beside limits taken from constants, so both
    // have to change together.
    static const NiltJSONValue schema = number(u"Stroke width from 0.1 through 96 pixels"_s,
                                               ImageEditorShapeContent::minimumStrokeWidth,
                                               ImageEditorShapeContent::maximumStrokeWidth);
    return schema;
}

NiltJSONValue customCurvePointsArray()
{
    // Only the upper limit on the count is set, so an empty array matches. Each point needs both
    // tones, each from 0 through 1.
    static const NiltJSONValue schema = NiltJSONObject{
        {u"type"_s, u"array"_s},
        {u"description"_s, u"Custom curve points in normalized input/output coordinates; at most 16 points"_s},
        {u"items"_s, object({{u"input"_s, unitIntervalNumber(u"Input tone"_s)},
                              {u"output"_s, unitIntervalNumber(u"Output tone"_s)}},
                             {u"input"_s, u"output"_s})},
        {u"maxItems"_s, ImageEditorCurveControlPointRules::maximumPointCount},
    };
    return schema;
}

NiltJSONValue colorWithAlphaObject()
{
    // Alpha is listed but not required, so red, green and blue alone make a valid color.
    static const NiltJSONValue schema = object({{u"red"_s, unitIntervalNumber(u"Red component"_s)},
                                                {u"green"_s, unitIntervalNumber(u"Green component"_s)},
                                                {u"blue"_s, unitIntervalNumber(u"Blue component"_s)},
                                                {u"alpha"_s, unitIntervalNumber(u"Optional alpha component"_s)}},
                                               {u"red"_s, u"green"_s, u"blue"_s});
    return schema;
}

NiltJSONValue shapeGradientObject()
{
    // The lambda lets the stops schema be built as a local before the object that holds it. It
    // runs once, on the first call.
    static const NiltJSONValue schema = [] {
        // A stop needs a position and a color, while the midpoint may be left out. The limits 2
        // and 16 are repeated in the description and have to be changed with it.
        const NiltJSONValue stops = NiltJSONObject{
            {u"type"_s, u"array"_s},
            {u"description"_s,
             u"Ordered 2 to 16 color stops spanning positions 0 through 1; do not combine with startColor or endColor"_s},
            {u"items"_s,
             object({{u"position"_s, unitIntervalNumber(u"Normalized position"_s)},
                     {u"midpoint"_s,
                      unitIntervalNumber(u"Optional interpolation midpoint after this stop; defaults to 0.5"_s)},
                     {u"color"_s, colorWithAlphaObject()}},
                    {u"position"_s, u"color"_s})},
            {u"minItems"_s, 2},
            {u"maxItems"_s, 16},
        };
        // Called without required names, so all eight properties are optional. A gradient with
        // both "stops" and "startColor" still matches, as the rule against it is only in the text.
        // The center may lie up to 4 units outside the range 0 to 1 on either side.
        return object({
            {u"startColor"_s, opaqueColorObject()},
            {u"endColor"_s, opaqueColorObject()},
            {u"stops"_s, stops},
            {u"angle"_s, rangedNumber(u"Linear gradient angle in degrees"_s, -180, 180)},
            {u"scale"_s, rangedNumber(u"Linear gradient span scale"_s, 0.25, 4)},
            {u"dither"_s, boolean(u"Apply deterministic gradient dithering"_s)},
            {u"centerX"_s, rangedNumber(u"Normalized horizontal gradient center"_s, -4, 5)},
            {u"centerY"_s, rangedNumber(u"Normalized vertical gradient center"_s, -4, 5)},
        });
    }();
    return schema;
}

} // namespace nilt::NiltAutomationSchema
