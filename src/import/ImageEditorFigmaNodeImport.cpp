/*
 * Places a loaded node plan into the document as a single undo step and puts things back if memory
 * runs out. importFigmaNodePlan makes the early checks, copies the state that lies outside the
 * edit and calls placeFigmaNodePlan, which builds the layers, opens the edit, inserts, publishes,
 * selects and commits, in that order. A failure inside the edit travels as std::bad_alloc:
 * unwinding ends the uncommitted edit first, then the catch restores the export settings, the
 * hotspot and the slices panel.
 */
#include "import/ImageEditorFigmaNodeImport.h"

#include "document/ImageEditorLayerNesting.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "figma/NiltFigmaNodeIdentityValidation.h"
#include "figma/NiltFigmaNodeMaterialization.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionOperations.h"

#include <algorithm>
#include <new>
#include <optional>

namespace nilt {

bool canImportFigmaNodes(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    // Pen anchors that were undone count too, so a path taken back to no anchors still blocks an
    // import while they remain.
    return live.movingLayerIDs.empty() && live.resizingLayerIDs.empty() && live.rotatingLayerIDs.empty()
           && !live.movingGuideID && !viewModel.isPathAnchorMoveUndoTransactionActive
           && viewModel.readouts.pendingPenPathAnchors.get().empty()
           && viewModel.readouts.undonePendingPenPathAnchors.get().empty() && !live.editingGradientOverlayCenterLayerID
           && !live.editingGradientOverlayAxisLayerID && !live.editingGradientOverlayStopLayerID
           && !live.editingGradientOverlayMidpointLayerID;
}

QString figmaImportBusyText() { return L10n::string(QStringLiteral("finishEditing")); }

QUuid figmaImportAnchorLayerID(const ImageEditorViewModel& viewModel, const ImageEditorLayer& selected)
{
    const std::vector<ImageEditorLayer> groups = viewModel.document.get().enclosingGroups(selected);
    // The groups are taken as listed from the innermost outwards, so back() is the outermost one.
    return groups.empty() ? selected.id : groups.back().id;
}

std::vector<ImageEditorSlice> figmaImportSliceRoom(int freeCount, std::vector<ImageEditorSlice> slices)
{
    // A negative count is raised to 0, and a count above the size leaves the list as it is, so
    // resize never adds empty slices: of 5 slices, 3 free places keep the first 3 and -2 keeps
    // none.
    slices.resize(std::min(slices.size(), std::size_t(std::max(freeCount, 0))));
    return slices;
}

namespace {

QString figmaImportOutOfMemoryText()
{
    return L10n::string(QStringLiteral("imageEditor.status.figmaNodeImportOutOfMemory"));
}

// What an import may change outside its edit, to be put back when it runs
// out of memory part way; the edit takes back its own step, document and
// redo history as the failure leaves it.
struct FigmaImportRollback {
    ImageEditorExportSettings exportSettings;
    std::optional<QUuid> selectedHotspotID;
    bool isSlicesPanelVisible;

    explicit FigmaImportRollback(const ImageEditorViewModel& viewModel)
        : exportSettings(viewModel.documentLevel.exportSettings.get()),
          selectedHotspotID(viewModel.workspace.selectedHotspotID.get()),
          isSlicesPanelVisible(viewModel.workspace.isSlicesPanelVisible.get())
    {}

    // The values go back by moves, so putting them back asks for little
    // memory.
    void apply(ImageEditorViewModel& viewModel)
    {
        // Moving the settings out spends this rollback, so it can be applied once only.
        viewModel.documentLevel.exportSettings = std::move(exportSettings);
        viewModel.workspace.selectedHotspotID = selectedHotspotID;
        viewModel.workspace.isSlicesPanelVisible = isSlicesPanelVisible;
        setStatusText(viewModel, figmaImportOutOfMemoryText());
    }
};

bool placeFigmaNodePlan(ImageEditorViewModel& viewModel, const NiltFigmaNodeImportPlan& plan,
                        std::optional<QPointF> placementPoint)
{
    NiltFigmaNodeMaterializationResult result =
        NiltFigmaNodeMaterializer::materialize(plan, placementPoint, viewModel.document.get().canvasSize);
    // The materializer reports a shortage by a flag instead of an exception. The document has not
    // been touched yet, so the status text is all that is needed.
    if (result.outOfMemory) {
        setStatusText(viewModel, figmaImportOutOfMemoryText());
        return false;
    }
    // The imported tree lands at the root, so its own nesting is what the
    // document gets; a response nested past the limit, or no tree, imports
    // nothing.
    if (const auto fault = ImageEditorLayerNesting::treeFault(result.layers)) {
        setStatusText(viewModel, fault->kind == ImageEditorLayerNesting::TreeFault::Kind::tooDeep
                                     ? L10n::format(QStringLiteral("imageEditor.status.layerNestingTooDeep"),
                                                    qint64(ImageEditorLayerNesting::maximumDepth))
                                     : ImageEditorLayerNesting::faultDescription(
                                         *fault, result.layers[std::size_t(fault->index)].name));
        return false;
    }
    const int freeCount = std::max(ImageEditorSlice::maximumCount - int(viewModel.document.get().slices.size()), 0);
    const std::vector<ImageEditorSlice> kept = figmaImportSliceRoom(freeCount, result.slices);
    // With 4 layers, 5 slices, 3 free places and 2 nodes already omitted, imported is 4 + 3 = 7
    // and omitted is 2 + 2 = 4.
    const int imported = int(result.layers.size() + kept.size());
    const int omitted = int(result.slices.size() - kept.size()) + result.omittedCount;
    // Slices alone are enough to go on, but not when the document has no free place for them.
    if (imported == 0) {
        setStatus(viewModel, "imageEditor.status.figmaNodeImportEmpty");
        return false;
    }

    ImageEditorEdit edit(viewModel);
    // An import of slices alone selects no new layer, so the current selection and hotspot are
    // left as they are.
    if (!result.layers.empty()) {
        clearSelectionWithoutHistory(viewModel);
        viewModel.workspace.selectedHotspotID = std::nullopt;
        // Slice scope would keep the export on an older slice while the new layers are selected.
        // The first imported slice can set it back further down.
        if (viewModel.documentLevel.exportSettings.get().scope == ImageEditorExportScope::slice)
            viewModel.documentLevel.exportSettings.modify(
                [](ImageEditorExportSettings& settings) { settings.scope = ImageEditorExportScope::selectedLayer; });
    }
    ImageEditorDocument& document = edit.document();
    if (!result.layers.empty()) {
        const qsizetype count = qsizetype(document.layers.size());
        qsizetype at = count;
        // Later layers lie higher, so the run goes one place past the anchor: an anchor at index 2
        // gives 3. Without a selected layer, or when the anchor is not found at the root list, it
        // goes at the end, on top.
        if (const std::optional<ImageEditorLayer> selected = document.selectedLayer()) {
            const QUuid anchor = figmaImportAnchorLayerID(viewModel, *selected);
            const auto found = std::find_if(document.layers.begin(), document.layers.end(),
                                            [&](const ImageEditorLayer& layer) { return layer.id == anchor; });
            if (found != document.layers.end())
                at = std::min(qsizetype(found - document.layers.begin()) + 1, count);
        }
        // Moving from the layers leaves the vector its length, so result.layers.empty() still
        // tells further down whether layers were imported.
        document.layers.insert(document.layers.begin() + at, std::make_move_iterator(result.layers.begin()),
                               std::make_move_iterator(result.layers.end()));
    }
    // Copied, not moved, because the first kept slice is read again for the export settings.
    document.slices.insert(document.slices.end(), kept.begin(), kept.end());
    // Selecting reloads the controls from the view model's document.
    edit.publish();
    if (result.selectedLayerID)
        selectLayer(viewModel, *result.selectedLayerID);
    if (!kept.empty()) {
        const ImageEditorSlice& first = kept.front();
        viewModel.documentLevel.exportSettings.modify(
            [&](ImageEditorExportSettings& settings) { settings.sliceID = first.id; });
        // The export turns to the first slice when the import brought no layers or when that slice
        // carries presets. Otherwise only the slice ID changes and the scope stays.
        if (result.layers.empty() || (first.exportPresets && !first.exportPresets->empty())) {
            viewModel.documentLevel.exportSettings.modify(
                [](ImageEditorExportSettings& settings) { settings.scope = ImageEditorExportScope::slice; });
            applyFirstSliceExportPreset(viewModel, first);
        }
        viewModel.workspace.isSlicesPanelVisible = true;
    }
    // The first composite is made here, before the commit, and kept for the
    // canvas: a canvas that cannot draw the import is an import that failed,
    // and the edit is taken back.
    if (!viewModel.currentImage().hasBitmap())
        throw std::bad_alloc();
    // Committed last, so that a failure in the selection, slice or composite steps above still
    // finds an open edit to take back.
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.figmaNodeImport")),
                L10n::format(QStringLiteral("imageEditor.status.figmaNodeImported"), imported, omitted));
    return true;
}

} // namespace

bool importFigmaNodePlan(ImageEditorViewModel& viewModel, const NiltFigmaNodeImportPlan& plan,
                         std::optional<QPointF> placementPoint)
{
    // Declared outside the try so that the catch can see it. It stays empty until the checks have
    // passed, which tells the catch that there is nothing to put back.
    std::optional<FigmaImportRollback> rollback;
    try {
        if (!canImportFigmaNodes(viewModel)) {
            setStatusText(viewModel, figmaImportBusyText());
            return false;
        }
        if (const auto error = NiltFigmaNodeIdentityValidation::validationError(plan.items)) {
            setStatusText(viewModel, niltFigmaNodeImportErrorText(*error));
            return false;
        }
        // Copying the settings may itself run out of memory. The optional then stays empty and the
        // catch only sets the status text.
        rollback.emplace(viewModel);
        return placeFigmaNodePlan(viewModel, plan, placementPoint);
    } catch (const std::bad_alloc&) {
        if (rollback)
            rollback->apply(viewModel);
        else
            setStatusText(viewModel, figmaImportOutOfMemoryText());
        return false;
    }
}

} // namespace nilt
