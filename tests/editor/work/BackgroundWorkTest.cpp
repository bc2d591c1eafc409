#include "support/AddressSpaceCap.h"
#include "support/EventLoopSupport.h"
#include "support/ReplacedAllocation.h"
#include "support/ViewModelTestSupport.h"

#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSemaphore>
#include <QThread>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// While above zero, counts down this thread's allocations made by our own
// code; the one that brings it to zero fails. Every other test leaves it at
// zero.
thread_local int workAllocationsBeforeFailing = 0;

} // namespace

void nilt::test::beforeAllocation(std::size_t, const void* caller)
{
    if (workAllocationsBeforeFailing > 0 && nilt::test::allocationIsOurs(caller) && --workAllocationsBeforeFailing == 0)
        throw std::bad_alloc();
}

namespace nilt {
namespace {

namespace Work = ImageEditorBackgroundWork;

// In a process of its own, where no thread can be made any more: the pool
// gives the run to a thread that never starts. Finishing the run does the
// work on the waiting thread instead of waiting for ever.
[[noreturn]] void finishWithNoThreadToSpare()
{
    auto viewModel = test::makeViewModel();
    Work::setRunsInBackground(*viewModel, true);
    if (!test::capAddressSpaceBelowAThread(4 * 1024 * 1024))
        std::_Exit(3);
    const std::thread::id waiting = std::this_thread::get_id();
    bool ranHere = false;
    bool landed = false;
    if (!Work::start(
            *viewModel, QStringLiteral("Saving"),
            [&]() -> Work::Finish {
                ranHere = std::this_thread::get_id() == waiting;
                return [&](ImageEditorViewModel&) { landed = true; };
            },
            Work::Landing::reportsOutcome))
        std::_Exit(4);
    Work::finishRunning(*viewModel);
    std::_Exit(ranHere && landed && !Work::isRunning(*viewModel) ? 0 : 5);
}

TEST(BackgroundWork, AWaitForWorkWhoseThreadNeverStartedDoesTheWorkItself)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(finishWithNoThreadToSpare(), testing::ExitedWithCode(0), "");
}

// Memory refused on the worker ends the run there: nothing lands, the
// status says so, and whoever waits for the outcome hears of no success.
TEST(BackgroundWork, WorkShortOfMemoryOnItsWorkerLandsNothingAndSaysSo)
{
    auto viewModel = test::makeViewModel();
    Work::setRunsInBackground(*viewModel, true);
    const QString shortOfMemory = L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory"));
    for (const Work::Landing landing : {Work::Landing::editsDocument, Work::Landing::givesWay}) {
        viewModel->workspace.statusText = QString();
        ASSERT_TRUE(Work::start(
            *viewModel, QStringLiteral("Filtering"), []() -> Work::Finish { throw std::bad_alloc(); }, landing));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Work::isRunning(*viewModel); }, test::eventTimeoutMs));
        EXPECT_EQ(viewModel->workspace.statusText.get(), shortOfMemory);
    }
    std::optional<bool> succeeded;
    ASSERT_TRUE(Work::startReporting(
        *viewModel, QStringLiteral("Saving"), []() -> Work::Report { throw std::bad_alloc(); },
        [&](bool outcome) { succeeded = outcome; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return succeeded.has_value(); }, test::eventTimeoutMs));
    EXPECT_FALSE(*succeeded);
    EXPECT_EQ(viewModel->workspace.statusText.get(), shortOfMemory);
    EXPECT_EQ(viewModel->document.get().history.size(), 1u);
}

// A save refused memory on its worker while the history holds steps runs
// again once the oldest have gone, and succeeds.
TEST(BackgroundWork, WorkShortOfMemoryWhileTheHistoryHoldsStepsRunsAgainOnceTheOldestWent)
{
    auto viewModel = test::makeViewModel();
    Work::setRunsInBackground(*viewModel, true);
    for (int i = 0; i < 4; ++i) {
        viewModel->recordUndoStep();
        viewModel->document.modify([i](ImageEditorDocument& d) { d.layers.editBack().name = QString::number(i); });
        viewModel->appendHistoryEntry(QStringLiteral("Rename"));
    }
    auto tries = std::make_shared<std::atomic<int>>(0);
    std::optional<bool> succeeded;
    ASSERT_TRUE(Work::startReporting(
        *viewModel, QStringLiteral("Saving"),
        [tries]() -> Work::Report {
            if (tries->fetch_add(1) < 2)
                throw std::bad_alloc();
            return {true, {}};
        },
        [&](bool outcome) { succeeded = outcome; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return succeeded.has_value(); }, test::eventTimeoutMs));
    EXPECT_TRUE(*succeeded);
    EXPECT_EQ(tries->load(), 3);
    EXPECT_EQ(viewModel->undoStack.size(), 1u); // 4, then 2, then 1
    EXPECT_EQ(viewModel->documentLevel.historyStepsLetGoForMemory.get(), 3);
}

// Memory refused at any of the allocations a start makes: the start fails
// with the shortage and leaves nothing running, or the run it began lands.
// A run marked as running before its work was handed on stayed so for ever,
// with no worker to land it: the window held still under its status, and a
// script's call waiting for the landing was never answered.
TEST(BackgroundWork, AStartRefusedMemoryLeavesNoRunThatNeverLands)
{
    auto viewModel = test::makeViewModel();
    for (const bool inBackground : {true, false}) {
        Work::setRunsInBackground(*viewModel, inBackground);
        for (const Work::Landing landing :
             {Work::Landing::editsDocument, Work::Landing::givesWay, Work::Landing::reportsOutcome}) {
            SCOPED_TRACE(testing::Message() << (inBackground ? "in the background, " : "at once, ") << int(landing));
            int refusals = 0;
            for (int failing = 1;; ++failing) {
                bool landed = false;
                bool refused = false;
                workAllocationsBeforeFailing = failing;
                try {
                    ASSERT_TRUE(Work::start(
                        *viewModel, QStringLiteral("Working"),
                        [&landed] { return Work::Finish([&landed](ImageEditorViewModel&) { landed = true; }); },
                        landing));
                } catch (const std::bad_alloc&) {
                    refused = true;
                }
                const bool reachedEveryAllocation = workAllocationsBeforeFailing > 0;
                workAllocationsBeforeFailing = 0;
                if (refused) {
                    ++refusals;
                    EXPECT_FALSE(Work::isRunning(*viewModel)) << "allocation " << failing;
                    std::optional<Work::Outcome> heard;
                    Work::whenLanded(*viewModel, [&heard](Work::Outcome outcome) { heard = outcome; });
                    EXPECT_TRUE(heard.has_value()) << "allocation " << failing;
                } else {
                    ASSERT_TRUE(test::waitUntil([&] { return !Work::isRunning(*viewModel); }))
                        << "allocation " << failing;
                    EXPECT_TRUE(landed) << "allocation " << failing;
                }
                Work::finishRunning(*viewModel);
                if (reachedEveryAllocation)
                    break;
            }
            EXPECT_GT(refusals, 0) << "no allocation of the start was refused";
        }
    }
}

// A reporting start refused memory anywhere fails with the shortage and
// leaves nothing running, or its completion hears the outcome once the work
// has landed. The completion's wait was made once the work had started:
// refused, the caller heard the shortage, the work went on and landed, and
// the completion (a save's, which closes or quits after it) never ran.
TEST(BackgroundWork, AReportingStartRefusedMemoryFailsOrCompletes)
{
    auto viewModel = test::makeViewModel();
    Work::setRunsInBackground(*viewModel, true);
    int refusals = 0;
    for (int failing = 1;; ++failing) {
        SCOPED_TRACE(testing::Message() << "allocation " << failing);
        int completions = 0;
        bool landed = false;
        bool refused = false;
        workAllocationsBeforeFailing = failing;
        try {
            (void)Work::startReporting(
                *viewModel, QStringLiteral("Saving"),
                [&landed] {
                    return Work::Report{true, [&landed](ImageEditorViewModel&) { landed = true; }};
                },
                [&completions](bool succeeded) {
                    EXPECT_TRUE(succeeded);
                    ++completions;
                });
        } catch (const std::bad_alloc&) {
            refused = true;
        }
        const bool reachedEveryAllocation = workAllocationsBeforeFailing > 0;
        workAllocationsBeforeFailing = 0;
        ASSERT_TRUE(test::waitUntil([&] { return !Work::isRunning(*viewModel); }));
        Work::finishRunning(*viewModel);
        if (refused) {
            ++refusals;
            EXPECT_FALSE(landed) << "the shortage heard with the work landing after it";
            EXPECT_EQ(completions, 0);
        } else {
            EXPECT_TRUE(landed);
            EXPECT_EQ(completions, 1) << "completed once the work landed";
        }
        if (reachedEveryAllocation)
            break;
    }
    EXPECT_GT(refusals, 0) << "no allocation of the start was refused";
}

// Once a run has landed, from its worker or from a wait for it, nothing of
// it holds a bitmap it read or made: the next edit may write either in place
// without copying it.
TEST(BackgroundWork, ALandedRunHoldsNothingItReadOrMade)
{
    auto viewModel = test::makeViewModel();
    Work::setRunsInBackground(*viewModel, true);
    for (const bool waited : {false, true}) {
        SCOPED_TRACE(waited ? "landed by a wait" : "landed from its worker");
        QImage read(32, 32, QImage::Format_RGBA8888_Premultiplied);
        read.fill(Qt::red);
        QImage landed;
        ASSERT_TRUE(Work::start(
            *viewModel, QStringLiteral("Working"),
            [read, &landed]() -> Work::Finish {
                QImage made = read.copy();
                made.fill(Qt::blue);
                return [made, &landed](ImageEditorViewModel&) { landed = made; };
            },
            Work::Landing::givesWay));
        if (waited)
            Work::finishRunning(*viewModel);
        ASSERT_TRUE(test::waitUntil([&] { return !Work::isRunning(*viewModel); }));
        ASSERT_FALSE(landed.isNull());
        EXPECT_TRUE(landed.isDetached());
        EXPECT_TRUE(read.isDetached());
    }
}

// What became of the work is told to whoever waits for it: a throw on the
// worker ends the run as a failure on the window's thread, memory refused on
// the worker or as the result is applied as a shortage, and a result whose
// document was written meanwhile is not applied.
TEST(BackgroundWork, AWaitForTheLandingHearsWhatBecameOfTheWork)
{
    auto viewModel = test::makeViewModel();
    Work::setRunsInBackground(*viewModel, true);
    const struct {
        const char* what;
        bool throws;
        bool shortOfMemory;
        bool landingShortOfMemory;
        bool writtenMeanwhile;
        Work::Outcome outcome;
    } cases[] = {
        {"applied", false, false, false, false, Work::Outcome::landed},
        {"thrown", true, false, false, false, Work::Outcome::failed},
        {"short of memory", true, true, false, false, Work::Outcome::shortOfMemory},
        {"short of memory as it lands", false, false, true, false, Work::Outcome::shortOfMemory},
        {"written over", false, false, false, true, Work::Outcome::discarded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool applied = false;
        ASSERT_TRUE(Work::start(*viewModel, QStringLiteral("Working"), [&applied, c]() -> Work::Finish {
            if (c.throws && c.shortOfMemory)
                throw std::bad_alloc();
            if (c.throws)
                throw std::runtime_error("no room");
            return [&applied, c](ImageEditorViewModel&) {
                if (c.landingShortOfMemory)
                    throw std::bad_alloc();
                applied = true;
            };
        }));
        std::optional<Work::Outcome> heard;
        Work::whenLanded(*viewModel, [&heard](Work::Outcome outcome) { heard = outcome; });
        if (c.writtenMeanwhile)
            viewModel->document.modify([](ImageEditorDocument& d) { d.canvasSize = QSizeF(7, 7); });
        ASSERT_TRUE(test::waitUntil([&] { return heard.has_value(); }));
        EXPECT_EQ(*heard, c.outcome);
        EXPECT_EQ(applied, c.outcome == Work::Outcome::landed);
        EXPECT_FALSE(Work::isRunning(*viewModel));
    }
}

// Work that reports an outcome only reads the copies it took: while it runs
// nothing is refused, work that edits runs and lands beside it (the status
// going back to the report's once the edit's own is done), the report
// still lands over the changed document, and only a second report is
// refused. Whoever waits for the window to be idle waits for both.
TEST(BackgroundWork, WorkThatReportsHoldsNothingStillAndWorkThatEditsRunsBesideIt)
{
    auto viewModel = test::makeViewModel();
    Work::setRunsInBackground(*viewModel, true);
    auto gate = std::make_shared<QSemaphore>();
    const std::shared_ptr<void> release(nullptr, [gate](void*) { gate->release(); });
    const QString rendering = QStringLiteral("Rendering");
    std::optional<bool> reported;
    ASSERT_TRUE(Work::startReporting(
        *viewModel, rendering,
        [gate] {
            gate->acquire();
            return Work::Report{true, {}};
        },
        [&reported](bool succeeded) { reported = succeeded; }));
    bool idle = false;
    Work::whenIdle(*viewModel, [&idle] { idle = true; });

    EXPECT_FALSE(Work::refuseWhileRunning(*viewModel));
    EXPECT_FALSE(Work::isRunningWorkThatEdits(*viewModel));
    EXPECT_FALSE(Work::startReporting(*viewModel, QStringLiteral("Saving"), [] { return Work::Report{true, {}}; }));
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.workBusy"), rendering));

    std::optional<Work::Outcome> edited;
    ASSERT_TRUE(Work::start(*viewModel, QStringLiteral("Filtering"), [] {
        return Work::Finish([](ImageEditorViewModel& target) {
            target.document.modify([](ImageEditorDocument& d) { d.canvasSize = QSizeF(7, 7); });
        });
    }));
    EXPECT_TRUE(Work::refuseWhileRunning(*viewModel)) << "work that edits holds the document still";
    Work::whenLanded(*viewModel, [&edited](Work::Outcome outcome) { edited = outcome; });
    ASSERT_TRUE(test::waitUntil([&] { return edited.has_value(); }));
    EXPECT_EQ(*edited, Work::Outcome::landed);
    EXPECT_EQ(viewModel->document.get().canvasSize, QSizeF(7, 7));
    EXPECT_EQ(viewModel->workspace.statusText.get(), rendering);
    EXPECT_TRUE(Work::isRunningWorkThatMustLand(*viewModel));
    EXPECT_FALSE(idle);
    // An edit of the user's own, outside any work.
    viewModel->document.modify([](ImageEditorDocument& d) { d.canvasSize = QSizeF(9, 9); });

    gate->release();
    ASSERT_TRUE(test::waitUntil([&] { return reported.has_value(); }));
    EXPECT_TRUE(*reported);
    EXPECT_TRUE(idle);
    EXPECT_FALSE(Work::isRunning(*viewModel));
    EXPECT_EQ(viewModel->document.get().canvasSize, QSizeF(9, 9));
}

// Work too short to lose the race to the caller: its result still lands on a
// later turn, and a read whose context went first lands nowhere.
TEST(FileReadLanding, AReadLandsOnALaterTurnThanItsCallEvenWhenItFinishedFirst)
{
    constexpr int reads = 300;
    std::vector<int> landed;
    for (int i = 0; i < reads; ++i) {
        ImageEditorWorkerPools::readThenLand(
            QCoreApplication::instance(), [i] { return std::make_unique<int>(i); },
            [&landed](std::unique_ptr<int> value) { landed.push_back(*value); });
        ASSERT_EQ(landed.size(), 0u) << "read " << i << " landed inside its own call";
    }
    auto gone = std::make_unique<QObject>();
    bool landedOnGone = false;
    ImageEditorWorkerPools::readThenLand(
        gone.get(), [] { return 1; }, [&](int) { landedOnGone = true; });
    gone.reset();
    // Contexts that go while their reads end on the workers: nothing lands
    // on them, and no worker reaches for one that is being destroyed.
    for (int i = 0; i < 3000; ++i) {
        auto going = std::make_unique<QObject>();
        ImageEditorWorkerPools::readThenLand(
            going.get(), [] { return 1; }, [&](int) { landedOnGone = true; });
        if (i % 2 == 1)
            QThread::yieldCurrentThread();
    }
    ASSERT_TRUE(test::waitUntil([&] { return landed.size() == std::size_t(reads); }));
    ImageEditorWorkerPools::fileReads().waitForDone();
    test::settle();
    EXPECT_FALSE(landedOnGone);
    std::sort(landed.begin(), landed.end());
    for (int i = 0; i < reads; ++i)
        EXPECT_EQ(landed[std::size_t(i)], i);
}

// A read short of memory on its worker lands as one that made nothing (a
// preview, a summary), or in its own memory landing when it has one; it
// never throws on the window's thread.
TEST(FileReadLanding, AReadShortOfMemoryLandsAsNothingMadeOrInItsMemoryLanding)
{
    std::vector<std::optional<int>> landed;
    ImageEditorWorkerPools::readThenLand(
        QCoreApplication::instance(), []() -> std::optional<int> { throw std::bad_alloc(); },
        [&](std::optional<int> result) { landed.push_back(result); });
    int shortOfMemory = 0;
    ImageEditorWorkerPools::readThenLand(
        QCoreApplication::instance(), []() -> std::expected<int, QString> { throw std::bad_alloc(); },
        [&](std::expected<int, QString>) { ADD_FAILURE() << "a failed read landed as a result"; },
        [](std::expected<int, QString>) {}, [&] { ++shortOfMemory; });
    ASSERT_TRUE(test::waitUntil([&] { return landed.size() == 1 && shortOfMemory == 1; }));
    EXPECT_FALSE(landed[0]);
}

// A finished read whose context goes before its turn came (a window closed,
// the application gone at exit) hands its result to be let go of; one that
// lands, or is still running as the context goes, does not.
TEST(FileReadLanding, AFinishedReadThatNeverLandsIsHandedToItsLetGo)
{
    std::vector<int> landed;
    std::vector<int> letGo;
    const auto read = [&](QObject* context, int value) {
        ImageEditorWorkerPools::readThenLand(
            context, [value] { return std::make_unique<int>(value); },
            [&landed](std::unique_ptr<int> result) { landed.push_back(*result); },
            [&letGo](std::unique_ptr<int> result) { letGo.push_back(*result); });
    };
    auto finishedFirst = std::make_unique<QObject>();
    read(finishedFirst.get(), 1);
    ImageEditorWorkerPools::fileReads().waitForDone();
    finishedFirst.reset();

    auto staying = std::make_unique<QObject>();
    read(staying.get(), 2);
    ASSERT_TRUE(test::waitUntil([&] { return !landed.empty(); }));
    staying.reset();

    QSemaphore release;
    auto goneWhileRunning = std::make_unique<QObject>();
    ImageEditorWorkerPools::readThenLand(
        goneWhileRunning.get(),
        [&release] {
            release.acquire();
            return std::make_unique<int>(3);
        },
        [&landed](std::unique_ptr<int> result) { landed.push_back(*result); },
        [&letGo](std::unique_ptr<int> result) { letGo.push_back(*result); });
    goneWhileRunning.reset();
    release.release();
    ImageEditorWorkerPools::fileReads().waitForDone();
    test::settle();

    EXPECT_EQ(landed, std::vector<int>{2});
    EXPECT_EQ(letGo, std::vector<int>{1});
}

} // namespace
} // namespace nilt
