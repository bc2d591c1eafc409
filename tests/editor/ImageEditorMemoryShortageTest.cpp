// An action refused memory the history holds: the oldest steps go first,
// and the action is refused only once none is left.

#include "EditorTestSupport.h"

#include "editor/ImageEditorMemoryShortage.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <new>

namespace nilt {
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

} // namespace
} // namespace nilt
