// A live gesture known to the undo code only through what it registered as
// it began: another edit's begin finishes it, a replaced history drops it.
#include "editor/EditorTestSupport.h"

#include "editor/ImageEditorLiveGestures.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <string>

namespace nilt {
namespace {

using test::EditorFixture;

// A gesture the editor does not have: a drag that renames the layer, its
// step kept in the fixture, its ends noted in order.
struct Drag {
    ImageEditorGestureStep step;
    std::string ends;
};
Drag* drags[2] = {};

template <int N>
void finishDrag(ImageEditorViewModel& viewModel)
{
    drags[N]->ends += "finish" + std::to_string(N) + " ";
    if (drags[N]->step.isOpen())
        drags[N]->step.finish(viewModel, true, QStringLiteral("drag"), false);
}

template <int N>
void discardDrag(ImageEditorViewModel&)
{
    drags[N]->ends += "discard" + std::to_string(N) + " ";
}

template <int N>
bool cancelDrag(ImageEditorViewModel& viewModel)
{
    if (!drags[N]->step.isOpen())
        return false;
    drags[N]->ends += "cancel" + std::to_string(N) + " ";
    return drags[N]->step.takeBack(viewModel, true);
}

struct LiveGestureFixture : EditorFixture {
    Drag first;
    Drag second;
    LiveGestureFixture()
    {
        drags[0] = &first;
        drags[1] = &second;
    }
    ~LiveGestureFixture() { drags[0] = drags[1] = nullptr; }

    void beginDrag(Drag& drag, ImageEditorLiveGesture gesture)
    {
        drag.step.open(viewModel, gesture);
        viewModel.document.modify([](ImageEditorDocument& d) { d.layers.editBack().name = QStringLiteral("dragged"); });
    }
};

TEST(LiveGestures, AnotherEditsBeginFinishesARegisteredGestureAsItsOwnEntry)
{
    LiveGestureFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    f.beginDrag(f.first, {.finish = finishDrag<0>, .discard = discardDrag<0>});
    ASSERT_TRUE(vm.liveGestures.isRegistered({finishDrag<0>, discardDrag<0>, &f.first.step}));

    f.rename(QStringLiteral("after"));
    EXPECT_EQ(f.first.ends, "finish0 ");
    EXPECT_FALSE(f.first.step.isOpen());
    const std::vector<ImageEditorHistoryEntry>& history = f.doc().history;
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[history.size() - 2].title, QStringLiteral("drag"));
    EXPECT_EQ(history.back().title, QStringLiteral("after"));
    EXPECT_EQ(vm.undoStack.size(), 2u);
    // Finished once: the next edit finds nothing of it left.
    f.rename(QStringLiteral("later"));
    EXPECT_EQ(f.first.ends, "finish0 ");
}

TEST(LiveGestures, WorkAReleasedGestureWaitsForLandsBeforeTheGesturesAreFinished)
{
    LiveGestureFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    vm.liveGestures.begin({.finish = finishDrag<0>});
    vm.liveGestures.begin({.finish = finishDrag<1>, .landsFirst = true});
    vm.liveGestures.begin({.finish = finishDrag<0>}); // once only
    vm.finishLiveTransactions();
    EXPECT_EQ(f.first.ends, "finish0 ");
    EXPECT_EQ(f.second.ends, "finish1 ");
    EXPECT_FALSE(vm.liveGestures.isRegistered({.finish = finishDrag<0>}));
}

TEST(LiveGestures, UndoAndRedoTakeBackTheLatestOpenGestureBeforeAnyStep)
{
    LiveGestureFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    const ImageEditorDocument first = f.doc();
    f.rename(QStringLiteral("kept"));
    const ImageEditorDocument kept = f.doc();
    // Two drags without a finish stay open together, as a move and a
    // slider begun during it do.
    f.beginDrag(f.first, {.cancel = cancelDrag<0>});
    f.beginDrag(f.second, {.cancel = cancelDrag<1>});
    EXPECT_TRUE(vm.canUndo());
    EXPECT_TRUE(vm.canRedo());

    vm.undo();
    EXPECT_EQ(f.second.ends, "cancel1 ");
    EXPECT_EQ(f.first.ends, "");
    EXPECT_TRUE(f.first.step.isOpen());
    vm.redo(); // takes the other back: neither is a step of the stacks
    EXPECT_EQ(f.first.ends, "cancel0 ");
    EXPECT_EQ(f.doc(), kept);
    EXPECT_FALSE(vm.canRedo());

    vm.undo(); // now the rename
    EXPECT_EQ(f.doc(), first);
    EXPECT_EQ(f.first.ends + f.second.ends, "cancel0 cancel1 ");
}

TEST(LiveGestures, AReplacedHistoryDiscardsEveryRegisteredGestureWithoutFinishingIt)
{
    LiveGestureFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    f.rename(QStringLiteral("old"));
    vm.undo(); // a redo history for the drag to set aside
    // A gesture without a finish (a move) stays open as another begins.
    f.beginDrag(f.first, {.discard = discardDrag<0>});
    vm.finishLiveTransactions();
    EXPECT_TRUE(f.first.step.isOpen());
    EXPECT_EQ(f.first.ends, "");

    vm.clearHistory();
    EXPECT_EQ(f.first.ends, "discard0 ");
    EXPECT_FALSE(f.first.step.isOpen());
    EXPECT_TRUE(vm.undoStack.empty());
    EXPECT_TRUE(vm.redoStack.empty());
    EXPECT_FALSE(vm.liveGestures.isRegistered({.discard = discardDrag<0>, .step = &f.first.step}));
}

} // namespace
} // namespace nilt
