#include "layers/ImageEditorLayerLinks.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "platform/L10n.h"

#include <algorithm>
#include <functional>

namespace nilt {
namespace {

std::set<QUuid> existingIDs(const ImageEditorDocument& document, const std::set<QUuid>& ids)
{
    std::set<QUuid> result;
    for (const ImageEditorLayer& layer : document.layers) {
        if (ids.contains(layer.id))
            result.insert(layer.id);
    }
    return result;
}

bool performContextActionLinkOperation(
    ImageEditorViewModel& viewModel, const QUuid& clickedID,
    const std::function<bool(ImageEditorViewModel&, const std::set<QUuid>&)>& command)
{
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
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        if (layer.id == id)
            return layer;
    }
    return std::nullopt;
}

bool canLinkLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> links = existingIDs(document, ids);
    if (links.size() < 2)
        return false;
    for (const QUuid& id : links) {
        const std::optional<ImageEditorLayer> layer = layerWithID(viewModel, id);
        for (const QUuid& other : links) {
            if (other != id && !layer->linkedLayerIDs.contains(other))
                return true;
        }
    }
    return false;
}

bool canLinkSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return canLinkLayers(viewModel, viewModel.document.get().selectedLayerIDs);
}

bool layerHasLinks(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto layer = std::ranges::find_if(document.layers, [&](const auto& l) { return l.id == id; });
    if (layer == document.layers.end())
        return false;
    return std::ranges::any_of(layer->linkedLayerIDs, [&](const QUuid& linked) {
        return linked != id && std::ranges::any_of(document.layers, [&](const auto& l) { return l.id == linked; });
    });
}

bool selectedLayersHaveLinks(const ImageEditorViewModel& viewModel)
{
    return std::ranges::any_of(viewModel.document.get().selectedLayerIDs,
                               [&](const QUuid& id) { return layerHasLinks(viewModel, id); });
}

bool documentHasLinks(const ImageEditorViewModel& viewModel)
{
    return std::ranges::any_of(viewModel.document.get().layers,
                               [&](const ImageEditorLayer& layer) { return layerHasLinks(viewModel, layer.id); });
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
        if (!result.insert(id).second)
            continue;
        const std::optional<ImageEditorLayer> layer = layerWithID(viewModel, id);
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
    for (ImageEditorLayer& layer : document.layers.editAll()) {
        if (!links.contains(layer.id))
            continue;
        for (const QUuid& other : links) {
            if (other != layer.id)
                layer.linkedLayerIDs.insert(other);
        }
    }
    ImageEditorLayerCompositeHierarchy::normalizeLinks(document.layers);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerLink")));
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
    if (unlinked.empty())
        return false;
    if (std::ranges::none_of(unlinked, [&](const QUuid& id) { return layerHasLinks(viewModel, id); })) {
        setStatus(viewModel, "imageEditor.status.layerNoLinks");
        return false;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    for (ImageEditorLayer& layer : document.layers.editAll()) {
        if (unlinked.contains(layer.id))
            layer.linkedLayerIDs.clear();
        else
            std::erase_if(layer.linkedLayerIDs, [&](const QUuid& id) { return unlinked.contains(id); });
    }
    ImageEditorLayerCompositeHierarchy::normalizeLinks(document.layers);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerUnlink")));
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
    for (ImageEditorLayer& layer : document.layers.editAll())
        layer.linkedLayerIDs.clear();
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerUnlinkAll")));
}

bool selectLayersLinkedTo(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    const std::set<QUuid> closure = linkedLayerClosure(viewModel, ids);
    if (closure.size() <= ids.size()) {
        setStatus(viewModel, "imageEditor.status.layerNoLinks");
        return false;
    }
    ImageEditorDocument document = viewModel.document.get();
    document.selectedLayerIDs = closure;
    document.selectedLayerID.reset();
    for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it) {
        if (closure.contains(it->id)) {
            document.selectedLayerID = it->id;
            break;
        }
    }
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    viewModel.document = std::move(document);
    viewModel.readouts.isEditingLayerMask = false;
    viewModel.resetStatusToReady();
    return true;
}

void selectLinkedLayers(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    selectLayersLinkedTo(viewModel, existingIDs(document, document.selectedLayerIDs));
}

bool selectLinkedLayersOfContextLayer(ImageEditorViewModel& viewModel, const QUuid& clickedID)
{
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
    if (document.layers != viewModel.document.get().layers)
        viewModel.document = std::move(document);
}

} // namespace nilt
