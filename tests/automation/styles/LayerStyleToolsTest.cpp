/*
 * Exercises the nilt.layer.style tool, whose action argument selects between clipboard and
 * visibility commands on the layers and commands on style presets. Tests change the selected
 * layer's style directly where they need one, call an action, and check the answer, the error text
 * or the history count. Preset tests build on their own earlier calls: ids returned by create or
 * duplicate are fed into later actions, so the order of steps matters. The final test takes
 * presets through a file in a temporary folder.
 */
#include "automation/styles/AutomationStylesSupport.h"

#include "automation/NiltAutomationLayerStyleTools.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "support/ViewModelTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::array;
using test::callError;
using test::callTool;
using test::historyCount;
using test::object;

// Presets persist in the preferences: every test gets a store of its own.
struct LayerStyleToolTest : ::testing::Test {
    test::ViewModelFixture fixture{u"Card.png"_s, 40, 30};
    ImageEditorViewModel& model() { return fixture.model(); }

    NiltAutomationResult<NiltJSONValue> style(NiltJSONObject arguments)
    {
        return callTool(u"nilt.layer.style"_s, arguments, model());
    }
    QString styleError(NiltJSONObject arguments) { return callError(u"nilt.layer.style"_s, arguments, model()); }

    // The selected layer's style changed directly, as a loaded file would.
    void editSelectedStyle(const std::function<void(ImageEditorLayerStyle&)>& change)
    {
        // Walks all layers and changes the one with the selected id. If none matches, the callback
        // is not run and the document keeps its styles.
        fixture.editDocument([&](ImageEditorDocument& document) {
            for (ImageEditorLayer& layer : document.layers.editAll()) {
                if (layer.id == document.selectedLayerID)
                    change(layer.style.edit());
            }
        });
    }
    // Dereferences the answer without checking it, which relies on presetList succeeding even when
    // there are no custom presets; it then returns an empty array.
    NiltJSONArray customPresets() { return array(*style({{u"action"_s, u"presetList"_s}})); }
};

TEST_F(LayerStyleToolTest, ActionsSplitOnThePresetPrefix)
{
    // The prefix decides which group reports an unknown name: Copy fails as a layer style action
    // because matching is case-sensitive, while presetNope and the bare word preset fail as preset
    // actions.
    const std::pair<NiltJSONObject, QString> cases[] = {
        {{}, u"Invalid argument: Missing string argument: action"_s},
        {{{u"action"_s, 7}}, u"Invalid argument: Missing string argument: action"_s},
        {{{u"action"_s, u"Copy"_s}}, u"Invalid argument: Unknown layer style action"_s},
        {{{u"action"_s, u"presetNope"_s}}, u"Invalid argument: Unknown layer style preset action"_s},
        {{{u"action"_s, u"preset"_s}}, u"Invalid argument: Unknown layer style preset action"_s},
        // Arguments are read before any lookup.
        {{{u"action"_s, u"presetApply"_s}}, u"Invalid argument: Missing string argument: id"_s},
        {{{u"action"_s, u"presetFavorite"_s}, {u"id"_s, u"x"_s}},
         u"Invalid argument: Missing boolean argument: favorite"_s},
    };
    for (const auto& [arguments, message] : cases)
        EXPECT_EQ(styleError(arguments), message);
}

TEST_F(LayerStyleToolTest, ClipboardAndVisibilityActionsReportRealChanges)
{
    // Baseline for both history checks below: the refused calls must leave it as it is, and the
    // successful ones must raise it by an exact number.
    const qsizetype before = historyCount(model());
    // Nothing has been copied and the layer has no effects yet, so each action finds no work. That
    // is reported as an error, not as a success with a count of zero.
    EXPECT_EQ(styleError({{u"action"_s, u"paste"_s}}), u"No selected editable layer needs the copied style"_s);
    EXPECT_EQ(styleError({{u"action"_s, u"clear"_s}}), u"No selected editable layer has a configured style"_s);
    EXPECT_EQ(styleError({{u"action"_s, u"hideAll"_s}}), u"No layer effect visibility state needs to change"_s);
    EXPECT_EQ(historyCount(model()), before);

    // Gives the layer something to copy, hide and clear. This direct edit adds no history entry,
    // which the total at the end depends on.
    editSelectedStyle([](ImageEditorLayerStyle& style) { style.shadowEnabled = true; });
    const auto copied = style({{u"action"_s, u"copy"_s}});
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, NiltJSONValue(NiltJSONObject{
                           {u"copied"_s, true},
                           {u"sourceLayerId"_s, automationUUIDText(*model().document.get().selectedLayerID)}}));
    // The source layer itself never counts as needing its own style.
    EXPECT_EQ(styleError({{u"action"_s, u"paste"_s}}), u"No selected editable layer needs the copied style"_s);

    EXPECT_EQ(style({{u"action"_s, u"hideSelected"_s}}), NiltJSONValue(NiltJSONObject{{u"hiddenLayerCount"_s, 1}}));
    // The only styled layer is already hidden, so hiding everything has nothing left to do.
    // Showing all then finds exactly that one layer.
    EXPECT_EQ(styleError({{u"action"_s, u"hideAll"_s}}), u"No layer effect visibility state needs to change"_s);
    EXPECT_EQ(style({{u"action"_s, u"showAll"_s}}), NiltJSONValue(NiltJSONObject{{u"shownLayerCount"_s, 1}}));
    EXPECT_EQ(style({{u"action"_s, u"clear"_s}}), NiltJSONValue(NiltJSONObject{{u"clearedLayerCount"_s, 1}}));
    // The three entries come from hideSelected, showAll and clear. Copying changes no layer and
    // adds none, and neither do the refused calls.
    EXPECT_EQ(historyCount(model()), before + 3);
}

TEST_F(LayerStyleToolTest, PresetListsDescribeEachPreset)
{
    // The built-in presets are not part of presetList; they come from presetCatalog, whose length
    // is compared with the catalog itself.
    EXPECT_TRUE(customPresets().empty());
    const auto catalog = style({{u"action"_s, u"presetCatalog"_s}});
    ASSERT_TRUE(catalog);
    ASSERT_EQ(array(*catalog).size(), ImageEditorLayerStyleBuiltInPresetCatalog::presets().size());
    for (const NiltJSONValue& preset : array(*catalog))
        EXPECT_EQ(object(preset).at(u"builtIn"_s), NiltJSONValue(true));

    // The layer is still plain, so there is no style to save. The same message also covers a full
    // preset list, so it does not tell a caller which of the two conditions failed.
    EXPECT_EQ(
        styleError({{u"action"_s, u"presetCreate"_s}}),
        u"Invalid argument: A configured layer style is required and the custom preset limit must not be reached"_s);
    editSelectedStyle([](ImageEditorLayerStyle& style) {
        style.shadowEnabled = true;
        style.bevelEnabled = true;
        style.effectScale = 0.5;
    });
    // A name that is not a text is no name.
    const auto created = style({{u"action"_s, u"presetCreate"_s}, {u"name"_s, 5}});
    ASSERT_TRUE(created);
    ASSERT_EQ(array(*created).size(), 1u);
    const NiltJSONObject preset = object(array(*created)[0]);
    // The title is compared with the stored preset instead of a fixed text, since the number 5 was
    // ignored and the name was chosen by the editor.
    EXPECT_EQ(preset.at(u"title"_s), NiltJSONValue(model().brush.customLayerStylePresets.get()[0].name));
    EXPECT_NE(preset.at(u"title"_s), NiltJSONValue(u"5"_s));
    EXPECT_EQ(preset.at(u"builtIn"_s), NiltJSONValue(false));
    // The new preset is active because the layer carries the style it was made from. It is not
    // recent, since creating a preset does not count as applying it.
    EXPECT_EQ(preset.at(u"active"_s), NiltJSONValue(true));
    EXPECT_EQ(preset.at(u"favorite"_s), NiltJSONValue(false));
    EXPECT_EQ(preset.at(u"recent"_s), NiltJSONValue(false));
    EXPECT_EQ(preset.at(u"effectsEnabled"_s), NiltJSONValue(true));
    // The style holds the factor 0.5, while the answer gives a percentage: 0.5 * 100 = 50.
    EXPECT_EQ(preset.at(u"effectScale"_s), NiltJSONValue(50));
    // Only effects that are switched on are listed, here the two enabled above.
    EXPECT_EQ(preset.at(u"effects"_s), NiltJSONValue(NiltJSONArray{u"shadow"_s, u"bevel"_s}));

    const NiltJSONValue id = preset.at(u"id"_s);
    const auto favorites = style({{u"action"_s, u"presetFavorite"_s}, {u"id"_s, id}, {u"favorite"_s, true}});
    ASSERT_TRUE(favorites);
    ASSERT_EQ(array(*favorites).size(), 1u);
    EXPECT_EQ(object(array(*favorites)[0]).at(u"favorite"_s), NiltJSONValue(true));
    // The other arguments are valid, so the unknown id alone causes this error, which repeats the
    // id back to the caller.
    EXPECT_EQ(styleError({{u"action"_s, u"presetFavorite"_s}, {u"id"_s, u"gone"_s}, {u"favorite"_s, true}}),
              u"Not found: Layer style preset gone"_s);

    const QString builtIn = ImageEditorLayerStyleBuiltInPresetCatalog::presets().front().id;
    ASSERT_TRUE(style({{u"action"_s, u"presetApply"_s}, {u"id"_s, builtIn}}));
    const auto recent = style({{u"action"_s, u"presetRecent"_s}});
    ASSERT_TRUE(recent);
    // Only the applied built-in preset is recent. The custom preset made earlier in this test is
    // absent, although it was created and marked as a favorite.
    ASSERT_EQ(array(*recent).size(), 1u);
    EXPECT_EQ(object(array(*recent)[0]).at(u"id"_s), NiltJSONValue(builtIn));
    EXPECT_EQ(object(array(*recent)[0]).at(u"active"_s), NiltJSONValue(true));
    // Applying the built-in preset replaced the layer's style, so the custom preset stops being
    // the active one.
    EXPECT_EQ(object(customPresets()[0]).at(u"active"_s), NiltJSONValue(false));
}

TEST_F(LayerStyleToolTest, PresetEditsOnlyTouchCustomPresets)
{
    const QString builtIn = ImageEditorLayerStyleBuiltInPresetCatalog::presets().front().id;
    // The id exists in the catalog, yet deletion reports it as not found, because edits look among
    // custom presets only.
    EXPECT_EQ(styleError({{u"action"_s, u"presetDelete"_s}, {u"id"_s, builtIn}}),
              u"Not found: Layer style preset "_s + builtIn);
    EXPECT_EQ(styleError({{u"action"_s, u"presetApply"_s}, {u"id"_s, u"missing"_s}}),
              u"Not found: Layer style preset missing"_s);

    // Duplicating a built-in preset gives a custom copy, twice with a number.
    ASSERT_TRUE(style({{u"action"_s, u"presetDuplicate"_s}, {u"id"_s, builtIn}}));
    const auto twice = style({{u"action"_s, u"presetDuplicate"_s}, {u"id"_s, builtIn}});
    ASSERT_TRUE(twice);
    ASSERT_EQ(array(*twice).size(), 2u);
    const NiltJSONObject first = object(array(*twice)[0]);
    const NiltJSONObject second = object(array(*twice)[1]);
    EXPECT_EQ(first.at(u"builtIn"_s), NiltJSONValue(false));
    // Both copies come from the same preset, so their titles must be made distinct for a user to
    // tell them apart in the list.
    EXPECT_NE(first.at(u"title"_s), second.at(u"title"_s));

    // A name of spaces alone counts as blank. The next call sends a usable name with a built-in id
    // and gets the same message, so this text covers both reasons for refusal.
    EXPECT_EQ(styleError({{u"action"_s, u"presetRename"_s}, {u"id"_s, first.at(u"id"_s)}, {u"name"_s, u"  "_s}}),
              u"Invalid argument: Preset name must not be blank and the preset must exist"_s);
    EXPECT_EQ(styleError({{u"action"_s, u"presetRename"_s}, {u"id"_s, builtIn}, {u"name"_s, u"Mine"_s}}),
              u"Invalid argument: Preset name must not be blank and the preset must exist"_s);
    const auto renamed =
        style({{u"action"_s, u"presetRename"_s}, {u"id"_s, second.at(u"id"_s)}, {u"name"_s, u" Glow \n"_s}});
    ASSERT_TRUE(renamed);
    // The space at the front and the space and line break at the end are removed before storing.
    // The preset also keeps its place at index 1.
    EXPECT_EQ(object(array(*renamed)[1]).at(u"title"_s), NiltJSONValue(u"Glow"_s));

    EXPECT_EQ(styleError({{u"action"_s, u"presetMove"_s}, {u"id"_s, second.at(u"id"_s)}, {u"direction"_s, u"Top"_s}}),
              u"Invalid argument: Unknown preset or move direction"_s);
    // The first preset is already at the top. Unlike the visibility actions, a move that changes
    // nothing still succeeds and returns the list in its existing order.
    const auto unchanged =
        style({{u"action"_s, u"presetMove"_s}, {u"id"_s, first.at(u"id"_s)}, {u"direction"_s, u"top"_s}});
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(object(array(*unchanged)[0]).at(u"id"_s), first.at(u"id"_s));
    const auto moved =
        style({{u"action"_s, u"presetMove"_s}, {u"id"_s, second.at(u"id"_s)}, {u"direction"_s, u"up"_s}});
    ASSERT_TRUE(moved);
    // Moving the second of two presets up by one place makes it the first, so the ids change
    // places in the returned list.
    EXPECT_EQ(object(array(*moved)[0]).at(u"id"_s), second.at(u"id"_s));

    const auto deleted = style({{u"action"_s, u"presetDelete"_s}, {u"id"_s, second.at(u"id"_s)}});
    ASSERT_TRUE(deleted);
    ASSERT_EQ(array(*deleted).size(), 1u);
    EXPECT_EQ(object(array(*deleted)[0]).at(u"id"_s), first.at(u"id"_s));
}

TEST_F(LayerStyleToolTest, LibraryFilesExportPreviewAndImport)
{
    // The folder and the files written to it are removed when this object goes out of scope, so it
    // must live until the last tool call that uses the path.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"styles.niltstyles"_s);
    // Without an id the export takes the custom presets, and there are none yet. Passing an id
    // below exports that single preset, even a built-in one.
    EXPECT_EQ(styleError({{u"action"_s, u"presetExport"_s}, {u"path"_s, path}}),
              u"Invalid argument: Layer style preset export failed: "_s
                  + L10n::string(u"imageEditor.status.layerStylePresetLibraryEmpty"_s));

    const QString builtIn = ImageEditorLayerStyleBuiltInPresetCatalog::presets().front().id;
    ASSERT_TRUE(style({{u"action"_s, u"presetExport"_s}, {u"path"_s, path}, {u"id"_s, builtIn}}));
    const auto preview = style({{u"action"_s, u"presetImportPreview"_s}, {u"path"_s, path}});
    ASSERT_TRUE(preview);
    // The four outcome counts add up to the total: 1 importable + 0 duplicates + 0 over capacity +
    // 0 skipped = 1. The title in the file is still the one from the catalog.
    EXPECT_EQ(*preview,
              NiltJSONValue(NiltJSONObject{
                  {u"total"_s, 1},
                  {u"importable"_s, 1},
                  {u"duplicates"_s, 0},
                  {u"capacitySkipped"_s, 0},
                  {u"skipped"_s, 0},
                  {u"items"_s, NiltJSONArray{NiltJSONObject{
                                   {u"index"_s, 0},
                                   {u"title"_s, ImageEditorLayerStyleBuiltInPresetCatalog::presets().front().name},
                                   {u"outcome"_s, u"importable"_s}}}},
              }));
    // Neither the export nor the preview may add a preset; only the import below does.
    EXPECT_TRUE(customPresets().empty());

    const auto imported = style({{u"action"_s, u"presetImport"_s}, {u"path"_s, path}});
    ASSERT_TRUE(imported);
    ASSERT_EQ(array(*imported).size(), 1u);
    // An imported built-in preset becomes a custom one under a new id.
    EXPECT_EQ(object(array(*imported)[0]).at(u"builtIn"_s), NiltJSONValue(false));
    // Previewing the same file after the import moves its one item from importable to duplicate,
    // so the preview judges the file against the presets held at that moment.
    const auto again = style({{u"action"_s, u"presetImportPreview"_s}, {u"path"_s, path}});
    ASSERT_TRUE(again);
    EXPECT_EQ(object(*again).at(u"duplicates"_s), NiltJSONValue(1));
    EXPECT_EQ(object(*again).at(u"importable"_s), NiltJSONValue(0));

    // This file was never written. Only the start of the message is compared, so further detail
    // after the localized text does not break the test.
    EXPECT_TRUE(styleError({{u"action"_s, u"presetImport"_s}, {u"path"_s, folder.filePath(u"none"_s)}})
                    .startsWith(u"Invalid argument: Layer style preset import failed: "_s
                                + L10n::string(u"imageEditor.status.layerStylePresetFileInvalid"_s)));
}

} // namespace
} // namespace nilt
