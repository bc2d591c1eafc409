/*
 * Turns a layer into the pixels a composite draws. maskedContentImage applies the masks and the
 * cutout to the content, styledImage adds blend-if and then effects or fill opacity, and
 * renderedImage runs styledImage on a finer copy of the layer when there is one. Two shape
 * functions go round this chain for shapes with nothing drawn over them, and place their result on
 * whole pixels. The last part shifts a bitmap by a fraction of a pixel, in vector kernels or a
 * plain loop that work out the same bytes.
 */
#include "render/ImageEditorLayerRendering.h"

#include "document/ImageEditorLayerThumbnails.h"
#include "document/ImageEditorShapeContentDrawing.h"
#include "document/layers/LayerContentImages.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/ConversionsOnThisThread.h"
#include "platform/ProcessorFeatures.h"
#include "render/ImageEditorImageBlend.h"
#include "render/ImageEditorLayerContent.h"
#include "render/selection/ImageEditorLayerUpsampling.h"
#include "document/styles/ImageEditorLayerStyleRenderBounds.h"
#include "render/styles/ImageEditorLayerEffectRendering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace nilt {

namespace {

// The content comes first, so smart filters see unmasked pixels, then the combined mask, then the
// cutout. The call on the finer layer passes false for mayUpsample, which ends the recursion after
// one level.
PlatformImage maskedContent(const ImageEditorLayer& layer, bool mayUpsample)
{
    if (mayUpsample) {
        if (auto upsampled = ImageEditorMaskSampling::upsampledLayer(layer)) {
            PlatformImage finer = maskedContent(upsampled->layer, false);
            // Changes the stated size, not the pixels: the finer bitmap is laid out in the same
            // space as the layer's own image, only denser.
            finer.size = layer.image.size;
            return finer;
        }
    }
    PlatformImage image = contentImage(layer);
    if (const auto mask = combinedMaskImage(layer)) {
        // The direct way is tried first and the painter draws the masked image only when that
        // yields nothing. If both yield nothing, the content goes on as it is.
        std::optional<PlatformImage> masked = imageKeptByMaskAlpha(image, *mask);
        if (!masked)
            masked = ImageEditorImageProcessing::renderedImage(
                image.size, [&](QPainter& painter, const QRectF&) { drawMaskedByAlpha(painter, image, *mask); });
        if (masked)
            image = std::move(*masked);
    }
    if (layer.postFilterCutoutMask) {
        if (auto cut = imageApplyingMask(image, *layer.postFilterCutoutMask))
            image = std::move(*cut);
    }
    return image;
}

} // namespace

std::optional<PlatformImage> combinedMaskImage(const ImageEditorLayer& layer)
{
    std::optional<PlatformImage> raster = layer.effectiveMaskImage();
    std::optional<PlatformImage> vector;
    // A group's is a canvas's bytes, read while its chain is drawn: kept
    // for the next composites, the masks of a chain of groups would hold a
    // canvas each, where a composite holds the chain's alone.
    if (layer.isVectorMaskEnabled && layer.vectorMask)
        vector = layer.vectorMask->vectorMaskImage(layer.isVectorMaskInverted, layer.image.size, !layer.isGroup());
    // With two masks, one is masked by the other; with one, that one is the result. Nothing comes
    // back when the layer has neither, and callers take that as no mask at all.
    if (raster && vector)
        return imageMaskedByImage(*raster, *vector);
    return raster ? raster : vector;
}

std::optional<PlatformImage> cutoutLimitedMaskImage(const ImageEditorLayer& layer)
{
    std::optional<PlatformImage> combined = combinedMaskImage(layer);
    if (!layer.postFilterCutoutMask)
        return combined;
    // A cutout without other masks is laid on plain white of the layer's size, so that it alone
    // decides the result.
    const PlatformImage base = combined ? std::move(*combined) : makeWhiteImage(layer.image.size);
    return imageMaskedByImage(base, *layer.postFilterCutoutMask);
}

PlatformImage maskedContentImage(const ImageEditorLayer& layer) { return maskedContent(layer, true); }

bool isMaskedContentTheLayerImage(const ImageEditorLayer& layer)
{
    // Mirrors contentImage and maskedContent: each of these makes new pixels.
    using Kind = ImageEditorLayerKind;
    // Tested by kind, not by whether drawing succeeds: text that falls back to the stored image
    // still answers false. A kind that baseContent learns to draw must be added here, or its
    // layers would be taken for their stored image.
    if (layer.kind.get<Kind::SolidColorFill>() || layer.kind.get<Kind::PatternFill>()
        || layer.kind.get<Kind::GradientFill>() || layer.kind.get<Kind::Text>() || layer.kind.get<Kind::Shape>())
        return false;
    if (layer.niltFigma->niltFigmaImageFill || layer.postFilterCutoutMask)
        return false;
    if ((layer.isMaskEnabled && layer.mask) || (layer.isVectorMaskEnabled && layer.vectorMask))
        return false;
    return std::ranges::none_of(layer.smartFilters, [](const ImageEditorSmartFilter& filter) {
        return filter.isEnabled && !filter.appliesToBackdrop;
    });
}

double drawnFillOpacity(const ImageEditorLayer& layer)
{
    // NaN is caught first because std::clamp would hand it through, every comparison with it being
    // false. Otherwise 1.4 becomes 1 and -0.2 becomes 0.
    return std::isnan(layer.fillOpacity) ? 1.0 : std::clamp(layer.fillOpacity, 0.0, 1.0);
}

PlatformImage styledImage(const ImageEditorLayer& layer, std::optional<double> globalLightAngle,
                          const ImageEditorLayerStyle& style, std::optional<double> outset)
{
    const PlatformImage masked = maskedContentImage(layer);
    auto blendIf = applyBlendIfSource(masked, layer.blendIfSourceBlack, layer.blendIfSourceWhite);
    const PlatformImage r = blendIf ? std::move(*blendIf) : masked;
    const double f = drawnFillOpacity(layer);

    // With effects the canvas grows by p on each side and the content sits at (p, p): 100 x 50
    // with p = 8 gives 116 x 66. The fill opacity goes to the effect drawing as a number of its
    // own instead of being applied to the content beforehand. A caller that already knows the
    // margin in this layer's pixels passes it as the outset.
    if (hasVisibleEffect(style)) {
        const double p = outset ? *outset : effectMargin(style, globalLightAngle);
        const QSizeF canvas(r.size.width() + 2 * p, r.size.height() + 2 * p);
        const QRectF contentRect(p, p, r.size.width(), r.size.height());
        auto drawn = effectCanvasImage(boundedForRendering(style), globalLightAngle, canvas, r, contentRect, f);
        return drawn ? std::move(*drawn) : masked;
    }
    if (f < 1) {
        auto faded = withOpacity(f, r);
        return faded ? std::move(*faded) : r;
    }
    return r;
}

PlatformImage renderedImage(const ImageEditorLayer& layer, std::optional<double> globalLightAngle)
{
    const auto upsampled = ImageEditorMaskSampling::upsampledLayer(layer);
    if (!upsampled)
        return styledImage(layer, globalLightAngle, effectScaled(layer.style), std::nullopt);
    // The margin is measured on the original layer and scaled up for the finer one, so both
    // describe the same border. With p0 = 8 and a factor of 2 the outset is 16; a finer image of
    // 200 x 100 then gets a canvas of 232 x 132.
    const double p0 = effectMargin(layer.style, globalLightAngle);
    PlatformImage image =
        styledImage(upsampled->layer, globalLightAngle, effectScaled(upsampled->layer.style), p0 * upsampled->factor);
    // Back to the original layer's units, margin included: the 232 x 132 canvas of a 100 x 50
    // layer is stated as 116 x 66.
    image.size = QSizeF(layer.image.size.width() + 2 * p0, layer.image.size.height() + 2 * p0);
    return image;
}

namespace {

// Whether anything is drawn over a layer's own pixels: masks, filters,
// effects, blend-if.
bool drawsOverItsPixels(const ImageEditorLayer& layer)
{
    // Wider than the test in isMaskedContentTheLayerImage: an enabled filter counts even when it
    // applies to the backdrop, and so do effects and a blend-if range narrower than 0...1.
    return (layer.isMaskEnabled && layer.mask) || (layer.isVectorMaskEnabled && layer.vectorMask)
           || std::ranges::any_of(layer.smartFilters, [](const ImageEditorSmartFilter& f) { return f.isEnabled; })
           || layer.niltFigma->niltFigmaImageFill || layer.postFilterCutoutMask || hasVisibleEffect(layer.style)
           || layer.blendIfSourceBlack != 0 || layer.blendIfSourceWhite != 1;
}

} // namespace

std::optional<std::pair<PlatformImage, QRectF>> shapeLayerImageBetweenPixels(const ImageEditorLayer& layer)
{
    const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>();
    const QRectF& frame = layer.frame;
    if (!shape || frame.size() != layer.image.size)
        return std::nullopt;
    // Splits the place into a whole pixel and a rest from 0 up to 1. A frame at x = 10.25 gives 10
    // and 0.25; at x = -0.25 it gives -1 and 0.75, since floor rounds downwards below zero too. A
    // frame at a whole place has no rest and is left to the ordinary rendering.
    const QPointF origin(std::floor(frame.x()), std::floor(frame.y()));
    const QPointF fraction = frame.topLeft() - origin;
    if (fraction.isNull() || !std::isfinite(origin.x()) || !std::isfinite(origin.y()))
        return std::nullopt;
    // Anything drawn over the shape in its own pixels is placed by
    // resampling instead.
    if (drawsOverItsPixels(layer))
        return std::nullopt;
    std::optional<PlatformImage> image = shapeImageBetweenPixels(shape->content, layer.image.size, fraction);
    if (!image)
        return std::nullopt;
    const double f = drawnFillOpacity(layer);
    if (f < 1) {
        auto faded = withOpacity(f, *image);
        if (!faded)
            return std::nullopt;
        image = std::move(*faded);
    }
    // Taken before the image is moved into the pair, while its size can still be read. The
    // rectangle starts on a whole pixel, as the fraction is already drawn into the image.
    const QRectF bounds(origin, image->size);
    return std::pair(std::move(*image), bounds);
}

std::optional<std::pair<std::shared_ptr<const CoveragePathFill::CoverageRows>, QPoint>>
shapeLayerFillRows(const ImageEditorLayer& layer)
{
    const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>();
    const QRectF& frame = layer.frame;
    // Fill opacity below 1 is refused here, where shapeLayerImageBetweenPixels fades its image,
    // because the rows and the point returned have no place for an opacity.
    if (!shape || frame.size() != layer.image.size || drawsOverItsPixels(layer) || drawnFillOpacity(layer) < 1)
        return std::nullopt;
    const QPointF origin(std::floor(frame.x()), std::floor(frame.y()));
    // Written as a negated "less than" so that NaN is refused as well. The limit of 1e9 lies
    // within the range of int, which keeps the conversions at the end defined.
    if (!(std::abs(origin.x()) < 1e9) || !(std::abs(origin.y()) < 1e9))
        return std::nullopt;
    const QPointF fraction = frame.topLeft() - origin;
    auto rows = shapeFillRows(shape->content, frame.size(),
                              fraction.isNull() ? std::nullopt : std::optional<QPointF>(fraction));
    // At a whole place the image maps one to one onto the canvas only when
    // its pixels are the frame's.
    if (!rows || (fraction.isNull() && QSizeF(rows->size()) != frame.size()))
        return std::nullopt;
    return std::pair(std::move(rows), QPoint(int(origin.x()), int(origin.y())));
}

QRectF renderedBounds(const ImageEditorLayer& layer, std::optional<double> globalLightAngle)
{
    if (!hasVisibleEffect(layer.style))
        return layer.frame;
    // The margin is in image pixels and the frame in canvas units, so it is scaled by their ratio.
    // An image 200 wide in a frame 100 wide at x = 50, with p = 10, has sx = 0.5 and gives x = 45
    // and a width of 110. The lower limit of 1 keeps an empty image from dividing by zero.
    const double p = effectMargin(layer.style, globalLightAngle);
    const QRectF& frame = layer.frame;
    const double sx = frame.width() / std::max(1.0, layer.image.size.width());
    const double sy = frame.height() / std::max(1.0, layer.image.size.height());
    return {frame.x() - p * sx, frame.y() - p * sy, frame.width() + 2 * p * sx, frame.height() + 2 * p * sy};
}

namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// subpixelShiftedImage's spread and blend of rows `Step` bytes at a time
// through `spreadGroup(row, to)` and `blendGroup(above, here, out)`, in the
// same whole numbers as its bytes one at a time (a spread value is at most
// 255 x 256, so it keeps to 16 bits). Inlined into each processor's kernel,
// so that its groups' vector steps are inlined in turn.
template <std::size_t Step, typename Spread, typename Blend>
__attribute__((always_inline)) inline void shiftInGroups(const QImage& image, QImage& shifted, int wx0, int wx1,
                                                         int wy0, int wy1, Spread&& spreadGroup, Blend&& blendGroup)
{
    const int width = image.width();
    const std::size_t bytes = std::size_t(4 * width);
    // One pixel more than the source row, for the part of the last pixel that spills to the right.
    const std::size_t spread = bytes + 4;
    std::vector<uint16_t> above(spread, 0);
    std::vector<uint16_t> here(spread, 0);
    const auto spreadRow = [&](int y, std::vector<uint16_t>& out) __attribute__((always_inline))
    {
        // Rows outside the image count as transparent. The last pass of the loop below asks for
        // such a row, one past the bottom.
        if (y < 0 || y >= image.height()) {
            std::fill(out.begin(), out.end(), uint16_t(0));
            return;
        }
        const uchar* row = image.constScanLine(y);
        uint16_t* to = out.data();
        // One byte of the spread row: the same channel of this pixel by wx0 and of the pixel to
        // its left, four bytes back, by wx1. The first pixel has no left neighbour and the extra
        // last one has only that.
        const auto at = [&](std::size_t i) {
            return uint16_t((i < bytes ? row[i] * wx0 : 0) + (i >= 4 && i < spread ? row[i - 4] * wx1 : 0));
        };
        std::size_t i = 0;
        // The first four bytes are done singly because a group also reads from row - 4, which
        // would lie before the row.
        for (; i < std::min<std::size_t>(4, spread); ++i)
            to[i] = at(i);
        // Stops at the end of the source row, not of the spread one, so that no group reads past
        // the source. The extra pixel is left to the loop after it.
        for (; i + Step <= bytes; i += Step)
            spreadGroup(row + i, to + i);
        for (; i < spread; ++i)
            to[i] = at(i);
    };
    // Runs one row past the image for the part that spills downwards. The swap turns the last
    // row's spread into the one above, so each source row is spread once; before the first row
    // both buffers are zero.
    for (int y = 0; y <= image.height(); ++y) {
        std::swap(above, here);
        spreadRow(y, here);
        uchar* out = shifted.scanLine(y);
        std::size_t i = 0;
        for (; i + Step <= spread; i += Step)
            blendGroup(above.data() + i, here.data() + i, out + i);
        for (; i < spread; ++i)
            out[i] = uchar((uint32_t(above[i]) * uint32_t(wy1) + uint32_t(here[i]) * uint32_t(wy0) + 32768) >> 16);
    }
}

// Sixteen bytes at a time. One byte at a time, the shift was a tenth of a
// composite of text labels between pixels, on the compositing thread.
__attribute__((target("avx2"))) void shiftSixteenAtATime(const QImage& image, QImage& shifted, int wx0, int wx1,
                                                         int wy0, int wy1)
{
    const __m256i weight0 = _mm256_set1_epi16(short(wx0));
    const __m256i weight1 = _mm256_set1_epi16(short(wx1));
    const __m256i weightAbove = _mm256_set1_epi32(wy1);
    const __m256i weightHere = _mm256_set1_epi32(wy0);
    const __m256i half = _mm256_set1_epi32(32768);
    // The lambdas repeat the target attribute because each is a function of its own, and the
    // intrinsics need it where they are inlined. Products are taken in 32 bits, as 65280 x 256
    // does not fit in 16.
    const auto blendEight = [&](__m128i a, __m128i h) __attribute__((always_inline, target("avx2")))
    {
        const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_cvtepu16_epi32(a), weightAbove),
                                             _mm256_mullo_epi32(_mm256_cvtepu16_epi32(h), weightHere));
        return _mm256_srli_epi32(_mm256_add_epi32(sum, half), 16);
    };
    shiftInGroups<16>(
        image, shifted, wx0, wx1, wy0, wy1,
        [&](const uchar* row, uint16_t* to) __attribute__((target("avx2"))) {
            const __m256i now = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
            const __m256i before = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row - 4)));
            // Keeps the low 16 bits of each product. They are the exact unsigned value, since a
            // sum reaches 65280 at most; read as signed it would look negative, which is why
            // blendEight widens with zeros.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_add_epi16(_mm256_mullo_epi16(now, weight0),
                                                                                 _mm256_mullo_epi16(before, weight1)));
        },
        [&](const uint16_t* above, const uint16_t* here, uchar* out) __attribute__((target("avx2"))) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(above));
            const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(here));
            const __m256i low = blendEight(_mm256_castsi256_si128(a), _mm256_castsi256_si128(h));
            const __m256i high = blendEight(_mm256_extracti128_si256(a, 1), _mm256_extracti128_si256(h, 1));
            // The pack works within each 128-bit half and leaves the order low, high, low, high in
            // quarters; 0xD8 swaps the middle two, putting the sixteen words back in order.
            const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(low, high), 0xD8);
            // Packing again leaves the wanted bytes in quarters 0 and 2, and 0x08 brings these
            // together in the lower half, the only half stored.
            const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
        });
}

// Eight bytes at a time, for processors without AVX2 (SSE4.1 is enough):
// one byte at a time there, 3,000 text labels, half of them between
// pixels, took a quarter as long again to composite afresh.
__attribute__((target("sse4.1"))) void shiftEightAtATime(const QImage& image, QImage& shifted, int wx0, int wx1,
                                                         int wy0, int wy1)
{
    const __m128i weight0 = _mm_set1_epi16(short(wx0));
    const __m128i weight1 = _mm_set1_epi16(short(wx1));
    const __m128i weightAbove = _mm_set1_epi32(wy1);
    const __m128i weightHere = _mm_set1_epi32(wy0);
    const __m128i half = _mm_set1_epi32(32768);
    const auto blendFour = [&](__m128i a, __m128i h) __attribute__((always_inline, target("sse4.1")))
    {
        const __m128i sum = _mm_add_epi32(_mm_mullo_epi32(_mm_cvtepu16_epi32(a), weightAbove),
                                          _mm_mullo_epi32(_mm_cvtepu16_epi32(h), weightHere));
        return _mm_srli_epi32(_mm_add_epi32(sum, half), 16);
    };
    shiftInGroups<8>(
        image, shifted, wx0, wx1, wy0, wy1,
        [&](const uchar* row, uint16_t* to) __attribute__((target("sse4.1"))) {
            const __m128i now = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)));
            const __m128i before = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row - 4)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                             _mm_add_epi16(_mm_mullo_epi16(now, weight0), _mm_mullo_epi16(before, weight1)));
        },
        [&](const uint16_t* above, const uint16_t* here, uchar* out) __attribute__((target("sse4.1"))) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above));
            const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(here));
            // The shifts by 8 bytes bring the upper four words down to be blended. These packs
            // work on a single 128-bit register, so no reordering is needed afterwards.
            const __m128i words =
                _mm_packus_epi32(blendFour(a, h), blendFour(_mm_srli_si128(a, 8), _mm_srli_si128(h, 8)));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
        });
}
#endif

enum class ShiftKernel { best, eightAtATime };

QImage shiftedImage(const QImage& source, double fx, double fy, ShiftKernel kernel)
{
    // The loops and kernels below step four bytes per pixel, so other formats are converted first.
    // The result is one pixel wider and higher, to hold what spills over the right and bottom
    // edges.
    const QImage image = source.format() == workingFormat ? source : convertedOnThisThread(source, workingFormat);
    QImage shifted(image.width() + 1, image.height() + 1, workingFormat);
    if (shifted.isNull())
        return shifted;
    // Weights in 1/256, the far side's rounded so the pair sums to 256.
    const int wx1 = int(std::lround(fx * 256));
    const int wy1 = int(std::lround(fy * 256));
    // The fractions must lie in 0...1, or a weight turns negative. With fx = 0.25 and fy = 0.5 the
    // weights are 192 and 64 across, 128 and 128 down. A lone byte of 255 spreads to 48960 and
    // 16320, and its first output is (48960 x 128 + 32768) >> 16 = 96.
    const int wx0 = 256 - wx1;
    const int wy0 = 256 - wy1;
#if defined(__GNUC__) && defined(__x86_64__)
    // Asked at run time, since the kernel is compiled for AVX2 whatever the rest of the program is
    // built for, and its instructions would fault on a processor lacking them.
    if (kernel == ShiftKernel::best && processorHasAvx2() && !image.isNull()) {
        shiftSixteenAtATime(image, shifted, wx0, wx1, wy0, wy1);
        return shifted;
    }
    if (processorHasSse41() && !image.isNull()) {
        shiftEightAtATime(image, shifted, wx0, wx1, wy0, wy1);
        return shifted;
    }
#endif
    // Reached only when the eight-byte kernel could not run. A null image tells the caller so,
    // instead of the plain loop's result standing in for it.
    if (kernel == ShiftKernel::eightAtATime && !image.isNull())
        return QImage();
    const int width = image.width();
    std::vector<uint32_t> above(std::size_t(4 * (width + 1)), 0);
    std::vector<uint32_t> here(std::size_t(4 * (width + 1)), 0);
    // One source row spread across its own columns and the next.
    const auto spreadRow = [&](int y, std::vector<uint32_t>& out) {
        // Cleared each time because the loop adds to it: an inner column receives a share from its
        // own pixel and another from the one to its left.
        std::fill(out.begin(), out.end(), 0);
        if (y < 0 || y >= image.height())
            return;
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                const uint32_t v = row[4 * x + c];
                out[std::size_t(4 * x + c)] += v * uint32_t(wx0);
                out[std::size_t(4 * (x + 1) + c)] += v * uint32_t(wx1);
            }
        }
    };
    for (int y = 0; y <= image.height(); ++y) {
        std::swap(above, here);
        spreadRow(y, here);
        uchar* out = shifted.scanLine(y);
        // Adding 32768 rounds to the nearest before the shift drops 16 bits, 8 for each pair of
        // weights. A full 255 in all four neighbours gives 65280 x 256 and comes out as 255, so
        // the cast to a byte loses nothing.
        for (std::size_t i = 0; i < above.size(); ++i)
            out[i] = uchar((above[i] * uint32_t(wy1) + here[i] * uint32_t(wy0) + 32768) >> 16);
    }
    return shifted;
}

} // namespace

QImage subpixelShiftedImage(const QImage& source, double fx, double fy)
{
    return shiftedImage(source, fx, fy, ShiftKernel::best);
}

QImage subpixelShiftedImageEightAtATime(const QImage& source, double fx, double fy)
{
    // Passes over the AVX2 kernel even where the processor has it, and gives a null image for a
    // source with pixels when SSE4.1 is not available.
    return shiftedImage(source, fx, fy, ShiftKernel::eightAtATime);
}

} // namespace nilt
