#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorSpongeMode.h"
#include "editor/paint/ImageEditorToneRange.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QPointF>
#include <QSize>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// The pixel work of the dodge, burn, sponge, blur, sharpen and smudge tools. Each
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
[[nodiscard]] std::optional<PlatformImage> applyDodgeBurn(const PlatformImage& image,
                                                          std::span<const std::uint8_t> coverage,
                                                          std::optional<std::span<const std::uint8_t>> pulseCoverage,
                                                          bool isBurn, ImageEditorToneRange range, bool protectTones,
                                                          double exposure);

// Pushes each channel away from (saturate) or towards (desaturate) the
// pixel's luminance. `vibrance` spares nearly grey pixels when desaturating
// and already saturated ones when saturating.
[[nodiscard]] std::optional<PlatformImage> applySponge(const PlatformImage& image,
                                                       std::span<const std::uint8_t> coverage,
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
[[nodiscard]] std::optional<PlatformImage>
applySharpen(const PlatformImage& image, std::span<const std::uint8_t> coverage, double strength, double sharpenAmount);

// ---- Strokes ----------------------------------------------------------
// The tools' entry points: the samples (in the image's pixels, y down)
// become the retouch stroke coverage, then the pass above runs through it.
// Each also takes plain points, which carry no pressure and leave pressure
// control off. Nothing when the stroke has no samples.

// `pulseSamples` are the airbrush's resting pulses: each one dab of the
// pulse flow where it fell, adding to the stroke.
[[nodiscard]] std::optional<PlatformImage>
dodgedOrBurnedImage(const PlatformImage& image, const std::vector<ImageEditorBrushStrokeSample>& samples, bool isBurn,
                    ImageEditorToneRange range, bool protectTones, bool usesPressure,
                    const std::vector<ImageEditorBrushStrokeSample>& pulseSamples, double diameter, double exposure,
                    double hardness, double pressureSensitivity);
[[nodiscard]] std::optional<PlatformImage> dodgedOrBurnedImage(const PlatformImage& image,
                                                               const std::vector<QPointF>& points, bool isBurn,
                                                               ImageEditorToneRange range, bool protectTones,
                                                               const std::vector<QPointF>& pulsePoints, double diameter,
                                                               double exposure, double hardness);

[[nodiscard]] std::optional<PlatformImage> spongedImage(const PlatformImage& image,
                                                        const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                        ImageEditorSpongeMode mode, bool vibrance, bool usesPressure,
                                                        double diameter, double strength, double hardness,
                                                        double pressureSensitivity);
[[nodiscard]] std::optional<PlatformImage> spongedImage(const PlatformImage& image, const std::vector<QPointF>& points,
                                                        ImageEditorSpongeMode mode, bool vibrance, double diameter,
                                                        double strength, double hardness);

[[nodiscard]] std::optional<PlatformImage> blurredStrokeImage(const PlatformImage& image,
                                                              const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                              bool usesPressure, double diameter, double strength,
                                                              double hardness, double blurRadius,
                                                              double pressureSensitivity);
[[nodiscard]] std::optional<PlatformImage> blurredStrokeImage(const PlatformImage& image,
                                                              const std::vector<QPointF>& points, double diameter,
                                                              double strength, double hardness, double blurRadius);

[[nodiscard]] std::optional<PlatformImage>
sharpenedStrokeImage(const PlatformImage& image, const std::vector<ImageEditorBrushStrokeSample>& samples,
                     bool usesPressure, double diameter, double strength, double hardness, double sharpenAmount,
                     double pressureSensitivity);
[[nodiscard]] std::optional<PlatformImage> sharpenedStrokeImage(const PlatformImage& image,
                                                                const std::vector<QPointF>& points, double diameter,
                                                                double strength, double hardness, double sharpenAmount);

// Drags pixels along the stroke: every step between two points moves the
// picked-up pixels by that step, cut to the step's brush footprint, and
// lays them over the result at 0.86 × strength. The pick-up is the layer
// itself as it changes or, given `sampledImage`, that image (the visible
// layers), updated by each dab while the dabs land on the layer.
// `fingerPaintColor` first lays one dab of that colour at the start. Each
// step works on the brush's neighbourhood only. Nothing for fewer than two
// samples; the image itself when every step is under 0.1 pixel and no
// colour was laid.
[[nodiscard]] std::optional<PlatformImage>
smudgedImage(const PlatformImage& image, const std::vector<ImageEditorBrushStrokeSample>& samples, bool usesPressure,
             const std::optional<PlatformImage>& sampledImage, const std::optional<RGBAColor>& fingerPaintColor,
             double diameter, double strength, double hardness, double pressureSensitivity);
[[nodiscard]] std::optional<PlatformImage> smudgedImage(const PlatformImage& image, const std::vector<QPointF>& points,
                                                        const std::optional<PlatformImage>& sampledImage,
                                                        const std::optional<RGBAColor>& fingerPaintColor,
                                                        double diameter, double strength, double hardness);

} // namespace ImageEditorRetouchKernel

} // namespace nilt
