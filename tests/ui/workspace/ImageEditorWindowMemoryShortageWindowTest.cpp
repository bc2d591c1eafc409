// An action a widget of an editor window runs (the canvas's input, a menu's
// command) refused memory the history holds: the oldest steps of that
// window's editor go first, and the action is refused only once none is left;
// one that cannot run again is refused at once.
#include "support/EditorWindowFixture.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"

#include <gtest/gtest.h>

#include <new>

namespace nilt {
namespace {

TEST(WindowMemoryShortage, AnActionOfTheCanvasShortOfMemoryLetsItsEditorsOldestStepsGoThenRunsAgain)
{
    test::EditorWindowFixture w;
    ImageEditorViewModel& vm = w.model();
    for (const char* name : {"a", "b", "c", "d"}) {
        ImageEditorEdit edit(vm);
        edit.document().layers.edit(0).name = QString::fromLatin1(name);
        edit.commit(QStringLiteral("Rename"), QStringLiteral("Renamed"));
    }
    ASSERT_EQ(vm.undoStack.size(), 4u);
    int tries = 0;
    EXPECT_FALSE(ImageEditorWindowMemoryShortage::caught(w.surface(), [&] {
        ++tries;
        if (vm.undoStack.size() > 2)
            throw std::bad_alloc();
    }));
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(vm.undoStack.size(), 2u);

    tries = 0;
    EXPECT_TRUE(ImageEditorWindowMemoryShortage::caught(w.surface(), [&] {
        ++tries;
        throw std::bad_alloc();
    }));
    EXPECT_EQ(tries, 3); // 2 steps, then 1, then none
    EXPECT_TRUE(vm.undoStack.empty());
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory")));
}

// One that cannot run again (a release) is refused at once, the history
// left whole.
TEST(WindowMemoryShortage, AnActionThatRunsOnceShortOfMemoryIsRefusedWithTheHistoryWhole)
{
    test::EditorWindowFixture w;
    ImageEditorViewModel& vm = w.model();
    for (const char* name : {"a", "b"}) {
        ImageEditorEdit edit(vm);
        edit.document().layers.edit(0).name = QString::fromLatin1(name);
        edit.commit(QStringLiteral("Rename"), QStringLiteral("Renamed"));
    }
    int tries = 0;
    EXPECT_TRUE(ImageEditorWindowMemoryShortage::caughtOnce(w.surface(), [&] {
        ++tries;
        throw std::bad_alloc();
    }));
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(vm.undoStack.size(), 2u);
    EXPECT_EQ(vm.documentLevel.historyStepsLetGoForMemory.get(), 0);
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory")));
}

} // namespace
} // namespace nilt
