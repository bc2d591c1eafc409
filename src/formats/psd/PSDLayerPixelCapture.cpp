#include "formats/psd/PSDLayerPixelCapture.h"

#include "formats/psd/PSDFileLayout.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "platform/ParallelRows.h"
#include "platform/ProcessorFeatures.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace nilt::ImageEditorPSDCodec {

namespace {

// Planes are split from their pixels in bands of rows side by side: one
// thread alone held every other waiting for a large layer's channels.
constexpr int planeRowsPerBand = 64;

// Straight colour planes of `count` premultiplied RGBA pixels.
void straightPixels(const uchar* pixel, qsizetype count, uchar* red, uchar* green, uchar* blue, uchar* alpha)
{
    for (qsizetype i = 0; i < count; ++i, pixel += 4) {
        const unsigned a = pixel[3];
        alpha[i] = uchar(a);
        if (a == 255) {
            red[i] = pixel[0];
            green[i] = pixel[1];
            blue[i] = pixel[2];
        } else if (a == 0) {
            red[i] = green[i] = blue[i] = 0;
        } else {
            const unsigned half = a / 2;
            red[i] = uchar(std::min(255u, (pixel[0] * 255u + half) / a));
            green[i] = uchar(std::min(255u, (pixel[1] * 255u + half) / a));
            blue[i] = uchar(std::min(255u, (pixel[2] * 255u + half) / a));
        }
    }
}

// The merged image's planes of `count` premultiplied RGBA pixels, matted
// with white: c + 255 − a, at most 255.
void mattedPixels(const uchar* pixel, qsizetype count, uchar* red, uchar* green, uchar* blue, uchar* alpha)
{
    for (qsizetype i = 0; i < count; ++i, pixel += 4) {
        const unsigned a = pixel[3];
        red[i] = uchar(std::min(255u, pixel[0] + 255u - a));
        green[i] = uchar(std::min(255u, pixel[1] + 255u - a));
        blue[i] = uchar(std::min(255u, pixel[2] + 255u - a));
        alpha[i] = uchar(a);
    }
}

#if defined(__GNUC__) && defined(__x86_64__)

#define NILT_PLANES_SSE41 __attribute__((target("sse4.1")))

// Sixteen RGBA pixels as their four planes' sixteen bytes each.
struct SixteenPlanes {
    __m128i red, green, blue, alpha;
};

// Four pixels by channel: r0-r3, g0-g3, b0-b3, a0-a3.
NILT_PLANES_SSE41 inline __m128i fourByChannel(const uchar* pixels)
{
    const __m128i byChannel = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)), byChannel);
}

NILT_PLANES_SSE41 inline SixteenPlanes sixteenPlanes(const uchar* pixels)
{
    // Four groups of four by channel, turned about so each channel's
    // sixteen lie together.
    const __m128i p0 = fourByChannel(pixels);
    const __m128i p1 = fourByChannel(pixels + 16);
    const __m128i p2 = fourByChannel(pixels + 32);
    const __m128i p3 = fourByChannel(pixels + 48);
    const __m128i redGreenLow = _mm_unpacklo_epi32(p0, p1);
    const __m128i blueAlphaLow = _mm_unpackhi_epi32(p0, p1);
    const __m128i redGreenHigh = _mm_unpacklo_epi32(p2, p3);
    const __m128i blueAlphaHigh = _mm_unpackhi_epi32(p2, p3);
    return {_mm_unpacklo_epi64(redGreenLow, redGreenHigh), _mm_unpackhi_epi64(redGreenLow, redGreenHigh),
            _mm_unpacklo_epi64(blueAlphaLow, blueAlphaHigh), _mm_unpackhi_epi64(blueAlphaLow, blueAlphaHigh)};
}

NILT_PLANES_SSE41 inline void storeSixteen(uchar* at, __m128i bytes)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
}

// straightPixels sixteen at a time where all sixteen are opaque or all
// clear, as most of a layer is; others a pixel at a time.
NILT_PLANES_SSE41 void straightPixelsSse41(const uchar* pixel, qsizetype count, uchar* red, uchar* green, uchar* blue,
                                           uchar* alpha)
{
    const __m128i opaque = _mm_set1_epi8(char(0xff));
    const __m128i zero = _mm_setzero_si128();
    qsizetype i = 0;
    for (; i + 16 <= count; i += 16) {
        const SixteenPlanes planes = sixteenPlanes(pixel + 4 * i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(planes.alpha, opaque)) == 0xffff) {
            storeSixteen(red + i, planes.red);
            storeSixteen(green + i, planes.green);
            storeSixteen(blue + i, planes.blue);
            storeSixteen(alpha + i, planes.alpha);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(planes.alpha, zero)) == 0xffff) {
            storeSixteen(red + i, zero);
            storeSixteen(green + i, zero);
            storeSixteen(blue + i, zero);
            storeSixteen(alpha + i, zero);
        } else {
            straightPixels(pixel + 4 * i, 16, red + i, green + i, blue + i, alpha + i);
        }
    }
    straightPixels(pixel + 4 * i, count - i, red + i, green + i, blue + i, alpha + i);
}

// mattedPixels sixteen at a time: c + (255 − a), saturating, is the sum at
// most 255.
NILT_PLANES_SSE41 void mattedPixelsSse41(const uchar* pixel, qsizetype count, uchar* red, uchar* green, uchar* blue,
                                         uchar* alpha)
{
    const __m128i ones = _mm_set1_epi8(char(0xff));
    qsizetype i = 0;
    for (; i + 16 <= count; i += 16) {
        const SixteenPlanes planes = sixteenPlanes(pixel + 4 * i);
        const __m128i left = _mm_xor_si128(planes.alpha, ones);
        storeSixteen(red + i, _mm_adds_epu8(planes.red, left));
        storeSixteen(green + i, _mm_adds_epu8(planes.green, left));
        storeSixteen(blue + i, _mm_adds_epu8(planes.blue, left));
        storeSixteen(alpha + i, planes.alpha);
    }
    mattedPixels(pixel + 4 * i, count - i, red + i, green + i, blue + i, alpha + i);
}

#endif

using PlanesOfPixels = void (*)(const uchar*, qsizetype, uchar*, uchar*, uchar*, uchar*);

PlanesOfPixels straightPlanesOfPixels()
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (processorHasSse41())
        return straightPixelsSse41;
#endif
    return straightPixels;
}

PlanesOfPixels mattedPlanesOfPixels()
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (processorHasSse41())
        return mattedPixelsSse41;
#endif
    return mattedPixels;
}

bool fitsPlane(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= std::numeric_limits<int>::max()
           && height <= std::numeric_limits<int>::max() / width;
}

// A cleared premultiplied bitmap of the size, or a null image when a plane
// cannot hold it. A bitmap of a size a plane holds that comes back null
// was refused memory, and the shortage is thrown: read as none, the save
// said that the image could not be encoded.
QImage clearedBitmap(qint64 width, qint64 height)
{
    if (!fitsPlane(width, height))
        return {};
    QImage bitmap(int(width), int(height), QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        throw std::bad_alloc();
    bitmap.fill(Qt::transparent);
    return bitmap;
}

// `image` placed over `target` (canvas units) and cut to `bounds` (canvas
// pixels); nothing when there is no bitmap to draw or no room. A text
// layer between pixels is spread over the pixels it straddles, as the
// compositor draws it; the painter would round it to whole pixels.
QImage placedBitmap(const PlatformImage& image, const QRectF& target, const QRect& bounds,
                    bool spreadsBetweenPixels = false)
{
    if (!image.hasBitmap())
        return {};
    const QImage source = toWorkingFormat(image.bitmap);
    if (source.isNull())
        throw std::bad_alloc();
    // An image already on whole pixels at its own scale is copied, not drawn.
    if (target == QRectF(bounds) && source.size() == bounds.size())
        return source;
    QImage bitmap = clearedBitmap(bounds.width(), bounds.height());
    if (bitmap.isNull())
        return {};
    QPainter painter(&bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPointF origin(std::floor(target.x()), std::floor(target.y()));
    if (spreadsBetweenPixels && target.size() == QSizeF(source.size()) && origin != target.topLeft()
        && std::abs(origin.x()) < 1e9 && std::abs(origin.y()) < 1e9) {
        const QImage shifted = subpixelShiftedImage(source, target.x() - origin.x(), target.y() - origin.y());
        if (!shifted.isNull()) {
            painter.drawImage(origin - QPointF(bounds.topLeft()), shifted);
            painter.end();
            return bitmap;
        }
    }
    const bool scaled =
        std::abs(target.width() - source.width()) > 1e-9 || std::abs(target.height() - source.height()) > 1e-9;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    painter.translate(-bounds.x(), -bounds.y());
    painter.drawImage(target, source);
    painter.end();
    return bitmap;
}

// The pixel alpha that a mask of `mask` (above 0) takes to `shown`: the
// nearest quotient, or a neighbour of it whose product rounds to `shown`
// exactly, so that the colour is not scaled by another alpha than its own.
unsigned alphaUnderMask(unsigned shown, unsigned mask)
{
    const unsigned nearest = std::min(255u, (shown * 255u + mask / 2) / mask);
    for (const unsigned candidate : {nearest, nearest + 1, nearest - 1}) {
        if (candidate <= 255 && (candidate * mask + 127) / 255 == shown)
            return candidate;
    }
    return nearest;
}

} // namespace

std::optional<PSDChannels> straightPlanes(const QImage& bitmap, qint64 width, qint64 height)
{
    if (!fitsPlane(width, height) || bitmap.width() != width || bitmap.height() != height)
        return std::nullopt;
    // A copy refused memory is null: its rows would be read from nowhere.
    const QImage source = toWorkingFormat(bitmap);
    if (source.isNull())
        throw std::bad_alloc();
    const qsizetype count = qsizetype(width * height);
    PSDChannels planes;
    for (QByteArray* plane : {&planes.red, &planes.green, &planes.blue, &planes.alpha})
        *plane = QByteArray(count, Qt::Uninitialized);
    auto* red = reinterpret_cast<uchar*>(planes.red.data());
    auto* green = reinterpret_cast<uchar*>(planes.green.data());
    auto* blue = reinterpret_cast<uchar*>(planes.blue.data());
    auto* alpha = reinterpret_cast<uchar*>(planes.alpha.data());
    const PlanesOfPixels split = straightPlanesOfPixels();
    parallelRows(int(height), planeRowsPerBand, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const qsizetype rowStart = qsizetype(y) * width;
            split(source.constScanLine(y), qsizetype(width), red + rowStart, green + rowStart, blue + rowStart,
                  alpha + rowStart);
        }
    });
    return planes;
}

std::optional<PSDChannels> imagePlanes(const PlatformImage& image, qint64 width, qint64 height)
{
    if (!fitsPlane(width, height) || !image.hasBitmap())
        return std::nullopt;
    if (image.bitmap.width() == width && image.bitmap.height() == height)
        return straightPlanes(image.bitmap, width, height);
    const QRect bounds(0, 0, int(width), int(height));
    return straightPlanes(placedBitmap(image, QRectF(bounds), bounds), width, height);
}

QRect exportBounds(const QRectF& rect, QSize canvas)
{
    const QRectF r = rect.normalized();
    if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.right()) || !std::isfinite(r.bottom()))
        return {};
    // Outwards to whole pixels, then cut to the canvas in doubles so that a
    // far-off frame never overflows an int.
    const double left = std::max(0.0, std::floor(r.left()));
    const double top = std::max(0.0, std::floor(r.top()));
    const double right = std::min(double(canvas.width()), std::ceil(r.right()));
    const double bottom = std::min(double(canvas.height()), std::ceil(r.bottom()));
    if (!(right > left) || !(bottom > top))
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

std::optional<QRect> wholeBounds(const QRectF& rect)
{
    const QRectF r = rect.normalized();
    const double left = std::floor(r.left());
    const double top = std::floor(r.top());
    const double right = std::ceil(r.right());
    const double bottom = std::ceil(r.bottom());
    // Within what a record and a plane of the format hold.
    const double side = double(PSDFileLayout::maximumSide);
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)
        || !(right > left) || !(bottom > top) || right - left > side || bottom - top > side || std::abs(left) > 4 * side
        || std::abs(top) > 4 * side)
        return std::nullopt;
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

std::optional<PSDChannels> layerPlanes(const ImageEditorLayer& layer, double globalLightAngle, const QRect& bounds)
{
    if (bounds.isEmpty())
        return std::nullopt;
    ImageEditorLayer bare = layer;
    bare.setMask(std::nullopt);
    bare.vectorMask.reset();
    bare.postFilterCutoutMask.reset();
    const PlatformImage rendered = renderedImage(bare, globalLightAngle);
    if (!rendered.hasBitmap()) {
        // A layer with nothing to draw (an empty image of a size) is clear.
        if (rendered.isEmpty() || rendered.size.isEmpty())
            return straightPlanes(clearedBitmap(bounds.width(), bounds.height()), bounds.width(), bounds.height());
        // A render of a size with no bitmap was refused memory.
        throw std::bad_alloc();
    }
    const QImage placed = placedBitmap(rendered, renderedBounds(bare, globalLightAngle), bounds, layer.isTextLayer());
    return straightPlanes(placed, bounds.width(), bounds.height());
}

namespace {

// A mask image drawn over the layer's frame into a plane over `bounds`;
// beyond the frame (an effect's margin) the plane shows the layer.
std::optional<QByteArray> framedMaskPlane(const PlatformImage& mask, const QRectF& frame, const QRect& bounds)
{
    QImage bitmap = clearedBitmap(bounds.width(), bounds.height());
    if (bitmap.isNull())
        return std::nullopt;
    // A copy refused memory is null: drawn, it left the plane white, and
    // the file kept the layer without its mask.
    const QImage source = toWorkingFormat(mask.bitmap);
    if (source.isNull())
        throw std::bad_alloc();
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.translate(-bounds.x(), -bounds.y());
        painter.drawImage(frame, source);
    }
    QByteArray plane(qsizetype(bounds.width()) * bounds.height(), Qt::Uninitialized);
    for (int y = 0; y < bounds.height(); ++y) {
        const uchar* pixel = bitmap.constScanLine(y);
        uchar* target = reinterpret_cast<uchar*>(plane.data()) + qsizetype(y) * bounds.width();
        for (int x = 0; x < bounds.width(); ++x)
            target[x] = pixel[4 * x + 3];
    }
    return plane;
}

// Straight colour of one premultiplied component.
uchar straightComponent(unsigned component, unsigned alpha)
{
    return uchar(std::min(255u, (component * 255u + alpha / 2) / alpha));
}

} // namespace

std::optional<PSDCapturedMask> maskPlane(const ImageEditorLayer& layer, const QRect& bounds, bool pathHoldsVectorMask)
{
    if (bounds.isEmpty())
        return std::nullopt;
    ImageEditorLayer source = layer;
    std::optional<PlatformImage> mask;
    bool isEnabled = true;
    double density = 1;
    double feather = 0;
    if (layer.postFilterCutoutMask) {
        if (pathHoldsVectorMask)
            source.vectorMask.reset();
        mask = cutoutLimitedMaskImage(source);
    } else if (layer.mask) {
        source.vectorMask.reset();
        source.isMaskEnabled = true;
        // Density is applied pixel by pixel and holds for any plane; a
        // feather blurs what the plane holds, which is what the canvas
        // blurs only when the plane is the whole mask at its own pixels.
        const bool wholeMask = QRectF(bounds) == layer.frame && layer.mask->bitmap.size() == bounds.size()
                               && ImageEditorMaskSampling::samplingScale(layer.maskFeatherSamplingScale) == 1;
        const double d = std::isnan(layer.maskDensity) ? 1.0 : std::clamp(layer.maskDensity, 0.0, 1.0);
        const double f = std::isnan(layer.maskFeather) ? 80.0 : std::clamp(layer.maskFeather, 0.0, 80.0);
        if (f == 0 || wholeMask) {
            density = d;
            feather = f;
            source.maskDensity = 1;
            source.maskFeather = 0;
        }
        mask = combinedMaskImage(source);
        isEnabled = layer.isMaskEnabled;
    } else {
        source.isVectorMaskEnabled = true;
        mask = combinedMaskImage(source);
        isEnabled = layer.isVectorMaskEnabled;
    }
    // A mask of a size with no bitmap was refused memory: read as none, the
    // file kept the layer without its mask and the save said it was done.
    if (mask && !mask->hasBitmap() && !mask->size.isEmpty())
        throw std::bad_alloc();
    if (!mask || !mask->hasBitmap())
        return std::nullopt;
    std::optional<QByteArray> plane = framedMaskPlane(*mask, layer.frame, bounds);
    if (!plane)
        return std::nullopt;
    return PSDCapturedMask{std::move(*plane), isEnabled, layer.isMaskLinked, density, feather};
}

bool combinesMaskWithEffects(const ImageEditorLayer& layer)
{
    const bool masked = (layer.isMaskEnabled && layer.mask) || (layer.isVectorMaskEnabled && layer.vectorMask)
                        || layer.postFilterCutoutMask;
    return masked && !layer.isGroup() && hasVisibleEffect(layer.style);
}

std::optional<PSDMaskedEffectPlanes> maskedEffectPlanes(const ImageEditorLayer& layer, double globalLightAngle,
                                                        const QRect& bounds)
{
    if (bounds.isEmpty() || !combinesMaskWithEffects(layer))
        return std::nullopt;
    const std::optional<PlatformImage> mask = cutoutLimitedMaskImage(layer);
    if (mask && !mask->hasBitmap() && !mask->size.isEmpty())
        throw std::bad_alloc();
    if (!mask || !mask->hasBitmap())
        return std::nullopt;
    ImageEditorLayer bare = layer;
    bare.setMask(std::nullopt);
    bare.vectorMask.reset();
    bare.postFilterCutoutMask.reset();
    const PlatformImage drawn = renderedImage(layer, globalLightAngle);
    const PlatformImage unmasked = renderedImage(bare, globalLightAngle);
    // Renders of a size with no bitmap were refused memory: read as none,
    // the layer was written as if its effects needed no mask made for them.
    for (const PlatformImage* render : {&drawn, &unmasked}) {
        if (!render->hasBitmap() && !render->size.isEmpty())
            throw std::bad_alloc();
    }
    if (!drawn.hasBitmap() || !unmasked.hasBitmap())
        return std::nullopt;
    const bool spreads = layer.isTextLayer();
    const QImage canvas =
        toWorkingFormat(placedBitmap(drawn, renderedBounds(layer, globalLightAngle), bounds, spreads));
    const QImage content =
        toWorkingFormat(placedBitmap(unmasked, renderedBounds(bare, globalLightAngle), bounds, spreads));
    std::optional<QByteArray> userMask = framedMaskPlane(*mask, layer.frame, bounds);
    if (canvas.size() != bounds.size() || content.size() != bounds.size() || !userMask)
        return std::nullopt;

    const qsizetype count = qsizetype(bounds.width()) * bounds.height();
    PSDMaskedEffectPlanes out;
    for (QByteArray* plane : {&out.planes.red, &out.planes.green, &out.planes.blue, &out.planes.alpha})
        *plane = QByteArray(count, Qt::Uninitialized);
    out.mask = std::move(*userMask);
    auto* red = reinterpret_cast<uchar*>(out.planes.red.data());
    auto* green = reinterpret_cast<uchar*>(out.planes.green.data());
    auto* blue = reinterpret_cast<uchar*>(out.planes.blue.data());
    auto* alpha = reinterpret_cast<uchar*>(out.planes.alpha.data());
    auto* written = reinterpret_cast<uchar*>(out.mask.data());
    for (int y = 0; y < bounds.height(); ++y) {
        const uchar* shown = canvas.constScanLine(y);
        const uchar* kept = content.constScanLine(y);
        for (int x = 0; x < bounds.width(); ++x, shown += 4, kept += 4) {
            const qsizetype i = qsizetype(y) * bounds.width() + x;
            const unsigned m = written[i];
            // Where the canvas shows just the content under the mask, the
            // content and the user's mask are written as they are, hidden
            // pixels too.
            bool untouched = true;
            for (int c = 0; c < 4 && untouched; ++c)
                untouched = shown[c] == (kept[c] * m + 127) / 255;
            const uchar* source = untouched ? kept : shown;
            unsigned a = source[3];
            if (!untouched) {
                // An effect's ink: the mask opens as far as the ink needs,
                // and the pixel's own alpha makes up the rest.
                const unsigned opened = std::max(m, a);
                written[i] = uchar(opened);
                a = opened == 0 ? 0 : alphaUnderMask(a, opened);
            }
            alpha[i] = uchar(a);
            if (source[3] == 0) {
                red[i] = green[i] = blue[i] = 0;
            } else {
                red[i] = straightComponent(source[0], source[3]);
                green[i] = straightComponent(source[1], source[3]);
                blue[i] = straightComponent(source[2], source[3]);
            }
        }
    }
    return out;
}

std::optional<PSDChannels> compositePlanes(const ImageEditorDocument& document, QSize canvas)
{
    const PlatformImage image = renderedImage(document);
    const qint64 width = canvas.width();
    const qint64 height = canvas.height();
    if (!fitsPlane(width, height))
        return std::nullopt;
    // The composite of a canvas a plane holds is none only when its memory
    // was refused.
    if (!image.hasBitmap())
        throw std::bad_alloc();
    const QRect bounds(0, 0, int(width), int(height));
    const QImage bitmap = image.bitmap.size() == bounds.size() ? toWorkingFormat(image.bitmap)
                                                               : placedBitmap(image, QRectF(bounds), bounds);
    if (bitmap.isNull())
        throw std::bad_alloc();
    if (bitmap.size() != bounds.size())
        return std::nullopt;
    // Readers of the merged image take its colour as matted with white,
    // c·a + 255·(1 − a), and take the white back out: a premultiplied
    // component plus what the alpha leaves, exactly.
    const qsizetype count = qsizetype(width * height);
    PSDChannels planes;
    for (QByteArray* plane : {&planes.red, &planes.green, &planes.blue, &planes.alpha})
        *plane = QByteArray(count, Qt::Uninitialized);
    std::array<uchar*, 4> targets{
        reinterpret_cast<uchar*>(planes.red.data()), reinterpret_cast<uchar*>(planes.green.data()),
        reinterpret_cast<uchar*>(planes.blue.data()), reinterpret_cast<uchar*>(planes.alpha.data())};
    const PlanesOfPixels split = mattedPlanesOfPixels();
    parallelRows(int(height), planeRowsPerBand, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const qsizetype rowStart = qsizetype(y) * width;
            split(bitmap.constScanLine(y), qsizetype(width), targets[0] + rowStart, targets[1] + rowStart,
                  targets[2] + rowStart, targets[3] + rowStart);
        }
    });
    return planes;
}

QByteArray alphaChannelPlane(const ImageEditorAlphaChannel& channel, QSize canvas)
{
    const qint64 width = canvas.width();
    const qint64 height = canvas.height();
    QByteArray plane(qsizetype(width * height), '\0');
    const ImageEditorSelectionMask& mask = channel.mask;
    if (!mask.isWellFormed())
        return plane;
    auto* target = reinterpret_cast<uchar*>(plane.data());
    std::vector<qint64> columns(static_cast<size_t>(width));
    for (qint64 x = 0; x < width; ++x)
        columns[size_t(x)] = std::min(mask.width - 1, qint64(double(x) / double(width) * double(mask.width)));
    for (qint64 y = 0; y < height; ++y) {
        const qint64 sourceRow = std::min(mask.height - 1, qint64(double(y) / double(height) * double(mask.height)));
        const std::uint8_t* row = mask.alpha.data() + sourceRow * mask.width;
        for (qint64 x = 0; x < width; ++x)
            target[y * width + x] = row[columns[size_t(x)]];
    }
    return plane;
}

} // namespace nilt::ImageEditorPSDCodec
