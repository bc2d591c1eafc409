// An action refused memory the history holds: the oldest steps go first,
// and the action is refused only once none is left.

#include "EditorTestSupport.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/L10n.h"
#include "platform/MemoryHeadroom.h"
#include "support/AddressSpaceCap.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace nilt {
namespace test {
extern thread_local int allocationsBeforeFailing;
} // namespace test
namespace {

using test::EditorFixture;
using test::selectedName;

TEST(ImageEditorMemoryShortage, AnActionShortOfMemoryLetsTheOldestStepsGoThenRunsAgain)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    for (const char* name : {"a", "b", "c", "d", "e"})
        f.rename(QString::fromLatin1(name));
    const std::vector<ImageEditorHistoryEntry> history = f.doc().history; // opened, a ... e
    ASSERT_EQ(vm.undoStack.size(), 5u);
    // The action finds room once the history keeps two steps or fewer.
    int tries = 0;
    const bool refused = ImageEditorMemoryShortage::caught(&vm, [&] {
        ++tries;
        if (vm.undoStack.size() > 2)
            throw std::bad_alloc();
    });

    EXPECT_FALSE(refused);
    EXPECT_EQ(tries, 2); // 5 steps, then 2: the oldest 3 went
    EXPECT_EQ(vm.undoStack.size(), 2u);
    EXPECT_EQ(vm.documentLevel.historyStepsLetGoForMemory.get(), 3);
    EXPECT_EQ(vm.historySummaryText(),
              L10n::format(QStringLiteral("imageEditor.history.summaryAfterLettingGo"), 6, 2, 0, 3));
    // The steps that went leave no snapshot behind; the newest stay, and
    // undo still reaches them.
    for (std::size_t i = 0; i < history.size(); ++i)
        EXPECT_EQ(vm.historySnapshots.contains(history[i].id), i >= 3) << i;
    EXPECT_EQ(selectedName(f.doc()), QStringLiteral("e"));
    vm.undo();
    vm.undo();
    EXPECT_EQ(selectedName(f.doc()), QStringLiteral("c"));
    EXPECT_FALSE(vm.canUndo());
}

TEST(ImageEditorMemoryShortage, AnActionStillShortOnceTheHistoryIsGoneIsRefusedAndSaysSo)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    for (const char* name : {"a", "b", "c"})
        f.rename(QString::fromLatin1(name));
    const ImageEditorDocument before = f.doc();
    int tries = 0;
    EXPECT_TRUE(ImageEditorMemoryShortage::caught(&vm, [&] {
        ++tries;
        throw std::bad_alloc();
    }));
    EXPECT_EQ(tries, 3); // 3 steps, then 1, then none
    EXPECT_TRUE(vm.undoStack.empty());
    EXPECT_EQ(f.doc(), before);
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory")));
}

// A layer's pixels of 2048 x 2048: 16 MB, an everyday edit of a large
// layer.
constexpr int largeSide = 2048;

QRgb pixelOf(const ImageEditorDocument& document) { return document.layers[0].image.bitmap.pixel(0, 0); }

void replaceLayerPixels(ImageEditorViewModel& viewModel, QColor color)
{
    ImageEditorEdit edit(viewModel);
    edit.document().layers.edit(0).image.bitmap = test::solidImage(largeSide, largeSide, color).bitmap;
    edit.commit(QStringLiteral("Pixels"));
}

// Room for the edit's new pixels but not for them and the window's share.
bool capBesideTheWindowsShare()
{
    // Freed, a large block goes back at once, whatever was freed before.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    return test::capAddressSpace(MemoryHeadroom::windowsShareBytes + (std::size_t(8) << 20));
}

// In the test's own process: each outcome its exit code.
[[noreturn]] void landAnEditBesideTheWindowsShare(bool withAHistory)
{
    // As the editor starts: a pool's thread first made under the cap is
    // never made, and the work given it waited for ever.
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    {
        // Once with room, so that what the edits make once is made.
        test::EditorFixture warm(64, 64);
        replaceLayerPixels(warm.viewModel, Qt::gray);
    }
    // With a history, its one step holds the layer's first 16 MB.
    test::EditorFixture f(withAHistory ? largeSide : 8, withAHistory ? largeSide : 6);
    ImageEditorViewModel& vm = f.viewModel;
    if (withAHistory)
        replaceLayerPixels(vm, Qt::red);
    const ImageEditorDocument before = f.doc();
    if (!capBesideTheWindowsShare())
        std::_Exit(3);
    const bool refused = ImageEditorMemoryShortage::caught(&vm, [&] { replaceLayerPixels(vm, Qt::blue); });
    // Whatever happened, the window's paints come next.
    if (!MemoryHeadroom::has(MemoryHeadroom::windowsShareBytes))
        std::_Exit(4);
    if (withAHistory) {
        // The step went, and the edit landed in its room.
        const bool landed = !refused && pixelOf(f.doc()) == QColor(Qt::blue).rgba() && vm.undoStack.size() == 1
                            && vm.documentLevel.historyStepsLetGoForMemory.get() == 1;
        std::_Exit(landed ? 0 : 5);
    }
    const bool refusedWhole =
        refused && f.doc() == before && vm.undoStack.empty() && vm.redoStack.empty()
        && vm.workspace.statusText.get() == L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory"));
    std::_Exit(refusedWhole ? 0 : 6);
}

// The window's thread paints after each edit, and the libraries it paints
// with crash rather than fail when refused memory: an edit that would leave
// it less than its share lets the history go as a refused one does, and,
// with none left, is refused whole (a wide stroke's landing with an empty
// history took the last of the room, and the next paint ended the program).
TEST(ImageEditorMemoryShortage, AnEditThatWouldTakeTheWindowsShareLetsStepsGoOrIsRefusedWhole)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool withAHistory : {false, true}) {
        SCOPED_TRACE(withAHistory ? "with a history" : "with no step to let go");
        EXPECT_EXIT(landAnEditBesideTheWindowsShare(withAHistory), testing::ExitedWithCode(0), "");
    }
}

// An undo refused memory makes its room from the steps below the one it
// takes back, never from that one: let go, it left nothing to undo, and the
// undo tried again read as done with nothing undone.
TEST(ImageEditorMemoryShortage, AnUndoShortOfMemoryNeverLetsGoOfTheStepItTakesBack)
{
    for (const int stepsBelow : {0, 2}) {
        SCOPED_TRACE(testing::Message() << stepsBelow << " steps below");
        EditorFixture f;
        ImageEditorViewModel& vm = f.viewModel;
        for (int i = 0; i < stepsBelow; ++i)
            f.rename(QStringLiteral("below %1").arg(i));
        const QString before = selectedName(f.doc());
        f.rename(QStringLiteral("newest"));
        test::allocationsBeforeFailing = 1;
        const bool refused = ImageEditorMemoryShortage::caught(&vm, [&] { vm.undo(); });
        test::allocationsBeforeFailing = 0;
        EXPECT_FALSE(refused);
        if (stepsBelow == 0) {
            EXPECT_EQ(selectedName(f.doc()), QStringLiteral("newest"));
            ASSERT_EQ(vm.undoStack.size(), 1u);
            EXPECT_TRUE(vm.redoStack.empty());
            EXPECT_EQ(vm.documentLevel.historyStepsLetGoForMemory.get(), 0);
            EXPECT_EQ(vm.workspace.statusText.get(),
                      L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory")));
            // With room, the step is still there to take back.
            vm.undo();
            EXPECT_EQ(selectedName(f.doc()), before);
        } else {
            EXPECT_EQ(selectedName(f.doc()), before);
            EXPECT_EQ(vm.redoStack.size(), 1u);
            EXPECT_GT(vm.documentLevel.historyStepsLetGoForMemory.get(), 0);
        }
    }
}

} // namespace
} // namespace nilt
