/*
 * Holds the JSON schema builders to exact output: descriptions, bounds, required lists and member
 * counts. The first two tests take the small number and toggle builders; the later ones take whole
 * fragments such as points, colours, gradients and corner radii. Expected values are mostly
 * written as JSON literals, which json parses, and are compared either as canonicalText on both
 * sides or directly as values. The tests share no state and can run in any order, but a change to
 * a description's wording is enough to fail them.
 */
#include "CatalogueTestSupport.h"

#include "automation/NiltAutomationSchemaFragments.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::canonicalText;
using test::json;

TEST(AutomationSchemaBuilders, RangedNumbersWriteEachBoundWithAFraction)
{
    // One pair of bounds together with the text rangedNumber must append to the label. For "Span"
    // with 0.25 and 4 the whole description is "Span from 0.25 through 4.0".
    struct Case {
        double minimum;
        double maximum;
        const char* expectedSuffix;
    };
    // Whole bounds gain ".0" in the text, while bounds that already have a fraction stay in short
    // form: 96 reads "96.0" and 0.05 stays "0.05". The rows cover negative, zero, equal and mixed
    // pairs.
    const Case cases[] = {
        {-180, 180, " from -180.0 through 180.0"},
        {0.25, 4, " from 0.25 through 4.0"},
        {1, 1, " from 1.0 through 1.0"},
        {-4, 5, " from -4.0 through 5.0"},
        {0.1, 96, " from 0.1 through 96.0"},
        {0, 0.05, " from 0.0 through 0.05"},
        {-0.5, 1234.5, " from -0.5 through 1234.5"},
    };
    for (const Case& c : cases) {
        const NiltJSONValue schema = NiltAutomationSchema::rangedNumber(u"Span"_s, c.minimum, c.maximum);
        const NiltJSONObject& members = *schema.objectValue();
        EXPECT_EQ(members.at(u"description"_s), NiltJSONValue(u"Span"_s + QString::fromLatin1(c.expectedSuffix)))
            << c.expectedSuffix;
        // The fraction is a matter of the description alone. The bounds themselves are stored as
        // numbers, so 180 here equals a plain 180.
        EXPECT_EQ(members.at(u"minimum"_s), NiltJSONValue(c.minimum));
        EXPECT_EQ(members.at(u"maximum"_s), NiltJSONValue(c.maximum));
        // The description and the two bounds account for three members, which leaves room for
        // exactly one more. A stray extra key would fail here.
        EXPECT_EQ(members.size(), 4u);
    }
}

TEST(AutomationSchemaBuilders, UnitNonNegativeAndToggleShapes)
{
    // unitIntervalNumber appends "from 0 through 1" without the ".0" that rangedNumber writes, so
    // replacing one builder with the other would change the published text.
    EXPECT_EQ(canonicalText(NiltAutomationSchema::unitIntervalNumber(u"Input tone"_s)),
              canonicalText(json(R"({"type":"number","description":"Input tone from 0 through 1",
                                     "minimum":0,"maximum":1})")));
    // The label passes through unchanged and no maximum is written, since the value is open
    // upwards.
    EXPECT_EQ(canonicalText(NiltAutomationSchema::nonNegativeNumber(u"Top-left radius in pixels"_s)),
              canonicalText(json(R"({"type":"number","description":"Top-left radius in pixels","minimum":0})")));
    // The given name is used twice, as the property key and inside the description, so "visible"
    // yields "Desired visible state". The result is a bare property map that always pairs the
    // toggle with the layer's id, not a complete object schema.
    EXPECT_EQ(canonicalText(NiltAutomationSchema::layerStateToggleProperties(u"visible"_s)),
              canonicalText(json(R"({"id":{"type":"string","description":"Layer UUID"},
                                     "visible":{"type":"boolean","description":"Desired visible state"}})")));
}

TEST(AutomationSchemaFragments, PropertySetsHoldTheirEntriesAndNoBoundsTheyOnlyTell)
{
    // These sets map names to schemas and carry no "type":"object" wrapper of their own. A caller
    // has to place them under an object's properties.
    EXPECT_EQ(canonicalText(NiltAutomationSchema::objectIDProperties()),
              canonicalText(json(R"({"id":{"type":"string","description":"Object UUID"}})")));
    EXPECT_EQ(canonicalText(NiltAutomationSchema::canvasDeltaProperties()),
              canonicalText(json(R"({"dx":{"type":"number","description":"Horizontal canvas delta"},
                                     "dy":{"type":"number","description":"Vertical canvas delta"}})")));
    // Width and height have no minimum here, so the schema itself does not turn away zero or
    // negative sizes.
    EXPECT_EQ(canonicalText(NiltAutomationSchema::canvasRectProperties()),
              canonicalText(json(R"({"x":{"type":"number","description":"Left coordinate"},
                                     "y":{"type":"number","description":"Top coordinate"},
                                     "width":{"type":"number","description":"Width"},
                                     "height":{"type":"number","description":"Height"}})")));
    EXPECT_EQ(canonicalText(NiltAutomationSchema::sizeProperties()),
              canonicalText(json(R"({"width":{"type":"number","description":"Width"},
                                     "height":{"type":"number","description":"Height"}})")));

    // Pressure and tilt tell their ranges only; the wand's tolerance is bounded.
    const NiltJSONObject wand = NiltAutomationSchema::magicWandProperties();
    // Seven is the five point entries checked in the loop plus tolerance and contiguous.
    EXPECT_EQ(wand.size(), 7u);
    for (const QString& key : {u"x"_s, u"y"_s, u"pressure"_s, u"tiltX"_s, u"tiltY"_s}) {
        // The wand's point entries must equal the shared canvas point ones, so a change of wording
        // in one place has to reach both.
        EXPECT_EQ(wand.at(key), NiltAutomationSchema::canvasPointProperties().at(key)) << key.toStdString();
        // Pressure and tilt mention a range in their descriptions, yet a minimum or maximum key
        // must not appear. A client that validates against the schema would otherwise begin to
        // refuse values it now lets through.
        EXPECT_FALSE(wand.at(key).objectValue()->contains(u"minimum"_s)) << key.toStdString();
        EXPECT_FALSE(wand.at(key).objectValue()->contains(u"maximum"_s)) << key.toStdString();
    }
    // The wording here is "from 0 to 1", not the "from 0 through 1" of unitIntervalNumber,
    // although the bounds are the same.
    EXPECT_EQ(canonicalText(wand.at(u"tolerance"_s)),
              canonicalText(json(R"({"type":"number","description":"Color-distance tolerance from 0 to 1",
                                     "minimum":0,"maximum":1})")));
    EXPECT_EQ(canonicalText(wand.at(u"contiguous"_s)), canonicalText(json(R"({"type":"boolean",
                                     "description":"Restrict selection to the connected region containing the seed"})")));
    // Each tilt names the other as its requirement in prose only. The required list of a canvas
    // point holds just x and y.
    EXPECT_EQ(canonicalText(wand.at(u"tiltY"_s)), canonicalText(json(R"({"type":"number",
                                     "description":"Optional vertical stylus tilt from -1 to 1; requires tiltX"})")));
}

TEST(AutomationSchemaFragments, ArraysCountTheirItemsAsTheToolsAllow)
{
    // Points: one or more, no description.
    EXPECT_EQ(canonicalText(NiltAutomationSchema::canvasPointsArray()),
              canonicalText(json(R"({"type":"array","minItems":1,"items":{"type":"object",
                  "additionalProperties":false,"required":["x","y"],"properties":{
                  "x":{"type":"number","description":"Canvas x coordinate"},
                  "y":{"type":"number","description":"Canvas y coordinate"},
                  "pressure":{"type":"number","description":"Optional normalized pen pressure from 0 to 1"},
                  "tiltX":{"type":"number","description":"Optional horizontal stylus tilt from -1 to 1; requires tiltY"},
                  "tiltY":{"type":"number","description":"Optional vertical stylus tilt from -1 to 1; requires tiltX"}}}})")));

    // Curve points: none up to 16.
    EXPECT_EQ(canonicalText(NiltAutomationSchema::customCurvePointsArray()), canonicalText(json(R"({"type":"array",
                  "description":"Custom curve points in normalized input/output coordinates; at most 16 points",
                  "maxItems":16,"items":{"type":"object","additionalProperties":false,"required":["input","output"],
                  "properties":{
                  "input":{"type":"number","description":"Input tone from 0 through 1","minimum":0,"maximum":1},
                  "output":{"type":"number","description":"Output tone from 0 through 1","minimum":0,"maximum":1}}}})")));

    // Gradient stops: 2 through 16, each with a per-stop alpha that defaults to 1.
    EXPECT_EQ(canonicalText(NiltAutomationSchema::gradientStopsArray()), canonicalText(json(R"({"type":"array",
                  "description":"Optional ordered 2 to 16 color stops spanning positions 0 through 1",
                  "minItems":2,"maxItems":16,"items":{"type":"object","additionalProperties":false,
                  "required":["position","color"],"properties":{
                  "position":{"type":"number","description":"Normalized position from 0 through 1","minimum":0,"maximum":1},
                  "midpoint":{"type":"number",
                      "description":"Optional interpolation midpoint after this stop; defaults to 0.5 from 0 through 1",
                      "minimum":0,"maximum":1},
                  "color":{"type":"object","additionalProperties":false,"required":["red","green","blue"],
                      "properties":{
                      "red":{"type":"number","description":"Red component from 0 through 1","minimum":0,"maximum":1},
                      "green":{"type":"number","description":"Green component from 0 through 1","minimum":0,"maximum":1},
                      "blue":{"type":"number","description":"Blue component from 0 through 1","minimum":0,"maximum":1},
                      "alpha":{"type":"number","description":"Optional per-stop alpha; defaults to 1 from 0 through 1",
                          "minimum":0,"maximum":1}}}}}})")));
}

TEST(AutomationSchemaFragments, ColoursDifferOnlyInTheirAlpha)
{
    // Looks up the alpha entry of a colour schema and returns a copy of it, so the answer stays
    // valid after a temporary schema passed in is gone. An empty optional means that the colour
    // has no alpha property at all.
    const auto alphaOf = [](const NiltJSONValue& schema) -> std::optional<NiltJSONValue> {
        const NiltJSONObject& properties = *schema.objectValue()->at(u"properties"_s).objectValue();
        // Uses find because a missing alpha is an expected answer here, not an error.
        const auto alpha = properties.find(u"alpha"_s);
        return alpha == properties.end() ? std::nullopt : std::optional(alpha->second);
    };
    // Alpha is absent from this list, so it stays optional in every colour that has one.
    const NiltJSONValue rgbRequired = json(R"(["red","green","blue"])");
    // The four colour builders must agree on the required list and on the green component; what
    // sets them apart is checked through alphaOf below.
    for (const NiltJSONValue& colour :
         {NiltAutomationSchema::colorWithAlphaObject(), NiltAutomationSchema::opaqueColorObject(),
          NiltAutomationSchema::rgbColorObject(), NiltAutomationSchema::gradientStopColorObject()}) {
        EXPECT_EQ(colour.objectValue()->at(u"required"_s), rgbRequired);
        EXPECT_EQ(
            colour.objectValue()->at(u"properties"_s).objectValue()->at(u"green"_s),
            json(R"({"type":"number","description":"Green component from 0 through 1","minimum":0,"maximum":1})"));
    }
    EXPECT_EQ(canonicalText(*alphaOf(NiltAutomationSchema::colorWithAlphaObject())),
              canonicalText(json(R"({"type":"number","description":"Optional alpha component from 0 through 1",
                                     "minimum":0,"maximum":1})")));
    // An opaque colour admits exactly 1.
    EXPECT_EQ(canonicalText(*alphaOf(NiltAutomationSchema::opaqueColorObject())),
              canonicalText(json(R"({"type":"number","description":
                  "Optional alpha component fixed at 1; use fillOpacity for transparency from 1.0 through 1.0",
                  "minimum":1,"maximum":1})")));
    // An RGB colour leaves the key out altogether, which is different from fixing alpha at 1 as
    // the opaque colour does.
    EXPECT_FALSE(alphaOf(NiltAutomationSchema::rgbColorObject()).has_value());
}

TEST(AutomationSchemaFragments, ShapeObjectsCarryTheirBoundsAndRequiredLists)
{
    const NiltJSONObject& gradient = *NiltAutomationSchema::shapeGradientObject().objectValue();
    // The key is left out, not written as an empty array. No single member can be required,
    // because stops and the startColor and endColor pair are alternatives that must not be
    // combined.
    EXPECT_FALSE(gradient.contains(u"required"_s));
    const NiltJSONObject& members = *gradient.at(u"properties"_s).objectValue();
    // Five of the eight members are checked by name below. The other three are held by this count
    // alone.
    EXPECT_EQ(members.size(), 8u);
    // The end colours are opaque, so their alpha can only be 1, whereas the stops further down
    // accept any alpha from 0 through 1.
    EXPECT_EQ(members.at(u"startColor"_s), NiltAutomationSchema::opaqueColorObject());
    EXPECT_EQ(members.at(u"endColor"_s), NiltAutomationSchema::opaqueColorObject());
    // The description says "-4.0" while the bound is the number -4, the same split between text
    // and value as in the rangedNumber cases.
    EXPECT_EQ(members.at(u"centerY"_s),
              json(R"({"type":"number","description":"Normalized vertical gradient center from -4.0 through 5.0",
                       "minimum":-4,"maximum":5})"));
    EXPECT_EQ(members.at(u"angle"_s),
              json(R"({"type":"number","description":"Linear gradient angle in degrees from -180.0 through 180.0",
                       "minimum":-180,"maximum":180})"));
    const NiltJSONObject& stops = *members.at(u"stops"_s).objectValue();
    // This text differs from that of gradientStopsArray, which starts with "Optional ordered" and
    // has no warning about combining. The item limits of 2 and 16 are the same in both.
    EXPECT_EQ(stops.at(u"description"_s),
              NiltJSONValue(u"Ordered 2 to 16 color stops spanning positions 0 through 1; do not combine with "
                            u"startColor or endColor"_s));
    EXPECT_EQ(stops.at(u"minItems"_s), NiltJSONValue(2));
    EXPECT_EQ(stops.at(u"maxItems"_s), NiltJSONValue(16));
    // Shape stops take the full colour, whose alpha is optional without a default.
    EXPECT_EQ(stops.at(u"items"_s).objectValue()->at(u"properties"_s).objectValue()->at(u"color"_s),
              NiltAutomationSchema::colorWithAlphaObject());

    // The unit ends the sentence and 96 has no ".0", so this is not the text that rangedNumber
    // would give for the same bounds.
    EXPECT_EQ(canonicalText(NiltAutomationSchema::shapeStrokeWidth()),
              canonicalText(json(R"({"type":"number","description":"Stroke width from 0.1 through 96 pixels",
                                     "minimum":0.1,"maximum":96})")));
    // All four corners are required, listed clockwise from the top left. A caller cannot send just
    // the corner it wants to change.
    EXPECT_EQ(NiltAutomationSchema::cornerRadiiObject().objectValue()->at(u"required"_s),
              json(R"(["topLeft","topRight","bottomRight","bottomLeft"])"));
    // A radius has a lower bound of 0 and no upper one, since the schema cannot know the size of
    // the shape.
    EXPECT_EQ(NiltAutomationSchema::cornerRadiiObject()
                  .objectValue()
                  ->at(u"properties"_s)
                  .objectValue()
                  ->at(u"bottomRight"_s),
              json(R"({"type":"number","description":"Bottom-right radius in pixels","minimum":0})"));
}

} // namespace
} // namespace nilt
