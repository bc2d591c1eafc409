// A band's room is its thread's from band to band; work nested in a band
// that runs another band on the same thread must not write into the room
// the outer band is using.
#include "render/CompositeBandRoom.h"

#include <gtest/gtest.h>

#include <thread>

namespace nilt {
namespace {

using compositing::BandRoom;

TEST(CompositeBandRoom, IsTheThreadsOwnBandAfterBandAndAnotherWithinABand)
{
    const BandRoom* first = nullptr;
    {
        const BandRoom::Held held = BandRoom::forBand();
        first = &*held;
        held->pieces.assign(100, {1, 2});
        const BandRoom::Held nested = BandRoom::forBand();
        EXPECT_NE(&*nested, first);
        EXPECT_TRUE(nested->pieces.empty());
    }
    {
        const BandRoom::Held again = BandRoom::forBand();
        EXPECT_EQ(&*again, first);
        // Kept, not emptied: the band empties what it uses.
        EXPECT_GE(again->pieces.capacity(), 100U);
    }
    const BandRoom* other = nullptr;
    std::thread([&] {
        const BandRoom::Held held = BandRoom::forBand();
        other = &*held;
    }).join();
    EXPECT_NE(other, first);
}

TEST(CompositeBandRoom, LetsGoOfWhatGrewPastWhatAThreadKeeps)
{
    {
        const BandRoom::Held held = BandRoom::forBand();
        held->made.assign(std::size_t(4) << 20, 0);
        held->pieces.assign(10, {0, 0});
    }
    const BandRoom::Held held = BandRoom::forBand();
    EXPECT_EQ(held->made.capacity(), 0U);
    EXPECT_EQ(held->pieces.capacity(), 0U);
}

} // namespace
} // namespace nilt
