// The covered columns of a composite's row, gathered run by run, against a
// plain mask of the row's columns: through few runs and through many (a
// search of its own past a few dozen).
#include "render/LayerRowSweep.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace nilt {
namespace {

std::vector<std::pair<int, int>> runsOf(const std::vector<char>& mask, int first, int end, bool covered)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = first; x < end; ++x) {
        if (bool(mask[std::size_t(x)]) != covered)
            continue;
        if (!runs.empty() && runs.back().second == x)
            ++runs.back().second;
        else
            runs.emplace_back(x, x + 1);
    }
    return runs;
}

TEST(CoveredColumns, AgreeWithAMaskOfTheRowThroughFewRunsAndMany)
{
    constexpr int width = 4000;
    for (const int longest : {600, 40, 3}) {
        SCOPED_TRACE(testing::Message() << "runs up to " << longest << " columns");
        std::mt19937 random{uint32_t(longest)};
        compositing::CoveredColumns covered;
        std::vector<char> mask(width, 0);
        std::size_t mostRuns = 0;
        for (int step = 0; step < 400; ++step) {
            // Asked first, as the composite asks before it adds.
            const int askFirst = int(random() % width);
            const int askEnd = std::min(width, askFirst + int(random() % 300));
            // Empty runs too, and runs that only touch others; every other
            // one added in the same call as the ask, within the columns
            // asked about where it can be (or not, where it cannot).
            const bool together = step % 2 == 1;
            int first = int(random() % width);
            int end = std::min(width, first + int(random() % (longest + 1)));
            if (together && step % 8 != 1 && askEnd > askFirst) {
                first = askFirst + int(random() % uint32_t(askEnd - askFirst));
                end = std::min(askEnd, first + int(random() % (longest + 1)));
            }
            const std::vector<std::pair<int, int>> wanted = runsOf(mask, askFirst, askEnd, false);
            std::vector<std::pair<int, int>> uncovered;
            const auto take = [&](int f, int e) { uncovered.emplace_back(f, e); };
            if (together) {
                covered.eachUncoveredThenAdd(askFirst, askEnd, first, end, take);
            } else {
                covered.eachUncovered(askFirst, askEnd, take);
                covered.add(first, end);
            }
            ASSERT_EQ(uncovered, wanted) << "asked [" << askFirst << ", " << askEnd << ")";
            for (int x = first; x < end; ++x)
                mask[std::size_t(x)] = 1;
            ASSERT_EQ(covered.runs(), runsOf(mask, 0, width, true)) << "added [" << first << ", " << end << ")";
            mostRuns = std::max(mostRuns, covered.runs().size());
        }
        // The many runs, and the few, that the two searches are for.
        if (longest == 3) {
            EXPECT_GT(mostRuns, 64u);
        } else if (longest == 600) {
            EXPECT_LE(mostRuns, 32u);
        }
    }
}

} // namespace
} // namespace nilt
