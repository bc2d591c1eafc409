/*
 * Shows, hides and isolates layers by writing their own visibility flags as undoable edits.
 * Commands first collect a map from layer position to new flag, then open an edit, write the map
 * and commit. Isolation works from two id sets: the layers that must be shown and the wider set
 * that may stay as it is; layers in neither are hidden. Isolating by click also stores a snapshot
 * and a target id in the view model, so that a second click on the same layer can restore the
 * earlier state. The other visibility commands clear that memory before they edit.
 */
#include "layers/ImageEditorLayerVisibilityCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorDocumentLayerSummary.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "editor/figma/ImageEditorLayerDescendants.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {
namespace {

// The new visibility of the given layers, in the edit's document.
void writeVisibility(ImageEditorEdit& edit, const std::map<qsizetype, bool>& targets)
{
    // The keys are positions, so they hold only while no layer is inserted, removed or moved
    // between collecting them and this write.
    ImageEditorDocumentLayers& layers = edit.document().layers;
    for (const auto& [index, visible] : targets)
        layers.edit(size_t(index)).isVisible = visible;
}

void addEnclosingGroups(const ImageEditorDocument& document, const ImageEditorLayer& layer, std::set<QUuid>& into)
{
    for (qsizetype group : document.enclosingGroupIndices(layer))
        into.insert(document.layers[size_t(group)].id);
}

// Looks at the layer's own flag. A layer that is out of sight because its group is hidden still
// counts as visible here.
std::vector<qsizetype> selectedIndicesWhere(const ImageEditorViewModel& viewModel, bool visible)
{
    std::vector<qsizetype> result;
    const ImageEditorDocument& document = viewModel.document.get();
    for (qsizetype index : viewModel.selectedLayerIndices()) {
        if (document.layers[size_t(index)].isVisible == visible)
            result.push_back(index);
    }
    return result;
}

} // namespace

std::vector<qsizetype> rowToggleTargetIndices(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                              bool appliesToSelection)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> clicked = layerIndex(document.layers, layerID);
    if (!clicked)
        return {};
    // A click on a row outside the selection affects that row alone, even when the caller asks for
    // the selection.
    if (appliesToSelection && document.selectedLayerIDs.contains(layerID) && document.selectedLayerIDs.size() > 1)
        return viewModel.selectedLayerIndices();
    return {*clicked};
}

// The snapshot and its target id describe one isolation and are dropped together; a leftover
// target would no longer match any remembered state.
void clearLayerIsolation(ImageEditorViewModel& viewModel)
{
    viewModel.optionClickLayerIsolationSnapshot.reset();
    viewModel.optionClickLayerIsolationTargetID.reset();
}

void toggleLayerVisibility(ImageEditorViewModel& viewModel, const QUuid& layerID, bool appliesToSelection)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> clicked = layerIndex(document.layers, layerID);
    if (!clicked)
        return;
    // Read before the edit, because the history and status keys below depend on the state before
    // the change.
    const bool wasVisible = document.layers[size_t(*clicked)].isVisible;
    const std::vector<qsizetype> targets = rowToggleTargetIndices(viewModel, layerID, appliesToSelection);
    std::map<qsizetype, bool> changes;
    // The clicked layer's state decides for the others, so a mixed selection ends up uniform
    // instead of being inverted. With A and C shown and B hidden, a click on A hides A and C and
    // leaves B alone.
    for (qsizetype index : targets) {
        if (document.layers[size_t(index)].isVisible == wasVisible)
            changes.emplace(index, !wasVisible);
    }
    if (changes.empty())
        return;
    // After a manual change the remembered visibility would bring back an outdated state, so the
    // isolation is forgotten.
    clearLayerIsolation(viewModel);
    ImageEditorEdit edit(viewModel);
    writeVisibility(edit, changes);
    // A single row gets a history entry without a status message; the counted messages are for two
    // rows or more.
    if (targets.size() < 2) {
        edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerVisibility")));
        return;
    }
    // The count is of the row targets, those already showing the new state
    // included.
    const QString event = wasVisible ? QStringLiteral("layerHideSelected") : QStringLiteral("layerShowSelected");
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.") + event),
                L10n::format(QStringLiteral("imageEditor.status.") + event, qsizetype(targets.size())));
}

bool canShowSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return !selectedIndicesWhere(viewModel, false).empty();
}

bool canHideSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return !selectedIndicesWhere(viewModel, true).empty();
}

// The count reported is of the layers that change, unlike in toggleLayerVisibility: showing three
// selected layers of which one is hidden reports 1.
void setSelectedLayersVisible(ImageEditorViewModel& viewModel, bool visible)
{
    const std::vector<qsizetype> changing = selectedIndicesWhere(viewModel, !visible);
    if (changing.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    clearLayerIsolation(viewModel);
    std::map<qsizetype, bool> changes;
    for (qsizetype index : changing)
        changes.emplace(index, visible);
    ImageEditorEdit edit(viewModel);
    writeVisibility(edit, changes);
    const QString event = visible ? QStringLiteral("layerShowSelected") : QStringLiteral("layerHideSelected");
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.") + event),
                L10n::format(QStringLiteral("imageEditor.status.") + event, qsizetype(changing.size())));
}

void showAllLayers(ImageEditorViewModel& viewModel)
{
    if (!hasHiddenLayers(viewModel)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    clearLayerIsolation(viewModel);
    std::map<qsizetype, bool> changes;
    // Layers that are already shown are written too, with the value they have; the test above has
    // made sure that the edit changes something.
    for (qsizetype i = 0; i < qsizetype(viewModel.document.get().layers.size()); ++i)
        changes.emplace(i, true);
    ImageEditorEdit edit(viewModel);
    writeVisibility(edit, changes);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerShowAll")),
                L10n::string(QStringLiteral("imageEditor.status.layerShowAll")));
}

// Collects what has to be shown for the given layers to appear: the layers, the groups around
// them, their clipping bases and the groups around those. A hidden group or base would otherwise
// keep an isolated layer from appearing as it should. Ids that name no layer stay in the result,
// unlike in isolationKeptLayerIDs.
std::set<QUuid> isolationRequiredLayerIDs(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::set<QUuid> result = ids;
    // Walks the given ids and not the growing result, so the groups added on the way are not
    // searched for clipping bases of their own.
    for (const std::size_t index : document.layers.indicesOf(ids)) {
        const qsizetype i = qsizetype(index);
        const ImageEditorLayer& layer = document.layers[index];
        addEnclosingGroups(document, layer, result);
        if (const std::optional<qsizetype> base = document.clippingBaseIndex(i)) {
            const ImageEditorLayer& baseLayer = document.layers[size_t(*base)];
            result.insert(baseLayer.id);
            addEnclosingGroups(document, baseLayer, result);
        }
    }
    return result;
}

// Collects the layers isolation does not force to hidden. The order matters: group members come
// first so that their clipping bases are found, and the bases come before the enclosing groups so
// that the groups around a base are found as well.
std::set<QUuid> isolationKeptLayerIDs(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::set<QUuid> kept = ids;
    for (const QUuid& id : ids) {
        if (const std::optional<qsizetype> index = layerIndex(document.layers, id);
            index && document.layers[size_t(*index)].isGroup())
            kept.merge(layerAndDescendantIDs(document, id));
    }
    // The positions are listed before the loop starts, so the bases inserted here are not visited
    // and bases of bases are not searched for.
    for (const std::size_t i : document.layers.indicesOf(kept)) {
        if (const std::optional<qsizetype> base = document.clippingBaseIndex(qsizetype(i)))
            kept.insert(document.layers[size_t(*base)].id);
    }
    // Gathered in a separate set and merged afterwards, once the groups around the kept layers and
    // bases are complete.
    std::set<QUuid> groups;
    for (const std::size_t i : document.layers.indicesOf(kept))
        addEnclosingGroups(document, document.layers[i], groups);
    kept.merge(groups);
    // Ids that name no layer are ignored.
    std::erase_if(kept, [&](const QUuid& id) { return !layerIndex(document.layers, id); });
    return kept;
}

bool canIsolateSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // What canIsolateLayers works out from sets of ids, marked by position
    // from the kept selection. The layers isolation needs shown (the
    // selected ones, their bases and the groups around both) lie among the
    // ones it keeps, so it can run when one of those is hidden, or when a
    // shown layer lies outside the kept ones.
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorDocumentLayers& layers = document.layers;
    // `selected` is a reference reached through `held`, so `held` is kept for the length of the
    // method.
    const auto held = keptSelectedLayerIndices(viewModel);
    const std::vector<std::size_t>& selected = *held;
    if (selected.empty())
        return false;
    const auto anyGroupHidden = [&](const ImageEditorLayer& layer) {
        return std::ranges::any_of(document.enclosingGroupIndices(layer),
                                   [&](qsizetype g) { return !layers[std::size_t(g)].isVisible; });
    };
    // Tries the cheaper reason first: a hidden layer among the required ones settles the answer
    // before the kept set is built.
    for (const std::size_t i : selected) {
        if (!layers[i].isVisible || anyGroupHidden(layers[i]))
            return true;
        if (const std::optional<qsizetype> base = document.clippingBaseIndex(qsizetype(i));
            base && (!layers[std::size_t(*base)].isVisible || anyGroupHidden(layers[std::size_t(*base)])))
            return true;
    }
    // The flags make the membership test quick and keep duplicates out; the list records the same
    // layers in order of arrival for the later passes.
    std::vector<bool> isKept(layers.size());
    std::vector<std::size_t> kept;
    const auto keep = [&](std::size_t i) {
        if (!isKept[i]) {
            isKept[i] = true;
            kept.push_back(i);
        }
    };
    for (const std::size_t i : selected) {
        keep(i);
        if (!layers[i].isGroup())
            continue;
        // Every member at any depth, as the isolation keeps them (only a
        // group has members).
        std::set<QUuid> expanded{layers[i].id};
        // The members are walked with a stack instead of recursion. A group enters it once, thanks
        // to `expanded`, so the walk ends even if groups were to contain one another.
        std::vector<QUuid> pending{layers[i].id};
        while (!pending.empty()) {
            const QUuid parent = pending.back();
            pending.pop_back();
            for (const std::size_t member : layers.indicesInGroup(parent)) {
                keep(member);
                if (layers[member].isGroup() && expanded.insert(layers[member].id).second)
                    pending.push_back(layers[member].id);
            }
        }
    }
    // The bases of the layers kept so far, then the groups around all of them.
    for (std::size_t k = 0, count = kept.size(); k < count; ++k) {
        // keep() may lengthen the list during the loop, so it runs by index up to a count taken
        // beforehand. The bases it appends are not searched for further bases, which matches
        // isolationKeptLayerIDs.
        if (const std::optional<qsizetype> base = document.clippingBaseIndex(qsizetype(kept[k])))
            keep(std::size_t(*base));
    }
    // A group's chain is the tail of its members': walked once, it is not
    // walked again for each of its members.
    std::vector<bool> chainKept(layers.size());
    // The count is taken anew and now covers the bases too; the groups appended during this pass
    // need no visit, as their own chain was walked with them.
    for (std::size_t k = 0, count = kept.size(); k < count; ++k) {
        const ImageEditorLayer& layer = layers[kept[k]];
        // With ten kept layers in one group, the first walks the chain and the other nine stop
        // here.
        if (const std::optional<std::size_t> parent = layer.groupID ? layers.indexOf(*layer.groupID) : std::nullopt;
            parent && chainKept[*parent])
            continue;
        for (const qsizetype group : document.enclosingGroupIndices(layer)) {
            keep(std::size_t(group));
            chainKept[std::size_t(group)] = true;
        }
    }
    const auto keptShown = std::ranges::count_if(kept, [&](std::size_t i) { return layers[i].isVisible; });
    // If 8 layers have their flag on and 5 of them are kept, 3 lie outside and would be hidden, so
    // isolation has something to do. With 5 and 5 it has not.
    return documentLayerSummary(viewModel).ownFlagVisibleCount > std::size_t(keptShown);
}

bool canIsolateLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> kept = isolationKeptLayerIDs(viewModel, ids);
    // The kept set has lost the ids that name no layer, so it is empty when none of the given ids
    // exists.
    if (kept.empty())
        return false;
    const std::set<QUuid> required = isolationRequiredLayerIDs(viewModel, ids);
    const std::vector<std::size_t> requiredIndices = document.layers.indicesOf(required);
    if (std::ranges::any_of(requiredIndices, [&](std::size_t i) { return !document.layers[i].isVisible; }))
        return true; // isolation would show it
    // Isolation would hide a visible layer neither kept nor required: one
    // the kept and required layers do not account for.
    std::set<QUuid> spared = kept;
    spared.insert(required.begin(), required.end());
    const std::vector<std::size_t> sparedIndices = document.layers.indicesOf(spared);
    const auto sparedVisible =
        std::ranges::count_if(sparedIndices, [&](std::size_t i) { return document.layers[i].isVisible; });
    // Comparing two counts avoids testing the layers outside the set one by one: more shown layers
    // than spared ones means that at least one would be hidden.
    return documentLayerSummary(viewModel).ownFlagVisibleCount > std::size_t(sparedVisible);
}

void isolateSelectedLayers(ImageEditorViewModel& viewModel)
{
    // Comes before the check, so the remembered click isolation is dropped even when the command
    // then fails.
    clearLayerIsolation(viewModel);
    if (!canIsolateSelectedLayers(viewModel)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> kept = isolationKeptLayerIDs(viewModel, document.selectedLayerIDs);
    const std::set<QUuid> required = isolationRequiredLayerIDs(viewModel, document.selectedLayerIDs);
    const qsizetype selectedCount = qsizetype(viewModel.selectedLayerIndices().size());
    std::map<qsizetype, bool> targets;
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        const ImageEditorLayer& layer = document.layers[size_t(i)];
        // Required layers are shown, kept ones stay as they are and the rest are hidden. Isolating
        // a group with a shown child A and a hidden child B leaves the group and A shown and B
        // hidden, while an unrelated layer C goes dark. No snapshot is stored, so this isolation
        // is taken back through the history and not by a second click.
        targets.emplace(i, required.contains(layer.id) || (kept.contains(layer.id) && layer.isVisible));
    }
    ImageEditorEdit edit(viewModel);
    writeVisibility(edit, targets);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerIsolateSelected")),
                L10n::format(QStringLiteral("imageEditor.status.layerIsolateSelected"), selectedCount));
}

// Keyed by id and not by position, so the snapshot still fits after layers have been reordered.
LayerVisibilitySnapshot captureLayerVisibilitySnapshot(const ImageEditorViewModel& viewModel)
{
    LayerVisibilitySnapshot snapshot;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers)
        snapshot.emplace(layer.id, layer.isVisible);
    return snapshot;
}

// A snapshot fits only the set of layers it was taken from: adding or deleting a layer makes it
// unusable. Equal sizes alone would not do, as with a snapshot of A and B against a document of A
// and C.
bool isLayerIsolationRestorable(const ImageEditorViewModel& viewModel)
{
    if (!viewModel.optionClickLayerIsolationSnapshot)
        return false;
    const LayerVisibilitySnapshot& snapshot = *viewModel.optionClickLayerIsolationSnapshot;
    std::set<QUuid> current;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers)
        current.insert(layer.id);
    return current.size() == snapshot.size()
           && std::ranges::all_of(current, [&](const QUuid& id) { return snapshot.contains(id); });
}

// The first click on a layer isolates it, a second on the same layer restores, and a click on
// another layer moves the isolation there. The result tells whether an edit was made.
bool toggleLayerIsolation(ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    if (!layerIndex(viewModel.document.get().layers, layerID))
        return false;
    LayerVisibilitySnapshot snapshot;
    if (isLayerIsolationRestorable(viewModel)) {
        if (viewModel.optionClickLayerIsolationTargetID == layerID)
            return restoreLayerVisibility(viewModel);
        // Isolating another layer still remembers the visibility from before
        // the first isolation.
        snapshot = *viewModel.optionClickLayerIsolationSnapshot;
    } else {
        // A snapshot that no longer fits is discarded along with its target, and the present
        // visibility becomes the state to return to.
        clearLayerIsolation(viewModel);
        snapshot = captureLayerVisibilitySnapshot(viewModel);
    }
    return isolateLayer(viewModel, layerID, snapshot);
}

// Differs from isolateSelectedLayers in taking the kept layers' state from the snapshot and in
// remembering it for a later restore.
bool isolateLayer(ImageEditorViewModel& viewModel, const QUuid& layerID, const LayerVisibilitySnapshot& snapshot)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> kept = isolationKeptLayerIDs(viewModel, {layerID});
    const std::set<QUuid> required = isolationRequiredLayerIDs(viewModel, {layerID});
    std::map<qsizetype, bool> changes;
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        const ImageEditorLayer& layer = document.layers[size_t(i)];
        bool target = false;
        if (required.contains(layer.id)) {
            target = true;
        } else if (kept.contains(layer.id)) {
            // The present flag may be off merely because of an earlier isolation. If isolating A
            // hid a child of group G, isolating G next shows that child again when the snapshot
            // has it as shown.
            const auto remembered = snapshot.find(layer.id);
            target = remembered != snapshot.end() && remembered->second;
        }
        if (target != layer.isVisible)
            changes.emplace(i, target);
    }
    // With nothing to change there is no undo step, and the snapshot and target in the view model
    // stay as they were.
    if (changes.empty())
        return false;
    ImageEditorEdit edit(viewModel);
    writeVisibility(edit, changes);
    // Stored once an edit is certain; toggleLayerIsolation compares its next click with this
    // target.
    viewModel.optionClickLayerIsolationSnapshot = snapshot;
    viewModel.optionClickLayerIsolationTargetID = layerID;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerIsolateSelected")),
                L10n::format(QStringLiteral("imageEditor.status.layerIsolateSelected"), 1));
    return true;
}

bool restoreLayerVisibility(ImageEditorViewModel& viewModel)
{
    if (!viewModel.optionClickLayerIsolationSnapshot)
        return false;
    const LayerVisibilitySnapshot snapshot = *viewModel.optionClickLayerIsolationSnapshot;
    const ImageEditorDocument& document = viewModel.document.get();
    std::map<qsizetype, bool> changes;
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        const auto remembered = snapshot.find(document.layers[size_t(i)].id);
        // A layer the snapshot does not know would be hidden. Through toggleLayerIsolation this
        // does not arise, as it restores only when the ids match.
        const bool target = remembered != snapshot.end() && remembered->second;
        if (target != document.layers[size_t(i)].isVisible)
            changes.emplace(i, target);
    }
    // The layers already look as remembered, so the isolation is over: its memory is cleared
    // without adding an undo step.
    if (changes.empty()) {
        clearLayerIsolation(viewModel);
        return false;
    }
    ImageEditorEdit edit(viewModel);
    writeVisibility(edit, changes);
    // The snapshot has been used up, so the next click on the layer starts a new isolation.
    clearLayerIsolation(viewModel);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerVisibilityRestore")),
                L10n::string(QStringLiteral("imageEditor.status.layerVisibilityRestored")));
    return true;
}

} // namespace nilt
