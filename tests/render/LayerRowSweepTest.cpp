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

// The layers a walk meets at each row are those whose rows hold it, in
// stack order, whether the layers' top rows lie close together (counted) or
// millions of rows apart (sorted), above the first row or not, and with
// layers that cross no row among them.
TEST(LayerRowSweep, EachRowMeetsTheLayersOverItInStackOrder)
{
    std::mt19937 random(5);
    struct Case {
        const char* name;
        std::vector<LayerRows> rows;
    };
    std::vector<Case> cases{
        {"none", {}},
        {"one row each, one top", {{4, 4}, {4, 4}, {4, 4}}},
        {"crossing no row", {{5, 3}, {2, 6}, {9, 1}, {2, 2}}},
        {"close together", randomRows(random, 300)},
        {"above the first row", {{-7, 2}, {-3, -1}, {0, 5}, {-7, 0}, {3, 9}}},
        {"far apart", {{2'000'000, 2'000'004}, {1, 6}, {-3'000'000, 3}, {2, 2'000'001}, {1, 3}, {5, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LayerRowSweep sweep(c.rows);
        for (const int from : {-8, 0, 3, 1'999'999}) {
            LayerRowSweep::Walk walk(sweep, from);
            for (int y = from; y < from + 90; ++y) {
                std::vector<uint32_t> over;
                for (std::size_t i = 0; i < c.rows.size(); ++i) {
                    if (c.rows[i].top <= y && y <= c.rows[i].bottom)
                        over.push_back(uint32_t(i));
                }
                ASSERT_EQ(listOf(walk.layers()), over) << "from row " << from << ", row " << y;
                walk.advance();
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
