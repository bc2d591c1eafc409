#include "document/ImageEditorRetainedDocument.h"
#include "paint/engine/ImageEditorBrushCoverageGrid.h"
#include "paint/engine/ImageEditorBrushStampRasterizer.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "platform/ImageLimits.h"
#include "render/ImageEditorBlendModeMath.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace nilt::ImageEditorBrushStrokeKernel {
namespace {

std::uint8_t toByte(double value) { return std::uint8_t(clampUpperFirst(std::round(value), 0, 255)); }

// Erasing scales all four bytes by (1 - c): 256 × 256 results, computed once.
const std::array<std::uint8_t, 256 * 256>& eraseTable()
{
    static const auto table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        for (int k = 0; k < 256; ++k) {
            const double c = k / 255.0;
            for (int b = 0; b < 256; ++b)
                t[std::size_t(k) * 256 + std::size_t(b)] = toByte(255 * (1 - c) * b / 255);
        }
        return t;
    }();
    return table;
}

struct Paint {
    BlendRGB color;
    double alpha;
    bool erases;
    ImageEditorBlendMode mode;
};

Paint paintOf(const RGBAColor& color, bool erases, ImageEditorBlendMode mode)
{
    // A colour component that is not a number counts as full, like any
    // other value the engine limits.
    return {{clampUpperFirst(color.red, 0, 1), clampUpperFirst(color.green, 0, 1), clampUpperFirst(color.blue, 0, 1)},
            clampUpperFirst(color.alpha, 0, 1),
            erases,
            mode};
}

// Source-over with a blend mode: over transparent pixels the plain paint
// lands, over opaque ones the blended colour.
template <bool Normal>
void paintRow(std::uint8_t* pixels, const std::uint8_t* coverage, int count, const Paint& paint)
{
    const double paintChannels[3] = {paint.color.red, paint.color.green, paint.color.blue};
    for (int i = 0; i < count; ++i) {
        const std::uint8_t k = coverage[i];
        if (k == 0)
            continue;
        std::uint8_t* px = pixels + 4 * i;
        const double c = k / 255.0;
        const double a = px[3] / 255.0;
        double blended[3] = {paintChannels[0], paintChannels[1], paintChannels[2]};
        if constexpr (!Normal) {
            const BlendRGB backdrop = a > 0 ? BlendRGB{(px[0] / 255.0) / a, (px[1] / 255.0) / a, (px[2] / 255.0) / a}
                                            : BlendRGB{0, 0, 0};
            const BlendRGB b = blendPixel(paint.mode, backdrop, paint.color);
            blended[0] = b.red;
            blended[1] = b.green;
            blended[2] = b.blue;
        }
        const double s = c * paint.alpha;
        for (int j = 0; j < 3; ++j)
            px[j] = toByte(255 * (s * ((1 - a) * paintChannels[j] + a * blended[j]) + (1 - s) * (px[j] / 255.0)));
        px[3] = toByte(255 * (s + a * (1 - s)));
    }
}

void eraseRow(std::uint8_t* pixels, const std::uint8_t* coverage, int count)
{
    const auto& table = eraseTable();
    for (int i = 0; i < count; ++i) {
        const std::uint8_t k = coverage[i];
        if (k == 0)
            continue;
        const std::uint8_t* scale = table.data() + std::size_t(k) * 256;
        std::uint8_t* px = pixels + 4 * i;
        px[0] = scale[px[0]];
        px[1] = scale[px[1]];
        px[2] = scale[px[2]];
        px[3] = scale[px[3]];
    }
}

void compositeRow(std::uint8_t* pixels, const std::uint8_t* coverage, int count, const Paint& paint)
{
    if (paint.erases)
        eraseRow(pixels, coverage, count);
    else if (paint.mode == ImageEditorBlendMode::normal)
        paintRow<true>(pixels, coverage, count, paint);
    else
        paintRow<false>(pixels, coverage, count, paint);
}

// Composites the grid's tiles into the bitmap, tile row by tile row, so the
// stroke's coverage is never spread over the whole layer.
void compositeGrid(QImage& bitmap, const ImageEditorBrushCoverageGrid& grid, const Paint& paint)
{
    using Grid = ImageEditorBrushCoverageGrid;
    const QRect dirty = grid.dirtyRect();
    std::array<std::uint8_t, Grid::tileSize> bytes{};
    for (int ty = dirty.top() >> Grid::tileShift; ty <= dirty.bottom() >> Grid::tileShift; ++ty) {
        for (int tx = dirty.left() >> Grid::tileShift; tx <= dirty.right() >> Grid::tileShift; ++tx) {
            const double* tile = grid.existingTile(tx, ty);
            if (!tile)
                continue;
            const int x0 = tx << Grid::tileShift;
            const int y0 = ty << Grid::tileShift;
            const int columns = std::min(Grid::tileSize, grid.width() - x0);
            const int rows = std::min(Grid::tileSize, grid.height() - y0);
            for (int row = 0; row < rows; ++row) {
                const double* values = tile + row * Grid::tileSize;
                bool any = false;
                for (int column = 0; column < columns; ++column) {
                    bytes[std::size_t(column)] = std::uint8_t(std::round(values[column] * 255));
                    any = any || bytes[std::size_t(column)] != 0;
                }
                if (any)
                    compositeRow(bitmap.scanLine(y0 + row) + 4 * x0, bytes.data(), columns, paint);
            }
        }
    }
}

} // namespace

std::vector<std::uint8_t> compositeCoverage(std::span<const std::uint8_t> pixels,
                                            std::span<const std::uint8_t> coverage, const RGBAColor& color,
                                            bool erases, ImageEditorBlendMode blendMode)
{
    std::vector<std::uint8_t> result(pixels.begin(), pixels.end());
    if (coverage.size() * 4 != pixels.size())
        return result;
    const Paint paint = paintOf(color, erases, blendMode);
    // Rows of bounded length keep the count inside an int for any buffer.
    constexpr std::size_t chunk = 1 << 16;
    for (std::size_t start = 0; start < coverage.size(); start += chunk) {
        const std::size_t count = std::min(chunk, coverage.size() - start);
        compositeRow(result.data() + 4 * start, coverage.data() + start, int(count), paint);
    }
    return result;
}

std::optional<PlatformImage> renderStroke(const PlatformImage& image,
                                          const std::vector<ImageEditorBrushStrokeSample>& samples,
                                          const RGBAColor& color, const ImageEditorBrushStrokeSettings& settings,
                                          bool erases, ImageEditorBlendMode blendMode,
                                          const std::vector<ImageEditorBrushStrokeSample>& extraSamples)
{
    if (samples.empty() && extraSamples.empty())
        return std::nullopt;
    const std::optional<QSize> size = pixelSizeForPoints(image.size);
    if (!size || !image.hasBitmap() || !ImageLimits::allows(size->width(), size->height()))
        return std::nullopt;
    const int width = size->width();
    const int height = size->height();

    // A working bitmap of the pixel size is shared, not copied, until a dab
    // lands; anything else is redrawn at the point size first.
    QImage bitmap;
    const bool sharesSource =
        image.bitmap.format() == QImage::Format_RGBA8888_Premultiplied && image.bitmap.size() == *size;
    if (sharesSource) {
        bitmap = image.bitmap;
    } else {
        const auto bytes = ImageEditorRGBAImage::premultipliedBytes(image, width, height);
        if (!bytes)
            return std::nullopt;
        const std::optional<PlatformImage> redrawn = ImageEditorRGBAImage::image(width, height, *bytes, image.size);
        if (!redrawn)
            return std::nullopt;
        bitmap = redrawn->bitmap;
    }

    const ImageEditorBrushStrokeSettings s = settings.clamped();
    std::vector<ImageEditorBrushStrokeSample> stamps =
        placeStamps(samples, QSizeF(width, height), s.diameter, s.spacing, s.smoothing);
    stamps.insert(stamps.end(), extraSamples.begin(), extraSamples.end());

    ImageEditorBrushCoverageGrid grid(width, height);
    rasterizeInto(grid, stamps, s);
    if (!grid.dirtyRect().isEmpty()) {
        bitmap.detach();
        if (bitmap.isNull())
            return std::nullopt;
        compositeGrid(bitmap, grid, paintOf(color, erases, blendMode));
        // The history then compares only the stroke's own tiles.
        if (sharesSource)
            noteBitmapChangedOnlyIn(bitmap, image.bitmap, grid.dirtyRect());
    }
    return PlatformImage(image.size, std::move(bitmap));
}

std::optional<PlatformImage> renderPointStroke(const PlatformImage& image, const std::vector<QPointF>& points,
                                               const RGBAColor& color, const ImageEditorBrushStrokeSettings& settings,
                                               bool erases, ImageEditorBlendMode blendMode,
                                               const std::vector<ImageEditorBrushStrokeSample>& extraSamples)
{
    std::vector<ImageEditorBrushStrokeSample> samples;
    samples.reserve(points.size());
    for (QPointF point : points)
        samples.push_back({point, std::nullopt, std::nullopt});
    return renderStroke(image, samples, color, settings, erases, blendMode, extraSamples);
}

} // namespace nilt::ImageEditorBrushStrokeKernel
