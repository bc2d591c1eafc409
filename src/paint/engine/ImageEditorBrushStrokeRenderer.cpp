#include "document/ImageEditorRetainedDocument.h"
#include "paint/engine/ImageEditorBrushCompositedStroke.h"
#include "paint/engine/ImageEditorBrushCoverageGrid.h"
#include "paint/engine/ImageEditorBrushStampRasterizer.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "paint/engine/ImageEditorReplacedBlockCopying.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "render/ImageEditorBlendModeMath.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_AVX2_DISPATCH 1
#endif

namespace nilt::ImageEditorBrushStrokeKernel {
namespace {

std::uint8_t toByte(double value) { return std::uint8_t(clampUpperFirst(std::round(value), 0, 255)); }

// The same byte as toByte without a call into the maths library: for a
// value from 0.5 up, its whole part plus one from a fraction of a half (the
// subtraction is exact below 256), which is rounding half away from zero.
inline std::uint8_t roundedByte(double value)
{
    if (value < 0.5)
        return 0;
    if (!(value < 254.5)) // NaN included, as clampUpperFirst takes it
        return 255;
    const int whole = int(value);
    return std::uint8_t(whole + (value - whole >= 0.5 ? 1 : 0));
}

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
void paintRowBlended(std::uint8_t* pixels, const std::uint8_t* coverage, int count, const Paint& paint)
{
    const double paintChannels[3] = {paint.color.red, paint.color.green, paint.color.blue};
    for (int i = 0; i < count; ++i) {
        const std::uint8_t k = coverage[i];
        if (k == 0)
            continue;
        std::uint8_t* px = pixels + 4 * i;
        const double c = k / 255.0;
        const double a = px[3] / 255.0;
        const BlendRGB backdrop =
            a > 0 ? BlendRGB{(px[0] / 255.0) / a, (px[1] / 255.0) / a, (px[2] / 255.0) / a} : BlendRGB{0, 0, 0};
        const BlendRGB b = blendPixel(paint.mode, backdrop, paint.color);
        const double blended[3] = {b.red, b.green, b.blue};
        const double s = c * paint.alpha;
        for (int j = 0; j < 3; ++j)
            px[j] = toByte(255 * (s * ((1 - a) * paintChannels[j] + a * blended[j]) + (1 - s) * (px[j] / 255.0)));
        px[3] = toByte(255 * (s + a * (1 - s)));
    }
}

// The normal mode's terms, each computed once per stroke exactly as the
// per-pixel formula of paintRowBlended computes it (the same operations on
// the same doubles, in the same order), so the bytes are the same:
//   channel = 255 × (s × ((1 − a) × p + a × p) + (1 − s) × (b / 255))
//   alpha   = 255 × (s + a × (1 − s))
// with s = (k / 255) × paint alpha for coverage byte k, and a the backdrop
// alpha over 255.
// The alpha's formula is the colour's with a colour term of 1, since
// s × 1 + (1 − s) × a is s + a × (1 − s) to the bit: a pixel is four lanes
// of one formula.
struct NormalPaintTerms {
    std::array<double, 256> unit; // b / 255
    std::array<double, 256> strength; // s by coverage byte
    std::array<double, 256> remaining; // 1 − s by coverage byte
    // (1 − a) × p + a × p for the three colours and 1, by backdrop alpha byte.
    alignas(32) std::array<std::array<double, 4>, 256> colour;
    // Where 1 − s is 0 (full coverage of an opaque paint) the backdrop's
    // term is (1 − s) × (b / 255) = 0, b / 255 being finite and not below 0,
    // so the pixel is the formula's for any colour byte: its four bytes by
    // backdrop alpha byte, to look up in place of the sums.
    bool opaqueAtFull = false;
    std::array<std::uint32_t, 256> atFull{};

    explicit NormalPaintTerms(const Paint& paint)
    {
        const double p[3] = {paint.color.red, paint.color.green, paint.color.blue};
        for (int i = 0; i < 256; ++i) {
            unit[std::size_t(i)] = i / 255.0;
            strength[std::size_t(i)] = unit[std::size_t(i)] * paint.alpha;
            remaining[std::size_t(i)] = 1 - strength[std::size_t(i)];
            const double a = unit[std::size_t(i)];
            for (int j = 0; j < 3; ++j)
                colour[std::size_t(i)][std::size_t(j)] = (1 - a) * p[j] + a * p[j];
            colour[std::size_t(i)][3] = 1;
        }
        opaqueAtFull = remaining[255] == 0;
        if (!opaqueAtFull)
            return;
        for (int a = 0; a < 256; ++a) {
            std::uint8_t px[4] = {0, 0, 0, std::uint8_t(a)};
            paintPixel(px, 255);
            std::memcpy(&atFull[std::size_t(a)], px, 4);
        }
    }

    // The formula for one pixel under coverage byte k (not 0).
    void paintPixel(std::uint8_t* px, std::uint8_t k) const
    {
        const double s = strength[k];
        const double rest = remaining[k];
        const std::array<double, 4>& c = colour[px[3]];
        const double a = unit[px[3]];
        px[0] = roundedByte(255 * (s * c[0] + rest * unit[px[0]]));
        px[1] = roundedByte(255 * (s * c[1] + rest * unit[px[1]]));
        px[2] = roundedByte(255 * (s * c[2] + rest * unit[px[2]]));
        px[3] = roundedByte(255 * (s + a * rest));
    }
};

// Whether the pixel under coverage byte k takes the formula: none leaves it
// as it is, and full cover of an opaque paint makes it the table's, written
// here.
[[gnu::always_inline]] inline bool takesTheFormula(std::uint8_t* px, std::uint8_t k, const NormalPaintTerms& terms)
{
    if (k == 0)
        return false;
    if (k == 255 && terms.opaqueAtFull) {
        std::memcpy(px, &terms.atFull[px[3]], 4);
        return false;
    }
    return true;
}

#if defined(NILT_HAVE_AVX2_DISPATCH)
// paintRowNormal a pixel at a time, its four bytes in the lanes of one
// vector: the same products and sums of the same doubles (b / 255 divided,
// as the table holds it), then the same rounding (the terms stay in 0...1,
// so the value is never below 0 nor past 255.5).
__attribute__((target("avx2"))) void paintRowNormalAvx2(std::uint8_t* pixels, const std::uint8_t* coverage, int count,
                                                        const NormalPaintTerms& terms)
{
    const __m256d scale = _mm256_set1_pd(255.0);
    const __m256d half = _mm256_set1_pd(0.5);
    for (int i = 0; i < count; ++i) {
        const std::uint8_t k = coverage[i];
        std::uint8_t* px = pixels + 4 * i;
        if (!takesTheFormula(px, k, terms))
            continue;
        int packed;
        std::memcpy(&packed, px, 4);
        const __m256d bytes = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(packed)));
        const __m256d unit = _mm256_div_pd(bytes, scale);
        const __m256d colour = _mm256_load_pd(terms.colour[px[3]].data());
        const __m256d value =
            _mm256_mul_pd(scale, _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(terms.strength[k]), colour),
                                               _mm256_mul_pd(_mm256_set1_pd(terms.remaining[k]), unit)));
        const __m128i whole = _mm256_cvttpd_epi32(value);
        const __m256d fraction = _mm256_sub_pd(value, _mm256_cvtepi32_pd(whole));
        // A fraction from a half adds one: the comparison's all-ones lanes are −1.
        const __m128i up = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
            _mm256_castpd_si256(_mm256_cmp_pd(fraction, half, _CMP_GE_OQ)), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
        const __m128i rounded = _mm_sub_epi32(whole, up);
        const __m128i out = _mm_packus_epi16(_mm_packus_epi32(rounded, rounded), _mm_setzero_si128());
        packed = _mm_cvtsi128_si32(out);
        std::memcpy(px, &packed, 4);
    }
}

// paintRowNormalAvx2 on a processor with SSE4.1 and no AVX2: a pixel's four
// lanes in two vectors of two.
__attribute__((target("sse4.1"))) void paintRowNormalSse41(std::uint8_t* pixels, const std::uint8_t* coverage,
                                                           int count, const NormalPaintTerms& terms)
{
    const __m128d scale = _mm_set1_pd(255.0);
    const __m128d half = _mm_set1_pd(0.5);
    // The rounding of two lanes: whole parts, one more from a half (the
    // comparison's all-ones lanes are −1; their low halves sit in lanes 0 and 2).
    const auto rounded = [&](__m128d value) __attribute__((always_inline, target("sse4.1")))
    {
        const __m128i whole = _mm_cvttpd_epi32(value);
        const __m128d up = _mm_cmpge_pd(_mm_sub_pd(value, _mm_cvtepi32_pd(whole)), half);
        return _mm_sub_epi32(whole, _mm_shuffle_epi32(_mm_castpd_si128(up), 0x08));
    };
    for (int i = 0; i < count; ++i) {
        const std::uint8_t k = coverage[i];
        std::uint8_t* px = pixels + 4 * i;
        if (!takesTheFormula(px, k, terms))
            continue;
        int packed;
        std::memcpy(&packed, px, 4);
        const __m128i bytes = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(packed));
        const double* colour = terms.colour[px[3]].data();
        const __m128d strength = _mm_set1_pd(terms.strength[k]);
        const __m128d remaining = _mm_set1_pd(terms.remaining[k]);
        const auto value = [&](__m128i two, const double* c) __attribute__((always_inline, target("sse4.1")))
        {
            const __m128d unit = _mm_div_pd(_mm_cvtepi32_pd(two), scale);
            return _mm_mul_pd(scale, _mm_add_pd(_mm_mul_pd(strength, _mm_load_pd(c)), _mm_mul_pd(remaining, unit)));
        };
        const __m128i low = rounded(value(bytes, colour));
        const __m128i high = rounded(value(_mm_srli_si128(bytes, 8), colour + 2));
        const __m128i four = _mm_unpacklo_epi64(low, high);
        packed = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(four, four), _mm_setzero_si128()));
        std::memcpy(px, &packed, 4);
    }
}

// The bytes round(c × 255) of `count` coverage values (in 0...1, so none
// needs clamping), eight at a time with the baseline loop's operations: the
// whole part, plus one from a fraction of a half. Their OR, so that a row
// that rounds to nothing is left alone.
__attribute__((target("avx2"))) int coverageBytesAvx2(const double* values, std::uint8_t* bytes, int count)
{
    const __m256d scale = _mm256_set1_pd(255.0);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256i evens = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const auto four = [&](const double* from) __attribute__((always_inline, target("avx2")))
    {
        const __m256d scaled = _mm256_mul_pd(_mm256_loadu_pd(from), scale);
        const __m128i whole = _mm256_cvttpd_epi32(scaled);
        const __m256d up = _mm256_cmp_pd(_mm256_sub_pd(scaled, _mm256_cvtepi32_pd(whole)), half, _CMP_GE_OQ);
        // The comparison's all-ones lanes are −1.
        return _mm_sub_epi32(whole,
                             _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(up), evens)));
    };
    __m128i any = _mm_setzero_si128();
    int column = 0;
    for (; column + 8 <= count; column += 8) {
        const __m128i low = four(values + column);
        const __m128i high = four(values + column + 4);
        const __m128i packed = _mm_packus_epi16(_mm_packus_epi32(low, high), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes + column), packed);
        any = _mm_or_si128(any, packed);
    }
    int rest = _mm_cvtsi128_si32(any) | _mm_cvtsi128_si32(_mm_srli_si128(any, 4));
    for (; column < count; ++column) {
        const double scaled = values[column] * 255;
        const int whole = int(scaled);
        const int byte = whole + (scaled - whole >= 0.5 ? 1 : 0);
        bytes[column] = std::uint8_t(byte);
        rest |= byte;
    }
    return rest;
}
#endif

// coverageBytesAvx2 on any processor, two at a time where SSE2 is there.
int coverageBytes(const double* values, std::uint8_t* bytes, int count)
{
    int any = 0;
    int column = 0;
#if defined(__SSE2__)
    const __m128d scale = _mm_set1_pd(255.0);
    const __m128d half = _mm_set1_pd(0.5);
    for (; column + 2 <= count; column += 2) {
        const __m128d scaled = _mm_mul_pd(_mm_loadu_pd(values + column), scale);
        const __m128i whole = _mm_cvttpd_epi32(scaled);
        const __m128d up = _mm_cmpge_pd(_mm_sub_pd(scaled, _mm_cvtepi32_pd(whole)), half);
        // The comparison's all-ones lanes are −1; their low halves sit in lanes 0 and 2.
        const __m128i rounded = _mm_sub_epi32(whole, _mm_shuffle_epi32(_mm_castpd_si128(up), 0x08));
        const int low = _mm_cvtsi128_si32(rounded);
        const int high = _mm_cvtsi128_si32(_mm_srli_si128(rounded, 4));
        bytes[column] = std::uint8_t(low);
        bytes[column + 1] = std::uint8_t(high);
        any |= low | high;
    }
#endif
    for (; column < count; ++column) {
        const double scaled = values[column] * 255;
        const int whole = int(scaled);
        const int byte = whole + (scaled - whole >= 0.5 ? 1 : 0);
        bytes[column] = std::uint8_t(byte);
        any |= byte;
    }
    return any;
}

void paintRowNormal(std::uint8_t* pixels, const std::uint8_t* coverage, int count, const NormalPaintTerms& terms)
{
    for (int i = 0; i < count; ++i) {
        std::uint8_t* px = pixels + 4 * i;
        if (takesTheFormula(px, coverage[i], terms))
            terms.paintPixel(px, coverage[i]);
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

// Lays the coverage of one row onto its pixels; the normal mode's terms are
// made by the caller, once for all rows.
struct RowPainter {
    const Paint& paint;
    std::optional<NormalPaintTerms> normal;

    void (*normalRow)(std::uint8_t*, const std::uint8_t*, int, const NormalPaintTerms&) = paintRowNormal;
    int (*bytesOf)(const double*, std::uint8_t*, int) = coverageBytes;

    explicit RowPainter(const Paint& p) : paint(p)
    {
        if (!p.erases && p.mode == ImageEditorBlendMode::normal)
            normal.emplace(p);
#if defined(NILT_HAVE_AVX2_DISPATCH)
        if (takesAvx2Paths()) {
            normalRow = paintRowNormalAvx2;
            bytesOf = coverageBytesAvx2;
        } else if (takesSse41Paths()) {
            normalRow = paintRowNormalSse41;
        }
#endif
    }

    void operator()(std::uint8_t* pixels, const std::uint8_t* coverage, int count) const
    {
        if (paint.erases)
            eraseRow(pixels, coverage, count);
        else if (normal)
            normalRow(pixels, coverage, count, *normal);
        else
            paintRowBlended(pixels, coverage, count, paint);
    }
};

std::atomic<std::int64_t> tilesCompositedInWrites{0};

// Composites the tiles of one row of tiles between the columns of tiles
// `firstColumn` and `lastColumn` into pixels whose first row and column are
// the grid's `origin`: the bitmap's (origin 0, 0), or a block's of its own.
void compositeTileRow(uchar* bits, qsizetype stride, QPoint origin, const ImageEditorBrushCoverageGrid& grid, int ty,
                      int firstColumn, int lastColumn, const RowPainter& paintRow)
{
    using Grid = ImageEditorBrushCoverageGrid;
    std::array<std::uint8_t, Grid::tileSize> bytes{};
    for (int tx = firstColumn; tx <= lastColumn; ++tx) {
        const double* tile = grid.existingTile(tx, ty);
        if (!tile)
            continue;
        const int x0 = tx << Grid::tileShift;
        const int y0 = ty << Grid::tileShift;
        const int columns = std::min(Grid::tileSize, grid.width() - x0);
        const int rows = std::min(Grid::tileSize, grid.height() - y0);
        for (int row = 0; row < rows; ++row) {
            // Only the columns a dab wrote can be nonzero.
            const std::uint8_t* span = Grid::rowSpan(tile, row);
            const int start = span[0];
            const int end = std::min<int>(span[1], columns);
            if (end <= start)
                continue;
            const double* values = tile + row * Grid::tileSize + start;
            const int count = end - start;
            const int any = paintRow.bytesOf(values, bytes.data(), count);
            if (any)
                paintRow(bits + (y0 + row - origin.y()) * stride + 4 * (x0 + start - origin.x()), bytes.data(), count);
        }
    }
}

// Composites the grid's tiles into the bitmap, tile row by tile row on the
// row-band helpers, so the stroke's coverage is never spread over the whole
// layer and a long stroke's release is not one thread's work. Rows of tiles
// are disjoint rows of pixels, so each pixel gets the bytes one thread gives.
// `beforeRow`, when given, is called with each row of tiles first, on the
// thread that then composites it.
void compositeGrid(QImage& bitmap, const ImageEditorBrushCoverageGrid& grid, const Paint& paint,
                   const std::function<void(int)>& beforeRow = {})
{
    using Grid = ImageEditorBrushCoverageGrid;
    const RowPainter paintRow(paint);
    const QRect dirty = grid.dirtyRect();
    uchar* bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    const int firstRow = dirty.top() >> Grid::tileShift;
    const int firstColumn = dirty.left() >> Grid::tileShift;
    const int lastColumn = dirty.right() >> Grid::tileShift;
    parallelRows((dirty.bottom() >> Grid::tileShift) - firstRow + 1, 1, [&](int first, int end) {
        std::int64_t tiles = 0;
        for (int ty = firstRow + first; ty < firstRow + end; ++ty) {
            if (beforeRow)
                beforeRow(ty);
            compositeTileRow(bits, stride, QPoint(0, 0), grid, ty, firstColumn, lastColumn, paintRow);
            for (int tx = firstColumn; tx <= lastColumn; ++tx)
                tiles += grid.existingTile(tx, ty) ? 1 : 0;
        }
        tilesCompositedInWrites += tiles;
    });
}

// The stroke's coverage: stamps placed along the samples over the grid's
// size, then the extra ones as they are.
void rasterizeStroke(ImageEditorBrushCoverageGrid& grid, const std::vector<ImageEditorBrushStrokeSample>& samples,
                     const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                     const ImageEditorBrushStrokeSettings& settings)
{
    const ImageEditorBrushStrokeSettings s = settings.clamped();
    std::vector<ImageEditorBrushStrokeSample> stamps =
        placeStamps(samples, QSizeF(grid.width(), grid.height()), s.diameter, s.spacing, s.smoothing);
    stamps.insert(stamps.end(), extraSamples.begin(), extraSamples.end());
    rasterizeInto(grid, stamps, s);
}

} // namespace

void paintCoverageInto(QImage& bitmap, const ImageEditorBrushCoverageGrid& grid, const RGBAColor& color, bool erases,
                       ImageEditorBlendMode blendMode)
{
    if (bitmap.size() != QSize(grid.width(), grid.height()) || grid.dirtyRect().isEmpty())
        return;
    compositeGrid(bitmap, grid, paintOf(color, erases, blendMode));
}

void paintCoverageIntoBlocks(std::span<const QRect> rects, std::span<uchar* const> pixels,
                             const ImageEditorBrushCoverageGrid& grid, const RGBAColor& color, bool erases,
                             ImageEditorBlendMode blendMode)
{
    using Grid = ImageEditorBrushCoverageGrid;
    // The painter keeps a reference to it.
    const Paint paint = paintOf(color, erases, blendMode);
    const RowPainter paintRow(paint);
    parallelRows(int(rects.size()), 4, [&](int first, int end) {
        for (int i = first; i < end; ++i) {
            const QRect& rect = rects[std::size_t(i)];
            compositeTileRow(pixels[std::size_t(i)], qsizetype(rect.width()) * 4, rect.topLeft(), grid,
                             rect.top() >> Grid::tileShift, rect.left() >> Grid::tileShift,
                             rect.right() >> Grid::tileShift, paintRow);
        }
    });
}

std::vector<std::uint8_t> compositeCoverage(std::span<const std::uint8_t> pixels,
                                            std::span<const std::uint8_t> coverage, const RGBAColor& color, bool erases,
                                            ImageEditorBlendMode blendMode)
{
    std::vector<std::uint8_t> result(pixels.begin(), pixels.end());
    if (coverage.size() * 4 != pixels.size())
        return result;
    const Paint paint = paintOf(color, erases, blendMode);
    const RowPainter paintRow(paint);
    // Rows of bounded length keep the count inside an int for any buffer.
    constexpr std::size_t chunk = 1 << 16;
    for (std::size_t start = 0; start < coverage.size(); start += chunk) {
        const std::size_t count = std::min(chunk, coverage.size() - start);
        paintRow(result.data() + 4 * start, coverage.data() + start, int(count));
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

    ImageEditorBrushCoverageGrid grid(width, height);
    rasterizeStroke(grid, samples, extraSamples, settings);
    if (!grid.dirtyRect().isEmpty()) {
        bitmap.detach();
        if (bitmap.isNull())
            return std::nullopt;
        paintCoverageInto(bitmap, grid, color, erases, blendMode);
        // The history then compares only the stroke's own tiles.
        if (sharesSource)
            noteBitmapChangedOnlyIn(bitmap, image.bitmap, grid.dirtyRect());
    }
    return PlatformImage(image.size, std::move(bitmap));
}

namespace {

std::atomic<std::int64_t> tilesCopiedInWrites{0};
std::atomic<std::int64_t> sharedBitmapsCopiedInWrites{0};

} // namespace

std::optional<ReplacedPixels> writeGridInPlace(QImage& bitmap, const ImageEditorBrushCoverageGrid& grid,
                                               const RGBAColor& color, bool erases, ImageEditorBlendMode blendMode,
                                               ImageEditorBrushTileCopies* copies)
{
    using Grid = ImageEditorBrushCoverageGrid;
    const QRect dirty = grid.dirtyRect();
    if (dirty.isEmpty())
        return std::nullopt;
    ReplacedPixels replaced;
    std::optional<ImageEditorReplacedBlockCopying> copying;
    const int firstRow = dirty.top() >> Grid::tileShift;
    const std::int64_t copiedAhead = copies ? copies->copiedTiles() : 0;
    if (std::optional<std::vector<WrittenBlock>> copied = copies ? copies->blocks(grid, bitmap) : std::nullopt) {
        replaced.blocks = std::move(*copied);
        for (const WrittenBlock& block : replaced.blocks)
            replaced.bounds |= block.rect;
        tilesCopiedInWrites += copies->copiedTiles() - copiedAhead;
    } else {
        // Only the grid's tiles are ever written: their pixels are what the
        // stroke replaces, a run of neighbouring tiles in one block (a copy
        // per tile made a stroke over most of the layer slower than copying
        // it all).
        std::vector<QRect> rects;
        std::vector<std::size_t> firstOfTileRow;
        const int lastColumn = dirty.right() >> Grid::tileShift;
        for (int ty = firstRow; ty <= dirty.bottom() >> Grid::tileShift; ++ty) {
            firstOfTileRow.push_back(rects.size());
            for (int tx = dirty.left() >> Grid::tileShift; tx <= lastColumn; ++tx) {
                if (!grid.existingTile(tx, ty))
                    continue;
                int end = tx + 1;
                while (end <= lastColumn && grid.existingTile(end, ty))
                    ++end;
                const QRect block =
                    QRect(tx << Grid::tileShift, ty << Grid::tileShift, (end - tx) << Grid::tileShift, Grid::tileSize)
                        .intersected(bitmap.rect());
                rects.push_back(block);
                replaced.bounds |= block;
                tilesCopiedInWrites += end - tx;
                tx = end;
            }
        }
        firstOfTileRow.push_back(rects.size());
        replaced.blocks.resize(rects.size());
        copying.emplace(std::move(rects), std::move(firstOfTileRow), firstRow);
        // Nothing is the stroke that lays no dab: one short of memory for
        // what it replaces throws, as the write does, and its commit gives
        // the step back and says so, rather than that no pixel changed.
        if (!copying->hasBuffer())
            throw std::bad_alloc();
    }
    if (replaced.blocks.empty())
        return std::nullopt;
    if (!bitmap.isDetached()) {
        // Shared still: the stroke gets its own copy, and a copy that cannot
        // be made leaves the bitmap as it was.
        QImage own = bitmap.copy();
        if (own.isNull())
            throw std::bad_alloc();
        bitmap = std::move(own);
        ++sharedBitmapsCopiedInWrites;
    }
    // Writable now, so the pixels copied are those of the bitmap written.
    const uchar* source = bitmap.bits();
    if (!source)
        throw std::bad_alloc();
    const qsizetype stride = bitmap.bytesPerLine();
    const QImage::Format format = bitmap.format();
    // Each row of tiles still to copy is copied just before it is written,
    // by the thread that writes it.
    try {
        compositeGrid(bitmap, grid, paintOf(color, erases, blendMode), [&](int tileY) {
            if (copying)
                copying->copyRow(tileY, source, stride);
        });
        if (copying)
            copying->makeBlocks(format, replaced.blocks);
    } catch (...) {
        // A write that throws has written nothing (see InPlaceBitmapWrite).
        uchar* bits = bitmap.bits();
        if (copying) {
            copying->putBack(bits, stride);
        } else {
            // The blocks were copied while the stroke was drawn.
            putBackWrittenBlocks(bitmap, replaced.blocks);
        }
        throw;
    }
    return replaced;
}

bool paintsInPlace(const QImage& bitmap)
{
    return !bitmap.isNull() && bitmap.format() == QImage::Format_RGBA8888_Premultiplied
           && ImageLimits::allows(bitmap.width(), bitmap.height());
}

std::optional<ReplacedPixels> paintStrokeInPlace(QImage& bitmap,
                                                 const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                 const RGBAColor& color, const ImageEditorBrushStrokeSettings& settings,
                                                 bool erases, ImageEditorBlendMode blendMode,
                                                 const std::vector<ImageEditorBrushStrokeSample>& extraSamples)
{
    if ((samples.empty() && extraSamples.empty()) || !paintsInPlace(bitmap))
        return std::nullopt;
    ImageEditorBrushCoverageGrid grid(bitmap.width(), bitmap.height());
    rasterizeStroke(grid, samples, extraSamples, settings);
    return writeGridInPlace(bitmap, grid, color, erases, blendMode);
}

bool StrokeRaster::compositeAhead(const std::vector<ImageEditorBrushStrokeSample>& samples, const QImage& under,
                                  const RGBAColor& color, bool erases, ImageEditorBlendMode blendMode)
{
    composited_.reset();
    if (samples.empty() || !paintsInPlace(under) || under.size() != size())
        return false;
    auto made = std::make_shared<ImageEditorBrushCompositedStroke>();
    made->samples = samples;
    made->color = color;
    made->erases = erases;
    made->blendMode = blendMode;
    made->basisKey = under.cacheKey();
    try {
        made->grid = finish(samples, {});
        // A stroke not laid ahead gets its tiles' pixels copied here.
        ImageEditorBrushTileCopies ownCopies;
        if (!made->grid) {
            made->ownGrid = std::make_unique<ImageEditorBrushCoverageGrid>(under.width(), under.height());
            rasterizeStroke(*made->ownGrid, samples, {}, settings());
            made->grid = made->ownGrid.get();
        }
        made->composite(made->ownGrid ? ownCopies : tileCopies(), under);
    } catch (const std::bad_alloc&) {
        if (!made->grid) {
            // Short of memory part way through the laying: the release lays
            // the stroke afresh, never over dabs laid already.
            try {
                *this = StrokeRaster(under.width(), under.height(), settings());
            } catch (const std::bad_alloc&) {}
            return false;
        }
        made->after.reset();
    }
    // Not composited, a stroke laid still leaves only its compositing to
    // the release.
    const bool composited = made->after != nullptr;
    if (made->grid)
        composited_ = std::move(made);
    return composited;
}

std::optional<ReplacedPixels> paintStrokeInPlace(QImage& bitmap, StrokeRaster& raster,
                                                 const std::vector<ImageEditorBrushStrokeSample>& samples,
                                                 const RGBAColor& color, bool erases, ImageEditorBlendMode blendMode,
                                                 const std::vector<ImageEditorBrushStrokeSample>& extraSamples)
{
    if ((samples.empty() && extraSamples.empty()) || !paintsInPlace(bitmap))
        return std::nullopt;
    if (const std::shared_ptr<ImageEditorBrushCompositedStroke> composited = std::move(raster.composited_);
        composited && composited->samples == samples && extraSamples.empty() && bitmap.size() == raster.size()) {
        if (composited->lands(bitmap, samples, color, erases, blendMode))
            return composited->copyInto(bitmap);
        // Laid already: only its compositing is left, in the paint given.
        return writeGridInPlace(bitmap, *composited->grid, color, erases, blendMode,
                                composited->ownGrid ? nullptr : &raster.tileCopies());
    }
    if (const ImageEditorBrushCoverageGrid* grid =
            raster.size() == bitmap.size() ? raster.finish(samples, extraSamples) : nullptr)
        return writeGridInPlace(bitmap, *grid, color, erases, blendMode, &raster.tileCopies());
    return paintStrokeInPlace(bitmap, samples, color, raster.settings(), erases, blendMode, extraSamples);
}

std::int64_t tilesCopiedWhileWriting() { return tilesCopiedInWrites; }

std::int64_t tilesCompositedWhileWriting() { return tilesCompositedInWrites; }

std::int64_t sharedBitmapsCopiedForWriting() { return sharedBitmapsCopiedInWrites; }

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
