#include "support/AddressSpaceCap.h"
#include "support/ViewModelTestSupport.h"

#include "editor/work/ImageEditorBackgroundWork.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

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

} // namespace
} // namespace nilt
