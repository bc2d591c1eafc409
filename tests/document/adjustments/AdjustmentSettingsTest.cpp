/*
 * Checks one large record of adjustment settings: how normalisation repairs its numbers, how two
 * records compare, and how they are written to and read from JSON. Decoding and normalising are
 * separate steps: fromJson keeps an out-of-range number as stored, and normalized is what pulls it
 * into range. Most tests therefore build a raw record, normalise it and compare it with an
 * expected one. The curve point rules and the selective colour ranges are also checked on their
 * own, and the last test runs the whole path from reading to written bytes.
 */
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/adjustments/ImageEditorCurveControlPointRules.h"
#include "support/SourcePaths.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using S = ImageEditorAdjustmentSettings;
// NaN is unequal to everything, itself included, so a NaN left in a compared field makes EXPECT_EQ
// on the record fail.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Each case changes one field of a default record and then compares the whole record, so a
// normalisation that disturbed a neighbouring field would fail as well.
TEST(AdjustmentSettings, NormalisationClampsEachFieldToItsRange)
{
    struct Case {
        const char* label;
        // A pointer to member lets one table drive fields of different groups through the same
        // loop.
        double S::*field;
        double stored;
        double normalised;
    };
    // Infinity goes to the nearer end of the range (EV to 5), while NaN has no nearer end and
    // takes the field's own default, such as 1 for gamma but 0.25 for density.
    const Case cases[] = {
        {"black point high", &S::levelsBlackPoint, 1.2, 0.98},
        {"black point low", &S::levelsRedBlackPoint, -0.3, 0},
        {"levels gamma 0", &S::levelsGamma, 0, 0.1},
        {"levels gamma 6", &S::levelsBlueGamma, 6, 4},
        {"output white 1.4", &S::levelsOutputWhitePoint, 1.4, 1},
        {"exposure gamma 0", &S::exposureGamma, 0, 0.1},
        {"exposure gamma 12", &S::exposureGamma, 12, 9.99},
        {"hue 200", &S::hueSaturationHue, 200, 180},
        {"hue -250", &S::hueSaturationHue, -250, -180},
        {"offset 0.7", &S::exposureOffset, 0.7, 0.5},
        {"EV -8", &S::exposureEV, -8, -5},
        {"black and white -0.5", &S::blackWhiteCyans, -0.5, 0},
        {"black and white 3", &S::blackWhiteReds, 3, 2},
        {"mixer weight 3", &S::channelMixerGreenBlue, 3, 2},
        {"mixer constant 1.5", &S::channelMixerMonoConstant, 1.5, 1},
        {"curve tone -4", &S::curvesBlueHighlights, -4, -1},
        {"balance 2", &S::colorBalanceMidtonesYellowBlue, 2, 1},
        {"density -1", &S::photoFilterDensity, -1, 0},
        {"map colour 9", &S::gradientMapHighlightGreen, 9, 1},
        {"shadows -1", &S::shadowsHighlightsShadows, -1, 0},
        {"infinite EV", &S::exposureEV, inf, 5},
        // A NaN must not survive normalisation: the field takes its default.
        {"NaN gamma", &S::levelsGamma, nan, 1},
        {"NaN density", &S::photoFilterDensity, nan, 0.25},
        {"NaN mixer", &S::channelMixerRedRed, nan, 1},
        {"NaN hue", &S::hueSaturationHue, nan, 0},
        {"NaN white point", &S::levelsGreenWhitePoint, nan, 1},
    };
    for (const Case& c : cases) {
        S settings;
        settings.*c.field = c.stored;
        S expected;
        expected.*c.field = c.normalised;
        if (c.field == &S::levelsBlackPoint)
            expected.levelsWhitePoint = 1; // already above 0.98 + 0.01
        EXPECT_EQ(normalized(settings), expected) << c.label;
    }
}

// A white point must stay at least 0.01 above its black point, while an output white point may
// equal its output black point. In each inverted pair the white side moves and the black side
// stays.
TEST(AdjustmentSettings, LevelsKeepWhiteAboveBlackAndOutputsUninverted)
{
    S settings;
    settings.levelsBlackPoint = 0.5;
    settings.levelsWhitePoint = 0.2;
    // The black point is clamped before the white point is measured against it: 1.2 becomes 0.98,
    // and white 0.1 then rises to about 0.99. Measured against the raw 1.2, white would end up
    // beyond 1.
    settings.levelsRedBlackPoint = 1.2;
    settings.levelsRedWhitePoint = 0.1;
    settings.levelsOutputBlackPoint = 0.8;
    settings.levelsOutputWhitePoint = 0.3;
    const S n = normalized(settings);
    // 0.5 + 0.01 is a floating-point sum, so it is compared with a tolerance instead of exactly.
    EXPECT_DOUBLE_EQ(n.levelsWhitePoint, 0.51);
    EXPECT_EQ(n.levelsRedBlackPoint, 0.98);
    EXPECT_GE(n.levelsRedWhitePoint, 0.99);
    // The outputs need no gap: 0.3 is raised just to the output black point, 0.8.
    EXPECT_EQ(n.levelsOutputWhitePoint, 0.8);
}

TEST(AdjustmentSettings, NormalisedRecordIsFiniteAndIdempotent)
{
    S settings;
    settings.levelsBlackPoint = nan;
    settings.levelsOutputWhitePoint = -inf;
    settings.selectiveColorSettings.neutrals.cyan = nan;
    // The first point has no usable input and is dropped; the second stays with its output clamped
    // from 1.3 to 1.
    settings.curvesRedControlPoints = {{QUuid::createUuid(), nan, 0.5}, {QUuid::createUuid(), 0.3, 1.3}};
    // Dimension 2 needs 2 x 2 x 2 entries of three numbers, hence 24 values. The list keeps its
    // length, each NaN becomes 1, and the name loses its surrounding spaces.
    settings.colorLookupCube = {" c ", 2, QList<double>(24, nan)};
    const S once = normalized(settings);
    // A second pass must change nothing. Because NaN never equals itself, this also fails if one
    // survived the first pass in a compared field.
    EXPECT_EQ(normalized(once), once);
    EXPECT_EQ(once.levelsBlackPoint, 0);
    EXPECT_EQ(once.levelsOutputWhitePoint, 0);
    EXPECT_EQ(once.selectiveColorSettings.neutrals.cyan, 0);
    // An assertion that stops the test, since the next line reads element 0.
    ASSERT_EQ(once.curvesRedControlPoints.size(), 1u);
    EXPECT_EQ(once.curvesRedControlPoints[0].output, 1);
    EXPECT_EQ(once.colorLookupCube.name, "c");
    EXPECT_EQ(once.colorLookupCube.values, QList<double>(24, 1));
    // Every number of the normalised record is finite.
    const QJsonObject stored = toJson(once);
    // Visits top-level numbers only; values nested in arrays and objects are covered by the
    // comparisons above.
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (it->isDouble()) {
            EXPECT_TRUE(std::isfinite(it->toDouble())) << qPrintable(it.key());
        }
    }
    // The defaults must satisfy their own ranges, or an untouched record would change when
    // normalised.
    EXPECT_EQ(normalized(S{}), S{});
}

// Points are compared with their ids, so two curves of the same shape are different until the ids
// match too.
TEST(AdjustmentSettings, EqualityComparesPointIdentity)
{
    S a;
    S b;
    a.curvesRGBControlPoints = {{QUuid::createUuid(), 0.3, 0.4}};
    b.curvesRGBControlPoints = {{QUuid::createUuid(), 0.3, 0.4}};
    EXPECT_NE(a, b);
    b.curvesRGBControlPoints[0].id = a.curvesRGBControlPoints[0].id;
    EXPECT_EQ(a, b);
    a.exposureEV = 0.0;
    // Negative zero equals zero, so the comparison goes by value and not by bit pattern.
    b.exposureEV = -0.0;
    EXPECT_EQ(a, b);
    a.exposureEV = nan;
    // A record holding NaN is not even equal to itself. Code that detects changes by comparing
    // records should normalise them first.
    EXPECT_NE(a, a);
}

TEST(AdjustmentSettings, StoredFormWritesAllKeysAndRoundTrips)
{
    const QJsonObject defaults = toJson(S{});
    // Pins the number of keys. A new stored field changes this count and also the bytes compared
    // in the last test.
    EXPECT_EQ(defaults.size(), 100);
    // An empty list is written as an empty array, not left out.
    EXPECT_EQ(defaults["curvesGreenControlPoints"], QJsonArray());
    EXPECT_EQ(defaults["colorLookupCube"].toObject()["dimension"].toInteger(), 0);
    EXPECT_EQ(defaults["photoFilterPreset"], "warming85");
    EXPECT_EQ(defaults["selectiveColorSettings"].toObject().size(), 9);
    // fromJson returns an optional. Comparing it with a plain record checks both that decoding
    // succeeded and that the value is right.
    EXPECT_EQ(fromJson<S>(defaults), S{});

    S custom;
    // Out of range on purpose, like the 2 given to the blues below: writing and reading must not
    // clamp.
    custom.levelsBlackPoint = 1.5;
    // Listed with the larger input first, so the round trip also shows that neither direction
    // sorts the points.
    custom.curvesBlueControlPoints = {{QUuid::createUuid(), 0.9, 0.1}, {QUuid::createUuid(), 0.1, 0.9}};
    custom.selectiveColorSettings.setValuesForRange(ImageEditorSelectiveColorRange::blues, 0.1, -0.2, 0.3, 2);
    custom.colorLookupCube = {"look", 2, QList<double>(24, 0.5)};
    custom.gradientMapPreset = ImageEditorGradientMapPreset::purpleTeal;
    custom.photoFilterPreserveLuminosity = false;
    custom.hueSaturationColorize = true;
    EXPECT_EQ(fromJson<S>(toJson(custom)), custom);
}

TEST(AdjustmentSettings, DecodingIsLenientAboutMissingKeysAndStrictAboutPresentOnes)
{
    S gamma2;
    gamma2.levelsGamma = 2;
    // A lone key is enough; all other fields keep their defaults. The integer 2 is accepted for a
    // floating-point field.
    EXPECT_EQ(fromJson<S>(QJsonObject{{"levelsGamma", 2}}), gamma2);
    // Null counts as a missing key, and the unknown key levelsGama is ignored instead of failing
    // the record.
    EXPECT_EQ(fromJson<S>(QJsonObject{{"photoFilterPreserveLuminosity", QJsonValue::Null},
                                      {"gradientMapDither", QJsonValue::Null},
                                      {"levelsGama", 3}}),
              S{});
    EXPECT_EQ(fromJson<S>(QJsonObject{{"levelsBlackPoint", 1.5}})->levelsBlackPoint, 1.5);

    // Leniency stops at the top level: a selectiveColorSettings object that is present must hold
    // all nine ranges, so removing one fails the whole record.
    QJsonObject eightRanges = toJson(S{});
    QJsonObject selective = eightRanges["selectiveColorSettings"].toObject();
    selective.remove("whites");
    eightRanges["selectiveColorSettings"] = selective;

    // One bad value rejects everything. The cases are an enum name in the wrong case, a string for
    // a number, a number for a flag, an object for a list, a point without an id, a point whose id
    // is no UUID, and a cube without values.
    const QJsonObject failures[] = {
        {{"photoFilterPreset", "Warming85"}},
        {{"levelsGamma", "2"}},
        {{"gradientMapReverse", 1}},
        {{"curvesRGBControlPoints", QJsonObject{}}},
        {{"curvesRGBControlPoints", QJsonArray{QJsonObject{{"input", 0.3}, {"output", 0.4}}}}},
        {{"curvesRGBControlPoints", QJsonArray{QJsonObject{{"id", "nope"}, {"input", 0.3}, {"output", 0.4}}}}},
        {{"colorLookupCube", QJsonObject{{"name", ""}, {"dimension", 0}}}},
        eightRanges,
    };
    // The text is cut to 120 bytes because the last case holds a complete record.
    for (const QJsonObject& object : failures)
        EXPECT_FALSE(fromJson<S>(object)) << qPrintable(QJsonDocument(object).toJson(QJsonDocument::Compact).left(120));
    EXPECT_FALSE(fromJson<S>(QJsonArray{}));
}

TEST(CurveControlPointRules, NormalisedListsFollowTheSpacingRules)
{
    using Rules = std::vector<ImageEditorCurveControlPoint>;
    // Fixed ids, so a test can tell which point survived and not only where it lies.
    const auto id = [](int n) { return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); };
    struct Case {
        const char* label;
        Rules in;
        std::vector<std::pair<double, double>> out;
    };
    // Points are ordered by raw input before clamping. Inputs 0.01 and 0 both clamp to 0.02, and
    // the one from 0 comes first, so its output 0.1 stays. Equal inputs keep their listed order. A
    // point too close to the one before it is dropped, and an infinite input is dropped as well,
    // not clamped.
    const Case cases[] = {
        {"empty", {}, {}},
        {"clamped to the same input", {{id(1), 0.01, 0.2}, {id(2), 0, 0.1}}, {{0.02, 0.1}}},
        {"near an anchor", {{id(1), 0.26, 0.5}, {id(2), 0.3, 0.5}}, {{0.3, 0.5}}},
        {"near each other", {{id(1), 0.41, 0.5}, {id(2), 0.4, 0.6}}, {{0.4, 0.6}}},
        {"equal inputs keep the first", {{id(1), 0.4, 0.1}, {id(2), 0.4, 0.9}}, {{0.4, 0.1}}},
        {"output clamped, NaN dropped", {{id(1), 0.3, 1.3}, {id(2), 0.6, nan}, {id(3), inf, 0.5}}, {{0.3, 1}}},
        {"input 0.99", {{id(1), 0.99, 0.5}}, {{0.98, 0.5}}},
    };
    for (const Case& c : cases) {
        const Rules n = ImageEditorCurveControlPointRules::normalized(c.in);
        // Must stop the test on a mismatch, because the loop indexes both lists by the same i.
        ASSERT_EQ(n.size(), c.out.size()) << c.label;
        for (std::size_t i = 0; i < n.size(); ++i) {
            EXPECT_EQ(n[i].input, c.out[i].first) << c.label;
            EXPECT_EQ(n[i].output, c.out[i].second) << c.label;
        }
        EXPECT_EQ(ImageEditorCurveControlPointRules::normalized(n), n) << c.label;
    }
    // Clamping moves the point but keeps its identity.
    EXPECT_EQ(ImageEditorCurveControlPointRules::normalized({{id(7), 0.99, 0.5}})[0].id, id(7));

    // Twenty well-spaced points, listed largest first, keep the sixteen
    // smallest: 0.02, 0.06, ... skipping 0.26, 0.50 and 0.74 (too near anchors).
    Rules many;
    std::vector<double> inputs;
    for (int k = 0; inputs.size() < 20; ++k) {
        // Steps of 0.04 are wide enough that no point falls to the spacing rule, which leaves the
        // limit of sixteen as the sole reason for a loss. k = 6, 12 and 18 give the three skipped
        // inputs.
        const double input = 0.02 + 0.04 * k;
        if (k != 6 && k != 12 && k != 18)
            inputs.push_back(input);
    }
    // id(i) belongs to the i-th smallest input. Listed largest first, a cut made before sorting
    // would keep ids 19 to 4 instead of 0 to 15.
    for (int i = 19; i >= 0; --i)
        many.push_back({id(i), inputs[std::size_t(i)], 0.5});
    const Rules kept = ImageEditorCurveControlPointRules::normalized(many);
    ASSERT_EQ(kept.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(kept[std::size_t(i)].id, id(i));
}

TEST(SelectiveColorSettings, RangesNormaliseAndDecodeStrictly)
{
    ImageEditorSelectiveColorSettings settings;
    // The arguments run cyan, magenta, yellow, black; 1.5 comes back as 1 and the untouched ranges
    // stay at zero.
    settings.setValuesForRange(ImageEditorSelectiveColorRange::neutrals, 1.5, 0.2, 0, 0);
    settings.setValuesForRange(ImageEditorSelectiveColorRange::blacks, 0, 0, 0, -2);
    const auto n = normalized(settings);
    EXPECT_EQ(n.valuesForRange(ImageEditorSelectiveColorRange::neutrals),
              (ImageEditorSelectiveColorValues{1, 0.2, 0, 0}));
    EXPECT_EQ(n.blacks.black, -1);
    EXPECT_EQ(n.reds, ImageEditorSelectiveColorValues{});
    // Here black is missing. Unlike a top-level key, a missing component has no default.
    EXPECT_FALSE(fromJson<ImageEditorSelectiveColorValues>(QJsonObject{{"cyan", 0}, {"magenta", 0}, {"yellow", 0}}));
    // Compares with the raw settings, so 1.5 and -2 have to survive storage.
    EXPECT_EQ(fromJson<ImageEditorSelectiveColorSettings>(toJson(settings)), settings);
}

// Every top-level number at `number` and every flag at `flag`; the rest as
// the defaults write it. ±1000 lie past both ends of every range.
QJsonObject everyAdjustmentKeyAt(double number, bool flag)
{
    // Taking the keys from the defaults means a newly added number or flag is covered without
    // touching this helper.
    QJsonObject object = toJson(S{});
    // keys() returns a separate list, so inserting into the object during the loop does not
    // disturb the iteration.
    for (const QString& key : object.keys()) {
        if (object.value(key).isDouble())
            object.insert(key, number);
        else if (object.value(key).isBool())
            object.insert(key, flag);
    }
    return object;
}

// Read, normalised and written again: the bytes the earlier per-field
// ranges gave (files under fixtures/settings).
TEST(AdjustmentSettings, ReadNormalisedAndWrittenKeepsItsBytes)
{
    // The last two probe inside the ranges: 1.25 is above the limit of 1 for a mixer constant but
    // within the limit of 2 for a mixer weight.
    const std::pair<const char*, QJsonObject> cases[] = {
        {"low", everyAdjustmentKeyAt(-1000, false)},
        {"high", everyAdjustmentKeyAt(1000, true)},
        {"unit", everyAdjustmentKeyAt(0.5, true)},
        {"middle", everyAdjustmentKeyAt(1.25, false)},
    };
    for (const auto& [name, stored] : cases) {
        const auto settings = fromJson<S>(stored);
        // The optional is dereferenced next, so a failed read has to end the test here.
        ASSERT_TRUE(settings.has_value()) << name;
        // The comparison is on text, so number formatting and indentation count too. QJsonObject
        // keeps its keys sorted, which makes their order independent of how the record is written.
        const QByteArray written = QJsonDocument(toJson(normalized(*settings))).toJson(QJsonDocument::Indented);
        EXPECT_EQ(written,
                  test::fixtureBytes(QStringLiteral("settings/adjustment-settings-%1.json").arg(QLatin1String(name))))
            << name;
    }
}

} // namespace
} // namespace nilt
