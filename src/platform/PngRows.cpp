#include "platform/PngRows.h"

#include "platform/ProcessorFeatures.h"
#include "platform/StraightAlpha.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace nilt::PngRows {
namespace {

#define NILT_PNG_AVX2 __attribute__((target("avx2")))

// A pixel of `bpp` bytes into the low bytes of a register, read exactly:
// the filtered bytes end where the image's buffer may. Put together in
// integer registers, not through memory, which would stall each pixel on
// the store of the one before.
template <int bpp>
inline __m128i loadPixel(const uchar* p)
{
    if constexpr (bpp == 3) {
        std::uint16_t low;
        std::memcpy(&low, p, 2);
        return _mm_cvtsi32_si128(int(std::uint32_t(low) | std::uint32_t(p[2]) << 16));
    } else if constexpr (bpp == 4) {
        std::int32_t v;
        std::memcpy(&v, p, 4);
        return _mm_cvtsi32_si128(v);
    } else if constexpr (bpp == 6) {
        std::uint32_t low;
        std::uint16_t high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + 4, 2);
        return _mm_cvtsi64_si128(std::int64_t(std::uint64_t(low) | std::uint64_t(high) << 32));
    } else {
        static_assert(bpp == 8);
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    }
}

// Stores whole words: the bytes past the pixel are those of the next one,
// written after, or the row's slack.
template <int bpp>
inline void storePixel(uchar* p, __m128i pixel)
{
    if constexpr (bpp <= 4) {
        const auto v = std::int32_t(_mm_cvtsi128_si32(pixel));
        std::memcpy(p, &v, 4);
    } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), pixel);
    }
}

void up(const uchar* filtered, const uchar* previous, uchar* row, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(filtered + i)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
    }
    for (; i < length; ++i)
        row[i] = uchar(filtered[i] + previous[i]);
}

// Pixels of one or two bytes: a byte a step in plain code, which is
// quicker than a register's round trip per byte. The bytes to the left and
// above-left are carried in registers: read back from the row, each would
// wait on the store just made.
template <int bpp>
bool unfilterBytes(uchar filter, const uchar* filtered, const uchar* previous, uchar* row, std::size_t length)
{
    std::array<uchar, bpp> left{};
    std::array<uchar, bpp> upLeft{};
    switch (filter) {
    case 1:
        for (std::size_t i = 0; i < length; i += bpp) {
            for (int c = 0; c < bpp && i + c < length; ++c)
                row[i + c] = left[c] = uchar(filtered[i + c] + left[c]);
        }
        return true;
    case 3:
        for (std::size_t i = 0; i < length; i += bpp) {
            for (int c = 0; c < bpp && i + c < length; ++c)
                row[i + c] = left[c] = uchar(filtered[i + c] + ((left[c] + previous[i + c]) >> 1));
        }
        return true;
    case 4:
        for (std::size_t i = 0; i < length; i += bpp) {
            for (int c = 0; c < bpp && i + c < length; ++c) {
                const uchar above = previous[i + c];
                row[i + c] = left[c] = uchar(filtered[i + c] + paethPredictor(left[c], above, upLeft[c]));
                upLeft[c] = above;
            }
        }
        return true;
    default:
        return false;
    }
}

// NOTE: Average and Paeth on pixels of one byte are a chain through the
// whole row, each byte waiting on the one to its left (a grey photo
// filtered Average throughout spent a quarter of its decode there, a few
// cycles a byte). A row's byte waits only on the byte above it and to its
// left, so the rows of a run go side by side, each a byte behind the one
// above: their chains run at once, and the byte above comes from the
// register the row above just set, not from memory. `paeth` has a bit per
// row, set for Paeth and clear for Average.
template <int count, unsigned paeth>
struct SerialRun {
    // Each row holds its filtered bytes, undone in place: a pointer a row,
    // not two, leaves the registers to the rows' bytes. Copies, not the
    // caller's array, which any byte stored might alias.
    const uchar* previous;
    std::array<uchar*, count> rows;
    std::array<int, count> left{};
    std::array<int, count> upLeft{};
    std::array<int, count> above{};

    // Row r's byte at column `at`: `above` holds the byte the row above
    // set a step before.
    template <int r>
    [[gnu::always_inline]] inline void byteOf(std::size_t at)
    {
        const int b = r == 0 ? previous[at] : above[r];
        const int a = left[r];
        int predicted;
        if constexpr (paeth >> r & 1) {
            // The branches are taken as the image's noise falls: selects.
            const int c = upLeft[r];
            const int p = b - c;
            const int q = a - c;
            const int pa = p < 0 ? -p : p;
            const int pb = q < 0 ? -q : q;
            const int pc = p + q < 0 ? -(p + q) : p + q;
            const int bOrC = pb <= pc ? b : c;
            predicted = pa <= pb && pa <= pc ? a : bOrC;
        } else {
            predicted = (a + b) >> 1;
        }
        upLeft[r] = b;
        left[r] = uchar(rows[r][at] + predicted);
        rows[r][at] = uchar(left[r]);
        if constexpr (r + 1 < count)
            above[r + 1] = left[r];
    }

    // Row r at column x - r, where that lies in the row (all of them when
    // `whole`); from the bottom up, so that each row reads the byte the
    // row above set the step before.
    template <bool whole, int... r>
    [[gnu::always_inline]] inline void step(std::size_t x, std::size_t length, std::integer_sequence<int, r...>)
    {
        const auto one = [&]<int i>(std::integral_constant<int, i>) {
            constexpr std::size_t row = count - 1 - i;
            if (whole || (row <= x && x - row < length))
                byteOf<int(row)>(x - row);
        };
        (one(std::integral_constant<int, r>{}), ...);
    }
};

template <int count, unsigned paeth>
void serialRows(const uchar* const* filtered, const uchar* previous, uchar* const* rows, std::size_t length)
{
    SerialRun<count, paeth> run{previous, {}};
    for (int r = 0; r < count; ++r) {
        std::memcpy(rows[r], filtered[r], length);
        run.rows[size_t(r)] = rows[r];
    }
    // The rows' step pattern reversed: index i is row count - 1 - i.
    constexpr auto order = std::make_integer_sequence<int, count>();
    const std::size_t steps = length + count - 1;
    std::size_t x = 0;
    for (; x < steps && (x + 1 < std::size_t(count) || x >= length); ++x)
        run.template step<false>(x, length, order);
    for (; x < length; ++x)
        run.template step<true>(x, length, order);
    for (; x < steps; ++x)
        run.template step<false>(x, length, order);
}

using SerialRows = void (*)(const uchar* const*, const uchar*, uchar* const*, std::size_t);

template <int count, unsigned... masks>
constexpr std::array<SerialRows, sizeof...(masks)> serialRowsOf(std::integer_sequence<unsigned, masks...>)
{
    return {&serialRows<count, masks>...};
}

template <int count>
constexpr auto serialRowKernels = serialRowsOf<count>(std::make_integer_sequence<unsigned, 1u << count>());

// Sub, Average and Paeth depend on the pixel to the left, so they go a
// pixel a step, all its channels at once; Paeth's sums need 16 bits.
template <int bpp>
bool unfilterPixels(uchar filter, const uchar* filtered, const uchar* previous, uchar* row, std::size_t length)
{
    const __m128i zero = _mm_setzero_si128();
    switch (filter) {
    case 1: {
        __m128i left = zero;
        for (std::size_t i = 0; i < length; i += bpp) {
            left = _mm_add_epi8(left, loadPixel<bpp>(filtered + i));
            storePixel<bpp>(row + i, left);
        }
        return true;
    }
    case 3: {
        // The mean rounded down: the rounded-up mean less the lost low bit.
        const __m128i one = _mm_set1_epi8(1);
        __m128i left = zero;
        for (std::size_t i = 0; i < length; i += bpp) {
            const __m128i above = loadPixel<bpp>(previous + i);
            const __m128i mean =
                _mm_sub_epi8(_mm_avg_epu8(left, above), _mm_and_si128(_mm_xor_si128(left, above), one));
            left = _mm_add_epi8(loadPixel<bpp>(filtered + i), mean);
            storePixel<bpp>(row + i, left);
        }
        return true;
    }
    case 4: {
        // The neighbour nearest left + up - upLeft, ties to left, then up.
        const __m128i lowBytes = _mm_set1_epi16(0xff);
        __m128i left = zero;
        __m128i upLeft = zero;
        const auto magnitude = [zero](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
        for (std::size_t i = 0; i < length; i += bpp) {
            const __m128i above = _mm_unpacklo_epi8(loadPixel<bpp>(previous + i), zero);
            const __m128i fromLeft = _mm_sub_epi16(above, upLeft);
            const __m128i fromUp = _mm_sub_epi16(left, upLeft);
            const __m128i toLeft = magnitude(fromLeft);
            const __m128i toUp = magnitude(fromUp);
            const __m128i toUpLeft = magnitude(_mm_add_epi16(fromLeft, fromUp));
            const __m128i nearest = _mm_min_epi16(_mm_min_epi16(toLeft, toUp), toUpLeft);
            const __m128i isLeft = _mm_cmpeq_epi16(toLeft, nearest);
            const __m128i isUp = _mm_andnot_si128(isLeft, _mm_cmpeq_epi16(toUp, nearest));
            const __m128i predicted =
                _mm_or_si128(_mm_or_si128(_mm_and_si128(isLeft, left), _mm_and_si128(isUp, above)),
                             _mm_andnot_si128(_mm_or_si128(isLeft, isUp), upLeft));
            left = _mm_and_si128(_mm_add_epi16(_mm_unpacklo_epi8(loadPixel<bpp>(filtered + i), zero), predicted),
                                 lowBytes);
            upLeft = above;
            storePixel<bpp>(row + i, _mm_packus_epi16(left, zero));
        }
        return true;
    }
    default:
        return false;
    }
}

// One pixel of a row filtered Sub (1), Average (3) or Paeth (4) undone, in
// 16-bit lanes: the filtered bytes, and the undone ones to its left, above
// and above-left. Paeth's choice in two blends: up or up-left by their
// distances, then left where its own is no greater than both.
template <int filter>
[[gnu::always_inline]] NILT_PNG_AVX2 inline __m128i undonePixel(__m128i filtered, __m128i left, __m128i above,
                                                                __m128i upLeft)
{
    const __m128i lowBytes = _mm_set1_epi16(0xff);
    if constexpr (filter == 1) {
        return _mm_and_si128(_mm_add_epi16(filtered, left), lowBytes);
    } else if constexpr (filter == 3) {
        return _mm_and_si128(_mm_add_epi16(filtered, _mm_srli_epi16(_mm_add_epi16(left, above), 1)), lowBytes);
    } else {
        static_assert(filter == 4);
        const __m128i fromLeft = _mm_sub_epi16(above, upLeft);
        const __m128i fromUp = _mm_sub_epi16(left, upLeft);
        const __m128i toLeft = _mm_abs_epi16(fromLeft);
        const __m128i toUp = _mm_abs_epi16(fromUp);
        const __m128i toUpLeft = _mm_abs_epi16(_mm_add_epi16(fromLeft, fromUp));
        const __m128i upOrUpLeft = _mm_blendv_epi8(above, upLeft, _mm_cmpgt_epi16(toUp, toUpLeft));
        const __m128i predicted =
            _mm_blendv_epi8(left, upOrUpLeft, _mm_cmpgt_epi16(toLeft, _mm_min_epi16(toUp, toUpLeft)));
        return _mm_and_si128(_mm_add_epi16(filtered, predicted), lowBytes);
    }
}

// NOTE: a row of wide pixels filtered Sub, Average or Paeth is a chain a
// pixel long, each pixel's bytes waiting on those to their left: Paeth's
// chain is a dozen instructions deep, which left a 16-bit RGBA file's
// rows a fifth of its decode. The row below waits on each pixel above as
// it comes, so undone in the same steps its chain runs beside the first
// one's, in the processor's idle slots.
template <int bpp, int firstFilter, int secondFilter>
NILT_PNG_AVX2 void pixelRowPair(const uchar* const* filtered, const uchar* previous, uchar* const* rows,
                                std::size_t length)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i left = zero;
    __m128i upLeft = zero;
    __m128i belowLeft = zero;
    __m128i belowUpLeft = zero;
    for (std::size_t i = 0; i < length; i += bpp) {
        const __m128i above = _mm_unpacklo_epi8(loadPixel<bpp>(previous + i), zero);
        const __m128i first =
            undonePixel<firstFilter>(_mm_unpacklo_epi8(loadPixel<bpp>(filtered[0] + i), zero), left, above, upLeft);
        const __m128i second = undonePixel<secondFilter>(_mm_unpacklo_epi8(loadPixel<bpp>(filtered[1] + i), zero),
                                                         belowLeft, first, belowUpLeft);
        storePixel<bpp>(rows[0] + i, _mm_packus_epi16(first, zero));
        storePixel<bpp>(rows[1] + i, _mm_packus_epi16(second, zero));
        upLeft = above;
        left = first;
        belowUpLeft = first;
        belowLeft = second;
    }
}

using PixelRowPair = void (*)(const uchar* const*, const uchar*, uchar* const*, std::size_t);

// Indexed by each row's filter less one (Sub 0, Average 2, Paeth 3).
template <int bpp>
constexpr std::array<std::array<PixelRowPair, 4>, 4> pixelRowPairs = {{
    {&pixelRowPair<bpp, 1, 1>, nullptr, &pixelRowPair<bpp, 1, 3>, &pixelRowPair<bpp, 1, 4>},
    {},
    {&pixelRowPair<bpp, 3, 1>, nullptr, &pixelRowPair<bpp, 3, 3>, &pixelRowPair<bpp, 3, 4>},
    {&pixelRowPair<bpp, 4, 1>, nullptr, &pixelRowPair<bpp, 4, 3>, &pixelRowPair<bpp, 4, 4>},
}};

// libpng's rounding (v / 257 to the nearest) on the high and low bytes of
// each sample: the high byte, one more when the low one exceeds it by more
// than 128, one less when it falls short by more than 128.
inline __m128i scaledEight(__m128i samples)
{
    const __m128i high = _mm_and_si128(samples, _mm_set1_epi16(0xff)); // big-endian: the first byte
    const __m128i low = _mm_srli_epi16(samples, 8);
    const __m128i difference = _mm_sub_epi16(low, high);
    const __m128i upward = _mm_cmpgt_epi16(difference, _mm_set1_epi16(128));
    const __m128i downward = _mm_cmplt_epi16(difference, _mm_set1_epi16(-128));
    return _mm_add_epi16(_mm_sub_epi16(high, upward), downward);
}

NILT_PNG_AVX2 inline __m256i scaledSixteen(__m256i samples)
{
    const __m256i high = _mm256_and_si256(samples, _mm256_set1_epi16(0xff));
    const __m256i low = _mm256_srli_epi16(samples, 8);
    const __m256i difference = _mm256_sub_epi16(low, high);
    const __m256i upward = _mm256_cmpgt_epi16(difference, _mm256_set1_epi16(128));
    const __m256i downward = _mm256_cmpgt_epi16(_mm256_set1_epi16(-128), difference);
    return _mm256_add_epi16(_mm256_sub_epi16(high, upward), downward);
}

NILT_PNG_AVX2 std::size_t scaleSixteenToEightAvx2(const uchar* samples, uchar* out, std::size_t count)
{
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i first = scaledSixteen(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples + i * 2)));
        const __m256i second =
            scaledSixteen(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples + i * 2 + 32)));
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xd8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
    }
    return i;
}

// Premultiplying 16-bit lanes of colour by their pixel's alpha as the
// shared row kernel does: with t = c × a + 128, (t + t / 256) / 256.
NILT_PNG_AVX2 inline __m256i timesAlpha(__m256i channels)
{
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(channels, 0xff), 0xff);
    const __m256i product = _mm256_add_epi16(_mm256_mullo_epi16(channels, alpha), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(product, _mm256_srli_epi16(product, 8)), 8);
}

NILT_PNG_AVX2 int rgbaToWorkingAvx2(const uchar* rgba, uchar* out, int width)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphas = _mm256_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgba + x * 4));
        const __m256i colours = _mm256_packus_epi16(timesAlpha(_mm256_unpacklo_epi8(pixels, zero)),
                                                    timesAlpha(_mm256_unpackhi_epi8(pixels, zero)));
        const __m256i premultiplied =
            _mm256_or_si256(_mm256_andnot_si256(alphas, colours), _mm256_and_si256(alphas, pixels));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), premultiplied);
    }
    return x;
}

// Eight RGB pixels a step: 24 bytes spread over the two lanes, then each
// lane's four pixels shuffled into place beside an opaque alpha.
NILT_PNG_AVX2 int rgbToWorkingAvx2(const uchar* rgb, uchar* out, int width)
{
    const __m256i spread = _mm256_setr_epi32(0, 1, 2, 0, 3, 4, 5, 0);
    const __m256i place = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, //
                                           0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i alphas = _mm256_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgb + x * 3));
        const __m256i pixels = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bytes, spread), place);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), _mm256_or_si256(pixels, alphas));
    }
    return x;
}

// Sixteen grey pixels a step: the 16 bytes in both lanes, each lane's
// pixels picked by a shuffle.
NILT_PNG_AVX2 int greyToWorkingAvx2(const uchar* grey, uchar* out, int width)
{
    const __m256i first = _mm256_setr_epi8(0, 0, 0, -1, 1, 1, 1, -1, 2, 2, 2, -1, 3, 3, 3, -1, //
                                           4, 4, 4, -1, 5, 5, 5, -1, 6, 6, 6, -1, 7, 7, 7, -1);
    const __m256i second = _mm256_add_epi8(first, _mm256_set1_epi32(0x00080808));
    const __m256i alphas = _mm256_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i bytes = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(grey + x)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4),
                            _mm256_or_si256(_mm256_shuffle_epi8(bytes, first), alphas));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4 + 32),
                            _mm256_or_si256(_mm256_shuffle_epi8(bytes, second), alphas));
    }
    return x;
}

// Sixteen grey and alpha pixels a step, the grey premultiplied in 16-bit
// lanes, each pixel then put together from two of them.
NILT_PNG_AVX2 int greyAlphaToWorkingAvx2(const uchar* greyAlpha, uchar* out, int width)
{
    const __m256i lowBytes = _mm256_set1_epi16(0xff);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i pairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(greyAlpha + x * 2));
        const __m256i grey = _mm256_and_si256(pairs, lowBytes);
        const __m256i alpha = _mm256_srli_epi16(pairs, 8);
        const __m256i product = _mm256_add_epi16(_mm256_mullo_epi16(grey, alpha), _mm256_set1_epi16(128));
        const __m256i colour = _mm256_srli_epi16(_mm256_add_epi16(product, _mm256_srli_epi16(product, 8)), 8);
        const __m256i redGreen = _mm256_or_si256(colour, _mm256_slli_epi16(colour, 8));
        const __m256i blueAlpha = _mm256_or_si256(colour, _mm256_slli_epi16(alpha, 8));
        const __m256i low = _mm256_unpacklo_epi16(redGreen, blueAlpha); // pixels 0-3 and 8-11
        const __m256i high = _mm256_unpackhi_epi16(redGreen, blueAlpha); // pixels 4-7 and 12-15
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4 + 32), _mm256_permute2x128_si256(low, high, 0x31));
    }
    return x;
}

inline uchar premultiplied(uchar colour, uchar alpha)
{
    const unsigned t = unsigned(colour) * alpha + 128;
    return uchar((t + (t >> 8)) >> 8);
}

} // namespace

bool unfilter(uchar filter, const uchar* filtered, const uchar* previous, uchar* row, std::size_t length, int bpp)
{
    if (filter == 0) {
        std::memcpy(row, filtered, length);
        return true;
    }
    if (filter == 2) {
        up(filtered, previous, row, length);
        return true;
    }
    switch (bpp) {
    case 3:
        return unfilterPixels<3>(filter, filtered, previous, row, length);
    case 4:
        return unfilterPixels<4>(filter, filtered, previous, row, length);
    case 6:
        return unfilterPixels<6>(filter, filtered, previous, row, length);
    case 8:
        return unfilterPixels<8>(filter, filtered, previous, row, length);
    case 2:
        return unfilterBytes<2>(filter, filtered, previous, row, length);
    default:
        return unfilterBytes<1>(filter, filtered, previous, row, length);
    }
}

int unfilterSerialRows(const uchar* filtered, std::size_t filteredStride, const uchar* previous, uchar* const* rows,
                       std::size_t length, int most)
{
    std::array<const uchar*, serialRowsAtOnce> from{};
    unsigned paeth = 0;
    int count = 0;
    for (; count < std::min(most, serialRowsAtOnce); ++count) {
        const uchar filter = filtered[filteredStride * std::size_t(count)];
        if (filter != 3 && filter != 4)
            break;
        paeth |= unsigned(filter == 4) << count;
        from[size_t(count)] = filtered + filteredStride * std::size_t(count) + 1;
    }
    switch (count) {
    case 1:
        serialRowKernels<1>[paeth](from.data(), previous, rows, length);
        break;
    case 2:
        serialRowKernels<2>[paeth](from.data(), previous, rows, length);
        break;
    case 3:
        serialRowKernels<3>[paeth](from.data(), previous, rows, length);
        break;
    case 4:
        serialRowKernels<4>[paeth](from.data(), previous, rows, length);
        break;
    default:
        break;
    }
    return count;
}

int unfilterPixelRowPair(const uchar* filtered, std::size_t filteredStride, const uchar* previous, uchar* const* rows,
                         std::size_t length, int bpp, int most)
{
    if (most < 2 || (bpp != 6 && bpp != 8) || !processorHasAvx2())
        return 0;
    const uchar firstFilter = filtered[0];
    const uchar secondFilter = filtered[filteredStride];
    const auto sidelong = [](uchar filter) { return filter == 1 || filter == 3 || filter == 4; };
    if (!sidelong(firstFilter) || !sidelong(secondFilter))
        return 0;
    const std::array<const uchar*, 2> from{filtered + 1, filtered + filteredStride + 1};
    const auto& kernels = bpp == 6 ? pixelRowPairs<6> : pixelRowPairs<8>;
    kernels[firstFilter - 1][secondFilter - 1](from.data(), previous, rows, length);
    return 2;
}

void scaleSixteenToEight(const uchar* samples, uchar* out, std::size_t count)
{
    std::size_t i = processorHasAvx2() ? scaleSixteenToEightAvx2(samples, out, count) : 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i first = scaledEight(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i * 2)));
        const __m128i second = scaledEight(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i * 2 + 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(first, second));
    }
    for (; i < count; ++i) {
        const int high = samples[i * 2];
        const int difference = samples[i * 2 + 1] - high;
        out[i] = uchar(high + (difference > 128) - (difference < -128));
    }
}

void rgbToWorking(const uchar* rgb, uchar* out, int width)
{
    int x = processorHasAvx2() ? rgbToWorkingAvx2(rgb, out, width) : 0;
    for (; x < width; ++x) {
        const std::uint32_t pixel = std::uint32_t(rgb[x * 3]) | std::uint32_t(rgb[x * 3 + 1]) << 8
                                    | std::uint32_t(rgb[x * 3 + 2]) << 16 | 0xff000000u;
        std::memcpy(out + x * 4, &pixel, 4); // RGBA8888 in memory order, on a little-endian machine
    }
}

void greyToWorking(const uchar* grey, uchar* out, int width)
{
    int x = processorHasAvx2() ? greyToWorkingAvx2(grey, out, width) : 0;
    for (; x < width; ++x) {
        const std::uint32_t pixel = std::uint32_t(grey[x]) * 0x010101u | 0xff000000u;
        std::memcpy(out + x * 4, &pixel, 4);
    }
}

void greyAlphaToWorking(const uchar* greyAlpha, uchar* out, int width)
{
    int x = processorHasAvx2() ? greyAlphaToWorkingAvx2(greyAlpha, out, width) : 0;
    for (; x < width; ++x) {
        const uchar alpha = greyAlpha[x * 2 + 1];
        const uchar colour = premultiplied(greyAlpha[x * 2], alpha);
        out[x * 4] = out[x * 4 + 1] = out[x * 4 + 2] = colour;
        out[x * 4 + 3] = alpha;
    }
}

void rgbaToWorking(const uchar* rgba, uchar* out, int width)
{
    const int x = processorHasAvx2() ? rgbaToWorkingAvx2(rgba, out, width) : 0;
    premultiplyRowRgba8(rgba + x * 4, out + x * 4, width - x);
}

void unpackSamples(const uchar* packed, uchar* out, int count, int depth)
{
    const int perByte = 8 / depth;
    const unsigned mask = (1u << depth) - 1;
    for (int i = 0; i < count; ++i) {
        const int shift = 8 - depth * (i % perByte + 1);
        out[i] = uchar(packed[i / perByte] >> shift & mask);
    }
}

} // namespace nilt::PngRows
