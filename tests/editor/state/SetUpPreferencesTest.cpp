/*
 * Checks how stored preferences reach the brush and selection settings at set-up, and when
 * settings are written back. A test puts the records it needs in a temporary store, setUp() loads
 * them and applies them to the two states, and the test then compares the settings and the stored
 * data. Two rules run through it: applying records must not write to the store, and a missing or
 * damaged record must not affect the others.
 */
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorPreferenceRecords.h"
#include "editor/state/ImageEditorBrushSettingsState.h"
#include "editor/state/ImageEditorSelectionSettingsState.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePresetPreferences.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using IDs = std::vector<QString>;

// setUp() with a small s is an ordinary method, not GoogleTest's SetUp() hook. It does not run by
// itself: a test first prepares the store and then calls it.
class SetUpPreferences : public ::testing::Test {
protected:
    // Reads and applies the records as set-up does, with the brush handler
    // installed and persistence off, as it is until set-up ends.
    void setUp()
    {
        // The flag is read when the handler runs, not when it is installed, so the same handler is
        // silent during loading and active later.
        brush.setBrushDynamicsChangeHandler([this] {
            if (persistenceEnabled)
                persistBrushDynamicsPreferences(brush, defaults);
        });
        // The records are read together before any is applied, so nothing done while applying can
        // change what is loaded.
        const ImageEditorPreferenceRecords records = ImageEditorPreferenceRecords::load(defaults);
        applyQuickMaskPreferences(selection, records.quickMask);
        applyPreferenceRecords(brush, records);
        // Has to come last. Switched on earlier, the handler could store a half-applied record
        // while the settings are being filled.
        persistenceEnabled = true;
    }

    // Lists which of seven preference keys exist in the store. The key texts are spelled out here,
    // so they have to follow a rename by hand, or the empty-store test would pass without looking
    // at the new key.
    QStringList storedKeys() const
    {
        QStringList keys;
        for (const QString& key :
             {u"trelm.nilt.imageEditor.quickMaskPreferences"_s, u"trelm.nilt.imageEditor.brushDynamicsPreferences"_s,
              u"trelm.nilt.imageEditor.retouchDynamicsPreferences"_s, u"trelm.nilt.imageEditor.customBrushPresets"_s,
              u"trelm.nilt.imageEditor.brushPresetUsage"_s, u"trelm.nilt.imageEditor.customLayerStylePresets"_s,
              u"trelm.nilt.imageEditor.layerStylePresetUsage"_s}) {
            if (defaults.contains(key))
                keys.append(key);
        }
        return keys;
    }

    // Declared before the store that keeps its file here, so it is built first and removed last.
    QTemporaryDir dir;
    // An INI file in the temporary directory keeps the tests away from the user's own settings.
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)};
    ObservableObject owner;
    ImageEditorBrushSettingsState brush{&owner};
    ImageEditorSelectionSettingsState selection{&owner};
    bool persistenceEnabled = false;
};

// With no records stored, the values after setUp() are the fallbacks, such as brush size 18.
// Loading must not create any of the keys either.
TEST_F(SetUpPreferences, AnEmptyStoreLeavesTheInitialValuesAndWritesNothing)
{
    setUp();
    EXPECT_EQ(brushDynamicsPreferences(brush), ImageEditorBrushDynamicsPreferences::defaults());
    EXPECT_EQ(retouchDynamicsPreferences(brush), ImageEditorRetouchDynamicsPreferences::defaults());
    EXPECT_EQ(brush.brushSize.get(), 18);
    EXPECT_EQ(brush.brushScatterCount.get(), 1);
    EXPECT_TRUE(brush.customBrushPresets.get().empty());
    EXPECT_FALSE(brush.selectedBrushPresetID.get());
    EXPECT_TRUE(brush.favoriteBrushPresetIDs.get().empty() && brush.recentLayerStylePresetIDs.get().empty());
    EXPECT_EQ(selection.quickMaskOverlayColor.get(), (RGBAColor{1, 0, 0, 1}));
    EXPECT_TRUE(storedKeys().isEmpty());
}

// The stored values differ from the initial ones, for example brush size 40 against 18, so a
// record that was not applied would show.
TEST_F(SetUpPreferences, StoredRecordsFillTheSettingsWithoutBeingWrittenBack)
{
    ImageEditorBrushDynamicsPreferences stored;
    stored.brushSize = 40;
    stored.sizeJitter = 30;
    stored.scatterCount = 4;
    stored.paintBlendMode = ImageEditorBlendMode::screen;
    stored.save(defaults);
    ImageEditorRetouchDynamicsPreferences{true, 80}.save(defaults);
    ImageEditorQuickMaskPreferences::store(defaults,
                                           {ImageEditorQuickMaskOverlayTarget::selectedAreas, {0, 0, 1, 1}, 0.25});
    // Taken before setUp() as the reference for checking that loading left the record's bytes
    // alone.
    const QByteArray brushData = *defaults.data(ImageEditorBrushDynamicsPreferences::defaultsKey);

    setUp();
    EXPECT_EQ(brushDynamicsPreferences(brush), stored);
    EXPECT_TRUE(brush.retouchPressureControlsSize.get());
    EXPECT_EQ(brush.retouchPressureSensitivity.get(), 80);
    EXPECT_EQ(selection.quickMaskOverlayTarget.get(), ImageEditorQuickMaskOverlayTarget::selectedAreas);
    EXPECT_EQ(selection.quickMaskOverlayColor.get(), (RGBAColor{0, 0, 1, 1}));
    EXPECT_EQ(selection.quickMaskOverlayOpacity.get(), 0.25);
    EXPECT_EQ(*defaults.data(ImageEditorBrushDynamicsPreferences::defaultsKey), brushData);

    // After set-up, writing a direct setting alone stores nothing; the next
    // write of one of the four stores the whole record, the jitter with it.
    brush.brushSizeJitter = 55;
    EXPECT_EQ(ImageEditorBrushDynamicsPreferences::load(defaults).sizeJitter, 30);
    // Writes 40 over 40: the handler runs on a write even when the value stays the same.
    brush.brushSize = brush.brushSize.get();
    EXPECT_EQ(ImageEditorBrushDynamicsPreferences::load(defaults).sizeJitter, 55);
}

// Usage lists are filtered against the presets that exist, so the custom presets have to be stored
// too; without them CUSTOM and STYLE would be dropped like the unknown ids.
TEST_F(SetUpPreferences, UsageKeepsOnlyIdsOfBuiltInOrCustomPresetsAfterCuttingTheRecents)
{
    ImageEditorBrushPreset custom;
    custom.id = u"CUSTOM"_s;
    custom.name = u"Mine"_s;
    ImageEditorBrushPresetPreferences{{custom}, u"CUSTOM"_s}.save(defaults);
    // The first eight recents include two unknown ids, so six remain even
    // though later stored ids name existing presets.
    const IDs storedRecents{u"built-in-3-px"_s, u"gone-1"_s,         u" CUSTOM "_s,       u"built-in-9-px"_s,
                            u"gone-2"_s,        u"built-in-18-px"_s, u"built-in-36-px"_s, u"built-in-72-px"_s,
                            u"CUSTOM2"_s,       u"built-in-3-px"_s};
    // Of the first eight recents, gone-1 and gone-2 fall out and the padded CUSTOM loses its
    // spaces, which gives 8 - 2 = 6. CUSTOM2 and the second built-in-3-px lie behind the cut and
    // do not move up.
    ImageEditorBrushPresetUsagePreferences::save(defaults, {u"gone"_s, u"built-in-18-px"_s, u"CUSTOM"_s},
                                                 storedRecents);
    const QByteArray storedUsage = *defaults.data(ImageEditorBrushPresetUsagePreferences::defaultsKey);

    ImageEditorLayerStylePresetPreferences::save(
        {{u"STYLE"_s, u"Style"_s, ImageEditorProjectLayerStyle::make(ImageEditorLayerStyle())}}, defaults);
    // The two lists hold different ids in a different order, so mixing up favourites and recents
    // would show.
    ImageEditorLayerStylePresetUsagePreferences::save(
        defaults, {u"builtin.sticker"_s, u"builtin.nothing"_s, u"STYLE"_s}, {u"STYLE"_s, u"builtin.neonGlow"_s});

    setUp();
    EXPECT_EQ(brush.selectedBrushPresetID.get(), u"CUSTOM"_s);
    // Filtering keeps the stored order of the ids that remain.
    EXPECT_EQ(brush.favoriteBrushPresetIDs.get(), (IDs{u"built-in-18-px"_s, u"CUSTOM"_s}));
    EXPECT_EQ(brush.recentBrushPresetIDs.get(), (IDs{u"built-in-3-px"_s, u"CUSTOM"_s, u"built-in-9-px"_s,
                                                     u"built-in-18-px"_s, u"built-in-36-px"_s, u"built-in-72-px"_s}));
    EXPECT_EQ(brush.favoriteLayerStylePresetIDs.get(), (IDs{u"builtin.sticker"_s, u"STYLE"_s}));
    EXPECT_EQ(brush.recentLayerStylePresetIDs.get(), (IDs{u"STYLE"_s, u"builtin.neonGlow"_s}));
    // The stored record keeps the unknown ids until it is next written.
    EXPECT_EQ(*defaults.data(ImageEditorBrushPresetUsagePreferences::defaultsKey), storedUsage);
}

// One unreadable record must not cost the user the others: brush size falls back to 18, while the
// retouch sensitivity of 10 and the favourite still come from their own records.
TEST_F(SetUpPreferences, EachRecordFallsBackOnItsOwn)
{
    // Text that does not parse as JSON, written straight to the key instead of through the
    // record's save().
    defaults.setData(ImageEditorBrushDynamicsPreferences::defaultsKey, "{broken");
    ImageEditorRetouchDynamicsPreferences{true, 10}.save(defaults);
    ImageEditorBrushPresetUsagePreferences::save(defaults, {u"built-in-9-px"_s}, {});
    setUp();
    EXPECT_EQ(brush.brushSize.get(), 18);
    EXPECT_EQ(brush.retouchPressureSensitivity.get(), 10);
    EXPECT_EQ(brush.favoriteBrushPresetIDs.get(), IDs{u"built-in-9-px"_s});
}

// Runs without setUp(), so no change handler is installed and the two explicit calls do the
// storing.
TEST_F(SetUpPreferences, PersistingCustomPresetsKeepsTheSelectionOnlyWhenItIsCustom)
{
    ImageEditorBrushPreset custom;
    custom.id = u"CUSTOM"_s;
    brush.customBrushPresets = {custom};
    brush.selectedBrushPresetID = u"built-in-9-px"_s;
    persistCustomBrushPresets(brush, defaults);
    // A selected built-in preset is stored as no selection; a selected custom preset, tried next,
    // keeps its id.
    EXPECT_FALSE(ImageEditorBrushPresetPreferences::load(defaults).selectedPresetID);
    brush.selectedBrushPresetID = u"CUSTOM"_s;
    persistCustomBrushPresets(brush, defaults);
    EXPECT_EQ(ImageEditorBrushPresetPreferences::load(defaults).selectedPresetID, u"CUSTOM"_s);
}

} // namespace
} // namespace nilt
