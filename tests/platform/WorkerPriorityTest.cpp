#include "platform/ParallelRows.h"
#include "platform/WorkerPriority.h"

#include <QThread>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace nilt {
namespace {

int niceOfThisThread() { return getpriority(PRIO_PROCESS, id_t(gettid())); }
// The test's thread stands for the window's: it is the process's first.
int windowsNice() { return getpriority(PRIO_PROCESS, id_t(getpid())); }
int workersNice() { return std::min(windowsNice() + WorkerPriority::stepsBehindTheWindow, 19); }

// A future waited for on the window's thread runs its task there when no
// worker has begun it: the window's thread must stay as it is.
TEST(WorkerPriority, LowersTheThreadThatRunsTheWorkButNeverTheWindowsThread)
{
    if (windowsNice() >= 19)
        GTEST_SKIP() << "the process runs at the lowest priority already";
    int niceHere = -100;
    WorkerPriority::lowering([&] { niceHere = niceOfThisThread(); })();
    EXPECT_EQ(niceHere, windowsNice());
    EXPECT_FALSE(WorkerPriority::isThisThreadLowered());

    int niceThere = -100;
    int niceOfItsChild = -100;
    bool lowered = false;
    bool childLowered = false;
    std::thread([&] {
        EXPECT_FALSE(WorkerPriority::isThisThreadLowered());
        WorkerPriority::lowering([&] {
            niceThere = niceOfThisThread();
            lowered = WorkerPriority::isThisThreadLowered();
            // Made by a worker, a thread starts behind the window too, and
            // knows it.
            std::thread([&] {
                niceOfItsChild = niceOfThisThread();
                childLowered = WorkerPriority::isThisThreadLowered();
            }).join();
        })();
    }).join();
    EXPECT_EQ(niceThere, workersNice());
    EXPECT_TRUE(lowered);
    EXPECT_EQ(niceOfItsChild, workersNice());
    EXPECT_TRUE(childLowered);
    EXPECT_EQ(niceOfThisThread(), windowsNice());
}

// The nice values the items of one job ran at. Every item waits until one
// has run off the calling thread, so that a helper surely takes part.
std::vector<int> nicesOfItemsOnEveryThread()
{
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable helped;
    bool aHelperRanOne = false;
    std::vector<int> nices;
    parallelItems(8, [&](int) {
        std::unique_lock lock(mutex);
        nices.push_back(niceOfThisThread());
        if (std::this_thread::get_id() != caller) {
            aHelperRanOne = true;
            helped.notify_all();
        }
        helped.wait_for(lock, std::chrono::seconds(30), [&] { return aHelperRanOne; });
    });
    EXPECT_TRUE(aHelperRanOne);
    return nices;
}

// A worker's row loop must not run half its bands at the window's priority,
// nor the window's own wait on helpers that give way to every worker.
TEST(WorkerPriority, AJobsBandsRunAtItsCallersPriorityOnEveryThread)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one processor: the bands all run on the caller";
    if (windowsNice() >= 19)
        GTEST_SKIP() << "the process runs at the lowest priority already";
    const std::vector<int> window = nicesOfItemsOnEveryThread();
    std::vector<int> worker;
    std::thread([&] {
        WorkerPriority::lowerThisThread();
        worker = nicesOfItemsOnEveryThread();
    }).join();
    EXPECT_EQ(window, std::vector<int>(window.size(), windowsNice()));
    EXPECT_EQ(worker, std::vector<int>(worker.size(), workersNice()));
}

// The calling thread's slice of time as the scheduler reports it (the
// first version of the system's sched_attr), or 0 when it reports none.
std::uint64_t sliceOfThisThread()
{
    struct {
        std::uint32_t size, policy;
        std::uint64_t flags;
        std::int32_t nice;
        std::uint32_t priority;
        std::uint64_t runtime, deadline, period;
    } attributes{};
    if (syscall(SYS_sched_getattr, 0, &attributes, unsigned(sizeof attributes), 0u) != 0)
        return 0;
    return attributes.runtime;
}

// The threads the window's thread makes share its short slice (Qt's pool,
// the row helpers it waits on); one of ours that becomes a worker gives it
// up, or it would take the processor from the window as readily.
TEST(WorkerPriority, AWorkerGivesUpTheShortSliceItsMakerAskedFor)
{
    const std::uint64_t usual = sliceOfThisThread();
    WorkerPriority::askForShortSlicesOnTheWindowsThread();
    const std::uint64_t windows = sliceOfThisThread();
    if (usual == 0 || windows >= usual)
        GTEST_SKIP() << "the system takes no slice of a thread's asking";
    std::uint64_t made = 0;
    std::uint64_t lowered = 0;
    std::thread([&] {
        made = sliceOfThisThread();
        WorkerPriority::lowerThisThread();
        lowered = sliceOfThisThread();
    }).join();
    EXPECT_EQ(made, windows);
    EXPECT_EQ(lowered, usual);
}

} // namespace
} // namespace nilt
