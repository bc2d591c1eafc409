// The hue, saturation, color and luminosity modes run four or eight pixels
// at a time where the processor allows, with a shortcut for runs that are
// opaque on both sides. Every width must give the per-pixel formula's bytes.

#include "render/ImageEditorBlendModeMath.h"
#include "render/ImageEditorBlendRows.h"
#include "render/ImageEditorHslBlendKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace nilt {
namespace {

using M = ImageEditorBlendMode;
using Lanes = ImageEditorHslBlendKernel::Lanes;

// Colours that reach every branch of the conversions: greys, ties for the
// largest channel, a channel above alpha (not valid premultiplied, which the
// formula clamps), extremes.
void appendPixel(std::vector<uint8_t>& pixels, std::mt19937& random, int alpha)
{
    const auto below = [&] { return alpha == 0 ? 0 : int(random() % unsigned(alpha + 1)); };
    int c[3] = {below(), below(), below()};
    switch (random() % 8) {
    case 0:
        c[1] = c[2] = c[0];
        break;
    case 1:
        c[1] = c[0] = std::max(c[0], c[1]);
        break;
    case 2:
        c[2] = c[1] = std::max(c[1], c[2]);
        break;
    case 3:
        c[int(random() % 3)] = int(random() % 256);
        break;
    case 4:
        c[0] = alpha, c[1] = 0, c[2] = alpha / 2;
        break;
    default:
        break;
    }
    pixels.insert(pixels.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(alpha)});
}

struct Pair {
    std::vector<uint8_t> source;
    std::vector<uint8_t> backdrop;
};

// Every pair of source and backdrop alpha once.
Pair hslBlendLanesEveryAlphaPair()
{
    std::mt19937 random(1);
    Pair pair;
    for (int sa = 0; sa < 256; ++sa) {
        for (int ba = 0; ba < 256; ++ba) {
            appendPixel(pair.source, random, sa);
            appendPixel(pair.backdrop, random, ba);
        }
    }
    return pair;
}

// Runs of sixteen pixels as a layer over a photograph has them: most opaque on
// both sides, some with one transparent or soft pixel, some over a soft
// backdrop.
Pair opaqueRuns()
{
    std::mt19937 random(2);
    Pair pair;
    for (int run = 0; run < 1 << 14; ++run) {
        const int kind = run % 4;
        const int odd = int(random() % 16);
        for (int i = 0; i < 16; ++i) {
            const int soft = int(random() % 255);
            appendPixel(pair.source, random, kind == 1 && i == odd ? 0 : kind == 2 && i == odd ? soft : 255);
            appendPixel(pair.backdrop, random, kind == 3 && i == odd ? soft : 255);
        }
    }
    return pair;
}

// Random opaque pairs, the case the widest lanes take in floats.
Pair randomOpaquePairs()
{
    std::mt19937 random(3);
    Pair pair;
    for (int i = 0; i < 1 << 22; ++i) {
        const uint32_t s = random() | 0xff000000U;
        const uint32_t b = random() | 0xff000000U;
        for (int c = 0; c < 4; ++c) {
            pair.source.push_back(uint8_t(s >> (8 * c)));
            pair.backdrop.push_back(uint8_t(b >> (8 * c)));
        }
    }
    return pair;
}

// Opaque pairs whose value in `mode` lies within a hundredth of a half on
// some channel (a grey over an odd sum sits on one), each in a run of
// sixteen with pairs drawn at random, so the float lanes meet them among
// lanes they could round alone.
Pair opaqueNearHalves(M mode)
{
    std::mt19937 random(4);
    const auto opaque = [&] { return random() | 0xff000000U; };
    const auto colour = [](uint32_t p) {
        return BlendRGB{(p & 0xff) / 255.0, (p >> 8 & 0xff) / 255.0, (p >> 16 & 0xff) / 255.0};
    };
    const auto nearHalf = [](double unit) {
        const double scaled = unit * 255;
        return std::abs(scaled - std::floor(scaled) - 0.5) < 0.01;
    };
    Pair pair;
    const auto append = [&](uint32_t s, uint32_t b) {
        for (int c = 0; c < 4; ++c) {
            pair.source.push_back(uint8_t(s >> (8 * c)));
            pair.backdrop.push_back(uint8_t(b >> (8 * c)));
        }
    };
    for (int found = 0; found < 1 << 13;) {
        uint32_t s = opaque();
        uint32_t b = opaque();
        if (random() % 4 == 0) // a grey on one side
            (random() % 2 ? s : b) = 0xff000000U | (random() & 0xff) * 0x010101U;
        const BlendRGB v = blendPixel(mode, colour(b), colour(s));
        if (!nearHalf(v.red) && !nearHalf(v.green) && !nearHalf(v.blue))
            continue;
        const int at = int(random() % 16);
        for (int i = 0; i < 16; ++i)
            i == at ? append(s, b) : append(opaque(), opaque());
        ++found;
    }
    return pair;
}

// The per-pixel formula's bytes: rows of one pixel never reach the kernel.
std::vector<uint8_t> perPixel(const ImageEditorBlendRows& rows, const Pair& pair)
{
    std::vector<uint8_t> result = pair.backdrop;
    for (size_t i = 0; i < result.size() / 4; ++i)
        rows.blendRow(result.data() + 4 * i, pair.source.data() + 4 * i, 1, int(i), 0);
    return result;
}

// The kernel on rows of an odd length, so groups start anywhere and each row
// ends with pixels it leaves to the per-pixel loop.
std::vector<uint8_t> wide(const ImageEditorBlendRows& rows, M mode, double opacity, Lanes lanes, const Pair& pair)
{
    std::vector<uint8_t> result = pair.backdrop;
    const int count = int(result.size() / 4);
    constexpr int rowLength = 1021;
    for (int start = 0; start < count; start += rowLength) {
        uint8_t* b = result.data() + 4 * start;
        const uint8_t* s = pair.source.data() + 4 * start;
        const int length = std::min(rowLength, count - start);
        const int done = ImageEditorHslBlendKernel::blendLeadingPixels(mode, b, s, length, opacity, lanes);
        rows.blendRow(b + 4 * done, s + 4 * done, length - done, start + done, 0);
    }
    return result;
}

class HslBlendLanes : public testing::TestWithParam<Lanes> {};

TEST_P(HslBlendLanes, GiveThePerPixelFormulasBytes)
{
    const Lanes lanes = GetParam();
    uint8_t probe[32] = {};
    const uint8_t opaque[32] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255,
                                0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    if (ImageEditorHslBlendKernel::blendLeadingPixels(M::hue, probe, opaque, 8, 1, lanes) == 0)
        GTEST_SKIP() << "this processor lacks these lanes";

    struct Table {
        const char* name;
        Pair pair;
        std::vector<double> opacities;
        std::vector<M> modes = {M::hue, M::saturation, M::color, M::luminosity};
    };
    std::vector<Table> tables;
    tables.push_back({"every alpha pair", hslBlendLanesEveryAlphaPair(), {1.0, 0.5, 0.37, 1 / 255.0}});
    tables.push_back({"opaque runs", opaqueRuns(), {1.0, 0.5, 0.37, 1 / 255.0}});
    tables.push_back({"random opaque pairs", randomOpaquePairs(), {1.0, 0.7}});
    for (const M mode : {M::hue, M::saturation, M::color, M::luminosity})
        tables.push_back({"opaque near halves", opaqueNearHalves(mode), {1.0}, {mode}});
    for (const auto& [name, pair, opacities, modes] : tables) {
        for (const M mode : modes) {
            for (const double opacity : opacities) {
                SCOPED_TRACE(testing::Message() << name << ", mode " << int(mode) << ", opacity " << opacity);
                const ImageEditorBlendRows rows(mode, opacity, qint64(pair.source.size() / 4));
                const std::vector<uint8_t> expected = perPixel(rows, pair);
                const std::vector<uint8_t> actual = wide(rows, mode, opacity, lanes, pair);
                int mismatches = 0;
                for (size_t i = 0; i < expected.size() / 4 && mismatches < 5; ++i) {
                    if (std::memcmp(expected.data() + 4 * i, actual.data() + 4 * i, 4) != 0) {
                        ++mismatches;
                        ADD_FAILURE() << "pixel " << i << ": source " << int(pair.source[4 * i]) << ','
                                      << int(pair.source[4 * i + 1]) << ',' << int(pair.source[4 * i + 2]) << ','
                                      << int(pair.source[4 * i + 3]) << " backdrop " << int(pair.backdrop[4 * i]) << ','
                                      << int(pair.backdrop[4 * i + 1]) << ',' << int(pair.backdrop[4 * i + 2]) << ','
                                      << int(pair.backdrop[4 * i + 3]);
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, HslBlendLanes, testing::Values(Lanes::sse41, Lanes::four, Lanes::eight),
                         [](const testing::TestParamInfo<Lanes>& info) {
                             return info.param == Lanes::sse41 ? "Sse41" : info.param == Lanes::four ? "Four" : "Eight";
                         });

} // namespace
} // namespace nilt
