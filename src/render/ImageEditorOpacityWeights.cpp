#include "render/ImageEditorOpacityWeights.h"

#include "pixels/PixelMath.h"
#include "platform/ProcessorFeatures.h"
#include "render/ImageEditorNarrowOpaqueOver.h"
#include "render/ImageEditorOpacityWeightsSixteen.h"
#include "render/ImageEditorWholeWeightsFour.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace nilt {

namespace {

constexpr int largestK = 255 * 255;

// The smallest and largest bias that make (k × multiplier + bias) >> shift
// the wanted value for every k, the range empty when none does.
struct BiasRange {
    int64_t low = std::numeric_limits<int64_t>::min();
    int64_t high = std::numeric_limits<int64_t>::max();
    bool empty() const { return low > high; }
};

template <typename Wanted>
BiasRange biasesFor(int firstK, int lastK, int step, int64_t multiplier, int shift, Wanted&& wanted)
{
    BiasRange range;
    for (int k = firstK; k <= lastK && !range.empty(); k += step) {
        const int64_t product = int64_t(k / step) * multiplier;
        const int64_t value = wanted(k);
        range.low = std::max(range.low, value * (int64_t(1) << shift) - product);
        range.high = std::min(range.high, (value + 1) * (int64_t(1) << shift) - 1 - product);
    }
    return range;
}

// The byte offset (plus 256) the scalar kernel gives for every K at
// `opacity`, in the same doubles; none where those could land on the other
// side of the turn of the rounding than the formula's own (within both
// evaluations' errors, below 1e-11), so that no weights are trusted.
std::optional<std::vector<int16_t>> offsetsAt(double opacity)
{
    constexpr double nearTurn = 1e-11;
    const double scale = opacity / 255;
    std::vector<int16_t> offsets(2 * largestK + 1);
    for (int k = -largestK; k <= largestK; ++k) {
        const double shifted = k * scale + 0.5 + PixelMath::blendHalfNoise + 256;
        const int rounded = int(shifted);
        const double fraction = shifted - rounded;
        if (fraction < nearTurn || fraction > 1 - nearTurn)
            return std::nullopt;
        offsets[std::size_t(k + largestK)] = int16_t(rounded);
    }
    return offsets;
}

// Any source's weights into `weights`: a 32-bit multiplier (the 64-bit
// products of AVX2 take a signed one) with as many bits as fit. A few
// multipliers around the nearest are tried; each has a range of biases that
// works, or none.
bool findWholeWeights(double opacity, const std::vector<int16_t>& offsets, ImageEditorOpacityWeights& weights)
{
    const auto offsetOf = [&](int k) { return int64_t(offsets[std::size_t(k + largestK)]); };
    const double scale = opacity / 255;
    const int shift = std::llround(scale * std::ldexp(1.0, 39)) < (int64_t(1) << 31) ? 39 : 38;
    const int64_t nearest = std::llround(scale * std::ldexp(1.0, shift));
    for (int tried = 0; tried < 9; ++tried) {
        const int64_t multiplier = nearest + (tried % 2 ? (tried + 1) / 2 : -(tried / 2));
        if (multiplier <= 0 || multiplier >= (int64_t(1) << 31))
            continue;
        const BiasRange range = biasesFor(-largestK, largestK, 1, multiplier, shift, offsetOf);
        if (range.empty())
            continue;
        weights.multiplier = int32_t(multiplier);
        weights.bias = range.low + (range.high - range.low) / 2;
        weights.shift = shift;
        return true;
    }
    return false;
}

} // namespace

const ImageEditorOpacityWeights& ImageEditorOpacityWeights::wholeAtFullOpacity()
{
    static const ImageEditorOpacityWeights weights = [] {
        ImageEditorOpacityWeights made;
        const std::optional<std::vector<int16_t>> offsets = offsetsAt(1);
        made.wholeOnly = offsets && findWholeWeights(1, *offsets, made);
        if (made.wholeOnly)
            static_cast<ImageEditorOpacityFloatForms&>(made) = ImageEditorOpacityFloatForms::of(1.0 / 255, *offsets);
        return made;
    }();
    return weights;
}

ImageEditorOpacityWeights ImageEditorOpacityWeights::of(double opacity)
{
    ImageEditorOpacityWeights weights;
    weights.opacity = opacity;
    if (!(opacity > 0 && opacity < 1))
        return weights;
    const std::optional<std::vector<int16_t>> found = offsetsAt(opacity);
    if (!found || !findWholeWeights(opacity, *found, weights))
        return weights;
    const std::vector<int16_t>& offsets = *found;
    const auto offsetOf = [&](int k) { return int64_t(offsets[std::size_t(k + largestK)]); };
    const double scale = opacity / 255;

    // An opaque source: K = 255 d, in 22 bits so that d × multiplier stays
    // in 32 and the multiplier splits into two 16-bit weights.
    const int64_t opaqueNearest = std::llround(opacity * std::ldexp(1.0, 22));
    for (int tried = 0; tried < 9; ++tried) {
        const int64_t multiplier = opaqueNearest + (tried % 2 ? (tried + 1) / 2 : -(tried / 2));
        if (multiplier <= 0 || (multiplier >> 7) > std::numeric_limits<int16_t>::max())
            continue;
        const BiasRange range =
            biasesFor(-largestK, largestK, 255, multiplier, 22, [&](int k) { return offsetOf(k) - 256; });
        if (range.empty())
            continue;
        weights.opaqueHigh = int16_t(multiplier >> 7);
        weights.opaqueLow = int16_t(multiplier & 127);
        weights.opaqueBias = int32_t(range.low + (range.high - range.low) / 2);
        weights.exact = true;
        break;
    }
    if (!weights.exact)
        return weights;

    static_cast<ImageEditorOpacityFloatForms&>(weights) = ImageEditorOpacityFloatForms::of(scale, offsets);

    // The narrow form: one 16-bit high product and a bias that keeps every
    // sum within 16 bits.
    const int64_t narrowNearest = std::llround(opacity * 65536);
    for (int tried = 0; tried < 9; ++tried) {
        const int64_t multiplier = narrowNearest + (tried % 2 ? (tried + 1) / 2 : -(tried / 2));
        if (multiplier <= 0 || multiplier > 65535)
            continue;
        int64_t low = 0;
        int64_t high = 65535;
        for (int d = -255; d <= 255 && low <= high; ++d) {
            const int64_t product = (int64_t(d + 256) * 128 * multiplier) >> 16;
            const int64_t value = offsetOf(255 * d);
            low = std::max(low, 128 * value - product);
            high = std::min({high, 128 * (value + 1) - 1 - product, 65535 - product});
        }
        if (low > high)
            continue;
        weights.narrow = true;
        weights.narrowMultiplier = uint16_t(multiplier);
        weights.narrowBias = uint16_t(low + (high - low) / 2);
        return weights;
    }
    return weights;
}

#if defined(__GNUC__) && defined(__x86_64__)

namespace {

#define NILT_AVX2_INLINE __attribute__((target("avx2,fma"), always_inline)) inline

// The offsets of sixteen 16-bit differences d (opaque sources) from one
// multiply-add of d × 128 and d against the two halves of the multiplier.
NILT_AVX2_INLINE __m256i opaqueOffsets(__m256i d, __m256i weights, __m256i bias)
{
    const __m256i scaled = _mm256_slli_epi16(d, 7);
    const __m256i low = _mm256_madd_epi16(_mm256_unpacklo_epi16(scaled, d), weights);
    const __m256i high = _mm256_madd_epi16(_mm256_unpackhi_epi16(scaled, d), weights);
    return _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(low, bias), 22),
                              _mm256_srai_epi32(_mm256_add_epi32(high, bias), 22));
}

// The offsets plus 256 of eight 32-bit K: 64-bit products of the even and
// the odd lanes, each shifted so its offset lands in its own lane.
NILT_AVX2_INLINE __m256i anyOffsets(__m256i k, __m256i multiplier, __m256i bias, __m128i shift, __m128i oddShift)
{
    const __m256i even = _mm256_add_epi64(_mm256_mul_epi32(k, multiplier), bias);
    const __m256i odd = _mm256_add_epi64(_mm256_mul_epi32(_mm256_srli_epi64(k, 32), multiplier), bias);
    return _mm256_blend_epi32(_mm256_srl_epi64(even, shift), _mm256_srl_epi64(odd, oddShift), 0xAA);
}

// How the float form's value gives the offset: not at all (the 64-bit
// products serve), from its bits, truncated, or rounded from two
// multiply-adds.
enum class FloatForm { none, bits, truncated, rounded };

// `base`, when given, is what the backdrop holds first: its pixels copied
// over clear (colours lowered to alpha), read in place of the backdrop's.
// `Streamed` (with `Copied`) stores past the caches, 32 bytes at a time at
// a backdrop on such a boundary. `Valid`: the backdrop holds no colour above
// its alpha (as a copied one does not).
template <bool Narrow, FloatForm Form, bool Valid, bool Copied, bool Streamed = false>
__attribute__((target("avx2,fma"))) int
blendEightWeightedAs(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count,
                     const ImageEditorOpacityWeights& weights, RowsBelow below = {})
{
    const std::ptrdiff_t sourceAhead = askedAhead(below.source);
    const std::ptrdiff_t backdropAhead = askedAhead(below.backdrop);
    constexpr bool Single = Form != FloatForm::none;
    // Over a valid backdrop its clamp changes nothing, and a clear source
    // pixel (s' = 0, As = 0, so K = 0) gives back its bytes through the
    // formula itself; only the opaque path, which takes s as s', needs them
    // put back.
    constexpr bool validBackdrop = Valid || Copied;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i alphaOne = _mm256_set1_epi32(0x01000000);
    const __m256i alphaTop = _mm256_set1_epi32(int(0xFE000000u));
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i weight255 = _mm256_set1_epi16(255);
    const __m256i offset = _mm256_set1_epi16(256);
    const __m256i alphaShuffle = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i opaqueWeights =
        _mm256_set1_epi32(int(uint32_t(uint16_t(weights.opaqueLow)) << 16 | uint16_t(weights.opaqueHigh)));
    const __m256i opaqueBias = _mm256_set1_epi32(weights.opaqueBias);
    const __m256i multiplier = _mm256_set1_epi64x(weights.multiplier);
    const __m256i bias = _mm256_set1_epi64x(weights.bias);
    const __m128i shift = _mm_cvtsi32_si128(weights.shift);
    const __m128i oddShift = _mm_cvtsi32_si128(weights.shift - 32);
    const __m256i narrowMultiplier = _mm256_set1_epi16(short(weights.narrowMultiplier));
    const __m256i narrowBias = _mm256_set1_epi16(short(weights.narrowBias));
    const __m256i oddBytes = _mm256_set1_epi16(short(0xFF00));
    const __m256 singleScale = _mm256_set1_ps(weights.singleScale);
    const __m256 singleBias = _mm256_set1_ps(weights.singleBias);
    const __m256 roundedScale = _mm256_set1_ps(weights.roundedScale);
    const __m256 roundedScaleLow = _mm256_set1_ps(weights.roundedScaleLow);
    const __m256 roundedBias = _mm256_set1_ps(weights.roundedBias);
    const auto offsets = [&](__m256i k) __attribute__((always_inline, target("avx2,fma")))
    {
        if constexpr (Form == FloatForm::bits)
            return _mm256_castps_si256(_mm256_fmadd_ps(_mm256_cvtepi32_ps(k), singleScale, singleBias));
        else if constexpr (Form == FloatForm::truncated)
            return _mm256_cvttps_epi32(_mm256_fmadd_ps(_mm256_cvtepi32_ps(k), singleScale, singleBias));
        else if constexpr (Form == FloatForm::rounded) {
            const __m256 kf = _mm256_cvtepi32_ps(k);
            return _mm256_cvtps_epi32(
                _mm256_fmadd_ps(kf, roundedScale, _mm256_fmadd_ps(kf, roundedScaleLow, roundedBias)));
        } else
            return anyOffsets(k, multiplier, bias, shift, oddShift);
    };
    int i = 0;
    // Eight source pixels over eight backdrop pixels, each alpha 0 or 255:
    // s' = s; the even bytes (red, blue) and the odd ones (green, alpha)
    // each in 16-bit lanes in place, so nothing is unpacked.
    const auto overOpaque = [&](__m256i src, __m256i bClamped) __attribute__((always_inline, target("avx2,fma")))
    {
        const __m256i bEven = _mm256_and_si256(bClamped, lowBytes);
        const __m256i bOdd = _mm256_srli_epi16(bClamped, 8);
        if constexpr (Narrow) {
            return ImageEditorNarrowOpaqueOver::narrowOverEight(src, bClamped, narrowMultiplier, narrowBias);
        } else {
            const __m256i even =
                _mm256_add_epi16(bEven, opaqueOffsets(_mm256_sub_epi16(_mm256_and_si256(src, lowBytes), bEven),
                                                      opaqueWeights, opaqueBias));
            const __m256i odd = _mm256_add_epi16(
                bOdd, opaqueOffsets(_mm256_sub_epi16(_mm256_srli_epi16(src, 8), bOdd), opaqueWeights, opaqueBias));
            return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
        }
    };
    const auto over = [&](__m256i src, __m256i dst) __attribute__((always_inline, target("avx2,fma")))
    {
        const __m256i bClamped = validBackdrop ? dst : _mm256_min_epu8(dst, _mm256_shuffle_epi8(dst, alphaShuffle));
        // All eight opaque, the commonest group after clear ones: tested
        // first, on its own, so it needs neither the test below nor the
        // blend of clear pixels.
        if (_mm256_testc_si256(src, alphaBits))
            return overOpaque(src, bClamped);
        __m256i blended;
        // Every alpha 0 or 255: adding 1 to it leaves its top seven bits
        // clear. Only without the float form: that gives such a group the
        // same bytes, and over soft rims the test cost more than it saved.
        const bool opaqueOrClear = !Single && _mm256_testz_si256(_mm256_add_epi32(src, alphaOne), alphaTop);
        if (opaqueOrClear) {
            blended = overOpaque(src, bClamped);
        } else if constexpr (Single) {
            // Each K in the 32-bit lane of its own pixel, one vector a
            // channel: s' in the low 16 bits beside b' in the high, against
            // 255 beside −As, with no unpacking into lanes of other pixels
            // (the shuffle unit was the busiest one here) and none of the
            // packing back.
            const __m256i sourceAlphas = _mm256_shuffle_epi8(src, alphaShuffle);
            const __m256i sClamped = _mm256_min_epu8(src, sourceAlphas);
            const __m256i pairWeights =
                _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_and_si256(sourceAlphas, _mm256_set1_epi32(0x00FF0000)));
            const auto offsetOf = [&](__m256i pairs) __attribute__((always_inline, target("avx2,fma")))
            {
                return offsets(_mm256_madd_epi16(pairs, pairWeights));
            };
            // Red and green of s' beside those of b' in each pixel's lane,
            // blue and alpha likewise: one blend a pair of channels, then
            // each channel's bytes widened in place.
            const __m256i redGreen = _mm256_blend_epi16(sClamped, _mm256_slli_epi32(bClamped, 16), 0xAA);
            const __m256i blueAlpha = _mm256_blend_epi16(_mm256_srli_epi32(sClamped, 16), bClamped, 0xAA);
            const __m256i o0 = offsetOf(_mm256_and_si256(redGreen, lowBytes));
            const __m256i o1 = offsetOf(_mm256_srli_epi16(redGreen, 8));
            const __m256i o2 = offsetOf(_mm256_and_si256(blueAlpha, lowBytes));
            const __m256i o3 = offsetOf(_mm256_srli_epi16(blueAlpha, 8));
            // The byte is b' + offset − 256, within 0...255: b' plus the
            // offset's low byte, added without carrying into the next (the
            // rounded form's value is offset − 256 itself, of the same low
            // byte).
            if constexpr (Form == FloatForm::bits) {
                // The whole part's low byte is bits 14 to 21 of the float.
                const __m256i even = _mm256_blend_epi16(_mm256_srli_epi32(o0, 14), _mm256_slli_epi32(o2, 2), 0xAA);
                const __m256i odd = _mm256_blend_epi16(_mm256_srli_epi32(o1, 6), _mm256_slli_epi32(o3, 10), 0xAA);
                blended = _mm256_add_epi8(bClamped, _mm256_blendv_epi8(even, odd, oddBytes));
            } else {
                const __m256i even = _mm256_blend_epi16(o0, _mm256_slli_epi32(o2, 16), 0xAA);
                const __m256i odd = _mm256_blend_epi16(o1, _mm256_slli_epi32(o3, 16), 0xAA);
                blended = _mm256_add_epi8(bClamped,
                                          _mm256_or_si256(_mm256_and_si256(even, lowBytes), _mm256_slli_epi16(odd, 8)));
            }
        } else {
            const __m256i sourceAlphas = _mm256_shuffle_epi8(src, alphaShuffle);
            const __m256i sClamped = _mm256_min_epu8(src, sourceAlphas);
            const __m256i s16lo = _mm256_unpacklo_epi8(sClamped, zero);
            const __m256i s16hi = _mm256_unpackhi_epi8(sClamped, zero);
            const __m256i b16lo = _mm256_unpacklo_epi8(bClamped, zero);
            const __m256i b16hi = _mm256_unpackhi_epi8(bClamped, zero);
            const __m256i negA16lo = _mm256_sub_epi16(zero, _mm256_unpacklo_epi8(sourceAlphas, zero));
            const __m256i negA16hi = _mm256_sub_epi16(zero, _mm256_unpackhi_epi8(sourceAlphas, zero));
            // Vector k holds the four channels of pixel k (low 128 bits) and
            // k + 4 (high): the packs put them back in order.
            const __m256i k0 =
                _mm256_madd_epi16(_mm256_unpacklo_epi16(s16lo, b16lo), _mm256_unpacklo_epi16(weight255, negA16lo));
            const __m256i k1 =
                _mm256_madd_epi16(_mm256_unpackhi_epi16(s16lo, b16lo), _mm256_unpackhi_epi16(weight255, negA16lo));
            const __m256i k2 =
                _mm256_madd_epi16(_mm256_unpacklo_epi16(s16hi, b16hi), _mm256_unpacklo_epi16(weight255, negA16hi));
            const __m256i k3 =
                _mm256_madd_epi16(_mm256_unpackhi_epi16(s16hi, b16hi), _mm256_unpackhi_epi16(weight255, negA16hi));
            const __m256i low = _mm256_packs_epi32(offsets(k0), offsets(k1));
            const __m256i high = _mm256_packs_epi32(offsets(k2), offsets(k3));
            blended = _mm256_packus_epi16(_mm256_add_epi16(low, _mm256_sub_epi16(b16lo, offset)),
                                          _mm256_add_epi16(high, _mm256_sub_epi16(b16hi, offset)));
        }
        if (validBackdrop && !opaqueOrClear)
            return blended;
        // Clear source pixels keep the backdrop's bytes.
        const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(src, alphaBits), zero);
        return _mm256_blendv_epi8(blended, dst, clear);
    };
    const auto copied = [&](__m256i pixels) __attribute__((always_inline, target("avx2")))
    {
        return _mm256_min_epu8(pixels, _mm256_shuffle_epi8(pixels, alphaShuffle));
    };
    // A row longer than eight and not a whole number of them ends in a
    // group that overlaps the one before it: worked out from the pixels as
    // they are before the loop changes any and stored after it, it gives the
    // pixels it shares the very bytes the loop gives them (each pixel's are
    // its own), by plain loads and stores. Masked ones cost the time of a
    // few groups, and a layer's rows seldom come in eights.
    const bool overlapped = !Streamed && count > 8 && count % 8 != 0;
    __m256i last = zero;
    if (overlapped) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * (count - 8)));
        const __m256i dst = Copied
                                ? copied(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 4 * (count - 8))))
                                : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(backdrop + 4 * (count - 8)));
        last = over(src, dst);
    }
    for (; i + 8 <= count; i += 8) {
        uint8_t* b = backdrop + 4 * i;
        const uint8_t* s = source + 4 * i;
        __builtin_prefetch(s + sourceAhead, 0, 3);
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        if constexpr (Copied) {
            const uint8_t* c = base + 4 * i;
            __builtin_prefetch(c + backdropAhead, 0, 3);
            const __m256i dst = copied(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c)));
            const __m256i out = _mm256_testz_si256(src, alphaBits) ? dst : over(src, dst);
            if constexpr (Streamed)
                _mm256_stream_si256(reinterpret_cast<__m256i*>(b), out);
            else
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(b), out);
            continue;
        }
        if (_mm256_testz_si256(src, alphaBits)) // all eight clear
            continue;
        // A backdrop blended in place comes from memory as its source does
        // where it is a large layer merged onto (in a composite's band it is
        // in the caches, and the ask costs little).
        __builtin_prefetch(b + backdropAhead, 0, 3);
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(b), over(src, dst));
    }
    if (overlapped) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(backdrop + 4 * (count - 8)), last);
        i = count;
    }
    // The last few of a row shorter than eight masked to the pixels there
    // are (the masked-off ones read as clear): one at a time in doubles
    // they took a fifth as long as the rest of a row.
    if (i < count) {
        const __m256i mask =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        int* b = reinterpret_cast<int*>(backdrop + 4 * i);
        const __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + 4 * i), mask);
        const __m256i dst = Copied ? copied(_mm256_maskload_epi32(reinterpret_cast<const int*>(base + 4 * i), mask))
                                   : _mm256_maskload_epi32(b, mask);
        _mm256_maskstore_epi32(b, mask, over(src, dst));
        i = count;
    }
    return i;
}

#define NILT_SSE41_INLINE __attribute__((target("sse4.1"), always_inline)) inline

// opaqueOffsets four lanes at a time.
NILT_SSE41_INLINE __m128i opaqueOffsetsFour(__m128i d, __m128i weights, __m128i bias)
{
    const __m128i scaled = _mm_slli_epi16(d, 7);
    const __m128i low = _mm_madd_epi16(_mm_unpacklo_epi16(scaled, d), weights);
    const __m128i high = _mm_madd_epi16(_mm_unpackhi_epi16(scaled, d), weights);
    return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(low, bias), 22), _mm_srai_epi32(_mm_add_epi32(high, bias), 22));
}

// blendEightWeightedAs four pixels at a time, for processors without AVX2
// (SSE4.1 is enough), so the same bytes: in whole numbers, or with the
// float form made without fused multiply-adds (`unfused`) where the
// weights have it, the bits, the truncation or the rounding of its value.
template <bool Narrow, FloatForm Form, bool Valid, bool Copied, bool Streamed = false>
__attribute__((target("sse4.1"))) int blendFourWeightedAs(uint8_t* backdrop, const uint8_t* base, const uint8_t* source,
                                                          int count, const ImageEditorOpacityWeights& weights,
                                                          RowsBelow below = {})
{
    const std::ptrdiff_t sourceAhead = askedAhead(below.source);
    const std::ptrdiff_t backdropAhead = askedAhead(below.backdrop);
    constexpr bool Single = Form != FloatForm::none;
    constexpr bool validBackdrop = Valid || Copied;
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    const __m128i alphaOne = _mm_set1_epi32(0x01000000);
    const __m128i alphaTop = _mm_set1_epi32(int(0xFE000000u));
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i alphaShuffle = _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m128i opaqueWeights =
        _mm_set1_epi32(int(uint32_t(uint16_t(weights.opaqueLow)) << 16 | uint16_t(weights.opaqueHigh)));
    const __m128i opaqueBias = _mm_set1_epi32(weights.opaqueBias);
    const ImageEditorWholeWeightsFour whole(weights.multiplier, weights.bias, weights.shift);
    const __m128i narrowMultiplier = _mm_set1_epi16(short(weights.narrowMultiplier));
    const __m128i narrowBias = _mm_set1_epi16(short(weights.narrowBias));
    const __m128i oddBytes = _mm_set1_epi16(short(0xFF00));
    const __m128 unfusedScale = _mm_set1_ps(weights.unfusedScale);
    const __m128 unfusedScaleLow = _mm_set1_ps(weights.unfusedScaleLow);
    const __m128 unfusedBias = _mm_set1_ps(weights.unfusedBias);
    const auto overOpaque = [&](__m128i src, __m128i bClamped) __attribute__((always_inline, target("sse4.1")))
    {
        const __m128i bEven = _mm_and_si128(bClamped, lowBytes);
        const __m128i bOdd = _mm_srli_epi16(bClamped, 8);
        if constexpr (Narrow) {
            return ImageEditorNarrowOpaqueOver::narrowOver(src, bClamped, narrowMultiplier, narrowBias);
        } else {
            const __m128i even =
                _mm_add_epi16(bEven, opaqueOffsetsFour(_mm_sub_epi16(_mm_and_si128(src, lowBytes), bEven),
                                                       opaqueWeights, opaqueBias));
            const __m128i odd = _mm_add_epi16(
                bOdd, opaqueOffsetsFour(_mm_sub_epi16(_mm_srli_epi16(src, 8), bOdd), opaqueWeights, opaqueBias));
            return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
        }
    };
    const auto over = [&](__m128i src, __m128i dst) __attribute__((always_inline, target("sse4.1")))
    {
        const __m128i bClamped = validBackdrop ? dst : _mm_min_epu8(dst, _mm_shuffle_epi8(dst, alphaShuffle));
        if (_mm_testc_si128(src, alphaBits))
            return overOpaque(src, bClamped);
        __m128i blended;
        // As the eight-pixel kernel's: no test for groups of opaque and
        // clear pixels alone beside the float form.
        const bool opaqueOrClear = !Single && _mm_testz_si128(_mm_add_epi32(src, alphaOne), alphaTop);
        if (opaqueOrClear) {
            blended = overOpaque(src, bClamped);
        } else {
            // Each K in the 32-bit lane of its own pixel, one vector a
            // channel, as the eight-pixel kernel lays them: s' in the low
            // 16 bits beside b' in the high, against 255 beside −As (the
            // shuffle and pack units were the busiest here, unpacking the
            // pixels into lanes of their channels and packing them back).
            const __m128i sourceAlphas = _mm_shuffle_epi8(src, alphaShuffle);
            const __m128i sClamped = _mm_min_epu8(src, sourceAlphas);
            const __m128i pairWeights =
                _mm_sub_epi32(_mm_set1_epi32(255), _mm_and_si128(sourceAlphas, _mm_set1_epi32(0x00FF0000)));
            const auto offsetOf = [&](__m128i pairs) __attribute__((always_inline, target("sse4.1")))
            {
                const __m128i k = _mm_madd_epi16(pairs, pairWeights);
                if constexpr (Form == FloatForm::none)
                    return whole.offsets(k);
                const __m128 kf = _mm_cvtepi32_ps(k);
                if constexpr (Form == FloatForm::rounded)
                    return _mm_cvtps_epi32(_mm_add_ps(_mm_mul_ps(kf, unfusedScale),
                                                      _mm_add_ps(_mm_mul_ps(kf, unfusedScaleLow), unfusedBias)));
                const __m128 value = _mm_add_ps(_mm_mul_ps(kf, unfusedScale), unfusedBias);
                if constexpr (Form == FloatForm::bits)
                    return _mm_castps_si128(value);
                else
                    return _mm_cvttps_epi32(value);
            };
            const __m128i redGreen = _mm_blend_epi16(sClamped, _mm_slli_epi32(bClamped, 16), 0xAA);
            const __m128i blueAlpha = _mm_blend_epi16(_mm_srli_epi32(sClamped, 16), bClamped, 0xAA);
            const __m128i o0 = offsetOf(_mm_and_si128(redGreen, lowBytes));
            const __m128i o1 = offsetOf(_mm_srli_epi16(redGreen, 8));
            const __m128i o2 = offsetOf(_mm_and_si128(blueAlpha, lowBytes));
            const __m128i o3 = offsetOf(_mm_srli_epi16(blueAlpha, 8));
            // The byte is b' plus the offset's low byte, added without
            // carrying into the next: from bits 14 to 21 of the float, or
            // the low byte of the whole number (the offset plus 256, or the
            // rounded form's offset itself, of the same low byte).
            if constexpr (Form == FloatForm::bits) {
                const __m128i even = _mm_blend_epi16(_mm_srli_epi32(o0, 14), _mm_slli_epi32(o2, 2), 0xAA);
                const __m128i odd = _mm_blend_epi16(_mm_srli_epi32(o1, 6), _mm_slli_epi32(o3, 10), 0xAA);
                blended = _mm_add_epi8(bClamped, _mm_blendv_epi8(even, odd, oddBytes));
            } else {
                const __m128i even = _mm_blend_epi16(o0, _mm_slli_epi32(o2, 16), 0xAA);
                const __m128i odd = _mm_blend_epi16(o1, _mm_slli_epi32(o3, 16), 0xAA);
                blended = _mm_add_epi8(bClamped, _mm_or_si128(_mm_and_si128(even, lowBytes), _mm_slli_epi16(odd, 8)));
            }
        }
        if (validBackdrop && !opaqueOrClear)
            return blended;
        // Clear source pixels keep the backdrop's bytes.
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(src, alphaBits), zero);
        return _mm_blendv_epi8(blended, dst, clear);
    };
    const auto copied = [&](__m128i pixels) __attribute__((always_inline, target("sse4.1")))
    {
        return _mm_min_epu8(pixels, _mm_shuffle_epi8(pixels, alphaShuffle));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint8_t* b = backdrop + 4 * i;
        const uint8_t* s = source + 4 * i;
        __builtin_prefetch(s + sourceAhead, 0, 3);
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        if constexpr (Copied) {
            const uint8_t* c = base + 4 * i;
            __builtin_prefetch(c + backdropAhead, 0, 3);
            const __m128i dst = copied(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)));
            const __m128i out = _mm_testz_si128(src, alphaBits) ? dst : over(src, dst);
            if constexpr (Streamed)
                _mm_stream_si128(reinterpret_cast<__m128i*>(b), out);
            else
                _mm_storeu_si128(reinterpret_cast<__m128i*>(b), out);
            continue;
        }
        if (_mm_testz_si128(src, alphaBits)) // all four clear
            continue;
        // As in the eight-pixel kernel: a large layer merged onto comes from
        // memory as its source does (without the ask, a 4096² one at 70 %
        // took a third as long again).
        __builtin_prefetch(b + backdropAhead, 0, 3);
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b), over(src, dst));
    }
    // The last few through a group of four whose other lanes are clear
    // pixels, which change nothing and are not stored.
    if (i < count && !Streamed) {
        const std::size_t bytes = std::size_t(count - i) * 4;
        alignas(16) uint8_t src[16] = {};
        alignas(16) uint8_t dst[16] = {};
        std::memcpy(src, source + 4 * i, bytes);
        std::memcpy(dst, Copied ? base + 4 * i : backdrop + 4 * i, bytes);
        __m128i below = _mm_load_si128(reinterpret_cast<const __m128i*>(dst));
        if constexpr (Copied)
            below = copied(below);
        _mm_store_si128(reinterpret_cast<__m128i*>(dst),
                        over(_mm_load_si128(reinterpret_cast<const __m128i*>(src)), below));
        std::memcpy(backdrop + 4 * i, dst, bytes);
        i = count;
    }
    return i;
}

#undef NILT_SSE41_INLINE

} // namespace

bool canBlendWeighted()
{
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
}

bool runsWeightedRows()
{
    static const bool available = canBlendWeighted() || processorHasSse41();
    return available;
}

namespace {

// What `pick.template operator()<Narrow, Form>()` gives for the one form
// `weights` take.
template <typename Pick>
auto inFormOf(const ImageEditorOpacityWeights& weights, const Pick& pick)
{
    const auto as = [&]<bool Narrow>() {
        if (!weights.single)
            return pick.template operator()<Narrow, FloatForm::none>();
        if (weights.singleFromBits)
            return pick.template operator()<Narrow, FloatForm::bits>();
        if (weights.singleRounded)
            return pick.template operator()<Narrow, FloatForm::rounded>();
        return pick.template operator()<Narrow, FloatForm::truncated>();
    };
    return weights.narrow ? as.template operator()<true>() : as.template operator()<false>();
}

template <bool Narrow, FloatForm Form, bool Valid>
int weightedRow(uint8_t* backdrop, const uint8_t* source, int count, const ImageEditorOpacityWeights& weights,
                RowsBelow below)
{
    return blendEightWeightedAs<Narrow, Form, Valid, false>(backdrop, nullptr, source, count, weights, below);
}

// What `pick.template operator()<Narrow, Form>()` gives for the one form
// `weights` take in the four-pixel kernel.
template <typename Pick>
auto inFourFormOf(const ImageEditorOpacityWeights& weights, const Pick& pick)
{
    const auto as = [&]<bool Narrow>() {
        if (!weights.unfused)
            return pick.template operator()<Narrow, FloatForm::none>();
        if (weights.unfusedFromBits)
            return pick.template operator()<Narrow, FloatForm::bits>();
        if (weights.unfusedRounded)
            return pick.template operator()<Narrow, FloatForm::rounded>();
        return pick.template operator()<Narrow, FloatForm::truncated>();
    };
    return weights.narrow ? as.template operator()<true>() : as.template operator()<false>();
}

template <bool Narrow, FloatForm Form, bool Valid>
int weightedRowOfFour(uint8_t* backdrop, const uint8_t* source, int count, const ImageEditorOpacityWeights& weights,
                      RowsBelow below)
{
    return blendFourWeightedAs<Narrow, Form, Valid, false>(backdrop, nullptr, source, count, weights, below);
}

// The sixteen-pixel kernel's form of a fused float form (the 64-bit
// products', `none`, is never asked of it).
constexpr ImageEditorOpacityWeightsSixteen::SixteenForm sixteen(FloatForm form)
{
    using S = ImageEditorOpacityWeightsSixteen::SixteenForm;
    return form == FloatForm::truncated ? S::truncated : form == FloatForm::rounded ? S::rounded : S::bits;
}

// Where the weights have a fused float form, a processor with AVX-512
// blends sixteen pixels at a time.
bool blendsSixteen(const ImageEditorOpacityWeights& weights)
{
    return weights.single && ImageEditorOpacityWeightsSixteen::available();
}

template <bool Narrow, FloatForm Form, bool Valid>
int weightedRowOfSixteen(uint8_t* backdrop, const uint8_t* source, int count, const ImageEditorOpacityWeights& weights,
                         RowsBelow below)
{
    return ImageEditorOpacityWeightsSixteen::blendSixteenWeightedAs<Narrow, sixteen(Form), Valid, false>(
        backdrop, nullptr, source, count, weights, below);
}

template <bool Valid>
WeightedRow weightedRowAs(const ImageEditorOpacityWeights& weights)
{
    if (blendsSixteen(weights)) {
        return inFormOf(weights, []<bool Narrow, FloatForm Form>() -> WeightedRow {
            return weightedRowOfSixteen<Narrow, Form, Valid>;
        });
    }
    if (!canBlendWeighted()) {
        return inFourFormOf(weights, []<bool Narrow, FloatForm Form>() -> WeightedRow {
            return weightedRowOfFour<Narrow, Form, Valid>;
        });
    }
    return inFormOf(weights,
                    []<bool Narrow, FloatForm Form>() -> WeightedRow { return weightedRow<Narrow, Form, Valid>; });
}

template <bool Valid, bool Copied, bool Streamed = false>
int blendWeightedFrom(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count,
                      const ImageEditorOpacityWeights& weights, RowsBelow below = {})
{
    if (!canBlendWeighted()) {
        if (Streamed)
            count = count / 4 * 4;
        return inFourFormOf(weights, [&]<bool Narrow, FloatForm Form>() {
            return blendFourWeightedAs<Narrow, Form, Valid, Copied, Streamed>(backdrop, base, source, count, weights,
                                                                              below);
        });
    }
    if (!Streamed && blendsSixteen(weights)) {
        return inFormOf(weights, [&]<bool Narrow, FloatForm Form>() {
            return ImageEditorOpacityWeightsSixteen::blendSixteenWeightedAs<Narrow, sixteen(Form), Valid, Copied>(
                backdrop, base, source, count, weights, below);
        });
    }
    if (Streamed)
        count = count / 8 * 8;
    return inFormOf(weights, [&]<bool Narrow, FloatForm Form>() {
        return blendEightWeightedAs<Narrow, Form, Valid, Copied, Streamed>(backdrop, base, source, count, weights,
                                                                           below);
    });
}

} // namespace

WeightedRow weightedRowFor(const ImageEditorOpacityWeights& weights, bool ontoValid)
{
    return ontoValid ? weightedRowAs<true>(weights) : weightedRowAs<false>(weights);
}

int blendWeighted(uint8_t* backdrop, const uint8_t* source, int count, const ImageEditorOpacityWeights& weights,
                  RowsBelow below)
{
    return blendWeightedFrom<false, false>(backdrop, nullptr, source, count, weights, below);
}

int blendWeightedOntoValid(uint8_t* backdrop, const uint8_t* source, int count,
                           const ImageEditorOpacityWeights& weights, RowsBelow below)
{
    return blendWeightedFrom<true, false>(backdrop, nullptr, source, count, weights, below);
}

int blendWeightedOverCopied(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count,
                            const ImageEditorOpacityWeights& weights, RowsBelow below)
{
    return blendWeightedFrom<true, true>(backdrop, base, source, count, weights, below);
}

int blendWeightedOverCopiedPastCaches(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count,
                                      const ImageEditorOpacityWeights& weights)
{
    return blendWeightedFrom<true, true, true>(backdrop, base, source, count, weights);
}

int blendFourWeighted(uint8_t* backdrop, const uint8_t* base, const uint8_t* source, int count,
                      const ImageEditorOpacityWeights& weights, bool ontoValid)
{
    return inFourFormOf(weights, [&]<bool Narrow, FloatForm Form>() {
        if (base)
            return blendFourWeightedAs<Narrow, Form, true, true>(backdrop, base, source, count, weights);
        return ontoValid ? blendFourWeightedAs<Narrow, Form, true, false>(backdrop, nullptr, source, count, weights)
                         : blendFourWeightedAs<Narrow, Form, false, false>(backdrop, nullptr, source, count, weights);
    });
}

#undef NILT_AVX2_INLINE

#endif

} // namespace nilt
