// What the blend rows' tests share: the pixel pairs they run and the checks
// of a row against the per-pixel formula.
#pragma once

#include "BlendReference.h"
#include "TestImages.h"

#include "render/ImageEditorBlendRows.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace nilt::blendRowChecks {

using M = ImageEditorBlendMode;
using reference::Pixel;
using testimages::describe;

// Colour bytes worth checking under an alpha: the ends, the middle, next to
// the alpha, and an invalid byte above it.
inline std::vector<int> edgeBytes(int alpha)
{
    const std::set<int> values{0, 1, alpha / 2, std::max(0, alpha - 1), alpha, std::min(255, alpha + 1), 255};
    return {values.begin(), values.end()};
}

// Every pair of colour bytes over an opaque backdrop under an opaque source,
// the three channels of each side running apart so every channel meets
// every byte of the other side.
struct PixelPairs {
    std::vector<Pixel> backdrop;
    std::vector<Pixel> source;
};
inline PixelPairs everyOpaquePair()
{
    PixelPairs pairs;
    for (int b = 0; b < 256; ++b) {
        for (int s = 0; s < 256; ++s) {
            pairs.backdrop.push_back({uint8_t(b), uint8_t(255 - b), uint8_t(b ^ 0x5A), 255});
            pairs.source.push_back({uint8_t(s), uint8_t(s ^ 0xA5), uint8_t(255 - s), 255});
        }
    }
    return pairs;
}

inline const int someAlphas[] = {0, 1, 2, 3, 64, 127, 128, 129, 200, 253, 254, 255};
// The last two too faint for the narrow forms of the whole-number kernel,
// the first of them for any float form too, the second (0.2 %) with the
// rounded one only, so the kernels' opaque groups take their wide form
// beside it; 3 / 255 where the float form's value is truncated, 128 / 255
// where it takes two multiply-adds and is rounded.
inline constexpr double faint = 0.0030115501874531363;
inline constexpr double faintRounded = 0.002;
inline constexpr double truncatedByte = 3.0 / 255;
inline constexpr double roundedByte = 128.0 / 255;
inline const double opacities[] = {1.0, 0.5, 0.3, roundedByte, 1.0 / 3, truncatedByte, faint, faintRounded};

// Runs the row kernel over pixel pairs and compares every result with the
// reference.
template <typename Kernel, typename Reference>
void expectRowMatches(const std::vector<Pixel>& backdrop, const std::vector<Pixel>& source, Kernel&& kernel,
                      Reference&& expected, const std::string& label)
{
    std::vector<Pixel> out = backdrop;
    kernel(reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(source.data()), int(out.size()), 0);
    // Rows of seven pixels go through the narrower vector path and the
    // scalar tail as well; they must agree with the long row.
    std::vector<Pixel> chunked = backdrop;
    for (size_t start = 0; start < chunked.size(); start += 7) {
        kernel(reinterpret_cast<uint8_t*>(chunked.data() + start),
               reinterpret_cast<const uint8_t*>(source.data() + start),
               int(std::min<size_t>(7, chunked.size() - start)), int(start));
    }
    EXPECT_TRUE(chunked == out) << label << ": short rows differ from one long row";
    int failures = 0;
    for (size_t i = 0; i < out.size() && failures < 5; ++i) {
        const Pixel want = expected(backdrop[i], source[i], int(i));
        if (out[i] != want) {
            ++failures;
            ADD_FAILURE() << label << " backdrop " << describe(backdrop[i]) << " source " << describe(source[i])
                          << " expected " << describe(want) << " got " << describe(out[i]);
        }
    }
}

inline void expectModeRowMatches(M mode, double opacity, qint64 pixelCountHint, const std::vector<Pixel>& backdrop,
                                 const std::vector<Pixel>& source)
{
    const ImageEditorBlendRows rows(mode, opacity, pixelCountHint);
    const auto expected = [&](Pixel b, Pixel s, int i) {
        return mode == M::normal ? reference::normal(b, s, opacity) : reference::composite(mode, b, s, opacity, i, 0);
    };
    const std::string label = QStringLiteral("%1 at %2%3")
                                  .arg(toString(mode))
                                  .arg(opacity)
                                  .arg(pixelCountHint > 1000 ? " (table)" : "")
                                  .toStdString();
    expectRowMatches(
        backdrop, source, [&](uint8_t* b, const uint8_t* s, int n, int x) { rows.blendRow(b, s, n, x, 0); }, expected,
        label);
    // Normal's own rows for a canvas of valid pixels (the other modes have
    // one form; pass-through on a layer takes normal's), over the valid
    // backdrops.
    if (mode != M::normal && mode != M::passThrough)
        return;
    std::vector<Pixel> validBackdrop;
    std::vector<Pixel> validSource;
    for (std::size_t i = 0; i < backdrop.size(); ++i) {
        if (std::max({backdrop[i][0], backdrop[i][1], backdrop[i][2]}) <= backdrop[i][3]) {
            validBackdrop.push_back(backdrop[i]);
            validSource.push_back(source[i]);
        }
    }
    expectRowMatches(
        validBackdrop, validSource,
        [&](uint8_t* b, const uint8_t* s, int n, int x) { rows.blendRowOntoValid(b, s, n, x, 0); }, expected,
        label + ", onto valid");
}

} // namespace nilt::blendRowChecks
