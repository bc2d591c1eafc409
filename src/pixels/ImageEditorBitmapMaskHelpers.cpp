#include "pixels/ImageEditorBitmapMaskHelpers.h"

#include "pixels/GaussianBlur.h"
#include "pixels/ImageEditorDrawingSteps.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "pixels/PixelMath.h"
#include "platform/ImageLimits.h"
#include "platform/LargeImageBuffer.h"
#include "platform/ParallelRows.h"
#include "platform/ProcessorFeatures.h"
#include "platform/RecentImages.h"
#include "platform/WorkingFormat.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace nilt {

namespace {

using PixelMath::byteFromScaled;

// The image's bitmap as a premultiplied RGBA8 buffer at its own pixel size.
std::optional<QImage> readBitmap(const PlatformImage& image)
{
    if (!image.hasBitmap())
        return std::nullopt;
    return toWorkingFormat(image.bitmap);
}

// A writable copy of the image's pixels (a copy, never the shared bitmap).
std::optional<QImage> writableBitmap(const PlatformImage& image)
{
    auto bitmap = readBitmap(image);
    if (bitmap)
        bitmap->detach();
    return bitmap;
}

template <typename PixelFunction>
void forEachPixel(QImage& image, PixelFunction&& function)
{
    for (int y = 0; y < image.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4)
            function(p, x, y);
    }
}

} // namespace

std::optional<PlatformImage> imageMaskedByImage(const PlatformImage& image, const PlatformImage& mask)
{
    const double width = std::max(image.size.width(), mask.size.width());
    const double height = std::max(image.size.height(), mask.size.height());
    QSizeF canvas = image.size;
    if (const auto pixels = ImageEditorMaskSampling::pixelSize(width, height))
        canvas = QSizeF(*pixels);
    return ImageEditorImageProcessing::renderedImage(canvas, [&](QPainter& painter, const QRectF& rect) {
        ImageEditorDrawingSteps::drawImageMaskedByImage(painter, rect, image, mask);
    });
}

namespace {

// Feathered, a large mask took a blur of tens to hundreds of milliseconds,
// and every composite of its layer asked for it again: one edit anywhere in
// the document paid for it. Results are kept by the mask's bitmap (its key
// changes with every write) and the two settings, most recent first, a few
// within a memory budget (the newest always kept); layers render from
// worker threads too.
struct AdjustedMaskInputs {
    qint64 maskKey = 0;
    QSizeF maskSize;
    double density = 1;
    double radius = 0;
};
RecentImages<AdjustedMaskInputs>& keptAdjustedMasks()
{
    static RecentImages<AdjustedMaskInputs> kept(8, qsizetype(256) << 20);
    return kept;
}
std::atomic<std::uint64_t> adjustedMasksMade = 0;

std::optional<PlatformImage> madeAdjustedMask(double d, double radius, const PlatformImage& mask)
{
    adjustedMasksMade.fetch_add(1, std::memory_order_relaxed);
    PlatformImage blurred = mask;
    if (radius > 0) {
        if (auto result = ImageEditorImageProcessing::gaussianBlurredImage(radius, mask))
            blurred = std::move(*result);
    }
    if (d >= 1)
        return blurred;
    const std::optional<QImage> source = readBitmap(blurred);
    if (!source)
        return blurred;
    std::array<uint8_t, 256> thinned{};
    for (int v = 0; v < 256; ++v)
        thinned[std::size_t(v)] = byteFromScaled(255 - (255 - v) * d);
    // Every pixel is written, in bands on our helpers: a composite read on
    // a worker hears a writer's stop between them, where one pass over a
    // 4096² mask took tens of milliseconds.
    QImage gray =
        ImageLimits::allows(source->width(), source->height()) ? largeImage(source->size(), workingFormat) : QImage();
    if (gray.isNull())
        return std::nullopt;
    const int width = gray.width();
    parallelRows(gray.height(), 64, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uchar* in = source->constScanLine(y) + 3;
            uchar* out = gray.scanLine(y);
            for (int x = 0; x < width; ++x)
                std::memset(out + 4 * x, thinned[in[4 * x]], 4);
        }
    });
    noteGrayscaleBitmap(gray);
    return PlatformImage(std::move(gray));
}

} // namespace

std::optional<PlatformImage> adjustedMaskImage(std::optional<double> samplingScale, double density, double feather,
                                               const PlatformImage& mask)
{
    const double d = std::isnan(density) || density >= 1 ? 1.0 : std::max(density, 0.0);
    const double scale = ImageEditorMaskSampling::samplingScale(samplingScale);
    double radius = scale * (std::isnan(feather) ? 80.0 : std::clamp(feather, 0.0, 80.0));
    // A blur wider than the mask's diagonal gives the same flat result; the
    // cap keeps a crafted sampling scale from making the work unbounded.
    const QSize pixels = mask.pixelSize();
    radius = std::min(radius, std::max(1.0, std::hypot(double(pixels.width()), double(pixels.height()))));
    if (radius <= 0 && d >= 1)
        return mask;
    if (!mask.hasBitmap())
        return madeAdjustedMask(d, radius, mask);
    const AdjustedMaskInputs inputs{mask.bitmap.cacheKey(), mask.size, d, radius};
    if (std::optional<PlatformImage> kept = keptAdjustedMasks().take([&](const AdjustedMaskInputs& e) {
            return e.maskKey == inputs.maskKey && e.maskSize == inputs.maskSize && e.density == inputs.density
                   && e.radius == inputs.radius;
        }))
        return kept;
    std::optional<PlatformImage> made = madeAdjustedMask(d, radius, mask);
    // Made for a reading asked to stop, the mask may lack the bands it
    // skipped.
    if (made && !ParallelRowsStop::isAsked())
        keptAdjustedMasks().keep(inputs, *made);
    return made;
}

std::uint64_t adjustedMaskImagesMade() { return adjustedMasksMade.load(std::memory_order_relaxed); }

std::optional<AdjustedMaskPart> adjustedMaskPart(std::optional<double> samplingScale, double density, double feather,
                                                 const PlatformImage& mask, const QRect& area)
{
    if (!mask.hasBitmap() || area.isEmpty() || !mask.bitmap.rect().contains(area))
        return std::nullopt;
    // The radius as adjustedMaskImage takes it, which gaussianBlurred then
    // caps no further: it is at most the mask's diagonal already.
    const double d = std::isnan(density) || density >= 1 ? 1.0 : std::max(density, 0.0);
    const double scale = ImageEditorMaskSampling::samplingScale(samplingScale);
    double radius = scale * (std::isnan(feather) ? 80.0 : std::clamp(feather, 0.0, 80.0));
    const QSize pixels = mask.pixelSize();
    radius = std::min(radius, std::max(1.0, std::hypot(double(pixels.width()), double(pixels.height()))));
    // The pixels the blur reads from over the area, the mask's own edges
    // where they come first: blurred alone, they give the area as the whole
    // mask blurred does.
    const int reach = radius > 0 ? gaussianBlurReach(radius) : 0;
    const QRect around = area.adjusted(-reach, -reach, reach, reach).intersected(mask.bitmap.rect());
    // Smaller than the blur is wide, the part would have its blur capped
    // by its own diagonal.
    if (radius > 0 && std::hypot(double(around.width()), double(around.height())) < radius)
        return std::nullopt;
    QImage part = toWorkingFormat(mask.bitmap.copy(around));
    if (part.isNull())
        return std::nullopt;
    if (radius > 0) {
        std::optional<QImage> blurred = gaussianBlurred(part, radius);
        if (!blurred)
            return std::nullopt;
        part = std::move(*blurred);
    }
    AdjustedMaskPart made{area, {}};
    made.alpha.resize(std::size_t(area.width()) * std::size_t(area.height()));
    const QPoint from = area.topLeft() - around.topLeft();
    std::uint8_t* out = made.alpha.data();
    for (int y = 0; y < area.height(); ++y) {
        const uchar* row = part.constScanLine(from.y() + y) + 4 * from.x();
        for (int x = 0; x < area.width(); ++x) {
            const std::uint8_t v = row[4 * x + 3];
            *out++ = d >= 1 ? v : byteFromScaled(255 - (255 - v) * d);
        }
    }
    return made;
}

std::optional<ImageAlphaBytes> alphaBytes(const PlatformImage& image)
{
    const auto bitmap = readBitmap(image);
    if (!bitmap)
        return std::nullopt;
    ImageAlphaBytes result{bitmap->width(), bitmap->height(), {}};
    result.bytes.resize(size_t(result.width) * size_t(result.height));
    uint8_t* out = result.bytes.data();
    for (int y = 0; y < result.height; ++y) {
        const uint8_t* p = bitmap->constScanLine(y);
        for (int x = 0; x < result.width; ++x)
            *out++ = p[4 * x + 3];
    }
    return result;
}

namespace {

// The painter's transform when a drawing step of renderedImage over a bitmap
// of `pixels` for `size` points draws an image into (0, 0, size) of the
// bottom-left drawing space, as ImageEditorImageProcessing::drawImage does.
QTransform drawingSpaceTransform(QSize pixels, QSizeF size)
{
    QTransform world;
    world.scale(pixels.width() / size.width(), pixels.height() / size.height());
    world.translate(0, size.height());
    world.scale(1, -1);
    world.translate(0, size.height());
    world.scale(1, -1);
    return world;
}

#if defined(__GNUC__) && defined(__x86_64__)
// keepRowByCoverAlpha's product eight pixels at a time, in 16-bit lanes:
// t + t / 256 + 128 stays below 65,536. Returns the pixels done.
__attribute__((target("avx2"))) int keepEightsByCoverAlpha(uchar* row, const uchar* in, const uchar* cover, int width)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * x));
        const __m256i alphas =
            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cover + 4 * x)), alphaShuffle);
        const auto kept = [&](__m256i b, __m256i a) __attribute__((always_inline, target("avx2")))
        {
            const __m256i t = _mm256_mullo_epi16(b, a);
            return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), half), 8);
        };
        const __m256i low = kept(_mm256_unpacklo_epi8(bytes, zero), _mm256_unpacklo_epi8(alphas, zero));
        const __m256i high = kept(_mm256_unpackhi_epi8(bytes, zero), _mm256_unpackhi_epi8(alphas, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 4 * x), _mm256_packus_epi16(low, high));
    }
    return x;
}
#endif

// One row of `content` times `cover`'s alpha into `row` (which may be
// `in`).
void keepRowByCoverAlpha(uchar* row, const uchar* in, const uchar* cover, int width)
{
    int x = 0;
#if defined(__GNUC__) && defined(__x86_64__)
    if (processorHasAvx2())
        x = keepEightsByCoverAlpha(row, in, cover, width);
#endif
    for (; x < width; ++x) {
        const unsigned a = cover[4 * x + 3];
        // The painter's byte product: (t + t / 256 + 128) / 256 of
        // t = byte × alpha, each step truncated.
        for (int c = 0; c < 4; ++c) {
            const unsigned t = unsigned(in[4 * x + c]) * a;
            row[4 * x + c] = uchar((t + (t >> 8) + 0x80) >> 8);
        }
    }
}

// `out` made of `content` times `cover`'s alpha, byte by byte, in bands on
// our helpers (short ones under a reading's stop); all three of one size,
// `out` may be `content`.
void keepByCoverAlpha(QImage& out, const QImage& content, const QImage& cover)
{
    const int width = out.width();
    // Bands of at least 64K pixels: a small layer's product is done before
    // a helper thread would wake for it.
    parallelRows(out.height(), std::max(64, (1 << 16) / std::max(width, 1)), [&](int first, int end) {
        for (int y = first; y < end; ++y)
            keepRowByCoverAlpha(out.scanLine(y), content.constScanLine(y), cover.constScanLine(y), width);
    });
}

// Every pixel of `image` set to `pixel`, in bands on our helpers: a
// 4096² canvas's first touch of its memory, some milliseconds, is shared
// and hears a reading's stop.
void fillInBands(QImage& image, QRgb pixel)
{
    const int width = image.width();
    parallelRows(image.height(), 64, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), width, pixel);
    });
}

} // namespace

std::optional<PlatformImage> imageKeptByMaskAlpha(const PlatformImage& image, const PlatformImage& mask)
{
    if (!image.hasBitmap() || !mask.hasBitmap() || image.bitmap.format() != workingFormat
        || mask.bitmap.format() != workingFormat || !(image.size.width() > 0) || !(image.size.height() > 0))
        return std::nullopt;
    const std::optional<QSize> pixels = pixelSizeForPoints(image.size);
    if (!pixels)
        return std::nullopt;
    // Where both lie pixel on pixel, as they mostly do, their bytes are read
    // as they are; otherwise each is drawn as the painter draws it first,
    // the mask over white, whose alpha keeps every byte where the mask's
    // draw does not reach, as the painter leaves those.
    const bool asTheyAre = image.bitmap.size() == *pixels && mask.bitmap.size() == *pixels
                           && image.size == QSizeF(*pixels) && mask.size == image.size;
    QImage content = image.bitmap;
    QImage cover = mask.bitmap;
    if (!asTheyAre) {
        const QTransform world = drawingSpaceTransform(*pixels, image.size);
        const QRectF target(QPointF(0, 0), image.size);
        content = largeImage(*pixels, workingFormat);
        cover = largeImage(*pixels, workingFormat);
        if (content.isNull() || cover.isNull())
            return std::nullopt;
        fillInBands(content, 0);
        fillInBands(cover, 0xffffffffu);
        if (!drewTransformedInto(content, image.bitmap, world, target, false)
            || !drewTransformedInto(cover, mask.bitmap, world, target, false))
            return std::nullopt;
    }
    QImage kept = largeImage(*pixels, workingFormat);
    if (kept.isNull())
        return std::nullopt;
    keepByCoverAlpha(kept, content, cover);
    return PlatformImage(image.size, std::move(kept));
}

std::optional<PlatformImage> whiteKeptByMaskAlpha(QSizeF size, const PlatformImage& mask)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(size);
    if (!pixels || size != QSizeF(*pixels) || !mask.hasBitmap() || mask.bitmap.format() != workingFormat)
        return std::nullopt;
    QImage cover = mask.bitmap;
    if (mask.bitmap.size() != *pixels || mask.size != size) {
        cover = largeImage(*pixels, workingFormat);
        if (cover.isNull())
            return std::nullopt;
        fillInBands(cover, 0xffffffffu);
        if (!drewTransformedInto(cover, mask.bitmap, drawingSpaceTransform(*pixels, size), QRectF(QPointF(0, 0), size),
                                 false))
            return std::nullopt;
    }
    QImage kept = largeImage(*pixels, workingFormat);
    if (kept.isNull())
        return std::nullopt;
    const int width = kept.width();
    // White's every byte times the alpha is the alpha itself in the
    // painter's product.
    parallelRows(kept.height(), 64, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uchar* alpha = cover.constScanLine(y) + 3;
            uchar* row = kept.scanLine(y);
            for (int x = 0; x < width; ++x)
                std::memset(row + 4 * x, alpha[4 * x], 4);
        }
    });
    return PlatformImage(size, std::move(kept));
}

bool keptByMaskAlphaInPlace(QImage& device, const QImage& mask, const QTransform& world, const QRectF& target)
{
    if (device.isNull() || mask.isNull() || device.format() != workingFormat || mask.format() != workingFormat)
        return false;
    // Pixel on pixel, as a group's mask over a composite at its own size
    // lies (and as the painter tells an unstretched, untransformed draw), the
    // mask's bytes are read as they are; otherwise it is drawn as the painter
    // draws it first, over white, whose alpha keeps every byte where the
    // mask's draw does not reach, as the painter leaves those.
    if (world.type() == QTransform::TxNone && target == QRectF(QPointF(0, 0), QSizeF(mask.size()))
        && mask.size() == device.size()) {
        keepByCoverAlpha(device, device, mask);
        return true;
    }
    QImage cover = largeImage(device.size(), workingFormat);
    if (cover.isNull())
        return false;
    fillInBands(cover, 0xffffffffu);
    if (!drewTransformedInto(cover, mask, world, target, false))
        return false;
    keepByCoverAlpha(device, device, cover);
    return true;
}

std::optional<PlatformImage> withOpacity(double opacity, const PlatformImage& image)
{
    const double o = std::isnan(opacity) ? 1.0 : std::clamp(opacity, 0.0, 1.0);
    return ImageEditorImageProcessing::renderedImage(image.size, [&](QPainter& painter, const QRectF& rect) {
        ImageEditorDrawingSteps::drawImageAtOpacity(painter, rect, image, o);
    });
}

std::optional<PlatformImage> opaqueGrayMaskImage(QSizeF pointSize, const PlatformImage& image)
{
    const auto alpha = alphaBytes(image);
    if (!alpha)
        return std::nullopt;
    return opaqueGrayImage(alpha->width, alpha->height, alpha->bytes, pointSize);
}

std::optional<PlatformImage> contourMapped(ImageEditorLayerEffectContour contour, double range,
                                           const PlatformImage& image)
{
    const double r = range < 1 ? std::max(range, 0.01) : 1.0; // NaN compares false: 1
    if (contour == ImageEditorLayerEffectContour::linear && std::abs(r - 1) <= 0.0001)
        return image;
    auto bitmap = writableBitmap(image);
    if (!bitmap)
        return std::nullopt;
    // The curve depends on the alpha byte alone: one factor and one new alpha
    // per byte value.
    std::array<double, 256> factor{};
    std::array<uint8_t, 256> newAlpha{};
    for (int alpha = 1; alpha < 256; ++alpha) {
        const double a = alpha / 255.0;
        const double v = curveValue(contour, std::min(a / r, 1.0));
        factor[size_t(alpha)] = v / a;
        newAlpha[size_t(alpha)] = byteFromScaled(v * 255);
    }
    forEachPixel(*bitmap, [&](uint8_t* p, int, int) {
        if (p[3] == 0)
            return;
        const double k = factor[p[3]];
        p[0] = byteFromScaled(p[0] * k);
        p[1] = byteFromScaled(p[1] * k);
        p[2] = byteFromScaled(p[2] * k);
        p[3] = newAlpha[p[3]];
    });
    return PlatformImage(image.size, std::move(*bitmap));
}

EffectNoiseValue effectNoiseHash(uint32_t x, uint32_t y)
{
    uint32_t t = x * 374761393u + y * 668265263u;
    t ^= t >> 13;
    t *= 1274126177u;
    const uint8_t byte = uint8_t((t ^ (t >> 16)) & 255u);
    return {byte, byte / 255.0};
}

uint8_t scaledChannelByte(uint8_t byte, double factor) { return byteFromScaled(byte * factor); }

std::optional<PlatformImage> noiseApplied(double amount, const PlatformImage& image)
{
    const double a = std::isnan(amount) || amount >= 1 ? 1.0 : amount;
    if (a <= 0 || !image.hasBitmap())
        return image;
    auto bitmap = writableBitmap(image);
    if (!bitmap)
        return std::nullopt;
    std::array<double, 256> factor{};
    for (int h = 0; h < 256; ++h)
        factor[size_t(h)] = 1 - a + (h / 255.0) * a;
    forEachPixel(*bitmap, [&](uint8_t* p, int x, int y) {
        if (p[3] == 0)
            return;
        const double f = factor[effectNoiseHash(uint32_t(x), uint32_t(y)).byte];
        for (int c = 0; c < 4; ++c)
            p[c] = scaledChannelByte(p[c], f);
    });
    return PlatformImage(image.size, std::move(*bitmap));
}

std::optional<PlatformImage> colorizedAlphaExcess(const PlatformImage& image, const PlatformImage& other,
                                                  const RGBAColor& color)
{
    const auto mine = readBitmap(image);
    const auto theirs = readBitmap(other);
    if (!mine || !theirs || mine->size() != theirs->size())
        return std::nullopt;
    auto out = makeWorkingBitmap(mine->size());
    if (!out)
        return std::nullopt;
    const double alpha = std::isnan(color.alpha) ? 1.0 : std::clamp(color.alpha, 0.0, 1.0);
    forEachPixel(*out, [&](uint8_t* p, int x, int y) {
        const int otherAlpha = theirs->constScanLine(y)[4 * x + 3];
        if (otherAlpha == 0)
            return;
        const int ownAlpha = mine->constScanLine(y)[4 * x + 3];
        const double m = alpha * std::max(0.0, std::min(otherAlpha / 255.0 - ownAlpha / 255.0, 1.0));
        if (!(m > 0))
            return;
        p[0] = byteFromScaled(color.red * m * 255);
        p[1] = byteFromScaled(color.green * m * 255);
        p[2] = byteFromScaled(color.blue * m * 255);
        p[3] = byteFromScaled(m * 255);
    });
    return PlatformImage(image.size, std::move(*out));
}

std::optional<PlatformImage> outsideStrokeBand(const PlatformImage& content, const PlatformImage& fill, int width,
                                               const QRectF& contentRect, QSizeF canvasSize)
{
    using namespace ImageEditorDrawingSteps;
    const PlatformImage silhouette = ImageEditorImageProcessing::colorSilhouetteOrBlank(RGBAColor::white(), content);
    const auto ring = ImageEditorImageProcessing::renderedImage(canvasSize, [&](QPainter& painter, const QRectF& rect) {
        drawOutsideStrokeRing(painter, rect, silhouette, content, width, contentRect);
    });
    return ImageEditorImageProcessing::renderedImage(
        canvasSize, [&](QPainter& painter, const QRectF& rect) { drawFillThroughRing(painter, rect, fill, ring); });
}

std::optional<PlatformImage> insideStrokeBand(const PlatformImage& content, const PlatformImage& fill, int width,
                                              const QRectF& contentRect, QSizeF canvasSize)
{
    using namespace ImageEditorDrawingSteps;
    const PlatformImage silhouette = ImageEditorImageProcessing::colorSilhouetteOrBlank(RGBAColor::white(), content);
    const auto eroded =
        ImageEditorImageProcessing::renderedImage(canvasSize, [&](QPainter& painter, const QRectF& rect) {
            drawErodedSilhouette(painter, rect, silhouette, width, contentRect);
        });
    const auto ring = ImageEditorImageProcessing::renderedImage(canvasSize, [&](QPainter& painter, const QRectF& rect) {
        drawInsideStrokeRing(painter, rect, silhouette, eroded, contentRect);
    });
    return ImageEditorImageProcessing::renderedImage(
        canvasSize, [&](QPainter& painter, const QRectF& rect) { drawFillThroughRing(painter, rect, fill, ring); });
}

} // namespace nilt
