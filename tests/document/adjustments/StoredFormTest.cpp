// The adjustment settings record through its stored form, kind by kind, as
// project files, layer comps, the clipboard and automation carry it.
#include "document/ImageEditorAdjustment.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "formats/project/ImageEditorProjectLayer.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace nilt {
namespace {

using Kind = ImageEditorAdjustment;
using Settings = ImageEditorAdjustmentSettings;

// Through text and back, as a saved file is read again.
std::expected<Settings, QString> throughText(const Settings& settings)
{
    // Writing real text, instead of handing the JSON object straight back, also tests how numbers
    // are printed and parsed. Text that fails to parse yields an empty object, which then shows up
    // as a read error or as settings that differ.
    const QByteArray text = QJsonDocument(toJson(settings)).toJson(QJsonDocument::Indented);
    return fromJson<Settings>(QJsonDocument::fromJson(text).object());
}

// Values away from every default, some of them out of range: the stored form
// keeps what it is given and only normalisation clamps.
const struct {
    // Names the row in failure messages and counts towards the completeness check; it is not
    // written into the settings.
    Kind kind;
    // Empty for kinds that change no field here. Calling an empty std::function throws, so each
    // loop tests it first.
    std::function<void(Settings&)> edit;
} kinds[] = {
    {Kind::brightness, {}},
    {Kind::contrast, {}},
    {Kind::saturation, {}},
    {Kind::hue, {}},
    {Kind::invert, {}},
    {Kind::threshold, {}},
    {Kind::posterize, {}},
    {Kind::blur, {}},
    {Kind::sharpen, {}},
    {Kind::brightnessContrast,
     [](Settings& s) { s.brightnessContrastBrightness = 0.3, s.brightnessContrastContrast = -0.45; }},
    {Kind::vibrance, [](Settings& s) { s.vibranceAmount = 0.7, s.vibranceSaturation = -0.2; }},
    {Kind::exposure, [](Settings& s) { s.exposureEV = 1.5, s.exposureOffset = -0.1, s.exposureGamma = 12; }},
    {Kind::hueSaturation,
     [](Settings& s) {
         s.hueSaturationHue = -120, s.hueSaturationSaturation = 0.4, s.hueSaturationLightness = -0.25;
         s.hueSaturationColorize = true;
     }},
    {Kind::shadowsHighlights,
     [](Settings& s) { s.shadowsHighlightsShadows = 0.6, s.shadowsHighlightsHighlights = 0.15; }},
    {Kind::levels,
     [](Settings& s) {
         s.levelsBlackPoint = 0.1, s.levelsGamma = 1.8, s.levelsWhitePoint = 0.9;
         s.levelsOutputBlackPoint = 0.05, s.levelsOutputWhitePoint = 0.95;
         // The channel fields each come from a different colour and a different control, so a key
         // written under the wrong channel shows up as a difference. A black point of 1.5 lies
         // beyond the top of the 0 to 1 scale.
         s.levelsRedBlackPoint = 1.5, s.levelsGreenGamma = 0.3, s.levelsBlueOutputWhitePoint = 0.4;
     }},
    {Kind::curves,
     [](Settings& s) {
         s.curvesShadows = -0.3, s.curvesMidtones = 0.4, s.curvesHighlights = 0.1, s.curvesBlueHighlights = -0.8;
         // Each call creates new ids, so two runs of this edit give two different records. Compare
         // a result with the very settings that were stored, not with a second edit.
         s.curvesRGBControlPoints = {{QUuid::createUuid(), 0.1, 0.2}, {QUuid::createUuid(), 0.9, 0.7}};
         // Unsorted and too close to an anchor: kept as given.
         s.curvesRedControlPoints = {{QUuid::createUuid(), 0.6, 0.5}, {QUuid::createUuid(), 0.26, 0.3}};
     }},
    {Kind::colorBalance,
     [](Settings& s) {
         // Each tonal range gets a different axis and value, so exchanged keys cannot cancel out.
         s.colorBalanceShadowsCyanRed = -0.5, s.colorBalanceMidtonesMagentaGreen = 0.25;
         s.colorBalanceHighlightsYellowBlue = 0.75;
     }},
    {Kind::blackWhite, [](Settings& s) { s.blackWhiteReds = 1.2, s.blackWhiteCyans = 0, s.blackWhiteMagentas = 3; }},
    {Kind::channelMixer,
     [](Settings& s) {
         s.channelMixerRedRed = 0.5, s.channelMixerGreenBlue = -1.5, s.channelMixerBlueConstant = 0.2;
         s.channelMixerMonochrome = true, s.channelMixerMonoGreen = 0.9, s.channelMixerMonoConstant = -0.1;
     }},
    {Kind::photoFilter,
     [](Settings& s) {
         s.photoFilterPreset = ImageEditorPhotoFilterPreset::custom, s.photoFilterDensity = 0.8;
         s.photoFilterPreserveLuminosity = false, s.photoFilterCustomRed = 0.2, s.photoFilterCustomBlue = 0.9;
     }},
    {Kind::colorLookup,
     [](Settings& s) {
         s.colorLookupPreset = ImageEditorColorLookupPreset::customCube;
         // A cube of side 2 has 2 * 2 * 2 = 8 entries of three components, hence 24 values. The
         // spaces around the name must survive storing.
         s.colorLookupCube = {QStringLiteral("  Film  "), 2, QList<double>(24, 0.5)};
     }},
    {Kind::selectiveColor,
     [](Settings& s) {
         s.selectiveColorSettings.setValuesForRange(ImageEditorSelectiveColorRange::neutrals, 0.1, -0.2, 0.3, 1.5);
         s.selectiveColorSettings.setValuesForRange(ImageEditorSelectiveColorRange::blacks, 0, 0, 0, -0.4);
         s.selectiveColorMethod = ImageEditorSelectiveColorMethod::absolute;
     }},
    {Kind::gradientMap,
     [](Settings& s) {
         s.gradientMapPreset = ImageEditorGradientMapPreset::custom, s.gradientMapReverse = true;
         s.gradientMapDither = true, s.gradientMapShadowRed = 0.2, s.gradientMapHighlightGreen = 0.6;
     }},
};

TEST(AdjustmentStoredForm, EveryKindRoundTripsThroughText)
{
    // Adding a kind to the enum without adding a row to the table stops the build here.
    static_assert(std::size(kinds) == caseCount<Kind>());
    for (const auto& c : kinds) {
        Settings settings;
        if (c.edit)
            c.edit(settings);
        const auto read = throughText(settings);
        // The assertion must come before the dereference below, since reading the value of an
        // std::expected that holds an error is undefined.
        ASSERT_TRUE(read) << toString(c.kind).toStdString() << ": " << read.error().toStdString();
        EXPECT_EQ(*read, settings) << toString(c.kind).toStdString();
        // Normalising then storing keeps the normalised values too.
        const auto readNormalized = throughText(normalized(settings));
        ASSERT_TRUE(readNormalized) << toString(c.kind).toStdString();
        // Normalising is run a second time for the comparison, so it has to give equal results for
        // equal input.
        EXPECT_EQ(*readNormalized, normalized(settings)) << toString(c.kind).toStdString();
    }
}

// The settings travel nested inside a layer record here. They are compared with the raw edits,
// out-of-range values included, so neither writing nor reading a layer may clamp them.
TEST(AdjustmentStoredForm, ProjectLayerRecordsKeepTheSettingsAsStored)
{
    for (const auto& c : kinds) {
        ImageEditorProjectLayer record;
        record.id = QUuid::createUuid();
        record.name = QStringLiteral("Adjust");
        if (c.edit)
            c.edit(record.adjustmentSettings.edit());
        const QByteArray text = QJsonDocument(toJson(record)).toJson();
        const auto read = fromJson<ImageEditorProjectLayer>(QJsonDocument::fromJson(text).object());
        ASSERT_TRUE(read) << toString(c.kind).toStdString() << ": " << read.error().toStdString();
        EXPECT_EQ(read->adjustmentSettings, record.adjustmentSettings) << toString(c.kind).toStdString();
    }
}

TEST(AdjustmentStoredForm, NormalisedRecordsAlwaysEncode)
{
    // JSON has no NaN or infinity; a record that went through normalisation
    // must never carry one into a file.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    Settings settings;
    settings.levelsWhitePoint = nan;
    settings.levelsGamma = inf;
    settings.exposureEV = -inf;
    settings.hueSaturationHue = nan;
    // NaN passes through an ordinary clamp unchanged, because both comparisons are false.
    // Normalisation therefore has to look for it separately, while an infinity could be clamped to
    // a bound.
    settings.selectiveColorSettings.setValuesForRange(ImageEditorSelectiveColorRange::greens, nan, inf, -inf, 0);
    settings.colorLookupCube = {QStringLiteral("bad"), 2, QList<double>(24, nan)};
    // Each point has one usable and one unusable coordinate. Normalisation drops such points whole
    // instead of repairing them, so the list is expected to end up empty.
    settings.curvesBlueControlPoints = {{QUuid::createUuid(), nan, 0.5}, {QUuid::createUuid(), 0.4, inf}};
    const Settings clean = normalized(settings);
    const QJsonObject json = toJson(clean);
    // This walks the object and not the text, because Qt writes a non-finite number as null and
    // the text would hide it. It sees top-level numbers only; the cube values and curve points are
    // checked separately below.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it->isDouble()) {
            EXPECT_TRUE(std::isfinite(it->toDouble())) << it.key().toStdString();
        }
    }
    const auto read = throughText(clean);
    ASSERT_TRUE(read);
    // NaN is not equal to itself, so one left in a compared field would fail here as well.
    EXPECT_EQ(*read, clean);
    for (const double value : clean.colorLookupCube.values)
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_TRUE(clean.curvesBlueControlPoints.empty());
}

} // namespace
} // namespace nilt
