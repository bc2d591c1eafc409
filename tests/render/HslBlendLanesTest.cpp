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

uint32_t premultipliedPixel(std::mt19937& random, int alpha)
{
    uint32_t pixel = uint32_t(alpha) << 24;
    for (int c = 0; c < 3; ++c)
        pixel |= (random() % uint32_t(alpha + 1)) << (8 * c);
    return pixel;
}

void appendPair(Pair& pair, uint32_t source, uint32_t backdrop)
{
    for (int c = 0; c < 4; ++c) {
        pair.source.push_back(uint8_t(source >> (8 * c)));
        pair.backdrop.push_back(uint8_t(backdrop >> (8 * c)));
    }
}

// Random sources over random opaque backdrops, the case the widest lanes
// take in floats: opaque sources, or each source's alpha drawn at random
// (now and then 0, or with a channel above it, which the formula clamps).
Pair overOpaqueBackdrops(bool opaqueSources)
{
    std::mt19937 random(opaqueSources ? 3 : 5);
    Pair pair;
    for (int i = 0; i < 1 << 22; ++i) {
        const uint32_t backdrop = random() | 0xff000000U;
        if (opaqueSources) {
            appendPair(pair, random() | 0xff000000U, backdrop);
            continue;
        }
        const int alpha = random() % 16 == 0 ? 0 : int(random() % 256);
        uint32_t source = premultipliedPixel(random, alpha);
        if (random() % 64 == 0)
            source |= 0xffU << (8 * (random() % 3));
        appendPair(pair, source, backdrop);
    }
    return pair;
}

// Runs of clear sources (now and then with a colour, which is not valid
// premultiplied) between runs of soft ones, over opaque backdrops: long
// enough that whole groups of the widest lanes fall inside, and the groups
// across their ends hold both.
Pair clearRunsOverOpaque()
{
    std::mt19937 random(6);
    Pair pair;
    for (int run = 0; run < 1 << 12; ++run) {
        const bool clear = run % 2 == 0;
        for (int i = 0; i < 48; ++i) {
            appendPixel(pair.source, random, clear ? 0 : int(random() % 256));
            appendPixel(pair.backdrop, random, 255);
        }
    }
    return pair;
}

// Every pair of opaque colours whose channels are 0, 1, 127, 128, 254 or
// 255: blacks and whites (no room to either side), greys, ties, spans of 1
// and the largest ones, where the whole-number forms of opaque pairs divide
// by their smallest and largest denominators.
Pair opaqueExtremes()
{
    constexpr uint8_t levels[] = {0, 1, 127, 128, 254, 255};
    std::vector<uint32_t> colours;
    for (const uint8_t r : levels)
        for (const uint8_t g : levels)
            for (const uint8_t b : levels)
                colours.push_back(0xff000000U | uint32_t(b) << 16 | uint32_t(g) << 8 | r);
    Pair pair;
    for (const uint32_t source : colours)
        for (const uint32_t backdrop : colours)
            appendPair(pair, source, backdrop);
    return pair;
}

// Pairs over opaque backdrops whose value in `mode` at `opacity` lies within
// a hundredth of a half on some channel (a grey over an odd sum sits on
// one), each in a run of sixteen with pairs drawn at random, so the float
// lanes meet them among lanes they could round alone.
Pair nearHalves(M mode, double opacity, bool opaqueSources)
{
    std::mt19937 random(4);
    const auto drawn = [&] {
        return opaqueSources ? random() | 0xff000000U : premultipliedPixel(random, int(1 + random() % 255));
    };
    const auto straight = [](uint32_t p) {
        const double alpha = (p >> 24) / 255.0;
        return BlendRGB{(p & 0xff) / 255.0 / alpha, (p >> 8 & 0xff) / 255.0 / alpha, (p >> 16 & 0xff) / 255.0 / alpha};
    };
    const auto nearHalf = [](double scaled) { return std::abs(scaled - std::floor(scaled) - 0.5) < 0.01; };
    Pair pair;
    for (int found = 0; found < 1 << 13;) {
        uint32_t s = drawn();
        uint32_t b = random() | 0xff000000U;
        if (random() % 4 == 0) { // a grey on one side
            const uint32_t grey = (random() % ((s >> 24) + 1)) * 0x010101U;
            random() % 2 ? s = (s & 0xff000000U) | grey : b = 0xff000000U | (random() & 0xff) * 0x010101U;
        }
        const BlendRGB cb = straight(b);
        const BlendRGB v = blendPixel(mode, cb, straight(s));
        const double a = opacity * (s >> 24) / 255.0;
        if (!nearHalf((cb.red + a * (v.red - cb.red)) * 255) && !nearHalf((cb.green + a * (v.green - cb.green)) * 255)
            && !nearHalf((cb.blue + a * (v.blue - cb.blue)) * 255))
            continue;
        const int at = int(random() % 16);
        for (int i = 0; i < 16; ++i)
            i == at ? appendPair(pair, s, b) : appendPair(pair, drawn(), random() | 0xff000000U);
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
// ends with pixels it leaves to the per-pixel loop; with normal's weights
// where `weighted` (hue below full opacity takes another form without).
std::vector<uint8_t> wide(const ImageEditorBlendRows& rows, M mode, double opacity, Lanes lanes, const Pair& pair,
                          bool weighted)
{
    std::vector<uint8_t> result = pair.backdrop;
    const int count = int(result.size() / 4);
    constexpr int rowLength = 1021;
    for (int start = 0; start < count; start += rowLength) {
        uint8_t* b = result.data() + 4 * start;
        const uint8_t* s = pair.source.data() + 4 * start;
        const int length = std::min(rowLength, count - start);
        const int done = ImageEditorHslBlendKernel::blendLeadingPixels(mode, b, s, length, opacity,
                                                                       weighted ? rows.modeWeights() : nullptr, lanes);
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
    if (ImageEditorHslBlendKernel::blendLeadingPixels(M::hue, probe, opaque, 8, 1, nullptr, lanes) == 0)
        GTEST_SKIP() << "this processor lacks these lanes";

    struct Table {
        const char* name;
        Pair pair;
        std::vector<double> opacities;
        std::vector<M> modes = {M::hue, M::saturation, M::color, M::luminosity};
        bool weighted = true;
    };
    std::vector<Table> tables;
    tables.push_back({"every alpha pair", hslBlendLanesEveryAlphaPair(), {1.0, 0.5, 0.37, 1 / 255.0}});
    tables.push_back({"opaque runs", opaqueRuns(), {1.0, 0.5, 0.37, 1 / 255.0}});
    tables.push_back({"random opaque pairs", overOpaqueBackdrops(true), {1.0, 0.7}});
    tables.push_back({"opaque extremes without normal's weights", opaqueExtremes(), {0.7}, {M::hue}, false});
    tables.push_back({"random sources over opaque backdrops", overOpaqueBackdrops(false), {1.0, 0.7}});
    tables.push_back({"opaque extremes", opaqueExtremes(), {1.0, 0.7}});
    tables.push_back({"clear runs over opaque backdrops", clearRunsOverOpaque(), {1.0, 0.7}});
    for (const M mode : {M::hue, M::saturation, M::color, M::luminosity}) {
        tables.push_back({"opaque near halves", nearHalves(mode, 1, true), {1.0}, {mode}});
        tables.push_back({"opaque near halves at 70 %", nearHalves(mode, 0.7, true), {0.7}, {mode}});
        if (mode == M::hue)
            tables.push_back({"opaque near halves at 70 % without normal's weights",
                              nearHalves(mode, 0.7, true),
                              {0.7},
                              {mode},
                              false});
        tables.push_back({"near halves over opaque backdrops", nearHalves(mode, 1, false), {1.0}, {mode}});
    }
    for (const auto& [name, pair, opacities, modes, weighted] : tables) {
        for (const M mode : modes) {
            for (const double opacity : opacities) {
                SCOPED_TRACE(testing::Message() << name << ", mode " << int(mode) << ", opacity " << opacity);
                const ImageEditorBlendRows rows(mode, opacity, qint64(pair.source.size() / 4));
                const std::vector<uint8_t> expected = perPixel(rows, pair);
                const std::vector<uint8_t> actual = wide(rows, mode, opacity, lanes, pair, weighted);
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
