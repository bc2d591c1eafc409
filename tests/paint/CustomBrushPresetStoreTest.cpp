// The stored library of the user's own brush presets survives an entry
// that no longer decodes.
#include "editor/paint/ImageEditorBrushPresetPreferences.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using Presets = ImageEditorBrushPresetPreferences;

// Fields other than id and name keep their defaults, so presets in these tests differ by those two
// alone.
ImageEditorBrushPreset preset(const QString& id)
{
    ImageEditorBrushPreset result;
    result.id = id;
    result.name = u"Preset "_s + id;
    return result;
}

class CustomBrushPresetStore : public ::testing::Test {
protected:
    // The JSON of presets a, b and c, with b's entry replaced by `middle`.
    QByteArray storedWithMiddle(const QJsonValue& middle, const QString& selected)
    {
        QJsonObject object = toJson(Presets{{preset(u"a"_s), preset(u"b"_s), preset(u"c"_s)}, selected});
        // QJsonArray has value semantics: this is a copy, and the changed entry reaches the object
        // only through the insert below.
        QJsonArray entries = object.value(u"presets"_s).toArray();
        entries[1] = middle;
        object.insert(u"presets"_s, entries);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    // Declared before the settings so that the folder exists when they open their file and is
    // removed after they are destroyed.
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
};

TEST_F(CustomBrushPresetStore, AnEntryThatDoesNotDecodeIsLeftOutAndTheOthersStay)
{
    // A complete preset with one field spoiled, so the wrong type is the sole reason for it to be
    // left out.
    QJsonObject wrongType = toJson(preset(u"b"_s));
    wrongType.insert(u"size"_s, u"large"_s);
    const struct {
        const char* what;
        QJsonValue middle;
    } cases[] = {
        {"a value of the wrong type", wrongType},
        {"required fields missing", QJsonObject{{u"id"_s, u"b"_s}}},
        {"not an object", QJsonValue(42)},
        {"null", QJsonValue()},
    };
    for (const auto& c : cases) {
        defaults.setData(Presets::defaultsKey, storedWithMiddle(c.middle, u"c"_s));
        const Presets loaded = Presets::load(defaults);
        ASSERT_EQ(loaded.presets.size(), 2u) << c.what;
        // Loading gives presets in their sanitized form, so the expected ones are sanitized too.
        EXPECT_EQ(loaded.presets[0], preset(u"a"_s).sanitized()) << c.what;
        EXPECT_EQ(loaded.presets[1], preset(u"c"_s).sanitized()) << c.what;
        // The selection is held by id, so it still names c although c moved from index 2 to 1.
        EXPECT_EQ(loaded.selectedPresetID, u"c"_s) << c.what;
    }
}

TEST_F(CustomBrushPresetStore, ASelectionOfTheEntryLeftOutIsDroppedAndSavingKeepsTheGoodPresets)
{
    // The selected preset is the one that fails to decode; keeping its id would point at a preset
    // that is not in the list.
    defaults.setData(Presets::defaultsKey, storedWithMiddle(QJsonValue(u"broken"_s), u"b"_s));
    const Presets loaded = Presets::load(defaults);
    EXPECT_EQ(loaded.selectedPresetID, std::nullopt);

    // The next save, as after any change in the window, writes the two
    // good presets back rather than an empty library.
    loaded.save(defaults);
    const Presets reloaded = Presets::load(defaults);
    ASSERT_EQ(reloaded.presets.size(), 2u);
    EXPECT_EQ(reloaded.presets[0].id, u"a"_s);
    EXPECT_EQ(reloaded.presets[1].id, u"c"_s);
}

TEST_F(CustomBrushPresetStore, AListThatIsNoArrayStillGivesNoPresets)
{
    defaults.setData(Presets::defaultsKey, R"({"presets": {"a": 1}, "selectedPresetID": "a"})");
    // The selected id decodes well by itself but is dropped too, since the result must equal a
    // default library.
    EXPECT_EQ(Presets::load(defaults), Presets{});
}

} // namespace
} // namespace nilt
