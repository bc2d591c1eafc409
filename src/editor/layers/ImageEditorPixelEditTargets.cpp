/*
 * Answers which of the selected layers an edit may touch and whether the filter panel differs from
 * the smart filters being edited. The index lists come from one lock-aware walk of the selection
 * with a different test for each kind of edit, and the matching yes-or-no queries test those lists
 * for emptiness. The change queries compare the panel with the loaded smart filter;
 * smartFilterEditHasChanges turns to each layer's last filter when none is loaded. The code only
 * reads the view model and keeps no state of its own.
 */
#include "editor/layers/ImageEditorPixelEditTargets.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The selected layers `keep` holds for whose pixels are not locked in their
// hierarchy.
std::vector<qsizetype> selectedIndicesWhere(const ImageEditorViewModel& viewModel,
                                            const ImageEditorLayerPredicate& keep)
{
    return selectedLayerIndicesWhere(viewModel, keep, &ImageEditorDocument::arePixelsLockedInHierarchy);
}

bool takesSmartFilters(const ImageEditorLayer& layer)
{
    return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer();
}

// The panel's strength clamped exactly as a stored smart filter's is.
double clampedPanelIntensity(double intensity)
{
    ImageEditorSmartFilter probe;
    probe.intensity = intensity;
    return probe.clampedIntensity();
}

bool differsFromPanel(const ImageEditorViewModel& viewModel, const ImageEditorSmartFilter& filter,
                      const ImageEditorFilterSettings& panelSettings)
{
    const auto& controls = viewModel.filterControls;
    if (filter.kind != controls.selectedFilter.get())
        return true;
    // Both strengths are clamped first, so a panel value beyond the limit still matches a filter
    // stored at the limit; 0.5 against 0.5000004 also counts as equal.
    if (std::abs(filter.clampedIntensity() - clampedPanelIntensity(controls.filterIntensity.get())) > 0.000001)
        return true;
    return filter.resolvedSettings() != panelSettings;
}

// Three answers: nothing when no filter is loaded or the loaded one is not on the active layer,
// which lets smartFilterEditHasChanges fall back to the last filters; otherwise whether some layer
// in the edit differs from the panel.
std::optional<bool> loadedFilterChanges(const ImageEditorViewModel& viewModel,
                                        const ImageEditorFilterSettings& panelSettings)
{
    const std::optional<QUuid> loadedID = viewModel.filterControls.loadedSmartFilterID.get();
    if (!loadedID)
        return std::nullopt;
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, *loadedID);
    if (!location)
        return std::nullopt;
    const auto& layers = viewModel.document.get().layers;
    const qsizetype position = location->smartFilterIndex;
    std::vector<qsizetype> candidates;
    // Layers are matched by position, not by filter id: with the loaded filter at position 1, a
    // layer needs at least two smart filters to take part. The test also keeps the indexing below
    // in range.
    for (qsizetype index : smartFilteredSelectedLayerIndices(viewModel)) {
        if (qsizetype(layers[std::size_t(index)].smartFilters.size()) > position)
            candidates.push_back(index);
    }
    // The loaded filter's own layer can be missing here, for example when its pixels are locked.
    // The answer is then a firm false, not nothing, so the caller does not compare other filters
    // instead.
    if (std::ranges::find(candidates, location->layerIndex) == candidates.end())
        return false;
    return std::ranges::any_of(candidates, [&](qsizetype index) {
        return differsFromPanel(viewModel, layers[std::size_t(index)].smartFilters[std::size_t(position)],
                                panelSettings);
    });
}

} // namespace

std::vector<qsizetype> pixelEditableSelectedLayerIndices(const ImageEditorViewModel& viewModel)
{
    if (viewModel.readouts.isEditingLayerMask.get())
        return {};
    return selectedIndicesWhere(viewModel, [](const ImageEditorLayer& layer) {
        return layer.kind.kindCase() == ImageEditorLayerKind::Case::pixel || layer.isSmartObjectLayer();
    });
}

bool hasPixelEditableSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return !pixelEditableSelectedLayerIndices(viewModel).empty();
}

std::optional<ImageEditorAlphaChannel> selectedAlphaChannel(const ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> id = viewModel.readouts.selectedAlphaChannelID.get();
    if (!id)
        return std::nullopt;
    const auto& channels = viewModel.document.get().alphaChannels;
    const auto it = std::ranges::find(channels, *id, &ImageEditorAlphaChannel::id);
    // An id whose channel is gone from the document gives nothing; otherwise the caller gets a
    // copy, which later document changes do not reach.
    return it == channels.end() ? std::nullopt : std::optional<ImageEditorAlphaChannel>(*it);
}

bool hasLayerMaskEditTargets(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::set<QUuid> targets = document.selectedLayerIDs;
    if (targets.empty() && document.selectedLayerID)
        targets.insert(*document.selectedLayerID);
    // The lock asked about here is isLayerLockedInHierarchy, not the pixel lock test the index
    // lists use, and a mask without a bitmap does not count.
    return std::ranges::any_of(document.layers.indicesOf(targets), [&](std::size_t i) {
        const ImageEditorLayer& layer = document.layers[i];
        return !document.isLayerLockedInHierarchy(layer) && layer.mask && !layer.mask->bitmap.isNull();
    });
}

bool canApplyPixelEdit(const ImageEditorViewModel& viewModel)
{
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools)
        return false;
    // The first context that is active decides alone. With an alpha channel previewed, for
    // instance, a missing selected channel means false even if unlocked pixel layers are selected.
    if (viewModel.readouts.previewedAlphaChannelID.get())
        return selectedAlphaChannel(viewModel).has_value();
    if (viewModel.selectionSettings.isQuickMaskMode.get())
        return viewModel.document.get().selection.has_value();
    if (viewModel.readouts.isEditingLayerMask.get())
        return hasLayerMaskEditTargets(viewModel);
    return hasPixelEditableSelectedLayers(viewModel);
}

std::vector<qsizetype> filterableSelectedLayerIndices(const ImageEditorViewModel& viewModel)
{
    return selectedIndicesWhere(viewModel, takesSmartFilters);
}

bool hasFilterableSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return !filterableSelectedLayerIndices(viewModel).empty();
}

std::vector<qsizetype> smartFilteredSelectedLayerIndices(const ImageEditorViewModel& viewModel)
{
    return selectedIndicesWhere(viewModel, [](const ImageEditorLayer& layer) {
        return takesSmartFilters(layer) && !layer.smartFilters.empty();
    });
}

bool hasSmartFilteredSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return !smartFilteredSelectedLayerIndices(viewModel).empty();
}

bool isActiveLayerSmartFiltered(const ImageEditorViewModel& viewModel)
{
    return !activeLayerSmartFilters(viewModel).empty();
}

std::vector<ImageEditorSmartFilter> activeLayerSmartFilters(const ImageEditorViewModel& viewModel)
{
    // Unlike the index lists, this ignores locks: a locked active layer still reports its filters.
    const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer();
    return active ? active->smartFilters : std::vector<ImageEditorSmartFilter>{};
}

std::optional<ImageEditorSmartFilterLocation> activeLayerSmartFilterLocation(const ImageEditorViewModel& viewModel,
                                                                             const QUuid& smartFilterID)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> layerIndex = document.selectedLayerIndex();
    if (!layerIndex)
        return std::nullopt;
    const auto& filters = document.layers[std::size_t(*layerIndex)].smartFilters;
    const auto it = std::ranges::find(filters, smartFilterID, &ImageEditorSmartFilter::id);
    if (it == filters.end())
        return std::nullopt;
    // Both numbers are positions in the current document, so they hold only until its layers or
    // this filter list change.
    return ImageEditorSmartFilterLocation{*layerIndex, qsizetype(it - filters.begin())};
}

bool smartFilterEditHasChanges(const ImageEditorViewModel& viewModel)
{
    // Read once, as each comparison below needs the same panel settings.
    const ImageEditorFilterSettings panelSettings = currentFilterSettings(viewModel);
    if (const std::optional<bool> loaded = loadedFilterChanges(viewModel, panelSettings))
        return *loaded;
    const auto& layers = viewModel.document.get().layers;
    return std::ranges::any_of(smartFilteredSelectedLayerIndices(viewModel), [&](qsizetype index) {
        // back() needs a filter to exist, which smartFilteredSelectedLayerIndices ensures by
        // leaving out layers with an empty list.
        return differsFromPanel(viewModel, layers[std::size_t(index)].smartFilters.back(), panelSettings);
    });
}

bool loadedSmartFilterEditHasChanges(const ImageEditorViewModel& viewModel)
{
    return loadedFilterChanges(viewModel, currentFilterSettings(viewModel)).value_or(false);
}

bool smartFilterDiffersFromFilterControls(const ImageEditorViewModel& viewModel, const ImageEditorSmartFilter& filter,
                                          const ImageEditorFilterSettings& panelSettings)
{
    return differsFromPanel(viewModel, filter, panelSettings);
}

} // namespace nilt
