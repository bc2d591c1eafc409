#include "pixels/GaussianBlur.h"

#include "pixels/PixelMapping.h"
#include "platform/ParallelRows.h"
#include "platform/PlatformImage.h"
#include "platform/ProcessorFeatures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define NILT_HAVE_VECTOR_DISPATCH 1
#endif

namespace nilt {

namespace {

// Up to this kernel radius (3 sigma) the sampled kernel is applied as is.
constexpr int largestExactRadius = 64;

// The sampled kernel's radius: 3 sigma, at least 1.
int exactRadius(double sigma) { return std::max(1, int(std::ceil(3 * sigma))); }

// A colour byte never ends above its alpha byte, whatever the float sums did.
void keepPremultiplied(uchar* pixel)
{
    pixel[0] = std::min(pixel[0], pixel[3]);
    pixel[1] = std::min(pixel[1], pixel[3]);
    pixel[2] = std::min(pixel[2], pixel[3]);
}

// The portable inner loops, which processors without SSE4.1 run. Each
// element's sum is a fixed succession of float operations (the centre tap,
// then the pairs outwards, a multiply and an add each, never fused), which
// the AVX2 and SSE4.1 loops below repeat exactly: all give the same bytes.

// acc[i] += w × (a[i] + b[i]): the inner loop of both passes, where all the
// time goes. The kernel is symmetric, so each weight meets a pair of taps.
void addWeightedPairs(float* acc, const float* a, const float* b, float w, int n)
{
    for (int i = 0; i < n; ++i)
        acc[i] += w * (a[i] + b[i]);
}

// The same straight from two source rows: the bytes are summed as integers
// and converted once, so no float copy of the image is needed.
void addWeightedPairs(float* acc, const uchar* a, const uchar* b, float w, int n)
{
    for (int i = 0; i < n; ++i)
        acc[i] += w * float(int(a[i]) + int(b[i]));
}

// acc[i] = w × a[i], the centre tap that starts each sum.
void weighted(float* acc, const uchar* a, float w, int n)
{
    for (int i = 0; i < n; ++i)
        acc[i] = w * float(a[i]);
}

void weighted(float* acc, const float* a, float w, int n)
{
    for (int i = 0; i < n; ++i)
        acc[i] = w * a[i];
}

// The byte of one sum, rounded and clamped to 0...255.
uchar byteOfSum(float sum) { return uchar(int(std::min(std::max(sum, 0.0f), 255.0f) + 0.5f)); }

// A row of sums as bytes (the sums are used up), each colour kept at or
// below its alpha.
void storeRow(uchar* target, float* sums, int width)
{
    // byteOfSum in two loops simple enough for vector lanes: max and min
    // clamp alike, and the rounded sum is within 0.5...255.5.
    for (int i = 0; i < 4 * width; ++i)
        sums[i] = std::min(std::max(sums[i], 0.0f), 255.0f) + 0.5f;
    for (int i = 0; i < 4 * width; ++i)
        target[i] = uchar(int(sums[i]));
    if constexpr (std::endian::native != std::endian::little) {
        for (int x = 0; x < width; ++x)
            keepPremultiplied(target + 4 * x);
        return;
    }
    // keepPremultiplied on whole pixels, alpha in the top byte, which vector
    // lanes do many at a time.
    for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, target + 4 * x, 4);
        const uint32_t alpha = pixel >> 24;
        pixel = std::min(pixel & 0xff, alpha) | std::min((pixel >> 8) & 0xff, alpha) << 8
                | std::min((pixel >> 16) & 0xff, alpha) << 16 | alpha << 24;
        std::memcpy(target + 4 * x, &pixel, 4);
    }
}

#ifdef NILT_HAVE_VECTOR_DISPATCH

// The pixels of a row from x on one at a time, as storeRow makes them: the
// vector forms of it leave the last few to this. Always inlined: GCC jumped
// into it from storeRowAvx2 with no vzeroupper before, leaving the vector
// registers' upper halves in use, so that every SSE instruction after it
// waited on its register's whole old value (libvips' blur took four times
// as long after ours).
__attribute__((always_inline)) inline void storePixelsFrom(uchar* target, const float* sums, int x, int width)
{
    for (; x < width; ++x) {
        for (int c = 0; c < 4; ++c)
            target[4 * x + c] = byteOfSum(sums[4 * x + c]);
        keepPremultiplied(target + 4 * x);
    }
}

#define NILT_BLUR_AVX2 __attribute__((target("avx2")))

// The portable loops sweep a whole row of sums once per tap, and a row of
// floats outgrows the first-level cache, so every tap reloaded and stored
// each sum from further out. Here a block of sums stays in registers
// through all the taps and is stored once: 64 column sums, whose reads from
// many rows keep the most of them under way, and 32 row sums, for which 64
// measured slower.
constexpr int verticalBlock = 64;
constexpr int horizontalBlock = 32;

NILT_BLUR_AVX2 inline __m256 floatsOfBytes(const uchar* bytes)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes))));
}

NILT_BLUR_AVX2 inline __m256 floatsOfByteSums(const uchar* a, const uchar* b)
{
    const __m256i sum = _mm256_add_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                                         _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b))));
    return _mm256_cvtepi32_ps(sum);
}

// The column sums of 8 × `vectors` channels from i on.
template <int vectors>
NILT_BLUR_AVX2 inline void verticalBlockAvx2(float* sums, const uchar* const* rows, const float* weights, int radius,
                                             int i)
{
    const uchar* centre = rows[radius] + i;
    const __m256 w0 = _mm256_set1_ps(weights[0]);
    __m256 acc[vectors];
    for (int j = 0; j < vectors; ++j)
        acc[j] = _mm256_mul_ps(w0, floatsOfBytes(centre + 8 * j));
    for (int k = 1; k <= radius; ++k) {
        const uchar* above = rows[radius - k] + i;
        const uchar* below = rows[radius + k] + i;
        const __m256 w = _mm256_set1_ps(weights[k]);
        for (int j = 0; j < vectors; ++j)
            acc[j] = _mm256_add_ps(acc[j], _mm256_mul_ps(w, floatsOfByteSums(above + 8 * j, below + 8 * j)));
    }
    for (int j = 0; j < vectors; ++j)
        _mm256_storeu_ps(sums + i + 8 * j, acc[j]);
}

// The sum down the column of every channel of a row: rows[radius] is the
// row's own, rows[radius ∓ k] those k above and below.
NILT_BLUR_AVX2 void verticalSumsAvx2(float* sums, const uchar* const* rows, const float* weights, int radius, int n)
{
    int i = 0;
    for (; i + verticalBlock <= n; i += verticalBlock)
        verticalBlockAvx2<verticalBlock / 8>(sums, rows, weights, radius, i);
    for (; i + 8 <= n; i += 8)
        verticalBlockAvx2<1>(sums, rows, weights, radius, i);
    for (; i < n; ++i) {
        float acc = weights[0] * float(rows[radius][i]);
        for (int k = 1; k <= radius; ++k)
            acc += weights[k] * float(int(rows[radius - k][i]) + int(rows[radius + k][i]));
        sums[i] = acc;
    }
}

// The row sums of 8 × `vectors` channels from i on, of padded column sums:
// the same channel of the pixels k to the left and right lies 4k floats
// away.
template <int vectors>
NILT_BLUR_AVX2 inline void horizontalBlockAvx2(float* sums, const float* padded, const float* weights, int radius,
                                               int i)
{
    const float* p = padded + i;
    const __m256 w0 = _mm256_set1_ps(weights[0]);
    __m256 acc[vectors];
    for (int j = 0; j < vectors; ++j)
        acc[j] = _mm256_mul_ps(w0, _mm256_loadu_ps(p + 8 * j));
    for (int k = 1; k <= radius; ++k) {
        const __m256 w = _mm256_set1_ps(weights[k]);
        for (int j = 0; j < vectors; ++j) {
            const __m256 pair = _mm256_add_ps(_mm256_loadu_ps(p + 8 * j - 4 * k), _mm256_loadu_ps(p + 8 * j + 4 * k));
            acc[j] = _mm256_add_ps(acc[j], _mm256_mul_ps(w, pair));
        }
    }
    for (int j = 0; j < vectors; ++j)
        _mm256_storeu_ps(sums + i + 8 * j, acc[j]);
}

NILT_BLUR_AVX2 void horizontalSumsAvx2(float* sums, const float* padded, const float* weights, int radius, int n)
{
    int i = 0;
    for (; i + horizontalBlock <= n; i += horizontalBlock)
        horizontalBlockAvx2<horizontalBlock / 8>(sums, padded, weights, radius, i);
    for (; i + 8 <= n; i += 8)
        horizontalBlockAvx2<1>(sums, padded, weights, radius, i);
    for (; i < n; ++i) {
        float acc = weights[0] * padded[i];
        for (int k = 1; k <= radius; ++k)
            acc += weights[k] * (padded[i - 4 * k] + padded[i + 4 * k]);
        sums[i] = acc;
    }
}

// storeRow eight pixels at a time: the same clamp, rounding and truncation,
// then each colour byte at most its pixel's alpha byte (alpha against itself
// stays).
NILT_BLUR_AVX2 void storeRowAvx2(uchar* target, const float* sums, int width)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 top = _mm256_set1_ps(255.0f);
    const __m256 half = _mm256_set1_ps(0.5f);
    // packus interleaves the 128-bit halves: pixels come out 0 2 4 6 1 3 5 7.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i alphas = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7,
                                            7, 11, 11, 11, 11, 15, 15, 15, 15);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i bytes[4];
        for (int j = 0; j < 4; ++j) {
            const __m256 clamped = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(sums + 4 * x + 8 * j), zero), top);
            bytes[j] = _mm256_cvttps_epi32(_mm256_add_ps(clamped, half));
        }
        const __m256i packed =
            _mm256_packus_epi16(_mm256_packus_epi32(bytes[0], bytes[1]), _mm256_packus_epi32(bytes[2], bytes[3]));
        const __m256i pixels = _mm256_permutevar8x32_epi32(packed, order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 4 * x),
                            _mm256_min_epu8(pixels, _mm256_shuffle_epi8(pixels, alphas)));
    }
    storePixelsFrom(target, sums, x, width);
}

#undef NILT_BLUR_AVX2

#define NILT_BLUR_SSE41 __attribute__((target("sse4.1")))

// The AVX2 loops four floats to a register, for processors without AVX2. A
// block of sums must leave room among the 16 registers for the weight and
// the taps under way: 32 sums (8 registers) both ways, where 16 column sums
// measured slower and 64 no faster, and 64 row sums slower.
constexpr int verticalSse41Block = 32;
constexpr int horizontalSse41Block = 32;

NILT_BLUR_SSE41 inline __m128 fourFloatsOfBytes(const uchar* bytes)
{
    return _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_loadu_si32(bytes)));
}

NILT_BLUR_SSE41 inline __m128 fourFloatsOfByteSums(const uchar* a, const uchar* b)
{
    return _mm_cvtepi32_ps(_mm_add_epi32(_mm_cvtepu8_epi32(_mm_loadu_si32(a)), _mm_cvtepu8_epi32(_mm_loadu_si32(b))));
}

// verticalBlockAvx2 over 4 × `vectors` channels. Widening each tap's bytes
// to 32 bits took two of the shuffle unit's steps for every four channels,
// and that unit was the busiest: in whole groups of sixteen channels the
// pair's bytes are summed in 16-bit lanes first (interleaved, then
// multiplied by one and added pairwise) and the sums widened, six steps
// where there were eight. The sums are the same whole numbers, so the
// floats are too.
template <int vectors>
NILT_BLUR_SSE41 inline void verticalBlockSse41(float* sums, const uchar* const* rows, const float* weights, int radius,
                                               int i)
{
    const uchar* centre = rows[radius] + i;
    const __m128 w0 = _mm_set1_ps(weights[0]);
    __m128 acc[vectors];
    for (int j = 0; j < vectors; ++j)
        acc[j] = _mm_mul_ps(w0, fourFloatsOfBytes(centre + 4 * j));
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i zero = _mm_setzero_si128();
    for (int k = 1; k <= radius; ++k) {
        const uchar* above = rows[radius - k] + i;
        const uchar* below = rows[radius + k] + i;
        const __m128 w = _mm_set1_ps(weights[k]);
        if constexpr (vectors % 4 == 0) {
            for (int j = 0; j < vectors; j += 4) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + 4 * j));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + 4 * j));
                const __m128i low = _mm_maddubs_epi16(_mm_unpacklo_epi8(a, b), ones);
                const __m128i high = _mm_maddubs_epi16(_mm_unpackhi_epi8(a, b), ones);
                acc[j] = _mm_add_ps(acc[j], _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_cvtepu16_epi32(low))));
                acc[j + 1] = _mm_add_ps(acc[j + 1], _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero))));
                acc[j + 2] = _mm_add_ps(acc[j + 2], _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_cvtepu16_epi32(high))));
                acc[j + 3] = _mm_add_ps(acc[j + 3], _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero))));
            }
        } else {
            for (int j = 0; j < vectors; ++j)
                acc[j] = _mm_add_ps(acc[j], _mm_mul_ps(w, fourFloatsOfByteSums(above + 4 * j, below + 4 * j)));
        }
    }
    for (int j = 0; j < vectors; ++j)
        _mm_storeu_ps(sums + i + 4 * j, acc[j]);
}

// n counts the channels of whole pixels, so steps of four leave none over.
NILT_BLUR_SSE41 void verticalSumsSse41(float* sums, const uchar* const* rows, const float* weights, int radius, int n)
{
    int i = 0;
    for (; i + verticalSse41Block <= n; i += verticalSse41Block)
        verticalBlockSse41<verticalSse41Block / 4>(sums, rows, weights, radius, i);
    for (; i < n; i += 4)
        verticalBlockSse41<1>(sums, rows, weights, radius, i);
}

// horizontalBlockAvx2 over 4 × `vectors` channels.
template <int vectors>
NILT_BLUR_SSE41 inline void horizontalBlockSse41(float* sums, const float* padded, const float* weights, int radius,
                                                 int i)
{
    const float* p = padded + i;
    const __m128 w0 = _mm_set1_ps(weights[0]);
    __m128 acc[vectors];
    for (int j = 0; j < vectors; ++j)
        acc[j] = _mm_mul_ps(w0, _mm_loadu_ps(p + 4 * j));
    for (int k = 1; k <= radius; ++k) {
        const __m128 w = _mm_set1_ps(weights[k]);
        for (int j = 0; j < vectors; ++j) {
            const __m128 pair = _mm_add_ps(_mm_loadu_ps(p + 4 * j - 4 * k), _mm_loadu_ps(p + 4 * j + 4 * k));
            acc[j] = _mm_add_ps(acc[j], _mm_mul_ps(w, pair));
        }
    }
    for (int j = 0; j < vectors; ++j)
        _mm_storeu_ps(sums + i + 4 * j, acc[j]);
}

NILT_BLUR_SSE41 void horizontalSumsSse41(float* sums, const float* padded, const float* weights, int radius, int n)
{
    int i = 0;
    for (; i + horizontalSse41Block <= n; i += horizontalSse41Block)
        horizontalBlockSse41<horizontalSse41Block / 4>(sums, padded, weights, radius, i);
    for (; i < n; i += 4)
        horizontalBlockSse41<1>(sums, padded, weights, radius, i);
}

// storeRowAvx2 four pixels at a time, whose packs keep them in order.
NILT_BLUR_SSE41 void storeRowSse41(uchar* target, const float* sums, int width)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 top = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i alphas = _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        __m128i bytes[4];
        for (int j = 0; j < 4; ++j) {
            const __m128 clamped = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(sums + 4 * x + 4 * j), zero), top);
            bytes[j] = _mm_cvttps_epi32(_mm_add_ps(clamped, half));
        }
        const __m128i pixels =
            _mm_packus_epi16(_mm_packus_epi32(bytes[0], bytes[1]), _mm_packus_epi32(bytes[2], bytes[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 4 * x),
                         _mm_min_epu8(pixels, _mm_shuffle_epi8(pixels, alphas)));
    }
    storePixelsFrom(target, sums, x, width);
}

#undef NILT_BLUR_SSE41

// The three row routines of one instruction set's loops.
struct VectorRowLoops {
    void (*verticalSums)(float* sums, const uchar* const* rows, const float* weights, int radius, int n);
    void (*horizontalSums)(float* sums, const float* padded, const float* weights, int radius, int n);
    void (*storeRow)(uchar* target, const float* sums, int width);
};

constexpr VectorRowLoops avx2RowLoops{verticalSumsAvx2, horizontalSumsAvx2, storeRowAvx2};
constexpr VectorRowLoops sse41RowLoops{verticalSumsSse41, horizontalSumsSse41, storeRowSse41};

// The vector loops `loops` allows of those the processor has, or none.
const VectorRowLoops* vectorRowLoops(GaussianBlurLoops loops)
{
    if (loops == GaussianBlurLoops::widest && processorHasAvx2())
        return &avx2RowLoops;
    if (loops != GaussianBlurLoops::portable && processorHasSse41())
        return &sse41RowLoops;
    return nullptr;
}

// Rows [first, end) of exactBlur with vector loops. The column sums of one
// pixel read 2 × radius + 1 rows, and rows of a wide image lie a power of
// two apart, so those reads all fall in a few sets of the caches and evict
// each other: most taps came from the last-level cache. The rows are read
// instead from a ring of copies of a strip of columns, small enough to stay
// in the second-level cache. A strip's column sums reach `radius` pixels
// past it on each side (the same sums the neighbouring strip makes), and
// the sums of pixels past the image's edge repeat the edge pixel's, as
// along a whole row.
void exactBlurRowsVector(const VectorRowLoops& loops, const QImage& source, uchar* targetBits, qsizetype targetStride,
                         const std::vector<float>& weights, int radius, int first, int end)
{
    constexpr qsizetype ringBytes = 192 * 1024;
    const int width = source.width();
    const int height = source.height();
    const int window = 2 * radius + 1;
    const int strip = std::min(width, (std::max(4 * radius, int(ringBytes / (4 * window)) - 2 * radius) + 7) / 8 * 8);
    const qsizetype ringStride = 4 * qsizetype(strip + 2 * radius);
    std::vector<uchar> ring(std::size_t(ringStride * window));
    std::vector<float> padded(std::size_t(4 * (strip + 2 * radius)));
    std::vector<float> sums(std::size_t(4 * strip));
    std::vector<const uchar*> rows(static_cast<std::size_t>(window));
    // The ring's slot of row y (above the first or below the last
    // included), rows first - radius... taking slots 0, 1, ... in turn.
    const auto slot = [&](int y) { return ring.data() + ((y - first + radius) % window) * ringStride; };
    for (int x0 = 0; x0 < width; x0 += strip) {
        const int x1 = std::min(width, x0 + strip);
        const int s0 = std::max(0, x0 - radius);
        const int s1 = std::min(width, x1 + radius);
        const qsizetype spanBytes = 4 * qsizetype(s1 - s0);
        const auto copyRow = [&](int y) {
            std::memcpy(slot(y), source.constScanLine(std::clamp(y, 0, height - 1)) + 4 * s0, std::size_t(spanBytes));
        };
        for (int y = first - radius; y < first + radius; ++y)
            copyRow(y);
        // padded[0] is pixel x0 - radius.
        float* column = padded.data() + 4 * (s0 - (x0 - radius));
        for (int y = first; y < end; ++y) {
            copyRow(y + radius);
            for (int k = 0; k < window; ++k)
                rows[std::size_t(k)] = slot(y - radius + k);
            loops.verticalSums(column, rows.data(), weights.data(), radius, int(spanBytes));
            for (int x = x0 - radius; x < s0; ++x)
                std::memcpy(padded.data() + 4 * (x - (x0 - radius)), column, 4 * sizeof(float));
            for (int x = s1; x < x1 + radius; ++x)
                std::memcpy(padded.data() + 4 * (x - (x0 - radius)), column + spanBytes - 4, 4 * sizeof(float));
            loops.horizontalSums(sums.data(), padded.data() + 4 * radius, weights.data(), radius, 4 * (x1 - x0));
            loops.storeRow(targetBits + y * targetStride + 4 * x0, sums.data(), x1 - x0);
        }
    }
}

#endif

std::vector<float> kernelWeights(double sigma, int radius)
{
    std::vector<double> weights(std::size_t(radius) + 1);
    double sum = 0;
    for (int k = 0; k <= radius; ++k) {
        weights[std::size_t(k)] = std::exp(-double(k) * k / (2 * sigma * sigma));
        sum += k == 0 ? weights[0] : 2 * weights[std::size_t(k)];
    }
    std::vector<float> normalized(weights.size());
    for (std::size_t k = 0; k < weights.size(); ++k)
        normalized[k] = float(weights[k] / sum);
    return normalized;
}

void exactBlur(const QImage& source, QImage& target, double sigma, GaussianBlurLoops loops)
{
    const int width = source.width();
    const int height = source.height();
    const int radius = exactRadius(sigma);
    const std::vector<float> weights = kernelWeights(sigma, radius);
    const int channels = width * 4;
    uchar* targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
#ifdef NILT_HAVE_VECTOR_DISPATCH
    const VectorRowLoops* vector = vectorRowLoops(loops);
#else
    (void)loops;
#endif

    parallelRows(height, PixelMapping::bandRows(qint64(width) * radius), [&](int first, int end) {
#ifdef NILT_HAVE_VECTOR_DISPATCH
        if (vector) {
            exactBlurRowsVector(*vector, source, targetBits, targetStride, weights, radius, first, end);
            return;
        }
#endif
        // Two rows of floats per band and nothing more: the vertical sum of
        // one row, padded by `radius` pixels each side with the edge pixels,
        // then the horizontal sum of it. Rows above the first or below the
        // last repeat the edge row.
        std::vector<float> vertical(std::size_t(channels + 8 * radius));
        std::vector<float> horizontal(static_cast<std::size_t>(channels));
        const auto row = [&](int y) { return source.constScanLine(std::clamp(y, 0, height - 1)); };
        const float w0 = weights[0];
        for (int y = first; y < end; ++y) {
            float* v = vertical.data() + 4 * radius;
            weighted(v, row(y), w0, channels);
            for (int k = 1; k <= radius; ++k)
                addWeightedPairs(v, row(y - k), row(y + k), weights[std::size_t(k)], channels);
            for (int p = 1; p <= radius; ++p) {
                for (int c = 0; c < 4; ++c) {
                    v[-4 * p + c] = v[c];
                    v[channels - 4 + 4 * p + c] = v[channels - 4 + c];
                }
            }
            float* h = horizontal.data();
            weighted(h, v, w0, channels);
            for (int k = 1; k <= radius; ++k)
                addWeightedPairs(h, v - 4 * k, v + 4 * k, weights[std::size_t(k)], channels);
            storeRow(targetBits + y * targetStride, h, width);
        }
    });
}

// The widths of three boxes whose succession has the variance of the
// Gaussian (each width odd).
std::array<int, 3> boxWidths(double sigma)
{
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double idealCount = (12 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4);
    const int count = int(std::round(idealCount));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[std::size_t(i)] = i < count ? lower : upper;
    return widths;
}

// One box pass of radius r along the rows, from `source` into `target`,
// edges clamped, each result rounded.
void horizontalBoxPass(const QImage& source, QImage& target, int r)
{
    const int width = source.width();
    const int window = 2 * r + 1;
    const uchar* sourceBits = source.constBits();
    uchar* targetBits = target.bits();
    const qsizetype sourceStride = source.bytesPerLine();
    const qsizetype targetStride = target.bytesPerLine();
    parallelRows(source.height(), PixelMapping::bandRows(qint64(width) + r), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uchar* s = sourceBits + y * sourceStride;
            uchar* t = targetBits + y * targetStride;
            const auto at = [&](int x) { return s + 4 * qsizetype(std::clamp(x, 0, width - 1)); };
            std::array<qint64, 4> sum{};
            for (int x = -r; x <= r; ++x) {
                for (int c = 0; c < 4; ++c)
                    sum[std::size_t(c)] += at(x)[c];
            }
            for (int x = 0; x < width; ++x, t += 4) {
                for (int c = 0; c < 4; ++c)
                    t[c] = uchar((sum[std::size_t(c)] + window / 2) / window);
                keepPremultiplied(t);
                const uchar* added = at(x + r + 1);
                const uchar* removed = at(x - r);
                for (int c = 0; c < 4; ++c)
                    sum[std::size_t(c)] += added[c] - removed[c];
            }
        }
    });
}

// The same down the columns, a strip of columns at a time so that every
// step reads and writes along rows.
void verticalBoxPass(const QImage& source, QImage& target, int r)
{
    constexpr int stripWidth = 64;
    const int width = source.width();
    const int height = source.height();
    const int window = 2 * r + 1;
    const int strips = (width + stripWidth - 1) / stripWidth;
    const uchar* sourceBits = source.constBits();
    uchar* targetBits = target.bits();
    const qsizetype sourceStride = source.bytesPerLine();
    const qsizetype targetStride = target.bytesPerLine();
    parallelRows(strips, PixelMapping::bandRows(qint64(stripWidth) * (height + r)), [&](int first, int end) {
        std::vector<qint64> sum(std::size_t(stripWidth) * 4);
        for (int strip = first; strip < end; ++strip) {
            const int x0 = strip * stripWidth;
            const int count = 4 * std::min(stripWidth, width - x0);
            const auto row = [&](int y) {
                return sourceBits + qsizetype(std::clamp(y, 0, height - 1)) * sourceStride + 4 * x0;
            };
            std::fill(sum.begin(), sum.end(), 0);
            for (int y = -r; y <= r; ++y) {
                const uchar* s = row(y);
                for (int i = 0; i < count; ++i)
                    sum[std::size_t(i)] += s[i];
            }
            for (int y = 0; y < height; ++y) {
                uchar* t = targetBits + y * targetStride + 4 * x0;
                for (int i = 0; i < count; ++i)
                    t[i] = uchar((sum[std::size_t(i)] + window / 2) / window);
                for (int i = 0; i < count; i += 4)
                    keepPremultiplied(t + i);
                const uchar* added = row(y + r + 1);
                const uchar* removed = row(y - r);
                for (int i = 0; i < count; ++i)
                    sum[std::size_t(i)] += added[i] - removed[i];
            }
        }
    });
}

bool boxBlur(const QImage& source, QImage& target, double sigma)
{
    QImage scratch(source.size(), workingFormat);
    if (scratch.isNull())
        return false;
    const std::array<int, 3> widths = boxWidths(sigma);
    // source → target → scratch → target along rows, then the same down columns.
    horizontalBoxPass(source, target, (widths[0] - 1) / 2);
    horizontalBoxPass(target, scratch, (widths[1] - 1) / 2);
    horizontalBoxPass(scratch, target, (widths[2] - 1) / 2);
    verticalBoxPass(target, scratch, (widths[0] - 1) / 2);
    verticalBoxPass(scratch, target, (widths[1] - 1) / 2);
    verticalBoxPass(target, scratch, (widths[2] - 1) / 2);
    target = scratch;
    return true;
}

} // namespace

int gaussianBlurReach(double sigma)
{
    if (!(sigma > 0))
        return 0;
    if (std::ceil(3 * sigma) <= largestExactRadius)
        return exactRadius(sigma);
    // Three box passes in a row: their radii add up.
    int reach = 0;
    for (const int width : boxWidths(sigma))
        reach += (width - 1) / 2;
    return reach;
}

std::optional<QImage> gaussianBlurred(const QImage& image, double sigma) { return gaussianBlurred(image, sigma, {}); }

std::optional<QImage> gaussianBlurred(const QImage& image, double sigma, GaussianBlurLoops loops)
{
    if (image.isNull())
        return std::nullopt;
    const QImage source = toWorkingFormat(image);
    if (source.isNull())
        return std::nullopt;
    if (!(sigma > 0))
        return source;
    sigma = std::min(sigma, std::hypot(double(source.width()), double(source.height())));
    QImage target(source.size(), workingFormat);
    if (target.isNull())
        return std::nullopt;
    if (std::ceil(3 * sigma) <= largestExactRadius)
        exactBlur(source, target, sigma, loops);
    else if (!boxBlur(source, target, sigma))
        return std::nullopt;
    return target;
}

} // namespace nilt
