#pragma once

#include <QRectF>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

// Flips, quarter turns and scaling of the covered pixels of one buffer
// (premultiplied RGBA rows, one coverage byte a pixel): the covered pixels
// are cut (each keeps its uncovered share) and a transformed copy of them,
// read from before the cut, is composited back weighted by coverage. All
// work stays inside the coverage's bounding box. Nothing for buffers of the
// wrong length or no coverage.
namespace ImageEditorPixelSelectionTransform {

// Mirrors about the centre of the coverage box.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> flippedPixels(std::span<const std::uint8_t> pixels,
                                                                     std::span<const std::uint8_t> coverage, int width,
                                                                     int height, bool horizontal);
// Turns about the coverage box's top-left pixel: 1 clockwise, 2 a half
// turn, 3 (or −1) counter-clockwise, taken modulo 4. Pixels turned out of
// the buffer are dropped.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> rotatedPixels(std::span<const std::uint8_t> pixels,
                                                                     std::span<const std::uint8_t> coverage, int width,
                                                                     int height, long long quarterTurns);

struct Range {
    int lower = 0;
    int upper = 0;
    friend bool operator==(const Range&, const Range&) = default;
};
// The pixels of `count` spread over [origin, origin + length) whose centres
// lie in [start, end).
[[nodiscard]] std::optional<Range> pixelRange(int count, double start, double end, double origin, double length);

// The coverage mapped from `source` onto `destination` (canvas units, the
// buffer spread over `frame`), clipped to `clip` (default: destination);
// nearest or bilinear sampling.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
transformedMask(std::span<const std::uint8_t> coverage, int width, int height, const std::optional<QRectF>& clip,
                bool nearest, const QRectF& frame, const QRectF& source, const QRectF& destination);
// The covered pixels mapped the same way, bilinear over selected
// neighbours only, laid over the cut buffer by the transformed coverage.
[[nodiscard]] std::optional<std::vector<std::uint8_t>>
transformedPixels(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> coverage,
                  std::span<const std::uint8_t> transformed, int width, int height, const QRectF& frame,
                  const QRectF& source, const QRectF& destination);

} // namespace ImageEditorPixelSelectionTransform

} // namespace nilt
