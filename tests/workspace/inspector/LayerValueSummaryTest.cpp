// The adjustment layers' summary lines, kind by kind, as literal texts: any
// drift of a formula, a rule or an argument's order shows here.
#include "document/ImageEditorLayer.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "platform/EnumNames.h"
#include "workspace/inspector/ImageEditorLayerValueSummary.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

using Settings = ImageEditorAdjustmentSettings;

// Every number of the stored form at `number(index)` and every flag at
// `flag`, walked in key order.
Settings everyNumberAs(auto number, bool flag, QJsonObject extra = {})
{
    // Starts from the defaults' own stored form, so a stored field joins the walk without being
    // listed here. keys() returns a sorted copy of the key list, so inserting during the loop is
    // fine and the n-th number is the same key in each call. A new numeric key shifts the index of
    // those sorted behind it, which changes their moved values and swaps their signs in
    // outOfRangeSettings.
    QJsonObject object = toJson(Settings{});
    int index = 0;
    for (const QString& key : object.keys()) {
        // The type check looks at top-level values: strings, arrays and nested objects, such as
        // presets and curve points, keep their defaults unless `extra` names them. The index
        // counts numbers alone, so a flag in between does not shift the values.
        if (object.value(key).isDouble())
            object.insert(key, number(index++));
        else if (object.value(key).isBool())
            object.insert(key, flag);
    }
    // Runs after the walk so that `extra` wins. An overridden number has already used up its
    // index, so the keys behind it get the same values with or without the override.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    // A failed read has to be reported here: the fallback is the default settings, and the
    // notANumber column expects the same texts as the defaults column, so its comparisons would
    // still pass.
    const auto read = fromJson<Settings>(object);
    if (!read)
        ADD_FAILURE() << read.error().toStdString();
    return read.value_or(Settings{});
}

QJsonArray onePoint(double input, double output)
{
    // The id is fixed, so repeated calls build equal points; both curves in movedSettings share
    // it.
    return {QJsonObject{{"id", "00000000-0000-0000-0000-000000000001"}, {"input", input}, {"output", output}}};
}

// Distinct in-range values (degrees and stops beyond a fraction), flags on,
// a point on two curves, a named cube.
Settings movedSettings()
{
    // The number of values has to go with the dimension: 2 × 2 × 2 entries of three components
    // make 24.
    QJsonObject cube{
        {"name", "Mine"}, {"dimension", 2}, {"values", QJsonArray::fromVariantList(QVariantList(24, 0.5))}};
    // The formula stays between 0.05 and 0.95. Index 6 gives 0.137 × 7 = 0.959, wrapped at 0.9 to
    // 0.059, plus 0.05 = 0.109, which reads as 11; index 7 gives 0.246, which reads as 25, as in
    // the Brightness/Contrast row.
    return everyNumberAs([](int i) { return std::fmod(0.137 * (i + 1), 0.9) + 0.05; }, true,
                         {{"hueSaturationHue", -123.6},
                          {"exposureEV", -2.345},
                          {"exposureGamma", 2.5},
                          {"curvesRGBControlPoints", onePoint(0.1, 0.2)},
                          {"curvesBlueControlPoints", onePoint(0.9, 0.7)},
                          {"colorLookupPreset", "customCube"},
                          {"colorLookupCube", cube},
                          {"photoFilterPreset", "custom"},
                          {"selectiveColorMethod", "absolute"},
                          {"gradientMapPreset", "purpleTeal"}});
}

// Past every range, negative where a range allows it.
Settings outOfRangeSettings()
{
    // Even indexes go far below and odd ones far above, so both ends of the clamping are met:
    // Brightness -100 stands beside Contrast 100. With the flags off, the channel mixer reads
    // without "Monochrome" and the gradient map without "dithered".
    return everyNumberAs([](int i) { return i % 2 ? 1000.0 : -1000.0; }, false);
}

Settings notANumberSettings()
{
    // A number that is NaN must read as its default and not as zero: the table expects an exposure
    // gamma of 1.00 and a photo filter density of 25%.
    return everyNumberAs([](int) { return std::numeric_limits<double>::quiet_NaN(); }, false);
}

// The amount belongs to the layer's kind, not to its settings. Kinds such as Hue or Blur show it
// as 37 in all four columns, whatever the settings hold, while Vibrance or Curves must not show
// it.
QString summaryOf(ImageEditorAdjustment kind, const Settings& settings, double amount = 0.37)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L"), QSizeF(10, 10));
    layer.kind = ImageEditorLayerKind::Adjustment{kind, amount};
    layer.adjustmentSettings = settings;
    return layerValueSummary(&layer);
}

TEST(LayerValueSummary, EveryAdjustmentKindReadsItsOwnFields)
{
    using A = ImageEditorAdjustment;
    // One row per kind, with the text expected for each of the four settings objects built below.
    // Parts still at their defaults are left out of the longer texts: default levels name no
    // colour channel, and curves mention points where a curve has one.
    struct Case {
        A kind;
        QString defaults, moved, outOfRange, notANumber;
    } const cases[] = {
        {A::brightness, u"Brightness 37"_s, u"Brightness 37"_s, u"Brightness 37"_s, u"Brightness 37"_s},
        {A::contrast, u"Contrast 37"_s, u"Contrast 37"_s, u"Contrast 37"_s, u"Contrast 37"_s},
        {A::brightnessContrast, u"Brightness 0  Contrast 0"_s, u"Brightness 11  Contrast 25"_s,
         u"Brightness -100  Contrast 100"_s, u"Brightness 0  Contrast 0"_s},
        {A::saturation, u"Saturation 37"_s, u"Saturation 37"_s, u"Saturation 37"_s, u"Saturation 37"_s},
        {A::vibrance, u"Vibrance 0  Saturation 0"_s, u"Vibrance 76  Saturation 90"_s,
         u"Vibrance 100  Saturation -100"_s, u"Vibrance 0  Saturation 0"_s},
        {A::exposure, u"Exposure 0.00  Offset 0.0000  Gamma 1.00"_s, u"Exposure -2.35  Offset 0.3260  Gamma 2.50"_s,
         u"Exposure 5.00  Offset 0.5000  Gamma 0.10"_s, u"Exposure 0.00  Offset 0.0000  Gamma 1.00"_s},
        {A::hue, u"Hue 37"_s, u"Hue 37"_s, u"Hue 37"_s, u"Hue 37"_s},
        {A::hueSaturation, u"Hue 0°  Saturation 0  Lightness 0"_s, u"Hue -124°  Saturation 66  Lightness 52"_s,
         u"Hue -180°  Saturation -100  Lightness 100"_s, u"Hue 0°  Saturation 0  Lightness 0"_s},
        {A::shadowsHighlights, u"Shadows 0  Highlights 0"_s, u"Shadows 62  Highlights 48"_s,
         u"Shadows 0  Highlights 100"_s, u"Shadows 0  Highlights 0"_s},
        {A::invert, u"Invert 37"_s, u"Invert 37"_s, u"Invert 37"_s, u"Invert 37"_s},
        {A::threshold, u"Threshold 37"_s, u"Threshold 37"_s, u"Threshold 37"_s, u"Threshold 37"_s},
        {A::posterize, u"Posterize 2 levels"_s, u"Posterize 2 levels"_s, u"Posterize 2 levels"_s,
         u"Posterize 2 levels"_s},
        {A::levels, u"Levels 0  1.00  255"_s,
         u"Levels 203  0.72  206 · Output 163–198 · Red 233  0.15  236 · Red output 73–108 · Green 218  0.10  221 · Green output 58–93 · Blue 238  0.17  240 · Blue output 78–113"_s,
         u"Levels 250  4.00  252 · Output 255–255 · Red 250  0.10  255 · Red output 255–255 · Green 0  4.00  3 · Blue 0  4.00  3"_s,
         u"Levels 0  1.00  255"_s},
        {A::curves, u"Curves 0 / 0 / 0"_s,
         u"Curves 82 / 27 / 13 · RGB 1 point · Red 68 / 54 / 40 · Green 89 / 76 / 62 · Blue 48 / 34 / 21 · Blue 1 point"_s,
         u"Curves -100 / -100 / 100 · Red 100 / -100 / 100 · Green -100 / 100 / -100 · Blue 100 / -100 / 100"_s,
         u"Curves 0 / 0 / 0"_s},
        {A::colorBalance, u"Color Balance"_s, u"Color Balance"_s, u"Color Balance"_s, u"Color Balance"_s},
        {A::blackWhite, u"Black & White"_s, u"Black & White"_s, u"Black & White"_s, u"Black & White"_s},
        {A::channelMixer, u"Channel Mixer"_s, u"Monochrome R 9  G 85  B 58"_s, u"Channel Mixer"_s, u"Channel Mixer"_s},
        {A::photoFilter, u"Warming Filter (85)  Density 25%"_s, u"Custom  Density 35%"_s,
         u"Warming Filter (85)  Density 0%"_s, u"Warming Filter (85)  Density 25%"_s},
        {A::colorLookup, u"Color Lookup: Film Stock"_s, u"Color Lookup: Mine"_s, u"Color Lookup: Film Stock"_s,
         u"Color Lookup: Film Stock"_s},
        {A::selectiveColor, u"Selective Color: Relative"_s, u"Selective Color: Absolute"_s,
         u"Selective Color: Relative"_s, u"Selective Color: Relative"_s},
        {A::gradientMap, u"Gradient Map: Black to White"_s, u"Gradient Map: Purple to Teal, dithered"_s,
         u"Gradient Map: Black to White"_s, u"Gradient Map: Black to White"_s},
        {A::blur, u"Blur 37"_s, u"Blur 37"_s, u"Blur 37"_s, u"Blur 37"_s},
        {A::sharpen, u"Sharpen 37"_s, u"Sharpen 37"_s, u"Sharpen 37"_s, u"Sharpen 37"_s},
    };
    const Settings defaults;
    const Settings moved = movedSettings();
    const Settings outOfRange = outOfRangeSettings();
    const Settings notANumber = notANumberSettings();
    // Ties the table to the enum: a kind added there needs a row here, and the row must be its
    // own, as the check compares counts.
    EXPECT_EQ(std::size(cases), allCases<A>().size());
    for (const Case& c : cases) {
        const std::string kind = toString(c.kind).toStdString();
        // The expectations don't stop the loop, so one run lists each text that drifted, labelled
        // with its kind.
        EXPECT_EQ(summaryOf(c.kind, defaults), c.defaults) << kind;
        EXPECT_EQ(summaryOf(c.kind, moved), c.moved) << kind;
        EXPECT_EQ(summaryOf(c.kind, outOfRange), c.outOfRange) << kind;
        EXPECT_EQ(summaryOf(c.kind, notANumber), c.notANumber) << kind;
    }
}

} // namespace
} // namespace nilt
