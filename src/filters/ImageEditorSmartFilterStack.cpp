/*
 * Changes one entry, or the whole list, of the smart filters on several layers at once. An
 * operation given an id finds that entry's position on the active layer, gathers the layers that
 * have an entry there, and makes the same change at that position on them. Targets are found and
 * checked before an ImageEditorEdit is made, so a refused call sets a status and leaves no undo
 * step. After that the order is fixed: the lists are changed and published, the filter controls
 * follow where their loaded filter is affected, and the edit is recorded.
 */
#include "filters/ImageEditorSmartFilterStack.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "filters/ImageEditorSmartFilterTargets.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt {
namespace {

// position + offset without overflow: nothing when the sum leaves qsizetype
// (an automation caller may pass any 64-bit offset).
std::optional<qsizetype> movedPosition(qsizetype position, qint64 offset)
{
    // The builtin tells whether the exact sum fits the destination's type, without undefined
    // signed overflow. Position 2 with the largest 64-bit offset gives nothing; 2 with -5 gives
    // -3, so callers still have to rule out negative places.
    qsizetype destination = 0;
    if (__builtin_add_overflow(position, offset, &destination))
        return std::nullopt;
    return destination;
}

} // namespace

int setSmartFilterOpacity(ImageEditorViewModel& viewModel, const QUuid& id, double opacity)
{
    // NaN has to be caught first: std::clamp would hand it through, since its comparisons are all
    // false. It becomes full opacity, while 1.7 and infinity clamp to 1.
    const double v = std::isnan(opacity) ? 1.0 : std::clamp(opacity, 0.0, 1.0);
    const std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, id);
    if (!targets || targets->layerIndices.empty()) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    const qsizetype position = targets->location.smartFilterIndex;
    // Layers already at this opacity are left out, so they are neither copied for writing nor
    // counted in the result.
    const std::vector<qsizetype> changed =
        smartFilterLayersWhere(viewModel, targets->layerIndices, position, [v](const ImageEditorSmartFilter& filter) {
            // Written as a negated <= so that a NaN difference counts as changed. A stored
            // 0.5000004 against 0.5 lies within the tolerance and counts as equal.
            return !(std::abs(filter.clampedOpacity() - v) <= 0.000001);
        });
    if (changed.empty()) {
        reportSmartFilterUnchanged(viewModel);
        return 0;
    }
    ImageEditorEdit edit(viewModel);
    commitSmartFilterEntries(edit, changed, position,
                             [&](qsizetype, ImageEditorSmartFilter& filter) { filter.opacity = v; });
    // The wording follows the number of targets, the status text and the result the number
    // changed. With three targets of which one differs, the "Selected" texts are used with a count
    // of 1. An opacity of 0.256 is reported as 26.
    recordSmartFilterEdit(edit, targets->layerIndices.size(), "imageEditor.history.layerSmartFilterOpacity",
                          "imageEditor.history.layerSmartFilterOpacitySelected",
                          "imageEditor.status.layerSmartFilterOpacitySelected",
                          {qint64(std::round(v * 100)), qint64(changed.size())});
    return int(changed.size());
}

int setSmartFilterBlendMode(ImageEditorViewModel& viewModel, const QUuid& id, ImageEditorBlendMode mode)
{
    // passThrough is refused for a single filter. Turning it into missing targets sends it down
    // the same failure path as an unknown id.
    const std::optional<ImageEditorSmartFilterTargets> targets =
        mode == ImageEditorBlendMode::passThrough ? std::nullopt : smartFilterTargets(viewModel, id);
    if (!targets || targets->layerIndices.empty()) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    const qsizetype position = targets->location.smartFilterIndex;
    // Compares the effective mode, not the stored field: an entry that already acts in this mode
    // is left alone.
    const std::vector<qsizetype> changed = smartFilterLayersWhere(
        viewModel, targets->layerIndices, position,
        [mode](const ImageEditorSmartFilter& filter) { return filter.effectiveBlendMode() != mode; });
    if (changed.empty()) {
        reportSmartFilterUnchanged(viewModel);
        return 0;
    }
    ImageEditorEdit edit(viewModel);
    commitSmartFilterEntries(edit, changed, position,
                             [&](qsizetype, ImageEditorSmartFilter& filter) { filter.blendMode = mode; });
    recordSmartFilterEdit(edit, targets->layerIndices.size(), "imageEditor.history.layerSmartFilterBlendMode",
                          "imageEditor.history.layerSmartFilterBlendModeSelected",
                          "imageEditor.status.layerSmartFilterBlendModeSelected",
                          {title(mode), qint64(changed.size())});
    return int(changed.size());
}

// Every target loses its entry, so unlike the setters there is no unchanged case and the result is
// the full target count.
int removeSmartFilter(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, id);
    if (!targets || targets->layerIndices.empty()) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    const qsizetype position = targets->location.smartFilterIndex;
    // The controls need a new filter only if they show the one being removed and the active layer
    // really loses it. The active layer can be missing from the targets, and then its entry stays
    // and so does the loaded id.
    const bool reload = viewModel.filterControls.loadedSmartFilterID.get() == id && targets->includesActiveLayer();
    ImageEditorEdit edit(viewModel);
    commitSmartFilterLists(edit, targets->layerIndices, [&](qsizetype, std::vector<ImageEditorSmartFilter>& list) {
        list.erase(list.begin() + position);
    });
    if (reload) {
        // Read after the lists were published, so this is the shortened list. The same index now
        // names the entry that followed the removed one.
        const auto& remaining = viewModel.document.get().layers[std::size_t(targets->location.layerIndex)].smartFilters;
        if (remaining.empty()) {
            viewModel.filterControls.loadedSmartFilterID = std::nullopt;
        } else {
            // Removing position 2 of three leaves two entries, and min(2, 1) picks the new last
            // one; removing position 0 picks the entry that moved up to 0. It is a copy, so
            // loading it does not depend on a reference into the document.
            const ImageEditorSmartFilter next =
                remaining[std::size_t(std::min(position, qsizetype(remaining.size()) - 1))];
            loadSmartFilterIntoFilterControls(viewModel, next);
        }
    }
    const std::size_t count = targets->layerIndices.size();
    recordSmartFilterEdit(edit, count, "imageEditor.history.layerSmartFilterRemove",
                          "imageEditor.history.layerSmartFilterRemoveSelected",
                          "imageEditor.status.layerSmartFilterRemovedSelected", {qint64(count)});
    return int(count);
}

std::optional<ImageEditorSmartFilterDuplication> duplicateSmartFilter(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, id);
    if (!targets || targets->layerIndices.empty()) {
        failSmartFilterOperation(viewModel);
        return std::nullopt;
    }
    const qsizetype position = targets->location.smartFilterIndex;
    ImageEditorSmartFilterDuplication result;
    ImageEditorEdit edit(viewModel);
    commitSmartFilterLists(edit, targets->layerIndices,
                           [&](qsizetype index, std::vector<ImageEditorSmartFilter>& list) {
                               // Made in the list's new copy, not in a local moved
                               // in: GCC took the moved-from local's mask for one
                               // never set when it went.
                               std::vector<ImageEditorSmartFilter> grown;
                               // Room for the extra entry as well, so no push below reallocates.
                               grown.reserve(list.size() + 1);
                               for (std::size_t i = 0; i < list.size(); ++i) {
                                   grown.push_back(std::move(list[i]));
                                   // The copy goes straight behind its original: duplicating
                                   // position 1 of A B C gives A B B' C. Being later in the list,
                                   // it is applied after the original.
                                   if (qsizetype(i) != position)
                                       continue;
                                   grown.push_back(grown.back());
                                   // The copied entry still carries the original's id. Each
                                   // layer's copy gets one of its own, or two entries in a list
                                   // would answer to the same id.
                                   grown.back().id = QUuid::createUuid();
                                   if (index == targets->location.layerIndex)
                                       result.activeLayerCopyID = grown.back().id;
                               }
                               list = std::move(grown);
                           });
    // Without a copy on the active layer the controls keep the id they had.
    if (result.activeLayerCopyID)
        viewModel.filterControls.loadedSmartFilterID = result.activeLayerCopyID;
    const std::size_t count = targets->layerIndices.size();
    result.layerCount = int(count);
    recordSmartFilterEdit(edit, count, "imageEditor.history.layerSmartFilterDuplicate",
                          "imageEditor.history.layerSmartFilterDuplicateSelected",
                          "imageEditor.status.layerSmartFilterDuplicatedSelected", {qint64(count)});
    return result;
}

// Keeps the target layers whose list also reaches the destination. For position 1 and offset 2 the
// destination is 3: a layer with four filters is kept, one with two is skipped although it has an
// entry at 1.
std::vector<qsizetype> smartFilterMoveLayerIndices(const ImageEditorViewModel& viewModel, qsizetype position,
                                                   qint64 offset)
{
    std::vector<qsizetype> indices;
    const std::optional<qsizetype> destination = movedPosition(position, offset);
    // A negative destination lies outside every list, so it is settled once, before looking at the
    // layers.
    if (!destination || *destination < 0)
        return indices;
    const auto& layers = viewModel.document.get().layers;
    for (qsizetype index : smartFilterTargetLayerIndices(viewModel, position)) {
        if (*destination < qsizetype(layers[std::size_t(index)].smartFilters.size()))
            indices.push_back(index);
    }
    return indices;
}

// Uses the same layer search as moveSmartFilter, so both agree on what can move. One layer with
// room is enough.
bool canMoveSmartFilter(const ImageEditorViewModel& viewModel, const QUuid& id, qint64 offset)
{
    if (offset == 0)
        return false;
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    return location && !smartFilterMoveLayerIndices(viewModel, location->smartFilterIndex, offset).empty();
}

int moveSmartFilter(ImageEditorViewModel& viewModel, const QUuid& id, qint64 offset)
{
    // An offset of 0 is treated as a failure, not as an unchanged move.
    const std::optional<ImageEditorSmartFilterLocation> location =
        offset == 0 ? std::nullopt : activeLayerSmartFilterLocation(viewModel, id);
    const std::vector<qsizetype> layers =
        location ? smartFilterMoveLayerIndices(viewModel, location->smartFilterIndex, offset)
                 : std::vector<qsizetype>{};
    // The list is filled only when the location was found, so past this check the location can be
    // dereferenced.
    if (layers.empty()) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    const qsizetype position = location->smartFilterIndex;
    // Checked in smartFilterMoveLayerIndices: in range on every layer moved.
    const qsizetype destination = *movedPosition(position, offset);
    ImageEditorEdit edit(viewModel);
    commitSmartFilterLists(edit, layers, [&](qsizetype, std::vector<ImageEditorSmartFilter>& list) {
        // The others in their order, the moved one at its destination, into
        // a new list (see the duplicate's).
        std::vector<ImageEditorSmartFilter> others;
        others.reserve(list.size());
        // The entry at the old position is skipped here and stays in the list until the second
        // loop takes it from there.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (qsizetype(i) != position)
                others.push_back(std::move(list[i]));
        }
        std::vector<ImageEditorSmartFilter> moved;
        moved.reserve(list.size());
        // The loop runs one step past the others because the destination may be the end. Moving A
        // in A B C from 0 to 2 leaves B C; the pass with i = 2 puts A last, and without it A would
        // be lost.
        for (std::size_t i = 0; i <= others.size(); ++i) {
            if (qsizetype(i) == destination)
                moved.push_back(std::move(list[std::size_t(position)]));
            if (i < others.size())
                moved.push_back(std::move(others[i]));
        }
        list = std::move(moved);
    });
    const std::size_t count = layers.size();
    recordSmartFilterEdit(edit, count, "imageEditor.history.layerSmartFilterMove",
                          "imageEditor.history.layerSmartFilterMoveSelected",
                          "imageEditor.status.layerSmartFilterMovedSelected", {qint64(count)});
    return int(count);
}

int clearSmartFilters(ImageEditorViewModel& viewModel)
{
    // Works from the selected layers directly, with no id or position, so lists of different
    // lengths are emptied alike.
    const std::vector<qsizetype> targets = smartFilteredSelectedLayerIndices(viewModel);
    if (targets.empty()) {
        // A reason the selected layer cannot take filters comes first; otherwise there was simply
        // nothing to clear.
        const char* key = smartFilterLayerRefusalKey(viewModel);
        setStatus(viewModel, key ? key : "imageEditor.status.smartFiltersNone");
        return 0;
    }
    const std::optional<QUuid> loaded = viewModel.filterControls.loadedSmartFilterID.get();
    const auto& layers = viewModel.document.get().layers;
    // Has to be worked out before the edit: once the lists are empty, the loaded id could no
    // longer be found in them. If it belongs to none of the targets, the controls keep it.
    const bool forget =
        loaded && std::ranges::any_of(targets, [&](qsizetype index) {
            return std::ranges::find(layers[std::size_t(index)].smartFilters, *loaded, &ImageEditorSmartFilter::id)
                   != layers[std::size_t(index)].smartFilters.end();
        });
    ImageEditorEdit edit(viewModel);
    commitSmartFilterLists(edit, targets, [](qsizetype, std::vector<ImageEditorSmartFilter>& list) { list.clear(); });
    if (forget)
        viewModel.filterControls.loadedSmartFilterID = std::nullopt;
    const std::size_t count = targets.size();
    recordSmartFilterEdit(edit, count, "imageEditor.history.layerSmartFilterClear",
                          "imageEditor.history.layerSmartFilterClearSelected",
                          "imageEditor.status.layerSmartFilterClearedSelected", {qint64(count)});
    return int(count);
}

} // namespace nilt
