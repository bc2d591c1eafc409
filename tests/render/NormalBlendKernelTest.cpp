// The normal composite runs eight or four pixels at a time with the division
// by 255 done in 16-bit integers; a row of one pixel takes the formula in
// doubles. Every input the vector division can meet, (255 − As) × b' for
// each source alpha and clamped backdrop byte, in colour and alpha lanes
// alike, must give the same bytes both ways.

#include "render/ImageEditorNormalBlendKernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace nilt {
namespace {

struct Rows {
    std::vector<uint8_t> source;
    std::vector<uint8_t> backdrop;
};

void add(std::vector<uint8_t>& pixels, int r, int g, int b, int a)
{
    pixels.insert(pixels.end(), {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)});
}

// Every source alpha against every backdrop byte (opaque backdrop), and
// every source alpha against every backdrop alpha (colour equal to it);
// source colours drawn at random, sometimes above their alpha (invalid
// premultiplied pixels, which the formula clamps), as are some backdrops.
Rows everyDivisionInput()
{
    std::mt19937 random(17);
    Rows rows;
    for (int as = 0; as < 256; ++as) {
        const auto sourceByte = [&] { return random() % 16 == 0 ? int(random() % 256) : int(random() % (as + 1)); };
        for (int v = 0; v < 256; ++v) {
            add(rows.source, sourceByte(), sourceByte(), sourceByte(), as);
            add(rows.backdrop, v, 255 - v, v / 2, 255);
            add(rows.source, sourceByte(), sourceByte(), sourceByte(), as);
            const int over = random() % 8 == 0 ? int(random() % 256) : v;
            add(rows.backdrop, v, over, v / 3, v);
        }
    }
    return rows;
}

TEST(NormalBlendKernel, WideRowsGiveThePerPixelBytesForEveryDivisionInput)
{
    const Rows rows = everyDivisionInput();
    const int pixelCount = int(rows.source.size() / 4);
    for (const double opacity : {1.0, 0.6}) {
        SCOPED_TRACE(testing::Message() << "opacity " << opacity);
        std::vector<uint8_t> wide = rows.backdrop;
        // An odd row length, so eight-, four- and one-pixel steps all run.
        constexpr int rowLength = 1021;
        for (int start = 0; start < pixelCount; start += rowLength)
            ImageEditorNormalBlendKernel::blendRow(wide.data() + 4 * start, rows.source.data() + 4 * start,
                                                   std::min(rowLength, pixelCount - start), opacity);
        std::vector<uint8_t> single = rows.backdrop;
        for (int i = 0; i < pixelCount; ++i)
            ImageEditorNormalBlendKernel::blendRow(single.data() + 4 * i, rows.source.data() + 4 * i, 1, opacity);
        int mismatches = 0;
        for (int i = 0; i < pixelCount && mismatches < 5; ++i) {
            if (std::memcmp(wide.data() + 4 * i, single.data() + 4 * i, 4) != 0) {
                ++mismatches;
                const uint8_t* s = rows.source.data() + 4 * i;
                const uint8_t* b = rows.backdrop.data() + 4 * i;
                ADD_FAILURE() << "pixel " << i << ": source " << int(s[0]) << ',' << int(s[1]) << ',' << int(s[2])
                              << ',' << int(s[3]) << " backdrop " << int(b[0]) << ',' << int(b[1]) << ',' << int(b[2])
                              << ',' << int(b[3]);
            }
        }
    }
}

} // namespace
} // namespace nilt
