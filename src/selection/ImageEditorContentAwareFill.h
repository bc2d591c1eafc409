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
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
filledBytes(std::span<const std::uint8_t> samples, std::span<const std::uint8_t> coverage, int width, int height,
            ImageEditorBlendMode mode, bool adaptsColor, double opacity, const MeanColor& mean, int radius);

// A rectangle of a layer's pixels: columns [left, left + width), rows
// [top, top + height).
struct PixelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The same mean for a layer whose coverage is 0 outside `box` and
// `boxCoverage` (box.width × box.height) inside it, read from the layer's
// bytes where they are. Nothing as above, or when the box is not inside the
// layer.
[[nodiscard]] std::optional<MeanColor> unselectedMeanColor(std::span<const std::uint8_t> samples, int width, int height,
                                                           const PixelBox& box,
                                                           std::span<const std::uint8_t> boxCoverage);

// The pixels of `box` from the buffer filledBytes gives a layer whose
// coverage is 0 outside `box` (box.width × box.height × 4 bytes): they are
// the only ones it changes. Only the samples within `radius` of the box are
// read, so the cost is the box's. `mean` is needed only when a pixel takes
// it: without adaptation, or where no sample lies within `radius`. Nothing
// when a buffer does not match its size, the box is not inside the layer,
// or a pixel takes the mean and `mean` is none (the caller may then find
// the mean and ask again).
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
filledBoxBytes(std::span<const std::uint8_t> samples, int width, int height, const PixelBox& box,
               std::span<const std::uint8_t> boxCoverage, ImageEditorBlendMode mode, bool adaptsColor, double opacity,
               const std::optional<MeanColor>& mean, int radius);

} // namespace ImageEditorContentAwareFill

} // namespace nilt
