// A walk or a count of unreached lines started again in the room another
// used is the one made afresh: a band's thread keeps them from band to band.
#include "render/LayerRowSweep.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace nilt {
namespace {

using compositing::LayerRows;
using compositing::LayerRowSweep;
using compositing::UnreachedLines;

std::vector<LayerRows> randomRows(std::mt19937& random, int layers)
{
    std::vector<LayerRows> rows;
    for (int i = 0; i < layers; ++i) {
        const int top = int(random() % 80);
        rows.push_back({top, top + int(random() % 30) - 2});
    }
    return rows;
}

std::vector<uint32_t> listOf(std::span<const uint32_t> layers) { return {layers.begin(), layers.end()}; }

TEST(LayerRowSweep, AWalkStartedAgainIsTheWalkMadeAfresh)
{
    std::mt19937 random(3);
    const LayerRowSweep used(randomRows(random, 90));
    LayerRowSweep::Walk kept(used, 10);
    for (int step = 0; step < 12; ++step)
        kept.advance();
    for (const int layers : {0, 1, 40, 200}) {
        const LayerRowSweep sweep(randomRows(random, layers));
        for (const int top : {0, 7, 33, 95}) {
            SCOPED_TRACE(testing::Message() << layers << " layers, from row " << top);
            kept.restart(sweep, top);
            LayerRowSweep::Walk fresh(sweep, top);
            for (int y = top; y < top + 20; ++y) {
                ASSERT_EQ(listOf(kept.layers()), listOf(fresh.layers())) << "row " << y;
                ASSERT_EQ(listOf(kept.entered()), listOf(fresh.entered())) << "row " << y;
                ASSERT_EQ(listOf(kept.left()), listOf(fresh.left())) << "row " << y;
                ASSERT_EQ(kept.looked(), fresh.looked()) << "row " << y;
                kept.advance();
                fresh.advance();
            }
        }
    }
}

TEST(UnreachedLines, ResetIsTheCountMadeAfresh)
{
    UnreachedLines kept(640);
    kept.add(0, 300);
    kept.add(100, 640);
    (void)kept.within(0, 640, 1);
    for (const int width : {0, 64, 1000}) {
        SCOPED_TRACE(testing::Message() << width << " wide");
        kept.reset(width);
        UnreachedLines fresh(width);
        for (UnreachedLines* lines : {&kept, &fresh})
            lines->add(width / 4, width / 2);
        for (const int most : {0, 1})
            EXPECT_EQ(kept.within(0, width, 1, most), fresh.within(0, width, 1, most));
    }
}

} // namespace
} // namespace nilt
