/*
 * Builds one flat list of menu rows from the model's presets as they stand at the time of the
 * call. Preset sections come first, then the general preset commands, then those that need a
 * selected preset, and a last pass moves the command ids under this menu's own prefix. Stars,
 * checks and the favourite title are fixed while the list is built, whereas the closures keep the
 * raw model pointer and run later, so the model must be non-null and outlive the rows.
 */
#include "commands/NiltBrushPresetMenuItems.h"

#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorBrushPresetManager.h"
#include "paint/ImageEditorBrushPresetRenaming.h"
#include "paint/ImageEditorBrushPresets.h"

#include <optional>

namespace nilt {
namespace {

using namespace menu_items;

// A preset row: its name, a star when it is a favourite, a check when the
// brush settings match it.
NiltMenuItem brushPresetRow(ImageEditorViewModel* model, const ImageEditorBrushPreset& preset, const QString& section,
                            const std::optional<ImageEditorBrushPreset>& matching)
{
    // The row holds its own copy of the preset, so choosing it applies the values present when the
    // row was made. The title key is empty because the name comes from the preset, through
    // literalTitle below.
    NiltMenuItem row = action("", [model, preset] { applyBrushPreset(*model, preset); });
    // One preset can be listed in several sections, so the section name is part of the id: a
    // built-in preset that is also a favourite gets one id under `presets.favorite.` and another
    // under `presets.builtIn.`.
    row.id = QStringLiteral("imageEditor.menu.window.brushes.presets.") + section + QLatin1Char('.') + preset.id;
    row.literalTitle = preset.displayName();
    if (isBrushPresetFavorite(*model, preset.id))
        row.literalTitle += QStringLiteral("  ★");
    if (matching && matching->id == preset.id)
        row.literalTitle += QStringLiteral("  ✓");
    return row;
}

} // namespace

std::vector<NiltMenuItem> brushPresetMenuItems(NiltCommandContext* context, ImageEditorViewModel* model)
{
    std::vector<NiltMenuItem> items;
    // Looked up once for the whole list and compared by id, so the check lands on the matching
    // preset in each section that lists it.
    const std::optional<ImageEditorBrushPreset> matching = matchingBrushPreset(*model);
    const auto addSection = [&](const char* header, const QString& name,
                                const std::vector<ImageEditorBrushPreset>& presets, bool always) {
        // An empty section is left out together with its header unless `always` is set. The
        // built-in section sets it, so the divider after the sections never opens the list.
        if (presets.empty() && !always)
            return;
        items.push_back(sectionHeader(header));
        for (const ImageEditorBrushPreset& preset : presets)
            items.push_back(brushPresetRow(model, preset, name, matching));
    };
    addSection("imageEditor.brushPreset.favoriteSection", QStringLiteral("favorite"), favoriteBrushPresets(*model),
               false);
    addSection("imageEditor.brushPreset.recentSection", QStringLiteral("recent"), recentBrushPresets(*model), false);
    addSection("imageEditor.brushPreset.builtInSection", QStringLiteral("builtIn"),
               ImageEditorBrushPreset::builtInPresets(), true);
    addSection("imageEditor.brushPreset.customSection", QStringLiteral("custom"), model->brush.customBrushPresets.get(),
               false);
    items.push_back(divider());
    items.push_back(action("imageEditor.action.brushSettingsReset", [model] { resetBrushSettings(*model); }));
    items.push_back(action("imageEditor.action.brushPresetCreate", [model] { createBrushPreset(*model); }));
    items.push_back(action("imageEditor.action.brushPresetImport", [model] {
        presentBrushPresetImportPanel(*model, ImageEditorBrushPresetLibraryInspectionMode::append);
    }));
    items.push_back(action(
        "imageEditor.action.brushPresetExportAll", [model] { exportBrushPresets(*model, std::nullopt); },
        [model] { return !model->brush.customBrushPresets.get().empty(); }));
    items.push_back(action("imageEditor.action.brushPresetManage",
                           [model] { model->documentLevel.isBrushPresetManagerPresented = true; }));
    if (const std::optional<ImageEditorBrushPreset> selected = selectedBrushPreset(*model)) {
        // The state is asked again when chosen.
        NiltMenuItem favorite = action(
            "", [model, id = selected->id] { setBrushPresetFavorite(*model, id, !isBrushPresetFavorite(*model, id)); });
        // The action was made with an empty key because its title varies, so the id is set by
        // hand. It is the same for both titles and needs the `imageEditor.action.` prefix for the
        // pass at the end to pick it up.
        favorite.id = QStringLiteral("imageEditor.action.brushPresetFavoriteToggle");
        favorite.titleKey = isBrushPresetFavorite(*model, selected->id)
                                ? QStringLiteral("imageEditor.action.brushPresetUnfavorite")
                                : QStringLiteral("imageEditor.action.brushPresetFavorite");
        items.push_back(std::move(favorite));
    }
    // Export and delete keep the preset the menu was built for; the others
    // act on the preset selected when they run.
    if (const std::optional<ImageEditorBrushPreset> custom = selectedCustomBrushPreset(*model)) {
        // Copied out because `custom` ends with this block while the closures live on in the rows.
        const QString id = custom->id;
        items.push_back(action("imageEditor.action.brushPresetExport",
                               [model, id] { exportBrushPresets(*model, std::vector<QString>{id}); }));
        items.push_back(
            action("imageEditor.action.brushPresetRename", [context] { context->renameSelectedBrushPreset(); }));
        items.push_back(action("imageEditor.action.brushPresetUpdate", [model] { updateSelectedBrushPreset(*model); }));
        items.push_back(action(
            "imageEditor.action.brushPresetRevert", [model] { revertToSelectedBrushPreset(*model); },
            [model] { return canRevertSelectedBrushPreset(*model); }));
        items.push_back(
            action("imageEditor.action.brushPresetDuplicate", [model] { duplicateSelectedBrushPreset(*model); }));
        items.push_back(action(
            "imageEditor.action.brushPresetMoveUp", [model] { moveSelectedBrushPresetUp(*model); },
            [model] { return canMoveSelectedBrushPresetUp(*model); }));
        items.push_back(action(
            "imageEditor.action.brushPresetMoveDown", [model] { moveSelectedBrushPresetDown(*model); },
            [model] { return canMoveSelectedBrushPresetDown(*model); }));
        items.push_back(action("imageEditor.action.brushPresetDelete", [model, id] { deleteBrushPreset(*model, id); }));
    }
    // Only the part after the last dot is kept: `imageEditor.action.brushPresetExport` becomes
    // `imageEditor.menu.window.brushes.brushPresetExport`. Preset rows already start with
    // `imageEditor.menu.`, so the prefix test passes over them and a dot inside a preset's id is
    // never cut. Title keys are not touched.
    for (NiltMenuItem& item : items) {
        if (item.kind == NiltMenuItemKind::action && item.id.startsWith(QLatin1String("imageEditor.action.")))
            item.id = QStringLiteral("imageEditor.menu.window.brushes.") + item.id.section(QLatin1Char('.'), -1);
    }
    return items;
}

} // namespace nilt
