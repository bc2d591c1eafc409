/*
 * Turns layer style commands and presets into plain menu rows bound to one editor model.
 * presetItems() takes a snapshot of the preset lists and of the matching preset, and presetItem()
 * makes a row of each listing; layerStyleMenuItems() nests that same list among the style
 * commands. Titles, stars and check marks are fixed when the rows are built, so a change shows
 * only after a new build, while availability and thumbnails are worked out later by closures.
 * Those closures hold the model as a raw pointer, so it must be non-null and outlive the rows.
 */
#include "commands/NiltLayerStyleMenuItems.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStylePresetLibrary.h"
#include "styles/ImageEditorLayerStylePresetPreviewRenderer.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <QImage>

#include <array>
#include <optional>
#include <tuple>
#include <utility>

namespace nilt {
namespace {

using namespace menu_items;

// Availability and actions read the model at the moment they are asked, so
// a shortcut or a menu kept open across a change still acts on what is
// there now.
std::function<bool()> when(ImageEditorViewModel* model, bool (*predicate)(const ImageEditorViewModel&))
{
    // Only the two pointers are copied; the model is dereferenced at each ask, not here.
    return [model, predicate] { return predicate(*model); };
}

// A preset listed again among the favourites or recents gets an id of that
// section, so that ids stay unique within the menu.
NiltMenuItem presetItem(ImageEditorViewModel* model, const ImageEditorLayerStylePreset& preset,
                        const std::optional<ImageEditorLayerStylePreset>& match, const QString& section = {})
{
    // All preset rows pass action() the same key, so the id it sets cannot tell them apart and is
    // replaced below. The closure holds its own copy of the preset: the row applies the preset as
    // it was when the menu was built, even if the library has changed since.
    NiltMenuItem item = action(
        "", [model, preset] { applyLayerStylePreset(*model, preset); }, when(model, hasLayerStyleTargets));
    // A preset with id "x" becomes imageEditor.layerStylePreset.favorite.x among the favourites,
    // imageEditor.layerStylePreset.recent.x among the recents, and imageEditor.layerStylePreset.x
    // in its own section.
    item.id = QStringLiteral("imageEditor.layerStylePreset.") + section + preset.id;
    // The name as stored, then the favourite's star.
    item.literalTitle = preset.name;
    // Asked for every listing, so a favourite carries its star in the recents and in its own
    // section too.
    if (isLayerStylePresetFavorite(*model, preset.id))
        item.literalTitle += QStringLiteral("  \u2605");
    // The thumbnail is drawn only when the menu opens, from the cache.
    item.image = [preset] {
        // The picture is fitted inside 24 by 16 without distortion: one of 96 by 48 comes out as
        // 24 by 12, not 24 by 16.
        return ImageEditorLayerStylePresetPreviewRenderer::image(preset).scaled(24, 16, Qt::KeepAspectRatio,
                                                                                Qt::SmoothTransformation);
    };
    // Other rows leave isChecked unset instead of false. A matching preset that is listed in
    // several sections is checked in each of them.
    if (match && match->id == preset.id)
        item.isChecked = true;
    return item;
}

// Shared by both public functions, so the submenu and the separate preset list keep the same rows,
// ids and order.
std::vector<NiltMenuItem> presetItems(ImageEditorViewModel* model)
{
    // Read once, so that the check marks and the delete row further down speak of the same preset.
    const std::optional<ImageEditorLayerStylePreset> match = matchingLayerStylePreset(*model);
    std::vector<NiltMenuItem> items;
    const std::tuple<const char*, QString, std::vector<ImageEditorLayerStylePreset>> usage[] = {
        {"imageEditor.layerStylePreset.favoriteSection", QStringLiteral("favorite."),
         favoriteLayerStylePresets(*model)},
        {"imageEditor.layerStylePreset.recentSection", QStringLiteral("recent."), recentLayerStylePresets(*model)},
    };
    for (const auto& [header, section, presets] : usage) {
        // A favourites or recents section without presets is left out together with its header.
        // The custom section differs: it keeps its header and shows a disabled row.
        if (presets.empty())
            continue;
        items.push_back(sectionHeader(header));
        for (const ImageEditorLayerStylePreset& preset : presets)
            items.push_back(presetItem(model, preset, match, section));
    }
    // Built-in and custom rows pass no section, so their ids stay unique only as long as no custom
    // preset shares an id with a built-in one.
    items.push_back(sectionHeader("imageEditor.layerStylePreset.builtInSection"));
    for (const ImageEditorLayerStylePreset& preset : ImageEditorLayerStyleBuiltInPresetCatalog::presets())
        items.push_back(presetItem(model, preset, match));
    items.push_back(sectionHeader("imageEditor.layerStylePreset.customSection"));
    const auto& custom = model->brush.customLayerStylePresets.get();
    if (custom.empty())
        items.push_back(disabled("imageEditor.layerStylePreset.empty"));
    for (const ImageEditorLayerStylePreset& preset : custom)
        items.push_back(presetItem(model, preset, match));
    items.push_back(divider());
    items.push_back(action(
        "imageEditor.action.layerStylePresetCreate", [model] { (void)createLayerStylePreset(*model, std::nullopt); },
        when(model, canCreateLayerStylePreset)));
    // back() is the row pushed just above, so the symbol has to be set before anything else is
    // pushed.
    items.back().symbol = QStringLiteral("plus");
    // Deletes the preset the menu showed as matching, even if the layer's
    // style changed while the menu was open.
    if (match && !match->isBuiltIn()) {
        // The id is copied because match is a local that is gone by the time the row runs.
        const QString id = match->id;
        // No predicate is needed: the row exists only if a custom preset matched during the build.
        items.push_back(
            action("imageEditor.action.layerStylePresetDelete", [model, id] { deleteLayerStylePreset(*model, id); }));
        items.back().symbol = QStringLiteral("trash");
    }
    items.push_back(divider());
    // The command only raises a flag in the model's state, and it is available whether or not a
    // layer can be styled.
    items.push_back(action("imageEditor.action.layerStylePresetManage",
                           [model] { model->documentLevel.isLayerStylePresetManagerPresented = true; }));
    items.back().symbol = QStringLiteral("slider.horizontal.3");
    return items;
}

} // namespace

std::vector<NiltMenuItem> layerStylePresetMenuItems(ImageEditorViewModel* model) { return presetItems(model); }

std::vector<NiltMenuItem> layerStyleMenuItems(ImageEditorViewModel* model)
{
    // The presets submenu has no predicate, so it opens even without a target layer; its rows
    // answer for themselves, and managing presets stays possible.
    std::vector<NiltMenuItem> items{
        action(
            "imageEditor.action.layerStyleBlendingOptions", [model] { showLayerStyleControls(*model); },
            when(model, hasLayerStyleTargets)),
        submenu("imageEditor.menu.layer.stylePresets", presetItems(model)),
        divider(),
        action(
            "imageEditor.action.layerStyleCopy", [model] { (void)copyLayerStyle(*model); },
            when(model, activeLayerSupportsLayerStyle)),
        action(
            "imageEditor.action.layerStylePaste", [model] { (void)pasteLayerStyle(*model); },
            when(model, canPasteLayerStyle)),
        action(
            "imageEditor.action.layerStyleClear", [model] { (void)clearLayerStyle(*model); },
            when(model, canClearLayerStyle)),
        divider(),
        action(
            "imageEditor.action.layerEffectsHideSelected", [model] { (void)hideSelectedLayerEffects(*model); },
            when(model, canHideSelectedLayerEffects)),
        action(
            "imageEditor.action.layerEffectsShowSelected", [model] { (void)showSelectedLayerEffects(*model); },
            when(model, canShowSelectedLayerEffects)),
        action(
            "imageEditor.action.layerEffectsHideAll", [model] { (void)hideAllLayerEffects(*model); },
            when(model, canHideAllLayerEffects)),
        action(
            "imageEditor.action.layerEffectsShowAll", [model] { (void)showAllLayerEffects(*model); },
            when(model, canShowAllLayerEffects)),
        action(
            "imageEditor.action.layerEffectsScale", [model] { beginLayerEffectsScale(*model); },
            when(model, hasStyledTargetLayers)),
        divider(),
    };
    // The order of this table is the order of the rows. An effect added here needs the array size
    // raised as well.
    static constexpr std::array<std::pair<const char*, ImageEditorLayerStyleEffect>, 10> effects{{
        {"imageEditor.action.layerStroke", ImageEditorLayerStyleEffect::stroke},
        {"imageEditor.action.layerShadow", ImageEditorLayerStyleEffect::shadow},
        {"imageEditor.action.layerInnerShadow", ImageEditorLayerStyleEffect::innerShadow},
        {"imageEditor.action.layerOuterGlow", ImageEditorLayerStyleEffect::outerGlow},
        {"imageEditor.action.layerInnerGlow", ImageEditorLayerStyleEffect::innerGlow},
        {"imageEditor.action.layerColorOverlay", ImageEditorLayerStyleEffect::colorOverlay},
        {"imageEditor.action.layerGradientOverlay", ImageEditorLayerStyleEffect::gradientOverlay},
        {"imageEditor.action.layerPatternOverlay", ImageEditorLayerStyleEffect::patternOverlay},
        {"imageEditor.action.layerSatin", ImageEditorLayerStyleEffect::satin},
        {"imageEditor.action.layerBevel", ImageEditorLayerStyleEffect::bevel},
    }};
    // Each closure copies its own effect, so no row depends on the loop variable. The key is not
    // captured, since action() turns it into a QString at once.
    for (const auto& [key, effect] : effects)
        items.push_back(action(
            key, [model, effect] { toggleLayerStyleEffect(*model, effect); }, when(model, hasLayerStyleTargets)));
    return items;
}

} // namespace nilt
