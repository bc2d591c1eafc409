/*
 * Runs the brush preset library on the view model's brush state: the custom list, the selected id,
 * and the favourite and recent id lists. Presets are referred to by id and looked up afresh in the
 * built-in and custom lists, so removing a custom preset also has to clear its id from the other
 * three places. Commands change the state first, then save it, then set a status. The library and
 * the usage (favourites and recents) are saved separately, and a command that touches both must
 * save both.
 */
#include "paint/ImageEditorBrushPresets.h"

#include "editor/ImageEditorPreferenceRecords.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushPresetPreferences.h"
#include "editor/paint/ImageEditorPresetUsagePolicy.h"
#include "editor/state/ImageEditorBrushSettingControls.h"
#include "paint/ImageEditorBrushPresetRenaming.h"
#include "platform/L10n.h"

#include <QUuid>

#include <algorithm>
#include <set>

namespace nilt {
namespace {

using Preset = ImageEditorBrushPreset;

// Null when the editor has no preferences store. The save helpers then do nothing, and changes
// last only as long as the view model.
UserDefaults* defaultsOf(ImageEditorViewModel& viewModel)
{
    return viewModel.documentLevel.workspacePreferencesDefaults;
}

void saveLibrary(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = defaultsOf(viewModel))
        persistCustomBrushPresets(viewModel.brush, *defaults);
}

void brushPresetsSaveUsage(ImageEditorViewModel& viewModel)
{
    if (UserDefaults* defaults = defaultsOf(viewModel))
        persistBrushPresetUsage(viewModel.brush, *defaults);
}

// Built-in presets come first, so a search that stops at the first hit prefers a built-in preset
// to a custom one.
std::vector<Preset> allPresets(const ImageEditorViewModel& viewModel)
{
    std::vector<Preset> all = Preset::builtInPresets();
    const auto& custom = viewModel.brush.customBrushPresets.get();
    all.insert(all.end(), custom.begin(), custom.end());
    return all;
}

// Returns a copy, since the list it searches is a temporary.
std::optional<Preset> presetWithID(const ImageEditorViewModel& viewModel, const QString& id)
{
    for (const Preset& preset : allPresets(viewModel)) {
        if (preset.id == id)
            return preset;
    }
    // Resetting the brush applies the standard settings as a preset, which puts their id in the
    // selection and the recents. This fallback lets that id resolve even when the catalogue does
    // not list it.
    if (id == Preset::standardBrushSettings().id)
        return Preset::standardBrushSettings();
    return std::nullopt;
}

std::vector<Preset> presetsOf(const ImageEditorViewModel& viewModel, const std::vector<QString>& ids)
{
    std::vector<Preset> presets;
    // Ids that no longer resolve are skipped in the result but stay in the stored list, so the
    // result can be shorter than the list of ids.
    for (const QString& id : ids) {
        if (std::optional<Preset> preset = presetWithID(viewModel, id))
            presets.push_back(std::move(*preset));
    }
    return presets;
}

std::optional<std::size_t> selectedCustomIndex(const ImageEditorViewModel& viewModel)
{
    const std::optional<Preset> selected = selectedCustomBrushPreset(viewModel);
    if (!selected)
        return std::nullopt;
    const auto& custom = viewModel.brush.customBrushPresets.get();
    // The search cannot miss: the selected preset was just found in this same list.
    return std::size_t(std::ranges::find(custom, selected->id, &Preset::id) - custom.begin());
}

void moveSelected(ImageEditorViewModel& viewModel, int step)
{
    const std::optional<std::size_t> index = selectedCustomIndex(viewModel);
    const std::size_t count = viewModel.brush.customBrushPresets.get().size();
    // The lower end is tested only for steps up and the upper end only for steps down. With three
    // presets, index 2 and step 1 give 2 + 1 >= 3, which is refused; index 2 and step -1 go on to
    // destination 1.
    if (!index || (step < 0 && *index == 0) || (step > 0 && *index + 1 >= count))
        return setStatus(viewModel, "imageEditor.status.brushPresetMoveUnavailable");
    // An index exists only when a preset is selected, so the selected id can be dereferenced here.
    moveBrushPreset(viewModel, *viewModel.brush.selectedBrushPresetID.get(), qint64(*index) + qint64(step));
}

// A custom copy of the settings under a fresh id, added last and selected.
bool addCustomPreset(ImageEditorViewModel& viewModel, const Preset& settings, const std::optional<QString>& name,
                     bool selecting = true)
{
    // Sets the limit status itself, so callers add a status of their own only on success.
    if (viewModel.brush.customBrushPresets.get().size() >= ImageEditorBrushPresetPreferences::customPresetLimit) {
        setStatus(viewModel, "imageEditor.status.brushPresetLimitReached");
        return false;
    }
    const Preset created = settings.customCopy(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), name);
    viewModel.brush.customBrushPresets.modify([&](std::vector<Preset>& presets) { presets.push_back(created); });
    // The selection is set before the save, because the save is handed the whole brush state.
    if (selecting)
        viewModel.brush.selectedBrushPresetID = created.id;
    saveLibrary(viewModel);
    return true;
}

} // namespace

std::vector<Preset> allBrushPresets(const ImageEditorViewModel& viewModel) { return allPresets(viewModel); }

// Copies four settings by hand and the rest through the shared control table, which pairs a preset
// member with its property in the brush state. applyBrushPreset is the mirror image: a setting
// kept outside the table needs a line in both, or presets would lose it on capture or on applying.
Preset currentBrushSettings(const ImageEditorViewModel& viewModel)
{
    const ImageEditorBrushSettingsState& b = viewModel.brush;
    Preset p;
    p.size = b.brushSize.get();
    p.hardness = b.hardness.get();
    p.flow = b.brushFlow.get();
    p.spacing = b.brushSpacing.get();
    forEachBrushSettingControl([&](const auto& field, auto control) { p.*field.member = (b.*control).get(); });
    return p;
}

// Also gives nothing when an id is selected but no preset has it any more.
std::optional<Preset> selectedBrushPreset(const ImageEditorViewModel& viewModel)
{
    const std::optional<QString>& id = viewModel.brush.selectedBrushPresetID.get();
    return id ? presetWithID(viewModel, *id) : std::nullopt;
}

std::optional<Preset> matchingBrushPreset(const ImageEditorViewModel& viewModel)
{
    const Preset current = currentBrushSettings(viewModel);
    // The selected preset is tried first so that, when two presets hold equal settings, the one
    // the user picked is reported and not the one listed earlier.
    if (const std::optional<Preset> selected = selectedBrushPreset(viewModel);
        selected && selected->matchesSettings(current))
        return selected;
    for (const Preset& preset : allPresets(viewModel)) {
        if (preset.matchesSettings(current))
            return preset;
    }
    return std::nullopt;
}

QString brushPresetMenuTitle(const ImageEditorViewModel& viewModel)
{
    // While a selected preset resolves, the title stays with it: drifted settings show its name as
    // modified even if they happen to equal another preset. The search for a match is reached only
    // without such a selection.
    if (const std::optional<Preset> selected = selectedBrushPreset(viewModel)) {
        if (selected->matchesSettings(currentBrushSettings(viewModel)))
            return selected->displayName();
        return L10n::format(QStringLiteral("imageEditor.brushPreset.modified"), selected->displayName());
    }
    if (const std::optional<Preset> matching = matchingBrushPreset(viewModel))
        return matching->displayName();
    return L10n::string(QStringLiteral("imageEditor.option.brushPreset"));
}

std::vector<Preset> favoriteBrushPresets(const ImageEditorViewModel& viewModel)
{
    return presetsOf(viewModel, viewModel.brush.favoriteBrushPresetIDs.get());
}

std::vector<Preset> recentBrushPresets(const ImageEditorViewModel& viewModel)
{
    return presetsOf(viewModel, viewModel.brush.recentBrushPresetIDs.get());
}

// The common path for choosing, reverting to and resetting to a preset, so each of these also
// changes the selection and the recents.
void applyBrushPreset(ImageEditorViewModel& viewModel, const Preset& preset)
{
    // Values are brought through sanitizing before they reach the live brush properties.
    const Preset p = preset.sanitized();
    ImageEditorBrushSettingsState& b = viewModel.brush;
    b.brushSize = p.size;
    b.hardness = p.hardness;
    b.brushFlow = p.flow;
    b.brushSpacing = p.spacing;
    forEachBrushSettingControl([&](const auto& field, auto control) { b.*control = p.*field.member; });
    // The sanitised copy lost its id and built-in flag; the selection keeps
    // the preset's own.
    b.selectedBrushPresetID = preset.id;
    std::vector<QString> recents = b.recentBrushPresetIDs.get();
    // Erasing before inserting keeps the id from appearing twice. With recents A, B, C, applying C
    // gives C, A, B.
    std::erase(recents, preset.id);
    recents.insert(recents.begin(), preset.id);
    // Normalizing takes favourites and recents together, but only the recents are taken from its
    // result; the favourites stay untouched.
    b.recentBrushPresetIDs =
        ImageEditorPresetUsagePolicy::normalized({b.favoriteBrushPresetIDs.get(), std::move(recents)}).recentIDs;
    if (UserDefaults* defaults = defaultsOf(viewModel))
        persistBrushDynamicsPreferences(b, *defaults);
    brushPresetsSaveUsage(viewModel);
    saveLibrary(viewModel);
}

void resetBrushSettings(ImageEditorViewModel& viewModel)
{
    applyBrushPreset(viewModel, Preset::standardBrushSettings());
    setStatus(viewModel, "imageEditor.status.brushSettingsReset");
}

void createBrushPreset(ImageEditorViewModel& viewModel)
{
    // The number in the default name is the current count plus one, not a running counter: with
    // three custom presets the next is number 4, and after deleting one of those four the next is
    // number 4 again. Presets are told apart by id, so equal names do no harm to lookups.
    const std::size_t number = viewModel.brush.customBrushPresets.get().size() + 1;
    const QString name = L10n::format(QStringLiteral("imageEditor.brushPreset.customName"), qint64(number));
    if (addCustomPreset(viewModel, currentBrushSettings(viewModel), name))
        setStatus(viewModel, "imageEditor.status.brushPresetCreated");
}

bool isBrushPresetFavorite(const ImageEditorViewModel& viewModel, const QString& id)
{
    return std::ranges::find(viewModel.brush.favoriteBrushPresetIDs.get(), id)
           != viewModel.brush.favoriteBrushPresetIDs.get().end();
}

// Works for built-in and custom presets alike. A new favourite goes to the end of the list, so
// favourites keep the order in which they were added.
void toggleBrushPresetFavorite(ImageEditorViewModel& viewModel, const QString& id)
{
    if (!presetWithID(viewModel, id))
        return setStatus(viewModel, "imageEditor.status.brushPresetFavoriteUnavailable");
    // Read before the edit, since both the edit and the status depend on the earlier state.
    const bool was = isBrushPresetFavorite(viewModel, id);
    viewModel.brush.favoriteBrushPresetIDs.modify([&](std::vector<QString>& ids) {
        if (was)
            std::erase(ids, id);
        else
            ids.push_back(id);
    });
    brushPresetsSaveUsage(viewModel);
    setStatus(viewModel, was ? "imageEditor.status.brushPresetUnfavorited" : "imageEditor.status.brushPresetFavorited");
}

// Overwrites the settings of the selected custom preset with the current ones. Id, name and
// position stay, so favourites, recents and the selection still point to it.
void updateSelectedBrushPreset(ImageEditorViewModel& viewModel)
{
    const std::optional<std::size_t> index = selectedCustomIndex(viewModel);
    if (!index)
        return setStatus(viewModel, "imageEditor.status.brushPresetUpdateUnavailable");
    const Preset& old = viewModel.brush.customBrushPresets.get()[*index];
    // Built in full before the list is modified, because old refers to an element of that list.
    const Preset updated = currentBrushSettings(viewModel).customCopy(old.id, old.name);
    viewModel.brush.customBrushPresets.modify([&](std::vector<Preset>& presets) { presets[*index] = updated; });
    saveLibrary(viewModel);
    setStatus(viewModel, "imageEditor.status.brushPresetUpdated");
}

bool canRevertSelectedBrushPreset(const ImageEditorViewModel& viewModel)
{
    const std::optional<Preset> selected = selectedCustomBrushPreset(viewModel);
    return selected && !selected->matchesSettings(currentBrushSettings(viewModel));
}

// Tells apart two refusals, no custom preset selected and nothing to revert. Otherwise the preset
// is applied again, which also moves it to the front of the recents.
void revertToSelectedBrushPreset(ImageEditorViewModel& viewModel)
{
    const std::optional<Preset> selected = selectedCustomBrushPreset(viewModel);
    if (!selected)
        return setStatus(viewModel, "imageEditor.status.brushPresetRevertUnavailable");
    if (selected->matchesSettings(currentBrushSettings(viewModel)))
        return setStatus(viewModel, "imageEditor.status.brushPresetUnchanged");
    applyBrushPreset(viewModel, *selected);
    setStatus(viewModel, "imageEditor.status.brushPresetReverted");
}

// Copies the preset's stored settings, not the current brush settings, so unsaved drift does not
// enter the copy.
void duplicateSelectedBrushPreset(ImageEditorViewModel& viewModel)
{
    const std::optional<Preset> selected = selectedCustomBrushPreset(viewModel);
    if (!selected)
        return setStatus(viewModel, "imageEditor.status.brushPresetDuplicateUnavailable");
    if (addCustomPreset(viewModel, *selected,
                        L10n::format(QStringLiteral("imageEditor.brushPreset.copyName"), selected->displayName())))
        setStatus(viewModel, "imageEditor.status.brushPresetDuplicated");
}

bool canMoveSelectedBrushPresetUp(const ImageEditorViewModel& viewModel)
{
    const std::optional<std::size_t> index = selectedCustomIndex(viewModel);
    return index && *index > 0;
}

bool canMoveSelectedBrushPresetDown(const ImageEditorViewModel& viewModel)
{
    const std::optional<std::size_t> index = selectedCustomIndex(viewModel);
    // Adding one to the index avoids subtracting from an unsigned count, which would wrap for an
    // empty list.
    return index && *index + 1 < viewModel.brush.customBrushPresets.get().size();
}

void moveSelectedBrushPresetUp(ImageEditorViewModel& viewModel) { moveSelected(viewModel, -1); }
void moveSelectedBrushPresetDown(ImageEditorViewModel& viewModel) { moveSelected(viewModel, 1); }

void deleteSelectedBrushPreset(ImageEditorViewModel& viewModel)
{
    // The preset is held by value, so the id passed on stays valid while its element is erased
    // from the list.
    if (const std::optional<Preset> selected = selectedCustomBrushPreset(viewModel))
        deleteBrushPreset(viewModel, selected->id);
}

bool moveBrushPreset(ImageEditorViewModel& viewModel, const QString& id, qint64 destinationIndex)
{
    const auto& custom = viewModel.brush.customBrushPresets.get();
    const auto found = std::ranges::find(custom, id, &Preset::id);
    if (found == custom.end() || destinationIndex < 0 || destinationIndex >= qint64(custom.size())) {
        setStatus(viewModel, "imageEditor.status.brushPresetMoveUnavailable");
        return false;
    }
    // Taken as a number because the iterator does not survive the erase below.
    const qint64 source = found - custom.begin();
    if (source == destinationIndex)
        return false;
    viewModel.brush.customBrushPresets.modify([&](std::vector<Preset>& presets) {
        Preset moved = std::move(presets[std::size_t(source)]);
        // Erasing first makes the destination the final index. Moving A in A, B, C, D to index 2
        // leaves B, C, D and then gives B, C, A, D. The last index is valid too, as it then equals
        // the shortened list's end.
        presets.erase(presets.begin() + source);
        presets.insert(presets.begin() + destinationIndex, std::move(moved));
    });
    saveLibrary(viewModel);
    setStatus(viewModel, "imageEditor.status.brushPresetMoved");
    return true;
}

void deleteBrushPreset(ImageEditorViewModel& viewModel, const QString& id)
{
    const auto& custom = viewModel.brush.customBrushPresets.get();
    if (std::ranges::find(custom, id, &Preset::id) == custom.end())
        return;
    viewModel.brush.customBrushPresets.modify(
        [&](std::vector<Preset>& presets) { std::erase_if(presets, [&](const Preset& p) { return p.id == id; }); });
    // Only the selection is cleared; the live brush settings stay as they are.
    if (viewModel.brush.selectedBrushPresetID.get() == id)
        viewModel.brush.selectedBrushPresetID = std::nullopt;
    viewModel.brush.favoriteBrushPresetIDs.modify([&](std::vector<QString>& ids) { std::erase(ids, id); });
    viewModel.brush.recentBrushPresetIDs.modify([&](std::vector<QString>& ids) { std::erase(ids, id); });
    saveLibrary(viewModel);
    brushPresetsSaveUsage(viewModel);
    setStatus(viewModel, "imageEditor.status.brushPresetDeleted");
}

std::optional<Preset> createCustomBrushPreset(ImageEditorViewModel& viewModel)
{
    const std::size_t before = viewModel.brush.customBrushPresets.get().size();
    createBrushPreset(viewModel);
    const auto& custom = viewModel.brush.customBrushPresets.get();
    // createBrushPreset returns nothing, so an unchanged count is the sign that the limit refused
    // it. On success the new preset is the last one, because additions are appended.
    if (custom.size() == before)
        return std::nullopt;
    return custom.back();
}

bool setBrushPresetFavorite(ImageEditorViewModel& viewModel, const QString& id, bool favorite)
{
    if (!presetWithID(viewModel, id))
        return false;
    // Toggles only on a difference, so asking for the state already in place saves nothing, leaves
    // the status alone and still answers true.
    if (isBrushPresetFavorite(viewModel, id) != favorite)
        toggleBrushPresetFavorite(viewModel, id);
    return true;
}

namespace {

std::optional<std::size_t> customIndex(const ImageEditorViewModel& viewModel, const QString& id)
{
    const auto& custom = viewModel.brush.customBrushPresets.get();
    const auto it = std::ranges::find(custom, id, &Preset::id);
    if (it == custom.end())
        return std::nullopt;
    return std::size_t(it - custom.begin());
}

} // namespace

// Stores the current brush settings in the named preset, which need not be the selected one.
// Unlike the update of the selected preset, it stops with the unchanged status, without saving,
// when the settings already match.
void updateCustomBrushPreset(ImageEditorViewModel& viewModel, const QString& id)
{
    const std::optional<std::size_t> index = customIndex(viewModel, id);
    if (!index)
        return setStatus(viewModel, "imageEditor.status.brushPresetUpdateUnavailable");
    const Preset& old = viewModel.brush.customBrushPresets.get()[*index];
    const Preset updated = currentBrushSettings(viewModel).customCopy(old.id, old.name);
    if (old.matchesSettings(updated))
        return setStatus(viewModel, "imageEditor.status.brushPresetUnchanged");
    viewModel.brush.customBrushPresets.modify([&](std::vector<Preset>& presets) { presets[*index] = updated; });
    saveLibrary(viewModel);
    setStatus(viewModel, "imageEditor.status.brushPresetUpdated");
}

std::optional<Preset> duplicateBrushPreset(ImageEditorViewModel& viewModel, const QString& id, bool selectingCopy)
{
    const std::optional<std::size_t> index = customIndex(viewModel, id);
    if (!index) {
        setStatus(viewModel, "imageEditor.status.brushPresetDuplicateUnavailable");
        return std::nullopt;
    }
    const Preset source = viewModel.brush.customBrushPresets.get()[*index];
    if (!addCustomPreset(viewModel, source,
                         L10n::format(QStringLiteral("imageEditor.brushPreset.copyName"), source.displayName()),
                         selectingCopy))
        return std::nullopt;
    setStatus(viewModel, "imageEditor.status.brushPresetDuplicated");
    // The copy was appended, so it is the last element whether or not it was selected.
    return viewModel.brush.customBrushPresets.get().back();
}

qsizetype resetBrushPresetLibrary(ImageEditorViewModel& viewModel)
{
    // A full copy, because the ids are still needed after the list has been emptied.
    const std::vector<Preset> removed = viewModel.brush.customBrushPresets.get();
    if (removed.empty()) {
        setStatus(viewModel, "imageEditor.status.brushPresetLibraryResetUnavailable");
        return 0;
    }
    // A set, so the count reported and returned is of distinct ids.
    std::set<QString> removedIDs;
    for (const Preset& preset : removed)
        removedIDs.insert(preset.id);
    viewModel.brush.customBrushPresets = std::vector<Preset>();
    for (const Preset& preset : removed) {
        if (viewModel.brush.selectedBrushPresetID.get() == preset.id)
            viewModel.brush.selectedBrushPresetID = std::nullopt;
        // Only ids of removed presets are erased, so built-in presets keep their places among
        // favourites and recents.
        viewModel.brush.favoriteBrushPresetIDs.modify([&](std::vector<QString>& ids) { std::erase(ids, preset.id); });
        viewModel.brush.recentBrushPresetIDs.modify([&](std::vector<QString>& ids) { std::erase(ids, preset.id); });
    }
    saveLibrary(viewModel);
    brushPresetsSaveUsage(viewModel);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.brushPresetLibraryReset"),
                                          qint64(removedIDs.size())));
    return qsizetype(removedIDs.size());
}

} // namespace nilt
