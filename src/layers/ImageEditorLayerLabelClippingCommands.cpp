/*
 * Writes label colours and clipping flags to layers as edits that carry a history title and a
 * status text. The writing commands settle their targets, or refuse, before opening an
 * ImageEditorEdit; they then change the edit's own document and commit once at the end. Layer
 * indices found in the current document are used unchanged inside the edit, so nothing may reorder
 * layers between the two. The two context commands decide from the clicked row, then adjust the
 * selection, then run the selection command, which reads its targets from that selection.
 */
#include "layers/ImageEditorLayerLabelClippingCommands.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <algorithm>
#include <vector>

namespace nilt {
namespace {

// Sets or clears the clipping flag of the layers at `indices` in the edit's document.
void storeClipping(ImageEditorEdit& edit, const std::vector<qsizetype>& indices, bool clipping, bool releasesOrphans)
{
    ImageEditorDocument& document = edit.document();
    for (const qsizetype index : indices)
        document.layers.edit(size_t(index)).isClippingMask = clipping;
    // Runs after the whole loop, so it sees the final flags of all the layers rather than a
    // half-updated stack.
    if (releasesOrphans)
        document.releaseOrphanedClippingMasks();
}

} // namespace

bool setSelectedLayersLabelColor(ImageEditorViewModel& viewModel, std::optional<ImageEditorLayerLabelColor> color)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const std::vector<std::size_t> selected = current.layers.indicesOf(current.selectedLayerIDs);
    // An empty selection also ends here, since all_of is true for an empty list; no edit is opened
    // and no history entry appears.
    if (std::ranges::all_of(selected, [&](std::size_t i) { return current.layers[i].labelColor == color; }))
        return false;

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // Only the layers that change are written: a write copies a layer the
    // history shares.
    for (const std::size_t i : selected) {
        if (document.layers[i].labelColor != color)
            document.layers.edit(i).labelColor = color;
    }
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerLabelColor")),
                color ? L10n::format(QStringLiteral("imageEditor.status.layerLabelColor"), title(*color))
                      : L10n::string(QStringLiteral("imageEditor.status.layerLabelColorCleared")));
    return true;
}

bool setContextLayerLabelColor(ImageEditorViewModel& viewModel, const QUuid& layerID,
                               std::optional<ImageEditorLayerLabelColor> color)
{
    // The test covers the row's context layers and comes before the selection is touched, so a
    // refused call leaves the selection as it was.
    if (!contextLabelColorWouldChange(viewModel, layerID, color))
        return false;
    selectLayerIfNeeded(viewModel, layerID);
    setSelectedLayersLabelColor(viewModel, color);
    return true;
}

void toggleClippingMask(ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> index = viewModel.document.get().selectedLayerIndex();
    if (!index)
        return;
    // Having no active layer is a silent no-op above, while an active layer that cannot be toggled
    // reports a failure.
    if (!canToggleClippingMask(viewModel)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    ImageEditorEdit edit(viewModel);
    // Read before storeClipping writes the flag; the same value later picks the status text, so it
    // names the new state.
    const bool clipping = !viewModel.document.get().layers[size_t(*index)].isClippingMask;
    storeClipping(edit, {*index}, clipping, false);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerClippingMask")),
                L10n::string(clipping ? QStringLiteral("imageEditor.status.layerClipped")
                                      : QStringLiteral("imageEditor.status.layerClippingReleased")));
}

void createClippingMasksForSelectedLayers(ImageEditorViewModel& viewModel)
{
    const std::vector<qsizetype> indices =
        clippingMaskCreationIndices(viewModel, viewModel.document.get().selectedLayerIDs);
    if (indices.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    ImageEditorEdit edit(viewModel);
    // Only creation asks for the orphan pass. A layer that starts to clip may have been the base
    // of others above it, which the toggle and the release do not follow up.
    storeClipping(edit, indices, true, true);
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(
        L10n::string(QStringLiteral("imageEditor.history.layerClippingMaskCreateSelected")),
        L10n::format(QStringLiteral("imageEditor.status.layerClippingMaskCreatedSelected"), qsizetype(indices.size())));
}

void releaseClippingMasksOfSelectedLayers(ImageEditorViewModel& viewModel)
{
    const std::vector<qsizetype> indices =
        clippingMaskReleaseIndices(viewModel, viewModel.document.get().selectedLayerIDs);
    if (indices.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    ImageEditorEdit edit(viewModel);
    // Clipping layers above a released one are left alone: they now clip to
    // the nearest base below them, which may be the layer just released.
    storeClipping(edit, indices, false, false);
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerClippingMaskReleaseSelected")),
                L10n::format(QStringLiteral("imageEditor.status.layerClippingMaskReleasedSelected"),
                             qsizetype(indices.size())));
}

bool applyContextClippingMask(ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    // The action is chosen from the context layers, but the command called below works out its
    // indices again from the selection, so selectLayerIfNeeded has to run in between. With one
    // clippable and one already clipping layer the action is create, and the second layer keeps
    // its flag.
    const std::optional<ImageEditorLayerClippingMaskContextAction> action =
        clippingMaskContextAction(viewModel, layerID);
    if (!action)
        return false;
    selectLayerIfNeeded(viewModel, layerID);
    if (*action == ImageEditorLayerClippingMaskContextAction::create)
        createClippingMasksForSelectedLayers(viewModel);
    else
        releaseClippingMasksOfSelectedLayers(viewModel);
    return true;
}

} // namespace nilt
