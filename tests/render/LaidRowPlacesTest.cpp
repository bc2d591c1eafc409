// The rows a band lays its layers into, walked as the band walks them:
// each layer's row planned a row ahead, the layers leaving let go of as the
// next row is planned, and the row before still read as it goes out. A
// thread's places outlive its bands, so the walk runs band after band on
// one thread, the layers of each band of other widths.
#include "render/LaidRowPlaces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace nilt {
namespace {

struct Laid {
    uint32_t* pixels;
    int width;
};

uint32_t tagOf(uint32_t layer, int y) { return layer << 16 | uint32_t(y); }

TEST(LaidRowPlaces, NoLayerWritesOverARowStillReadBandAfterBand)
{
    using compositing::LaidRowPlaces;
    std::mt19937 random(5);
    constexpr uint32_t layers = 60;
    for (int band = 0; band < 40; ++band) {
        SCOPED_TRACE(testing::Message() << "band " << band);
        constexpr int rows = 24;
        std::vector<int> top(layers);
        std::vector<int> bottom(layers);
        std::vector<int> width(layers);
        for (uint32_t i = 0; i < layers; ++i) {
            top[i] = int(random() % rows);
            bottom[i] = top[i] + int(random() % 6);
            // Wider and narrower than the places the last band left.
            width[i] = 1 + int(random() % (band % 2 ? 300 : 40));
        }
        const LaidRowPlaces::ForBand places = LaidRowPlaces::forBand(layers);
        std::map<std::pair<uint32_t, int>, Laid> laid;
        const auto plan = [&](int y) {
            for (uint32_t i = 0; i < layers; ++i) {
                if (y < top[i] || y > bottom[i])
                    continue;
                uint32_t* pixels = places->row(i, y, width[i]);
                std::fill(pixels, pixels + width[i], tagOf(i, y));
                laid[{i, y}] = {pixels, width[i]};
            }
        };
        const auto holds = [&](int y) {
            for (uint32_t i = 0; i < layers; ++i) {
                if (y < top[i] || y > bottom[i])
                    continue;
                const Laid& row = laid.at({i, y});
                for (int x = 0; x < row.width; ++x)
                    ASSERT_EQ(row.pixels[x], tagOf(i, y)) << "layer " << i << " row " << y << " pixel " << x;
            }
        };
        plan(0);
        // The band ends with layers still held, past its last row.
        for (int y = 0; y < rows; ++y) {
            std::vector<uint32_t> leaving;
            for (uint32_t i = 0; i < layers; ++i) {
                if (bottom[i] == y)
                    leaving.push_back(i);
            }
            places->letGo(leaving);
            plan(y + 1);
            // Row y goes out after row y + 1 is planned.
            holds(y);
        }
    }
}

} // namespace
} // namespace nilt
