#include "support/AddressSpaceCap.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/LettingGo.h"
#include "platform/PoolThreads.h"
#include "platform/ParallelRows.h"
#include "platform/WorkerPriority.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace nilt {
namespace {

int niceOfThisThread() { return getpriority(PRIO_PROCESS, id_t(gettid())); }

struct PoolCase {
    std::string name;
    // Runs `probe` once on a thread of the pool, through the way the editor
    // gives that pool its work, and returns once it has run.
    std::function<void(const std::function<void()>& probe)> runOnce;
};

std::vector<PoolCase> poolCases()
{
    return {
        {"a file read",
         [](const std::function<void()>& probe) {
             QObject context;
             bool landed = false;
             ImageEditorWorkerPools::readThenLand(
                 &context,
                 [probe] {
                     probe();
                     return 0;
                 },
                 [&](int) { landed = true; });
             EXPECT_TRUE(test::waitUntil([&] { return landed; }));
         }},
        {"a file read's row helpers",
         [](const std::function<void()>& probe) {
             QObject context;
             bool landed = false;
             ImageEditorWorkerPools::readThenLand(
                 &context,
                 [probe] {
                     parallelItems(4, [&](int) { probe(); });
                     return 0;
                 },
                 [&](int) { landed = true; });
             EXPECT_TRUE(test::waitUntil([&] { return landed; }));
         }},
        {"document work",
         [](const std::function<void()>& probe) {
             auto viewModel = test::makeViewModel();
             ImageEditorBackgroundWork::setRunsInBackground(*viewModel, true);
             ASSERT_TRUE(ImageEditorBackgroundWork::start(*viewModel, QStringLiteral("Working"),
                                                          [probe]() -> ImageEditorBackgroundWork::Finish {
                                                              probe();
                                                              return {};
                                                          }));
             EXPECT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(*viewModel); }));
         }},
        {"an encode warmed for the next save",
         [](const std::function<void()>& probe) {
             ImageEditorProjectEncodedImageCache cache(
                 [probe](const QImage&, const std::function<bool()>&) -> std::optional<QByteArray> {
                     probe();
                     return QByteArray("encoded");
                 });
             QImage bitmap(4, 4, QImage::Format_RGBA8888_Premultiplied);
             bitmap.fill(Qt::red);
             // Held here: a bitmap nobody else holds is not worth warming.
             cache.warm(bitmap);
             cache.waitForWarming();
         }},
        {"letting go",
         [](const std::function<void()>& probe) {
             LettingGo::post(probe);
             LettingGo::drain();
         }},
    };
}

// Whatever our pools run gives the window's thread way for a processor.
TEST(ImageEditorWorkerPools, EveryPoolRunsItsWorkBehindTheWindowsThread)
{
    const int windowsNice = niceOfThisThread();
    if (windowsNice >= 19)
        GTEST_SKIP() << "the process runs at the lowest priority already";
    const int workersNice = std::min(windowsNice + WorkerPriority::stepsBehindTheWindow, 19);
    for (const PoolCase& pool : poolCases()) {
        SCOPED_TRACE(pool.name);
        std::atomic<int> runs = 0;
        std::atomic<int> lowest = 100;
        pool.runOnce([&] {
            ++runs;
            int seen = lowest.load();
            while (!lowest.compare_exchange_weak(seen, std::min(seen, niceOfThisThread()))) {}
        });
        EXPECT_GT(runs.load(), 0);
        EXPECT_EQ(lowest.load(), workersNice);
    }
    EXPECT_EQ(niceOfThisThread(), windowsNice);
}

// In a process of its own, started as the editor starts, then capped so
// that no thread more can be made: the session bus, which the first
// widget's accessibility asks Qt for, is answered (connected or not)
// instead of waiting for ever for the thread Qt could not make for it. The
// alarm ends a hang.
[[noreturn]] void sessionBusAskedForWithNoThreadToSpare()
{
    alarm(30);
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    if (!test::capAddressSpaceBelowAThread(4 << 20))
        std::_Exit(4);
    (void)QDBusConnection::sessionBus();
    std::_Exit(0);
}

TEST(ImageEditorWorkerPools, TheThreadsTheWindowWaitsOnAreMadeBeforeMemoryRunsShort)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(sessionBusAskedForWithNoThreadToSpare(), testing::ExitedWithCode(0), "");
}

// The same, then work given straight to each of our pools, as many tasks
// at once as the pool has threads: each runs on a thread made as the editor
// started, none waits for one that cannot be made any more.
[[noreturn]] void everyPoolServedWithNoThreadToSpare()
{
    alarm(30);
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    if (!test::capAddressSpaceBelowAThread(4 << 20))
        std::_Exit(4);
    for (QThreadPool* pool : {QThreadPool::globalInstance(), &ImageEditorWorkerPools::fileReads(), &longWorkPool(),
                              &ImageEditorWorkerPools::documentWork(), &ImageEditorWorkerPools::historyCopies(),
                              &ImageEditorWorkerPools::strokeLookAheads(), &ImageEditorWorkerPools::baselineDigests(),
                              &ImageEditorWorkerPools::unsavedChangesChecks()}) {
        QSemaphore ran;
        const int tasks = pool->maxThreadCount();
        for (int i = 0; i < tasks; ++i)
            pool->start([&ran] { ran.release(); });
        ran.acquire(tasks);
    }
    std::_Exit(0);
}

TEST(ImageEditorWorkerPools, EveryPoolHasItsThreadsBeforeMemoryRunsShort)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(everyPoolServedWithNoThreadToSpare(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
