/*
 * Checks how a brush preset is read from JSON, written back, compared, cleaned up and matched
 * against another. The reader is strict about types but fills in absent optional keys and does not
 * correct values; bringing values into range is left to sanitized. The storage tests write with
 * toJson and read the result back, one of them against fixture bytes and another setting by
 * setting through the field table, so a change to a key or a default shows up here.
 */
#include "document/DocumentTestSupport.h"
#include "editor/paint/ImageEditorBrushPreset.h"
#include "editor/paint/ImageEditorBrushSettingFields.h"
#include "support/BrushSettingValues.h"
#include "support/SourcePaths.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

namespace nilt {
namespace {

using test::parseObject;

// Leaves out the name and the settings that have defaults, and is the base that the decoding
// failures are made from by changing one key.
const char* const requiredOnly = R"({"id": "p", "size": 10, "hardness": 0.5, "flow": 80, "spacing": 30,
    "pressureControlsSize": false, "pressureControlsFlow": true, "pressureSensitivity": 40, "isBuiltIn": false})";

TEST(ImageEditorBrushPreset, ReadsOlderObjectsWithDefaults)
{
    const auto preset = fromJson<ImageEditorBrushPreset>(parseObject(requiredOnly));
    ASSERT_TRUE(preset);
    // The defaults are not all zero: these three must come out as 1, 1 and 100 when their keys are
    // absent.
    EXPECT_EQ(preset->minimumRoundness, 1);
    EXPECT_EQ(preset->scatterCount, 1);
    EXPECT_EQ(preset->tipRoundness, 100);
    EXPECT_FALSE(preset->name);
    EXPECT_FALSE(preset->pressureControlsOpacity);
    EXPECT_EQ(preset->smoothing, 0);
    EXPECT_EQ(preset->size, 10);
    // Writing adds the keys that were filled in, and reading them back must change nothing.
    EXPECT_EQ(fromJson<ImageEditorBrushPreset>(toJson(*preset)), *preset);
}

TEST(ImageEditorBrushPreset, DecodingFailures)
{
    // Parses a fresh object on each call, so one change never carries over to the next. An
    // undefined value removes the key; a null one is stored as null, which is a different case.
    auto with = [](const char* key, QJsonValue value) {
        QJsonObject object = parseObject(requiredOnly);
        if (value.isUndefined())
            object.remove(QLatin1String(key));
        else
            object.insert(QLatin1String(key), value);
        return fromJson<ImageEditorBrushPreset>(object);
    };
    EXPECT_FALSE(with("isBuiltIn", QJsonValue::Undefined));
    EXPECT_FALSE(with("size", QJsonValue::Null));
    // A fraction is refused for a whole-number field rather than rounded, and below a number is
    // not taken for a bool.
    EXPECT_FALSE(with("scatterCount", 2.5));
    EXPECT_EQ(with("scatterCount", 3)->scatterCount, 3);
    EXPECT_FALSE(with("hardness", QStringLiteral("0.5")));
    EXPECT_FALSE(with("noiseEnabled", 1));
    EXPECT_FALSE(with("name", 7));
    // Null counts as absent for the optional name, while for size it makes the whole read fail.
    EXPECT_FALSE(with("name", QJsonValue::Null)->name);
    const QString hundred(100, u'n');
    EXPECT_EQ(with("name", hundred)->name, hundred) << "the reader does not cut";
    EXPECT_TRUE(with("unknownKey", 1)) << "other keys are ignored";
}

TEST(ImageEditorBrushPreset, EqualityAndEncoding)
{
    ImageEditorBrushPreset a;
    a.id = QStringLiteral("x");
    ImageEditorBrushPreset b = a;
    EXPECT_EQ(a, b);
    // A null QString put into the optional still makes the name present, so its key is written.
    b.name = QString();
    EXPECT_NE(a, b) << "an absent name differs from an empty one";
    EXPECT_FALSE(toJson(a).contains(QStringLiteral("name")));
    EXPECT_TRUE(toJson(b).contains(QStringLiteral("name")));
    b = a;
    b.isBuiltIn = true;
    EXPECT_NE(a, b);
    b = a;
    // Values are compared one by one, and NaN equals nothing, so such a preset differs even from
    // itself.
    b.smoothing = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(b, b);
    // The 24 settings of the field table plus id, size, hardness, flow, spacing and isBuiltIn make
    // 30.
    EXPECT_EQ(toJson(a).size(), 30) << "every key but the absent name";
}

// Every field with a value of its own, in the bytes presets have always
// been stored as, and read back whole.
TEST(ImageEditorBrushPreset, EveryFieldIsStoredUnderItsKeyAndReadBack)
{
    // The fields outside the settings table are set by hand; the helper covers the table.
    ImageEditorBrushPreset p;
    p.id = QStringLiteral("every");
    p.name = QStringLiteral("Every");
    p.size = 12.5;
    p.hardness = 0.25;
    p.flow = 60;
    p.spacing = 40;
    test::giveEachBrushSettingItsOwnValue(p);
    p.isBuiltIn = true;
    // The bytes are compared, so number formatting and indentation count too. QJsonObject keeps
    // its keys sorted, so the order in which toJson inserts them does not matter.
    const QByteArray bytes = QJsonDocument(toJson(p)).toJson();
    EXPECT_EQ(bytes, test::fixtureBytes(QStringLiteral("settings/brush-preset-every-field.json")))
        << bytes.toStdString();
    EXPECT_EQ(fromJson<ImageEditorBrushPreset>(QJsonDocument::fromJson(bytes).object()), p);
}

// Each setting of the table, changed alone, changes its own key alone and
// reads back: a key paired with another field's member shows here.
TEST(ImageEditorBrushPreset, EachSettingOfTheTableIsWrittenUnderItsOwnKey)
{
    const ImageEditorBrushPreset plain;
    const QJsonObject plainObject = toJson(plain);
    int settings = 0;
    forEachBrushSettingField([&](const auto& field) {
        SCOPED_TRACE(field.key.data());
        ImageEditorBrushPreset changed = plain;
        using T = std::remove_cvref_t<decltype(plain.*field.member)>;
        // A bool is flipped, and a number goes one above the lower end of its range, which keeps
        // it valid.
        if constexpr (std::is_same_v<T, bool>)
            changed.*field.member = !(plain.*field.member);
        else
            changed.*field.member = T(field.range.lower + 1);
        // If the new value equalled the default, the checks below would prove nothing. A failure
        // here leaves only the lambda, so the remaining fields are still tried.
        ASSERT_NE(changed, plain);
        QJsonObject object = toJson(changed);
        EXPECT_NE(object.value(field.key), plainObject.value(field.key));
        EXPECT_EQ(fromJson<ImageEditorBrushPreset>(object), changed);
        // With the one key put back, the object must equal the plain one, which proves that no
        // other key moved.
        object.insert(field.key, plainObject.value(field.key));
        EXPECT_EQ(object, plainObject);
        ++settings;
    });
    // Guards against a loop that visits too few fields; a setting added to the table changes this
    // number.
    EXPECT_EQ(settings, 24);
}

TEST(ImageEditorBrushPreset, SanitizedNameAndDisplayName)
{
    EXPECT_FALSE(ImageEditorBrushPreset::sanitizedName(u"  \n "));
    EXPECT_EQ(ImageEditorBrushPreset::sanitizedName(u" Soft "), QStringLiteral("Soft"));
    // The cut is at 80 characters, so 81 is the shortest name that shows it.
    EXPECT_EQ(ImageEditorBrushPreset::sanitizedName(QString(81, u'a'))->size(), 80);

    ImageEditorBrushPreset unnamed;
    // A preset without a name is shown by its size rounded to whole pixels, 2.5 going up to 3.
    unnamed.size = 2.5;
    EXPECT_EQ(unnamed.displayName(), QStringLiteral("3 px"));
    unnamed.name = QString();
    EXPECT_EQ(unnamed.displayName(), QString()) << "a present name is shown even when empty";
}

TEST(ImageEditorBrushPreset, SanitizedBringsEveryFieldIntoRange)
{
    // Nearly every value lies outside its range, some above and some below, so both ends of the
    // clamping are exercised.
    ImageEditorBrushPreset wild;
    wild.name = QStringLiteral("   ");
    wild.size = 500;
    wild.hardness = -1;
    wild.flow = 0;
    wild.spacing = 1000;
    wild.pressureSensitivity = 101;
    wild.minimumRoundness = 0;
    wild.scatter = 5000;
    wild.scatterCount = 40;
    wild.tipRoundness = 1;
    wild.tipAngleDegrees = 270;
    wild.smoothing = std::numeric_limits<double>::quiet_NaN();
    wild.isBuiltIn = true;
    const ImageEditorBrushPreset clean = wild.sanitized();
    // 36 characters are a UUID without braces: 32 hex digits and 4 hyphens.
    EXPECT_EQ(clean.id.size(), 36) << "an empty id becomes a new identifier";
    EXPECT_EQ(clean.id, clean.id.toUpper());
    EXPECT_EQ(clean.name, QStringLiteral("Untitled Brush"));
    // Size 500 comes down to 96, hardness -1 up to 0, flow 0 up to 1 and spacing 1000 down to 200.
    EXPECT_EQ((std::array{clean.size, clean.hardness, clean.flow, clean.spacing}), (std::array{96.0, 0.0, 1.0, 200.0}));
    EXPECT_EQ(clean.pressureSensitivity, 100);
    EXPECT_EQ(clean.minimumRoundness, 1);
    EXPECT_EQ(clean.scatter, 1000);
    EXPECT_EQ(clean.scatterCount, 16);
    EXPECT_EQ(clean.tipRoundness, 10);
    EXPECT_EQ(clean.tipAngleDegrees, 180) << "clamped, not wrapped";
    EXPECT_EQ(clean.smoothing, 0) << "a NaN does not survive";
    EXPECT_FALSE(clean.isBuiltIn);

    ImageEditorBrushPreset few = wild;
    few.id = QStringLiteral(" ");
    few.scatterCount = -3;
    EXPECT_EQ(few.sanitized().scatterCount, 1);
    EXPECT_EQ(few.sanitized().id, QStringLiteral(" ")) << "a blank id is kept";

    // Renaming trims the name and clears the built-in flag but keeps the id, so the id alone does
    // not tell the copy from the preset it came from.
    const ImageEditorBrushPreset renamed =
        ImageEditorBrushPreset::builtInPresets()[0].withName(QStringLiteral(" Mine "));
    EXPECT_EQ(renamed.id, QStringLiteral("built-in-3-px"));
    EXPECT_EQ(renamed.name, QStringLiteral("Mine"));
    EXPECT_FALSE(renamed.isBuiltIn);
}

TEST(ImageEditorBrushPreset, BuiltInsAndSettingsMatch)
{
    const auto& builtIns = ImageEditorBrushPreset::builtInPresets();
    // Stops the test here if the list is shorter, since the lines below index into it.
    ASSERT_EQ(builtIns.size(), 5u);
    EXPECT_EQ(builtIns[3].id, QStringLiteral("built-in-36-px"));
    EXPECT_EQ(builtIns[3].size, 36);
    EXPECT_TRUE(builtIns[3].isBuiltIn);
    EXPECT_EQ(builtIns[3].displayName(), QStringLiteral("36 px"));
    EXPECT_EQ(ImageEditorBrushPreset::standardBrushSettings().id, QStringLiteral("standard-brush-settings"));

    ImageEditorBrushPreset settings = builtIns[2];
    settings.id = QStringLiteral("other");
    settings.isBuiltIn = false;
    settings.spacing += 0.00009;
    EXPECT_TRUE(builtIns[2].matchesSettings(settings)) << "within the tolerance; id and flag ignored";
    // The two steps add up to 0.00011, just past a tolerance that still let 0.00009 through.
    settings.spacing += 0.00002;
    EXPECT_FALSE(builtIns[2].matchesSettings(settings));
    // Starts again from the built-in so that the scatter count is the only difference, not the
    // spacing changed above.
    settings = builtIns[2];
    settings.scatterCount = 2;
    EXPECT_FALSE(builtIns[2].matchesSettings(settings));
}

} // namespace
} // namespace nilt
