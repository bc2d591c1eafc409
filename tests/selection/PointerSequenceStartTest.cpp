// A pointer sequence starts from rest: every latched gesture flag is put
// back, and a press that finds them at rest reports no change (so the
// window is not refreshed for it).
#include "input/ImageEditorCanvasGestureResets.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace nilt {
namespace {

TEST(PointerSequenceStart, EveryLatchedFlagIsResetAndOnlyAChangeIsReported)
{
    struct Case {
        const char* field;
        std::function<void(ImageEditorViewState&)> disturb;
    };
    const std::vector<Case> cases = {
        {"objectSelectionBoxDrag", [](auto& s) { s.objectSelectionBoxDrag = ImageEditorObjectSelectionBoxDrag{}; }},
        {"isPenPointerSequenceActive", [](auto& s) { s.isPenPointerSequenceActive = true; }},
        {"isDirectPathGestureResolved", [](auto& s) { s.isDirectPathGestureResolved = true; }},
        {"isPathSelectionGestureResolved", [](auto& s) { s.isPathSelectionGestureResolved = true; }},
        {"pendingPenCreationAction",
         [](auto& s) { s.pendingPenCreationAction = ImageEditorPendingPenGestureAction{}; }},
        {"isPenAnchorConversionGestureActive", [](auto& s) { s.isPenAnchorConversionGestureActive = true; }},
        {"penAnchorConversionAction",
         [](auto& s) { s.penAnchorConversionAction = ImageEditorPenAnchorConversionAction{}; }},
        {"penAnchorConversionTarget",
         [](auto& s) { s.penAnchorConversionTarget = ImageEditorPenAnchorConversionTarget{}; }},
        {"isPenAnchorConversionGestureBlocked", [](auto& s) { s.isPenAnchorConversionGestureBlocked = true; }},
        {"penAnchorDeletionGestureState",
         [](auto& s) { s.penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::blocked; }},
        {"penPathContinuationGestureState",
         [](auto& s) { s.penPathContinuationGestureState = ImageEditorPenPathContinuationState::available; }},
        {"isPathAnchorDragCancelled", [](auto& s) { s.isPathAnchorDragCancelled = true; }},
        {"isMovingPathAnchor", [](auto& s) { s.isMovingPathAnchor = true; }},
    };
    for (const Case& c : cases) {
        ImageEditorViewState state;
        c.disturb(state);
        EXPECT_TRUE(ImageEditorCanvasGestureResets::beginPointerSequence(state, false, true)) << c.field;
        EXPECT_FALSE(ImageEditorCanvasGestureResets::beginPointerSequence(state, false, true))
            << c.field << " is still latched";
    }

    ImageEditorViewState rest;
    EXPECT_FALSE(ImageEditorCanvasGestureResets::beginPointerSequence(rest, false, true));
    // The pen's press sets its sequence flag: that is a change.
    EXPECT_TRUE(ImageEditorCanvasGestureResets::beginPointerSequence(rest, true, false));
    EXPECT_TRUE(rest.isPenPointerSequenceActive);
    // A cancelled anchor drag survives a press that does not clear it.
    rest.isPathAnchorDragCancelled = true;
    EXPECT_FALSE(ImageEditorCanvasGestureResets::beginPointerSequence(rest, true, false));
    EXPECT_TRUE(rest.isPathAnchorDragCancelled);
}

} // namespace
} // namespace nilt
