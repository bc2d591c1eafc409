#include "support/AddressSpaceCap.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorFileReadLanding.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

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
