/*
 * Checks the path a layer style takes between its stored JSON, the stored record and the style
 * used for editing. fromJson reads a record and remembers which optional keys were held,
 * layerStyle turns the record into a style by filling defaults, clamping ranged values and
 * deriving the shadow offset, and make followed by toJson goes the other way. The counts 48, 95
 * and 96 recur: required keys, all keys without gradient stops, and all keys with them. The last
 * tests compare whole outputs with fixture files and walk the field table itself, so a change to a
 * field, default or range shows up there too.
 */
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "document/styles/ImageEditorLayerStyleStoredFields.h"
#include "platform/ImageLimits.h"
#include "support/SourcePaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

// The 48 required keys of a stored style, with unremarkable values.
QJsonObject requiredOnly()
{
    // One colour serves all twelve colour keys. Its four components differ, so a mix-up of
    // components would show in the strokeColor check.
    const QJsonObject color{{"red", 0.2}, {"green", 0.4}, {"blue", 0.6}, {"alpha", 1}};
    QJsonObject object;
    // The count is made up of 10 flags, 12 colours, 24 numbers, the shadow offset and the pattern
    // kind, which is 48.
    for (const char* key :
         {"strokeEnabled", "shadowEnabled", "innerShadowEnabled", "outerGlowEnabled", "innerGlowEnabled",
          "colorOverlayEnabled", "gradientOverlayEnabled", "patternOverlayEnabled", "satinEnabled", "bevelEnabled"})
        object.insert(QLatin1String(key), false);
    for (const char* key : {"strokeColor", "shadowColor", "innerShadowColor", "outerGlowColor", "innerGlowColor",
                            "colorOverlayColor", "gradientOverlayStartColor", "gradientOverlayEndColor",
                            "patternOverlayColor", "satinColor", "bevelHighlightColor", "bevelShadowColor"})
        object.insert(QLatin1String(key), color);
    for (const char* key : {"strokeWidth",          "shadowOpacity",         "shadowBlur",
                            "innerShadowOpacity",   "innerShadowBlur",       "innerShadowDistance",
                            "innerShadowAngle",     "outerGlowOpacity",      "outerGlowBlur",
                            "outerGlowSpread",      "innerGlowOpacity",      "innerGlowBlur",
                            "innerGlowChoke",       "colorOverlayOpacity",   "gradientOverlayOpacity",
                            "gradientOverlayAngle", "patternOverlayOpacity", "patternOverlayScale",
                            "satinOpacity",         "satinDistance",         "satinSize",
                            "satinAngle",           "bevelOpacity",          "bevelSize"})
        object.insert(QLatin1String(key), 3);
    // Numbers 3 and 4 form a right triangle with 5, which gives a shadow distance that is easy to
    // check when the distance key is missing.
    object.insert(u"shadowOffset", QJsonArray{3, 4});
    object.insert(u"patternOverlayKind", QStringLiteral("dots"));
    return object;
}

// Takes stored JSON the whole way to an editable style. A record that fails to decode is reported
// but does not stop the caller, which goes on with a default style; checks that follow such a
// failure say nothing about the stored data.
ImageEditorLayerStyle opened(const QJsonObject& object)
{
    const auto record = fromJson<ImageEditorProjectLayerStyle>(object);
    EXPECT_TRUE(record.has_value()) << (record ? "" : record.error().toStdString());
    return record ? layerStyle(*record) : ImageEditorLayerStyle{};
}

TEST(ProjectLayerStyle, RequiredKeysAloneOpenWithTheTableDefaults)
{
    EXPECT_EQ(requiredOnly().size(), 48);
    // None of the optional keys is present, so the values checked next come from the defaults
    // applied on opening, apart from patternOverlayKind and the three values at the end, which are
    // stored.
    const ImageEditorLayerStyle style = opened(requiredOnly());
    EXPECT_TRUE(style.effectsEnabled);
    EXPECT_EQ(style.effectScale, 1);
    EXPECT_EQ(style.strokePosition, ImageEditorStrokePosition::outside);
    EXPECT_EQ(style.strokeOpacity, 1);
    EXPECT_EQ(style.strokeFillType, ImageEditorStrokeFillType::color);
    EXPECT_EQ(style.strokeGradientStartColor, RGBAColor::white());
    EXPECT_EQ(style.strokeGradientEndColor, RGBAColor::black());
    EXPECT_EQ(style.strokeGradientStyle, ImageEditorGradientFillStyle::linear);
    EXPECT_EQ(style.strokeGradientAngle, 0);
    EXPECT_EQ(style.strokePatternKind, ImageEditorPatternOverlayKind::checkerboard);
    EXPECT_EQ(style.strokePatternColor, RGBAColor::white());
    EXPECT_EQ(style.strokePatternScale, 14);
    EXPECT_EQ(style.strokePatternOffset, QSizeF(0, 0));
    EXPECT_EQ(style.shadowSpread, 0);
    EXPECT_EQ(style.shadowNoise, 0);
    EXPECT_EQ(style.shadowContour, ImageEditorLayerEffectContour::linear);
    EXPECT_TRUE(style.shadowUsesGlobalLight);
    EXPECT_TRUE(style.innerShadowUsesGlobalLight);
    EXPECT_TRUE(style.bevelUsesGlobalLight);
    EXPECT_EQ(style.outerGlowTechnique, ImageEditorGlowTechnique::softer);
    EXPECT_EQ(style.innerGlowTechnique, ImageEditorGlowTechnique::softer);
    EXPECT_EQ(style.outerGlowRange, 1);
    EXPECT_EQ(style.innerGlowRange, 1);
    EXPECT_EQ(style.outerGlowJitter, 0);
    EXPECT_EQ(style.innerGlowSource, ImageEditorInnerGlowSource::edge);
    EXPECT_EQ(style.gradientOverlayBlendMode, ImageEditorBlendMode::normal);
    EXPECT_EQ(style.gradientOverlayStyle, ImageEditorGradientFillStyle::linear);
    EXPECT_EQ(style.gradientOverlayScale, 1);
    EXPECT_FALSE(style.gradientOverlayReverse);
    EXPECT_FALSE(style.gradientOverlayDither);
    // Missing stops stay absent instead of becoming an empty list, and that is why a style without
    // them is written with 95 keys and not 96.
    EXPECT_FALSE(style.gradientOverlayColorStops.has_value());
    EXPECT_EQ(style.gradientOverlayCenter, QPointF(0.5, 0.5));
    EXPECT_EQ(style.patternOverlayKind, ImageEditorPatternOverlayKind::dots);
    EXPECT_FALSE(style.satinInvert);
    EXPECT_EQ(style.bevelSoften, 0);
    EXPECT_EQ(style.bevelAngle, -45);
    EXPECT_EQ(style.bevelDirection, ImageEditorBevelDirection::up);
    // Taken as stored.
    EXPECT_EQ(style.strokeColor, (RGBAColor{0.2, 0.4, 0.6, 1}));
    EXPECT_EQ(style.innerShadowDistance, 3);
    EXPECT_EQ(style.bevelSize, 3);
}

TEST(ProjectLayerStyle, MissingRequiredKeyOrUnknownCaseFails)
{
    // keys() returns a list of its own, so the loop does not depend on the temporary object it was
    // taken from.
    for (const QString& key : requiredOnly().keys()) {
        QJsonObject broken = requiredOnly();
        broken.remove(key);
        EXPECT_FALSE(fromJson<ImageEditorProjectLayerStyle>(broken).has_value()) << key.toStdString();
        broken.insert(key, QJsonValue::Null);
        EXPECT_FALSE(fromJson<ImageEditorProjectLayerStyle>(broken).has_value()) << key.toStdString() << " null";
    }
    // Case names are matched exactly, including capitals. An unknown name fails the whole record
    // instead of falling back to the default.
    for (const auto& [key, text] : {std::pair{"bevelDirection", "Up"}, std::pair{"gradientOverlayBlendMode", "Normal"},
                                    std::pair{"shadowContour", "gaussian"}}) {
        QJsonObject broken = requiredOnly();
        broken.insert(QLatin1String(key), QLatin1String(text));
        EXPECT_FALSE(fromJson<ImageEditorProjectLayerStyle>(broken).has_value()) << key;
    }
    QJsonObject nullOptional = requiredOnly();
    // bevelAngle is optional, so null counts as missing and the default of -45 applies. The
    // unknown key next to it is ignored.
    nullOptional.insert(u"bevelAngle", QJsonValue::Null);
    nullOptional.insert(u"somethingNew", 1);
    EXPECT_EQ(opened(nullOptional).bevelAngle, -45);
}

TEST(ProjectLayerStyle, RangedValuesAreClampedOnOpening)
{
    struct Case {
        const char* key;
        QJsonValue stored;
        // A pointer to member lets one loop check any field of type double, so a new ranged field
        // needs just another row in the table.
        double ImageEditorLayerStyle::*field;
        double expected;
    };
    // Rows with a value beyond a limit expect that limit: an effectScale of 50 opens as 10 and one
    // of 0 opens as 0.01. An angle is clamped and not wrapped, so 270 degrees becomes 180, not
    // -90.
    const Case cases[] = {
        {"effectScale", 0, &ImageEditorLayerStyle::effectScale, 0.01},
        {"effectScale", 50, &ImageEditorLayerStyle::effectScale, 10},
        {"strokeOpacity", 0, &ImageEditorLayerStyle::strokeOpacity, 0.05},
        {"strokePatternScale", 2, &ImageEditorLayerStyle::strokePatternScale, 6},
        {"strokeGradientAngle", 270, &ImageEditorLayerStyle::strokeGradientAngle, 180},
        {"shadowSpread", 30, &ImageEditorLayerStyle::shadowSpread, 24},
        {"shadowNoise", -1, &ImageEditorLayerStyle::shadowNoise, 0},
        {"shadowDistance", 120, &ImageEditorLayerStyle::shadowDistance, 80},
        {"shadowDistance", -5, &ImageEditorLayerStyle::shadowDistance, 0},
        {"shadowAngle", 200, &ImageEditorLayerStyle::shadowAngle, 180},
        {"innerShadowChoke", 99, &ImageEditorLayerStyle::innerShadowChoke, 24},
        {"outerGlowRange", 0, &ImageEditorLayerStyle::outerGlowRange, 0.01},
        {"innerGlowJitter", 2, &ImageEditorLayerStyle::innerGlowJitter, 1},
        {"gradientOverlayScale", 10, &ImageEditorLayerStyle::gradientOverlayScale, 4},
        {"bevelSoften", 25, &ImageEditorLayerStyle::bevelSoften, 24},
        {"bevelAngle", -181, &ImageEditorLayerStyle::bevelAngle, -180},
        // Kept as stored even when out of any sensible range.
        {"strokeWidth", -4, &ImageEditorLayerStyle::strokeWidth, -4},
        {"shadowBlur", 5000, &ImageEditorLayerStyle::shadowBlur, 5000},
        {"satinSize", -1, &ImageEditorLayerStyle::satinSize, -1},
    };
    for (const Case& c : cases) {
        QJsonObject object = requiredOnly();
        object.insert(QLatin1String(c.key), c.stored);
        // The member access c.field binds tighter than the .* operator, so this reads the field
        // chosen by the row from the freshly opened style. Exact comparison works because a
        // clamped value is the limit itself.
        EXPECT_EQ(opened(object).*c.field, c.expected) << c.key << " " << c.stored.toDouble();
    }

    QJsonObject object = requiredOnly();
    // Each component is clamped by itself. The centre (-10, 9) ends at (-4, 5), and for the offset
    // (-200, 50) the width moves to -128 while the height stays at 50.
    object.insert(u"gradientOverlayCenter", QJsonArray{-10, 9});
    object.insert(u"strokePatternOffset", QJsonArray{-200, 50});
    object.insert(u"patternOverlayOffset", QJsonArray{300, -300});
    // Unlike a misspelt name, passThrough is a known blend mode, so the record decodes. It is
    // replaced by normal when the style is opened.
    object.insert(u"gradientOverlayBlendMode", QStringLiteral("passThrough"));
    const ImageEditorLayerStyle style = opened(object);
    EXPECT_EQ(style.gradientOverlayCenter, QPointF(-4, 5));
    EXPECT_EQ(style.strokePatternOffset, QSizeF(-128, 50));
    EXPECT_EQ(style.patternOverlayOffset, QSizeF(128, -128));
    EXPECT_EQ(style.gradientOverlayBlendMode, ImageEditorBlendMode::normal);

    // Sizes kept as stored are fitted where effects render: the canvas an
    // absurd blur or stroke asks for stays within what can be made.
    QJsonObject huge = requiredOnly();
    huge.insert(u"shadowEnabled", true);
    huge.insert(u"shadowBlur", 1e300);
    huge.insert(u"strokeEnabled", true);
    huge.insert(u"strokeWidth", 1e300);
    // Converting a double near 1e300 to int is undefined in C++, so the size has to be bounded
    // before it becomes an integer margin. The two checks below accept any margin from 2 up to the
    // largest image side.
    const int margin = effectMargin(opened(huge), std::nullopt);
    EXPECT_GE(margin, 2);
    EXPECT_LE(margin, ImageLimits::maximumSide);
}

TEST(ProjectLayerStyle, ShadowDistanceAndAngleComeFromTheOffsetWhenMissing)
{
    struct Case {
        double w, h;
        double distance, angle;
        double offsetX, offsetY;
    };
    // The first row gives distance 5 and an angle of atan2(4, 3), about 53.13 degrees. In the
    // second the length 100 is clamped to 80, and the offset is rebuilt from the clamped distance,
    // so it shrinks from 100 to 80 as well.
    const Case cases[] = {
        {3, 4, 5, 53.13010235415598, 3, 4},
        {100, 0, 80, 0, 80, 0},
        {0, -10, 10, -90, 0, -10},
    };
    for (const Case& c : cases) {
        QJsonObject object = requiredOnly();
        // requiredOnly stores neither shadowDistance nor shadowAngle, so the offset is the one
        // source for both.
        object.insert(u"shadowOffset", QJsonArray{c.w, c.h});
        const ImageEditorLayerStyle style = opened(object);
        EXPECT_NEAR(style.shadowDistance, c.distance, 1e-12) << c.w << "," << c.h;
        EXPECT_NEAR(style.shadowAngle, c.angle, 1e-9) << c.w << "," << c.h;
        EXPECT_NEAR(style.shadowOffset.width(), c.offsetX, 1e-9);
        EXPECT_NEAR(style.shadowOffset.height(), c.offsetY, 1e-9);
    }
    // Stored distance and angle win over the offset.
    QJsonObject object = requiredOnly();
    // The stored offset is still (3, 4), but distance 10 at 180 degrees yields (-10, 0). The
    // comparison allows a tiny error because the sine of a rounded pi is not exactly zero.
    object.insert(u"shadowDistance", 10);
    object.insert(u"shadowAngle", 180);
    const ImageEditorLayerStyle style = opened(object);
    EXPECT_EQ(style.shadowDistance, 10);
    EXPECT_NEAR(style.shadowOffset.width(), -10, 1e-12);
    EXPECT_NEAR(style.shadowOffset.height(), 0, 1e-12);
}

TEST(ProjectLayerStyle, WrittenStyleHasEveryKeyAndItsOffsetFollowsDistanceAndAngle)
{
    ImageEditorLayerStyle style;
    style.shadowDistance = 10;
    style.shadowAngle = 90;
    style.shadowOffset = QSizeF(1, 1); // disagrees: the written offset follows distance and angle
    style.gradientOverlayCenter = QPointF(2, -1);
    // make recomputes the offset from distance and angle: 10 at 90 degrees gives (0, 10), and the
    // (1, 1) set above is dropped. Code that moves a shadow must therefore change distance and
    // angle, since a changed offset alone is lost on saving.
    const ImageEditorProjectLayerStyle record = ImageEditorProjectLayerStyle::make(style);
    EXPECT_NEAR(record.shadowOffset.width(), 0, 1e-12);
    EXPECT_NEAR(record.shadowOffset.height(), 10, 1e-12);
    const QJsonObject json = toJson(record);
    // A written style spells out optional values even where they equal the default, so 95 keys
    // appear. Just the gradient stops are missing, as this style holds none.
    EXPECT_EQ(json.size(), 95);

    style.gradientOverlayColorStops =
        std::vector<ImageEditorGradientColorStop>{{0, 1, 0, 0, 1, 0.5}, {1, 0, 0, 1, 0.5, 0.5}};
    const QJsonObject withStops = toJson(ImageEditorProjectLayerStyle::make(style));
    EXPECT_EQ(withStops.size(), 96);

    const auto back = fromJson<ImageEditorProjectLayerStyle>(withStops);
    ASSERT_TRUE(back.has_value()) << back.error().toStdString();
    EXPECT_EQ(*back, ImageEditorProjectLayerStyle::make(style));
    // Written and read back: the same style, offset derived as written.
    ImageEditorLayerStyle expected = style;
    // The original style still carries the offset (1, 1), which cannot survive saving. Putting the
    // written offset in its place gives the style that reopening should produce.
    expected.shadowOffset = QSizeF(record.shadowOffset);
    const ImageEditorLayerStyle reopened = layerStyle(*back);
    EXPECT_EQ(ImageEditorProjectLayerStyle::make(reopened), ImageEditorProjectLayerStyle::make(expected));
    EXPECT_EQ(reopened.gradientOverlayColorStops, style.gradientOverlayColorStops);

    // A normalised default style survives the round trip unchanged.
    const ImageEditorLayerStyle defaults;
    // Opening clamps and fills in values, so this also shows that the defaults lie inside their
    // own ranges; a default outside its range would come back changed.
    EXPECT_EQ(ImageEditorProjectLayerStyle::make(layerStyle(ImageEditorProjectLayerStyle::make(defaults))),
              ImageEditorProjectLayerStyle::make(defaults));
}

// Every stored key, each number (and each component of an offset or centre)
// set to `number`, flags to `flag`; colours, cases and stops as a full
// default style writes them. -1000 and 1000 lie past both ends of every
// range, so opening one clamps each ranged field to its end.
QJsonObject everyKeyAt(double number, bool flag)
{
    // The gradient stops are set so that the style is written with all 96 keys; without them the
    // optional stops key would be missing from the fixtures.
    ImageEditorLayerStyle style;
    style.gradientOverlayColorStops =
        std::vector<ImageEditorGradientColorStop>{{0, 1, 0, 0, 1, 0.5}, {1, 0, 0, 1, 0.5, 0.5}};
    QJsonObject object = toJson(ImageEditorProjectLayerStyle::make(style));
    // keys() hands back a separate list, so replacing values in the object during the loop does
    // not disturb the iteration.
    for (const QString& key : object.keys()) {
        const QJsonValue value = object.value(key);
        // Pairs get two different components with opposite signs: -1000 becomes [-1000, 500],
        // which reaches both ends of an offset's range in a single case. Strings and colour
        // objects match no branch and keep their default, and the stops are excluded because they
        // form an array that is not a pair of numbers.
        if (value.isBool())
            object.insert(key, flag);
        else if (value.isDouble())
            object.insert(key, number);
        else if (value.isArray() && key != u"gradientOverlayColorStops")
            object.insert(key, QJsonArray{number, -number / 2});
    }
    return object;
}

QByteArray writtenAfterOpening(const QJsonObject& stored)
{
    // The text depends on the indented layout as well as on the values. QJsonObject keeps its keys
    // sorted, so the order in which fields are written does not affect the bytes.
    return QJsonDocument(toJson(ImageEditorProjectLayerStyle::make(opened(stored)))).toJson(QJsonDocument::Indented);
}

// Opening and saving again gives the bytes the earlier hand-written
// conversions gave (files under fixtures/settings), for numbers past both
// ends of every range, inside most, and for absent optional keys; the stored
// record alone writes back what it read.
TEST(ProjectLayerStyle, OpenedAndWrittenAgainKeepsItsBytes)
{
    const std::pair<const char*, QJsonObject> cases[] = {
        {"low", everyKeyAt(-1000, false)},    {"high", everyKeyAt(1000, true)},  {"unit", everyKeyAt(0.5, true)},
        {"middle", everyKeyAt(12.25, false)}, {"required-only", requiredOnly()},
    };
    for (const auto& [name, stored] : cases) {
        const auto record = fromJson<ImageEditorProjectLayerStyle>(stored);
        ASSERT_TRUE(record.has_value()) << name;
        // Holds even for -1000 and 1000, so decoding into a record neither clamps nor fills in
        // anything. That work belongs to layerStyle, and moving it into fromJson would break this
        // check.
        EXPECT_EQ(toJson(*record), stored) << name;
        EXPECT_EQ(writtenAfterOpening(stored),
                  test::fixtureBytes(QStringLiteral("settings/layer-style-%1.json").arg(QLatin1String(name))))
            << name;
    }
}

// A stored value of the same form as `value` but unlike it; an
// enumeration's text stays.
QJsonValue changedStoredValue(const QJsonValue& value)
{
    if (value.isBool())
        return !value.toBool();
    // 0.75 and the other amounts used here are exact binary fractions, which helps the changed
    // numbers come back from JSON identical.
    if (value.isDouble())
        return value.toDouble() + 0.75;
    if (value.isObject())
        return QJsonObject{{"red", 0.125}, {"green", 0.25}, {"blue", 0.375}, {"alpha", 0.5}};
    // toArray gives an empty array for a string, so enumeration names pass both array checks and
    // are returned unchanged at the end.
    const QJsonArray array = value.toArray();
    // The stops array also has two entries, so the size alone is not enough; its first entry is no
    // number, which sends it on to the next check. A real pair such as [0, 0] becomes [1.5, -2.5].
    if (array.size() == 2 && array[0].isDouble())
        return QJsonArray{array[0].toDouble() + 1.5, array[1].toDouble() - 2.5};
    // Drops every stop but the first. The array stays well formed, yet it differs from the two
    // stops it came from.
    if (!array.isEmpty())
        return QJsonArray{array[0]};
    return value;
}

// Every field of the stored table by its key: written, changed and read
// back into a record that differs, and left out (a required key fails the
// read; an optional one reads as not held and is written back without it).
TEST(ProjectLayerStyle, EveryTableFieldIsWrittenReadAndLeftOutByItsKey)
{
    ImageEditorLayerStyle style;
    style.gradientOverlayColorStops =
        std::vector<ImageEditorGradientColorStop>{{0, 1, 0, 0, 1, 0.5}, {1, 0, 0, 1, 0.5, 0.5}};
    const ImageEditorProjectLayerStyle full = ImageEditorProjectLayerStyle::make(style);
    const QJsonObject written = toJson(full);
    EXPECT_EQ(written.size(), 96);

    std::size_t index = 0;
    int required = 0;
    // A failing ASSERT inside this lambda returns from the lambda alone, so the walk continues
    // with the next field. The trace adds the key to each failure message, as the checks are the
    // same for all fields.
    forEachLayerStyleStoredField([&](auto, const ImageEditorLayerStyleStoredField& field) {
        const QString key = field.key;
        SCOPED_TRACE(key.toStdString());
        // Taken before any check can return early, so the position stays in step with the table.
        // The same position picks the bit in held further down, which ties the order of those bits
        // to the order of the table.
        const std::size_t place = index++;
        ASSERT_TRUE(written.contains(key));

        QJsonObject changed = written;
        changed.insert(key, changedStoredValue(written.value(key)));
        const auto read = fromJson<ImageEditorProjectLayerStyle>(changed);
        ASSERT_TRUE(read.has_value()) << read.error().toStdString();
        EXPECT_EQ(toJson(*read), changed);
        // For most fields both sides are false: the JSON was changed, so the records must differ.
        // Enumeration texts are left as they were, so there both sides must be true.
        EXPECT_EQ(*read == full, changed == written);

        QJsonObject without = written;
        without.remove(key);
        const auto opened = fromJson<ImageEditorProjectLayerStyle>(without);
        if (field.required) {
            ++required;
            ASSERT_FALSE(opened.has_value());
            // The exact wording is part of the check, so rephrasing the error for a missing key
            // means changing this line too.
            EXPECT_EQ(opened.error(), QStringLiteral("missing key %1").arg(key));
            return;
        }
        ASSERT_TRUE(opened.has_value()) << opened.error().toStdString();
        EXPECT_FALSE(opened->held[place]);
        // All 96 fields are held in the full record, and leaving out one optional key clears one
        // bit, which leaves 95.
        EXPECT_EQ(opened->held.count(), 95u);
        EXPECT_EQ(toJson(*opened), without);
        // The records differ although the left-out key would open with a default, because equality
        // takes into account whether a value was held.
        EXPECT_FALSE(*opened == full);
    });
    EXPECT_EQ(index, ImageEditorProjectLayerStyle::storedFieldCount);
    EXPECT_EQ(required, 48);
}

} // namespace
} // namespace nilt
