/*
 * Adds an empty group as one undo step and moves the selection along the group hierarchy: down to
 * every member or to the frontmost visible child, or up to the parent. The select commands first
 * look for their target in the current document and, when there is none, set a status and leave
 * the selection alone. Otherwise they share one helper that writes a changed copy of the document
 * back without opening an ImageEditorEdit. The status text comes last, built from values that no
 * longer depend on the replaced document.
 */
#include "layers/ImageEditorLayerGroupCommands.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/figma/ImageEditorLayerDescendants.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "platform/L10n.h"

#include <algorithm>
#include <optional>
#include <set>

namespace nilt {
namespace {

// Selection changes keep the rendered caches: no pixel changed.
void selectLayers(ImageEditorViewModel& viewModel, std::set<QUuid> ids, const QUuid& activeID)
{
    // Both selection fields change on a copy, so the set of ids and the active layer reach the
    // view model in a single write.
    ImageEditorDocument document = viewModel.document.get();
    document.selectedLayerIDs = std::move(ids);
    document.selectedLayerID = activeID;
    // The flag covers the next document write, so it has to be raised before the assignment below.
    // Raised afterwards, it would miss this write and stay set for a later one.
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    viewModel.document = std::move(document);
    viewModel.readouts.isEditingLayerMask = false;
    // Runs after the write because the controls are read from the active layer of the stored
    // document.
    reloadControlsFromActiveLayer(viewModel);
}

} // namespace

void newGroup(ImageEditorViewModel& viewModel)
{
    if (!newCanvasLayerFits(viewModel))
        return;
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    ImageEditorEdit edit(viewModel);
    // Numbered by counting the groups at every depth, not by searching for a
    // free number.
    const auto& layers = viewModel.document.get().layers;
    // With groups numbered 1, 2 and 3, deleting the first leaves a count of 2, so the next group
    // is numbered 3 again. Names can repeat and do not identify a group; ids do.
    const qsizetype groups =
        std::ranges::count_if(layers, [](const ImageEditorLayer& layer) { return layer.isGroup(); });
    insertNewLayer(
        edit, viewModel,
        ImageEditorLayer::group(L10n::format(QStringLiteral("imageEditor.layer.groupName"), groups + 1), canvasSize));
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerGroupNew")),
                L10n::string(QStringLiteral("imageEditor.status.layerGroupAdded")));
}

std::vector<qsizetype> groupMemberIndices(const ImageEditorViewModel& viewModel, const QUuid& groupID)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::set<QUuid> members = layerAndDescendantIDs(document, groupID);
    std::vector<qsizetype> result;
    // Walking the list by index, not the id set, gives the bottom first order. selectGroupMembers
    // relies on it when it takes the last index as the topmost member.
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        const QUuid& id = document.layers[size_t(i)].id;
        if (id != groupID && members.contains(id))
            result.push_back(i);
    }
    return result;
}

bool canSelectGroupMembers(const ImageEditorViewModel& viewModel)
{
    if (keptSelectedLayerIndices(viewModel)->size() != 1)
        return false;
    // A group has members when a layer other than itself names it: the
    // first one answers, without the set of every member.
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> active = document.selectedLayer();
    // A group that names itself as its parent does not count as its own member, in step with
    // groupMemberIndices, which leaves the group's id out.
    return active && active->isGroup()
           && std::ranges::any_of(document.layers.indicesInGroup(active->id),
                                  [&](std::size_t i) { return document.layers[i].id != active->id; });
}

void selectGroupMembers(ImageEditorViewModel& viewModel)
{
    if (!canSelectGroupMembers(viewModel)) {
        setStatus(viewModel, "imageEditor.status.layerGroupEmpty");
        return;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    // The check above has established an active group with at least one member, so the id can be
    // dereferenced here and back() below has an element to return.
    const std::vector<qsizetype> indices = groupMemberIndices(viewModel, *document.selectedLayerID);
    std::set<QUuid> members;
    for (qsizetype index : indices)
        members.insert(document.layers[size_t(index)].id);
    // The topmost id and the count are taken before selectLayers, which receives the moved set and
    // replaces the document that `document` refers to.
    const QUuid topmost = document.layers[size_t(indices.back())].id;
    const qsizetype count = qsizetype(members.size());
    selectLayers(viewModel, std::move(members), topmost);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerGroupMembersSelected"), count));
}

void selectParentGroup(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> active = document.selectedLayer();
    const std::optional<ImageEditorLayer> parent = active ? document.parentGroup(*active) : std::nullopt;
    if (!parent) {
        setStatus(viewModel, "imageEditor.status.layerNotInGroup");
        return;
    }
    // `parent` holds its own copy of the layer, so its name is still readable for the status after
    // this call has replaced the document.
    selectLayers(viewModel, {parent->id}, parent->id);
    // The group's name is an argument of the format, never the format: a
    // name holding "%@" or "%d" shows as written.
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerParentGroupSelected"), parent->name));
}

namespace {

// The result points into the view model's current document and must not be used after the next
// document write. Null means either that the active layer is no group or that it has no visible
// child.
const ImageEditorLayer* frontmostVisibleChild(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> active = document.selectedLayer();
    if (!active || !active->isGroup())
        return nullptr;
    // Layers are stored bottom first, so the walk from the end meets the frontmost first.
    for (auto it = document.layers.rbegin(); it != document.layers.rend(); ++it) {
        // Only the child's own visibility flag counts. For children stored as A (visible), then B
        // (hidden), B is met first and passed over, and A is returned.
        if (it->groupID == active->id && it->isVisible)
            return &*it;
    }
    return nullptr;
}

} // namespace

bool canSelectFrontmostChild(const ImageEditorViewModel& viewModel)
{
    return frontmostVisibleChild(viewModel) != nullptr;
}

void selectFrontmostChild(ImageEditorViewModel& viewModel)
{
    const ImageEditorLayer* found = frontmostVisibleChild(viewModel);
    if (!found) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // Copied out first: selecting writes the document the pointer lives in.
    const QUuid id = found->id;
    const QString name = found->name;
    selectLayers(viewModel, {id}, id);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerChildSelected"), name));
}

} // namespace nilt
