/*
 * Checks filter settings and smart filters as they are built, read, normalised and stored. Reading
 * settings keeps numbers as stored, and normalized later brings them into range; a smart filter
 * instead has its opacity and mask values repaired by both make and the reader. Fields assigned
 * directly skip that repair, so the derived accessors and the writer have to cope with raw values.
 * The last test compares normalised output with fixture files byte for byte.
 */
#include "document/filters/ImageEditorFilterApplication.h"
#include "document/filters/ImageEditorFilterSettings.h"
#include "document/filters/ImageEditorFilterSettingsKeys.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "support/SourcePaths.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

constexpr double filterRecordsNan = std::numeric_limits<double>::quiet_NaN();
constexpr double filterRecordsInf = std::numeric_limits<double>::infinity();
using F = ImageEditorFilterSettings;

TEST(FilterSettings, NormalisationClampsPresentValuesUpperBoundFirst)
{
    // Pointers to members let one loop set and check a different field per row.
    struct OptionalCase {
        std::optional<double> F::*field;
        std::optional<double> stored;
        std::optional<double> normalised;
    };
    // Limits differ by field, and the lower one is often above zero: tonal levels of 3 and 30
    // become 6 and 18. NaN ends at the upper bound, 1000 for the blur radius, and an absent value
    // stays absent instead of gaining a bound.
    const OptionalCase optionals[] = {
        {&F::gaussianBlurRadius, 5000, 1000},
        {&F::gaussianBlurRadius, -3, 0},
        {&F::gaussianBlurRadius, filterRecordsNan, 1000},
        {&F::gaussianBlurRadius, std::nullopt, std::nullopt},
        {&F::highPassRadius, 0, 1},
        {&F::morphologyRadius, 0.5, 1},
        {&F::pixelateCellSize, 1, 2},
        {&F::addNoiseAmountPercent, 0, 0.1},
        {&F::unsharpRadiusPixels, 0, 0.1},
        {&F::oilPaintTonalLevels, 3, 6},
        {&F::oilPaintTonalLevels, 30, 18},
        {&F::vignetteMidpoint, 1, 0.95},
        {&F::liquifyTwirlAngleDegrees, 1200, 999},
        {&F::offsetXPixels, -filterRecordsInf, -9999},
    };
    for (const auto& c : optionals) {
        F settings;
        // Member access binds tighter than the pointer-to-member operator, so this reads as
        // settings.*(c.field).
        settings.*c.field = c.stored;
        EXPECT_EQ(normalized(settings).*c.field, c.normalised);
    }
    // Fields that are plain doubles need a second table, because their member pointers have
    // another type than those of optional ones.
    struct PlainCase {
        double F::*field;
        double stored;
        double normalised;
    };
    // Rendering scale does not clamp: 0, 1e8, infinity and NaN fall back to 1, while 2 is kept.
    // Wave amplitude may be negative, unlike wave frequency, which stops at 0.
    const PlainCase plains[] = {
        {&F::waveFrequency, -0.5, 0},
        {&F::waveAmplitude, -0.5, -0.5},
        {&F::unsharpRadius, 0, 0.5},
        {&F::unsharpRadius, 9, 5},
        {&F::lensDistortion, filterRecordsNan, 1},
        {&F::renderingScale, 0, 1},
        {&F::renderingScale, 2, 2},
        {&F::renderingScale, 1e8, 1},
        {&F::renderingScale, filterRecordsInf, 1},
        {&F::renderingScale, filterRecordsNan, 1},
    };
    for (const auto& c : plains) {
        F settings;
        settings.*c.field = c.stored;
        EXPECT_EQ(normalized(settings).*c.field, c.normalised) << c.stored;
    }
    F wild;
    wild.pinchAmountPercent = filterRecordsNan;
    wild.embossHeight = -filterRecordsInf;
    wild.offsetY = filterRecordsInf;
    // Normalising twice must give the same result as once. Since NaN is unequal to itself, this
    // also fails if a NaN survives the first pass.
    EXPECT_EQ(normalized(normalized(wild)), normalized(wild));
}

TEST(FilterSettings, EqualityCoversRenderingScaleAndNaN)
{
    F a;
    F b;
    b.renderingScale = 2;
    // Rendering scale counts in equality although it is not stored, so settings that differ in it
    // alone do not compare equal after one of them is saved and read back.
    EXPECT_NE(a, b);
    EXPECT_NE((ImageEditorFilterApplication{ImageEditorFilter::wave, 1, a}),
              (ImageEditorFilterApplication{ImageEditorFilter::wave, 1, b}));
    a.pinchAmount = filterRecordsNan;
    // Settings holding a NaN are unequal even to themselves, so a comparison used to detect
    // changes would report one each time until they are normalised.
    EXPECT_NE(a, a);
}

TEST(FilterSettings, StoredFormOmitsAbsentValuesAndRenderingScale)
{
    const QJsonObject defaults = toJson(F{});
    EXPECT_EQ(defaults.size(), 16);
    EXPECT_FALSE(defaults.contains("renderingScale"));
    EXPECT_EQ(defaults["offsetUndefinedAreaMode"], "wrapAround");
    // Missing keys take their defaults, and a stored rendering scale is ignored rather than
    // refused.
    EXPECT_EQ(fromJson<F>(QJsonObject{}), F{});
    EXPECT_EQ(fromJson<F>(QJsonObject{{"renderingScale", 4}}), F{});

    F custom;
    custom.gaussianBlurRadius = 5000;
    custom.addNoiseMonochromatic = false;
    custom.addNoiseDistribution = ImageEditorAddNoiseDistribution::gaussian;
    custom.offsetUndefinedAreaMode = ImageEditorOffsetUndefinedAreaMode::transparent;
    custom.waveAmplitudePercent = -40;
    // Five fields are set but only four keys are added, because offsetUndefinedAreaMode is already
    // among the 16 defaults.
    EXPECT_EQ(toJson(custom).size(), 16 + 4);
    // The radius of 5000 comes back as it was, so neither writing nor reading clamps it.
    EXPECT_EQ(fromJson<F>(toJson(custom)), custom);
    EXPECT_EQ(fromJson<F>(QJsonObject{{"gaussianBlurRadius", QJsonValue::Null}}), F{});

    // An unknown mode name, a number in place of a flag and a number in quotes each refuse the
    // whole settings object.
    EXPECT_FALSE(fromJson<F>(QJsonObject{{"offsetUndefinedAreaMode", "wrap"}}));
    EXPECT_FALSE(fromJson<F>(QJsonObject{{"addNoiseMonochromatic", 1}}));
    EXPECT_FALSE(fromJson<F>(QJsonObject{{"waveFrequency", "0.5"}}));
}

TEST(SmartFilter, InitialiserAndReaderRepairStoredValues)
{
    const QUuid id = QUuid::createUuid();
    // Non-finite opacity and mask density become 1, pass-through blending becomes normal, and a
    // feather of -4 becomes 0. Intensity is the exception: it stays 3 in the field, and
    // clampedIntensity gives 1.
    const auto made = ImageEditorSmartFilter::make(id, ImageEditorFilter::median, 3, F{}, true, filterRecordsNan,
                                                   ImageEditorBlendMode::passThrough, false, std::nullopt, true,
                                                   filterRecordsInf, -4);
    EXPECT_EQ(made.opacity, 1);
    EXPECT_EQ(made.blendMode, ImageEditorBlendMode::normal);
    EXPECT_EQ(made.maskDensity, 1);
    EXPECT_EQ(made.maskFeather, 0);
    EXPECT_EQ(made.intensity, 3);
    EXPECT_EQ(made.clampedIntensity(), 1);

    const auto minimal = fromJson<ImageEditorSmartFilter>(QJsonObject{{"kind", "sharpen"}, {"intensity", 0.5}});
    ASSERT_TRUE(minimal);
    // Kind and intensity are enough to read a filter. A missing id is filled with a non-null one,
    // which the expected filter borrows so that the rest can be compared.
    EXPECT_FALSE(minimal->id.isNull());
    ImageEditorSmartFilter expected = ImageEditorSmartFilter::make(minimal->id, ImageEditorFilter::sharpen, 0.5, F{});
    EXPECT_EQ(*minimal, expected);

    struct Case {
        const char* key;
        QJsonValue stored;
        double ImageEditorSmartFilter::*field;
        double read;
    };
    // The reader clamps opacity and density to 0 to 1 and feather to 0 to 80, but leaves an
    // intensity of 3 as stored.
    const Case cases[] = {
        {"opacity", 1.7, &ImageEditorSmartFilter::opacity, 1},
        {"opacity", -0.2, &ImageEditorSmartFilter::opacity, 0},
        {"maskDensity", 3, &ImageEditorSmartFilter::maskDensity, 1},
        {"maskFeather", 500, &ImageEditorSmartFilter::maskFeather, 80},
        {"maskFeather", -4, &ImageEditorSmartFilter::maskFeather, 0},
        {"intensity", 3, &ImageEditorSmartFilter::intensity, 3},
    };
    for (const Case& c : cases) {
        QJsonObject object{{"kind", "sharpen"}, {"intensity", 0.5}};
        object[QLatin1String(c.key)] = c.stored;
        const auto filter = fromJson<ImageEditorSmartFilter>(object);
        ASSERT_TRUE(filter) << c.key;
        EXPECT_EQ((*filter).*c.field, c.read) << c.key;
    }
    const auto pass = fromJson<ImageEditorSmartFilter>(
        QJsonObject{{"kind", "sharpen"}, {"intensity", 0.5}, {"blendMode", "passThrough"}});
    EXPECT_EQ(pass->blendMode, ImageEditorBlendMode::normal);

    // Kind and intensity are required, with null counting as missing. Kind names are
    // case-sensitive, and a wrongly typed optional key such as isEnabled is refused, not
    // defaulted.
    for (const QJsonObject& broken : {QJsonObject{{"intensity", 0.5}}, QJsonObject{{"kind", "sharpen"}},
                                      QJsonObject{{"kind", "Sharpen"}, {"intensity", 0.5}},
                                      QJsonObject{{"kind", "sharpen"}, {"intensity", QJsonValue::Null}},
                                      QJsonObject{{"kind", "sharpen"}, {"intensity", 0.5}, {"isEnabled", "yes"}}})
        EXPECT_FALSE(fromJson<ImageEditorSmartFilter>(broken));
}

TEST(SmartFilter, DerivedValues)
{
    ImageEditorSmartFilter filter =
        ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::gaussianBlur, -1, F{});
    // Writing the fields directly leaves 5000 and 3 in place, so the checks below show what the
    // accessors themselves correct.
    filter.settings.gaussianBlurRadius = 5000;
    filter.settings.renderingScale = 3;
    EXPECT_EQ(filter.clampedIntensity(), 0);
    filter.pixelSamplingScale = 2;
    // The sampling scale of 2 replaces the 3 held in the settings, and the blur radius is
    // normalised on the way. resolvedSettings uses neither scale and gives 1.
    EXPECT_EQ(filter.renderingSettings().renderingScale, 2);
    EXPECT_EQ(filter.renderingSettings().gaussianBlurRadius, 1000);
    EXPECT_EQ(filter.resolvedSettings().renderingScale, 1);
    // A filter that applies to the backdrop renders at scale 1 whatever its sampling scale.
    filter.appliesToBackdrop = true;
    EXPECT_EQ(filter.renderingSettings().renderingScale, 1);
    // The flag has to be off again here, or the scale of 1 expected below would come from the
    // backdrop rule instead of from the unusable sampling scales.
    filter.appliesToBackdrop = false;
    for (const double scale : {0.0, 1e8, filterRecordsNan}) {
        filter.pixelSamplingScale = scale;
        EXPECT_EQ(filter.renderingSettings().renderingScale, 1) << scale;
    }
    filter.blendMode = ImageEditorBlendMode::passThrough;
    ImageEditorSmartFilter normal = filter;
    normal.blendMode = ImageEditorBlendMode::normal;
    // Equality compares the stored blend modes, so these two differ although they blend alike.
    EXPECT_NE(filter, normal);
    EXPECT_EQ(filter.effectiveBlendMode(), normal.effectiveBlendMode());
}

TEST(SmartFilter, StoredForm)
{
    ImageEditorSmartFilter filter =
        ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::wave, 0.7, F{});
    filter.opacity = 2;
    filter.maskFeather = 120;
    const QJsonObject plain = toJson(filter);
    EXPECT_EQ(plain.size(), 12);
    // Feather is clamped when written, 120 becoming 80, but opacity goes out as 2 and is brought
    // to 1 only by the reader.
    EXPECT_EQ(plain["opacity"].toDouble(), 2);
    EXPECT_EQ(plain["maskFeather"].toDouble(), 80);

    // These values lie within range, so that neither writing nor reading changes them and the
    // round trip can be exact.
    filter.opacity = 0.4;
    filter.maskFeather = 12;
    filter.pixelSamplingScale = 2;
    // The mask is 2 by 1, so it carries two coverage values.
    filter.mask = ImageEditorSelectionMask{2, 1, {0, 255}};
    filter.blendMode = ImageEditorBlendMode::screen;
    filter.settings.rippleAmountPercent = 30;
    const QJsonObject full = toJson(filter);
    // The object grows from 12 keys to 14. The ripple amount adds none at this level because the
    // settings are nested in an object of their own.
    EXPECT_EQ(full.size(), 14);
    EXPECT_EQ(fromJson<ImageEditorSmartFilter>(full), filter);
    filter.blendMode = ImageEditorBlendMode::passThrough;
    // Pass-through is replaced on writing, so it does not reach the stored form even when it was
    // assigned directly.
    EXPECT_EQ(toJson(filter)["blendMode"], "normal");
}

// Every stored key: each number at `number`, the flags at `flag`, the
// cases as written by default. ±100000 lie past both ends of every range.
QJsonObject everyFilterKeyAt(double number, bool flag)
{
    QJsonObject object = toJson(F{});
    // keys() returns a separate list, so inserting into the object does not disturb the loop.
    // Enumeration names and flags are not doubles and keep their defaults here.
    for (const QString& key : object.keys()) {
        if (object.value(key).isDouble())
            object.insert(key, number);
    }
    // Optional settings are absent from the default form and have to be added by name to be
    // covered.
    for (const QString& key : optionalFilterSettingsKeys())
        object.insert(key, number);
    // Flags and the distribution are set last so that they replace a number the loops may have put
    // under the same key; a number there would make the reader refuse the object.
    object.insert(u"addNoiseMonochromatic", flag);
    object.insert(u"oilPaintLightingEnabled", flag);
    object.insert(u"addNoiseDistribution", flag ? "gaussian" : "uniform");
    return object;
}

// Read, normalised and written again: the bytes the earlier per-field
// ranges gave (files under fixtures/settings); the reader alone keeps
// every value as stored.
TEST(FilterSettings, ReadNormalisedAndWrittenKeepsItsBytes)
{
    // The first two cases push numbers past the lower and upper bounds, and the other two show
    // which ranges contain 0.5 and 12.25. Both of those have exact binary forms, so their text is
    // stable.
    const std::pair<const char*, QJsonObject> cases[] = {
        {"low", everyFilterKeyAt(-100000, false)},
        {"high", everyFilterKeyAt(100000, true)},
        {"unit", everyFilterKeyAt(0.5, true)},
        {"middle", everyFilterKeyAt(12.25, false)},
    };
    for (const auto& [name, stored] : cases) {
        const auto settings = fromJson<F>(stored);
        ASSERT_TRUE(settings.has_value()) << name;
        // Equality with the input, even at ±100000, shows that the reader does no clamping, so the
        // bytes compared next reflect normalized alone.
        EXPECT_EQ(toJson(*settings), stored) << name;
        // Keys are written in sorted order, which makes the output repeatable. A changed range,
        // default or key name alters these bytes and needs a matching fixture; the case low, for
        // example, is compared with settings/filter-settings-low.json.
        const QByteArray written = QJsonDocument(toJson(normalized(*settings))).toJson(QJsonDocument::Indented);
        EXPECT_EQ(written,
                  test::fixtureBytes(QStringLiteral("settings/filter-settings-%1.json").arg(QLatin1String(name))))
            << name;
    }
}

} // namespace
} // namespace nilt
