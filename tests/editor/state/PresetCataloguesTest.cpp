/*
 * Checks the built-in layer style presets, the clean-up of a style preset's id and name, and the
 * value lists for brush dynamics. The built-in presets are checked by id and order, by chosen
 * fields of their styles, and by their complete stored JSON against a fixture. The brush lists are
 * tied to the preferences record: a listed value must pass through sanitized() unchanged, or
 * choosing it would end in a different setting.
 */
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/paint/ImageEditorBrushDynamicsPreferences.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "paint/ImageEditorBrushDynamicsPresets.h"
#include "support/SourcePaths.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Order counts as well as content: the next test reaches presets by index, so 0 is the soft
// shadow, 3 the gold bevel and 5 the sticker.
TEST(PresetCatalogues, SixBuiltInStylePresetsInCatalogueOrder)
{
    const std::vector<ImageEditorLayerStylePreset> presets = ImageEditorLayerStyleBuiltInPresetCatalog::presets();
    QStringList ids;
    for (const ImageEditorLayerStylePreset& preset : presets) {
        ids.append(preset.id);
        EXPECT_TRUE(preset.isBuiltIn()) << preset.id.toStdString();
        EXPECT_FALSE(preset.name.isEmpty());
        // A name that still begins with this prefix is a lookup key that found no title.
        EXPECT_FALSE(preset.name.startsWith(u"imageEditor."_s)) << "no English title for " << preset.id.toStdString();
        // The stored form is already normal: reading it back changes nothing.
        EXPECT_EQ(ImageEditorProjectLayerStyle::make(preset.layerStyle()), preset.style) << preset.id.toStdString();
    }
    EXPECT_EQ(ids, (QStringList{u"builtin.softShadow"_s, u"builtin.cleanOutline"_s, u"builtin.glassButton"_s,
                                u"builtin.goldBevel"_s, u"builtin.neonGlow"_s, u"builtin.sticker"_s}));
}

// Only the soft shadow is compared as a whole style; the others are sampled. Some samples are
// fields that must have kept their default, such as the bevel direction of the glass button.
TEST(PresetCatalogues, BuiltInStylesChangeOnlyTheirListedFields)
{
    const std::vector<ImageEditorLayerStylePreset> presets = ImageEditorLayerStyleBuiltInPresetCatalog::presets();
    const ImageEditorLayerStyle defaults;

    const ImageEditorLayerStyle softShadow = presets[0].layerStyle();
    // The defaults stand for all fields not listed below; the preset differs from them in these
    // six.
    ImageEditorLayerStyle expected = defaults;
    expected.shadowEnabled = true;
    expected.shadowOpacity = 0.28;
    expected.shadowBlur = 9;
    expected.shadowDistance = 6;
    expected.shadowAngle = -48;
    expected.shadowUsesGlobalLight = false;
    EXPECT_TRUE(presets[0].matches(expected));

    const ImageEditorLayerStyle gold = presets[3].layerStyle();
    EXPECT_EQ(gold.shadowColor, RGBAColor::black());
    EXPECT_EQ(gold.shadowAngle, defaults.shadowAngle);
    EXPECT_TRUE(gold.shadowUsesGlobalLight);
    EXPECT_EQ(gold.bevelSoften, 1);
    EXPECT_EQ(gold.bevelShadowColor, (RGBAColor{0.20, 0.06, 0.00, 1}));

    const ImageEditorLayerStyle glass = presets[2].layerStyle();
    EXPECT_EQ(glass.strokeOpacity, 1);
    EXPECT_EQ(glass.bevelDirection, defaults.bevelDirection);
    EXPECT_EQ(glass.innerShadowAngle, 90);
    EXPECT_EQ(glass.gradientOverlayAngle, -90);
    EXPECT_TRUE(glass.effectsEnabled);
    EXPECT_EQ(glass.effectScale, 1);

    EXPECT_EQ(presets[4].layerStyle().strokePosition, ImageEditorStrokePosition::outside);
    EXPECT_EQ(presets[5].layerStyle().strokeWidth, 6);
    // The counterpart of the match above: matches() must also be able to say no.
    EXPECT_FALSE(presets[1].matches(softShadow));
}

// The built-ins as a preset file stores them, every field of each, with the
// bytes the catalogue wrote when each style was set up field by field.
TEST(PresetCatalogues, BuiltInStylesKeepTheirStoredBytes)
{
    QJsonArray stored;
    for (const ImageEditorLayerStylePreset& preset : ImageEditorLayerStyleBuiltInPresetCatalog::presets())
        stored.append(toJson(preset));
    // Compares bytes, not parsed values, so a changed number format or indentation fails as surely
    // as a changed field. A deliberate change to a built-in style needs the fixture updated too.
    EXPECT_EQ(QJsonDocument(stored).toJson(QJsonDocument::Indented),
              test::fixtureBytes(u"settings/layer-style-built-in-presets.json"_s));
}

// Each row gives a raw id and name, whether the id may stay, and the name expected afterwards. A
// built-in id has to be replaced, or the copy would pass for a built-in preset.
TEST(PresetCatalogues, SanitisingAStylePresetFixesIdAndName)
{
    const ImageEditorLayerStylePreset builtIn = ImageEditorLayerStyleBuiltInPresetCatalog::presets().front();
    // Trimming comes before the cut to 80 characters. In the row "cut after trimming" the two
    // leading spaces go first, which leaves 79 + 2 = 81 characters; the cut then removes the y and
    // leaves a trailing space that is not trimmed again. Cutting first would leave only 78
    // letters.
    const struct {
        const char* name;
        QString id;
        QString presetName;
        bool keepsID;
        QString expectedName;
    } cases[] = {
        {"built-in id", builtIn.id, u"Copy"_s, false, u"Copy"_s},
        {"empty id", u""_s, u" \n Copy\t"_s, false, u"Copy"_s},
        {"blank name", u"A"_s, u"   "_s, true, u"Untitled Style"_s},
        {"long name", u"A"_s, QString(100, u'x'), true, QString(80, u'x')},
        {"cut after trimming", u"A"_s, u"  "_s + QString(79, u'x') + u" y"_s, true, QString(79, u'x') + u" "_s},
        {"prefix is case-sensitive", u"BUILTIN.x"_s, u"n"_s, true, u"n"_s},
    };
    for (const auto& c : cases) {
        const ImageEditorLayerStylePreset clean =
            ImageEditorLayerStylePreset{c.id, c.presetName, builtIn.style}.sanitized();
        EXPECT_EQ(clean.id == c.id, c.keepsID) << c.name;
        if (!c.keepsID) {
            // 36 characters is the length of a UUID without braces, 32 hex digits and 4 hyphens.
            EXPECT_EQ(clean.id.size(), 36) << c.name;
            EXPECT_EQ(clean.id, clean.id.toUpper()) << c.name;
        }
        EXPECT_FALSE(clean.isBuiltIn()) << c.name;
        EXPECT_EQ(clean.name, c.expectedName) << c.name;
        EXPECT_EQ(clean.style, builtIn.style) << c.name;
    }
}

// Strictly ascending also rules out duplicates. A list that goes past the limits of its field
// fails here, so limits and lists have to be changed together.
TEST(PresetCatalogues, DynamicsPickerValuesAscendAndLieInTheirSettingsRange)
{
    using Record = ImageEditorBrushDynamicsPreferences;
    // Each list against the record field it serves: sanitising any value of
    // the list must leave it unchanged.
    const auto check = [](const char* name, const auto& values, auto field) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The first value has no predecessor, and i - 1 would wrap round for i = 0.
            if (i > 0) {
                EXPECT_LT(values[i - 1], values[i]) << name;
            }
            // A default record with just one field replaced, so a difference in that field after
            // sanitising comes from the listed value.
            Record record;
            record.*field = values[i];
            EXPECT_EQ(record.sanitized().*field, values[i]) << name << " " << values[i];
        }
    };
    // The member pointer's type is deduced for each call, so fields of different types can go
    // through the same check.
    check("sensitivity", ImageEditorPressureSensitivityPresets::values, &Record::pressureSensitivity);
    check("minimum diameter", ImageEditorBrushMinimumDiameterPresets::values, &Record::minimumDiameter);
    check("size jitter", ImageEditorBrushSizeJitterPresets::values, &Record::sizeJitter);
    check("minimum opacity", ImageEditorBrushMinimumOpacityPresets::values, &Record::minimumOpacity);
    check("minimum flow", ImageEditorBrushMinimumFlowPresets::values, &Record::minimumFlow);
    check("smoothing", ImageEditorBrushSmoothingPresets::values, &Record::smoothing);
    check("roundness", ImageEditorBrushRoundnessPresets::values, &Record::tipRoundness);
    check("angle", ImageEditorBrushAnglePresets::values, &Record::tipAngleDegrees);
    check("angle jitter", ImageEditorBrushAngleJitterPresets::values, &Record::angleJitter);
    check("roundness jitter", ImageEditorBrushRoundnessJitterPresets::values, &Record::roundnessJitter);
    check("minimum roundness", ImageEditorBrushMinimumRoundnessPresets::values, &Record::minimumRoundness);
    check("scatter", ImageEditorBrushScatterPresets::values, &Record::scatter);
    check("scatter count", ImageEditorBrushScatterCountPresets::values, &Record::scatterCount);
    check("scatter count jitter", ImageEditorBrushScatterCountJitterPresets::values, &Record::scatterCountJitter);
    // The lists ascend, so front() is the lowest choice: roundness starts at 10 while minimum
    // roundness goes down to 1.
    EXPECT_EQ(ImageEditorBrushRoundnessPresets::values.front(), 10);
    EXPECT_EQ(ImageEditorBrushMinimumRoundnessPresets::values.front(), 1);
}

} // namespace
} // namespace nilt
