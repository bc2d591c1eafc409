// The hue, saturation, color and luminosity modes run four pixels at a time
// where the processor allows; a row of one pixel always takes the per-pixel
// formula. Both must give the same bytes for every input.

#include "render/ImageEditorBlendRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace nilt {
namespace {

using M = ImageEditorBlendMode;

// Every pair of source and backdrop alpha, each with colours drawn to reach
// every branch: greys, ties for the largest channel, channels above their
// alpha (not valid premultiplied, which the formula clamps), extremes.
std::vector<uint8_t> pixelsForEveryAlphaPair(unsigned seed, bool source)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(256) * 256 * 4);
    for (int sa = 0; sa < 256; ++sa) {
        for (int ba = 0; ba < 256; ++ba) {
            const int alpha = source ? sa : ba;
            const auto below = [&] { return alpha == 0 ? 0 : int(random() % unsigned(alpha + 1)); };
            int c[3] = {below(), below(), below()};
            switch (random() % 8) {
            case 0:
                c[1] = c[2] = c[0];
                break; // grey
            case 1:
                c[1] = c[0] = std::max(c[0], c[1]);
                break; // red and green tie for the largest
            case 2:
                c[2] = c[1] = std::max(c[1], c[2]);
                break; // green and blue tie
            case 3:
                c[int(random() % 3)] = int(random() % 256);
                break; // one channel may exceed alpha
            case 4:
                c[0] = alpha, c[1] = 0, c[2] = alpha / 2;
                break;
            default:
                break;
            }
            pixels.insert(pixels.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(alpha)});
        }
    }
    return pixels;
}

TEST(HslBlendKernel, GivesThePerPixelFormulasBytesForEveryAlphaPair)
{
    const std::vector<uint8_t> source = pixelsForEveryAlphaPair(1, true);
    const std::vector<uint8_t> backdrop = pixelsForEveryAlphaPair(2, false);
    const int pixelCount = int(source.size() / 4);
    for (const M mode : {M::hue, M::saturation, M::color, M::luminosity}) {
        for (const double opacity : {1.0, 0.5, 0.37, 1 / 255.0}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", opacity " << opacity);
            const ImageEditorBlendRows rows(mode, opacity, pixelCount);
            std::vector<uint8_t> wide = backdrop;
            // Rows of an odd length, so the groups of four start anywhere
            // and every row ends with pixels left to the per-pixel loop.
            constexpr int rowLength = 1021;
            for (int start = 0; start < pixelCount; start += rowLength)
                rows.blendRow(wide.data() + 4 * start, source.data() + 4 * start,
                              std::min(rowLength, pixelCount - start), start, 0);
            std::vector<uint8_t> single = backdrop;
            for (int i = 0; i < pixelCount; ++i)
                rows.blendRow(single.data() + 4 * i, source.data() + 4 * i, 1, i, 0);
            int mismatches = 0;
            for (int i = 0; i < pixelCount && mismatches < 5; ++i) {
                if (std::memcmp(wide.data() + 4 * i, single.data() + 4 * i, 4) != 0) {
                    ++mismatches;
                    ADD_FAILURE() << "pixel " << i << ": source " << int(source[4 * i]) << ',' << int(source[4 * i + 1])
                                  << ',' << int(source[4 * i + 2]) << ',' << int(source[4 * i + 3]) << " backdrop "
                                  << int(backdrop[4 * i]) << ',' << int(backdrop[4 * i + 1]) << ','
                                  << int(backdrop[4 * i + 2]) << ',' << int(backdrop[4 * i + 3]);
                }
            }
        }
    }
}

} // namespace
} // namespace nilt
