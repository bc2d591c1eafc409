/*
 * Gathers what reaches an editor window from outside, such as keys, external open requests and
 * view model changes, and turns it into window state or editor commands. Most state writes go
 * through updateState, which announces them; scheduleRefresh then folds the announcements into one
 * queued refresh. runChangeHandlers works the other way: it compares the view model with
 * remembered values and brings drafts, focus and tool state into line. The keyboard monitor calls
 * back through hooks installed here and judges keys by flags that refreshKeyboardMonitor copies to
 * it, so those must be renewed when the state changes.
 */
#include "ui/workspace/ImageEditorView.h"

#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "workspace/ImageEditorTheme.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "app/NiltRecentDocuments.h"
#include "editor/ImageEditorStatus.h"
#include "editor/import/ImageEditorResizeTargets.h"
#include "editor/vector/ImageEditorSelectedLayerControlLoading.h"
#include "figma/ImageEditorSelectedLayerFigmaQueries.h"
#include "filters/ImageEditorSmartFilterEditDiscarding.h"
#include "input/ImageEditorHiddenShortcutButtons.h"
#include "input/ImageEditorKeyboardShortcutAction.h"
#include "layers/ImageEditorLayerCompDefaults.h"
#include "paint/ImageEditorBrushPresetRenaming.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "panels/ImageEditorColorCommands.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/UserDefaults.h"
#include "layers/masks/ImageEditorLayerMaskRubylithAvailability.h"
#include "ui/workspace/ImageEditorKeyboardShortcutMonitor.h"
#include "workspace/ImageEditorWorkspaceHooks.h"

#include <QApplication>
#include <QPainter>
#include <QShowEvent>

#include <utility>

namespace nilt {
namespace {

namespace Hooks = ImageEditorWorkspaceHooks;

// Whether the application's key window has a text field or text view as its
// focused widget (no key window counts as none).
bool isTextInputFirstResponder()
{
    // The active window may be a dialog rather than the editor's own window. The monitor's
    // isTextInputFocused asks the host's window instead, so the two can answer differently.
    const QWidget* window = QApplication::activeWindow();
    return isTextInputWidget(window ? window->focusWidget() : nullptr);
}

// Runs `hook` on the window's state and editor, announcing the state once;
// answers what the hook answers.
bool runStateHook(ImageEditorView& view, bool (*hook)(ImageEditorViewState&, ImageEditorViewModel&))
{
    // Both arguments are passed by reference, and the hook's bool comes back through updateState
    // to the monitor, where false lets the key go on.
    return view.updateState([&](ImageEditorViewState& state) { return hook(state, view.viewModel()); });
}

} // namespace

ImageEditorView::ImageEditorView(std::shared_ptr<ImageEditorViewModel> viewModel, QWidget* parent)
    : ImageEditorView(std::move(viewModel), UserDefaults::standard(), parent)
{}

ImageEditorView::~ImageEditorView()
{
    // The canvas and the other areas report leaving the screen to this view
    // (the canvas drops its hover and drags), so they leave it now, while the
    // view is still whole, rather than from QWidget's destructor after this
    // one has run; hidden areas report nothing more as they go.
    hide();
    // A state change reported later in the teardown must not reach scheduleRefresh, which would
    // use members that are already gone. A refresh that hide() has just queued is dropped by Qt
    // together with this object.
    disconnect(this, &ImageEditorView::stateChanged, this, &ImageEditorView::scheduleRefresh);
}

NiltRecentDocumentStore& ImageEditorView::recentDocumentStore() const { return NiltRecentDocumentStore::shared(); }

NiltExternalDocumentOpenCoordinator& ImageEditorView::externalOpenCoordinator() const
{
    // Editor views share this one coordinator, so a request is not addressed to a particular view.
    // The view that takes one consumes it by its id.
    return NiltExternalDocumentOpenCoordinator::shared();
}

void ImageEditorView::notifyStateChanged() { emit stateChanged(); }

// --- layer comp capture defaults ---------------------------------------------

bool ImageEditorView::defaultLayerCompCapturesVisibility() const
{
    return ImageEditorLayerCompCaptureDefaults::capturesVisibility(defaults_);
}

bool ImageEditorView::defaultLayerCompCapturesPosition() const
{
    return ImageEditorLayerCompCaptureDefaults::capturesPosition(defaults_);
}

bool ImageEditorView::defaultLayerCompCapturesAppearance() const
{
    return ImageEditorLayerCompCaptureDefaults::capturesAppearance(defaults_);
}

void ImageEditorView::setDefaultLayerCompCapturesVisibility(bool value)
{
    // The value is kept in defaults_, not in state_, so updateState would not announce it and the
    // setter does so itself. The write comes first, so that a listener reading the default back
    // gets the new value. The two setters below follow the same order.
    ImageEditorLayerCompCaptureDefaults::setCapturesVisibility(defaults_, value);
    notifyStateChanged();
}

void ImageEditorView::setDefaultLayerCompCapturesPosition(bool value)
{
    ImageEditorLayerCompCaptureDefaults::setCapturesPosition(defaults_, value);
    notifyStateChanged();
}

void ImageEditorView::setDefaultLayerCompCapturesAppearance(bool value)
{
    ImageEditorLayerCompCaptureDefaults::setCapturesAppearance(defaults_, value);
    notifyStateChanged();
}

// --- observation ---------------------------------------------------------------

void ImageEditorView::observeCoordinator()
{
    NiltExternalDocumentOpenCoordinator& coordinator = externalOpenCoordinator();
    // A subscriber hears the new value before it is stored, so the handlers
    // run on the next turn, when the coordinator holds it.
    subscriptions_.push_back(coordinator.editorKeyboardFocusRequestID.subscribe([this](const std::optional<QUuid>&) {
        // With this view as the context object, a call still waiting when the view is destroyed is
        // never delivered.
        QMetaObject::invokeMethod(
            this, [this] { takeEditorKeyboardFocusRequest(); }, Qt::QueuedConnection);
    }));
    subscriptions_.push_back(coordinator.figmaLinkImportRequest.subscribe(
        [this](const std::optional<NiltExternalFigmaLinkImportRequest>& request) {
            // A repeated announcement of one request is dropped by its id. Take request A
            // announced twice and then cleared: the first queues a take, the second returns early,
            // and the clearing resets the remembered id and queues a take that finds no request
            // and does nothing.
            const std::optional<QUuid> id = request ? std::optional<QUuid>(request->id) : std::nullopt;
            if (id == lastFigmaLinkImportRequestID_)
                return;
            lastFigmaLinkImportRequestID_ = id;
            QMetaObject::invokeMethod(
                this, [this] { takePendingFigmaLinkImportRequest(); }, Qt::QueuedConnection);
        }));
}

// Each block stores the new value before it runs its handler, so a handler that leads back here
// finds no difference and does not run twice. Only the values at the time of the call count: what
// changed and changed back since the last run goes unseen.
void ImageEditorView::runChangeHandlers()
{
    ImageEditorViewModel& viewModel = *viewModel_;
    const ImageEditorDocument& document = viewModel.document.get();

    if (document.selectedLayerIDs != lastSelectedLayerIDs_) {
        lastSelectedLayerIDs_ = document.selectedLayerIDs;
        updateState(
            [&](ImageEditorViewState& state) { Hooks::handleSelectedLayerIDsChange(state, viewModel, locale()); });
        // The stored copy is asked from here on, because `document` refers to the live document
        // and the handler above was given the view model.
        refreshKeyboardFocusAfterLayerSelection(!lastSelectedLayerIDs_.empty());
        restoreEditorKeyboardFocus(!lastSelectedLayerIDs_.empty());
        // However a text layer came to be selected (a click, a stack command,
        // an undo), the text controls show its own settings and words, so
        // what they apply is what they show.
        if (!state_.canvasTextEditingOrigin && lastSelectedLayerIDs_.size() == 1)
            loadTextControlsFromSelectedLayer(viewModel);
    }
    // The properties are compared by value, not by layer. An edit or undo on the same layer
    // therefore refreshes the drafts, while moving to a layer with equal properties leaves them
    // alone here.
    NiltFigmaComponentProperties properties = selectedLayerNiltFigmaComponentProperties(viewModel);
    if (properties != lastFigmaComponentProperties_) {
        lastFigmaComponentProperties_ = std::move(properties);
        refreshFigmaComponentPropertyDrafts();
    }
    // The flag is followed in both directions, so the hook hears the start of a move as well as
    // its end.
    if (viewModel.isPathAnchorMoveUndoTransactionActive != lastPathAnchorTransactionActive_) {
        lastPathAnchorTransactionActive_ = viewModel.isPathAnchorMoveUndoTransactionActive;
        updateState([&](ImageEditorViewState& state) {
            Hooks::handlePathAnchorMoveTransactionChange(state, lastPathAnchorTransactionActive_);
        });
    }
    std::optional<NiltFigmaSizeConstraints> constraints = selectedLayerNiltFigmaSizeConstraints(viewModel);
    if (constraints != lastFigmaSizeConstraints_) {
        lastFigmaSizeConstraints_ = constraints;
        refreshFigmaSizeConstraintDrafts();
    }
    // A changed name replaces whatever the draft holds, including text typed but not applied.
    // Selecting another layer of the same name changes nothing here.
    QString name = viewModel.selectedLayerName();
    if (name != lastSelectedLayerName_) {
        lastSelectedLayerName_ = name;
        updateState([&](ImageEditorViewState& state) { state.layerNameDraft = name; });
    }
    // The request is a number compared only for being different. If it went from 4 to 6 since the
    // last run, the hook still runs once.
    const std::int64_t filterRequest = viewModel.filterControls.filterPanelPresentationRequest.get();
    if (filterRequest != lastFilterPanelPresentationRequest_) {
        lastFilterPanelPresentationRequest_ = filterRequest;
        updateState([](ImageEditorViewState& state) { Hooks::handleFilterPanelPresentationRequest(state); });
    }
    // Only the tool in force now is compared: going from brush to crop and back to brush between
    // two runs resets nothing.
    const ImageEditorTool tool = viewModel.tool.selectedTool.get();
    if (tool != lastSelectedTool_) {
        lastSelectedTool_ = tool;
        updateState([tool](ImageEditorViewState& state) { Hooks::resetForToolChange(state, tool); });
    }
}

// The first state change posts a refresh and later ones return early until it has run, so ten
// changes in one turn cost one refresh.
void ImageEditorView::scheduleRefresh()
{
    // A pointer move changes only what follows the pointer: the canvas and
    // the stylus readout listen for that themselves, and refreshing every
    // area of the window per move repainted rulers, rail and dock with it.
    if (isRefreshQueued_ || isHoverOnlyStateChange_)
        return;
    // A turn's view model writes refresh the window at once, after the
    // change handlers' own state writes, and that refresh takes this one's
    // place: doing the whole window again for nothing cost a large document
    // every panel's walk of its layers once more. Marked once posted, as a
    // post refused memory never refreshes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is lowered before refresh() starts, so a state change made during the
            // refresh can queue the next one. If the flag is already down, this call has nothing
            // left to do.
            if (std::exchange(isRefreshQueued_, false))
                refresh();
        },
        Qt::QueuedConnection);
    isRefreshQueued_ = true;
}

// The monitor keeps plain copies and does not ask the view at each key, so a key is judged by the
// values of the last call. For example, with the crop tool active and hasPendingCrop set, a plain
// X does not swap the colours but goes on to the shortcut table.
void ImageEditorView::refreshKeyboardMonitor()
{
    const ImageEditorViewModel& viewModel = *viewModel_;
    keyboardMonitor_->activeTool = activeCanvasTool(viewModel);
    keyboardMonitor_->hasPendingCrop = state_.pendingCropRect.has_value();
    keyboardMonitor_->canCycleCropGuide = state_.pendingCropRect.has_value();
    keyboardMonitor_->canToggleQuickMaskGrayscalePreview = viewModel.selectionSettings.isQuickMaskMode.get();
    keyboardMonitor_->canToggleLayerMaskRubylith = canToggleLayerMaskRubylith(viewModel);
}

// The hooks hold a bare `this`, so the monitor must not call them once the view is gone. For hooks
// that answer a bool, false means the key was not used: Escape tries cancelPendingCrop, then
// cancelSelectedObject, then discardPendingSmartFilterChanges, and stops at the first true.
void ImageEditorView::installKeyboardMonitorHooks()
{
    ImageEditorKeyboardShortcutMonitor& monitor = *keyboardMonitor_;
    monitor.perform = [this](const ImageEditorKeyboardShortcutAction& action) {
        // An edit refused memory has taken itself back and runs again as the
        // history's oldest steps go; what else a key runs, refused, is
        // refused at once below (ranShortOfMemory).
        const auto run = [&] { performKeyboardShortcutAction(action); };
        // The result can be dropped, because the monitor counts the key as used once perform
        // returns.
        if (action.isEditTakenBackWhole())
            (void)ImageEditorMemoryShortage::caught(&viewModel(),
                                                    ImageEditorKeyEventIdentity::runningAgainAsItsOwn(run));
        else
            run();
    };
    // The monitor's event filter calls this after it has caught the failure, so the command has
    // already unwound when the shortage is reported.
    monitor.ranShortOfMemory = [this] { ImageEditorMemoryShortage::report(&viewModel()); };
    // A pending crop has first claim on the arrow keys. When this answers false the monitor calls
    // nudgeSelected, and the arrow counts as used either way.
    monitor.nudgePendingCrop = [this](QSizeF offset) { return nudgePendingCrop(offset); };
    monitor.nudgeSelected = [this](QSizeF offset) { nudgeSelection(offset); };
    monitor.selectNextCanvasHandle = [this](bool reverse) { return selectNextCanvasHandle(reverse); };
    monitor.moveSelectedCanvasHandleToBoundary = [this](double fraction) {
        return moveSelectedCanvasHandleToBoundary(fraction);
    };
    // The signature names the key press behind the deletion, so that one press arriving both from
    // a menu shortcut and from the monitor can be told to be the same.
    monitor.deleteSelectedObject = [this](const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature) {
        return deleteSelectedObject(signature);
    };
    monitor.confirmPendingCrop = [this] { return confirmPendingCrop(); };
    monitor.cancelPendingCrop = [this] { return cancelPendingCrop(); };
    monitor.finishPendingPenPath = [this] { return finishPendingPenPath(); };
    monitor.enterSelectedGroup = [this] { return enterSelectedGroup(); };
    monitor.cancelSelectedObject = [this] { return cancelSelectedObject(); };
    monitor.discardPendingSmartFilterChanges = [this] { return discardPendingSmartFilterChanges(); };
    monitor.deleteSelectedHistory = [this] { return deleteSelectedHistory(); };
    monitor.canBeginSpacebarPanning = [this] { return canBeginSpacebarPanning(); };
    monitor.setSpacebarPanning = [this](bool value) { setSpacebarPanning(value); };
    monitor.setCanvasModifierFlags = [this](Qt::KeyboardModifiers flags) { setCanvasModifierFlags(flags); };
    // No comparison is needed here, as the monitor calls this only when the lock has changed. The
    // modifier hook above is called for each key event of the window and compares for itself.
    monitor.setCapsLock = [this](bool on) {
        updateState([on](ImageEditorViewState& state) { state.isCapsLockOn = on; });
        refreshCanvasCursor();
    };
    // For D, X and Option-X the monitor returns the hook's answer directly. A false therefore
    // skips the shortcut table and lets the key travel on.
    monitor.resetColors = [this] { return resetColorsToDefault(); };
    monitor.swapColors = [this] { return swapColors(); };
    monitor.clearColorSamplers = [this] { return clearColorSamplers(); };
    monitor.pressHiddenShortcutButton = [this](const ImageEditorHiddenShortcutButton& button) {
        return pressHiddenShortcutButton(button);
    };
}

// --- lifecycle -------------------------------------------------------------------

void ImageEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They leave the drafts and the pending requests alone.
    if (!event->spontaneous())
        prepareOnAppear();
}

// Runs at each showing made by the program, so its steps must bear repeating. The drafts are
// filled without comparing, since runChangeHandlers reacts only to differences.
void ImageEditorView::prepareOnAppear()
{
    updateState([this](ImageEditorViewState& state) { state.layerNameDraft = viewModel_->selectedLayerName(); });
    refreshFigmaComponentPropertyDrafts();
    refreshFigmaSizeConstraintDrafts();
    syncResizeTargetsToCanvas(*viewModel_);
    // A request may have been made before this view was listening, so both kinds are looked for
    // here too. With none waiting, the calls do nothing.
    takePendingFigmaLinkImportRequest();
    takeEditorKeyboardFocusRequest();
    // The dock is built once, a moment after the first showing, and stays.
    if (state_.isRightDockMounted || rightDockMountTimer_.isActive())
        return;
    // Reached only when the dock is neither mounted nor waiting to be, so hiding and showing the
    // view again cannot restart the wait.
    rightDockMountTimer_.start();
}

void ImageEditorView::takePendingFigmaLinkImportRequest()
{
    // An import already on screen keeps its link. The new request is not consumed and stays with
    // the coordinator for a later call.
    if (state_.isFigmaLinkImportPresented)
        return;
    NiltExternalDocumentOpenCoordinator& coordinator = externalOpenCoordinator();
    const std::optional<NiltExternalFigmaLinkImportRequest> request = coordinator.figmaLinkImportRequest.get();
    if (!request)
        return;
    // The link is in the window's state before the request is consumed, so a failure while
    // presenting does not lose it. `request` is a copy, so its id can still be used afterwards.
    presentFigmaLinkImport(request->canonicalURL, viewportCenterCanvasPoint(*viewModel_));
    coordinator.consumeFigmaLinkImportRequest(request->id);
}

void ImageEditorView::takeEditorKeyboardFocusRequest()
{
    NiltExternalDocumentOpenCoordinator& coordinator = externalOpenCoordinator();
    const std::optional<QUuid> id = coordinator.editorKeyboardFocusRequestID.get();
    if (!id)
        return;
    QWidget* keyWindow = QApplication::activeWindow();
    if (!keyWindow)
        keyWindow = window();
    // Nothing is raised while another application is in front, so the editor does not push itself
    // over the user's work.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive && keyWindow && keyWindow->isVisible()) {
        keyWindow->raise();
        keyWindow->activateWindow();
        // If another window of the application is active, such as a dialog, it is raised but its
        // focus widget is left as it was.
        if (keyWindow == window())
            setFocus(Qt::OtherFocusReason);
    }
    // The request is consumed even when no window was raised, so it cannot pull the focus over at
    // some later moment.
    coordinator.consumeEditorKeyboardFocusRequest(*id);
}

void ImageEditorView::refreshFigmaComponentPropertyDrafts()
{
    updateState(
        [this](ImageEditorViewState& state) { Hooks::refreshFigmaComponentPropertyDrafts(state, *viewModel_); });
}

void ImageEditorView::refreshFigmaSizeConstraintDrafts()
{
    updateState(
        [this](ImageEditorViewState& state) { Hooks::refreshFigmaSizeConstraintDrafts(state, *viewModel_, locale()); });
}

// Only an emptied selection ends the rename here. When other layers are selected instead, this
// returns without touching it.
void ImageEditorView::refreshKeyboardFocusAfterLayerSelection(bool hasSelection)
{
    // A rename field of a layer that is no longer selected gives the keys
    // back to the editor.
    if (hasSelection || !state_.renamingLayerID)
        return;
    // Both ids go in one update, so no listener sees a focused name field without a rename in
    // progress.
    updateState([](ImageEditorViewState& state) {
        state.renamingLayerID.reset();
        state.focusedInlineLayerNameID.reset();
    });
}

void ImageEditorView::presentFigmaLinkImport(const QString& linkText, std::optional<QPointF> placementCenter)
{
    // The link, the position and the flag are set in one update, so whoever reacts to the flag
    // finds the input already in place.
    updateState([&](ImageEditorViewState& state) {
        state.pendingFigmaLinkImportInput = linkText;
        state.pendingFigmaLinkImportPlacementCenter = placementCenter;
        state.isFigmaLinkImportPresented = true;
    });
}

void ImageEditorView::requestBrushPresetRename()
{
    // Without a selected custom preset there is nothing to rename, so the user gets a status
    // message and the rename is not opened.
    const std::optional<ImageEditorBrushPreset> preset = selectedCustomBrushPreset(*viewModel_);
    if (!preset) {
        setStatus(*viewModel_, "imageEditor.status.brushPresetRenameUnavailable");
        return;
    }
    updateState([&](ImageEditorViewState& state) {
        state.brushPresetNameDraft = preset->displayName();
        state.isBrushPresetRenamePresented = true;
    });
}

// --- keyboard monitor hooks ----------------------------------------------------------

bool ImageEditorView::confirmPendingCrop() { return runStateHook(*this, Hooks::confirmPendingCrop); }

bool ImageEditorView::cancelPendingCrop()
{
    // This hook takes the state alone, so it cannot go through runStateHook, whose hooks also take
    // the view model.
    return updateState([](ImageEditorViewState& state) { return Hooks::cancelPendingCrop(state); });
}

bool ImageEditorView::finishPendingPenPath() { return runStateHook(*this, Hooks::finishPendingPenPath); }

// The state is handed over outside updateState, so a change the hook made to it would not be
// announced from here. The same holds for deleteSelectedHistory.
bool ImageEditorView::enterSelectedGroup() { return Hooks::enterSelectedGroup(state_, *viewModel_); }

// The `nilt::` is needed: inside the class the plain name finds this member, which takes no
// argument and hides the free function. The colour commands below need it for the same reason.
bool ImageEditorView::discardPendingSmartFilterChanges() { return nilt::discardPendingSmartFilterChanges(*viewModel_); }

bool ImageEditorView::deleteSelectedHistory() { return Hooks::deleteSelectedHistory(state_, *viewModel_); }

bool ImageEditorView::canBeginSpacebarPanning() const { return Hooks::canBeginSpacebarPanning(*viewModel_, state_); }

void ImageEditorView::setSpacebarPanning(bool value)
{
    updateState([value](ImageEditorViewState& state) { state.isSpacebarPanning = value; });
}

void ImageEditorView::setCanvasModifierFlags(Qt::KeyboardModifiers flags)
{
    // The comparison comes after the masking, so a key event that leaves the masked flags as they
    // were, such as ordinary typing, causes no state change and no cursor update.
    const Qt::KeyboardModifiers masked = Hooks::canvasModifierFlags(flags);
    if (masked == state_.canvasModifierFlags)
        return;
    updateState([masked](ImageEditorViewState& state) { state.canvasModifierFlags = masked; });
    // Runs after the update, so the state already holds the new flags when the patch tool and the
    // cursor react to them.
    reactToPatchModifierChange(masked);
    // Shift, Option and Caps Lock change what a press would do.
    refreshCanvasCursor();
}

// True means the operation was run, not that it changed anything. False means the guard refused
// and nothing was touched, so the key can be passed on.
bool ImageEditorView::runGuardedHiddenShortcut(const std::function<void()>& operation)
{
    if (!Hooks::canRunHiddenShortcut(*viewModel_, isTextInputFirstResponder()))
        return false;
    operation();
    return true;
}

bool ImageEditorView::resetColorsToDefault()
{
    return runGuardedHiddenShortcut([this] { nilt::resetColorsToDefault(*viewModel_); });
}

bool ImageEditorView::swapColors()
{
    return runGuardedHiddenShortcut([this] { nilt::swapColors(*viewModel_); });
}

bool ImageEditorView::clearColorSamplers()
{
    return runGuardedHiddenShortcut([this] { nilt::clearColorSamplers(*viewModel_); });
}

// --- operations of the canvas and input areas ----------------------------------------

bool ImageEditorView::cancelGradientOverlayMidpointDrag()
{
    // Answers whether the hook cancelled something. The three methods below work alike for the
    // other parts of the gradient overlay.
    return runStateHook(*this, Hooks::cancelGradientOverlayMidpointDrag);
}

bool ImageEditorView::cancelGradientOverlayStopDrag()
{
    return runStateHook(*this, Hooks::cancelGradientOverlayStopDrag);
}

bool ImageEditorView::cancelGradientOverlayAxisDrag()
{
    return runStateHook(*this, Hooks::cancelGradientOverlayAxisDrag);
}

bool ImageEditorView::cancelGradientOverlayCenterDrag()
{
    return runStateHook(*this, Hooks::cancelGradientOverlayCenterDrag);
}

bool ImageEditorView::deleteSelectedCanvasObject(
    const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature)
{
    // The same deletion as the monitor's Delete hook, so both ways share one rule about the
    // signature.
    return deleteSelectedObject(signature);
}

void ImageEditorView::endPenAnchorConversionGesture()
{
    updateState([](ImageEditorViewState& state) { Hooks::endPenAnchorConversionGesture(state); });
}

void ImageEditorView::paintEvent(QPaintEvent*)
{
    // Fills the ground behind the child areas, so a gap between them shows the canvas colour. Qt
    // clips the painter to the exposed part, so the full rectangle costs little.
    QPainter painter(this);
    painter.fillRect(rect(), ImageEditorTheme::qColor(ImageEditorTheme::canvasBackground()));
}

} // namespace nilt
