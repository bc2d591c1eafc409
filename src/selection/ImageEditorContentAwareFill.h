#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// Fills the selected pixels of one layer buffer with colours of its
// unselected pixels. Buffers are W × H × 4 premultiplied RGBA bytes, rows
// from the top; coverage is one byte per pixel (0 = unselected).
namespace ImageEditorContentAwareFill {

// Premultiplied channel means on the byte scale.
struct MeanColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    friend bool operator==(const MeanColor&, const MeanColor&) = default;
};

inline constexpr int sampleThreshold = 12;

// clamp(floor(max(W, H) / 4), 8, 48).
[[nodiscard]] int searchRadius(int width, int height);

// The mean of the unselected pixels with some alpha; nothing when there is
// none or a buffer does not match the size.
[[nodiscard]] std::optional<MeanColor> unselectedMeanColor(std::span<const std::uint8_t> samples,
                                                           std::span<const std::uint8_t> coverage, int width,
                                                           int height);

// The filled buffer: each covered pixel takes the mean colour, or with
// `adaptsColor` the distance-weighted mean of the nearest samples found in
// square rings up to `radius`, composited with its coverage times
// `opacity` in `mode`. Samples come only from `samples`, so the fill order
// does not matter. Nothing when a buffer does not match the size.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> filledBytes(std::span<const std::uint8_t> samples,
                                                                   std::span<const std::uint8_t> coverage,
                                                                   int width, int height, ImageEditorBlendMode mode,
                                                                   bool adaptsColor, double opacity,
                                                                   const MeanColor& mean, int radius);

} // namespace ImageEditorContentAwareFill

} // namespace nilt
