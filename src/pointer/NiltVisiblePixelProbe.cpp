#include "pointer/NiltVisiblePixelProbe.h"

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorLayerThumbnails.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "document/adjustments/ImageEditorFillRendering.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskSampling.h"
#include "platform/LargeImageBuffer.h"
#include "platform/PlatformImage.h"
#include "platform/RectMath.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/layers/ImageEditorFractionalPixelMove.h"
#include "render/selection/ImageEditorLayerUpsampling.h"

#include <QImage>
#include <QPainter>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace nilt {
namespace {

constexpr std::size_t maximumProbeCount = 48;
constexpr qint64 maximumProbeBytes = 32 * 1024 * 1024;
constexpr int lowestVisibleAlpha = 9;

struct Probe {
    ImageEditorLayer layer;
    PlatformImage content;
    qint64 ownedBytes = 0; // pixels made for the probe, not shared with the layer
};

std::deque<Probe>& probes()
{
    static std::deque<Probe> cache; // most recently used first
    return cache;
}

int alphaAt(const QImage& bitmap, int column, int row)
{
    if (!bitmap.hasAlphaChannel())
        return 255;
    switch (bitmap.format()) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return bitmap.constScanLine(row)[column * 4 + 3];
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return qAlpha(reinterpret_cast<const QRgb*>(bitmap.constScanLine(row))[column]);
    default:
        return qAlpha(bitmap.pixel(column, row));
    }
}

std::int64_t contentsMadeCount = 0;

// Whether the kept content answers for `layer`: a pixel layer's masked
// content is its image and masks alone, wherever its frame puts them, and
// an unmasked shape's is its outline drawn at its image size, so a drag
// that moves, scales or turns its frame at every step does not make it
// again at each (a 4096² masked layer or shape takes tens of milliseconds).
bool probedContentServes(const ImageEditorLayer& probed, const ImageEditorLayer& layer)
{
    if (probed.id != layer.id)
        return false;
    const bool unmaskedShape = layer.isShapeLayer() && !layer.mask && !layer.vectorMask && !layer.postFilterCutoutMask;
    if (probed.frame == layer.frame || !(layer.kind.isPixel() || unmaskedShape))
        return probed == layer;
    ImageEditorLayer framed = probed;
    framed.frame = layer.frame;
    return framed == layer;
}

// The kept content that answers for `layer`, made the most recently used.
const PlatformImage* keptContent(const ImageEditorLayer& layer)
{
    auto& cache = probes();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (!probedContentServes(it->layer, layer))
            continue;
        if (it != cache.begin()) {
            Probe hit = std::move(*it);
            cache.erase(it);
            cache.push_front(std::move(hit));
        }
        return &cache.front().content;
    }
    return nullptr;
}

const PlatformImage& madeContent(const ImageEditorLayer& layer)
{
    if (const PlatformImage* kept = keptContent(layer))
        return *kept;
    auto& cache = probes();
    PlatformImage content = maskedContentImage(layer);
    ++contentsMadeCount;
    const qint64 owned =
        content.bitmap.cacheKey() == layer.image.bitmap.cacheKey() ? 0 : qint64(content.bitmap.sizeInBytes());
    cache.push_front({layer, std::move(content), owned});
    qint64 total = 0;
    for (const Probe& probe : cache)
        total += probe.ownedBytes;
    while (cache.size() > 1 && (cache.size() > maximumProbeCount || total > maximumProbeBytes)) {
        total -= cache.back().ownedBytes;
        cache.pop_back();
    }
    return cache.front().content;
}

// Qt's rounding of a byte times a byte over 255, as its DestinationIn
// composition keeps a pixel's alpha under a mask's.
int alphaTimesAlpha(int a, int b)
{
    const int t = a * b;
    return (t + (t >> 8) + 0x80) >> 8;
}

// What an adjusted mask part made for a hover was made of: the mask's
// bitmap and how the layer feathers and thins it. NaN fields compare by
// their meaning, both not numbers.
struct AdjustedMaskKey {
    qint64 maskKey = 0;
    QSize maskPixels;
    std::optional<double> samplingScale;
    double density = 1;
    double feather = 0;

    static AdjustedMaskKey of(const ImageEditorLayer& layer, const PlatformImage& mask)
    {
        return {mask.bitmap.cacheKey(), mask.bitmap.size(), layer.maskFeatherSamplingScale, layer.maskDensity,
                layer.maskFeather};
    }

    bool operator==(const AdjustedMaskKey& other) const
    {
        const auto equal = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return maskKey == other.maskKey && maskPixels == other.maskPixels
               && samplingScale.has_value() == other.samplingScale.has_value()
               && (!samplingScale || equal(*samplingScale, *other.samplingScale)) && equal(density, other.density)
               && equal(feather, other.feather);
    }
};

// The byte a raster mask of the layer's very pixels and point size gives its
// masked content at `pixel`: its own, or, feathered or thinned, the one its
// adjusted mask holds there, made of the pixels around it alone. Nothing
// where that cannot be told from there.
std::optional<int> layerMaskAlphaAt(const ImageEditorLayer& layer, const PlatformImage& mask, QPoint pixel)
{
    if (layer.maskFeather <= 0 && (std::isnan(layer.maskDensity) || layer.maskDensity >= 1))
        return alphaAt(mask.bitmap, pixel.x(), pixel.y());
    // The part last made stays for the hovers that follow near it: a hover
    // asks again at every move, and several times over a move.
    struct KeptPart {
        AdjustedMaskKey key;
        AdjustedMaskPart part;
    };
    static std::optional<KeptPart> kept;
    if (!kept || kept->key != AdjustedMaskKey::of(layer, mask) || !kept->part.area.contains(pixel)) {
        constexpr int around = 48;
        const QRect area =
            QRect(pixel - QPoint(around, around), pixel + QPoint(around, around)).intersected(mask.bitmap.rect());
        std::optional<AdjustedMaskPart> part =
            adjustedMaskPart(layer.maskFeatherSamplingScale, layer.maskDensity, layer.maskFeather, mask, area);
        if (!part)
            return std::nullopt;
        kept = KeptPart{AdjustedMaskKey::of(layer, mask), std::move(*part)};
    }
    const AdjustedMaskPart& part = kept->part;
    const QPoint at = pixel - part.area.topLeft();
    return part.alpha[std::size_t(at.y()) * std::size_t(part.area.width()) + std::size_t(at.x())];
}

// The mask's pixels a content pixel's sample may fall on, from a mask of
// `maskPixels` drawn over a content of `pixels`: those under it, and two
// more either way for Qt's rounding of where a sample falls.
QRect maskPixelsSampledAt(QSize maskPixels, QSize pixels, QPoint pixel)
{
    const double across = double(maskPixels.width()) / pixels.width();
    const double down = double(maskPixels.height()) / pixels.height();
    const QPoint from(int(std::floor(pixel.x() * across)) - 2, int(std::floor(pixel.y() * down)) - 2);
    const QPoint to(int(std::ceil((pixel.x() + 1) * across)) + 2, int(std::ceil((pixel.y() + 1) * down)) + 2);
    return QRect(from, to).intersected(QRect(QPoint(0, 0), maskPixels));
}

// A picture of the size of a feathered or thinned raster mask holding its
// adjusted bytes over `area` of it, made of the pixels the blur reaches
// from there alone, and nothing elsewhere: fresh zeroed memory, never
// written, and never read by a sample whose mask pixels lie in the area. Of
// the working format the adjusted mask comes in, so Qt samples it along the
// same path.
struct AdjustedMaskPicture {
    QRect area;
    PlatformImage picture;
};

// That picture over the mask's pixels a content pixel samples and some
// around them. The picture last made stays for the pixels that follow
// near it: a hover asks again at every move, and several times over a move.
std::optional<AdjustedMaskPicture> adjustedMaskPictureAt(const ImageEditorLayer& layer, const PlatformImage& mask,
                                                         QSize pixels, QPoint pixel)
{
    const QSize maskPixels = mask.bitmap.size();
    const QRect sampled = maskPixelsSampledAt(maskPixels, pixels, pixel);
    struct KeptPicture {
        AdjustedMaskKey key;
        AdjustedMaskPicture made;
    };
    static std::optional<KeptPicture> kept;
    if (kept && kept->key == AdjustedMaskKey::of(layer, mask) && kept->made.area.contains(sampled)) {
        AdjustedMaskPicture made = kept->made;
        made.picture.size = mask.size;
        return made;
    }
    constexpr int around = 48;
    const QRect area = sampled.adjusted(-around, -around, around, around).intersected(QRect(QPoint(0, 0), maskPixels));
    const std::optional<AdjustedMaskPart> part =
        adjustedMaskPart(layer.maskFeatherSamplingScale, layer.maskDensity, layer.maskFeather, mask, area);
    if (!part)
        return std::nullopt;
    QImage picture = clearedLargeImage(maskPixels, QImage::Format_RGBA8888_Premultiplied);
    if (picture.isNull())
        return std::nullopt;
    const std::uint8_t* from = part->alpha.data();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uchar* to = picture.scanLine(y) + 4 * area.left();
        for (int x = 0; x < area.width(); ++x, ++from)
            std::fill_n(to + 4 * x, 4, *from);
    }
    kept = KeptPicture{AdjustedMaskKey::of(layer, mask), {area, PlatformImage(mask.size, std::move(picture))}};
    return kept->made;
}

// The byte a raster mask of other pixels than its layer's image gives the
// layer's masked content at `pixel` of an image of `points` and `pixels`:
// the mask drawn as the masked content draws it (scaled into the image's
// rect, Qt's nearest sample of it taken through destination-in), over the
// row of `pixel` alone. Clipped to a whole row of the same target, Qt samples
// that row as it does drawing them all; the target's other rows are never
// touched. A feathered or thinned mask is drawn from a picture of its size
// holding its adjusted bytes about the pixels `pixel` samples. The row drawn
// last is kept for the hovers that follow along it, over the pixels it
// tells. Nothing for a mask finer than the image, whose content is made of
// an upsampled layer.
std::optional<int> resampledMaskAlphaAt(const ImageEditorLayer& layer, const PlatformImage& mask, QSizeF points,
                                        QSize pixels, QPoint pixel)
{
    if (!mask.hasBitmap())
        return std::nullopt;
    const double finer = std::max(mask.size.width() / points.width(), mask.size.height() / points.height());
    if (!(std::ceil(finer - 1e-9) <= 1))
        return std::nullopt;
    const bool adjusted = !(layer.maskFeather <= 0) || !(std::isnan(layer.maskDensity) || layer.maskDensity >= 1);
    const auto equal = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    struct KeptRow {
        qint64 maskKey = 0;
        QSize maskPixels;
        QSizeF maskPoints;
        QSizeF points;
        QSize pixels;
        int row = 0;
        bool adjusted = false;
        std::optional<double> samplingScale;
        double density = 1;
        double feather = 0;
        std::vector<std::uint8_t> alpha;
        int first = 0; // the pixels of the row told
        int last = -1;
    };
    static std::optional<KeptRow> kept;
    const auto sameAdjustment = [&](const KeptRow& k) {
        if (k.adjusted != adjusted)
            return false;
        if (!adjusted)
            return true;
        return k.samplingScale.has_value() == layer.maskFeatherSamplingScale.has_value()
               && (!k.samplingScale || equal(*k.samplingScale, *layer.maskFeatherSamplingScale))
               && equal(k.density, layer.maskDensity) && equal(k.feather, layer.maskFeather);
    };
    if (!kept || kept->maskKey != mask.bitmap.cacheKey() || kept->maskPixels != mask.bitmap.size()
        || kept->maskPoints != mask.size || kept->points != points || kept->pixels != pixels || kept->row != pixel.y()
        || !sameAdjustment(*kept) || pixel.x() < kept->first || pixel.x() > kept->last) {
        PlatformImage drawn = mask;
        std::optional<QRect> drawnArea;
        if (adjusted) {
            std::optional<AdjustedMaskPicture> picture = adjustedMaskPictureAt(layer, mask, pixels, pixel);
            if (!picture)
                return std::nullopt;
            drawn = std::move(picture->picture);
            drawnArea = picture->area;
        }
        QImage target(pixels, QImage::Format_RGBA8888_Premultiplied);
        if (target.isNull())
            return std::nullopt;
        // Opaque where the content would lie: destination-in leaves the
        // mask's own byte there.
        std::fill_n(target.scanLine(pixel.y()), std::size_t(pixels.width()) * 4, uchar(255));
        {
            QPainter painter(&target);
            painter.setClipRect(QRect(0, pixel.y(), pixels.width(), 1));
            painter.scale(pixels.width() / points.width(), pixels.height() / points.height());
            drawMaskedByAlpha(painter, PlatformImage(points, QImage()), drawn);
        }
        KeptRow made{
            mask.bitmap.cacheKey(),         mask.bitmap.size(), mask.size,         points, pixels, pixel.y(), adjusted,
            layer.maskFeatherSamplingScale, layer.maskDensity,  layer.maskFeather, {}};
        made.alpha.resize(std::size_t(pixels.width()));
        const uchar* row = target.constScanLine(pixel.y());
        for (int x = 0; x < pixels.width(); ++x)
            made.alpha[std::size_t(x)] = row[4 * x + 3];
        // Of a picture of part of the adjusted mask, the row's pixels that
        // sample it alone are told.
        made.first = 0;
        made.last = pixels.width() - 1;
        if (drawnArea) {
            const auto told = [&](int x) {
                return drawnArea->contains(maskPixelsSampledAt(mask.bitmap.size(), pixels, QPoint(x, pixel.y())));
            };
            made.first = made.last = pixel.x();
            while (made.first > 0 && told(made.first - 1))
                --made.first;
            while (made.last < pixels.width() - 1 && told(made.last + 1))
                ++made.last;
        }
        kept = std::move(made);
    }
    return kept->alpha[std::size_t(pixel.x())];
}

// The byte an enabled vector mask, the layer's only mask, gives its masked
// content at `pixel` of an image of `points` and `pixels`: the mask's one
// pixel rasterised alone, where the mask is drawn at the image's very pixels
// (a frame no larger than the image, which would upsample the content).
// Nothing where that cannot be told so.
std::optional<int> vectorMaskAlphaAt(const ImageEditorLayer& layer, QSizeF points, QSize pixels, QPoint pixel)
{
    if (pixelSizeForPoints(points) != pixels)
        return std::nullopt;
    const QSizeF frame = RectMath::standardized(layer.frame).size();
    const double finer = std::max(frame.width() / points.width(), frame.height() / points.height());
    if (!(std::ceil(finer - 1e-9) <= 1))
        return std::nullopt;
    const std::optional<std::uint8_t> alpha =
        layer.vectorMask->vectorMaskAlphaAt(layer.isVectorMaskInverted, points, pixel);
    if (!alpha)
        return std::nullopt;
    return int(*alpha);
}

// The byte a raster mask of the layer's very pixels and point size and its
// enabled vector mask give its masked content together at `pixel`: the
// raster mask's own or adjusted byte kept by the vector mask's there, as
// the combined mask lays them on a canvas of those same pixels. Nothing
// where that canvas has other pixels (a point size between whole pixels,
// which mask sampling rounds up), or either cannot be told so.
std::optional<int> bothMasksAlphaAt(const ImageEditorLayer& layer, QSizeF points, QSize pixels, QPoint pixel)
{
    if (ImageEditorMaskSampling::pixelSize(points.width(), points.height()) != pixels)
        return std::nullopt;
    const std::optional<int> vector = vectorMaskAlphaAt(layer, points, pixels, pixel);
    if (!vector)
        return std::nullopt;
    // Nothing the raster mask holds shows through.
    if (*vector == 0)
        return 0;
    const std::optional<int> raster = layerMaskAlphaAt(layer, *layer.mask, pixel);
    if (!raster)
        return std::nullopt;
    return alphaTimesAlpha(*raster, *vector);
}

// A pixel layer's own image under its masks reads as its masked content
// does at one pixel of each (a turn's fractional size draws both alike): a
// raster mask of its very pixels and point size at its byte there, or,
// feathered or thinned, its adjusted byte; one of other pixels at its row
// resampled as the content's is, where the image is drawn into that content
// pixel for pixel; a vector mask at its one pixel rasterised; both, when the
// raster mask is of its pixels, that byte kept by the vector mask's. Making that
// content for a 4096² layer, larger once turned, held the window's thread
// for tens of milliseconds on the first hover after a scale, a turn or an
// undo of either, and feathering its mask some 750 ms.
std::optional<bool> maskedPixelVisibleInPlace(const ImageEditorLayer& layer, double x, double y)
{
    const bool rasterMasked = layer.isMaskEnabled && layer.mask;
    const bool vectorMasked = layer.isVectorMaskEnabled && layer.vectorMask;
    if (!layer.kind.isPixel() || layer.niltFigma->niltFigmaImageFill || layer.postFilterCutoutMask
        || (!rasterMasked && !vectorMasked))
        return std::nullopt;
    if (std::ranges::any_of(layer.smartFilters, [](const ImageEditorSmartFilter& filter) {
            return filter.isEnabled && !filter.appliesToBackdrop;
        }))
        return std::nullopt;
    const PlatformImage& image = layer.image;
    const QSize pixels = image.bitmap.size();
    const QSizeF points = image.size;
    if (pixels.isEmpty() || !(points.width() > 0) || !(points.height() > 0))
        return std::nullopt;
    const bool maskOfItsPixels = rasterMasked && layer.mask->bitmap.size() == pixels && layer.mask->size == points;
    if ((!maskOfItsPixels && pixelSizeForPoints(points) != pixels)
        || (rasterMasked && vectorMasked && !maskOfItsPixels))
        return std::nullopt;
    // Under a finer mask (one of more points, a vector mask over a larger
    // frame) the content is of the layer redrawn finer, whose pixels are not
    // its own: not even a clear one answers here.
    if (ImageEditorMaskSampling::upsampledSize(layer))
        return std::nullopt;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    const auto cell = [](double value, double pointSide, int count) {
        return int(std::clamp(std::floor(count * value / pointSide), 0.0, double(count - 1)));
    };
    const int column = cell(x, points.width(), pixels.width());
    const int row = cell(y, points.height(), pixels.height());
    const int imageAlpha = alphaAt(image.bitmap, column, row);
    // A pixel its image leaves clear stays so, whatever the mask says.
    if (alphaTimesAlpha(imageAlpha, 255) < lowestVisibleAlpha)
        return false;
    const QPoint pixel(column, row);
    const std::optional<int> maskAlpha = rasterMasked && vectorMasked ? bothMasksAlphaAt(layer, points, pixels, pixel)
                                         : vectorMasked               ? vectorMaskAlphaAt(layer, points, pixels, pixel)
                                         : maskOfItsPixels
                                             ? layerMaskAlphaAt(layer, *layer.mask, pixel)
                                             : resampledMaskAlphaAt(layer, *layer.mask, points, pixels, pixel);
    if (!maskAlpha)
        return std::nullopt;
    return alphaTimesAlpha(imageAlpha, *maskAlpha) >= lowestVisibleAlpha;
}

// The alpha bytes of row `row` of `image` redrawn at `pixels`, as the
// upsampled layer's are (Qt's nearest sample of it written through
// source), that row alone drawn, as the mask's row is.
std::optional<std::vector<std::uint8_t>> redrawnRowAlpha(const PlatformImage& image, QSize pixels, int row)
{
    QImage target(pixels, QImage::Format_RGBA8888_Premultiplied);
    if (target.isNull())
        return std::nullopt;
    std::fill_n(target.scanLine(row), std::size_t(pixels.width()) * 4, uchar(0));
    {
        QPainter painter(&target);
        painter.setClipRect(QRect(0, row, pixels.width(), 1));
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        ImageEditorImageProcessing::drawImage(painter, pixels.height(), image, QRectF(QPointF(0, 0), pixels));
    }
    std::vector<std::uint8_t> alpha(std::size_t(pixels.width()));
    const uchar* drawn = target.constScanLine(row);
    for (int x = 0; x < pixels.width(); ++x)
        alpha[std::size_t(x)] = drawn[4 * x + 3];
    return alpha;
}

// The alpha byte at `pixel` of a pixel layer's image redrawn at `pixels`.
// The row drawn last is kept for the hovers that follow along it.
std::optional<int> redrawnImageAlphaAt(const PlatformImage& image, QSize pixels, QPoint pixel)
{
    struct KeptRow {
        qint64 imageKey = 0;
        QSize imagePixels;
        QSize pixels;
        int row = 0;
        std::vector<std::uint8_t> alpha;
    };
    static std::optional<KeptRow> kept;
    if (!kept || kept->imageKey != image.bitmap.cacheKey() || kept->imagePixels != image.bitmap.size()
        || kept->pixels != pixels || kept->row != pixel.y()) {
        std::optional<std::vector<std::uint8_t>> alpha = redrawnRowAlpha(image, pixels, pixel.y());
        if (!alpha)
            return std::nullopt;
        kept = KeptRow{image.bitmap.cacheKey(), image.bitmap.size(), pixels, pixel.y(), std::move(*alpha)};
    }
    return kept->alpha[std::size_t(pixel.x())];
}

bool isColourGradientOrPatternFill(const ImageEditorLayer& layer)
{
    using Kind = ImageEditorLayerKind;
    return layer.kind.get<Kind::SolidColorFill>() || layer.kind.get<Kind::PatternFill>()
           || layer.kind.get<Kind::GradientFill>();
}

// The alpha bytes a colour, gradient or pattern fill's content holds over
// `box` of its pixels (rows top first), each told by the fill's definition
// alone; nothing where its render would give none there.
std::optional<std::vector<std::uint8_t>> fillAlphaIn(const ImageEditorLayer& layer, const QRect& box)
{
    using Kind = ImageEditorLayerKind;
    const QSizeF points = layer.image.size;
    std::vector<std::uint8_t> alpha;
    alpha.reserve(std::size_t(box.width()) * std::size_t(box.height()));
    if (const auto* pattern = layer.kind.get<Kind::PatternFill>()) {
        const QImage part = renderPatternPart(pattern->content, false, points.width(), points.height(), box);
        if (part.isNull())
            return std::nullopt;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                alpha.push_back(part.constScanLine(y)[4 * x + 3]);
        return alpha;
    }
    const auto* solid = layer.kind.get<Kind::SolidColorFill>();
    const auto* gradient = layer.kind.get<Kind::GradientFill>();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const std::optional<std::uint8_t> byte =
                solid      ? renderedAlphaAt(solid->content, points.width(), points.height(), QPoint(x, y))
                : gradient ? renderedAlphaAt(gradient->content, points.width(), points.height(), QPoint(x, y),
                                             fillLayerColors().foreground, fillLayerColors().background)
                           : std::nullopt;
            if (!byte)
                return std::nullopt;
            alpha.push_back(*byte);
        }
    return alpha;
}

// The alpha byte at `pixel` of a fill's content redrawn at `pixels`, as the
// upsampled layer's is: the row drawn from a picture of the content's size
// holding the fill's bytes about the pixels `pixel` samples alone (fresh
// zeroed memory elsewhere, never read for that pixel), so that Qt samples
// it along the path the whole content takes. Making the whole content and
// redrawing it finer held the window's thread for over half a second.
std::optional<int> redrawnFillAlphaAt(const ImageEditorLayer& layer, QSize pixels, QPoint pixel)
{
    const QSizeF points = layer.image.size;
    const std::optional<QSize> own = pixelSizeForPoints(points);
    if (!own || own->isEmpty())
        return std::nullopt;
    const QRect box = maskPixelsSampledAt(*own, pixels, pixel);
    const std::optional<std::vector<std::uint8_t>> alpha = fillAlphaIn(layer, box);
    if (!alpha)
        return std::nullopt;
    QImage picture = clearedLargeImage(*own, QImage::Format_RGBA8888_Premultiplied);
    if (picture.isNull())
        return std::nullopt;
    const std::uint8_t* from = alpha->data();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        uchar* to = picture.scanLine(y) + 4 * box.left();
        for (int x = 0; x < box.width(); ++x, ++from)
            std::fill_n(to + 4 * x, 4, *from);
    }
    const std::optional<std::vector<std::uint8_t>> row =
        redrawnRowAlpha(PlatformImage(points, std::move(picture)), pixels, pixel.y());
    if (!row)
        return std::nullopt;
    return (*row)[std::size_t(pixel.x())];
}

// The byte an enabled vector mask, the layer's only mask, gives its content
// redrawn at `pixels`: its outline carried into those pixels as the
// upsampled layer's is, at its one pixel there rasterised alone.
std::optional<int> upsampledVectorMaskAlphaAt(const ImageEditorLayer& layer, QSize pixels, QPoint pixel)
{
    const std::optional<ImageEditorFractionalPixelMove::Placement> placement =
        ImageEditorFractionalPixelMove::placement(layer, layer, QSizeF(pixels));
    if (!placement)
        return std::nullopt;
    const ImageEditorShapeContent carried =
        ImageEditorFractionalPixelMove::mappedVectorMask(*layer.vectorMask, *placement);
    const std::optional<std::uint8_t> alpha =
        carried.vectorMaskAlphaAt(layer.isVectorMaskInverted, QSizeF(pixels), pixel);
    if (!alpha)
        return std::nullopt;
    return int(*alpha);
}

// A pixel layer or a colour, gradient or pattern fill under masks finer
// than its image (a raster mask of more points, a vector mask over a
// larger frame) reads as its masked content does, made of the layer
// redrawn at the finer size: its redrawn pixel under the point and the
// masks' bytes there, the raster mask resampled into those finer pixels
// (adjusted, feathered or thinned), the vector mask's outline carried into
// them, the one kept by the other. Making it redrew a 4096² layer at twice
// its pixels, and masked all of them, on the first hover. Nothing for any
// other layer.
std::optional<bool> upsampledPixelVisible(const ImageEditorLayer& layer, double x, double y)
{
    const bool fill = isColourGradientOrPatternFill(layer);
    const bool rasterMasked = layer.isMaskEnabled && layer.mask;
    const bool vectorMasked = layer.isVectorMaskEnabled && layer.vectorMask;
    if (!(layer.kind.isPixel() || fill) || layer.niltFigma->niltFigmaImageFill || layer.postFilterCutoutMask
        || (!rasterMasked && !vectorMasked) || (rasterMasked && !layer.mask->hasBitmap())
        || (!fill && !layer.image.hasBitmap()))
        return std::nullopt;
    if (std::ranges::any_of(layer.smartFilters, [](const ImageEditorSmartFilter& filter) {
            return filter.isEnabled && !filter.appliesToBackdrop;
        }))
        return std::nullopt;
    const QSizeF points = layer.image.size;
    const std::optional<ImageEditorMaskSampling::UpsampledSize> upsampled =
        ImageEditorMaskSampling::upsampledSize(layer);
    if (!upsampled || upsampled->pixels.isEmpty())
        return std::nullopt;
    const QSize pixels = upsampled->pixels;
    // Both masks are combined on a canvas of the larger's pixels, as mask
    // sampling counts them; where that is the finer content's, the vector
    // mask lies on it pixel for pixel and the raster mask is drawn into it
    // as into the content.
    if (rasterMasked && vectorMasked
        && ImageEditorMaskSampling::pixelSize(std::max(layer.mask->size.width(), double(pixels.width())),
                                              std::max(layer.mask->size.height(), double(pixels.height())))
               != pixels)
        return std::nullopt;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    const auto cell = [](double value, double pointSide, int count) {
        return int(std::clamp(std::floor(count * value / pointSide), 0.0, double(count - 1)));
    };
    const QPoint pixel(cell(x, points.width(), pixels.width()), cell(y, points.height(), pixels.height()));
    const std::optional<int> imageAlpha =
        fill ? redrawnFillAlphaAt(layer, pixels, pixel) : redrawnImageAlphaAt(layer.image, pixels, pixel);
    if (!imageAlpha)
        return std::nullopt;
    if (alphaTimesAlpha(*imageAlpha, 255) < lowestVisibleAlpha)
        return false;
    const std::optional<int> vectorAlpha =
        vectorMasked ? upsampledVectorMaskAlphaAt(layer, pixels, pixel) : std::optional<int>(255);
    if (!vectorAlpha)
        return std::nullopt;
    if (*vectorAlpha == 0)
        return false;
    const std::optional<int> rasterAlpha = rasterMasked
                                               ? resampledMaskAlphaAt(layer, *layer.mask, QSizeF(pixels), pixels, pixel)
                                               : std::optional<int>(255);
    if (!rasterAlpha)
        return std::nullopt;
    return alphaTimesAlpha(*imageAlpha, alphaTimesAlpha(*rasterAlpha, *vectorAlpha)) >= lowestVisibleAlpha;
}

// Whether a colour, gradient or pattern fill shows a pixel at a point of its
// image (in points), read from the fill's own definition at that one pixel
// and its mask's byte there (a raster mask's own or adjusted byte, feathered
// or thinned, or resampled from other pixels; a vector mask's pixel
// rasterised; both, a raster mask of its pixels kept by the vector mask's
// pixel), as its masked content would answer: nothing for a fill whose
// content or mask has to be made whole (filters, a cutout, a raster mask of
// other pixels beside a vector mask) or is made finer (a mask finer than
// the fill, read as the layer redrawn finer is). A new foreground or
// background colour gives a gradient fill new content, and making all of
// it for a 4096² layer held the window's thread for tens of milliseconds
// on the next hover.
std::optional<bool> fillPixelVisible(const ImageEditorLayer& layer, double x, double y)
{
    using Kind = ImageEditorLayerKind;
    const auto* solid = layer.kind.get<Kind::SolidColorFill>();
    const auto* pattern = layer.kind.get<Kind::PatternFill>();
    const auto* gradient = layer.kind.get<Kind::GradientFill>();
    const bool vectorMasked = layer.isVectorMaskEnabled && layer.vectorMask;
    if ((!solid && !pattern && !gradient) || layer.niltFigma->niltFigmaImageFill || layer.postFilterCutoutMask)
        return std::nullopt;
    if (std::ranges::any_of(layer.smartFilters, [](const ImageEditorSmartFilter& filter) {
            return filter.isEnabled && !filter.appliesToBackdrop;
        }))
        return std::nullopt;
    const QSizeF points = layer.image.size;
    const std::optional<QSize> pixels = pixelSizeForPoints(points);
    if (!pixels || !(points.width() > 0) || !(points.height() > 0))
        return std::nullopt;
    const PlatformImage* mask = layer.isMaskEnabled && layer.mask ? &*layer.mask : nullptr;
    const bool maskOfItsPixels = mask && mask->bitmap.size() == *pixels && mask->size == points;
    // Under a finer mask the content is of the fill redrawn finer, whose
    // pixels are not those of its definition: not even a clear one answers.
    if ((mask && vectorMasked && !maskOfItsPixels) || ImageEditorMaskSampling::upsampledSize(layer))
        return std::nullopt;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    const auto cell = [](double value, double pointSide, int count) {
        return int(std::clamp(std::floor(count * value / pointSide), 0.0, double(count - 1)));
    };
    const QPoint pixel(cell(x, points.width(), pixels->width()), cell(y, points.height(), pixels->height()));
    std::optional<std::uint8_t> alpha;
    if (solid)
        alpha = renderedAlphaAt(solid->content, points.width(), points.height(), pixel);
    else if (pattern)
        alpha = renderedAlphaAt(pattern->content, false, points.width(), points.height(), pixel);
    else
        alpha = renderedAlphaAt(gradient->content, points.width(), points.height(), pixel, fillLayerColors().foreground,
                                fillLayerColors().background);
    if (!alpha)
        return false;
    if ((!mask && !vectorMasked) || *alpha < lowestVisibleAlpha)
        return *alpha >= lowestVisibleAlpha;
    const std::optional<int> maskAlpha = mask && vectorMasked ? bothMasksAlphaAt(layer, points, *pixels, pixel)
                                         : vectorMasked       ? vectorMaskAlphaAt(layer, points, *pixels, pixel)
                                         : maskOfItsPixels    ? layerMaskAlphaAt(layer, *mask, pixel)
                                                           : resampledMaskAlphaAt(layer, *mask, points, *pixels, pixel);
    if (!maskAlpha)
        return std::nullopt;
    return alphaTimesAlpha(*alpha, *maskAlpha) >= lowestVisibleAlpha;
}

// Past this many pixels a shape's content is not drawn whole for a hit test
// that keeps none: its pixel under the point is drawn alone. A turn gives a
// 4096² shape a new outline, and drawing all of it held the window's thread
// for about a hundred milliseconds on the first hover after.
constexpr qint64 shapePixelsDrawnWhole = qint64(1) << 20;

// Whether an unmasked shape, too large to draw whole, shows a pixel at the
// point of its image (in points): nothing when the shape is small, masked,
// filtered, or its content kept.
std::optional<bool> largeShapePixelVisible(const ImageEditorLayer& layer, double x, double y)
{
    const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>();
    if (!shape || layer.mask || layer.vectorMask || layer.postFilterCutoutMask || layer.niltFigma->niltFigmaImageFill
        || !layer.smartFilters.empty())
        return std::nullopt;
    const QSizeF points = layer.image.size;
    const std::optional<QSize> pixels = pixelSizeForPoints(points);
    if (!pixels || qint64(pixels->width()) * pixels->height() <= shapePixelsDrawnWhole || keptContent(layer))
        return std::nullopt;
    if (!std::isfinite(x) || !std::isfinite(y) || !(points.width() > 0) || !(points.height() > 0))
        return false;
    const auto cell = [](double value, double pointSide, int count) {
        return int(std::clamp(std::floor(count * value / pointSide), 0.0, double(count - 1)));
    };
    const QPoint pixel(cell(x, points.width(), pixels->width()), cell(y, points.height(), pixels->height()));
    return shape->content.renderedAlphaAt(points, pixel) >= lowestVisibleAlpha;
}

} // namespace

bool isPixelVisible(const PlatformImage& image, double x, double y)
{
    const QImage& bitmap = image.bitmap;
    if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1)
        return false;
    const QSizeF points = image.size;
    if (!(points.width() > 0) || !(points.height() > 0) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    const auto cell = [](double value, double pointSide, int pixels) {
        const double index = std::floor(pixels * value / pointSide);
        return int(std::clamp(index, 0.0, double(pixels - 1)));
    };
    const int column = cell(x, points.width(), bitmap.width());
    const int row = cell(y, points.height(), bitmap.height());
    return alphaAt(bitmap, column, row) >= lowestVisibleAlpha;
}

bool hasVisibleContentAtPoint(const ImageEditorLayer& layer, QPointF point)
{
    if (layer.isAdjustmentLayer() || layer.isFilterLayer())
        return false;
    if (!(layer.opacity > 0.001) || !(layer.fillOpacity > 0.001))
        return false;
    const QRectF frame = RectMath::standardized(layer.frame);
    if (!(frame.width() > 0.1) || !(frame.height() > 0.1) || !RectMath::contains(frame, point))
        return false;
    const QSizeF imageSize = layer.image.size;
    if (imageSize.width() > 0 && imageSize.height() > 0) {
        const double x = (point.x() - frame.x()) / frame.width() * imageSize.width();
        const double y = (point.y() - frame.y()) / frame.height() * imageSize.height();
        if (const std::optional<bool> visible = maskedPixelVisibleInPlace(layer, x, y))
            return *visible;
        if (const std::optional<bool> visible = upsampledPixelVisible(layer, x, y))
            return *visible;
        if (const std::optional<bool> visible = largeShapePixelVisible(layer, x, y))
            return *visible;
        if (const std::optional<bool> visible = fillPixelVisible(layer, x, y))
            return *visible;
    }
    const PlatformImage& content = isMaskedContentTheLayerImage(layer) ? layer.image : madeContent(layer);
    const QSizeF size = content.size;
    if (!(size.width() > 0) || !(size.height() > 0))
        return false;
    const double x = (point.x() - frame.x()) / frame.width() * size.width();
    const double y = (point.y() - frame.y()) / frame.height() * size.height();
    return isPixelVisible(content, x, y);
}

void clearVisiblePixelProbeCache() { probes().clear(); }

std::int64_t visiblePixelProbeContentsMade() { return contentsMadeCount; }

} // namespace nilt
