#pragma once

#include "editor/paint/ImageEditorSpongeMode.h"
#include "editor/paint/ImageEditorToneRange.h"
#include "platform/PlatformImage.h"

#include <QSize>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// The pixel work of the dodge, burn, sponge, blur and sharpen tools. Each
// operation is a pure function: it reads the image into a working buffer of
// W × H premultiplied RGBA bytes (W and H the point size rounded, at least
// 1), applies its effect through a coverage of W × H bytes (0 leaves a pixel
// alone, 255 applies the full effect) and answers a new image of the input's
// point size, or nothing when the image has no bitmap or the coverage does not
// fit. The input is never changed.
//
// Colour is worked on as stored, premultiplied, but a result never leaves
// a colour byte above its alpha and never touches a fully transparent pixel,
// so what comes out is still valid premultiplied data.
namespace ImageEditorRetouchKernel {

using Coverage = std::vector<std::uint8_t>;

// The working buffer's pixel size for an image: its point size rounded half
// away from zero, each side at least 1. Nothing for a size that is not finite.
[[nodiscard]] std::optional<QSize> workingSize(const PlatformImage& image);

// The image drawn without interpolation into a zeroed width × height buffer
// of `bytesPerRow` = 4 × width bytes a row. Nothing when the image has no
// bitmap or the sizes do not agree.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> rgbaPixels(const PlatformImage& image, int width, int height,
                                                                 int bytesPerRow);

// Dodge lifts and burn lowers each channel towards white or black by the
// tone range's weight of the pixel's luminance, the exposure and the
// coverage; a pulse coverage (the airbrush's resting dabs) adds its own
// strength on top. With `protectTones` only the luminance moves and the
// colour keeps its offsets from it.
[[nodiscard]] std::optional<PlatformImage> applyDodgeBurn(const PlatformImage& image, std::span<const std::uint8_t> coverage,
                                                          std::optional<std::span<const std::uint8_t>> pulseCoverage,
                                                          bool isBurn, ImageEditorToneRange range, bool protectTones,
                                                          double exposure);

// Pushes each channel away from (saturate) or towards (desaturate) the
// pixel's luminance. `vibrance` spares nearly grey pixels when desaturating
// and already saturated ones when saturating.
[[nodiscard]] std::optional<PlatformImage> applySponge(const PlatformImage& image, std::span<const std::uint8_t> coverage,
                                                       ImageEditorSpongeMode mode, bool vibrance, double strength);

// The image laid over itself processed, cut to the coverage, at `strength`
// (0...1): copy the processed image, keep it in proportion to the coverage,
// then draw it over the image at that fraction.
[[nodiscard]] std::optional<PlatformImage> maskedOverlay(const PlatformImage& image, const PlatformImage& processed,
                                                         std::span<const std::uint8_t> coverage, double strength);

// A Gaussian blur of radius max(blurRadius, 0.5) through the coverage.
[[nodiscard]] std::optional<PlatformImage> applyBlur(const PlatformImage& image, std::span<const std::uint8_t> coverage,
                                                     double strength, double blurRadius);

// Two passes of the sharpen filter at intensity `sharpenAmount` held to
// 0.1...1, through the coverage. A failed second pass keeps the first.
[[nodiscard]] std::optional<PlatformImage> applySharpen(const PlatformImage& image,
                                                        std::span<const std::uint8_t> coverage, double strength,
                                                        double sharpenAmount);

} // namespace ImageEditorRetouchKernel

} // namespace nilt
