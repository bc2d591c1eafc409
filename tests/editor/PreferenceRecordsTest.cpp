/*
 * Checks how the editor's preference records are read from and written to a settings store, each
 * record being one JSON object under its own key. A test usually puts raw JSON in the store, loads
 * the record and compares it with the value expected, so it covers decoding and cleaning together.
 * Two kinds of bad input are kept apart throughout: a value of the right type but out of range is
 * brought into range, while a missing required key or a wrong type gives up the whole record for
 * its defaults. The saving tests go the other way and look at the stored object or read it back.
 */
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorPreferenceRecords.h"
#include "editor/paint/ImageEditorBrushDynamicsPreferences.h"
#include "editor/paint/ImageEditorBrushPresetPreferences.h"
#include "editor/paint/ImageEditorBrushPresetUsagePreferences.h"
#include "editor/paint/ImageEditorRetouchDynamicsPreferences.h"
#include "editor/selection/ImageEditorQuickMaskPreferences.h"
#include "editor/styles/ImageEditorLayerStylePresetPreferences.h"
#include "editor/state/ImageEditorBrushSettingControls.h"
#include "editor/state/ImageEditorBrushSettingsState.h"
#include "editor/styles/ImageEditorLayerStylePresetUsagePreferences.h"
#include "platform/StoredJsonRecord.h"
#include "platform/UserDefaults.h"
#include "support/BrushSettingValues.h"
#include "support/SourcePaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Each test gets its own instance and so its own empty settings file, which means nothing stored
// by one test is seen by another.
class PreferenceRecords : public ::testing::Test {
protected:
    void storeJson(const QString& key, const QByteArray& json) { defaults.setData(key, json); }
    // Gives an empty object both when the key is absent and when the data is not a JSON object, so
    // a check on its size or keys fails in either case instead of crashing.
    QJsonObject storedObject(const QString& key) const
    {
        const auto data = defaults.data(key);
        return data ? QJsonDocument::fromJson(*data).object() : QJsonObject();
    }

    // Must stay above the store. The store's file path comes from it, and members are destroyed in
    // reverse order, so QSettings writes its file before the directory is removed.
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
};

// Holds the three keys the brush record cannot do without, so a test adds only the fields it is
// about. Extra fields are raw JSON text without a leading comma; for an empty argument no comma is
// added, which would make the JSON invalid.
QByteArray brushJson(const QByteArray& extraFields)
{
    return R"({"pressureControlsSize": false, "pressureControlsFlow": false, "pressureSensitivity": 20)"
           + (extraFields.isEmpty() ? QByteArray() : ", " + extraFields) + "}";
}

TEST_F(PreferenceRecords, AbsentOrUnusableDataGivesEachRecordItsDefaults)
{
    using Brush = ImageEditorBrushDynamicsPreferences;
    EXPECT_EQ(Brush::load(defaults), Brush::defaults());
    EXPECT_EQ(ImageEditorRetouchDynamicsPreferences::load(defaults), ImageEditorRetouchDynamicsPreferences{});
    EXPECT_EQ(ImageEditorQuickMaskPreferences::load(defaults), ImageEditorQuickMaskPreferences::defaultValue());
    EXPECT_EQ(ImageEditorBrushPresetPreferences::load(defaults), ImageEditorBrushPresetPreferences{});
    EXPECT_EQ(ImageEditorBrushPresetUsagePreferences::load(defaults), ImageEditorBrushPresetUsagePreferences{});
    EXPECT_TRUE(ImageEditorLayerStylePresetPreferences::load(defaults).empty());

    // A value that is not data, and data that is not a JSON object.
    defaults.setString(Brush::defaultsKey, QString::fromUtf8(brushJson({})));
    EXPECT_EQ(Brush::load(defaults), Brush::defaults());
    // The three are text that does not parse, valid JSON of the wrong shape, and data that is
    // present but empty.
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray("[1, 2]"), QByteArray("")}) {
        storeJson(Brush::defaultsKey, bad);
        EXPECT_EQ(Brush::load(defaults), Brush::defaults()) << bad.constData();
    }
}

TEST_F(PreferenceRecords, BrushDynamicsDecodesWithOnlyTheRequiredKeysAndFallsBackWholeOnAnyBadField)
{
    using Brush = ImageEditorBrushDynamicsPreferences;
    // Keys other than the three required ones may be absent, and each then keeps its default.
    storeJson(Brush::defaultsKey, brushJson({}));
    Brush expected;
    expected.pressureControlsSize = false;
    expected.pressureControlsFlow = false;
    expected.pressureSensitivity = 20;
    EXPECT_EQ(Brush::load(defaults), expected);

    // After the first, each entry is wrong in one field: text for a number, a fraction for a whole
    // number, a boolean for a number, a mode name in the wrong case, and a number for a boolean.
    // The fields beside it are valid and are still given up.
    const QByteArray broken[] = {
        R"({"pressureControlsSize": true, "pressureControlsFlow": true})", // sensitivity missing
        brushJson(R"("scatterCount": "3")"),
        brushJson(R"("scatterCount": 2.5)"),
        brushJson(R"("brushSize": true)"),
        brushJson(R"("paintBlendMode": "Normal")"),
        brushJson(R"("noiseEnabled": 1)"),
    };
    for (const QByteArray& json : broken) {
        storeJson(Brush::defaultsKey, json);
        EXPECT_EQ(Brush::load(defaults), Brush::defaults()) << json.constData();
    }
    // Nothing read is written back.
    EXPECT_EQ(*defaults.data(Brush::defaultsKey), broken[std::size(broken) - 1]);
}

TEST_F(PreferenceRecords, BrushDynamicsLoadClampsIntoRanges)
{
    using Brush = ImageEditorBrushDynamicsPreferences;
    // These values have the right types and are only out of range, so the record is kept and each
    // field is corrected by itself.
    storeJson(Brush::defaultsKey, brushJson(R"("brushSize": 500, "scatter": 5000, "scatterCount": 0, "tipRoundness": 5,
                           "brushFlow": 0, "tipAngleDegrees": -270, "brushHardness": 1.5, "minimumRoundness": 0,
                           "paintBlendMode": "dissolve", "historyBrushBlendMode": "dissolve")"));
    const Brush loaded = Brush::load(defaults);
    EXPECT_EQ(loaded.brushSize, 96);
    EXPECT_EQ(loaded.scatter, 1000);
    EXPECT_EQ(loaded.scatterCount, 1);
    EXPECT_EQ(loaded.tipRoundness, 10);
    EXPECT_EQ(loaded.brushFlow, 1);
    // The angle is clamped, not wrapped around: -270 becomes -180 and not 90.
    EXPECT_EQ(loaded.tipAngleDegrees, -180);
    EXPECT_EQ(loaded.brushHardness, 1);
    EXPECT_EQ(loaded.minimumRoundness, 1);
    // The same stored mode is refused for the paint brush and accepted for the history brush, so
    // each field has its own list of allowed modes.
    EXPECT_EQ(loaded.paintBlendMode, ImageEditorBlendMode::normal);
    EXPECT_EQ(loaded.historyBrushBlendMode, ImageEditorBlendMode::dissolve);

    // Pass through is not allowed for the history brush and becomes normal. Scatter count is
    // tested at its upper end here, 40 to 16, after the lower end above.
    storeJson(Brush::defaultsKey, brushJson(R"("historyBrushBlendMode": "passThrough", "scatterCount": 40,
                                               "paintBlendMode": "multiply")"));
    EXPECT_EQ(Brush::load(defaults).historyBrushBlendMode, ImageEditorBlendMode::normal);
    EXPECT_EQ(Brush::load(defaults).scatterCount, 16);
    EXPECT_EQ(Brush::load(defaults).paintBlendMode, ImageEditorBlendMode::multiply);
}

TEST_F(PreferenceRecords, BrushDynamicsSaveStoresTheSanitisedRecordAndReadsBack)
{
    using Brush = ImageEditorBrushDynamicsPreferences;
    Brush::defaults().save(defaults);
    EXPECT_EQ(Brush::load(defaults), Brush::defaults());
    // Saving writes all 32 fields, including those that hold their defaults, although loading asks
    // for three only.
    EXPECT_EQ(storedObject(Brush::defaultsKey).size(), 32);

    Brush record;
    record.brushFlow = 0;
    // JSON has no way to write infinity or NaN, so both must be replaced before encoding. Infinity
    // ends at the upper limit 100, and NaN becomes 1.
    record.sizeJitter = std::numeric_limits<double>::infinity();
    record.brushSpacing = std::nan("");
    record.save(defaults);
    EXPECT_EQ(record.brushFlow, 0); // the caller's record is not changed
    const Brush loaded = Brush::load(defaults);
    EXPECT_EQ(loaded.brushFlow, 1);
    EXPECT_EQ(loaded.sizeJitter, 100);
    EXPECT_EQ(loaded.brushSpacing, 1);
    // Ties the two paths together: what comes back from the store equals what sanitized() gives
    // directly.
    EXPECT_EQ(loaded, record.sanitized());
}

// Every field with a value of its own, in the bytes the record has always
// been stored as, and read back whole.
TEST_F(PreferenceRecords, BrushDynamicsStoresEveryFieldUnderItsKey)
{
    ImageEditorBrushDynamicsPreferences r;
    r.brushSize = 12.5;
    r.brushHardness = 0.25;
    r.brushFlow = 60;
    r.brushSpacing = 40;
    // The values have to differ from one another. If two fields held the same one, swapping their
    // keys would go unnoticed.
    test::giveEachBrushSettingItsOwnValue(r);
    r.paintBlendMode = ImageEditorBlendMode::multiply;
    r.paintAirbrushEnabled = true;
    r.historyBrushBlendMode = ImageEditorBlendMode::dissolve;
    r.pencilAutoEraseEnabled = true;
    const QByteArray bytes = QJsonDocument(toJson(r)).toJson();
    // The comparison is by bytes, so a renamed key or a changed number format fails as well, even
    // where the new form would still read back correctly.
    EXPECT_EQ(bytes, test::fixtureBytes(u"settings/brush-record-every-field.json"_s)) << bytes.toStdString();
    EXPECT_EQ(fromJson<ImageEditorBrushDynamicsPreferences>(QJsonDocument::fromJson(bytes).object()), r);
}

// Each brush setting goes from the editor's published value to the record's
// member and back, and to no other: a control paired with another field's
// member shows here.
TEST_F(PreferenceRecords, EachBrushSettingReachesItsOwnMemberAndComesBack)
{
    // Both states below are given a pointer to this object, so it is declared outside the callback
    // and outlives them.
    ObservableObject owner;
    int settings = 0;
    // The callback runs once per setting with two member pointers: field.member points into the
    // record and control into the editor state. The check is that the two belong together.
    forEachBrushSettingControl([&](const auto& field, auto control) {
        SCOPED_TRACE(field.key.data());
        ImageEditorBrushSettingsState state(&owner);
        const ImageEditorBrushDynamicsPreferences plain = brushDynamicsPreferences(state);
        using T = std::remove_cvref_t<decltype(plain.*field.member)>;
        // A boolean is flipped and a number is set one above its lower limit, which keeps it off
        // that limit. Both branches are compiled for each type, so boolean fields need a range
        // too.
        const T changed = std::is_same_v<T, bool> ? T(!(plain.*field.member)) : T(field.range.lower + 1);
        state.*control = changed;
        ImageEditorBrushDynamicsPreferences expected = plain;
        expected.*field.member = changed;
        // The whole record is compared, so a control that also altered a second member would fail
        // here.
        EXPECT_EQ(brushDynamicsPreferences(state), expected);

        // A second, untouched state is used for the way back. The first already holds the changed
        // value and would pass even if applying did nothing.
        ImageEditorBrushSettingsState again(&owner);
        applyBrushDynamicsPreferences(again, expected);
        EXPECT_EQ((again.*control).get(), changed);
        EXPECT_EQ(brushDynamicsPreferences(again), expected);
        ++settings;
    });
    // Without this count, a setting dropped from the list would simply not be tested. Adding a
    // brush setting means raising it.
    EXPECT_EQ(settings, 24);
}

TEST_F(PreferenceRecords, RetouchDynamicsClampsSensitivityAndRequiresBothKeys)
{
    using Retouch = ImageEditorRetouchDynamicsPreferences;
    // The first two cases are clamped, 150 to 100 and -5 to 0, and an unknown key is ignored. In
    // the last two a required key is missing, so the valid 70 or true beside it is dropped and the
    // defaults false and 50 apply.
    const struct {
        QByteArray json;
        Retouch expected;
    } cases[] = {
        {R"({"pressureControlsSize": true, "pressureSensitivity": 150})", {true, 100}},
        {R"({"pressureControlsSize": true, "pressureSensitivity": -5})", {true, 0}},
        {R"({"pressureControlsSize": true, "pressureSensitivity": 70, "extra": 1})", {true, 70}},
        {R"({"pressureSensitivity": 70})", {false, 50}},
        {R"({"pressureControlsSize": true})", {false, 50}},
    };
    for (const auto& c : cases) {
        storeJson(Retouch::defaultsKey, c.json);
        EXPECT_EQ(Retouch::load(defaults), c.expected) << c.json.constData();
    }
}

TEST_F(PreferenceRecords, QuickMaskOpacityIsLimitedAndABadRecordGivesTheDefaults)
{
    using QuickMask = ImageEditorQuickMaskPreferences;
    // The target is put in quotes and the opacity is pasted as it stands, so the opacity argument
    // has to be valid JSON by itself.
    const auto json = [](const char* target, const char* opacity) {
        return QByteArray(R"({"target": ")") + target
               + R"(", "color": {"red": 0, "green": 0.5, "blue": 1, "alpha": 0.25}, "opacity": )" + opacity + "}";
    };
    // Opacity has a lower limit of 0.05, so 0 does not make the overlay vanish, and 3 becomes 1.
    // The last three cases fail to decode: an unknown target, no colour, and a colour without its
    // alpha.
    const struct {
        QByteArray json;
        QuickMask expected;
    } cases[] = {
        {json("selectedAreas", "0.3"), {ImageEditorQuickMaskOverlayTarget::selectedAreas, {0, 0.5, 1, 0.25}, 0.3}},
        {json("maskedAreas", "0"), {ImageEditorQuickMaskOverlayTarget::maskedAreas, {0, 0.5, 1, 0.25}, 0.05}},
        {json("maskedAreas", "3"), {ImageEditorQuickMaskOverlayTarget::maskedAreas, {0, 0.5, 1, 0.25}, 1}},
        {json("everything", "0.3"), QuickMask::defaultValue()},
        {R"({"target": "maskedAreas", "opacity": 0.3})", QuickMask::defaultValue()},
        {R"({"target": "maskedAreas", "color": {"red": 1, "green": 0, "blue": 0}, "opacity": 0.3})",
         QuickMask::defaultValue()},
    };
    for (const auto& c : cases) {
        storeJson(QuickMask::defaultsKey, c.json);
        EXPECT_EQ(QuickMask::load(defaults), c.expected) << c.json.constData();
    }
    EXPECT_EQ(QuickMask::defaultValue(),
              (QuickMask{ImageEditorQuickMaskOverlayTarget::maskedAreas, {1, 0, 0, 1}, 0.5}));
}

TEST_F(PreferenceRecords, ARecordThatCannotBeEncodedStoresNothingAndKeepsThePreviousData)
{
    using QuickMask = ImageEditorQuickMaskPreferences;
    const QuickMask good{ImageEditorQuickMaskOverlayTarget::selectedAreas, {0, 1, 0, 1}, 0.7};
    QuickMask::store(defaults, good);
    // The NaN sits in the colour and is not replaced, unlike in the brush record, so encoding
    // fails. The store must then be left alone, because writing an empty value would lose the
    // earlier record.
    QuickMask::store(defaults, {ImageEditorQuickMaskOverlayTarget::maskedAreas, {std::nan(""), 0, 0, 1}, 0.5});
    EXPECT_EQ(QuickMask::load(defaults), good);
    // The infinity is inside an array, so the check has to look into containers and not only at a
    // plain number.
    EXPECT_FALSE(isFiniteJson(QJsonArray{1, std::numeric_limits<double>::infinity()}));
}

ImageEditorBrushPreset preset(const QString& id, double size = 18)
{
    ImageEditorBrushPreset result;
    result.id = id;
    result.name = u"Preset "_s + id;
    result.size = size;
    return result;
}

// Encodes the presets as given, without going through save, so a test can store repeated ids,
// missing ids or sizes out of range. An empty selected id leaves the selection unset.
QByteArray brushPresetsJson(const std::vector<ImageEditorBrushPreset>& presets, const QString& selected = {})
{
    ImageEditorBrushPresetPreferences record{presets, std::nullopt};
    if (!selected.isEmpty())
        record.selectedPresetID = selected;
    return QJsonDocument(toJson(record)).toJson(QJsonDocument::Compact);
}

TEST_F(PreferenceRecords, CustomBrushPresetsDropRepeatedIdsBeforeTheLimitAndASelectionOfADroppedPreset)
{
    using Presets = ImageEditorBrushPresetPreferences;
    std::vector<ImageEditorBrushPreset> many;
    for (int i = 0; i < 120; ++i)
        many.push_back(preset(QString::number(i)));
    // Of the presets 0 to 119 the first 100 are kept. The selected 110 is past the cut, so the
    // selection is cleared and does not point at a missing preset.
    storeJson(Presets::defaultsKey, brushPresetsJson(many, u"110"_s));
    Presets loaded = Presets::load(defaults);
    ASSERT_EQ(loaded.presets.size(), 100u);
    EXPECT_EQ(loaded.presets.front().id, u"0"_s);
    EXPECT_EQ(loaded.presets.back().id, u"99"_s);
    EXPECT_EQ(loaded.selectedPresetID, std::nullopt);

    // Presets 2 and 5 share an id: 2 stays, 5 goes, and the rest fit.
    std::vector<ImageEditorBrushPreset> repeated;
    // There are 101 entries and one repeat. Removing the repeat first leaves exactly 100, so 101
    // survives; cutting to 100 first would lose it and its selection. The size 50 marks the second
    // "2" so that the test can tell which one stayed.
    for (int i = 1; i <= 101; ++i)
        repeated.push_back(preset(i == 5 ? u"2"_s : QString::number(i), i == 5 ? 50 : 18));
    storeJson(Presets::defaultsKey, brushPresetsJson(repeated, u"101"_s));
    loaded = Presets::load(defaults);
    ASSERT_EQ(loaded.presets.size(), 100u);
    EXPECT_EQ(loaded.presets[1].id, u"2"_s);
    EXPECT_EQ(loaded.presets[1].size, 18);
    EXPECT_EQ(loaded.presets[4].id, u"6"_s);
    EXPECT_EQ(loaded.selectedPresetID, u"101"_s);

    // Loaded presets are sanitised: in range, named, never built in, with ids.
    ImageEditorBrushPreset wild = preset({}, 500);
    // Everything about this preset needs correcting: size 500, no id, no name and a built-in mark
    // that stored presets may not carry.
    wild.isBuiltIn = true;
    wild.name = std::nullopt;
    storeJson(Presets::defaultsKey, brushPresetsJson({wild, preset({})}));
    loaded = Presets::load(defaults);
    // Both presets came without an id and both stay, so new ids are given before repeats are
    // looked for. Otherwise the second empty id would count as a repeat.
    ASSERT_EQ(loaded.presets.size(), 2u);
    EXPECT_EQ(loaded.presets[0].size, 96);
    EXPECT_FALSE(loaded.presets[0].isBuiltIn);
    EXPECT_TRUE(loaded.presets[0].name.has_value());
    // A new id is a UUID in text form without braces, 36 characters.
    EXPECT_EQ(loaded.presets[0].id.size(), 36);
    EXPECT_NE(loaded.presets[0].id, loaded.presets[1].id);
}

TEST_F(PreferenceRecords, CustomBrushPresetsNeedTheirListAndSkipPresetsThatDoNotDecode)
{
    using Presets = ImageEditorBrushPresetPreferences;
    // In turn: a selection without the list, a preset lacking required fields, a list that is an
    // object, and a preset whose flag is text. The replace in the last one relies on compact JSON,
    // which has no space after the colon.
    for (const QByteArray& json :
         {QByteArray(R"({"selectedPresetID": "a"})"), QByteArray(R"({"presets": [{"id": "a", "size": 3}]})"),
          QByteArray(R"({"presets": {}})"),
          brushPresetsJson({preset(u"a"_s)}).replace(R"("isBuiltIn":false)", R"("isBuiltIn":"no")")}) {
        storeJson(Presets::defaultsKey, json);
        EXPECT_EQ(Presets::load(defaults), Presets{}) << json.constData();
    }

    Presets{{preset(u"a"_s)}, std::nullopt}.save(defaults);
    // An unset selection is left out of the object and not written as null.
    EXPECT_EQ(storedObject(Presets::defaultsKey).keys(), QStringList{u"presets"_s});
    Presets{{preset(u"a"_s)}, u"a"_s}.save(defaults);
    EXPECT_EQ(Presets::load(defaults).selectedPresetID, u"a"_s);
}

TEST_F(PreferenceRecords, UsageListsAreTrimmedDeduplicatedAndRecentsCutToEight)
{
    // Trimming comes before the search for repeats, so " x " and "x" are one entry, and the JSON
    // newline trims to nothing and is dropped. The ten different recent ids are cut to the first
    // eight, a to h.
    storeJson(ImageEditorBrushPresetUsagePreferences::defaultsKey,
              R"({"favoriteIDs": [" x ", "x", "", "\n", "y"],
                  "recentIDs": [" a ", "a", "", "b", "c", "d", "e", "f", "g", "h", "i", "j"]})");
    const auto brushUsage = ImageEditorBrushPresetUsagePreferences::load(defaults);
    EXPECT_EQ(brushUsage.favoriteIDs, (std::vector<QString>{u"x"_s, u"y"_s}));
    EXPECT_EQ(brushUsage.recentIDs,
              (std::vector<QString>{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s}));

    // One list is missing, one holds a number, and one is plain text. In each case the good
    // favourite "x" is given up with the rest of the record.
    for (const QByteArray& json :
         {QByteArray(R"({"favoriteIDs": ["x"]})"), QByteArray(R"({"favoriteIDs": ["x"], "recentIDs": [1]})"),
          QByteArray(R"({"favoriteIDs": "x", "recentIDs": []})")}) {
        storeJson(ImageEditorLayerStylePresetUsagePreferences::defaultsKey, json);
        EXPECT_EQ(ImageEditorLayerStylePresetUsagePreferences::load(defaults),
                  ImageEditorLayerStylePresetUsagePreferences{})
            << json.constData();
    }

    // Saving cleans the lists too, so " p" and "p" are stored as one. The empty recent list is
    // still written, since loading needs both keys.
    ImageEditorLayerStylePresetUsagePreferences::save(defaults, {u" p"_s, u"p"_s}, {});
    EXPECT_EQ(storedObject(ImageEditorLayerStylePresetUsagePreferences::defaultsKey),
              (QJsonObject{{u"favoriteIDs"_s, QJsonArray{u"p"_s}}, {u"recentIDs"_s, QJsonArray{}}}));
    // Each kind keeps a record of its own.
    EXPECT_EQ(ImageEditorBrushPresetUsagePreferences::load(defaults), brushUsage);
}

// A preset keeps its style in the stored project form, so the editor style is converted here. No
// check is made on the id, which lets tests pass repeated or reserved ones.
ImageEditorLayerStylePreset stylePreset(const QString& id, const QString& name)
{
    ImageEditorLayerStyle style;
    style.strokeEnabled = true;
    return {id, name, ImageEditorProjectLayerStyle::make(style)};
}

TEST_F(PreferenceRecords, CustomLayerStylePresetsAreSanitisedDeduplicatedAndLimited)
{
    using Presets = ImageEditorLayerStylePresetPreferences;
    std::vector<ImageEditorLayerStylePreset> stored;
    stored.push_back(stylePreset(u"builtin.softShadow"_s, u"  Mine  "_s));
    stored.push_back(stylePreset(u"A"_s, u"First"_s));
    stored.push_back(stylePreset(u"A"_s, u"Second"_s));
    // Together with the three above this makes 130 entries, or 129 without the second "A". After
    // "Mine" and "First" there is room for 98 more, "0" to "97".
    for (int i = 0; i < 127; ++i)
        stored.push_back(stylePreset(QString::number(i), u"Style"_s));
    storeJson(Presets::defaultsKey, QJsonDocument(toJson(Presets{stored})).toJson());

    const std::vector<ImageEditorLayerStylePreset> loaded = Presets::load(defaults);
    ASSERT_EQ(loaded.size(), 100u);
    // The stored id has the form of a built-in preset's id, so the preset is kept under a new UUID
    // and its name is trimmed.
    EXPECT_FALSE(loaded[0].isBuiltIn());
    EXPECT_EQ(loaded[0].id.size(), 36);
    EXPECT_EQ(loaded[0].name, u"Mine"_s);
    EXPECT_EQ(loaded[1].name, u"First"_s);
    EXPECT_EQ(loaded[2].id, u"0"_s);
    EXPECT_EQ(loaded.back().id, u"97"_s);

    // The style is kept in its normalised stored form.
    EXPECT_EQ(loaded[1].style, ImageEditorProjectLayerStyle::make(loaded[1].layerStyle()));

    // A preset without a style does not decode and is skipped, which leaves the list empty.
    storeJson(Presets::defaultsKey, R"({"presets": [{"id": "A", "name": "x"}]})");
    EXPECT_TRUE(Presets::load(defaults).empty());
}

} // namespace
} // namespace nilt
