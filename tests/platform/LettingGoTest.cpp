#include "platform/LettingGo.h"
#include "support/AddressSpaceCap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nilt {
namespace {

// What is handed over is destroyed on the letting-go thread, in the order
// given, and drain() returns once all of it is.
TEST(LettingGo, FreesOnItsOwnThreadInOrderAndDrains)
{
    struct Noted {
        std::vector<int>* order;
        int number;
        std::thread::id* freedOn;
        ~Noted()
        {
            if (!order)
                return;
            order->push_back(number);
            *freedOn = std::this_thread::get_id();
        }
    };
    std::vector<int> order;
    std::thread::id freedOn;
    for (int number = 0; number < 3; ++number)
        LettingGo::later(std::make_unique<Noted>(&order, number, &freedOn));
    LettingGo::drain();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_NE(freedOn, std::this_thread::get_id());
    EXPECT_EQ(LettingGo::pending(), 0);
    EXPECT_FALSE(LettingGo::isLettingGoThread());
}

// Work given on the window's thread waits for its turn to end (the turn may
// go on to take a lock that work would free under), but a buffer's pages do
// not: a turn that lets go of many canvases would hold them all to its end.
// Nothing here turns the event loop, so the held work can only run once
// drain() hands it over.
TEST(LettingGo, PagesGoBackWhileTheTurnThatLetThemGoGoesOn)
{
    std::atomic<bool> heldRan{false};
    std::atomic<bool> heldRanFirst{false};
    std::mutex mutex;
    std::condition_variable freed;
    bool pagesFreed = false;
    LettingGo::post([&] { heldRan = true; });
    LettingGo::postPages([&] {
        heldRanFirst = heldRan.load();
        const std::lock_guard lock(mutex);
        pagesFreed = true;
        freed.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(freed.wait_for(lock, std::chrono::seconds(30), [&] { return pagesFreed; }))
            << "the pages waited for the turn to end";
    }
    EXPECT_FALSE(heldRanFirst);
    LettingGo::drain();
    EXPECT_TRUE(heldRan);
}

// In a process of its own: work still queued as the process exits is done
// before it ends, so nothing it holds is left unfreed.
[[noreturn]] void exitWithWorkQueued()
{
    LettingGo::post([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::fputs("freed before the end\n", stderr);
    });
    std::exit(0);
}

TEST(LettingGo, ExitWaitsForWhatWasGiven)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithWorkQueued(), testing::ExitedWithCode(0), "freed before the end");
}

// In a process of its own where no thread can be made any more: what is
// handed over is let go of where it is given, and the program goes on.
[[noreturn]] void letGoWithNoThreadToSpare()
{
    if (!test::capAddressSpaceBelowAThread(4 * 1024 * 1024))
        std::_Exit(3);
    bool freed = false;
    struct Noted {
        bool* freed;
        ~Noted() { *freed = true; }
    };
    LettingGo::later(std::make_unique<Noted>(&freed));
    LettingGo::drain();
    std::_Exit(freed ? 0 : 4);
}

TEST(LettingGo, WithNoThreadToBeHadWhatIsGivenIsFreedWhereItIsGiven)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(letGoWithNoThreadToSpare(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
