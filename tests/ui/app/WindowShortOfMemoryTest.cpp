// An editor window begun with little memory to spare is refused whole, as
// the editor's start is, or built to its end with what its idle moments
// build (the right dock, the inspector's parts, the sheet made ahead), or
// built as far as there is room and waiting for more; never ended by a
// signal in the libraries under it (fontconfig, Qt's raster engine and its
// platform plugin), which do not survive an allocation they are refused.

#include "support/AddressSpaceCap.h"
#include "support/IdleLoopSupport.h"

#include "editor/work/ImageEditorWorkerPools.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/glentorApp.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorViewSheets.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <new>

namespace nilt {
namespace {

// How the child ended.
enum Ending : int {
    built = 0,
    refused = 1,
    noCap = 2,
    waitsForRoom = 3,
    neverSettled = 4,
};

bool isWindowBuilt(const NiltEditorWindow& window)
{
    const auto* view = window.findChild<ImageEditorView*>();
    const auto* inspector =
        window.findChild<ImageEditorPropertiesInspector*>(QStringLiteral("image-editor-properties-inspector"));
    const auto* sheets = view ? view->findChild<ImageEditorViewSheets*>() : nullptr;
    return view && view->state().isRightDockMounted && inspector && inspector->partsToMake() == 0 && sheets
           && sheets->isSheetMadeAheadReady();
}

// In a process of its own, as the editor starts: its threads made first,
// then the first window, begun under a cap of what the process holds and
// `spareMegabytes` more.
[[noreturn]] void openAWindowWith(rlim_t spareMegabytes)
{
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    if (!test::capAddressSpace(spareMegabytes << 20))
        std::_Exit(noCap);
    glentorApp app([] {});
    NiltEditorWindow* window = nullptr;
    try {
        window = app.openEditorWindow();
    } catch (const std::bad_alloc&) {
        std::_Exit(refused);
    }
    // The idle moments stop asking for parts while there is no room for
    // one: built so far, the window waits for memory to come back.
    const bool settled = test::waitIdleUntil(
        [&] { return isWindowBuilt(*window) || !ImageEditorWindowMemoryShortage::hasRoomForAnIdleStep(); });
    // Left without the process's teardown: the window's threads are no part
    // of what is asked.
    std::_Exit(!settled ? neverSettled : isWindowBuilt(*window) ? built : waitsForRoom);
}

bool endedWithoutASignal(int status)
{
    return WIFEXITED(status)
           && (WEXITSTATUS(status) == built || WEXITSTATUS(status) == refused || WEXITSTATUS(status) == waitsForRoom);
}

TEST(WindowShortOfMemory, IsRefusedWholeOrBuiltAsFarAsThereIsRoomNeverEndingTheProcess)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "a sanitizer's shadow memory leaves no cap to measure";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Around the room a window is begun in: far short of it, the window is
    // refused; well past it, it is built to its end. Those between, where a
    // window half made ran out of memory inside Qt, may end either way.
    EXPECT_EXIT(openAWindowWith(24), testing::ExitedWithCode(refused), "");
    for (const rlim_t spare : {48, 72, 96, 108, 124})
        EXPECT_EXIT(openAWindowWith(spare), endedWithoutASignal, "") << spare << " MiB spare";
    EXPECT_EXIT(openAWindowWith(200), testing::ExitedWithCode(built), "");
}

} // namespace
} // namespace nilt
