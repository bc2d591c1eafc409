/*
 * Creates filter layers from the filter panel's controls and rewrites the selected ones, each as a
 * single edit. Input is checked and targets are gathered from the view model's document before an
 * edit is opened, so a refused call leaves the document alone. Layers whose pixels are locked,
 * directly or through their hierarchy, are skipped when rewriting. The two rewriting paths share
 * one commit step, which words the history entry by the number of layers.
 */
#include "filters/ImageEditorFilterLayers.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

QString filterLayerName(ImageEditorFilter filter)
{
    return L10n::format(QStringLiteral("imageEditor.layer.filterName"), title(filter));
}

void finishFilterLayerUpdate(ImageEditorEdit& edit, std::size_t count)
{
    commitLayerCountEdit(edit, count, QStringLiteral("imageEditor.history.layerFilterUpdate"),
                         QStringLiteral("imageEditor.history.layerFilterUpdateSelected"),
                         QStringLiteral("imageEditor.status.layerFilterUpdatedSelected"));
}

// One pending rewrite, held by value so that setFilterLayerSettings can decide whether anything
// changes before it opens an edit. The index stays valid because layers are replaced in place,
// with none added or removed in between.
struct FilterLayerChange {
    qsizetype index = 0;
    ImageEditorFilter kind = ImageEditorFilter::gaussianBlur;
    double intensity = 0;
    ImageEditorFilterSettings settings;
};

// Both canUpdateFilterLayer and updateFilterLayer use this list, so the enabled state and the
// action agree on which layers qualify.
std::vector<qsizetype> updatableFilterLayerIndices(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& current = viewModel.document.get();
    std::vector<qsizetype> targets;
    for (qsizetype index : viewModel.selectedLayerIndices()) {
        const ImageEditorLayer& layer = current.layers[std::size_t(index)];
        if (layer.isFilterLayer() && !current.arePixelsLockedInHierarchy(layer))
            targets.push_back(index);
    }
    return targets;
}

} // namespace

bool canUpdateFilterLayer(const ImageEditorViewModel& viewModel)
{
    return !updatableFilterLayerIndices(viewModel).empty();
}

void newFilterLayer(ImageEditorViewModel& viewModel)
{
    const auto& controls = viewModel.filterControls;
    if (!std::isfinite(controls.filterIntensity.get())) {
        setStatus(viewModel, "imageEditor.status.valueNotFinite");
        return;
    }
    ImageEditorEdit edit(viewModel);
    const ImageEditorFilter filter = controls.selectedFilter.get();
    ImageEditorDocument& document = edit.document();
    ImageEditorLayer layer =
        ImageEditorLayer::filterLayer(filterLayerName(filter), filter, currentFilterSettings(viewModel),
                                      document.canvasSize, controls.filterIntensity.get());
    // The new layer belongs to no group when it is handed over for insertion.
    layer.groupID = std::nullopt;
    insertAboveActiveLayer(document, std::move(layer));
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerFilterNew")),
                L10n::string(QStringLiteral("imageEditor.status.layerFilterAdded")));
}

void updateFilterLayer(ImageEditorViewModel& viewModel)
{
    const std::vector<qsizetype> targets = updatableFilterLayerIndices(viewModel);
    const auto& controls = viewModel.filterControls;
    if (targets.empty()) {
        const ImageEditorDocument& document = viewModel.document.get();
        // Tells apart the two reasons for having no target: a selected filter layer exists but is
        // locked, or no filter layer is selected at all.
        const bool anyFilter = std::ranges::any_of(viewModel.selectedLayerIndices(), [&](qsizetype index) {
            return document.layers[std::size_t(index)].isFilterLayer();
        });
        setStatus(viewModel,
                  anyFilter ? "imageEditor.status.filterLayerLocked" : "imageEditor.status.filterLayerNeedsLayer");
        return;
    }
    if (!std::isfinite(controls.filterIntensity.get())) {
        setStatus(viewModel, "imageEditor.status.valueNotFinite");
        return;
    }
    // The panel's values are read once, before the edit opens, so every target receives the same
    // filter, settings and strength.
    const ImageEditorFilterSettings settings = currentFilterSettings(viewModel);
    const ImageEditorFilter filter = controls.selectedFilter.get();
    const double intensity = controls.filterIntensity.get();
    ImageEditorEdit edit(viewModel);
    for (qsizetype index : targets) {
        ImageEditorLayer& layer = edit.document().layers.edit(std::size_t(index));
        layer.kind = ImageEditorLayerKind::Filter{filter, intensity};
        layer.filterSettings = settings;
        layer.name = filterLayerName(filter);
    }
    // Counts the layers rewritten, not those selected: with three filter layers selected and one
    // locked, the count is 2.
    finishFilterLayerUpdate(edit, targets.size());
}

// Works in two passes: the first collects the layers that would really differ, the second writes
// them. An argument left out keeps each layer's own value, so one call can change the strength of
// several layers while their settings stay different.
int setFilterLayerSettings(ImageEditorViewModel& viewModel, std::optional<double> intensity,
                           const std::optional<ImageEditorFilterSettings>& settings)
{
    if (!intensity && !settings)
        return 0;
    const std::optional<ImageEditorFilterSettings> given =
        settings ? std::optional(normalized(*settings)) : std::nullopt;
    // Upper bound first: NaN and +∞ take 1, −∞ takes 0.
    const std::optional<double> givenIntensity =
        intensity ? std::optional(std::max(std::min(*intensity, 1.0), 0.0)) : std::nullopt;
    // Comparisons with NaN are false, so std::min and std::max above hand a NaN straight through;
    // this step is what turns it into 1. For other input the clamped value stands: 1.7 gives 1,
    // -0.2 gives 0.
    const std::optional<double> clampedIntensity =
        givenIntensity && std::isnan(*intensity) ? std::optional(1.0) : givenIntensity;

    const ImageEditorDocument& current = viewModel.document.get();
    std::vector<FilterLayerChange> changes;
    for (const std::size_t i : current.layers.indicesOf(current.selectedLayerIDs)) {
        const ImageEditorLayer& layer = current.layers[i];
        const std::optional<ImageEditorLayerKind::Filter> filter = layer.filter();
        if (current.arePixelsLockedInHierarchy(layer) || !filter)
            continue;
        const double newIntensity = clampedIntensity.value_or(filter->amount);
        // Both sides are compared in normalised form, so stored settings that differ from the
        // given ones only before normalising do not count as a change. A layer rewritten for its
        // strength alone still gets its settings stored normalised.
        const ImageEditorFilterSettings own = normalized(layer.filterSettings);
        ImageEditorFilterSettings newSettings = given.value_or(own);
        if (newIntensity != filter->amount || newSettings != own)
            changes.push_back({qsizetype(i), filter->filter, newIntensity, std::move(newSettings)});
    }
    // Returning before the edit is opened keeps a call without effect out of the history.
    if (changes.empty())
        return 0;

    ImageEditorEdit edit(viewModel);
    for (const FilterLayerChange& change : changes) {
        ImageEditorLayer& layer = edit.document().layers.edit(std::size_t(change.index));
        layer.kind = ImageEditorLayerKind::Filter{change.kind, change.intensity};
        layer.filterSettings = change.settings;
    }
    // The controls load from the view model's document.
    edit.publish();
    // Has to come after the publish, or the panel would load the values from before this edit.
    loadFilterControlsFromSelectedLayer(viewModel);
    finishFilterLayerUpdate(edit, changes.size());
    return int(changes.size());
}

} // namespace nilt
