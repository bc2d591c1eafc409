// The normal composite runs eight or four pixels at a time with the division
// by 255 done in 16-bit integers, the last few of a row at full opacity as
// one masked group. Every input the vector division can meet, (255 − As) × b'
// for each source alpha and clamped backdrop byte, in colour and alpha lanes
// alike, must give the formula's bytes in doubles.

#include "BlendReference.h"
#include "render/ImageEditorNormalBlendFour.h"
#include "render/ImageEditorNormalBlendKernel.h"
#include "render/ImageEditorNormalBlendRuns.h"
#include "render/ImageEditorOpacityWeights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <tuple>
#include <utility>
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
        // A transparent source pixel is skipped, its backdrop's bytes kept.
        std::vector<uint8_t> single = rows.backdrop;
        for (int i = 0; i < pixelCount; ++i) {
            reference::Pixel b;
            reference::Pixel s;
            std::memcpy(b.data(), single.data() + 4 * i, 4);
            std::memcpy(s.data(), rows.source.data() + 4 * i, 4);
            if (s[3] != 0)
                std::memcpy(single.data() + 4 * i, reference::normal(b, s, opacity).data(), 4);
        }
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

// A row of any length, its last pixels short of a whole group, is blended
// (or copied over clear) to its last pixel and not a byte past it, in both
// directions: the bytes beyond it are neither read into the result nor
// written.
TEST(NormalBlendKernel, ShortRowsBlendEveryPixelAndNothingPast)
{
    const Rows rows = everyDivisionInput();
    constexpr int guard = 9;
    for (const auto& [opacity, alpha] :
         {std::pair(1.0, 0), std::pair(1.0, 128), std::pair(1.0, 255), std::pair(0.6, 128), std::pair(0.6, 255)}) {
        for (int count = 1; count <= 19; ++count) {
            SCOPED_TRACE(testing::Message()
                         << "opacity " << opacity << ", source alpha " << alpha << ", " << count << " pixels");
            // Source pixels of one alpha (every one clear, or opaque, or
            // neither), over backdrops of every kind; the guard pixels on
            // either side stay as they were.
            // Within the 512 pixels of that alpha, guards included.
            const std::size_t from = 4 * std::size_t(512 * alpha + guard + 13 * count);
            std::vector<uint8_t> backdrop(rows.backdrop.begin() + std::ptrdiff_t(from - 4 * guard),
                                          rows.backdrop.begin() + std::ptrdiff_t(from + 4 * (count + guard)));
            const std::vector<uint8_t> before = backdrop;
            std::vector<uint8_t> copied(backdrop.size(), 0x5A);
            const uint8_t* source = rows.source.data() + from;
            ImageEditorNormalBlendKernel::blendRow(backdrop.data() + 4 * guard, source, count, opacity);
            // Below full opacity, the whole-number weights' loops give the
            // same bytes (the last group overlapping the one before, or
            // masked, by the length).
            std::vector<uint8_t> weighted = before;
            const ImageEditorOpacityWeights weights = ImageEditorOpacityWeights::of(opacity);
            if (opacity < 1) {
                ImageEditorNormalBlendKernel::blendRow(weighted.data() + 4 * guard, source, count, opacity, &weights);
                EXPECT_EQ(weighted, backdrop);
            }
            if (opacity == 1)
                ImageEditorNormalBlendKernel::copyOverClear(copied.data() + 4 * guard, source, count);
            for (int i = -guard; i < count + guard; ++i) {
                const std::size_t at = std::size_t(4 * (i + guard));
                reference::Pixel b;
                reference::Pixel s{};
                std::memcpy(b.data(), before.data() + at, 4);
                const bool inside = i >= 0 && i < count;
                if (inside)
                    std::memcpy(s.data(), source + 4 * i, 4);
                const reference::Pixel want = inside && s[3] != 0 ? reference::normal(b, s, opacity) : b;
                EXPECT_EQ(0, std::memcmp(backdrop.data() + at, want.data(), 4)) << "blended pixel " << i;
                if (opacity != 1)
                    continue;
                const reference::Pixel clear{};
                const reference::Pixel guardBytes{0x5A, 0x5A, 0x5A, 0x5A};
                const reference::Pixel copy = inside ? reference::normal(clear, s, 1) : guardBytes;
                EXPECT_EQ(0, std::memcmp(copied.data() + at, copy.data(), 4)) << "copied pixel " << i;
            }
        }
    }
}

// The full-opacity loops of processors with SSE4.1 and without AVX2, which
// this one may not choose: onto any backdrop and onto a valid one, and the
// copy over clear, in rows long and short (their last few through a group
// padded with clear pixels), the pixel between two rows left as it was.
TEST(NormalBlendKernel, FourPixelLoopsGiveTheFormulasBytes)
{
    if (!ImageEditorNormalBlendFour::available())
        GTEST_SKIP() << "this processor lacks SSE4.1";
    const Rows rows = everyDivisionInput();
    const int pixelCount = int(rows.source.size() / 4);
    std::vector<uint8_t> validBackdrop = rows.backdrop;
    for (std::size_t i = 0; i < validBackdrop.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            validBackdrop[i + c] = std::min(validBackdrop[i + c], validBackdrop[i + 3]);
    }
    enum class Loop { blend, blendOntoValid, copy };
    for (const Loop loop : {Loop::blend, Loop::blendOntoValid, Loop::copy}) {
        const std::vector<uint8_t>& before = loop == Loop::blendOntoValid ? validBackdrop : rows.backdrop;
        for (const int count : {1, 2, 3, 4, 5, 7, 13, 1021}) {
            SCOPED_TRACE(testing::Message() << "loop " << int(loop) << ", rows of " << count);
            std::vector<uint8_t> got = before;
            std::vector<bool> inRow(std::size_t(pixelCount), false);
            for (int start = 0; start + count <= pixelCount; start += count + 1) {
                uint8_t* to = got.data() + 4 * start;
                const uint8_t* source = rows.source.data() + 4 * start;
                if (loop == Loop::copy)
                    ImageEditorNormalBlendFour::copyOverClear(to, source, count);
                else
                    ImageEditorNormalBlendFour::blendAtFullOpacity(to, source, count, loop == Loop::blendOntoValid);
                std::fill(inRow.begin() + start, inRow.begin() + start + count, true);
            }
            int mismatches = 0;
            for (int i = 0; i < pixelCount && mismatches < 5; ++i) {
                reference::Pixel b;
                reference::Pixel s;
                std::memcpy(b.data(), before.data() + 4 * i, 4);
                std::memcpy(s.data(), rows.source.data() + 4 * i, 4);
                reference::Pixel want = b;
                if (inRow[std::size_t(i)] && loop == Loop::copy)
                    want = reference::normal(reference::Pixel{}, s, 1);
                else if (inRow[std::size_t(i)] && s[3] != 0)
                    want = reference::normal(b, s, 1);
                if (std::memcmp(got.data() + 4 * i, want.data(), 4) != 0) {
                    ++mismatches;
                    ADD_FAILURE() << "pixel " << i << (inRow[std::size_t(i)] ? "" : " between rows") << ": source "
                                  << int(s[0]) << ',' << int(s[1]) << ',' << int(s[2]) << ',' << int(s[3])
                                  << " backdrop " << int(b[0]) << ',' << int(b[1]) << ',' << int(b[2]) << ','
                                  << int(b[3]);
                }
            }
        }
    }
}

// Blending over a copy of another row in one pass gives the bytes of the
// copy and then the blend, at opacities with weights and without (128 / 255
// in two multiply-adds), for rows long and short (their last pixels a
// masked group), and writes nothing past the row.
TEST(NormalBlendKernel, OverACopyGivesTheCopyAndThenTheBlend)
{
    const Rows rows = everyDivisionInput();
    const int pixelCount = int(rows.source.size() / 4);
    constexpr int guard = 9;
    for (const double opacity : {0.6, 0.7, 128.0 / 255, 0.9}) {
        const ImageEditorOpacityWeights weights = ImageEditorOpacityWeights::of(opacity);
        for (const ImageEditorOpacityWeights* given :
             {&weights, static_cast<const ImageEditorOpacityWeights*>(nullptr)}) {
            for (const int count : {1, 7, 8, 13, 19, 1021, pixelCount - 2 * guard}) {
                SCOPED_TRACE(testing::Message()
                             << "opacity " << opacity << (given ? " with weights, " : ", ") << count << " pixels");
                // The source rows and the copied rows start in different
                // places, so every source alpha meets every kind of copy.
                const uint8_t* source = rows.source.data() + 4 * guard;
                const uint8_t* base = rows.backdrop.data() + 4 * std::size_t((pixelCount - count) / 2);
                std::vector<uint8_t> want(std::size_t(4 * (count + 2 * guard)), 0x5A);
                std::vector<uint8_t> got = want;
                ImageEditorNormalBlendKernel::copyOverClear(want.data() + 4 * guard, base, count);
                ImageEditorNormalBlendKernel::blendRow(want.data() + 4 * guard, source, count, opacity, given);
                ImageEditorNormalBlendKernel::blendRowOverCopied(got.data() + 4 * guard, base, source, count, opacity,
                                                                 given);
                ASSERT_EQ(want, got);
            }
        }
    }
}

// A row's runs of one value each, blended where they lie within the
// columns asked for, give the bytes of the row laid (clear between its
// runs) and blended there at full opacity, over every kind of backdrop
// (some colours above their alpha): runs of one pixel and long ones,
// opaque and not, meeting and apart, cut by either end of the columns or
// wholly outside them, and shifted onto the canvas by either sign.
TEST(NormalBlendKernel, RunsOfOneValueGiveTheBytesOfTheirRowBlended)
{
    const Rows rows = everyDivisionInput();
    constexpr int width = 512;
    std::mt19937 random(23);
    const auto valueOf = [&](uint32_t alpha) {
        uint32_t pixel = alpha << 24;
        for (int c = 0; c < 3; ++c)
            pixel |= uint32_t(random() % (alpha + 1)) << (8 * c);
        return pixel;
    };
    for (const uint32_t alpha : {1u, 77u, 128u, 254u}) {
        const std::vector<ImageEditorNormalBlendRuns::Run> runs{
            {0, 1, valueOf(alpha)},   {1, 3, valueOf(255)},     {3, 4, valueOf(alpha / 2 + 1)},
            {9, 40, valueOf(255)},    {40, 41, valueOf(alpha)}, {100, 356, valueOf(alpha)},
            {356, 360, valueOf(255)}, {400, 401, valueOf(255)}, {402, 512, valueOf(alpha)}};
        std::vector<uint32_t> laid(width, 0);
        for (const auto& run : runs)
            std::fill(laid.begin() + run.first, laid.begin() + run.end, run.pixel);
        for (const auto& [dx, first, end] :
             {std::tuple(0, 0, width), std::tuple(7, 7, 7 + width), std::tuple(-5, 0, width - 5),
              std::tuple(3, 20, 120), std::tuple(0, 2, 3), std::tuple(0, 380, 395), std::tuple(0, 41, 100)}) {
            SCOPED_TRACE(testing::Message()
                         << "alpha " << alpha << ", shifted by " << dx << ", columns " << first << " to " << end);
            // A backdrop row of the canvas's columns [0, width + 8) from
            // this alpha's block of the inputs.
            const auto start = rows.backdrop.begin() + std::ptrdiff_t(4 * width * (alpha % 100));
            std::vector<uint8_t> want(start, start + 4 * (width + 8));
            std::vector<uint8_t> got = want;
            ImageEditorNormalBlendKernel::blendRow(
                want.data() + 4 * first, reinterpret_cast<const uint8_t*>(laid.data() + (first - dx)), end - first, 1);
            ImageEditorNormalBlendRuns::blendAtFullOpacity(got.data(), runs, dx, first, end);
            ASSERT_EQ(want, got);
        }
    }
}

} // namespace
} // namespace nilt
