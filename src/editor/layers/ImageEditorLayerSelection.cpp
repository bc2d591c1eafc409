/*
 * Answers questions about which layers are selected or active, and changes that selection. The
 * document holds a set of selected ids beside one active id, and the functions that change the
 * selection keep the two in step. Those taking a plain document edit it in place and leave storing
 * it to their caller; selectLayer edits a copy, stores it in the view model, then loads the option
 * controls from the layer now active. The path anchor readouts are brought into line last, so they
 * fit that layer's subpaths.
 */
#include "editor/layers/ImageEditorLayerSelection.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorPathControlRole.h"
#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorShapeKind.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorAdjustmentControlLoading.h"
#include "editor/adjustments/ImageEditorFillControlLoading.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "editor/vector/ImageEditorSelectedLayerControlLoading.h"

#include <algorithm>

namespace nilt {
namespace {

// The pointer leads into the document's own layer list, so it holds no longer than that list stays
// unchanged; null when no layer has the id.
const ImageEditorLayer* layerSelectionFindLayer(const ImageEditorDocument& document, const QUuid& id)
{
    const auto it = std::ranges::find(document.layers, id, &ImageEditorLayer::id);
    return it == document.layers.end() ? nullptr : &*it;
}

// Skips the assignment when the value is equal, since assigning a published property can make
// views redraw even without a change.
template <typename T>
void writeIfDifferent(Published<T>& property, const T& value)
{
    if (property.get() != value)
        property = value;
}

} // namespace

bool isLayerSelected(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return viewModel.document.get().selectedLayerIDs.contains(id);
}

// False for every id when no layer is active, as an empty optional equals no id.
bool isActiveLayer(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return viewModel.document.get().selectedLayerID == id;
}

bool layerExists(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return layerSelectionFindLayer(viewModel.document.get(), id) != nullptr;
}

qsizetype selectedLayerCount(const ImageEditorViewModel& viewModel)
{
    return qsizetype(keptSelectedLayerIndices(viewModel)->size());
}

bool hasSelectedLayers(const ImageEditorViewModel& viewModel) { return selectedLayerCount(viewModel) > 0; }

bool hasMultipleSelectedLayers(const ImageEditorViewModel& viewModel) { return selectedLayerCount(viewModel) > 1; }

// False for an empty document too, where 0 < 0 fails.
bool hasUnselectedLayers(const ImageEditorViewModel& viewModel)
{
    return selectedLayerCount(viewModel) < qsizetype(viewModel.document.get().layers.size());
}

bool hasLayers(const ImageEditorViewModel& viewModel) { return !viewModel.document.get().layers.empty(); }

bool hasActiveLayer(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().selectedLayer().has_value();
}

// The caller picks which of the document's lock tests applies by passing the member function. The
// indices keep the order of the view model's selected indices, and a layer refused by the
// predicate is never asked for its lock.
std::vector<qsizetype> selectedLayerIndicesWhere(const ImageEditorViewModel& viewModel,
                                                 const ImageEditorLayerPredicate& keep,
                                                 bool (ImageEditorDocument::*isLocked)(const ImageEditorLayer&) const)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> indices;
    for (qsizetype index : viewModel.selectedLayerIndices()) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        if (keep(layer) && !(document.*isLocked)(layer))
            indices.push_back(index);
    }
    return indices;
}

// Nothing for a missing layer, one without shape content or a shape of another kind. A path
// without subpaths gives an empty list instead, which callers must handle apart.
std::optional<std::vector<ImageEditorSubpath>> pathShapeSubpaths(const std::optional<ImageEditorLayer>& layer)
{
    if (!layer)
        return std::nullopt;
    const std::optional<ImageEditorShapeContent> content = layer->shapeContent();
    if (!content || content->kind != ImageEditorShapeKind::path)
        return std::nullopt;
    return content->allSubpaths();
}

void insertAboveActiveLayer(ImageEditorDocument& document, ImageEditorLayer layer)
{
    const qsizetype count = qsizetype(document.layers.size());
    // With five layers and the active one at index 2 the new layer goes in at 3; with none active
    // it goes at 4 + 1 = 5, the end. In an empty document -1 + 1 gives 0.
    const qsizetype at = std::min(count, document.selectedLayerIndex().value_or(count - 1) + 1);
    // Read before the layer is moved into the list, as the selection below still needs it.
    const QUuid id = layer.id;
    document.layers.insert(document.layers.begin() + at, std::move(layer));
    document.selectedLayerID = id;
    document.selectedLayerIDs = {id};
}

// Takes the last index found, so it relies on indicesOf listing them from the bottom of the stack
// up.
std::optional<QUuid> topmostSelectedLayerID(const ImageEditorDocument& document)
{
    const std::vector<std::size_t> selected = document.layers.indicesOf(document.selectedLayerIDs);
    return selected.empty() ? std::nullopt : std::optional<QUuid>(document.layers[selected.back()].id);
}

void toggleLayerInSelection(ImageEditorDocument& document, const QUuid& id)
{
    // An unselected layer joins and becomes active. The sole selected layer is not taken out but
    // made active again, so a toggle never empties the selection.
    if (!document.selectedLayerIDs.contains(id) || document.selectedLayerIDs.size() <= 1) {
        document.selectedLayerIDs.insert(id);
        document.selectedLayerID = id;
        return;
    }
    document.selectedLayerIDs.erase(id);
    // The active id moves only if it was the one removed: with A and B selected and B active,
    // toggling B leaves A active, while toggling A leaves B active.
    if (document.selectedLayerID == id)
        document.selectedLayerID = topmostSelectedLayerID(document);
}

void syncPathSelectionWithActiveLayer(ImageEditorViewModel& viewModel)
{
    auto& readouts = viewModel.readouts;
    const std::optional<std::vector<ImageEditorSubpath>> subpaths =
        pathShapeSubpaths(viewModel.document.get().selectedLayer());
    // Without subpaths this is an empty iterator that must not be compared; the test below checks
    // subpaths first and stops there.
    const auto firstWithAnchors =
        subpaths ? std::ranges::find_if(*subpaths, [](const ImageEditorSubpath& subpath) { return !subpath.empty(); })
                 : std::vector<ImageEditorSubpath>::const_iterator{};
    if (!subpaths || firstWithAnchors == subpaths->end()) {
        // The types are spelled out because a plain 0 or nullopt would not deduce the property's
        // own type.
        writeIfDifferent<qint64>(readouts.selectedPathSubpathIndex, 0);
        writeIfDifferent<std::optional<qint64>>(readouts.selectedPathAnchorIndex, std::nullopt);
        writeIfDifferent(readouts.selectedPathControlRole, ImageEditorPathControlRole::anchor);
        return;
    }
    const qint64 subpathIndex = readouts.selectedPathSubpathIndex.get();
    const std::optional<qint64> anchorIndex = readouts.selectedPathAnchorIndex.get();
    // A selection still in range is kept along with its control role: for a subpath of four
    // anchors, 0 to 3 pass. The subpath index is checked before it is used to look up the anchor
    // count.
    if (anchorIndex && subpathIndex >= 0 && subpathIndex < qint64(subpaths->size()) && *anchorIndex >= 0
        && *anchorIndex < qint64((*subpaths)[std::size_t(subpathIndex)].size()))
        return;
    // All three are written even when equal: views key their redraw on it.
    readouts.selectedPathSubpathIndex = qint64(firstWithAnchors - subpaths->begin());
    // Anchor 0 exists, since the subpath chosen is not empty.
    readouts.selectedPathAnchorIndex = std::optional<qint64>(0);
    readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
}

void resetLayerSelectionAnchor(ImageEditorViewModel& viewModel)
{
    viewModel.documentLevel.layerSelectionAnchorID = viewModel.document.get().selectedLayerID;
}

// Loads the fill controls as well, which selectLayer leaves out.
void reloadControlsFromActiveLayer(ImageEditorViewModel& viewModel)
{
    loadAdjustmentControlsFromSelectedLayer(viewModel);
    loadFilterControlsFromSelectedLayer(viewModel);
    loadSolidColorFillControlsFromSelectedLayer(viewModel);
    loadPatternFillControlsFromSelectedLayer(viewModel);
    loadGradientFillControlsFromSelectedLayer(viewModel);
    loadTextControlsFromSelectedLayer(viewModel);
    loadShapeControlsFromSelectedLayer(viewModel);
    syncPathSelectionWithActiveLayer(viewModel);
}

// An unknown id changes nothing. Selecting a layer that is already the sole selection, with the
// same mask editing state, ends before the document is written, though the mask previews have been
// dropped by then.
void selectLayer(ImageEditorViewModel& viewModel, QUuid id, bool selectsMask, bool togglesSelection)
{
    const ImageEditorLayer* found = layerSelectionFindLayer(viewModel.document.get(), id);
    if (!found)
        return;
    // Copied so that the reads below do not depend on a pointer into the view model's document.
    const ImageEditorLayer layer = *found;
    auto& readouts = viewModel.readouts;
    readouts.previewedSmartFilterMaskID = std::nullopt;
    readouts.editingSmartFilterMaskID = std::nullopt;
    // The mask preview survives only a click on the very mask being previewed.
    if (!(selectsMask && readouts.previewedLayerMaskID.get() == id))
        viewModel.clearLayerMaskPreview();

    // A mask click on a layer without a mask edits the layer itself.
    const bool editsMask = selectsMask && layer.mask.has_value();
    {
        const ImageEditorDocument& document = viewModel.document.get();
        const bool alreadySole = document.selectedLayerIDs == std::set<QUuid>{id} && document.selectedLayerID == id;
        if (!togglesSelection && alreadySole && readouts.isEditingLayerMask.get() == editsMask)
            return;
    }
    // Cancelled before the document is copied, so the copy starts from the state the cancel
    // leaves.
    cancelPathAnchorMove(viewModel);

    ImageEditorDocument document = viewModel.document.get();
    // False only when a group that is a component instance is selected without toggling.
    const bool reloadsControls = togglesSelection || !(layer.isGroup() && layer.niltComponentInstance);
    // A toggling click on a mask does not toggle: it takes the other branch and makes that layer
    // the sole selection.
    if (togglesSelection && !selectsMask) {
        toggleLayerInSelection(document, id);
        // If the toggle took the layer out, the anchor falls back to the layer now active.
        viewModel.documentLevel.layerSelectionAnchorID =
            document.selectedLayerIDs.contains(id) ? std::optional<QUuid>(id) : document.selectedLayerID;
        // Set right before the write it is meant for, which changes the selection and no layer
        // content.
        viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
        viewModel.document = std::move(document);
        readouts.isEditingLayerMask = false;
    } else {
        document.selectedLayerID = id;
        document.selectedLayerIDs = {id};
        viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
        viewModel.document = std::move(document);
        viewModel.documentLevel.layerSelectionAnchorID = id;
        // A component instance is moved and swapped as a whole, never edited
        // through its mask or the option controls.
        readouts.isEditingLayerMask = reloadsControls && editsMask;
    }
    if (reloadsControls) {
        // A click on a layer leaves the fill controls alone: they keep the
        // values the next new fill layer is made from.
        loadAdjustmentControlsFromSelectedLayer(viewModel);
        loadFilterControlsFromSelectedLayer(viewModel);
        loadTextControlsFromSelectedLayer(viewModel);
        loadShapeControlsFromSelectedLayer(viewModel);
        syncPathSelectionWithActiveLayer(viewModel);
    }
    // Runs for component instances too, whose controls are not reloaded.
    revalidateColorSamplerPoints(viewModel);
}

// Runs the planner on the current selection and asks only whether it yields any id; the plan is
// dropped and nothing is written.
bool hasPlannedLayers(const ImageEditorViewModel& viewModel, const ImageEditorLayerPredicate& isLocked,
                      const ImageEditorLayerIDSetPlanner& planner)
{
    const ImageEditorDocument& document = viewModel.document.get();
    return !planner(document.layers, document.selectedLayerIDs, isLocked).empty();
}

} // namespace nilt
