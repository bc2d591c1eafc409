// A command of the window's thread that runs out of memory, however it is
// given (a key, a menu item, a panel's button, a stroke's landing on the
// canvas), ends in the memory message
// with the document as it was, and the editor goes on. The failure is made
// deterministic: the allocations of our own code can be made to fail at a
// chosen count.

#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/LeakCheckPause.h"
#include "support/ReplacedAllocation.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/glentorApp.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>

namespace {

// Only the window's thread counts: other threads' allocations (the bands
// they take of the command's work, a worker still drawing what came before
// it) come as they are scheduled, so counted with them the chosen
// allocation was not the same from run to run.
thread_local bool windowMemoryArmed = false;
std::atomic<long> windowMemoryAllocations{0};
std::atomic<long> windowMemoryFailingAllocation{0}; // 0: none fails

} // namespace

void nilt::test::beforeAllocation(std::size_t, const void* caller)
{
    if (windowMemoryArmed && nilt::test::allocationIsOurs(caller)
        && windowMemoryAllocations.fetch_add(1, std::memory_order_relaxed) + 1
               == windowMemoryFailingAllocation.load(std::memory_order_relaxed))
        throw std::bad_alloc();
}

namespace nilt {
namespace {

// Allocations counted (and the chosen one failed) while it lives.
class FailingWindowAllocation {
public:
    explicit FailingWindowAllocation(long failing)
    {
        windowMemoryAllocations = 0;
        windowMemoryFailingAllocation = failing;
        windowMemoryArmed = true;
    }
    ~FailingWindowAllocation() { windowMemoryArmed = false; }
    static long counted() { return windowMemoryAllocations.load(); }
};

struct DocumentState {
    std::vector<QUuid> layers;
    // Compared by their pixels: a write that was put back leaves them as
    // they were, not the cache key.
    std::vector<QImage> bitmaps;
    std::set<QUuid> selected;
    std::size_t history = 0;
    std::size_t undo = 0;
    std::size_t redo = 0;
    friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

DocumentState stateOf(const ImageEditorViewModel& model)
{
    DocumentState state;
    for (const ImageEditorLayer& layer : model.document.get().layers) {
        state.layers.push_back(layer.id);
        state.bitmaps.push_back(layer.image.bitmap);
    }
    state.selected = model.document.get().selectedLayerIDs;
    state.history = model.document.get().history.size();
    state.undo = model.undoStack.size();
    state.redo = model.redoStack.size();
    return state;
}

// One way of giving a command that lands as one history entry.
struct CommandWay {
    const char* name;
    // What leads up to it, with memory to spare (a stroke's press and moves).
    std::function<void(test::EditorWindowFixture&)> prepare;
    // Gives it as the user would, without waiting after.
    std::function<void(test::EditorWindowFixture&)> give;
};

void PrintTo(const DocumentState& state, std::ostream* out)
{
    *out << state.layers.size() << " layers, bitmaps";
    for (const QImage& bitmap : state.bitmaps)
        *out << ' ' << bitmap.cacheKey();
    *out << ", " << state.selected.size() << " selected, history " << state.history << ", undo " << state.undo
         << ", redo " << state.redo;
}

void PrintTo(const CommandWay& way, std::ostream* out) { *out << way.name; }

class WindowCommandShortOfMemory : public testing::TestWithParam<CommandWay> {};

TEST_P(WindowCommandShortOfMemory, EndsInTheMemoryMessageWithTheDocumentAsItWas)
{
    // The failures unwind through Qt's frames between our catches (a
    // signal's emission, an event's delivery), which leak there.
    test::checkLeaksNowAndNotAfter();
    test::EditorWindowFixture f(test::EditorWindowFixture::docked());
    ASSERT_TRUE(test::waitUntil(
        [&] { return f.window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel")); }));
    const CommandWay& way = GetParam();
    const auto give = [&](long failing) {
        if (way.prepare)
            way.prepare(f);
        const FailingWindowAllocation failure(failing);
        way.give(f);
        return FailingWindowAllocation::counted();
    };
    const auto landed = [&](const DocumentState& start) {
        return f.model().document.get().history.size() == start.history + 1;
    };

    const DocumentState before = stateOf(f.model());
    const long whole = give(0);
    test::settle();
    ASSERT_TRUE(landed(before)) << "the command ran";
    f.model().undo();
    test::settle();
    ASSERT_EQ(stateOf(f.model()).layers, before.layers);
    ASSERT_GT(whole, 20) << "the sweep reaches into the command";

    const QString outOfMemory = L10n::string(u"imageEditor.status.workOutOfMemory"_qs);
    int failed = 0;
    for (long n = 1; n <= whole; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << whole << " fails");
        const DocumentState start = stateOf(f.model());
        f.model().workspace.statusText = QString();
        try {
            (void)give(n);
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "the failure escaped the command";
            continue;
        }
        test::settle();
        if (landed(start)) {
            // The one failing allocation fell where it was handled.
            f.model().undo();
            test::settle();
            continue;
        }
        ++failed;
        EXPECT_EQ(f.model().workspace.statusText.get().toStdString(), outOfMemory.toStdString());
        EXPECT_EQ(stateOf(f.model()), start);
    }
    EXPECT_GT(failed, 0);

    // And the editor goes on: the same command, with memory, lands.
    const DocumentState after = stateOf(f.model());
    (void)give(0);
    test::settle();
    EXPECT_TRUE(landed(after));
}

void duplicateByKey(test::EditorWindowFixture&)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::ControlModifier);
}

void duplicateByMenuItem(test::EditorWindowFixture& f) { f.menuItem("imageEditor.action.layerDuplicate")->trigger(); }

// A panel's own button: no command guard on its road, the application's
// notify is the last resort.
void duplicateByPanelButton(test::EditorWindowFixture& f)
{
    auto* button = f.window->findChild<EditorButtonSurface*>(QStringLiteral("imageEditor.action.layerDuplicate"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// A brush stroke on the edit layer, up to its release.
void beginStroke(test::EditorWindowFixture& f)
{
    f.model().tool.selectedTool = ImageEditorTool::brush;
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, f.at(20, 20));
    f.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, f.at(20, 20));
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, f.at(60, 40));
}

void landStroke(test::EditorWindowFixture& f)
{
    const QPointF point = f.at(60, 40);
    QMouseEvent release(QEvent::MouseButtonRelease, point, f.surface()->mapToGlobal(point), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.surface(), &release);
}

INSTANTIATE_TEST_SUITE_P(EveryWayACommandIsGiven, WindowCommandShortOfMemory,
                         testing::Values(CommandWay{"key", {}, duplicateByKey},
                                         CommandWay{"menuItem", {}, duplicateByMenuItem},
                                         CommandWay{"panelButton", {}, duplicateByPanelButton},
                                         CommandWay{"strokeLanding", beginStroke, landStroke}),
                         [](const testing::TestParamInfo<CommandWay>& info) { return std::string(info.param.name); });

// The same ways through the window's own guard (a key's or a menu's
// command, a panel's button, the canvas's input) with a history to let go
// of: each allocation of the
// command failed in turn, the oldest steps go and the command lands all the
// same, the history panel saying how many went; never lost without a word.
class WindowCommandShortOfMemoryWithAHistory : public testing::TestWithParam<CommandWay> {};

TEST_P(WindowCommandShortOfMemoryWithAHistory, LetsTheOldestStepsGoAndLands)
{
    test::checkLeaksNowAndNotAfter();
    test::EditorWindowFixture f(test::EditorWindowFixture::docked());
    f.view().updateState([](ImageEditorViewState& state) { state.isHistoryDockExpanded = true; });
    ASSERT_TRUE(
        test::waitUntil([&] { return f.window->findChild<QLabel*>(QStringLiteral("image-editor-history-summary")); }));
    const auto* summary = f.window->findChild<QLabel*>(QStringLiteral("image-editor-history-summary"));
    const QWidget* dock = summary->parentWidget();
    const int dockWidth = dock->width();
    const CommandWay& way = GetParam();
    int given = 0;
    const auto give = [&](long failing) {
        // A stroke in another colour each time, so that none paints over
        // the one before unchanged.
        f.model().colors.foregroundColor = RGBAColor{(++given % 7) / 7.0, 0.5, 0, 1};
        if (way.prepare)
            way.prepare(f);
        const FailingWindowAllocation failure(failing);
        way.give(f);
        return FailingWindowAllocation::counted();
    };
    // Steps enough that some are left to let go whatever went before.
    const auto fillHistory = [&] {
        while (f.model().undoStack.size() < 4) {
            const std::size_t entries = f.model().document.get().history.size();
            (void)give(0);
            test::settle();
            ASSERT_EQ(f.model().document.get().history.size(), entries + 1) << "the command ran";
        }
    };
    fillHistory();
    const long whole = give(0);
    test::settle();
    ASSERT_GT(whole, 20) << "the sweep reaches into the command";

    const QString outOfMemory = L10n::string(u"imageEditor.status.workOutOfMemory"_qs);
    int retried = 0;
    for (long n = 1; n <= whole; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << whole << " fails");
        fillHistory();
        const DocumentState start = stateOf(f.model());
        const std::size_t entries = start.history;
        const qint64 letGoBefore = f.model().documentLevel.historyStepsLetGoForMemory.get();
        f.model().workspace.statusText = QString();
        try {
            (void)give(n);
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "the failure escaped the command";
            continue;
        }
        test::settle();
        const qint64 letGo = f.model().documentLevel.historyStepsLetGoForMemory.get();
        if (f.model().document.get().history.size() != entries + 1) {
            // Refused before what it lands (a release's own few bytes):
            // said so, with the history as it was.
            EXPECT_EQ(f.model().workspace.statusText.get().toStdString(), outOfMemory.toStdString());
            EXPECT_EQ(stateOf(f.model()), start);
            continue;
        }
        if (letGo == letGoBefore)
            continue;
        ++retried;
        const ImageEditorViewModel& model = f.model();
        EXPECT_EQ(summary->text(), L10n::format(QStringLiteral("imageEditor.history.summaryAfterLettingGo"),
                                                qint64(model.document.get().history.size()),
                                                qint64(model.undoStack.size()), qint64(model.redoStack.size()), letGo));
        EXPECT_EQ(dock->width(), dockWidth) << "the longer summary keeps to the dock";
    }
    EXPECT_GT(retried, 0) << "some failure reached the window's guard";
}

INSTANTIATE_TEST_SUITE_P(ThroughTheWindowsGuard, WindowCommandShortOfMemoryWithAHistory,
                         testing::Values(CommandWay{"key", {}, duplicateByKey},
                                         CommandWay{"menuItem", {}, duplicateByMenuItem},
                                         CommandWay{"panelButton", {}, duplicateByPanelButton},
                                         CommandWay{"strokeLanding", beginStroke, landStroke}),
                         [](const testing::TestParamInfo<CommandWay>& info) { return std::string(info.param.name); });

// A quit asked during a save waits for it to land, then quits; one whose
// wait was refused memory was marked as waiting all the same, and every
// quit after it was ignored for good.
TEST(QuitShortOfMemory, AQuitWhoseWaitForASaveIsRefusedIsAskedAgainAndQuits)
{
    // The first time round none fails, and the quit's allocations are counted.
    long allocations = 0;
    for (long n = 0; n <= allocations; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " fails");
        QTemporaryDir dir;
        int terminations = 0;
        glentorApp app([&] { ++terminations; });
        QPointer<NiltEditorWindow> window = new NiltEditorWindow(test::testDefaults());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        settle();
        ImageEditorViewModel& model = window->viewModel();
        model.readouts.colorSamplerIgnoresAdjustmentLayers = true; // unsaved work
        auto gate = std::make_shared<QSemaphore>();
        const std::shared_ptr<void> release(nullptr, [gate](void*) { gate->release(100); });
        const auto heldWriter = [gate](const QByteArray& data, const QUrl& url) {
            gate->acquire();
            return writeFileAtomically(data, url);
        };
        ASSERT_TRUE(writeProject(model, QUrl::fromLocalFile(dir.filePath(QStringLiteral("quit.niltproject"))),
                                 heldWriter, [](const QUrl&) {}));
        bool refused = false;
        {
            const FailingWindowAllocation failing(n);
            try {
                app.requestQuit();
            } catch (const std::bad_alloc&) {
                refused = true;
            }
            if (n == 0)
                allocations = FailingWindowAllocation::counted();
        }
        if (refused)
            app.requestQuit();
        settle();
        EXPECT_EQ(terminations, 0) << "the quit waits for the save";
        gate->release();
        EXPECT_TRUE(test::waitUntil([&] { return terminations == 1; }));
        delete window.data();
    }
    EXPECT_GT(allocations, 1) << "the sweep reaches the wait";
}

} // namespace
} // namespace nilt
