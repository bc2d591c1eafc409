/*
 * Links component groups to a master layer and passes the master's theme and token snapshot on to
 * them. The link lives in the layer's component record: a record naming its own layer marks a
 * master, one naming another layer marks an instance, and one naming none stands alone. The
 * queries turn the selection into layer indices and find masters in the current document. The
 * commands repeat those checks, set a status and stop when nothing applies, and otherwise change
 * the layers inside one ImageEditorEdit and commit it. Indices are collected before the edit and
 * used inside it, so no step in between may add, remove or reorder layers.
 */
#include "components/NiltComponentInstances.h"

#include "components/NiltComponentTheming.h"
#include "document/components/NiltComponentKindTitle.h"
#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorKeptPerViewModel.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "platform/L10n.h"

#include <algorithm>
#include <set>

namespace nilt {
namespace {

const ImageEditorDocumentLayers& layersOf(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().layers;
}

// Turns the layer list's unsigned index into the signed type the public functions here use, and
// keeps "not found" as an empty optional rather than a value such as -1.
std::optional<qsizetype> firstIndex(const ImageEditorDocumentLayers& layers, const QUuid& id)
{
    const std::optional<std::size_t> index = layers.indexOf(id);
    return index ? std::optional<qsizetype>(qsizetype(*index)) : std::nullopt;
}

// A record without a masterID needs no check of its own: an empty optional compares unequal to the
// layer's id, so the result is false.
bool isMaster(const ImageEditorLayer& layer)
{
    return layer.niltComponentInstance && layer.niltComponentInstance->masterID == layer.id;
}

// Does not ask whether the named layer still exists, so an instance whose master was deleted still
// counts as linked here and can be detached. masterIndexOfComponent is the stricter lookup.
bool isLinkedInstance(const ImageEditorLayer& layer)
{
    return layer.niltComponentInstance && layer.niltComponentInstance->masterID
           && *layer.niltComponentInstance->masterID != layer.id;
}

// Holds copies of what a restyle needs from the master, taken before the edit begins, so the loop
// over the targets does not read from layers that are being changed.
struct MasterLook {
    QUuid id;
    NiltComponentKind kind;
    NiltComponentTheme theme;
    std::optional<NiltComponentThemeTokenSnapshot> snapshot;
};

MasterLook masterLook(const ImageEditorViewModel& viewModel, qsizetype masterIndex, NiltComponentKind kind)
{
    const ImageEditorLayer& master = layersOf(viewModel)[std::size_t(masterIndex)];
    if (const auto& record = master.niltComponentInstance)
        return {master.id, kind, record->theme, record->tokenSnapshot};
    // Both callers pass a layer that is its own master and so has a record. For a layer without
    // one the workspace's current theme stands in, with no token snapshot.
    return {master.id, kind, viewModel.workspace.niltComponentTheme.get(), std::nullopt};
}

// Restyles each target from the master's look and points it at the master.
void linkToMaster(ImageEditorDocument& document, const std::vector<qsizetype>& indices, const MasterLook& look)
{
    for (qsizetype index : indices) {
        restyleComponent(document, index, look.kind, look.theme, look.snapshot);
        document.layers.edit(std::size_t(index)).niltComponentInstance.edit().masterID = look.id;
    }
}

} // namespace

std::vector<qsizetype> selectedComponentTargetIndices(const ImageEditorViewModel& viewModel)
{
    // The component panel asks for these several times at each refresh
    // after a change of the selection: read once per document state, from
    // the selection's kept places.
    struct KeptTargets {
        ImageEditorDocumentStamp stamp;
        std::optional<std::vector<qsizetype>> targets;
    };
    KeptTargets& kept = keptPerViewModel<KeptTargets>(viewModel);
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    // An empty optional means nothing has been computed yet, while an empty vector is a valid kept
    // answer. A selection without components is therefore not worked out again until the stamp
    // changes.
    if (kept.targets && kept.stamp == stamp)
        return *kept.targets;
    const ImageEditorDocument& document = viewModel.document.get();
    // The set removes repeats: two selected children of one group, or a group selected along with
    // its child, put the same id in once and give one target.
    std::set<QUuid> groupIDs;
    for (const std::size_t i : *keptSelectedLayerIndices(viewModel)) {
        const ImageEditorLayer& layer = document.layers[i];
        if (layer.isGroup())
            groupIDs.insert(layer.id);
        else if (layer.groupID)
            groupIDs.insert(*layer.groupID);
    }
    std::vector<qsizetype> result;
    for (const std::size_t i : document.layers.indicesOf(groupIDs)) {
        // Plain groups are in the set too; the ones without a component kind are dropped here, so
        // callers can rely on each returned index having a kind.
        if (componentKind(document.layers[i]))
            result.push_back(qsizetype(i));
    }
    kept.stamp = stamp;
    kept.targets = result;
    return result;
}

std::optional<NiltComponentKind> selectedComponentTargetKind(const ImageEditorViewModel& viewModel)
{
    const std::vector<qsizetype> targets = selectedComponentTargetIndices(viewModel);
    if (targets.empty())
        return std::nullopt;
    const auto& layers = layersOf(viewModel);
    const std::optional<NiltComponentKind> kind = componentKind(layers[std::size_t(targets.front())]);
    // One differing target is enough to give nothing: two buttons and a tag have no common kind,
    // so linking is refused for the whole selection rather than applied to a part of it.
    for (qsizetype index : targets)
        if (componentKind(layers[std::size_t(index)]) != kind)
            return std::nullopt;
    return kind;
}

std::optional<qsizetype> componentMasterIndex(const ImageEditorViewModel& viewModel, NiltComponentKind kind)
{
    const auto& layers = layersOf(viewModel);
    // The active id is a preference and may be out of date: its layer can be gone, can have
    // stopped being a master or can be of another kind. In each case the scan below decides. With
    // button masters at 2 and 5 and the one at 5 active, the answer is 5; with a toggle master
    // active, it is 2.
    if (const std::optional<QUuid>& active = viewModel.workspace.niltActiveMasterID.get())
        if (const std::optional<qsizetype> index = firstIndex(layers, *active)) {
            const ImageEditorLayer& layer = layers[std::size_t(*index)];
            if (isMaster(layer) && componentKind(layer) == kind)
                return index;
        }
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (isMaster(layers[i]) && componentKind(layers[i]) == kind)
            return qsizetype(i);
    return std::nullopt;
}

std::optional<qsizetype> masterIndexOfComponent(const ImageEditorViewModel& viewModel, qsizetype index)
{
    const auto& layers = layersOf(viewModel);
    if (index < 0 || index >= qsizetype(layers.size()))
        return std::nullopt;
    const ImageEditorLayer& layer = layers[std::size_t(index)];
    if (!layer.niltComponentInstance || !layer.niltComponentInstance->masterID)
        return std::nullopt;
    const QUuid masterID = *layer.niltComponentInstance->masterID;
    if (masterID == layer.id)
        return index;
    const std::optional<qsizetype> master = firstIndex(layers, masterID);
    // A layer that was found but is no longer its own master does not count, so links are followed
    // for one step and never through a chain of instances.
    return master && isMaster(layers[std::size_t(*master)]) ? master : std::nullopt;
}

bool isLinkedComponentInstance(const ImageEditorViewModel& viewModel, qsizetype index, const QUuid& masterID)
{
    const auto& layers = layersOf(viewModel);
    if (index < 0 || index >= qsizetype(layers.size()))
        return false;
    const ImageEditorLayer& layer = layers[std::size_t(index)];
    // The id check keeps the master itself out, as its record names the same masterID as the
    // records of its instances.
    return layer.id != masterID && layer.niltComponentInstance && layer.niltComponentInstance->masterID == masterID;
}

bool canMakeComponentMaster(const ImageEditorViewModel& viewModel)
{
    return selectedComponentGroupIndex(viewModel).has_value();
}

bool canLinkComponentInstances(const ImageEditorViewModel& viewModel)
{
    const std::optional<NiltComponentKind> kind = selectedComponentTargetKind(viewModel);
    if (!kind)
        return false;
    const std::optional<qsizetype> master = componentMasterIndex(viewModel, *kind);
    if (!master)
        return false;
    const std::vector<qsizetype> targets = selectedComponentTargetIndices(viewModel);
    // The master may be part of the selection but cannot be linked to itself, so at least one
    // other target is needed. This mirrors the erase in linkSelectedComponentsToMaster.
    return std::ranges::any_of(targets, [&](qsizetype index) { return index != *master; });
}

bool canSyncComponentInstances(const ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> selected = selectedComponentGroupIndex(viewModel);
    if (!selected)
        return false;
    const std::optional<qsizetype> master = masterIndexOfComponent(viewModel, *selected);
    if (!master)
        return false;
    const QUuid masterID = layersOf(viewModel)[std::size_t(*master)].id;
    // Scans all layers, not just the selected ones, because a sync started from the master or from
    // one instance reaches every instance of that master.
    for (qsizetype i = 0; i < qsizetype(layersOf(viewModel).size()); ++i)
        if (isLinkedComponentInstance(viewModel, i, masterID))
            return true;
    return false;
}

bool canDetachComponentInstances(const ImageEditorViewModel& viewModel)
{
    const auto& layers = layersOf(viewModel);
    return std::ranges::any_of(selectedComponentTargetIndices(viewModel),
                               [&](qsizetype index) { return isLinkedInstance(layers[std::size_t(index)]); });
}

void makeSelectedComponentMaster(ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> index = selectedComponentGroupIndex(viewModel);
    const std::optional<NiltComponentKind> kind =
        index ? componentKind(layersOf(viewModel)[std::size_t(*index)]) : std::nullopt;
    if (!kind) {
        setStatus(viewModel, "nilt.instance.status.noApplicableComponent");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorLayer& group = edit.document().layers.edit(std::size_t(*index));
    // Copied before the record is overwritten below. A group that already has a record keeps its
    // theme and snapshot, so becoming a master does not change its look; an instance gives up its
    // former master, since masterID now holds its own id.
    const std::optional<NiltComponentInstance> old = group.niltComponentInstance;
    group.niltComponentInstance =
        NiltComponentInstance{*kind, old ? old->theme : viewModel.workspace.niltComponentTheme.get(), group.id,
                              old ? old->tokenSnapshot : std::nullopt};
    viewModel.workspace.niltActiveMasterID = group.id;
    edit.commit(L10n::string(QStringLiteral("nilt.instance.history.makeMaster")),
                L10n::format(QStringLiteral("nilt.instance.status.masterSet"), localizedTitle(*kind)));
}

void linkSelectedComponentsToMaster(ImageEditorViewModel& viewModel)
{
    const std::optional<NiltComponentKind> kind = selectedComponentTargetKind(viewModel);
    const std::optional<qsizetype> master = kind ? componentMasterIndex(viewModel, *kind) : std::nullopt;
    if (!master) {
        setStatus(viewModel, "nilt.instance.status.noMaster");
        return;
    }
    const MasterLook look = masterLook(viewModel, *master, *kind);
    std::vector<qsizetype> targets = selectedComponentTargetIndices(viewModel);
    // Takes the master out of its own targets. With targets 2, 5 and 7 and the master at 5, layers
    // 2 and 7 are restyled and the status reports two.
    std::erase(targets, *master);
    if (targets.empty()) {
        setStatus(viewModel, "nilt.instance.status.noLinkTarget");
        return;
    }
    ImageEditorEdit edit(viewModel);
    linkToMaster(edit.document(), targets, look);
    // A master found by the scan becomes the active one, so the next link for this kind prefers it
    // over others lower in the stack.
    viewModel.workspace.niltActiveMasterID = look.id;
    edit.commit(
        L10n::string(QStringLiteral("nilt.instance.history.link")),
        L10n::format(QStringLiteral("nilt.instance.status.linked"), int(targets.size()), localizedTitle(*kind)));
}

void syncComponentInstances(ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> selected = selectedComponentGroupIndex(viewModel);
    const std::optional<qsizetype> master = selected ? masterIndexOfComponent(viewModel, *selected) : std::nullopt;
    const std::optional<NiltComponentKind> kind =
        master ? componentKind(layersOf(viewModel)[std::size_t(*master)]) : std::nullopt;
    if (!kind) {
        setStatus(viewModel, "nilt.instance.status.noMaster");
        return;
    }
    const MasterLook look = masterLook(viewModel, *master, *kind);
    // Collected in full before the edit opens, so a master without instances ends in a status
    // message and starts no edit.
    std::vector<qsizetype> instances;
    for (qsizetype i = 0; i < qsizetype(layersOf(viewModel).size()); ++i)
        if (isLinkedComponentInstance(viewModel, i, look.id))
            instances.push_back(i);
    if (instances.empty()) {
        setStatus(viewModel, "nilt.instance.status.noLinkedInstances");
        return;
    }
    ImageEditorEdit edit(viewModel);
    linkToMaster(edit.document(), instances, look);
    viewModel.workspace.niltActiveMasterID = look.id;
    edit.commit(
        L10n::string(QStringLiteral("nilt.instance.history.sync")),
        L10n::format(QStringLiteral("nilt.instance.status.synced"), int(instances.size()), localizedTitle(*kind)));
}

void detachSelectedComponentInstances(ImageEditorViewModel& viewModel)
{
    std::vector<qsizetype> targets = selectedComponentTargetIndices(viewModel);
    const auto& layers = layersOf(viewModel);
    // Masters and unlinked components in the selection are skipped without a message as long as
    // one linked instance remains.
    std::erase_if(targets, [&](qsizetype index) { return !isLinkedInstance(layers[std::size_t(index)]); });
    if (targets.empty()) {
        setStatus(viewModel, "nilt.instance.status.noDetachTarget");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // Clears just the link. Theme and snapshot stay in the record, so the component keeps its
    // present look but is passed over by later syncs.
    for (qsizetype index : targets)
        document.layers.edit(std::size_t(index)).niltComponentInstance.edit().masterID = std::nullopt;
    edit.commit(L10n::string(QStringLiteral("nilt.instance.history.detach")),
                L10n::format(QStringLiteral("nilt.instance.status.detached"), int(targets.size())));
}

} // namespace nilt
