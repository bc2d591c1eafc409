/*
 * Moves filter settings between the filter panel's controls and the smart filters stored on
 * layers. The controls and the loaded filter's id are shared state: loading fills the controls
 * from an entry, and updating writes them back at the same list position on the target layers. The
 * changing functions work in one order: find the target layers, refuse bad input, keep the layers
 * where something would change, then open one edit, write and record it. The returned int counts
 * the layers written, and 0 comes with a status message that says why nothing happened.
 */
#include "filters/ImageEditorSmartFilterEditing.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "filters/ImageEditorSmartFilterTargets.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// A NaN or infinite strength would be written as null and make the
// project unreadable, so it never reaches a record.
bool hasStorableIntensity(const ImageEditorViewModel& viewModel)
{
    return std::isfinite(viewModel.filterControls.filterIntensity.get());
}

// Returns 0 so that a caller can report the refusal and leave in one statement, before any edit is
// opened.
int refuseIntensity(ImageEditorViewModel& viewModel)
{
    setStatus(viewModel, "imageEditor.status.valueNotFinite");
    return 0;
}

// Overwrites only what the panel holds. The entry's id, mask, opacity and blend mode are left
// alone, so it stays the same smart filter at the same place in the list even when its kind
// changes.
void writeFilterControls(ImageEditorSmartFilter& filter, const ImageEditorViewModel& viewModel,
                         const ImageEditorFilterSettings& settings)
{
    const ImageEditorFilter selected = viewModel.filterControls.selectedFilter.get();
    filter.kind = selected;
    filter.intensity = viewModel.filterControls.filterIntensity.get();
    filter.settings = settings;
    // Writing the panel into a switched-off entry also switches it on.
    filter.isEnabled = true;
    // A backdrop blur turned into another filter stops being one for good.
    filter.appliesToBackdrop = filter.appliesToBackdrop && selected == ImageEditorFilter::gaussianBlur;
}

// Returns the layers whose entry at `position` does not match the panel, in the order given. A
// negative position means each layer's own last entry: with three filters it becomes 2, with one
// it becomes 0. Each layer passed in must therefore hold an entry at that place, and at least one
// smart filter when the position is negative.
std::vector<qsizetype> layersDifferingAt(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& layers,
                                         qsizetype position, const ImageEditorFilterSettings& settings)
{
    std::vector<qsizetype> changed;
    for (qsizetype index : layers) {
        const auto& filters = viewModel.document.get().layers[std::size_t(index)].smartFilters;
        const qsizetype at = position < 0 ? qsizetype(filters.size()) - 1 : position;
        if (smartFilterDiffersFromFilterControls(viewModel, filters[std::size_t(at)], settings))
            changed.push_back(index);
    }
    return changed;
}

void reportUnchanged(ImageEditorViewModel& viewModel)
{
    setStatus(viewModel, "imageEditor.status.smartFilterUnchanged");
}

// Shared ending of the update functions: `count` picks the history wording for one or several
// layers, fills the status text and becomes the return value.
int finishSmartFilterUpdate(ImageEditorEdit& edit, std::size_t count)
{
    recordSmartFilterEdit(edit, count, "imageEditor.history.layerSmartFilterUpdate",
                          "imageEditor.history.layerSmartFilterUpdateSelected",
                          "imageEditor.status.layerSmartFilterUpdatedSelected", {qint64(count)});
    return int(count);
}

// Writes the panel into the entry at `position` (the last entry when
// negative) of each layer, all in one document write.
void writeControlsInto(ImageEditorViewModel& viewModel, ImageEditorEdit& edit, const std::vector<qsizetype>& layers,
                       qsizetype position, const ImageEditorFilterSettings& settings)
{
    // The callback gets each layer's whole list, because a negative position can only be resolved
    // against that list's own length.
    commitSmartFilterLists(edit, layers, [&](qsizetype, std::vector<ImageEditorSmartFilter>& filters) {
        const std::size_t at = position < 0 ? filters.size() - 1 : std::size_t(position);
        writeFilterControls(filters[at], viewModel, settings);
    });
}

// The controls written into the targets' smart filter, in one step, on the
// layers where they change it; `loadedID` names the filter loaded after.
template <typename LoadedID>
int writeControlsAtTargets(ImageEditorViewModel& viewModel, const ImageEditorSmartFilterTargets& targets,
                           const LoadedID& loadedID)
{
    const qsizetype position = targets.location.smartFilterIndex;
    const ImageEditorFilterSettings settings = currentFilterSettings(viewModel);
    // The comparison runs before the edit is opened, so an update that would change nothing leaves
    // no undo step behind.
    const std::vector<qsizetype> changed = layersDifferingAt(viewModel, targets.layerIndices, position, settings);
    if (changed.empty()) {
        reportUnchanged(viewModel);
        return 0;
    }
    ImageEditorEdit edit(viewModel);
    writeControlsInto(viewModel, edit, changed, position, settings);
    // `loadedID` is a callable so that each caller decides which id counts as loaded; it runs
    // after the write and so reads the updated document.
    viewModel.filterControls.loadedSmartFilterID = loadedID();
    return finishSmartFilterUpdate(edit, changed.size());
}

} // namespace

// Checks for target layers before it checks the strength, so with no usable layer the general
// failure is reported even if the strength is bad too. All new entries share one reading of the
// panel settings.
int addSmartFilter(ImageEditorViewModel& viewModel, ImageEditorBlendMode blendMode, double opacity)
{
    const std::vector<qsizetype> targets = filterableSelectedLayerIndices(viewModel);
    if (targets.empty()) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    if (!hasStorableIntensity(viewModel))
        return refuseIntensity(viewModel);
    const auto& controls = viewModel.filterControls;
    const ImageEditorFilterSettings settings = currentFilterSettings(viewModel);
    ImageEditorEdit edit(viewModel);
    commitSmartFilterLists(edit, targets, [&](qsizetype, std::vector<ImageEditorSmartFilter>& list) {
        // The callback runs per layer, so each new entry gets an id of its own; the copies on
        // different layers are not linked by id.
        list.push_back(ImageEditorSmartFilter::make(QUuid::createUuid(), controls.selectedFilter.get(),
                                                    controls.filterIntensity.get(), settings, true, opacity,
                                                    blendMode));
    });
    // The new entry becomes the loaded one only if the active layer received it. Otherwise the
    // previously loaded id stays as it was.
    const std::optional<qsizetype> active = viewModel.document.get().selectedLayerIndex();
    if (active && std::ranges::find(targets, *active) != targets.end())
        viewModel.filterControls.loadedSmartFilterID =
            viewModel.document.get().layers[std::size_t(*active)].smartFilters.back().id;
    const std::size_t count = targets.size();
    recordSmartFilterEdit(edit, count, "imageEditor.history.layerSmartFilterAdd",
                          "imageEditor.history.layerSmartFilterAddSelected",
                          "imageEditor.status.layerSmartFilterAddedSelected", {qint64(count)});
    // One layer too: the count reads as well for it as for several.
    if (count < 2)
        setStatusText(viewModel,
                      L10n::format(QStringLiteral("imageEditor.status.layerSmartFilterAddedSelected"), qint64(count)));
    return int(count);
}

bool loadSmartFilterSettings(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    if (!location) {
        failSmartFilterOperation(viewModel);
        return false;
    }
    // A copy, not a reference, so the values stay put while the view model is being changed below.
    const ImageEditorSmartFilter filter = smartFilterAt(viewModel, location->layerIndex, location->smartFilterIndex);
    loadSmartFilterIntoFilterControls(viewModel, filter);
    auto& controls = viewModel.filterControls;
    // A counter rather than a flag: each load gives a new value, so asking for the panel twice in
    // a row still counts as two requests.
    controls.filterPanelPresentationRequest = controls.filterPanelPresentationRequest.get() + 1;
    viewModel.workspace.isPropertiesPanelVisible = true;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.filterReady"), title(filter.kind)));
    return true;
}

// Only the loaded filter can have pending changes, since the controls belong to it alone. It must
// also be found on the active layer; after a switch to a layer without it the answer is false.
bool smartFilterHasPendingChanges(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (viewModel.filterControls.loadedSmartFilterID.get() != id)
        return false;
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    if (!location)
        return false;
    return smartFilterDiffersFromFilterControls(
        viewModel, smartFilterAt(viewModel, location->layerIndex, location->smartFilterIndex),
        currentFilterSettings(viewModel));
}

// One differing target layer is enough. With the active layer already matching and a second
// selected layer holding another strength at the same position, the answer is still true.
bool canUpdateLoadedSmartFilter(const ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> loaded = viewModel.filterControls.loadedSmartFilterID.get();
    if (!loaded)
        return false;
    const std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, *loaded);
    if (!targets || !targets->includesActiveLayer())
        return false;
    return !layersDifferingAt(viewModel, targets->layerIndices, targets->location.smartFilterIndex,
                              currentFilterSettings(viewModel))
                .empty();
}

bool canUpdateSmartFilter(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return viewModel.filterControls.loadedSmartFilterID.get() == id && canUpdateLoadedSmartFilter(viewModel);
}

// Unlike updateLoadedSmartFilter, this does not ask that the active layer be a target, and it
// never falls back to the last entries. `id` becomes the loaded filter after a successful write.
int updateSmartFilter(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, id);
    if (!targets) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    if (!hasStorableIntensity(viewModel))
        return refuseIntensity(viewModel);
    return writeControlsAtTargets(viewModel, *targets, [&id] { return id; });
}

int updateLoadedSmartFilter(ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> loaded = viewModel.filterControls.loadedSmartFilterID.get();
    const std::optional<ImageEditorSmartFilterTargets> targets =
        loaded ? smartFilterTargets(viewModel, *loaded) : std::nullopt;
    // Falls back to the last entries only when nothing is loaded or the loaded id leads to no
    // targets. If it does lead to targets but the active layer is not among them, the call fails
    // below instead of changing other entries.
    if (!targets)
        return updateLastSmartFilters(viewModel);
    if (!targets->includesActiveLayer()) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    if (!hasStorableIntensity(viewModel))
        return refuseIntensity(viewModel);
    // Takes the id from the active layer's entry at the written place, so the loaded filter is one
    // that the active layer holds.
    return writeControlsAtTargets(viewModel, *targets, [&] { return activeSmartFilter(viewModel, *targets).id; });
}

// Works on each layer's own last entry, so layers with lists of different lengths are written at
// different positions. The change test comes before the strength test here, so an empty selection
// is reported as unchanged and not as a bad strength.
int updateLastSmartFilters(ImageEditorViewModel& viewModel)
{
    const ImageEditorFilterSettings settings = currentFilterSettings(viewModel);
    const std::vector<qsizetype> changed =
        layersDifferingAt(viewModel, smartFilteredSelectedLayerIndices(viewModel), -1, settings);
    if (changed.empty()) {
        reportUnchanged(viewModel);
        return 0;
    }
    if (!hasStorableIntensity(viewModel))
        return refuseIntensity(viewModel);
    ImageEditorEdit edit(viewModel);
    writeControlsInto(viewModel, edit, changed, -1, settings);
    const std::optional<qsizetype> active = viewModel.document.get().selectedLayerIndex();
    // Only an active layer that was written takes over the loaded id; one that already matched
    // leaves it alone.
    if (active && std::ranges::find(changed, *active) != changed.end())
        viewModel.filterControls.loadedSmartFilterID =
            viewModel.document.get().layers[std::size_t(*active)].smartFilters.back().id;
    return finishSmartFilterUpdate(edit, changed.size());
}

bool discardSmartFilterChanges(ImageEditorViewModel& viewModel, const QUuid& id)
{
    // The order matters: without pending changes the load is skipped, so neither the panel nor the
    // status is touched.
    if (!smartFilterHasPendingChanges(viewModel, id) || !loadSmartFilterSettings(viewModel, id))
        return false;
    // Replaces the "ready" message that the load has just set.
    setStatus(viewModel, "imageEditor.status.smartFilterChangesDiscarded");
    return true;
}

bool discardLoadedSmartFilterChanges(ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> loaded = viewModel.filterControls.loadedSmartFilterID.get();
    return loaded && discardSmartFilterChanges(viewModel, *loaded);
}

// Sets one common state instead of flipping each layer. If the active entry is on and the targets
// are on, on and off, the new value is off: two layers are written, the third already matches, and
// the result is 2.
int toggleSmartFilter(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, id);
    if (!targets) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    const qsizetype position = targets->location.smartFilterIndex;
    // The active layer decides the direction, even when it is not a target.
    const bool newValue = !activeSmartFilter(viewModel, *targets).isEnabled;
    const std::vector<qsizetype> changed = smartFilterLayersWhere(
        viewModel, targets->layerIndices, position,
        [newValue](const ImageEditorSmartFilter& filter) { return filter.isEnabled != newValue; });
    // Can only be reached when the active layer is not a target, because its own entry always
    // differs from the new value.
    if (changed.empty()) {
        reportSmartFilterUnchanged(viewModel);
        return 0;
    }
    ImageEditorEdit edit(viewModel);
    commitSmartFilterEntries(edit, changed, position,
                             [&](qsizetype, ImageEditorSmartFilter& filter) { filter.isEnabled = newValue; });
    const std::size_t count = changed.size();
    recordSmartFilterEdit(edit, count, "imageEditor.history.layerSmartFilterToggle",
                          newValue ? "imageEditor.history.layerSmartFilterEnableSelected"
                                   : "imageEditor.history.layerSmartFilterDisableSelected",
                          newValue ? "imageEditor.status.layerSmartFilterEnabledSelected"
                                   : "imageEditor.status.layerSmartFilterDisabledSelected",
                          {qint64(count)});
    return int(count);
}

} // namespace nilt
