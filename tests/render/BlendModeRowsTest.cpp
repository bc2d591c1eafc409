// The blend modes whose rows have forms of their own beside the shared
// kernels (darker and lighter colour, soft light and divide, dissolve),
// checked against the per-pixel formula in every width the processor has.
#include "BlendRowChecks.h"

#include "render/ImageEditorColourPickRows.h"
#include "render/ImageEditorDissolveRows.h"
#include "render/ImageEditorOpacityWeights.h"
#include "render/ImageEditorSoftLightDivideKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using namespace blendRowChecks;

// Darker and lighter colour pick over an opaque backdrop in whole numbers:
// every pair of bytes, and the ties of luma, where only the doubles decide,
// between different colours (opaque and semi-transparent sources) and
// between a source and the very backdrop under it; beside them the pixels
// whose backdrop is not opaque, in one row so each group meets the others.
TEST(BlendRows, DarkerAndLighterColourMatchFormulaOnEveryPairAndOnTies)
{
    auto [backdrop, source] = everyOpaquePair();
    // Colours whose whole-number lumas (2126 r + 7152 g + 722 b) are equal.
    std::vector<int> firstOfLuma(2550001, -1);
    int ties = 0;
    for (int r = 0; r < 256 && ties < 3000; r += 3) {
        for (int g = 0; g < 256; g += 5) {
            for (int bl = 0; bl < 256; ++bl) {
                const int colour = r << 16 | g << 8 | bl;
                int& first = firstOfLuma[std::size_t(2126 * r + 7152 * g + 722 * bl)];
                if (first < 0) {
                    first = colour;
                    continue;
                }
                const Pixel a{uint8_t(first >> 16), uint8_t(first >> 8), uint8_t(first), 255};
                const Pixel c{uint8_t(r), uint8_t(g), uint8_t(bl), 255};
                backdrop.insert(backdrop.end(), {a, c});
                source.insert(source.end(), {c, a});
                ++ties;
            }
        }
    }
    ASSERT_GT(ties, 100);
    for (int v = 0; v < 256; ++v) {
        // The source is the backdrop, and over a transparent or half-covered
        // copy of itself.
        const Pixel same{uint8_t(v), uint8_t(255 - v), uint8_t(v / 2), 255};
        backdrop.insert(backdrop.end(), {same, {0, 0, 0, 0}, {uint8_t(v / 2), 0, uint8_t(v / 4), 128}});
        source.insert(source.end(), {same, same, same});
        // Greys at alpha As whose straight value g × As / 255 ties an opaque
        // grey g, and one above and below it.
        for (const int as : {51, 85, 170}) {
            const int grey = v / (255 / as) * (255 / as);
            const int s = grey * as / 255;
            for (const int d : {-1, 0, 1}) {
                const uint8_t shown = uint8_t(std::clamp(s + d, 0, as));
                backdrop.push_back({uint8_t(grey), uint8_t(grey), uint8_t(grey), 255});
                source.push_back({shown, shown, shown, uint8_t(as)});
            }
        }
    }
    // Semi-transparent sources kept over black and white, and the next 256
    // pixels clear over grey: nothing of the first run may show in the
    // second, where the kernel takes rows in runs of that length.
    backdrop.resize((backdrop.size() + 255) / 256 * 256, Pixel{0, 0, 0, 255});
    source.resize(backdrop.size(), Pixel{0, 0, 0, 0});
    for (int i = 0; i < 256; ++i) {
        const uint8_t backdropByte = (i / 4) % 2 ? 255 : 0;
        backdrop.push_back({backdropByte, backdropByte, backdropByte, 255});
        source.push_back({100, 90, 80, 128});
    }
    for (int i = 0; i < 256; ++i) {
        backdrop.push_back({128, 128, 128, 255});
        source.push_back({0, 0, 0, 0});
    }
    for (const M mode : {M::darkerColor, M::lighterColor}) {
        for (const double opacity : {1.0, 0.7}) {
            expectModeRowMatches(mode, opacity, 1, backdrop, source);
            expectModeRowMatches(mode, opacity, qint64(1) << 20, backdrop, source);
        }
    }
    // The narrower picks this processor may not choose; the formula's
    // pixels are the reference's, so only the pick is on trial.
    static M formulaMode;
    static double formulaOpacity;
    const ImageEditorColourPickRows::FormulaPixel formula = [](uint8_t* b, const uint8_t* s, double) {
        const Pixel out =
            reference::composite(formulaMode, {b[0], b[1], b[2], b[3]}, {s[0], s[1], s[2], s[3]}, formulaOpacity);
        std::copy(out.begin(), out.end(), b);
    };
    using ImageEditorColourPickRows::Lanes;
    for (const Lanes lanes : {Lanes::sse41, Lanes::plain}) {
        if (lanes == Lanes::sse41 && !__builtin_cpu_supports("sse4.1"))
            continue;
        for (const M mode : {M::darkerColor, M::lighterColor}) {
            // Below full opacity normal's kernel blends what the pick keeps
            // with the weights and, as for a small layer, without them.
            for (const auto& [opacity, withWeights] :
                 {std::pair(1.0, false), std::pair(0.7, true), std::pair(0.7, false)}) {
                formulaMode = mode;
                formulaOpacity = opacity;
                const ImageEditorOpacityWeights weights = ImageEditorOpacityWeights::of(opacity);
                const ImageEditorColourPickRows::Row row{mode == M::darkerColor, opacity,
                                                         withWeights ? &weights : nullptr, formula, lanes};
                expectRowMatches(
                    backdrop, source,
                    [&](uint8_t* b, const uint8_t* s, int n, int) {
                        ImageEditorColourPickRows::blendRow(b, s, n, row);
                    },
                    [&](Pixel b, Pixel s, int) { return reference::composite(mode, b, s, opacity); },
                    QStringLiteral("%1 at %2%4, %3 lanes")
                        .arg(toString(mode))
                        .arg(opacity)
                        .arg(lanes == Lanes::sse41 ? "SSE4.1" : "no")
                        .arg(withWeights ? " with the weights" : "")
                        .toStdString());
            }
        }
    }
}

// Whether the processor runs soft light's and divide's kernel in `lanes`:
// it takes a group of opaque pairs there.
bool softLightDivideKernelRunsAt(M mode, ImageEditorSoftLightDivideKernel::Lanes lanes)
{
    const std::vector<Pixel> opaque(8, Pixel{0, 0, 0, 255});
    std::vector<Pixel> probed = opaque;
    return ImageEditorSoftLightDivideKernel::blendLeadingPixels(mode, probed[0].data(), opaque[0].data(), 8, 1, nullptr,
                                                                nullptr, lanes)
           > 0;
}

// Soft light and divide in each width of their kernel the processor has, over
// every opaque pair, over semi-transparent pixels with bytes above their
// alpha and under every source byte of some alphas over opaque backdrops
// (and each such pair whose soft light at full opacity lies near a half), at
// opacities with and without halves, reading opaque groups (and the lanes the
// floats leave) from the table and working them out in doubles: rows of an
// odd length, so groups start anywhere and each leaves its last pixels to the
// per-pixel loop.
TEST(BlendRows, SoftLightAndDivideMatchFormulaInEveryWidth)
{
    using Lanes = ImageEditorSoftLightDivideKernel::Lanes;
    auto [backdrop, source] = everyOpaquePair();
    for (const int as : someAlphas) {
        for (const int ab : someAlphas) {
            for (const int s : edgeBytes(as)) {
                for (const int b : edgeBytes(ab)) {
                    // A clear source leaves a valid backdrop as it is, and
                    // is not put over any other.
                    if (as == 0 && b > ab)
                        continue;
                    backdrop.push_back(
                        {uint8_t(b), uint8_t(std::min(b, ab) / 2), uint8_t(ab - std::min(b, ab)), uint8_t(ab)});
                    source.push_back(
                        {uint8_t(s), uint8_t(as - std::min(s, as)), uint8_t(std::min(s, as) / 3), uint8_t(as)});
                }
            }
        }
    }
    // Every source byte of an alpha (and a little above it) over every opaque
    // backdrop byte, where the float forms weigh the source by its alpha.
    for (const int as : someAlphas) {
        if (as == 255)
            continue;
        for (int s = 0; s <= as + 2; ++s) {
            for (int b = 0; b < 256; ++b) {
                backdrop.push_back({uint8_t(b), uint8_t(255 - b), uint8_t(b * 7), 255});
                source.push_back({uint8_t(s), uint8_t(as - std::min(s, as)), uint8_t(s / 2), uint8_t(as)});
            }
        }
    }
    // Every backdrop byte under every source byte of the darker side in all
    // three channels at once, which the pairs above never have.
    for (int b = 0; b < 256; ++b) {
        for (int s = 0; s < 128; ++s) {
            backdrop.push_back({uint8_t(b), uint8_t(255 - b), uint8_t(b ^ 0x5A), 255});
            source.push_back({uint8_t(s), uint8_t(s ^ 0x25), uint8_t(127 - s), 255});
        }
    }
    // Every backdrop byte under every semi-transparent source byte whose soft
    // light at full opacity lies within 1.5e-4 of a half: one in 580 of
    // them, where the float forms' margin alone decides between their own
    // byte and the formula's.
    for (int as = 1; as < 255; ++as) {
        for (int s = 0; s <= as; ++s) {
            for (int b = 0; b < 256; ++b) {
                const double cb = b / 255.0;
                const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
                const double g = 2 * s <= as ? b * (1 - cb) : 255 * d - b;
                const double value = b + (2 * s - as) * g / 255;
                if (std::abs(value - std::floor(value) - 0.5) < 1.5e-4) {
                    backdrop.push_back({uint8_t(b), uint8_t(b), uint8_t(b), 255});
                    source.push_back({uint8_t(s), uint8_t(s), uint8_t(s), uint8_t(as)});
                }
            }
        }
    }
    int widths = 0;
    for (const Lanes lanes : {Lanes::sse41, Lanes::four, Lanes::eight}) {
        if (!softLightDivideKernelRunsAt(M::divide, lanes))
            continue;
        ++widths;
        for (const M mode : {M::softLight, M::divide}) {
            // Without FMA divide's whole B takes the unfused forms: truncated
            // from the float's bits at 70 %, truncated at 3 / 255, rounded
            // at 128 / 255; the faint one has none.
            for (const double opacity : {1.0, 0.7, 0.5, roundedByte, 0.3, truncatedByte, faint}) {
                const ImageEditorOpacityWeights weights = ImageEditorOpacityWeights::of(opacity);
                // The table comes with the weights, as in the rows; the
                // weights alone send the float forms' unsure lanes to the
                // doubles.
                for (const auto& [withTable, withWeights] : {std::pair{false, false}, {false, true}, {true, true}}) {
                    const ImageEditorBlendRows rows(mode, opacity, withTable ? qint64(1) << 20 : 1);
                    const uint8_t* table = withTable ? rows.opaqueTable() : nullptr;
                    ASSERT_EQ(table != nullptr, withTable);
                    // Exact weights, whose float forms the kernel picks
                    // for its lanes: rounded with FMA, unfused (rounded or
                    // truncated) with SSE4.1 alone.
                    const ImageEditorOpacityWeights* given = withWeights && weights.exact ? &weights : nullptr;
                    const auto kernel = [&](uint8_t* b, const uint8_t* s, int n, int x) {
                        for (int start = 0; start < n; start += 1021) {
                            const int length = std::min(1021, n - start);
                            const int done = ImageEditorSoftLightDivideKernel::blendLeadingPixels(
                                mode, b + 4 * start, s + 4 * start, length, opacity, table, given, lanes);
                            rows.blendRow(b + 4 * (start + done), s + 4 * (start + done), length - done,
                                          x + start + done, 0);
                        }
                    };
                    const auto expected = [&](Pixel b, Pixel s, int i) {
                        return reference::composite(mode, b, s, opacity, i, 0);
                    };
                    expectRowMatches(backdrop, source, kernel, expected,
                                     QStringLiteral("%1 at %2 in width %3%4%5")
                                         .arg(toString(mode))
                                         .arg(opacity)
                                         .arg(int(lanes))
                                         .arg(withTable ? " (table)" : "")
                                         .arg(given ? " (weights)" : "")
                                         .toStdString());
                }
            }
        }
    }
    EXPECT_GT(widths, 0);
}

// Soft light at full opacity over every opaque backdrop byte under every
// alpha and every source byte: on the darker side (2s ≤ As) in all three
// channels at once, where the float forms take their byte from a whole
// number's quotient and never check how far it lies from a half, with a
// clear source among them every few pixels, which keeps its backdrop in
// such a group; then on the lighter side. With SSE4.1 the table's two
// halves give these bytes by 2s − As alone, whatever the alpha.
TEST(BlendRows, SoftLightMatchesFormulaOnEverySourceAtFullOpacityInEveryWidth)
{
    using Lanes = ImageEditorSoftLightDivideKernel::Lanes;
    std::vector<Pixel> backdrop;
    std::vector<Pixel> source;
    for (int as = 1; as < 255; ++as) {
        for (int s = 0; 2 * s <= as; ++s) {
            for (int b = 0; b < 256; ++b) {
                backdrop.push_back({uint8_t(b), uint8_t(255 - b), uint8_t(b ^ 0x5A), 255});
                source.push_back({uint8_t(s), uint8_t(as / 2 - s), uint8_t(s / 2), uint8_t(as)});
                if (b % 9 == 4) {
                    backdrop.push_back({uint8_t(b / 2), uint8_t(b), uint8_t(255 - b), 255});
                    source.push_back({0, 0, 0, 0});
                }
            }
        }
        for (int s = as / 2 + 1; s <= as; ++s) {
            for (int b = 0; b < 256; ++b) {
                backdrop.push_back({uint8_t(b), uint8_t(255 - b), uint8_t(b ^ 0x5A), 255});
                source.push_back({uint8_t(s), uint8_t(s), uint8_t(s), uint8_t(as)});
            }
        }
    }
    int widths = 0;
    for (const Lanes lanes : {Lanes::sse41, Lanes::four, Lanes::eight}) {
        if (!softLightDivideKernelRunsAt(M::softLight, lanes))
            continue;
        ++widths;
        for (const bool withTable : {false, true}) {
            const ImageEditorBlendRows rows(M::softLight, 1, withTable ? qint64(1) << 20 : 1);
            const uint8_t* table = withTable ? rows.opaqueTable() : nullptr;
            ASSERT_EQ(table != nullptr, withTable);
            const auto kernel = [&](uint8_t* b, const uint8_t* s, int n, int x) {
                const int done = ImageEditorSoftLightDivideKernel::blendLeadingPixels(M::softLight, b, s, n, 1, table,
                                                                                      nullptr, lanes);
                rows.blendRow(b + 4 * done, s + 4 * done, n - done, x + done, 0);
            };
            const auto expected = [](Pixel b, Pixel s, int) { return reference::composite(M::softLight, b, s, 1); };
            expectRowMatches(
                backdrop, source, kernel, expected,
                QStringLiteral("width %1%2").arg(int(lanes)).arg(withTable ? " (table)" : "").toStdString());
        }
    }
    EXPECT_GT(widths, 0);
}

// Dissolve's pattern steps along the row from wherever it starts: rows at
// columns and lines far from the origin (a pattern read from the row's own
// start, or a step lost between groups of pixels, shows other pixels), cut
// into pieces that start the wide groups at every offset and leave tails.
TEST(BlendRows, DissolveMatchesFormulaAtEveryPlaceAndCut)
{
    // The rows show a pixel whose step is below its alpha's threshold: the
    // thresholds sit on the very edge of the doubles' test, where a pattern
    // shows one pixel in 65536 too many or too few.
    for (const double opacity : {1.0, 0.7, 0.5, 1.0 / 3, faint}) {
        const ImageEditorDissolveRows::Thresholds thresholds = ImageEditorDissolveRows::thresholdsAt(opacity);
        for (int alpha = 0; alpha < 256; ++alpha) {
            const double e = opacity * (alpha / 255.0);
            const uint32_t t = thresholds[std::size_t(alpha)];
            if (e >= 1) {
                EXPECT_EQ(t, 65536u) << opacity << " alpha " << alpha;
                continue;
            }
            EXPECT_TRUE(t == 0 || double(t - 1) / 65535.0 < e) << opacity << " alpha " << alpha;
            EXPECT_FALSE(double(t) / 65535.0 < e) << opacity << " alpha " << alpha;
        }
    }

    std::vector<Pixel> backdrop;
    std::vector<Pixel> source;
    for (const int as : {0, 1, 2, 64, 127, 128, 200, 254, 255, 255, 255}) {
        for (const int ab : {0, 1, 128, 254, 255}) {
            for (int s = 0; s <= 255; s += 51) {
                backdrop.push_back({uint8_t(ab / 3), uint8_t(ab), uint8_t(ab / 2), uint8_t(ab)});
                source.push_back({uint8_t(std::min(s, as)), uint8_t(s), uint8_t(as / 2), uint8_t(as)});
            }
        }
    }
    const int places[][2] = {{0, 0}, {1, 0}, {0, 1}, {13, 7}, {4093, 4095}, {-37, -2}, {1 << 20, 123457}};
    // The rows as the processor runs them, onto any backdrop and onto a
    // valid one, and the four-pixel groups of processors without AVX2 alone.
    enum class Way { rows, rowsOntoValid, fourAtATime };
    for (const double opacity : {1.0, 0.7, faint}) {
        const ImageEditorBlendRows rows(M::dissolve, opacity, 1);
        const ImageEditorDissolveRows::Thresholds thresholds = ImageEditorDissolveRows::thresholdsAt(opacity);
        for (const auto& [x, y] : places) {
            for (const int piece : {int(source.size()), 1, 7, 8, 29}) {
                for (const Way way : {Way::rows, Way::rowsOntoValid, Way::fourAtATime}) {
                    std::vector<Pixel> out = backdrop;
                    for (int start = 0; start < int(out.size()); start += piece) {
                        const int n = std::min<int>(piece, int(out.size()) - start);
                        uint8_t* b = reinterpret_cast<uint8_t*>(out.data() + start);
                        const uint8_t* s = reinterpret_cast<const uint8_t*>(source.data() + start);
                        if (way == Way::fourAtATime)
                            ImageEditorDissolveRows::blendRowFourAtATime(b, s, n, x + start, y, thresholds);
                        else if (way == Way::rowsOntoValid)
                            rows.blendRowOntoValid(b, s, n, x + start, y);
                        else
                            rows.blendRow(b, s, n, x + start, y);
                    }
                    int failures = 0;
                    for (std::size_t i = 0; i < out.size() && failures < 3; ++i) {
                        const Pixel want =
                            reference::composite(M::dissolve, backdrop[i], source[i], opacity, x + int(i), y);
                        if (out[i] != want) {
                            ++failures;
                            ADD_FAILURE() << "dissolve at " << opacity << " from (" << x << ", " << y
                                          << ") in pieces of " << piece << " (way " << int(way) << "), pixel " << i
                                          << " backdrop " << describe(backdrop[i]) << " source " << describe(source[i])
                                          << " expected " << describe(want) << " got " << describe(out[i]);
                        }
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace nilt
