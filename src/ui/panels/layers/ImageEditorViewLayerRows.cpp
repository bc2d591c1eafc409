// The layers panel's row operations on the editor view: clicks, in-place
// rename, drops and handle drags.
#include "ui/workspace/ImageEditorView.h"

#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "input/ImageEditorLayerRowDropPolicy.h"
#include "input/ImageEditorLayerThumbnailSelectionPolicy.h"
#include "layers/ImageEditorLayerRename.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "canvas/ImageEditorMaskPreviews.h"
#include "layers/masks/ImageEditorVectorMaskOperations.h"
#include "ui/panels/layers/ImageEditorLayerPanelListing.h"
#include "workspace/ImageEditorLayerRowPresentation.h"

#include <QGuiApplication>
#include <QMetaObject>

namespace nilt {
// Shift decides between a range and a single layer, Control whether the click extends. Shift and
// Control together pass extends as true to the range call, so neither key hides the other. The
// range is counted over the row ids the panel lists, not over the document's layers directly.
void ImageEditorView::selectLayerFromRowClick(const QUuid& layerID)
{
    // No event reaches this method, so the keys are asked for at the moment of the call.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    const bool extends = modifiers.testFlag(Qt::ControlModifier); // Command
    if (modifiers.testFlag(Qt::ShiftModifier))
        selectLayerRange(*viewModel_, layerID, *layerPanelRowIDs(*this), extends);
    else
        selectLayer(*viewModel_, layerID, false, extends);
    restoreEditorKeyboardFocus();
}

void ImageEditorView::handleLayerThumbnailClick(const QUuid& layerID)
{
    // Command loads the layer's pixels as a selection (combined by the other
    // modifiers held); any other click is a click on the row.
    const std::optional<ImageEditorSelectionMode> mode = ImageEditorLayerThumbnailSelectionPolicy::selectionMode(
        viewModel_->workspace.selectedLeftSidebarTab.get(), QGuiApplication::queryKeyboardModifiers());
    if (mode) {
        // This branch returns before the row click, so the same click is never also handled as a
        // choice of row.
        selectionFromLayer(*viewModel_, layerID, *mode);
        restoreEditorKeyboardFocus();
        return;
    }
    selectLayerFromRowClick(layerID);
}

// Returns whether the click was used up; on false the two callers below select the layer instead.
// The tests run in order and the first match wins: solo preview, rubylith, enable toggle, then
// loading the mask as a selection. If two of them accept the same keys, the earlier one decides,
// so moving a branch can change what a click does.
bool ImageEditorView::handleLayerMaskThumbnailClick(const QUuid& layerID,
                                                    ImageEditorLayerThumbnailSelectionSource source)
{
    namespace Policy = ImageEditorLayerThumbnailSelectionPolicy;
    using Source = ImageEditorLayerThumbnailSelectionSource;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    const NiltLeftSidebarTab tab = viewModel_->workspace.selectedLeftSidebarTab.get();
    // A preview that declines (no mask to show) falls back to the plain
    // click, as an unmodified click would.
    bool handled = false;
    if (Policy::shouldPreviewMaskSolo(tab, source, modifiers)) {
        handled = ImageEditorMaskPreviews::toggleLayerMaskSoloPreview(*viewModel_, layerID);
    } else if (Policy::shouldPreviewMaskRubylith(tab, source, modifiers)) {
        handled = ImageEditorMaskPreviews::toggleLayerMaskRubylith(*viewModel_, layerID);
    } else if (Policy::shouldToggleMaskEnabled(tab, source, modifiers)) {
        if (source == Source::rasterMask)
            ImageEditorLayerMaskOperations::toggleLayerMaskEnabled(*viewModel_, layerID);
        else
            ImageEditorLayerMaskOperations::toggleVectorMaskEnabled(*viewModel_, layerID);
        // Toggling and loading count as handled whatever they achieve, unlike the two previews,
        // whose own result decides.
        handled = true;
    } else if (const std::optional<ImageEditorSelectionMode> mode = Policy::selectionMode(tab, modifiers)) {
        if (source == Source::rasterMask)
            ImageEditorLayerMaskOperations::loadLayerMaskAsSelection(*viewModel_, layerID, *mode);
        else
            ImageEditorVectorMaskOperations::loadVectorMaskAsSelection(*viewModel_, layerID, *mode);
        handled = true;
    }
    // A click that was not handled leaves the focus alone here, since the caller still has its
    // part to do.
    if (handled)
        restoreEditorKeyboardFocus();
    return handled;
}

void ImageEditorView::handleLayerRasterMaskThumbnailClick(const QUuid& layerID)
{
    if (handleLayerMaskThumbnailClick(layerID, ImageEditorLayerThumbnailSelectionSource::rasterMask))
        return;
    // The third argument is true for the raster mask and false for the vector mask; otherwise the
    // two fallbacks are alike.
    selectLayer(*viewModel_, layerID, true, false);
}

void ImageEditorView::handleLayerVectorMaskThumbnailClick(const QUuid& layerID)
{
    if (handleLayerMaskThumbnailClick(layerID, ImageEditorLayerThumbnailSelectionSource::vectorMask))
        return;
    selectLayer(*viewModel_, layerID, false, false);
}

// --- inline rename -----------------------------------------------------------

void ImageEditorView::beginInlineLayerRename(const QUuid& layerID)
{
    // An id that is no longer in the document ends here, before the selection or the rename state
    // has changed.
    const ImageEditorLayer* layer = findLayer(viewModel_->document.get().layers, layerID);
    if (!layer)
        return;
    // The name is copied before selectLayer runs, because layer points into the document's layers
    // and must not be relied on once the view model has been worked on.
    const QString name = layer->name;
    selectLayer(*viewModel_, layerID, false, false);
    // Draft and id are set in one update, so the state never names a renaming layer while still
    // holding an older draft.
    updateState([&](ImageEditorViewState& state) {
        state.inlineLayerNameDraft = name;
        state.renamingLayerID = layerID;
    });
    // The field exists only after the next refresh; focus it then, unless
    // the rename ended or moved meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, layerID] {
            if (state_.renamingLayerID == layerID)
                updateState([&](ImageEditorViewState& state) { state.focusedInlineLayerNameID = layerID; });
        },
        Qt::QueuedConnection);
}

void ImageEditorView::commitInlineLayerRename(const QUuid& layerID)
{
    // Only the layer being renamed can commit. A late or repeated call for another layer changes
    // nothing.
    if (state_.renamingLayerID != layerID)
        return;
    const QString draft = state_.inlineLayerNameDraft;
    // The rename ends before the focus does, so the focus change that
    // follows finds nothing to commit a second time.
    updateState([](ImageEditorViewState& state) {
        state.renamingLayerID.reset();
        state.focusedInlineLayerNameID.reset();
    });
    // A blank draft, such as three spaces, ends the rename and keeps the old name. The trimming
    // serves this test only: the draft is handed on with its outer spaces.
    if (draft.trimmed().isEmpty())
        return;
    renameLayer(*viewModel_, layerID, draft);
}

// Like the commit, this resets the renaming id first of all, so a focus change that comes later
// finds no match and does not commit the dropped draft.
void ImageEditorView::cancelInlineLayerRename(const QUuid& layerID)
{
    if (state_.renamingLayerID != layerID)
        return;
    updateState([](ImageEditorViewState& state) {
        state.renamingLayerID.reset();
        state.focusedInlineLayerNameID.reset();
        state.inlineLayerNameDraft.clear();
    });
}

// Losing the focus commits. While layer A is renamed, focus moving to B or to nothing (an empty
// focusedID) commits A, and focus arriving at A does nothing.
void ImageEditorView::inlineLayerNameFocusChanged(const QUuid& layerID, const std::optional<QUuid>& focusedID)
{
    if (focusedID == layerID)
        return;
    if (state_.renamingLayerID == layerID)
        commitInlineLayerRename(layerID);
}

// --- drops and handle drags ----------------------------------------------------

void ImageEditorView::setLayerDropTarget(bool isTargeted, const ImageEditorLayerDropTarget& target)
{
    const std::optional<ImageEditorLayerDropTarget> value =
        isTargeted ? std::optional<ImageEditorLayerDropTarget>(target) : std::nullopt;
    // An unchanged target causes no state update, so a caller may report the same target
    // repeatedly during a drag.
    if (state_.targetedLayerDropTarget == value)
        return;
    updateState([&](ImageEditorViewState& state) { state.targetedLayerDropTarget = value; });
}

void ImageEditorView::performLayerDrop(const QStringList& texts, const QUuid& destinationID,
                                       ImageEditorLayerDropPlacement placement)
{
    const std::optional<QUuid> draggedID = ImageEditorLayerRowDropPolicy::droppedLayerID(texts);
    if (!draggedID)
        return;
    // One dragged id becomes the set of layers to move, which goes to reorderLayers in a single
    // call. An empty set ends the drop.
    const std::set<QUuid> ids = dragLayerIDs(*viewModel_, *draggedID);
    if (ids.empty())
        return;
    reorderLayers(*viewModel_, ids, ImageEditorLayerDropTarget{.layerID = destinationID, .placement = placement});
}

std::optional<ImageEditorLayerDropTarget> ImageEditorView::layerDragTarget(const QUuid& layerID, double dy) const
{
    // The offset dy is read against the row of layerID within the panel's current row order.
    return ImageEditorLayerRowDropPolicy::dragTarget(*layerPanelRowIDs(*this), layerID, dy);
}

void ImageEditorView::updateLayerHandleDrag(const QUuid& layerID, double dy)
{
    // A layer outside the selection is selected first; one already in it leaves the selection as
    // it is, so several layers can be dragged together.
    if (!isLayerSelected(*viewModel_, layerID))
        selectLayer(*viewModel_, layerID, false, false);
    // No target under the pointer is stored as well, which clears the earlier highlight.
    const std::optional<ImageEditorLayerDropTarget> target = layerDragTarget(layerID, dy);
    if (state_.targetedLayerDropTarget != target)
        updateState([&](ImageEditorViewState& state) { state.targetedLayerDropTarget = target; });
}

void ImageEditorView::finishLayerHandleDrag(const QUuid& layerID, double dy)
{
    // The target is worked out afresh from the final dy, not taken from the state, so the drop
    // does not depend on the last update having seen the same position.
    if (const std::optional<ImageEditorLayerDropTarget> target = layerDragTarget(layerID, dy))
        reorderLayers(*viewModel_, dragLayerIDs(*viewModel_, layerID), *target);
    // Runs with or without a target, so the highlight ends even when nothing was moved.
    setLayerDropTarget(false, {});
}

} // namespace nilt
