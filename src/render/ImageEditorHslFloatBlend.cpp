/*
 * Blends rows of pixels in the hue, saturation, color and luminosity modes with narrow lanes, and
 * hands the lanes it can't settle to the `doubles` function that the caller passes in. Each entry
 * point sends the mode and the test for full opacity through visitMode, which turns both into
 * template arguments, and then runs a row loop from the namespace of its instruction set. The
 * three namespaces define the same small vocabulary of operations over 4, 8 or 16 pixels, and the
 * included .inc files are compiled against it once per namespace. No entry point asks what the
 * processor can run, so the caller has to check for SSE4.1, AVX2 with FMA, or AVX-512F first. The
 * returned count tells the caller where in the row to carry on.
 */
#include "render/ImageEditorHslFloatBlend.h"

#include "render/ImageEditorBlendLeftovers.h"
#include "render/ImageEditorOpacityWeights.h"

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// Set only for GCC-style compilers on x86-64. Elsewhere the three entry points shrink to a return
// of 0, which a caller reads as no pixels blended.
#define NILT_HAVE_HSL_FLOAT_LANES 1
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several AVX-512 intrinsics
// (max, min, conversions, gathers) for a read of an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace nilt::ImageEditorHslFloatBlend {

#if defined(NILT_HAVE_HSL_FLOAT_LANES)
namespace {

using M = ImageEditorBlendMode;

// The lanes the floats leave go to the formula's doubles sixteen at a time.
struct FinishInDoubles {
    // Blends the pixels it is given in the formula's doubles. It has to be built for an
    // instruction set the running processor has, as nothing here checks it.
    Doubles doubles;
    // Kept beside the function because the call operator receives only pixels and a count, while
    // `doubles` needs the opacity as well.
    double opacity;
    // The count that `doubles` returns is dropped, so a pixel it left unblended would go unnoticed
    // here.
    void operator()(uint8_t* backdrop, const uint8_t* source, int count) const
    {
        doubles(backdrop, source, count, opacity);
    }
};
using Leftovers = ImageEditorBlendLeftovers<FinishInDoubles>;

// floor(65536 / d) of every byte d (65535 for 1, where the floats' packing
// saturates; 0 for 0, which no denominator is), in the word of a 64-bit
// group that the table's position fills, so that four lookups or'ed give
// four lanes.
struct ReciprocalTables {
    // Indexed by the word's place first and the byte second: words[2][3] is 21845 << 32, the
    // reciprocal of 3 in the third word with the other three words zero. The whole table takes 8
    // KB.
    uint64_t words[4][256];
};

// Evaluated by the compiler for the constant below, so the table costs nothing at start-up and
// needs no guard between threads.
constexpr ReciprocalTables reciprocalTablesFor()
{
    // The braces zero all the entries, and the loop never visits column 0, which is how the entry
    // for 0 stays 0.
    ReciprocalTables tables{};
    // Starting at 1 keeps 65536 / 0 out of a constant expression, where it would not compile.
    for (int d = 1; d < 256; ++d) {
        // 65536 itself needs 17 bits and would spill into the next word once shifted, hence 65535
        // for 1. From 2 on the quotient fits: 2 gives 32768, 3 gives 21845 and 255 gives 257.
        const uint64_t reciprocal = d == 1 ? 65535 : uint64_t(65536 / d);
        // The places shift by 0, 16, 32 and 48 bits. Entries of different places share no bits, so
        // or'ing them can't carry from one word into another.
        for (int place = 0; place < 4; ++place)
            tables.words[place][d] = reciprocal << (16 * place);
    }
    return tables;
}

// Aligned to the 64-byte cache line, so no eight-byte entry straddles two lines.
// sse41::reciprocalWords reads it.
alignas(64) constexpr ReciprocalTables reciprocalTables = reciprocalTablesFor();

// Eight pixels a group, masks as vectors.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace avx2 {

using Ints = __m256i;
using Floats = __m256;
using Mask = __m256i;
// Pixels in a group: a 32-byte register over four bytes a pixel.
constexpr int width = 8;

// Stores and loads are the unaligned forms, since callers pass a pointer at any pixel of a row and
// promise no 32-byte alignment.
[[gnu::always_inline]] inline void storePixels(uint8_t* backdrop, Ints pixels)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(backdrop), pixels);
}
[[gnu::always_inline]] inline Ints loadPixels(const uint8_t* pixels)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
}
[[gnu::always_inline]] inline Ints splat(int value) { return _mm256_set1_epi32(value); }
[[gnu::always_inline]] inline Ints zeroInts() { return _mm256_setzero_si256(); }
[[gnu::always_inline]] inline Floats splatFloats(float value) { return _mm256_set1_ps(value); }
[[gnu::always_inline]] inline Ints both(Ints a, Ints b) { return _mm256_and_si256(a, b); }
[[gnu::always_inline]] inline Mask either(Mask a, Mask b) { return _mm256_or_si256(a, b); }
// The lanes of `a` not in `b`.
[[gnu::always_inline]] inline Mask except(Mask a, Mask b) { return _mm256_andnot_si256(b, a); }
template <int bits>
[[gnu::always_inline]] inline Ints shiftRight(Ints a)
{
    return _mm256_srli_epi32(a, bits);
}
template <int bits>
[[gnu::always_inline]] inline Ints shiftLeft(Ints a)
{
    return _mm256_slli_epi32(a, bits);
}
// The comparison is signed, here and in `smallest` and `greater`: a lane with its top bit set
// counts as negative. A whole pixel with a high alpha would therefore rank below a transparent
// one, whereas a channel taken out on its own compares as expected.
[[gnu::always_inline]] inline Ints largest(Ints a, Ints b) { return _mm256_max_epi32(a, b); }
[[gnu::always_inline]] inline Ints smallest(Ints a, Ints b) { return _mm256_min_epi32(a, b); }
[[gnu::always_inline]] inline Ints plus(Ints a, Ints b) { return _mm256_add_epi32(a, b); }
[[gnu::always_inline]] inline Ints minus(Ints a, Ints b) { return _mm256_sub_epi32(a, b); }
// Keeps the low 32 bits of each product, so the factors must be small enough for the product to
// fit.
[[gnu::always_inline]] inline Ints times(Ints a, Ints b) { return _mm256_mullo_epi32(a, b); }
[[gnu::always_inline]] inline Mask equal(Ints a, Ints b) { return _mm256_cmpeq_epi32(a, b); }
[[gnu::always_inline]] inline Mask greater(Ints a, Ints b) { return _mm256_cmpgt_epi32(a, b); }
// A set mask lane is all ones, so 32 set byte bits read as the int −1. The SSE4.1 twin has only 16
// such bits and compares with 0xffff instead.
[[gnu::always_inline]] inline bool every(Mask m) { return _mm256_movemask_epi8(m) == -1; }
// One bit a lane, the group's first pixel in bit 0. The mask is only reinterpreted as floats, not
// converted, so that the sign-bit gather can read it.
[[gnu::always_inline]] inline unsigned laneBits(Mask m) { return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(m))); }
// 1 more, or 1 less, in the mask's lanes (a set lane is −1).
[[gnu::always_inline]] inline Ints raised(Ints a, Mask m, Ints) { return _mm256_sub_epi32(a, m); }
// Adding the mask adds −1 in its set lanes and 0 in the others. The last parameter goes unused
// here; AVX-512 needs it, as its masks are not vectors that can be added.
[[gnu::always_inline]] inline Ints lowered(Ints a, Mask m, Ints) { return _mm256_add_epi32(a, m); }
// Exact for whole numbers up to 2^24; beyond that a float can't hold each one, and 16777217
// becomes 16777216.
[[gnu::always_inline]] inline Floats toFloats(Ints a) { return _mm256_cvtepi32_ps(a); }
// Rounds by the processor's current mode, by default to the nearest with ties to even: 2.5 gives 2
// and 3.5 gives 4. It is not interchangeable with truncatedInts, which gives 2 and 3.
[[gnu::always_inline]] inline Ints roundedInts(Floats a) { return _mm256_cvtps_epi32(a); }
[[gnu::always_inline]] inline Ints truncatedInts(Floats a) { return _mm256_cvttps_epi32(a); }
[[gnu::always_inline]] inline Ints joined(Ints a, Ints b) { return _mm256_or_si256(a, b); }
[[gnu::always_inline]] inline Floats added(Floats a, Floats b) { return _mm256_add_ps(a, b); }
[[gnu::always_inline]] inline Floats subtracted(Floats a, Floats b) { return _mm256_sub_ps(a, b); }
[[gnu::always_inline]] inline Floats multiplied(Floats a, Floats b) { return _mm256_mul_ps(a, b); }
[[gnu::always_inline]] inline Floats divided(Floats a, Floats b) { return _mm256_div_ps(a, b); }
// Fused: the product is not rounded before the sum, so there is one rounding where the SSE4.1 twin
// has two. The same inputs can differ in the last bit between the two namespaces.
[[gnu::always_inline]] inline Floats multipliedAdded(Floats a, Floats b, Floats c) { return _mm256_fmadd_ps(a, b, c); }
// c − a × b.
[[gnu::always_inline]] inline Floats multipliedSubtracted(Floats a, Floats b, Floats c)
{
    return _mm256_fnmadd_ps(a, b, c);
}
// A mask lane is all ones or all zeros, so the `and` leaves the float's bits alone or turns them
// into +0.0.
[[gnu::always_inline]] inline Floats onlyWhere(Mask m, Floats a) { return _mm256_and_ps(_mm256_castsi256_ps(m), a); }
[[gnu::always_inline]] inline Ints onlyWhere(Mask m, Ints a) { return _mm256_and_si256(m, a); }
[[gnu::always_inline]] inline Floats zeroWhere(Mask m, Floats a) { return _mm256_andnot_ps(_mm256_castsi256_ps(m), a); }

// The lanes any of whose channels' lower halves is below 32: the smallest
// of the three halves, taken on 16-bit words (the upper words' minimum is
// left out).
[[gnu::always_inline]] inline Mask nearHalf(Ints red, Ints green, Ints blue, Ints lowerHalfBits)
{
    // One of three values is below 32 exactly when their smallest is, so a single test serves all
    // three. With a mask of 0xffe0, lower halves of 40, 31 and 900 have the minimum 31, and 31 &
    // 0xffe0 is 0, which sets the lane. The mask must be zero in its upper 16 bits, or the minimum
    // of the upper words would take part.
    const Ints lowest = _mm256_min_epu16(_mm256_min_epu16(red, green), blue);
    return _mm256_cmpeq_epi32(_mm256_and_si256(lowest, lowerHalfBits), _mm256_setzero_si256());
}

// The shuffle that takes each lane's third byte to its second.
// A channel of each pixel (1 green, 2 blue) alone in its lane's lowest
// byte.
template <int channel>
[[gnu::always_inline]] inline Ints channelOf(Ints pixels, Ints byteMask, Ints)
{
    // The mask is needed because the shift brings the higher channels down along with the wanted
    // one. The unnamed last parameter is the shuffle that the SSE4.1 form uses.
    return both(shiftRight<8 * channel>(pixels), byteMask);
}
// A placeholder, as channelOf ignores its shuffle here. It lets shared code make the same calls in
// each namespace.
[[gnu::always_inline]] inline Ints channelShuffle(int) { return zeroInts(); }

[[gnu::always_inline]] inline Ints greenPlacement()
{
    // An index of −1 gives a zero byte. The shuffle works inside each 128-bit half with indices
    // counted from that half's start, which is why the second row repeats 2, 6, 10 and 14 and
    // doesn't go on from 18.
    return _mm256_setr_epi8(-1, 2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, //
                            -1, 2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1);
}

// Each channel's upper half as its byte (below 2^24, so nothing above it).
[[gnu::always_inline]] inline Ints packChannels(Ints red, Ints green, Ints blue, Ints alpha, Ints greenByte,
                                                Ints blueByte)
{
    // Each channel arrives as a whole byte in bits 16 to 23 above a 16-bit fraction, which is cut
    // off and not rounded. Red 0x128000 gives 0x12, green 0x34ffff gives 0x3400, and blue 0x560001
    // under a mask of 0xff0000 stays in place as 0x560000. With alpha already at 0xff000000 the
    // pixel is 0xff563412.
    return _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(red, 16), _mm256_shuffle_epi8(green, greenByte)),
                           _mm256_or_si256(_mm256_and_si256(blue, blueByte), alpha));
}

// The value as it is, where the compiler no longer sees a constant.
template <typename Lanes>
[[gnu::always_inline]] inline Lanes opaque(Lanes value)
{
    // An empty instruction that claims to read and change the register. The compiler has to assume
    // a new value after it, so it can't fold the constant into later arithmetic or rewrite
    // operations around it.
    asm("" : "+x"(value));
    return value;
}

// The pixels, the backdrop's where `kept`.
[[gnu::always_inline]] inline void storeKept(uint8_t* backdrop, Ints pixels, Ints dst, Mask kept)
{
    // All 32 bytes are written, the kept lanes with `dst`. So `dst` must hold what the backdrop
    // has at that moment, or kept pixels would go back to an older value.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(backdrop), _mm256_blendv_epi8(pixels, dst, kept));
}

// The words form's lanes: bytes, words and the unpacks and packs, each
// inside its 128-bit lane.
[[gnu::always_inline]] inline Ints inEveryLane(__m128i a) { return _mm256_broadcastsi128_si256(a); }
[[gnu::always_inline]] inline Ints splatBytes(int8_t value) { return _mm256_set1_epi8(value); }
[[gnu::always_inline]] inline Ints splatWords(int16_t value) { return _mm256_set1_epi16(value); }
[[gnu::always_inline]] inline Ints shuffledBytes(Ints a, Ints b) { return _mm256_shuffle_epi8(a, b); }
[[gnu::always_inline]] inline Ints lowHalvesOf8(Ints a, Ints b) { return _mm256_unpacklo_epi8(a, b); }
[[gnu::always_inline]] inline Ints highHalvesOf8(Ints a, Ints b) { return _mm256_unpackhi_epi8(a, b); }
// The low form takes words 0 to 3 and 8 to 11 of each operand, and the high form 4 to 7 and 12 to
// 15. Packing the low result with the high one puts the words back in order, because the packs
// work inside the same 128-bit lanes.
[[gnu::always_inline]] inline Ints lowHalvesOf16(Ints a, Ints b) { return _mm256_unpacklo_epi16(a, b); }
[[gnu::always_inline]] inline Ints highHalvesOf16(Ints a, Ints b) { return _mm256_unpackhi_epi16(a, b); }
[[gnu::always_inline]] inline Ints lowHalvesOf32(Ints a, Ints b) { return _mm256_unpacklo_epi32(a, b); }
[[gnu::always_inline]] inline Ints highHalvesOf32(Ints a, Ints b) { return _mm256_unpackhi_epi32(a, b); }
[[gnu::always_inline]] inline Ints lowHalvesOf64(Ints a, Ints b) { return _mm256_unpacklo_epi64(a, b); }
[[gnu::always_inline]] inline Ints highHalvesOf64(Ints a, Ints b) { return _mm256_unpackhi_epi64(a, b); }
[[gnu::always_inline]] inline Ints largestBytes(Ints a, Ints b) { return _mm256_max_epu8(a, b); }
[[gnu::always_inline]] inline Ints smallestBytes(Ints a, Ints b) { return _mm256_min_epu8(a, b); }
[[gnu::always_inline]] inline Ints exclusive(Ints a, Ints b) { return _mm256_xor_si256(a, b); }
// Stops at 255 and doesn't wrap: 200 + 100 gives 255. saturatedDifference stops at 0 in the same
// way, while plusBytes and minusBytes wrap round modulo 256.
[[gnu::always_inline]] inline Ints saturatedSum(Ints a, Ints b) { return _mm256_adds_epu8(a, b); }
[[gnu::always_inline]] inline Ints saturatedDifference(Ints a, Ints b) { return _mm256_subs_epu8(a, b); }
[[gnu::always_inline]] inline Ints plusBytes(Ints a, Ints b) { return _mm256_add_epi8(a, b); }
[[gnu::always_inline]] inline Ints minusBytes(Ints a, Ints b) { return _mm256_sub_epi8(a, b); }
[[gnu::always_inline]] inline Ints equalBytes(Ints a, Ints b) { return _mm256_cmpeq_epi8(a, b); }
[[gnu::always_inline]] inline Ints plusWords(Ints a, Ints b) { return _mm256_add_epi16(a, b); }
[[gnu::always_inline]] inline Ints minusWords(Ints a, Ints b) { return _mm256_sub_epi16(a, b); }
[[gnu::always_inline]] inline Ints timesWords(Ints a, Ints b) { return _mm256_mullo_epi16(a, b); }
// The upper half of the unsigned 32-bit product, so multiplying by floor(65536 / D) divides by D.
// As that reciprocal is rounded down, the quotient can come out one short: 300 × 21845 >> 16 is
// 99, where 300 / 3 is 100.
[[gnu::always_inline]] inline Ints highTimesWords(Ints a, Ints b) { return _mm256_mulhi_epu16(a, b); }
// Signed, so a word from 32768 up counts as negative: 40000 tests as smaller than 1. The product
// of two bytes can reach 65025 and is out of range for this comparison.
[[gnu::always_inline]] inline Ints greaterWords(Ints a, Ints b) { return _mm256_cmpgt_epi16(a, b); }
// Reads its words as signed and holds them to a byte: 300 gives 255 and −5 gives 0. A word of
// 65535 is read as −1 and also gives 0.
[[gnu::always_inline]] inline Ints packedUnsigned16(Ints a, Ints b) { return _mm256_packus_epi16(a, b); }
[[gnu::always_inline]] inline Ints packedSigned32(Ints a, Ints b) { return _mm256_packs_epi32(a, b); }
// Holds signed 32-bit lanes to 0 to 65535. reciprocalWords relies on this to bring 65536 down to
// 65535.
[[gnu::always_inline]] inline Ints packedUnsigned32(Ints a, Ints b) { return _mm256_packus_epi32(a, b); }
// b where the mask is set, a elsewhere.
[[gnu::always_inline]] inline Ints chosenBytes(Ints a, Ints b, Ints m) { return _mm256_blendv_epi8(a, b, m); }
// Whether every bit of `mask` is set in a.
[[gnu::always_inline]] inline bool allOf(Ints a, Ints mask) { return _mm256_testc_si256(a, mask); }
template <int bits>
[[gnu::always_inline]] inline Ints shiftWordsRight(Ints a)
{
    return _mm256_srli_epi16(a, bits);
}
template <int bits>
[[gnu::always_inline]] inline Ints shiftWordsLeft(Ints a)
{
    return _mm256_slli_epi16(a, bits);
}
// Copies of the sign bit come in from the left, so negative values round down: −5 shifted by one
// gives −3, where dividing would give −2. shiftRight above fills with zeros.
template <int bits>
[[gnu::always_inline]] inline Ints signedShiftRight(Ints a)
{
    return _mm256_srai_epi32(a, bits);
}
[[gnu::always_inline]] inline Floats floored(Floats a) { return _mm256_floor_ps(a); }
[[gnu::always_inline]] inline Floats ceiled(Floats a) { return _mm256_ceil_ps(a); }
[[gnu::always_inline]] inline Ints equalWords(Ints a, Ints b) { return _mm256_cmpeq_epi16(a, b); }
// Signed, unlike the unsigned word minimum inside nearHalf, so words from 32768 up count as the
// smallest.
[[gnu::always_inline]] inline Ints smallestWords(Ints a, Ints b) { return _mm256_min_epi16(a, b); }
// The lower four words of each 128-bit lane, sign-extended.
[[gnu::always_inline]] inline Ints lowSignedWords(Ints a) { return _mm256_srai_epi32(_mm256_unpacklo_epi16(a, a), 16); }

// floor(65536 / D) of words D from 1 to 255 (65535 for 1), exact in
// floats as 65536 / D lies at least 1/D from a whole number and its float
// within 2^−10.
[[gnu::always_inline]] inline Ints reciprocalWords(Ints d, Ints zero, Floats scale)
{
    // `scale` has to be 65536 in each lane and `zero` all zeros, so that the unpacks widen the
    // words without a sign. For D = 3 the division gives 21845.33, cut to 21845. A zero word
    // divides to infinity, converts to the most negative int and packs to 0, the same answer as
    // the table's entry for 0.
    return packedUnsigned32(truncatedInts(divided(scale, toFloats(lowHalvesOf16(d, zero)))),
                            truncatedInts(divided(scale, toFloats(highHalvesOf16(d, zero)))));
}

#include "render/ImageEditorHslFloatGroup.inc"
#include "render/ImageEditorHslOpaqueWords.inc"

} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Four pixels a group on SSE4.1 alone: each multiply-add a multiply and an
// add, rounded apart (the bound allows for it).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
namespace sse41 {

using Ints = __m128i;
using Floats = __m128;
using Mask = __m128i;
// A 16-byte register holds four pixels, and `width` must agree with the lanes of Ints and Mask in
// this namespace.
constexpr int width = 4;

[[gnu::always_inline]] inline void storePixels(uint8_t* backdrop, Ints pixels)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(backdrop), pixels);
}
[[gnu::always_inline]] inline Ints loadPixels(const uint8_t* pixels)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
}
[[gnu::always_inline]] inline Ints splat(int value) { return _mm_set1_epi32(value); }
[[gnu::always_inline]] inline Ints zeroInts() { return _mm_setzero_si128(); }
[[gnu::always_inline]] inline Floats splatFloats(float value) { return _mm_set1_ps(value); }
[[gnu::always_inline]] inline Ints both(Ints a, Ints b) { return _mm_and_si128(a, b); }
[[gnu::always_inline]] inline Mask either(Mask a, Mask b) { return _mm_or_si128(a, b); }
[[gnu::always_inline]] inline Mask except(Mask a, Mask b) { return _mm_andnot_si128(b, a); }
template <int bits>
[[gnu::always_inline]] inline Ints shiftRight(Ints a)
{
    return _mm_srli_epi32(a, bits);
}
template <int bits>
[[gnu::always_inline]] inline Ints shiftLeft(Ints a)
{
    return _mm_slli_epi32(a, bits);
}
[[gnu::always_inline]] inline Ints largest(Ints a, Ints b) { return _mm_max_epi32(a, b); }
[[gnu::always_inline]] inline Ints smallest(Ints a, Ints b) { return _mm_min_epi32(a, b); }
[[gnu::always_inline]] inline Ints plus(Ints a, Ints b) { return _mm_add_epi32(a, b); }
[[gnu::always_inline]] inline Ints minus(Ints a, Ints b) { return _mm_sub_epi32(a, b); }
[[gnu::always_inline]] inline Ints times(Ints a, Ints b) { return _mm_mullo_epi32(a, b); }
[[gnu::always_inline]] inline Mask equal(Ints a, Ints b) { return _mm_cmpeq_epi32(a, b); }
[[gnu::always_inline]] inline Mask greater(Ints a, Ints b) { return _mm_cmpgt_epi32(a, b); }
[[gnu::always_inline]] inline bool every(Mask m) { return _mm_movemask_epi8(m) == 0xffff; }
[[gnu::always_inline]] inline unsigned laneBits(Mask m) { return unsigned(_mm_movemask_ps(_mm_castsi128_ps(m))); }
[[gnu::always_inline]] inline Ints raised(Ints a, Mask m, Ints) { return _mm_sub_epi32(a, m); }
[[gnu::always_inline]] inline Ints lowered(Ints a, Mask m, Ints) { return _mm_add_epi32(a, m); }
[[gnu::always_inline]] inline Floats toFloats(Ints a) { return _mm_cvtepi32_ps(a); }
[[gnu::always_inline]] inline Ints roundedInts(Floats a) { return _mm_cvtps_epi32(a); }
[[gnu::always_inline]] inline Ints truncatedInts(Floats a) { return _mm_cvttps_epi32(a); }
[[gnu::always_inline]] inline Ints joined(Ints a, Ints b) { return _mm_or_si128(a, b); }
[[gnu::always_inline]] inline Floats added(Floats a, Floats b) { return _mm_add_ps(a, b); }
[[gnu::always_inline]] inline Floats subtracted(Floats a, Floats b) { return _mm_sub_ps(a, b); }
[[gnu::always_inline]] inline Floats multiplied(Floats a, Floats b) { return _mm_mul_ps(a, b); }
[[gnu::always_inline]] inline Floats divided(Floats a, Floats b) { return _mm_div_ps(a, b); }
// The product is rounded before the sum, since SSE4.1 has no fused form. Results may therefore
// differ in the last bit from the other two namespaces.
[[gnu::always_inline]] inline Floats multipliedAdded(Floats a, Floats b, Floats c)
{
    return _mm_add_ps(_mm_mul_ps(a, b), c);
}
[[gnu::always_inline]] inline Floats multipliedSubtracted(Floats a, Floats b, Floats c)
{
    return _mm_sub_ps(c, _mm_mul_ps(a, b));
}
[[gnu::always_inline]] inline Floats onlyWhere(Mask m, Floats a) { return _mm_and_ps(_mm_castsi128_ps(m), a); }
[[gnu::always_inline]] inline Ints onlyWhere(Mask m, Ints a) { return _mm_and_si128(m, a); }
[[gnu::always_inline]] inline Floats zeroWhere(Mask m, Floats a) { return _mm_andnot_ps(_mm_castsi128_ps(m), a); }

// avx2::nearHalf, four lanes.
[[gnu::always_inline]] inline Mask nearHalf(Ints red, Ints green, Ints blue, Ints lowerHalfBits)
{
    const Ints lowest = _mm_min_epu16(_mm_min_epu16(red, green), blue);
    return _mm_cmpeq_epi32(_mm_and_si128(lowest, lowerHalfBits), _mm_setzero_si128());
}

// A channel of each pixel (1 green, 2 blue) alone in its lane's lowest
// byte, one shuffle where a shift and an and took two vector operations:
// they bound the time on SSE4.1.
template <int>
[[gnu::always_inline]] inline Ints channelOf(Ints pixels, Ints, Ints shuffle)
{
    // The template argument has no effect here; the shuffle alone picks the channel. It must come
    // from channelShuffle with the same channel, or another channel is read with no error.
    return _mm_shuffle_epi8(pixels, shuffle);
}
[[gnu::always_inline]] inline Ints channelShuffle(int channel)
{
    // Byte positions of one channel in the four pixels: blue, channel 2, gives 2, 6, 10 and 14.
    // The −1 entries clear the three bytes above, so no mask is needed afterwards.
    const auto at = [&](int pixel) { return char(4 * pixel + channel); };
    return _mm_setr_epi8(at(0), -1, -1, -1, at(1), -1, -1, -1, at(2), -1, -1, -1, at(3), -1, -1, -1);
}

[[gnu::always_inline]] inline Ints greenPlacement()
{
    return _mm_setr_epi8(-1, 2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1);
}

[[gnu::always_inline]] inline Ints packChannels(Ints red, Ints green, Ints blue, Ints alpha, Ints greenByte,
                                                Ints blueByte)
{
    return _mm_or_si128(_mm_or_si128(_mm_srli_epi32(red, 16), _mm_shuffle_epi8(green, greenByte)),
                        _mm_or_si128(_mm_and_si128(blue, blueByte), alpha));
}

template <typename Lanes>
[[gnu::always_inline]] inline Lanes opaque(Lanes value)
{
    asm("" : "+x"(value));
    return value;
}

[[gnu::always_inline]] inline void storeKept(uint8_t* backdrop, Ints pixels, Ints dst, Mask kept)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(backdrop), _mm_blendv_epi8(pixels, dst, kept));
}

// avx2's lanes of the words form, one 128-bit lane.
[[gnu::always_inline]] inline Ints inEveryLane(__m128i a) { return a; }
[[gnu::always_inline]] inline Ints splatBytes(int8_t value) { return _mm_set1_epi8(value); }
[[gnu::always_inline]] inline Ints splatWords(int16_t value) { return _mm_set1_epi16(value); }
[[gnu::always_inline]] inline Ints shuffledBytes(Ints a, Ints b) { return _mm_shuffle_epi8(a, b); }
[[gnu::always_inline]] inline Ints lowHalvesOf8(Ints a, Ints b) { return _mm_unpacklo_epi8(a, b); }
[[gnu::always_inline]] inline Ints highHalvesOf8(Ints a, Ints b) { return _mm_unpackhi_epi8(a, b); }
[[gnu::always_inline]] inline Ints lowHalvesOf16(Ints a, Ints b) { return _mm_unpacklo_epi16(a, b); }
[[gnu::always_inline]] inline Ints highHalvesOf16(Ints a, Ints b) { return _mm_unpackhi_epi16(a, b); }
[[gnu::always_inline]] inline Ints lowHalvesOf32(Ints a, Ints b) { return _mm_unpacklo_epi32(a, b); }
[[gnu::always_inline]] inline Ints highHalvesOf32(Ints a, Ints b) { return _mm_unpackhi_epi32(a, b); }
[[gnu::always_inline]] inline Ints lowHalvesOf64(Ints a, Ints b) { return _mm_unpacklo_epi64(a, b); }
[[gnu::always_inline]] inline Ints highHalvesOf64(Ints a, Ints b) { return _mm_unpackhi_epi64(a, b); }
[[gnu::always_inline]] inline Ints largestBytes(Ints a, Ints b) { return _mm_max_epu8(a, b); }
[[gnu::always_inline]] inline Ints smallestBytes(Ints a, Ints b) { return _mm_min_epu8(a, b); }
[[gnu::always_inline]] inline Ints exclusive(Ints a, Ints b) { return _mm_xor_si128(a, b); }
[[gnu::always_inline]] inline Ints saturatedSum(Ints a, Ints b) { return _mm_adds_epu8(a, b); }
[[gnu::always_inline]] inline Ints saturatedDifference(Ints a, Ints b) { return _mm_subs_epu8(a, b); }
[[gnu::always_inline]] inline Ints plusBytes(Ints a, Ints b) { return _mm_add_epi8(a, b); }
[[gnu::always_inline]] inline Ints minusBytes(Ints a, Ints b) { return _mm_sub_epi8(a, b); }
[[gnu::always_inline]] inline Ints equalBytes(Ints a, Ints b) { return _mm_cmpeq_epi8(a, b); }
[[gnu::always_inline]] inline Ints plusWords(Ints a, Ints b) { return _mm_add_epi16(a, b); }
[[gnu::always_inline]] inline Ints minusWords(Ints a, Ints b) { return _mm_sub_epi16(a, b); }
[[gnu::always_inline]] inline Ints timesWords(Ints a, Ints b) { return _mm_mullo_epi16(a, b); }
[[gnu::always_inline]] inline Ints highTimesWords(Ints a, Ints b) { return _mm_mulhi_epu16(a, b); }
[[gnu::always_inline]] inline Ints greaterWords(Ints a, Ints b) { return _mm_cmpgt_epi16(a, b); }
[[gnu::always_inline]] inline Ints packedUnsigned16(Ints a, Ints b) { return _mm_packus_epi16(a, b); }
[[gnu::always_inline]] inline Ints packedSigned32(Ints a, Ints b) { return _mm_packs_epi32(a, b); }
[[gnu::always_inline]] inline Ints packedUnsigned32(Ints a, Ints b) { return _mm_packus_epi32(a, b); }
// b where the mask is set, a elsewhere.
[[gnu::always_inline]] inline Ints chosenBytes(Ints a, Ints b, Ints m) { return _mm_blendv_epi8(a, b, m); }
// Whether every bit of `mask` is set in a.
[[gnu::always_inline]] inline bool allOf(Ints a, Ints mask) { return _mm_testc_si128(a, mask); }
template <int bits>
[[gnu::always_inline]] inline Ints shiftWordsRight(Ints a)
{
    return _mm_srli_epi16(a, bits);
}
template <int bits>
[[gnu::always_inline]] inline Ints shiftWordsLeft(Ints a)
{
    return _mm_slli_epi16(a, bits);
}
template <int bits>
[[gnu::always_inline]] inline Ints signedShiftRight(Ints a)
{
    return _mm_srai_epi32(a, bits);
}
[[gnu::always_inline]] inline Floats floored(Floats a) { return _mm_floor_ps(a); }
[[gnu::always_inline]] inline Floats ceiled(Floats a) { return _mm_ceil_ps(a); }
[[gnu::always_inline]] inline Ints equalWords(Ints a, Ints b) { return _mm_cmpeq_epi16(a, b); }
[[gnu::always_inline]] inline Ints smallestWords(Ints a, Ints b) { return _mm_min_epi16(a, b); }
// The lower four words, sign-extended.
[[gnu::always_inline]] inline Ints lowSignedWords(Ints a) { return _mm_cvtepi16_epi32(a); }

// floor(65536 / D) of words D from 1 to 255 (65535 for 1), four at a time
// looked up in general registers: on SSE4.1 the vector units bound the
// words forms' time while the general ones stand idle, and the floats'
// conversions and divisions took about a seventh of color's opaque group.
[[gnu::always_inline]] inline Ints reciprocalWords(Ints d, Ints, Floats)
{
    const auto& table = reciprocalTables.words;
    // Splits 64 bits into four words and or's their entries: the words 3, 1, 0 and 255 give 21845,
    // 65535, 0 and 257. The first three indices are masked to a byte, but the last is the bare top
    // word, so each denominator must be at most 255 or the lookup runs past its row.
    const auto four = [&](uint64_t denominators) {
        return table[0][denominators & 255] | table[1][(denominators >> 16) & 255]
               | table[2][(denominators >> 32) & 255] | table[3][denominators >> 48];
    };
    // The low four words are looked up first and moved into the vector, then the high four are put
    // in its upper half, so each reciprocal lands in the place of its denominator.
    return _mm_insert_epi64(_mm_cvtsi64_si128(int64_t(four(uint64_t(_mm_cvtsi128_si64(d))))),
                            int64_t(four(uint64_t(_mm_extract_epi64(d, 1)))), 1);
}

#include "render/ImageEditorHslFloatGroup.inc"
#include "render/ImageEditorHslOpaqueWords.inc"
#include "render/ImageEditorHslMixedPairs.inc"
#include "render/ImageEditorHslHueWeighted.inc"

} // namespace sse41
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Sixteen pixels a group on AVX-512, masks in mask registers.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif
namespace avx512 {

using Ints = __m512i;
using Floats = __m512;
using Mask = __mmask16;
// Pixels in a 64-byte register. Mask has one bit for each of them, so this width and the 16 bits
// of __mmask16 go together.
constexpr int width = 16;

[[gnu::always_inline]] inline void storePixels(uint8_t* backdrop, Ints pixels)
{
    _mm512_storeu_si512(backdrop, pixels);
}
[[gnu::always_inline]] inline Ints loadPixels(const uint8_t* pixels) { return _mm512_loadu_si512(pixels); }
[[gnu::always_inline]] inline Ints splat(int value) { return _mm512_set1_epi32(value); }
[[gnu::always_inline]] inline Ints zeroInts() { return _mm512_setzero_si512(); }
[[gnu::always_inline]] inline Floats splatFloats(float value) { return _mm512_set1_ps(value); }
[[gnu::always_inline]] inline Ints both(Ints a, Ints b) { return _mm512_and_si512(a, b); }
[[gnu::always_inline]] inline Mask either(Mask a, Mask b) { return Mask(a | b); }
// `~b` is computed as an int and sets bits above the sixteenth; the cast back to Mask drops them.
// zeroWhere and storeKept cast for the same reason.
[[gnu::always_inline]] inline Mask except(Mask a, Mask b) { return Mask(a & ~b); }
template <int bits>
[[gnu::always_inline]] inline Ints shiftRight(Ints a)
{
    return _mm512_srli_epi32(a, bits);
}
template <int bits>
[[gnu::always_inline]] inline Ints shiftLeft(Ints a)
{
    return _mm512_slli_epi32(a, bits);
}
[[gnu::always_inline]] inline Ints largest(Ints a, Ints b) { return _mm512_max_epi32(a, b); }
[[gnu::always_inline]] inline Ints smallest(Ints a, Ints b) { return _mm512_min_epi32(a, b); }
[[gnu::always_inline]] inline Ints plus(Ints a, Ints b) { return _mm512_add_epi32(a, b); }
[[gnu::always_inline]] inline Ints minus(Ints a, Ints b) { return _mm512_sub_epi32(a, b); }
[[gnu::always_inline]] inline Ints times(Ints a, Ints b) { return _mm512_mullo_epi32(a, b); }
[[gnu::always_inline]] inline Mask equal(Ints a, Ints b) { return _mm512_cmpeq_epi32_mask(a, b); }
[[gnu::always_inline]] inline Mask greater(Ints a, Ints b) { return _mm512_cmpgt_epi32_mask(a, b); }
[[gnu::always_inline]] inline bool every(Mask m) { return m == 0xffff; }
[[gnu::always_inline]] inline unsigned laneBits(Mask m) { return m; }
// A mask register can't be added to a vector, so the 1 comes as an argument and must be 1 in each
// lane. Lanes outside the mask pass `a` through unchanged.
[[gnu::always_inline]] inline Ints raised(Ints a, Mask m, Ints one) { return _mm512_mask_add_epi32(a, m, a, one); }
[[gnu::always_inline]] inline Ints lowered(Ints a, Mask m, Ints one) { return _mm512_mask_sub_epi32(a, m, a, one); }
[[gnu::always_inline]] inline Floats toFloats(Ints a) { return _mm512_cvtepi32_ps(a); }
[[gnu::always_inline]] inline Ints roundedInts(Floats a) { return _mm512_cvtps_epi32(a); }
[[gnu::always_inline]] inline Ints truncatedInts(Floats a) { return _mm512_cvttps_epi32(a); }
[[gnu::always_inline]] inline Ints joined(Ints a, Ints b) { return _mm512_or_si512(a, b); }
[[gnu::always_inline]] inline Floats added(Floats a, Floats b) { return _mm512_add_ps(a, b); }
[[gnu::always_inline]] inline Floats subtracted(Floats a, Floats b) { return _mm512_sub_ps(a, b); }
[[gnu::always_inline]] inline Floats multiplied(Floats a, Floats b) { return _mm512_mul_ps(a, b); }
[[gnu::always_inline]] inline Floats divided(Floats a, Floats b) { return _mm512_div_ps(a, b); }
[[gnu::always_inline]] inline Floats multipliedAdded(Floats a, Floats b, Floats c) { return _mm512_fmadd_ps(a, b, c); }
[[gnu::always_inline]] inline Floats multipliedSubtracted(Floats a, Floats b, Floats c)
{
    return _mm512_fnmadd_ps(a, b, c);
}
[[gnu::always_inline]] inline Floats onlyWhere(Mask m, Floats a) { return _mm512_maskz_mov_ps(m, a); }
[[gnu::always_inline]] inline Ints onlyWhere(Mask m, Ints a) { return _mm512_maskz_mov_epi32(m, a); }
[[gnu::always_inline]] inline Floats zeroWhere(Mask m, Floats a) { return _mm512_maskz_mov_ps(Mask(~m), a); }

// Without AVX-512BW no 16-bit minimum: each channel's lower half tested.
[[gnu::always_inline]] inline Mask nearHalf(Ints red, Ints green, Ints blue, Ints lowerHalfBits)
{
    // testn sets a lane's bit where the value and the mask share no bits, so or'ing three tests
    // gives the same lanes as the test of the smallest half in the other namespaces.
    return Mask(_mm512_testn_epi32_mask(red, lowerHalfBits) | _mm512_testn_epi32_mask(green, lowerHalfBits)
                | _mm512_testn_epi32_mask(blue, lowerHalfBits));
}

// Without AVX-512BW no byte shuffle: the green byte's mask after a shift.
// A channel of each pixel (1 green, 2 blue) alone in its lane's lowest
// byte.
template <int channel>
[[gnu::always_inline]] inline Ints channelOf(Ints pixels, Ints byteMask, Ints)
{
    return both(shiftRight<8 * channel>(pixels), byteMask);
}
[[gnu::always_inline]] inline Ints channelShuffle(int) { return zeroInts(); }

// A plain mask for the second byte, not a shuffle as in the other namespaces. packChannels is its
// counterpart and has to use it as a mask.
[[gnu::always_inline]] inline Ints greenPlacement() { return _mm512_set1_epi32(0xff00); }

[[gnu::always_inline]] inline Ints packChannels(Ints red, Ints green, Ints blue, Ints alpha, Ints greenByte,
                                                Ints blueByte)
{
    // Shifting green right by 8 moves its byte from bits 16 to 23 down to bits 8 to 15, and the
    // mask then removes the rest of the fraction below: 0x34ffff becomes 0x34ff, then 0x3400.
    return _mm512_or_si512(
        _mm512_or_si512(_mm512_srli_epi32(red, 16), _mm512_and_si512(_mm512_srli_epi32(green, 8), greenByte)),
        _mm512_or_si512(_mm512_and_si512(blue, blueByte), alpha));
}

template <typename Lanes>
[[gnu::always_inline]] inline Lanes opaque(Lanes value)
{
    // The `v` constraint allows all 32 vector registers of AVX-512, where `x` would confine the
    // value to the first 16.
    asm("" : "+v"(value));
    return value;
}

// Only the lanes not `kept` are written.
[[gnu::always_inline]] inline void storeKept(uint8_t* backdrop, Ints pixels, Ints, Mask kept)
{
    // The backdrop's pixels are an unused parameter here, as the masked store leaves the memory of
    // kept lanes alone.
    _mm512_mask_storeu_epi32(backdrop, Mask(~kept), pixels);
}

#include "render/ImageEditorHslFloatGroup.inc"

} // namespace avx512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// `run.template operator()<Mode, full>()` for the four modes.
template <typename Run>
int visitMode(ImageEditorBlendMode mode, bool full, Run&& run)
{
    // Turns the run-time opacity test into a template argument, so the choice is made once per
    // call and not once per group. Both forms are compiled for each mode, eight instantiations for
    // each `run` passed in.
    const auto withOpacity = [&]<ImageEditorBlendMode Mode>() {
        return full ? run.template operator()<Mode, true>() : run.template operator()<Mode, false>();
    };
    switch (mode) {
    case M::hue:
        return withOpacity.template operator()<M::hue>();
    case M::saturation:
        return withOpacity.template operator()<M::saturation>();
    case M::color:
        return withOpacity.template operator()<M::color>();
    case M::luminosity:
        return withOpacity.template operator()<M::luminosity>();
    // Another mode blends nothing and reports 0 pixels, leaving the backdrop untouched.
    default:
        return 0;
    }
}

} // namespace
#endif

// Needs AVX-512F. The result counts pixels from the start of the row, and the caller goes on from
// there: if 32 of 40 pixels are done, blendEight in the HSL kernel blends the next eight in
// doubles and would call again were at least eight more left.
int blendSixteens(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                  Doubles doubles)
{
#if defined(NILT_HAVE_HSL_FLOAT_LANES)
    // The comparison with 1 is exact, so an opacity just below it takes the weighted path. Full
    // opacity has no form in words here, because this namespace does not include the words code;
    // both cases go through blendRun.
    return visitMode(mode, opacity == 1, [&]<ImageEditorBlendMode Mode, bool full>() {
        return avx512::blendRun<Mode, full>(backdrop, source, count, opacity, doubles);
    });
#else
    (void)mode, (void)backdrop, (void)source, (void)count, (void)opacity, (void)doubles;
    return 0;
#endif
}

// Needs AVX2 and FMA, which the caller checks.
int blendEights(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
                Doubles doubles)
{
#if defined(NILT_HAVE_HSL_FLOAT_LANES)
    return visitMode(mode, opacity == 1, [&]<ImageEditorBlendMode Mode, bool full>() {
        // At full opacity the words form takes over and gets no opacity, since it is known to be
        // 1. The `else` keeps the float run from being instantiated for that case.
        if constexpr (full)
            return avx2::blendRunInWords<Mode>(backdrop, source, count, doubles);
        else
            return avx2::blendRun<Mode, full>(backdrop, source, count, opacity, doubles);
    });
#else
    (void)mode, (void)backdrop, (void)source, (void)count, (void)opacity, (void)doubles;
    return 0;
#endif
}

// Needs SSE4.1. `weights` may be null, and is only looked at for hue below full opacity.
int blendFours(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, double opacity,
               Doubles doubles, const ImageEditorOpacityWeights* weights)
{
#if defined(NILT_HAVE_HSL_FLOAT_LANES)
    return visitMode(mode, opacity == 1, [&]<ImageEditorBlendMode Mode, bool full>() {
        // This return ends the full-opacity form. The lines below it are not in an `else`, so they
        // are still compiled for that form but not reached.
        if constexpr (full)
            return sse41::blendRunInWords<Mode, true>(backdrop, source, count, doubles);
        // The null test must come before the fields are read. The weights have to be exact, have
        // the narrow form and belong to this very opacity, as weights made for another would mix
        // source and backdrop in the wrong proportion. The opacities are compared exactly, so the
        // smallest difference sends the row to the general run below.
        if (Mode == M::hue && weights && weights->exact && weights->narrow && weights->opacity == opacity)
            return sse41::blendWeightedHueRun(backdrop, source, count, opacity, *weights, doubles);
        // Takes saturation, color and luminosity below full opacity, and hue when no usable
        // weights came with the call.
        return sse41::blendMixedRun<Mode>(backdrop, source, count, opacity, doubles);
    });
#else
    (void)mode, (void)backdrop, (void)source, (void)count, (void)opacity, (void)doubles, (void)weights;
    return 0;
#endif
}

} // namespace nilt::ImageEditorHslFloatBlend

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
