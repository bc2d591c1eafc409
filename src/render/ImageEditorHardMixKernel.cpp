/*
 * Blends runs of four-byte pixels in place over a backdrop: hard mix at full opacity, and hard
 * mix, linear light or pin light below it. The same group code is included three times, in
 * namespaces that give the same helper names to registers of four, eight and sixteen pixels, each
 * under its own processor target. The entry points hand blendRow a lambda for their width;
 * blendRow settles mode and opacity once, then runs that width's blendGroups, or returns 0 with
 * the backdrop untouched if it does not take the row. The state kept between calls is two
 * function-local constants, the hard mix line table and the processor check, each worked out on
 * first use.
 */
#include "render/ImageEditorHardMixKernel.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include "document/styles/ImageEditorBlendMode.h"
#include "pixels/PixelMath.h"
#include "render/ImageEditorBlendPixel.h"
#include "render/ImageEditorOpacityWeights.h"

#include <immintrin.h>
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several AVX-512 intrinsics
// for a read of an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <array>
#include <cstring>

namespace nilt::ImageEditorHardMixKernel {

namespace {

// Hard mix's byte at full opacity for each opaque pair on its line, s over
// 255 − s, 0 or 255, where only the formula's doubles decide: on a gradient
// a tenth of the groups of four have such a byte, and the whole pixel
// through the doubles took a fifth of hard mix's time with SSE4.1.
const uint8_t* lineBytes()
{
    // Filled on the first call and only read afterwards; the language makes this initialisation
    // safe when several threads arrive at once.
    static const std::array<uint8_t, 256> bytes = [] {
        std::array<uint8_t, 256> out{};
        for (int s = 0; s < 256; ++s) {
            // Both pixels are opaque grey, so the three colour channels come out alike and one of
            // them is enough to keep. For s = 100 the backdrop is 155, and the byte blended from
            // that pair is stored at index 100.
            uint8_t b[4] = {uint8_t(255 - s), uint8_t(255 - s), uint8_t(255 - s), 255};
            const uint8_t source[4] = {uint8_t(s), uint8_t(s), uint8_t(s), 255};
            ImageEditorBlendPixel::compositePixel<ImageEditorBlendMode::hardMix>(b, source, 1);
            out[std::size_t(s)] = b[0];
        }
        return out;
    }();
    // The array is static, so the pointer stays good after the return.
    return bytes.data();
}

// The pixels of `pending` (a bit each) among those at b, their backdrop
// bytes as they were in `original`, through the formula at full opacity.
inline void blendByFormula(uint8_t* b, const uint8_t* s, const uint8_t* original, uint32_t pending)
{
    // Clearing the lowest set bit each turn visits only the pixels marked: pending 1010 in binary
    // gives p = 1, then p = 3. The test for zero also guards __builtin_ctz, which is undefined for
    // 0.
    for (; pending != 0; pending &= pending - 1) {
        const int p = __builtin_ctz(pending);
        // The formula reads the backdrop from the place it writes to, so the original four bytes
        // go back first; otherwise a pixel already blended by the group would be blended twice.
        std::memcpy(b + 4 * p, original + 4 * p, 4);
        // At full opacity the effective alpha is the source's own, so its alpha byte, the fourth
        // of the pixel, is looked up with no opacity factor.
        ImageEditorBlendPixel::compositePixel<ImageEditorBlendMode::hardMix>(b + 4 * p, s + 4 * p,
                                                                             PixelMath::unitTable()[s[4 * p + 3]]);
    }
}

} // namespace

// Four pixels a group.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
namespace sse41 {

using Ints = __m128i;
// The include is written against these names, so a helper added or changed here needs its match in
// avx2 and avx512, with the same result for each 128-bit lane.
constexpr int width = 4;

[[gnu::always_inline]] inline Ints loadPixels(const uint8_t* p)
{
    // The unaligned load lets a row start at any address; the store below does likewise.
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
[[gnu::always_inline]] inline void storePixels(uint8_t* p, Ints v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
// One lane is the whole register here; the wider versions repeat it.
[[gnu::always_inline]] inline Ints inEveryLane(__m128i lane) { return lane; }
[[gnu::always_inline]] inline Ints splatBytes(char c) { return _mm_set1_epi8(c); }
[[gnu::always_inline]] inline Ints splatWords(short w) { return _mm_set1_epi16(w); }
[[gnu::always_inline]] inline Ints splatPixels(uint32_t p) { return _mm_set1_epi32(int(p)); }
[[gnu::always_inline]] inline Ints zeroInts() { return _mm_setzero_si128(); }
[[gnu::always_inline]] inline Ints both(Ints a, Ints b) { return _mm_and_si128(a, b); }
[[gnu::always_inline]] inline Ints either(Ints a, Ints b) { return _mm_or_si128(a, b); }
[[gnu::always_inline]] inline Ints flipped(Ints a, Ints b) { return _mm_xor_si128(a, b); }
// The bits of `a` not in `b`.
[[gnu::always_inline]] inline Ints except(Ints a, Ints b) { return _mm_andnot_si128(b, a); }
// Equal bytes become 255 and others 0, a mask that both, except and selected can use directly.
[[gnu::always_inline]] inline Ints equalBytes(Ints a, Ints b) { return _mm_cmpeq_epi8(a, b); }
[[gnu::always_inline]] inline Ints equalWords(Ints a, Ints b) { return _mm_cmpeq_epi16(a, b); }
// SSE has no unsigned greater-than for bytes, but a maximum gives one: a is at least b exactly
// where the larger of the two equals a.
[[gnu::always_inline]] inline Ints largestBytes(Ints a, Ints b) { return _mm_max_epu8(a, b); }
[[gnu::always_inline]] inline Ints smallestBytes(Ints a, Ints b) { return _mm_min_epu8(a, b); }
[[gnu::always_inline]] inline Ints largestWords(Ints a, Ints b) { return _mm_max_epu16(a, b); }
// The low four bits of a byte in m pick a byte of a, and a set top bit gives 0 instead.
[[gnu::always_inline]] inline Ints shuffled(Ints a, Ints m) { return _mm_shuffle_epi8(a, m); }
// Interleaving with zeros turns eight bytes into words of 0 to 255, leaving room for sums and
// products.
[[gnu::always_inline]] inline Ints lowBytesWidened(Ints a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
[[gnu::always_inline]] inline Ints highBytesWidened(Ints a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
// The words are read as signed: 300 packs to 255, but 0x8000 counts as negative and packs to 0, so
// values must stay below 32768 to be held properly.
[[gnu::always_inline]] inline Ints packedBytes(Ints a, Ints b) { return _mm_packus_epi16(a, b); }
// Signed packing keeps a word mask a mask: 0xFFFF is -1 and becomes 0xFF, where packedBytes would
// make it 0.
[[gnu::always_inline]] inline Ints packedMasks(Ints a, Ints b) { return _mm_packs_epi16(a, b); }
// Wraps past 255, so 200 + 100 gives 44; the next helper gives 255.
[[gnu::always_inline]] inline Ints plusBytes(Ints a, Ints b) { return _mm_add_epi8(a, b); }
// Sums and differences of bytes held to 0 and 255.
[[gnu::always_inline]] inline Ints plusBytesHeld(Ints a, Ints b) { return _mm_adds_epu8(a, b); }
[[gnu::always_inline]] inline Ints minusBytesHeld(Ints a, Ints b) { return _mm_subs_epu8(a, b); }
[[gnu::always_inline]] inline Ints plusWords(Ints a, Ints b) { return _mm_add_epi16(a, b); }
[[gnu::always_inline]] inline Ints minusWords(Ints a, Ints b) { return _mm_sub_epi16(a, b); }
// Keeps the low 16 bits, which is the whole product for two bytes: 255 × 255 = 65025 still fits,
// read as unsigned.
[[gnu::always_inline]] inline Ints timesWords(Ints a, Ints b) { return _mm_mullo_epi16(a, b); }
// The unsigned product shifted right by 16, so 512 × 384 = 196608 gives 3.
[[gnu::always_inline]] inline Ints highTimesWords(Ints a, Ints b) { return _mm_mulhi_epu16(a, b); }
// The count is a template argument because the shift takes an immediate. Zeros come in from the
// left, so words above 32767 are shifted as unsigned values.
template <int bits>
[[gnu::always_inline]] inline Ints wordsRight(Ints a)
{
    return _mm_srli_epi16(a, bits);
}
template <int bits>
[[gnu::always_inline]] inline Ints wordsLeft(Ints a)
{
    return _mm_slli_epi16(a, bits);
}
// `a` in the bytes whose mask byte is set, `b` in the others.
[[gnu::always_inline]] inline Ints selected(Ints mask, Ints a, Ints b) { return _mm_blendv_epi8(b, a, mask); }
// Bit j for byte j of a mask.
[[gnu::always_inline]] inline uint64_t byteBits(Ints mask) { return uint32_t(_mm_movemask_epi8(mask)); }
// Whether every bit of `bits` is set in `a`.
[[gnu::always_inline]] inline bool allOf(Ints a, Ints bits) { return _mm_testc_si128(a, bits); }

#include "render/ImageEditorHardMixGroups.inc"

} // namespace sse41
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Eight pixels a group, each 128-bit lane as SSE4.1's four.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {

using Ints = __m256i;
// Loads and stores touch 32 bytes, so a group needs eight whole pixels in both rows.
constexpr int width = 8;

[[gnu::always_inline]] inline Ints loadPixels(const uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
[[gnu::always_inline]] inline void storePixels(uint8_t* p, Ints v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
// The byte shuffle below looks up within each 128-bit lane, so a shuffle pattern has to be present
// in both.
[[gnu::always_inline]] inline Ints inEveryLane(__m128i lane) { return _mm256_broadcastsi128_si256(lane); }
[[gnu::always_inline]] inline Ints splatBytes(char c) { return _mm256_set1_epi8(c); }
[[gnu::always_inline]] inline Ints splatWords(short w) { return _mm256_set1_epi16(w); }
[[gnu::always_inline]] inline Ints splatPixels(uint32_t p) { return _mm256_set1_epi32(int(p)); }
[[gnu::always_inline]] inline Ints zeroInts() { return _mm256_setzero_si256(); }
[[gnu::always_inline]] inline Ints both(Ints a, Ints b) { return _mm256_and_si256(a, b); }
[[gnu::always_inline]] inline Ints either(Ints a, Ints b) { return _mm256_or_si256(a, b); }
[[gnu::always_inline]] inline Ints flipped(Ints a, Ints b) { return _mm256_xor_si256(a, b); }
[[gnu::always_inline]] inline Ints except(Ints a, Ints b) { return _mm256_andnot_si256(b, a); }
[[gnu::always_inline]] inline Ints equalBytes(Ints a, Ints b) { return _mm256_cmpeq_epi8(a, b); }
[[gnu::always_inline]] inline Ints equalWords(Ints a, Ints b) { return _mm256_cmpeq_epi16(a, b); }
[[gnu::always_inline]] inline Ints largestBytes(Ints a, Ints b) { return _mm256_max_epu8(a, b); }
[[gnu::always_inline]] inline Ints smallestBytes(Ints a, Ints b) { return _mm256_min_epu8(a, b); }
[[gnu::always_inline]] inline Ints largestWords(Ints a, Ints b) { return _mm256_max_epu16(a, b); }
[[gnu::always_inline]] inline Ints shuffled(Ints a, Ints m) { return _mm256_shuffle_epi8(a, m); }
// Unpacking works lane by lane: the low half holds pixels 0, 1, 4 and 5, the high half 2, 3, 6 and
// 7. Packing works by lanes too, so packing low with high restores the order.
[[gnu::always_inline]] inline Ints lowBytesWidened(Ints a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
[[gnu::always_inline]] inline Ints highBytesWidened(Ints a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
[[gnu::always_inline]] inline Ints packedBytes(Ints a, Ints b) { return _mm256_packus_epi16(a, b); }
[[gnu::always_inline]] inline Ints packedMasks(Ints a, Ints b) { return _mm256_packs_epi16(a, b); }
[[gnu::always_inline]] inline Ints plusBytes(Ints a, Ints b) { return _mm256_add_epi8(a, b); }
[[gnu::always_inline]] inline Ints plusBytesHeld(Ints a, Ints b) { return _mm256_adds_epu8(a, b); }
[[gnu::always_inline]] inline Ints minusBytesHeld(Ints a, Ints b) { return _mm256_subs_epu8(a, b); }
[[gnu::always_inline]] inline Ints plusWords(Ints a, Ints b) { return _mm256_add_epi16(a, b); }
[[gnu::always_inline]] inline Ints minusWords(Ints a, Ints b) { return _mm256_sub_epi16(a, b); }
[[gnu::always_inline]] inline Ints timesWords(Ints a, Ints b) { return _mm256_mullo_epi16(a, b); }
[[gnu::always_inline]] inline Ints highTimesWords(Ints a, Ints b) { return _mm256_mulhi_epu16(a, b); }
template <int bits>
[[gnu::always_inline]] inline Ints wordsRight(Ints a)
{
    return _mm256_srli_epi16(a, bits);
}
template <int bits>
[[gnu::always_inline]] inline Ints wordsLeft(Ints a)
{
    return _mm256_slli_epi16(a, bits);
}
// The instruction takes its second operand where the mask byte's top bit is set, hence b before a.
[[gnu::always_inline]] inline Ints selected(Ints mask, Ints a, Ints b) { return _mm256_blendv_epi8(b, a, mask); }
// The cast to 32 unsigned bits comes before the widening to 64: with byte 31 set the int is
// negative, and widening it directly would set the upper 32 bits as well.
[[gnu::always_inline]] inline uint64_t byteBits(Ints mask) { return uint32_t(_mm256_movemask_epi8(mask)); }
[[gnu::always_inline]] inline bool allOf(Ints a, Ints bits) { return _mm256_testc_si256(a, bits); }

#include "render/ImageEditorHardMixGroups.inc"

} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Sixteen pixels a group: the compares make masks, turned into the bytes of
// the other widths' masks; each 128-bit lane as SSE4.1's four.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx2")
#endif
namespace avx512 {

using Ints = __m512i;
constexpr int width = 16;

[[gnu::always_inline]] inline Ints loadPixels(const uint8_t* p) { return _mm512_loadu_si512(p); }
[[gnu::always_inline]] inline void storePixels(uint8_t* p, Ints v) { _mm512_storeu_si512(p, v); }
[[gnu::always_inline]] inline Ints inEveryLane(__m128i lane) { return _mm512_broadcast_i32x4(lane); }
[[gnu::always_inline]] inline Ints splatBytes(char c) { return _mm512_set1_epi8(c); }
[[gnu::always_inline]] inline Ints splatWords(short w) { return _mm512_set1_epi16(w); }
[[gnu::always_inline]] inline Ints splatPixels(uint32_t p) { return _mm512_set1_epi32(int(p)); }
[[gnu::always_inline]] inline Ints zeroInts() { return _mm512_setzero_si512(); }
[[gnu::always_inline]] inline Ints both(Ints a, Ints b) { return _mm512_and_si512(a, b); }
[[gnu::always_inline]] inline Ints either(Ints a, Ints b) { return _mm512_or_si512(a, b); }
[[gnu::always_inline]] inline Ints flipped(Ints a, Ints b) { return _mm512_xor_si512(a, b); }
[[gnu::always_inline]] inline Ints except(Ints a, Ints b) { return _mm512_andnot_si512(b, a); }
// The compare yields one bit a byte, spread back to 0 or 255 so that the shared code sees the same
// masks at every width. The byte and word forms need AVX-512BW beyond AVX-512F.
[[gnu::always_inline]] inline Ints equalBytes(Ints a, Ints b) { return _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(a, b)); }
[[gnu::always_inline]] inline Ints equalWords(Ints a, Ints b)
{
    return _mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a, b));
}
[[gnu::always_inline]] inline Ints largestBytes(Ints a, Ints b) { return _mm512_max_epu8(a, b); }
[[gnu::always_inline]] inline Ints smallestBytes(Ints a, Ints b) { return _mm512_min_epu8(a, b); }
[[gnu::always_inline]] inline Ints largestWords(Ints a, Ints b) { return _mm512_max_epu16(a, b); }
[[gnu::always_inline]] inline Ints shuffled(Ints a, Ints m) { return _mm512_shuffle_epi8(a, m); }
[[gnu::always_inline]] inline Ints lowBytesWidened(Ints a) { return _mm512_unpacklo_epi8(a, _mm512_setzero_si512()); }
[[gnu::always_inline]] inline Ints highBytesWidened(Ints a) { return _mm512_unpackhi_epi8(a, _mm512_setzero_si512()); }
[[gnu::always_inline]] inline Ints packedBytes(Ints a, Ints b) { return _mm512_packus_epi16(a, b); }
[[gnu::always_inline]] inline Ints packedMasks(Ints a, Ints b) { return _mm512_packs_epi16(a, b); }
[[gnu::always_inline]] inline Ints plusBytes(Ints a, Ints b) { return _mm512_add_epi8(a, b); }
[[gnu::always_inline]] inline Ints plusBytesHeld(Ints a, Ints b) { return _mm512_adds_epu8(a, b); }
[[gnu::always_inline]] inline Ints minusBytesHeld(Ints a, Ints b) { return _mm512_subs_epu8(a, b); }
[[gnu::always_inline]] inline Ints plusWords(Ints a, Ints b) { return _mm512_add_epi16(a, b); }
[[gnu::always_inline]] inline Ints minusWords(Ints a, Ints b) { return _mm512_sub_epi16(a, b); }
[[gnu::always_inline]] inline Ints timesWords(Ints a, Ints b) { return _mm512_mullo_epi16(a, b); }
[[gnu::always_inline]] inline Ints highTimesWords(Ints a, Ints b) { return _mm512_mulhi_epu16(a, b); }
template <int bits>
[[gnu::always_inline]] inline Ints wordsRight(Ints a)
{
    return _mm512_srli_epi16(a, bits);
}
template <int bits>
[[gnu::always_inline]] inline Ints wordsLeft(Ints a)
{
    return _mm512_slli_epi16(a, bits);
}
// Only the top bit of each mask byte counts, as with the narrower blends.
[[gnu::always_inline]] inline Ints selected(Ints mask, Ints a, Ints b)
{
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(mask), b, a);
}
// All 64 bits are in use here, which is why byteBits returns 64 bits at every width.
[[gnu::always_inline]] inline uint64_t byteBits(Ints mask) { return _mm512_movepi8_mask(mask); }
// There is no 512-bit form of the test the other widths use, so the wanted bits are kept and
// compared in sixteen 32-bit parts; an empty mask of differences means none was missing.
[[gnu::always_inline]] inline bool allOf(Ints a, Ints bits)
{
    return _mm512_cmpneq_epi32_mask(both(a, bits), bits) == 0;
}

#include "render/ImageEditorHardMixGroups.inc"

} // namespace avx512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace {

// The kernel's condition below full opacity, and its loop in the one form
// of the row's opacity (where one loop for both read the opacity again at
// every group).
template <typename Groups>
int blendRow(uint8_t* backdrop, const uint8_t* source, int count, const Row& row, Groups groups)
{
    using M = ImageEditorBlendMode;
    // At full opacity only hard mix is taken, and the opacity weights are not looked at, so they
    // may be null.
    if (row.opacity >= 1)
        return row.mode == M::hardMix
                   ? groups.template operator()<M::hardMix, true>(backdrop, source, count, row, lineBytes())
                   : 0;
    // The null test must come first, as the others read through the pointer. The opacities are
    // compared exactly: weights made for any other opacity, however near, turn the row down.
    if (row.weights == nullptr || !row.weights->narrow || row.weights->opacity != row.opacity)
        return 0;
    // Choosing the mode here makes it a template argument, so the group loop need not test it.
    // Only hard mix gets the line table, whose bytes belong to that mode.
    switch (row.mode) {
    case M::hardMix:
        return groups.template operator()<M::hardMix, false>(backdrop, source, count, row, lineBytes());
    case M::linearLight:
        return groups.template operator()<M::linearLight, false>(backdrop, source, count, row, nullptr);
    case M::pinLight:
        return groups.template operator()<M::pinLight, false>(backdrop, source, count, row, nullptr);
    default:
        return 0;
    }
}

} // namespace

// The processor is not checked here: the caller must know that it has SSE4.1, since an unsupported
// instruction would end the program.
int blendFour(uint8_t* backdrop, const uint8_t* source, int count, const Row& row)
{
    // The lambda's template parameters carry mode and opacity form to the function template, which
    // cannot itself be passed as an argument. Its parameters are taken by value, so the Row is
    // copied once a call, not once a group.
    return blendRow(backdrop, source, count, row, []<ImageEditorBlendMode Mode, bool Full>(auto... arguments) {
        return sse41::blendGroups<Mode, Full>(arguments...);
    });
}

// Needs AVX2, which the caller must have made sure of.
int blendEight(uint8_t* backdrop, const uint8_t* source, int count, const Row& row)
{
    return blendRow(backdrop, source, count, row, []<ImageEditorBlendMode Mode, bool Full>(auto... arguments) {
        return avx2::blendGroups<Mode, Full>(arguments...);
    });
}

int blendSixteen(uint8_t* backdrop, const uint8_t* source, int count, const Row& row)
{
    // Unlike the narrower two, this one checks for itself, and returns 0 without blending where
    // AVX-512 is lacking.
    if (!hasSixteen())
        return 0;
    return blendRow(backdrop, source, count, row, []<ImageEditorBlendMode Mode, bool Full>(auto... arguments) {
        return avx512::blendGroups<Mode, Full>(arguments...);
    });
}

// Falls back to eight pixels without a further check, so AVX2 is the least a caller must have. A
// row turned down by the sixteen-pixel path is not tried again at eight, as both go through the
// same conditions in blendRow.
int blendWidest(uint8_t* backdrop, const uint8_t* source, int count, const Row& row)
{
    return hasSixteen() ? blendSixteen(backdrop, source, count, row) : blendEight(backdrop, source, count, row);
}

bool hasSixteen()
{
    // Both features are required because the group code works on bytes and words. The answer
    // cannot change while the program runs, so it is kept after the first call.
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return available;
}

} // namespace nilt::ImageEditorHardMixKernel

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif
