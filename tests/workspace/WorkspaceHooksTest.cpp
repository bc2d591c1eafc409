// The keyboard hooks and change handlers of the root view, over a real view
// model and a bare view state.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "workspace/ImageEditorWorkspaceHooks.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Hooks = ImageEditorWorkspaceHooks;

// A view state in the middle of a crop drag, a marquee menu and a stroke.
ImageEditorViewState busyState()
{
    // The fields are set to values that differ from their cleared state, so a reset that forgets
    // one of them shows up in the checks. A new gesture field that a tool change should clear
    // belongs here too.
    ImageEditorViewState state;
    state.pendingCropRect = QRectF(2, 3, 10, 8);
    state.activeCropHandle = ImageEditorCropHandle::topLeft;
    state.cropInteractionStartPoint = QPointF(2, 3);
    state.cropInteractionOriginalRect = QRectF(0, 0, 40, 30);
    state.isMarqueeShapeMenuPresented = true;
    state.dragStart = QPointF(1, 1);
    state.dragEnd = QPointF(5, 5);
    state.dragPoints = {QPointF(1, 1), QPointF(5, 5)};
    state.isDrawingPatchSelection = true;
    state.lastPatchPreviewUpdateTime = 12;
    state.isTemporaryEyedropperGestureActive = true;
    state.activeBrushPressure = 0.4;
    state.penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::available;
    state.isPenAnchorConversionGestureActive = true;
    state.isPenAnchorConversionGestureBlocked = true;
    return state;
}

TEST(WorkspaceHooks, AToolChangeClearsGestureStateAndKeepsACropOnlyForTheCropTool)
{
    // Two things can outlive a tool change, each for a single tool: the crop box with its handle,
    // and the marquee shape menu.
    struct Case {
        ImageEditorTool newTool;
        bool keepsCrop;
        bool keepsMarqueeMenu;
    };
    // Brush stands for the tools that keep neither. Crop and marquee each keep their own part and
    // must still drop the other's.
    for (const Case c : {Case{ImageEditorTool::crop, true, false}, Case{ImageEditorTool::marquee, false, true},
                         Case{ImageEditorTool::brush, false, false}}) {
        SCOPED_TRACE(toString(c.newTool).toStdString());
        // Built anew for each tool, because the reset changes the state it is given.
        ImageEditorViewState state = busyState();
        Hooks::resetForToolChange(state, c.newTool);
        EXPECT_EQ(state.pendingCropRect.has_value(), c.keepsCrop);
        EXPECT_EQ(state.activeCropHandle.has_value(), c.keepsCrop);
        EXPECT_EQ(state.isMarqueeShapeMenuPresented, c.keepsMarqueeMenu);
        EXPECT_FALSE(state.dragStart || state.dragEnd);
        EXPECT_TRUE(state.dragPoints.empty());
        EXPECT_FALSE(state.isDrawingPatchSelection);
        // busyState set this to 12. Back at 0, it no longer carries the time of the previous
        // gesture.
        EXPECT_EQ(state.lastPatchPreviewUpdateTime, 0);
        EXPECT_FALSE(state.isTemporaryEyedropperGestureActive);
        EXPECT_FALSE(state.activeBrushPressure);
        EXPECT_EQ(state.penAnchorDeletionGestureState, ImageEditorPenAnchorDeletionState::none);
        // A running anchor conversion is ended and its drag marked cancelled.
        EXPECT_FALSE(state.isPenAnchorConversionGestureActive || state.isPenAnchorConversionGestureBlocked);
        EXPECT_TRUE(state.isPathAnchorDragCancelled);
    }
}

TEST(WorkspaceHooks, ConfirmingAFlippedBoxPartlyOffTheCanvasCropsToItsIntersection)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 30));
    ImageEditorViewState state;
    // Dragged up and to the left from (30, 20), past the canvas's top-left.
    state.pendingCropRect = QRectF(30, 20, -40, -25);
    // The remaining fields of a drag are filled in as well, so that the check at the end can tell
    // whether confirming clears them together with the box.
    state.activeCropHandle = ImageEditorCropHandle::topLeft;
    state.cropInteractionStartPoint = QPointF(30, 20);

    EXPECT_TRUE(Hooks::confirmPendingCrop(state, *viewModel));
    // With its negative size the box spans x from -10 to 30 and y from -5 to 20. Only 0 to 30 and
    // 0 to 20 lie on the 40 × 30 canvas, which leaves 30 × 20. Without normalising the box first,
    // the negative width and height would make the intersection come out wrong.
    EXPECT_EQ(viewModel->document.get().canvasSize, QSizeF(30, 20));
    EXPECT_FALSE(state.pendingCropRect || state.activeCropHandle || state.cropInteractionStartPoint
                 || state.cropInteractionOriginalRect);
}

TEST(WorkspaceHooks, CropHooksWithoutAPendingBoxAreNotHandledAndChangeNothing)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 30));
    // A copy and not a reference, since it is compared with the document after the hooks have run.
    const ImageEditorDocument before = viewModel->document.get();
    ImageEditorViewState state;
    state.activeCropHandle = ImageEditorCropHandle::left; // a stray handle is not a pending crop
    // False tells the caller that the key was not handled. Whether a crop is pending is decided by
    // the box alone, so the handle set above neither starts a crop nor gets cleared.
    EXPECT_FALSE(Hooks::confirmPendingCrop(state, *viewModel));
    EXPECT_FALSE(Hooks::cancelPendingCrop(state));
    EXPECT_EQ(viewModel->document.get(), before);
    EXPECT_EQ(state.activeCropHandle, ImageEditorCropHandle::left);

    // With a box present the same call reports the key as handled and clears both box and handle.
    // The document stays as it was, because a pending crop lives in the view state only.
    state.pendingCropRect = QRectF(1, 1, 5, 5);
    EXPECT_TRUE(Hooks::cancelPendingCrop(state));
    EXPECT_FALSE(state.pendingCropRect || state.activeCropHandle);
    EXPECT_EQ(viewModel->document.get(), before);
}

TEST(WorkspaceHooks, CanvasModifierFlagsKeepShiftAndOptionOnly)
{
    // Command is Ctrl here and Control is Meta: neither is recorded.
    const Qt::KeyboardModifiers all =
        Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier | Qt::KeypadModifier;
    // The keypad flag is dropped along with Ctrl and Meta, so a comparison with Shift or Option is
    // not upset by it.
    EXPECT_EQ(Hooks::canvasModifierFlags(all), Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(Hooks::canvasModifierFlags(Qt::ControlModifier | Qt::MetaModifier), Qt::NoModifier);
}

TEST(WorkspaceHooks, DeletingHistoryNeedsTheHistorySectionOpen)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 30));
    // Together with the entry that the model starts with, this makes two, so one can be deleted
    // while one remains.
    viewModel->appendHistoryEntry(QStringLiteral("Step"));
    const auto& entries = viewModel->document.get().history;
    // An assertion, because the next line takes the last entry and the counts further down build
    // on there being two.
    ASSERT_GE(entries.size(), 2u);
    viewModel->documentLevel.selectedHistoryEntryID = entries.back().id;
    viewModel->workspace.isHistoryPanelVisible = true;
    // The model itself allows the deletion from here on, so the refusal that follows can only come
    // from the collapsed section in the view state.
    ASSERT_TRUE(viewModel->canTruncateHistoryAtSelectedEntry());

    ImageEditorViewState state; // the history section starts collapsed
    EXPECT_FALSE(Hooks::deleteSelectedHistory(state, *viewModel));
    EXPECT_EQ(viewModel->document.get().history.size(), 2u);

    state.isHistoryDockExpanded = true;
    EXPECT_TRUE(Hooks::deleteSelectedHistory(state, *viewModel));
    // The selected entry was the last of the two, and only the one before it is left.
    EXPECT_EQ(viewModel->document.get().history.size(), 1u);
}

TEST(WorkspaceHooks, HandleKeysCancelEveryRunningGradientOverlayDragFirst)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 30));
    ImageEditorViewState state;
    // With no drag running nothing is cancelled, and false leaves the key free for another use.
    EXPECT_FALSE(Hooks::cancelGradientOverlayDrags(state, *viewModel));

    // Both drags are marked as running at once, so a hook that returned after ending the first
    // would leave the stop drag active and fail below.
    state.isGradientOverlayAxisDragActive = true;
    state.gradientOverlayAxisDragStartLocation = QPointF(3, 4);
    state.activeGradientOverlayStopIndex = 1;
    state.gradientOverlayStopDragStartLocation = QPointF(7, 8);
    EXPECT_TRUE(Hooks::cancelGradientOverlayDrags(state, *viewModel));
    // Both ended, each remembering where it began so its rest is ignored.
    EXPECT_FALSE(state.isGradientOverlayAxisDragActive);
    EXPECT_FALSE(state.activeGradientOverlayStopIndex);
    EXPECT_EQ(state.cancelledGradientOverlayAxisDragStartLocation, QPointF(3, 4));
    EXPECT_EQ(state.cancelledGradientOverlayStopDragStartLocation, QPointF(7, 8));
    // The start points have moved to the cancelled fields and are cleared here, so no running drag
    // seems to be left.
    EXPECT_FALSE(state.gradientOverlayAxisDragStartLocation || state.gradientOverlayStopDragStartLocation);
}

TEST(WorkspaceHooks, HiddenColourKeysWaitForTextInputAndLayerDrags)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 30));
    EXPECT_TRUE(Hooks::canRunHiddenShortcut(*viewModel, false));
    // The second argument refuses the shortcut on its own, although the model is idle.
    EXPECT_FALSE(Hooks::canRunHiddenShortcut(*viewModel, true));
    // A set that is not empty is enough. The id is a random one that belongs to no layer in the
    // document.
    viewModel->liveEdit.movingLayerIDs = {QUuid::createUuid()};
    EXPECT_FALSE(Hooks::canRunHiddenShortcut(*viewModel, false));
    // Emptied again before the next condition is set, so that each one is shown to block by
    // itself.
    viewModel->liveEdit.movingLayerIDs.clear();
    viewModel->isPathAnchorMoveUndoTransactionActive = true;
    EXPECT_FALSE(Hooks::canRunHiddenShortcut(*viewModel, false));
}

TEST(WorkspaceHooks, ReturnEntersTheSelectedGroupOnlyWithTheMoveToolAndNoGesture)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 30));
    ImageEditorDocument document = viewModel->document.get();
    // Layers form a flat list, and children belong to a group through their groupID. The group
    // therefore has to be made first, so that its id can be given to them.
    const ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), document.canvasSize);
    ImageEditorLayer hidden = ImageEditorLayer::make(QStringLiteral("Hidden"), document.canvasSize);
    hidden.groupID = group.id;
    // This child lies on top of the others. Entering the group has to pass over it, since it is
    // not visible, and go on to the next one below.
    hidden.isVisible = false;
    ImageEditorLayer front = ImageEditorLayer::make(QStringLiteral("Front"), document.canvasSize);
    front.groupID = group.id;
    ImageEditorLayer back = ImageEditorLayer::make(QStringLiteral("Back"), document.canvasSize);
    back.groupID = group.id;
    // Bottom first: back, front, hidden (top), then the group.
    document.layers.insert(document.layers.end(), {back, front, hidden, group});
    document.selectedLayerID = group.id;
    document.selectedLayerIDs = {group.id};
    viewModel->document = document;

    ImageEditorViewState state;
    // Everything but the tool is already in place for entering the group, so the refusal comes
    // from the brush.
    viewModel->tool.selectedTool = ImageEditorTool::brush;
    EXPECT_FALSE(Hooks::enterSelectedGroup(state, *viewModel));
    viewModel->tool.selectedTool = ImageEditorTool::move;
    // Now the tool is right, but panning with the space bar counts as a running gesture. The flag
    // is taken back before the attempt that has to succeed.
    state.isSpacebarPanning = true;
    EXPECT_FALSE(Hooks::enterSelectedGroup(state, *viewModel));
    state.isSpacebarPanning = false;

    EXPECT_TRUE(Hooks::enterSelectedGroup(state, *viewModel));
    // Of the two visible children, front lies above back and is chosen. The selection is replaced,
    // so the group is no longer part of it.
    EXPECT_EQ(viewModel->document.get().selectedLayerIDs, std::set<QUuid>{front.id});
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.layerChildSelected"), QStringLiteral("Front")));
    // The child is no group: nothing further to enter.
    EXPECT_FALSE(canEnterSelectedGroup(*viewModel));
}

TEST(WorkspaceHooks, SizeConstraintDraftsAreWrittenForEveryFieldAndClearedWithoutAValue)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 30));
    ImageEditorDocument document = viewModel->document.get();
    // Three of the four fields get a value. maxWidth stays unset, to show what happens to a field
    // without one.
    NiltFigmaSizeConstraints constraints;
    constraints.minWidth = 12.5;
    constraints.maxHeight = 1200;
    constraints.minHeight = 0.333;
    // Both steps go through edit access, first to the last layer and then to its niltFigma part.
    // The changed copy reaches the model with the assignment below.
    document.layers.editBack().niltFigma.edit().niltFigmaSizeConstraints = constraints;
    viewModel->document = document;

    ImageEditorViewState state;
    // An old draft for the field without a value. If the refresh wrote only the fields that have
    // one, this text would remain visible.
    state.figmaSizeConstraintDrafts[NiltFigmaSizeConstraintField::maxWidth] = QStringLiteral("stale");
    Hooks::refreshFigmaSizeConstraintDrafts(state, *viewModel, QLocale::c());
    using Field = NiltFigmaSizeConstraintField;
    EXPECT_EQ(state.figmaSizeConstraintDrafts[Field::minWidth], QStringLiteral("12.5"));
    EXPECT_EQ(state.figmaSizeConstraintDrafts[Field::maxWidth], QString());
    // At most two decimals are written, so 0.333 becomes 0.33, while 12.5 gets no trailing zero.
    EXPECT_EQ(state.figmaSizeConstraintDrafts[Field::minHeight], QStringLiteral("0.33"));
    // No grouping separator.
    EXPECT_EQ(state.figmaSizeConstraintDrafts[Field::maxHeight], QStringLiteral("1200"));
}

} // namespace
} // namespace nilt
