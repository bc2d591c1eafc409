/*
 * Blends one grey tone into 8-bit mask bytes: over a whole buffer, at a single position, or
 * through the alpha of a rendered pattern. The entry points deal with opacity and sizes first,
 * then hand each byte and its position to blendedTone for the arithmetic. The buffer versions work
 * on a copy, so the caller's bytes stay as they were. A separate helper moves pattern offsets into
 * a layer's frame.
 */
#include "render/selection/ImageEditorQuickMaskFillCompositor.h"

#include "document/adjustments/ImageEditorFillRendering.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "pixels/PixelMath.h"
#include "platform/PixelWorkCount.h"
#include "render/ImageEditorBlendModeMath.h"
#include "render/ImageEditorDissolvePattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt {
namespace {

std::uint8_t blendedTone(std::uint8_t backdrop, std::uint8_t tone, ImageEditorBlendMode mode, qint64 x, qint64 y,
                         double opacity)
{
    if (mode == ImageEditorBlendMode::dissolve) {
        // Full opacity is tested first, so it takes the tone whatever threshold this position has.
        if (opacity >= 1 || opacity > dissolveValue(std::uint64_t(x), std::uint64_t(y)))
            return tone;
        return backdrop;
    }
    const double b = backdrop / 255.0;
    const double t = tone / 255.0;
    // The grey passes through the colour blend as three equal channels, so one channel is enough
    // to read back. A blend result of 1 over backdrop 0 at opacity 0.25 then mixes to 0.25.
    const double r = blendPixel(mode, BlendRGB{b, b, b}, BlendRGB{t, t, t}).red;
    return PixelMath::byteFromUnit(r * opacity + b * (1 - opacity));
}

} // namespace

std::vector<std::uint8_t> ImageEditorQuickMaskFillCompositor::composite(std::span<const std::uint8_t> bytes,
                                                                        qint64 width, std::uint8_t tone,
                                                                        ImageEditorBlendMode mode, double opacity)
{
    countPixelsWorked(std::int64_t(bytes.size()));
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    if (!(opacity > 0) || width < 1)
        return out;
    const double o = std::min(opacity, 1.0);
    // At width 10, index 23 is position (3, 2); a last row shorter than the width still works.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = blendedTone(out[i], tone, mode, qint64(i) % width, qint64(i) / width, o);
    return out;
}

std::uint8_t ImageEditorQuickMaskFillCompositor::compositePixel(std::uint8_t backdrop, std::uint8_t tone,
                                                                ImageEditorBlendMode mode, qint64 x, qint64 y,
                                                                double opacity)
{
    if (!(opacity > 0))
        return backdrop;
    return blendedTone(backdrop, tone, mode, x, y, opacity);
}

std::optional<std::vector<std::uint8_t>>
ImageEditorQuickMaskFillCompositor::compositePattern(std::span<const std::uint8_t> bytes, qint64 width, qint64 height,
                                                     std::uint8_t tone, const ImageEditorPatternFillContent& pattern,
                                                     ImageEditorBlendMode mode, double opacity)
{
    // Dividing the limit by height, already known to be at least 1, bounds the area without an
    // overflowing product and keeps both int casts below in range.
    if (width < 1 || height < 1 || width > std::numeric_limits<int>::max() / height
        || qint64(bytes.size()) != width * height)
        return std::nullopt;
    countPixelsWorked(width * height);
    const PlatformImage tile = renderImage(normalized(pattern), false, double(width), double(height));
    if (!tile.hasBitmap())
        return std::nullopt;
    const std::optional<std::vector<std::uint8_t>> rgba =
        ImageEditorRGBAImage::premultipliedBytes(tile, int(width), int(height));
    if (!rgba)
        return std::nullopt;
    // NaN counts as full opacity here, while composite leaves the bytes unchanged for it.
    const double op = std::isnan(opacity) ? 1.0 : std::clamp(opacity, 0.0, 1.0);
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    for (qint64 i = 0; i < width * height; ++i) {
        // Only the pattern's alpha counts, not its colours: alpha 51 at opacity 0.5 gives coverage
        // 0.1.
        const double c = (*rgba)[std::size_t(4 * i + 3)] / 255.0 * op;
        if (!(c > 0))
            continue;
        out[std::size_t(i)] = blendedTone(out[std::size_t(i)], tone, mode, i % width, i / width, c);
    }
    return out;
}

ImageEditorPatternFillContent
ImageEditorSelectionPatternAlignment::alignedContent(const ImageEditorPatternFillContent& pattern,
                                                     bool alignsWithCanvas, const QRectF& layerFrame)
{
    ImageEditorPatternFillContent q = normalized(pattern);
    if (alignsWithCanvas) {
        // fmod keeps the sign of its first argument: offset 10, frame left 250 and scale 100 give
        // -40.
        q.offsetX = std::fmod(q.offsetX - layerFrame.left(), q.scale);
        q.offsetY = std::fmod(q.offsetY - layerFrame.top(), q.scale);
    }
    return q;
}

} // namespace nilt
