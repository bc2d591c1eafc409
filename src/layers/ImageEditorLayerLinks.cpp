/*
 * Tests, creates, removes and follows the links that layers hold to each other as sets of ids. Ids
 * coming from callers or from stored links are reduced to existing layers before a layer is looked
 * up by them, which is what lets some lookups skip a null test. linkLayers and unlinkLayers check
 * first, then write through an ImageEditorEdit, normalise the links and commit. Selecting linked
 * layers replaces the document directly instead, without an edit. The cached layer summary serves
 * as a quick refusal, with exact checks behind it.
 */
#include "layers/ImageEditorLayerLinks.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorDocumentLayerSummary.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "platform/L10n.h"

#include <algorithm>
#include <functional>

namespace nilt {
namespace {

// Drops ids that no layer holds. The result is a set, so two layers sharing one id count once,
// which matters for the size tests in the callers.
std::set<QUuid> existingIDs(const ImageEditorDocument& document, const std::set<QUuid>& ids)
{
    std::set<QUuid> result;
    for (const std::size_t index : document.layers.indicesOf(ids))
        result.insert(document.layers[index].id);
    return result;
}

// Whether the first layer holding `id` links to another layer that exists.
bool firstLayerHasLinks(const ImageEditorDocument& document, const QUuid& id)
{
    const ImageEditorLayer* layer = findLayer(document.layers, id);
    // An entry counts only if it names a different layer that exists, so a set holding just the
    // layer's own id or missing ids means no links.
    return layer && std::ranges::any_of(layer->linkedLayerIDs, [&](const QUuid& linked) {
               return linked != id && document.layers.indexOf(linked);
           });
}

bool performContextActionLinkOperation(
    ImageEditorViewModel& viewModel, const QUuid& clickedID,
    const std::function<bool(ImageEditorViewModel&, const std::set<QUuid>&)>& command)
{
    // The ids are fixed before the selection changes and handed to the command, which therefore
    // does not depend on the new selection. The selection may have changed even when the command
    // then returns false.
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, clickedID);
    if (ids.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    }
    selectLayerIfNeeded(viewModel, clickedID);
    return command(viewModel, ids);
}

} // namespace

std::optional<ImageEditorLayer> layerWithID(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorLayer* layer = findLayer(viewModel.document.get().layers, id);
    // Gives a copy, so the result stays valid after the document is replaced.
    return layer ? std::optional<ImageEditorLayer>(*layer) : std::nullopt;
}

bool canLinkLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> links = existingIDs(document, ids);
    if (links.size() < 2)
        return false;
    // One missing direction between any two layers is enough. If A and B link each other and C
    // links nothing, {A, B, C} can link because A lacks C, while {A, B} cannot.
    for (const QUuid& id : links) {
        // No null test is needed, since `links` holds only ids of existing layers.
        const ImageEditorLayer* layer = findLayer(document.layers, id);
        for (const QUuid& other : links) {
            if (other != id && !layer->linkedLayerIDs.contains(other))
                return true;
        }
    }
    return false;
}

bool canLinkSelectedLayers(const ImageEditorViewModel& viewModel)
{
    // Where no layer links any other, any two selected layers can link.
    if (!documentLayerSummary(viewModel).anyLinked) {
        const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
        const auto held = keptSelectedLayerIndices(viewModel);
        const std::vector<std::size_t>& selected = *held;
        // Comparing with the first id asks for two distinct ids, as the set in canLinkLayers does:
        // A, A gives false and A, B gives true. front() is not reached for an empty selection,
        // because the lambda never runs.
        return std::ranges::any_of(selected,
                                   [&](std::size_t i) { return layers[i].id != layers[selected.front()].id; });
    }
    return canLinkLayers(viewModel, viewModel.document.get().selectedLayerIDs);
}

bool layerHasLinks(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return firstLayerHasLinks(viewModel.document.get(), id);
}

bool selectedLayersHaveLinks(const ImageEditorViewModel& viewModel)
{
    if (!documentLayerSummary(viewModel).anyLinked)
        return false;
    // A link somewhere in the document does not settle it; each selected id still has to link to
    // another existing layer.
    return std::ranges::any_of(viewModel.document.get().selectedLayerIDs,
                               [&](const QUuid& id) { return layerHasLinks(viewModel, id); });
}

bool documentHasLinks(const ImageEditorViewModel& viewModel)
{
    if (!documentLayerSummary(viewModel).anyLinked)
        return false;
    // Only a layer first to hold its id answers for it; most link nothing.
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // The empty test comes first to spare the id lookup for layers without links. The exact
        // test stays last because a filled set may name only missing layers or the layer itself.
        if (!layers[i].linkedLayerIDs.empty() && layers.indexOf(layers[i].id) == i
            && firstLayerHasLinks(viewModel.document.get(), layers[i].id))
            return true;
    }
    return false;
}

bool canLinkContextActionLayers(const ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    return canLinkLayers(viewModel, contextActionLayerIDs(viewModel, clickedID));
}

bool contextActionLayersHaveLinks(const ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    return std::ranges::any_of(contextActionLayerIDs(viewModel, clickedID),
                               [&](const QUuid& id) { return layerHasLinks(viewModel, id); });
}

// Follows links with a work list until no new layer turns up. If A links B and B links C, starting
// from {A} takes A, then B, then C and returns all three. Links are followed in the direction they
// are stored, and ids without a layer are dropped at the start and at every step.
std::set<QUuid> linkedLayerClosure(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<QUuid> work;
    for (const QUuid& id : existingIDs(document, ids))
        work.push_back(id);
    std::set<QUuid> result;
    while (!work.empty()) {
        const QUuid id = work.back();
        work.pop_back();
        // An id can be queued twice, by two layers that link to it, before it is taken. Skipping
        // the second one also makes loops such as A to B to A end.
        if (!result.insert(id).second)
            continue;
        const ImageEditorLayer* layer = findLayer(document.layers, id);
        for (const QUuid& linked : existingIDs(document, layer->linkedLayerIDs)) {
            if (!result.contains(linked))
                work.push_back(linked);
        }
    }
    return result;
}

bool linkLayers(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const std::set<QUuid> links = existingIDs(viewModel.document.get(), ids);
    // Too few existing layers and a group that is already fully linked are refused with different
    // status texts, so the count is tested before canLinkLayers, which is false for both.
    if (links.size() < 2) {
        setStatus(viewModel, "imageEditor.status.layerLinkNeedsSelection");
        return false;
    }
    if (!canLinkLayers(viewModel, links)) {
        setStatus(viewModel, "imageEditor.status.layerAlreadyLinked");
        return false;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // Links every layer to every other in the set, so three layers get two entries each. Entries
    // are inserted, so links to layers outside the set are kept.
    for (const std::size_t index : document.layers.indicesOf(links)) {
        ImageEditorLayer& layer = document.layers.edit(index);
        for (const QUuid& other : links) {
            if (other != layer.id)
                layer.linkedLayerIDs.insert(other);
        }
    }
    ImageEditorLayerCompositeHierarchy::normalizeLinks(document.layers);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerLink")),
                L10n::string(QStringLiteral("imageEditor.status.layersLinked")));
    return true;
}

void linkSelectedLayers(ImageEditorViewModel& viewModel)
{
    linkLayers(viewModel, viewModel.document.get().selectedLayerIDs);
}

bool linkContextActionLayers(ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    return performContextActionLinkOperation(viewModel, clickedID, linkLayers);
}

bool unlinkLayers(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const std::set<QUuid> unlinked = existingIDs(viewModel.document.get(), ids);
    // Ids that match no layer are refused without a status text, unlike existing layers without
    // links.
    if (unlinked.empty())
        return false;
    if (std::ranges::none_of(unlinked, [&](const QUuid& id) { return layerHasLinks(viewModel, id); })) {
        setStatus(viewModel, "imageEditor.status.layerNoLinks");
        return false;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // Only the layers whose links change are written.
    const auto isUnlinked = [&](const QUuid& id) { return unlinked.contains(id); };
    // Both directions are removed. With A, B and C all linked, unlinking {B} empties B's set and
    // takes B out of the other two, leaving A and C linked.
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        // This reference is read only before edit(i), since a write may give the document its own
        // copy of a shared layer.
        const ImageEditorLayer& layer = document.layers[i];
        if (unlinked.contains(layer.id)) {
            if (!layer.linkedLayerIDs.empty())
                document.layers.edit(i).linkedLayerIDs.clear();
        } else if (std::ranges::any_of(layer.linkedLayerIDs, isUnlinked)) {
            std::erase_if(document.layers.edit(i).linkedLayerIDs, isUnlinked);
        }
    }
    ImageEditorLayerCompositeHierarchy::normalizeLinks(document.layers);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerUnlink")),
                L10n::string(QStringLiteral("imageEditor.status.layersUnlinked")));
    return true;
}

void unlinkSelectedLayers(ImageEditorViewModel& viewModel)
{
    unlinkLayers(viewModel, viewModel.document.get().selectedLayerIDs);
}

bool unlinkContextActionLayers(ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    return performContextActionLinkOperation(viewModel, clickedID, unlinkLayers);
}

void unlinkAllLayers(ImageEditorViewModel& viewModel)
{
    if (!documentHasLinks(viewModel)) {
        setStatus(viewModel, "imageEditor.status.layerNoLinks");
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // Clears every filled set, including one that names only missing layers. With all sets empty,
    // no normalising is needed before the commit.
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        if (!document.layers[i].linkedLayerIDs.empty())
            document.layers.edit(i).linkedLayerIDs.clear();
    }
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerUnlinkAll")),
                L10n::string(QStringLiteral("imageEditor.status.layersUnlinkedAll")));
}

bool selectLayersLinkedTo(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const std::set<QUuid> closure = linkedLayerClosure(viewModel, ids);
    // The closure contains the given layers that exist, so it must be larger than `ids` for a
    // linked layer to have been found. From {A} with A linked to B the sizes are 2 and 1, and the
    // selection grows.
    if (closure.size() <= ids.size()) {
        setStatus(viewModel, "imageEditor.status.layerNoLinks");
        return false;
    }
    // Both selection fields are changed on a copy and stored with one assignment, so the view
    // model never holds the new set with the old active layer.
    ImageEditorDocument document = viewModel.document.get();
    document.selectedLayerIDs = closure;
    // The topmost of them is the active one.
    const std::vector<std::size_t> linked = document.layers.indicesOf(closure);
    document.selectedLayerID = linked.empty() ? std::nullopt : std::optional<QUuid>(document.layers[linked.back()].id);
    // Has to be set before the assignment below, which is the mutation it applies to.
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    viewModel.document = std::move(document);
    viewModel.readouts.isEditingLayerMask = false;
    viewModel.resetStatusToReady();
    return true;
}

void selectLinkedLayers(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Missing ids are removed first because the callee compares sizes. With A linked to B and a
    // selection of A plus a missing id, the unfiltered set would have size 2, equal to the
    // closure, and the call would be refused.
    selectLayersLinkedTo(viewModel, existingIDs(document, document.selectedLayerIDs));
}

bool selectLinkedLayersOfContextLayer(ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
    // An unknown row reports a failure here; otherwise it would end in the callee as a layer
    // without links.
    if (!layerWithID(viewModel, clickedID)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    }
    return selectLayersLinkedTo(viewModel, {clickedID});
}

void normalizeLayerLinks(ImageEditorViewModel& viewModel)
{
    ImageEditorDocument document = viewModel.document.get();
    ImageEditorLayerCompositeHierarchy::normalizeLinks(document.layers);
    // Assigns only when normalising changed something, so a document whose links are in order is
    // not replaced.
    if (document.layers != viewModel.document.get().layers)
        viewModel.document = std::move(document);
}

} // namespace nilt
