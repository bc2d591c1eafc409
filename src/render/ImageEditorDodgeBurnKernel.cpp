#include "render/ImageEditorDodgeBurnKernel.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include "pixels/PixelMath.h"
#include "render/ImageEditorDodgeBurnLanes.h"

#include <immintrin.h>
#if !defined(__clang__)
// GCC 12 takes the undefined start value inside several AVX-512 intrinsics
// (max, min, conversions) for a read of an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <cstring>

namespace nilt::ImageEditorDodgeBurnKernel {

namespace {

// Over opaque pairs at full opacity the formula's value × 255 is B, exactly
//   dodge  min(255, 255 b / (255 − s)), 255 where s = 255
//   burn   max(0, 255 − 255 (255 − b) / s), 0 where s = 0
// and vivid light burn's with 2s for s below 128, dodge's with 2s − 255
// from there; the formula's doubles land within 1e-13 of it and its half
// rule puts a value at a half up. B is a whole number over a divisor of at
// most 255: a half exactly or at least 1 / 510 from one. The floats below
// take the quotient from one division, or with AVX-512 from the divisor's
// estimated reciprocal and one Newton step, and scale it, to a relative
// error under 5e-7. Scaled by 1 + 2e-6 more, B rounded to nearest (ties to
// even) rounds as the formula does where the byte is not past its ends
// (B under 256): a half moves up by at least 1e-6, four times the error,
// and no other value moves past one, the scale's 5.2e-4 and the error's
// 1.3e-4 less than 1 / 510. Burn's B is taken as 255 max(0, b + s − 255)
// / s, the same value, so that its half too rounds up from that scale.
// Over other opaque backdrops ImageEditorDodgeBurnLanes blends in floats
// and leaves the lanes near a half here, to the opaque table where the
// source is opaque too, else to the formula pixel by pixel.
constexpr float nearHalf = 2e-6f;

// The colour bytes of four pixels (of each half of an AVX2 vector) in the
// three vectors of four 32-bit lanes they fill, values 4k to 4k + 3 in
// vector k, and back: the alpha lanes, a quarter, are not worked out.
constexpr char Z = char(0x80);
#define NILT_COLOUR_LANES(a, b, c, d) a, Z, Z, Z, b, Z, Z, Z, c, Z, Z, Z, d, Z, Z, Z
#define NILT_COLOURS_0 0, 1, 2, 4
#define NILT_COLOURS_1 5, 6, 8, 9
#define NILT_COLOURS_2 10, 12, 13, 14
#define NILT_PIXEL_BYTES 0, 1, 2, Z, 3, 4, 5, Z, 6, 7, 8, Z, 9, 10, 11, Z
#define NILT_EXPAND(macro, ...) macro(__VA_ARGS__)

// The operations of one vector width, for opaqueBytesEight and Four.
#define NILT_OPS(I, V, isa, pre, si)                                                                                   \
    __attribute__((target(isa), always_inline)) static inline I zero() { return pre##_setzero_##si(); }                \
    __attribute__((target(isa), always_inline)) static inline I bytes(char c) { return pre##_set1_epi8(c); }           \
    __attribute__((target(isa), always_inline)) static inline I alphaBits()                                            \
    {                                                                                                                  \
        return pre##_set1_epi32(int(0xFF000000u));                                                                     \
    }                                                                                                                  \
    __attribute__((target(isa), always_inline)) static inline I orBits(I a, I b) { return pre##_or_##si(a, b); }       \
    __attribute__((target(isa), always_inline)) static inline I xorBits(I a, I b) { return pre##_xor_##si(a, b); }     \
    __attribute__((target(isa), always_inline)) static inline I equalBytes(I a, I b)                                   \
    {                                                                                                                  \
        return pre##_cmpeq_epi8(a, b);                                                                                 \
    }                                                                                                                  \
    __attribute__((target(isa), always_inline)) static inline I maxBytes(I a, I b) { return pre##_max_epu8(a, b); }    \
    __attribute__((target(isa), always_inline)) static inline I minBytes(I a, I b) { return pre##_min_epu8(a, b); }    \
    __attribute__((target(isa), always_inline)) static inline I addBytesSaturated(I a, I b)                            \
    {                                                                                                                  \
        return pre##_adds_epu8(a, b);                                                                                  \
    }                                                                                                                  \
    __attribute__((target(isa), always_inline)) static inline I subtractBytes(I a, I b)                                \
    {                                                                                                                  \
        return pre##_sub_epi8(a, b);                                                                                   \
    }                                                                                                                  \
    __attribute__((target(isa), always_inline)) static inline I subtractBytesSaturated(I a, I b)                       \
    {                                                                                                                  \
        return pre##_subs_epu8(a, b);                                                                                  \
    }                                                                                                                  \
    __attribute__((target(isa), always_inline)) static inline I shuffle(I a, I m) { return pre##_shuffle_epi8(a, m); } \
    __attribute__((target(isa), always_inline)) static inline I packWords(I a, I b)                                    \
    {                                                                                                                  \
        return pre##_packs_epi32(a, b);                                                                                \
    }                                                                                                                  \
    __attribute__((target(isa), always_inline)) static inline I packBytes(I a, I b)                                    \
    {                                                                                                                  \
        return pre##_packus_epi16(a, b);                                                                               \
    }                                                                                                                  \
    __attribute__((target(isa), always_inline)) static inline V floats(float f) { return pre##_set1_ps(f); }           \
    __attribute__((target(isa), always_inline)) static inline V toFloats(I a) { return pre##_cvtepi32_ps(a); }         \
    __attribute__((target(isa), always_inline)) static inline I round(V a) { return pre##_cvtps_epi32(a); }            \
    __attribute__((target(isa), always_inline)) static inline V reciprocal(V a) { return pre##_rcp_ps(a); }            \
    __attribute__((target(isa), always_inline)) static inline V mul(V a, V b) { return pre##_mul_ps(a, b); }           \
    __attribute__((target(isa), always_inline)) static inline V add(V a, V b) { return pre##_add_ps(a, b); }           \
    __attribute__((target(isa), always_inline)) static inline V sub(V a, V b) { return pre##_sub_ps(a, b); }           \
    __attribute__((target(isa), always_inline)) static inline V minFloats(V a, V b) { return pre##_min_ps(a, b); }     \
    __attribute__((target(isa), always_inline)) static inline V maxFloats(V a, V b) { return pre##_max_ps(a, b); }

// Over opaque pairs the quotient is the division's, rounded once (a
// reciprocal and its Newton step took a tenth longer).
struct EightOps {
    NILT_OPS(__m256i, __m256, "avx2,fma", _mm256, si256)
    __attribute__((target("avx2"), always_inline)) static inline __m256i aboveLowByte(__m256i a)
    {
        return _mm256_slli_epi32(a, 8);
    }
    __attribute__((target("avx2"), always_inline)) static inline __m256i lowBytesAt(const uint8_t* table, __m256i index)
    {
        return _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 1),
                                _mm256_set1_epi32(0xFF));
    }
    __attribute__((target("avx2,fma"), always_inline)) static inline __m256 quotient(__m256 n, __m256 d)
    {
        return _mm256_div_ps(n, d);
    }
    __attribute__((target("avx2"), always_inline)) static inline __m256i lanes(int k)
    {
        return k == 0   ? _mm256_setr_epi8(NILT_EXPAND(NILT_COLOUR_LANES, NILT_COLOURS_0),
                                           NILT_EXPAND(NILT_COLOUR_LANES, NILT_COLOURS_0))
               : k == 1 ? _mm256_setr_epi8(NILT_EXPAND(NILT_COLOUR_LANES, NILT_COLOURS_1),
                                           NILT_EXPAND(NILT_COLOUR_LANES, NILT_COLOURS_1))
                        : _mm256_setr_epi8(NILT_EXPAND(NILT_COLOUR_LANES, NILT_COLOURS_2),
                                           NILT_EXPAND(NILT_COLOUR_LANES, NILT_COLOURS_2));
    }
    __attribute__((target("avx2"), always_inline)) static inline __m256i pixels()
    {
        return _mm256_setr_epi8(NILT_PIXEL_BYTES, NILT_PIXEL_BYTES);
    }
};

struct FourOps {
    NILT_OPS(__m128i, __m128, "sse4.1", _mm, si128)
    __attribute__((target("sse4.1"), always_inline)) static inline __m128 quotient(__m128 n, __m128 d)
    {
        return _mm_div_ps(n, d);
    }
    __attribute__((target("sse4.1"), always_inline)) static inline __m128i lanes(int k)
    {
        return k == 0   ? _mm_setr_epi8(NILT_EXPAND(NILT_COLOUR_LANES, NILT_COLOURS_0))
               : k == 1 ? _mm_setr_epi8(NILT_EXPAND(NILT_COLOUR_LANES, NILT_COLOURS_1))
                        : _mm_setr_epi8(NILT_EXPAND(NILT_COLOUR_LANES, NILT_COLOURS_2));
    }
    __attribute__((target("sse4.1"), always_inline)) static inline __m128i pixels()
    {
        return _mm_setr_epi8(NILT_PIXEL_BYTES);
    }
};

// Sixteen pixels, with AVX-512: its compares make masks, turned into the
// lanes of bytes the other widths' make; each 128-bit lane as FourOps'.
#define NILT_SIXTEEN_ISA "avx512f,avx512bw,avx512dq,avx2,fma"
#define NILT_SIXTEEN __attribute__((target(NILT_SIXTEEN_ISA), always_inline)) static inline
struct SixteenOps {
    using I = __m512i;
    using V = __m512;
    NILT_SIXTEEN I zero() { return _mm512_setzero_si512(); }
    NILT_SIXTEEN I bytes(char c) { return _mm512_set1_epi8(c); }
    NILT_SIXTEEN I alphaBits() { return _mm512_set1_epi32(int(0xFF000000u)); }
    NILT_SIXTEEN I orBits(I a, I b) { return _mm512_or_si512(a, b); }
    NILT_SIXTEEN I xorBits(I a, I b) { return _mm512_xor_si512(a, b); }
    NILT_SIXTEEN I equalBytes(I a, I b) { return _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(a, b)); }
    NILT_SIXTEEN I maxBytes(I a, I b) { return _mm512_max_epu8(a, b); }
    NILT_SIXTEEN I minBytes(I a, I b) { return _mm512_min_epu8(a, b); }
    NILT_SIXTEEN I addBytesSaturated(I a, I b) { return _mm512_adds_epu8(a, b); }
    NILT_SIXTEEN I subtractBytes(I a, I b) { return _mm512_sub_epi8(a, b); }
    NILT_SIXTEEN I subtractBytesSaturated(I a, I b) { return _mm512_subs_epu8(a, b); }
    NILT_SIXTEEN I shuffle(I a, I m) { return _mm512_shuffle_epi8(a, m); }
    NILT_SIXTEEN I packWords(I a, I b) { return _mm512_packs_epi32(a, b); }
    NILT_SIXTEEN I packBytes(I a, I b) { return _mm512_packus_epi16(a, b); }
    NILT_SIXTEEN V floats(float f) { return _mm512_set1_ps(f); }
    NILT_SIXTEEN V toFloats(I a) { return _mm512_cvtepi32_ps(a); }
    NILT_SIXTEEN I round(V a) { return _mm512_cvtps_epi32(a); }
    NILT_SIXTEEN V minFloats(V a, V b) { return _mm512_min_ps(a, b); }
    NILT_SIXTEEN V maxFloats(V a, V b) { return _mm512_max_ps(a, b); }
    NILT_SIXTEEN V mul(V a, V b) { return _mm512_mul_ps(a, b); }
    // The reciprocal within 2⁻¹⁴ and its Newton step, q0 + g (n − d q0) from
    // q0 = n g: within 2⁻²⁸ + 3 × 2⁻²⁴ of n / d (the division's took as long
    // in vivid light, a sixth longer in dodge).
    NILT_SIXTEEN V quotient(V n, V d)
    {
        const V guess = _mm512_rcp14_ps(d);
        const V first = _mm512_mul_ps(n, guess);
        return _mm512_fmadd_ps(guess, _mm512_fnmadd_ps(d, first, n), first);
    }
    NILT_SIXTEEN I aboveLowByte(I a) { return _mm512_slli_epi32(a, 8); }
    NILT_SIXTEEN I lowBytesAt(const uint8_t* table, I index)
    {
        return _mm512_and_si512(_mm512_i32gather_epi32(index, table, 1), _mm512_set1_epi32(0xFF));
    }
    NILT_SIXTEEN I lanes(int k) { return _mm512_broadcast_i32x4(FourOps::lanes(k)); }
    NILT_SIXTEEN I pixels() { return _mm512_broadcast_i32x4(FourOps::pixels()); }
};
#undef NILT_SIXTEEN

#undef NILT_OPS
#undef NILT_EXPAND
#undef NILT_COLOUR_LANES
#undef NILT_COLOURS_0
#undef NILT_COLOURS_1
#undef NILT_COLOURS_2
#undef NILT_PIXEL_BYTES

// B of opaque pairs as a numerator and a divisor of at least 1, from bytes
// that need no alpha; dodge's end (s = 255) is left to the caller.
#define NILT_OPAQUE_TERMS(name, isa)                                                                                   \
    template <ImageEditorBlendMode Mode, typename Ops, typename I>                                                     \
    __attribute__((target(isa), always_inline)) inline void name##Terms(I dst, I src, I& numerator, I& divisor)        \
    {                                                                                                                  \
        const I ones = Ops::bytes(char(0xFF));                                                                         \
        const I one = Ops::bytes(1);                                                                                   \
        /* The numerator over 255 (over 255 / 2 for vivid light, whose divisor */                                      \
        /* is 2s or 2 (255 − s) and taken here halved), no divisor 0; burn's */                                      \
        /* is b less 255 − s, saturated at 0. */                                                                     \
        if constexpr (Mode == M::colorDodge) {                                                                         \
            numerator = dst;                                                                                           \
            divisor = Ops::maxBytes(Ops::xorBits(src, ones), one);                                                     \
        } else if constexpr (Mode == M::colorBurn) {                                                                   \
            numerator = Ops::subtractBytesSaturated(dst, Ops::xorBits(src, ones));                                     \
            divisor = Ops::maxBytes(src, one);                                                                         \
        } else {                                                                                                       \
            /* Burn's lanes (s below 128) by 2s: b less 255 − 2s over s, and */                                      \
            /* dodge's b over 255 − s; 2s saturated makes dodge's 255 − 2s 0, */                                   \
            /* and the smaller of s and 255 − s is the divisor. With one */                                          \
            /* quotient for every lane, where a quotient of each and a choice */                                       \
            /* of scales took a layer a fifth longer with SSE4.1. */                                                   \
            /* 255 less a byte by a subtraction: as a xor GCC takes AVX-512's */                                       \
            /* ternary logic, reading a register last written late in the */                                           \
            /* group before, which took a layer a third longer. */                                                     \
            numerator = Ops::subtractBytesSaturated(dst, Ops::subtractBytes(ones, Ops::addBytesSaturated(src, src)));  \
            divisor = Ops::maxBytes(Ops::minBytes(src, Ops::subtractBytes(ones, src)), one);                           \
        }                                                                                                              \
    }

NILT_OPAQUE_TERMS(opaqueBytesEight, "avx2,fma")
NILT_OPAQUE_TERMS(opaqueBytesFour, "sse4.1")
NILT_OPAQUE_TERMS(opaqueBytesSixteen, NILT_SIXTEEN_ISA)
#undef NILT_OPAQUE_TERMS

// Opaque pairs, all their colour bytes at once (the alpha bytes come out as
// 255), at full opacity: B from bytes that need no alpha over a divisor of
// at least 1, rounded as the whole number over at most 255 it is, and
// dodge's end (s = 255) put in the bytes afterwards, by a compare that gives
// the alpha bytes too (burn's, s = 0, is its numerator's 0). Ops has the
// operations of one vector width, its target isa; the first Vectors of the
// three vectors of lanes are worked out, the others' bytes left at 0.
#define NILT_OPAQUE_BYTES(name, isa)                                                                                   \
    template <ImageEditorBlendMode Mode, typename Ops, typename I, int Vectors = 3>                                    \
    __attribute__((target(isa), always_inline)) inline I name(I dst, I src)                                            \
    {                                                                                                                  \
        const I ones = Ops::bytes(char(0xFF));                                                                         \
        I numerator;                                                                                                   \
        I divisor;                                                                                                     \
        name##Terms<Mode, Ops>(dst, src, numerator, divisor);                                                          \
        const float base = Mode == M::vividLight ? 127.5f : 255.0f;                                                    \
        const auto up = Ops::floats(base * (1 + nearHalf));                                                            \
        I r[3];                                                                                                        \
        for (int k = Vectors; k < 3; ++k)                                                                              \
            r[k] = Ops::zero();                                                                                        \
        for (int k = 0; k < Vectors; ++k) {                                                                            \
            const I lanes = Ops::lanes(k);                                                                             \
            const auto quotient = Ops::quotient(Ops::toFloats(Ops::shuffle(numerator, lanes)),                         \
                                                Ops::toFloats(Ops::shuffle(divisor, lanes)));                          \
            /* The packs' saturation puts B past its ends (up to 65025 in */                                           \
            /* dodge, 32513 in vivid light) at 255. */                                                                 \
            r[k] = Ops::round(Ops::mul(quotient, up));                                                                 \
        }                                                                                                              \
        const I values = Ops::packBytes(Ops::packWords(r[0], r[1]), Ops::packWords(r[2], r[2]));                       \
        const I bytes = Ops::shuffle(values, Ops::pixels());                                                           \
        /* Dodge's end, s = 255 (vivid light's too), by the compare that */                                            \
        /* also gives the alpha bytes. */                                                                              \
        if constexpr (Mode == M::colorBurn)                                                                            \
            return Ops::orBits(bytes, Ops::alphaBits());                                                               \
        else                                                                                                           \
            return Ops::orBits(bytes, Ops::equalBytes(src, ones));                                                     \
    }

NILT_OPAQUE_BYTES(opaqueBytesEight, "avx2,fma")
NILT_OPAQUE_BYTES(opaqueBytesFour, "sse4.1")
NILT_OPAQUE_BYTES(opaqueBytesSixteen, NILT_SIXTEEN_ISA)
#undef NILT_OPAQUE_BYTES

// Opaque pairs read from the opaque table, their colour bytes only: a
// gather of as many lanes as Ops' for each third of them.
#define NILT_TABLE_BYTES(name, isa)                                                                                    \
    template <typename Ops, typename I>                                                                                \
    __attribute__((target(isa), always_inline)) inline I name(I dst, I src, const uint8_t* table)                      \
    {                                                                                                                  \
        I r[3];                                                                                                        \
        for (int k = 0; k < 3; ++k) {                                                                                  \
            const I lanes = Ops::lanes(k);                                                                             \
            const I index = Ops::orBits(Ops::aboveLowByte(Ops::shuffle(dst, lanes)), Ops::shuffle(src, lanes));        \
            r[k] = Ops::lowBytesAt(table, index);                                                                      \
        }                                                                                                              \
        const I values = Ops::packBytes(Ops::packWords(r[0], r[1]), Ops::packWords(r[2], r[2]));                       \
        return Ops::orBits(Ops::shuffle(values, Ops::pixels()), Ops::alphaBits());                                     \
    }

NILT_TABLE_BYTES(tableBytesEight, "avx2,fma")
NILT_TABLE_BYTES(tableBytesSixteen, NILT_SIXTEEN_ISA)
#undef NILT_TABLE_BYTES

// The opacity's rounded weights (normal's: see ImageEditorOpacityFloatForms),
// sixteen lanes of each.
struct SixteenWeights {
    __m512 scale;
    __m512 scaleLow;
    __m512 bias;
};

// Over opaque pairs below full opacity the formula's value × 255 is, within
// 1e-13 (its half rule puts a value at a half up), b + T with T = a (B − b),
// a the opacity and B as above, clamped to 0...255. Here, with AVX-512 and
// without the table, B is base n / d (base 127.5 in vivid light, else 255)
// in one division, of the exact product base n, rounded once: a whole B
// exactly, any other (a whole number over at most 255, at least 1 / 255
// from one) within 255 × 2⁻²⁴ < 1.6e-5 of its value and never whole. Where
// B is whole K = 255 (B − b) is a whole number within ±65025 and b + T
// rounds as the separable modes' kernels round it: T = K × opacity / 255,
// whose byte offset the opacity's rounded weights give exactly for every
// such K (they are made only where the formula's doubles lie clear of the
// turn of the rounding), in two multiply-adds, rounded to the nearest whole
// number. At 70 % one lane in twenty is at a half, nearly every one with B
// whole (at 50 % one in four), and most groups of sixteen pixels have one:
// the table's three gathers for each group took as long as the floats.
// Other values of B take T from the same operations: B − b within 2⁻¹⁷
// more (under 256), K, rounded under 65536, within 2⁻⁸ more, an error of
// 3.8e-5 in T at a / 255 ≤ 1 / 255; the weights' scale in two floats is
// within 2⁻⁴⁸ of a / 255, their bias within 2e-5 of 0 and the last rounding
// within 2⁻¹⁷: T within 7e-5 of its value, and rounded as the formula
// rounds it where it lies farther than partialMargin from a half. The bytes
// of those nearer (bit j for byte j) are left in `near` for the table: few
// (at 70 % B's divisor must divide 7 for a half), a group in twenty.
constexpr float partialMargin = 2e-4f;

template <ImageEditorBlendMode Mode>
__attribute__((target(NILT_SIXTEEN_ISA), always_inline)) inline __m512i
partialBytesSixteen(__m512i dst, __m512i src, const SixteenWeights& weights, uint64_t& near)
{
    __m512i numerator;
    __m512i divisor;
    opaqueBytesSixteenTerms<Mode, SixteenOps>(dst, src, numerator, divisor);
    // Dodge's end, s = 255: B = 255 × 255 (127.5 × 255 in vivid light) over
    // 1, clamped at 255.
    if constexpr (Mode != M::colorBurn)
        numerator = _mm512_or_si512(numerator, _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(src, _mm512_set1_epi8(-1))));
    const __m512 base = _mm512_set1_ps(Mode == M::vividLight ? 127.5f : 255.0f);
    const __m512 ceiling = _mm512_set1_ps(255);
    const __m512 farthest = _mm512_set1_ps(0.5f - partialMargin);
    __m512i r[3];
    __mmask16 left[3];
    for (int k = 0; k < 3; ++k) {
        const __m512i lanes = SixteenOps::lanes(k);
        const __m512i under = _mm512_shuffle_epi8(dst, lanes);
        const __m512 blended =
            _mm512_min_ps(_mm512_div_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_shuffle_epi8(numerator, lanes)), base),
                                        _mm512_cvtepi32_ps(_mm512_shuffle_epi8(divisor, lanes))),
                          ceiling);
        const __mmask16 whole = _mm512_cmp_ps_mask(
            blended, _mm512_roundscale_ps(blended, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC), _CMP_EQ_OQ);
        const __m512 product = _mm512_mul_ps(_mm512_sub_ps(blended, _mm512_cvtepi32_ps(under)), ceiling);
        const __m512 offset =
            _mm512_fmadd_ps(product, weights.scale, _mm512_fmadd_ps(product, weights.scaleLow, weights.bias));
        r[k] = _mm512_add_epi32(under, _mm512_cvtps_epi32(offset));
        // T less its nearest whole number, exactly.
        const __m512 apart = _mm512_abs_ps(_mm512_reduce_ps(offset, _MM_FROUND_TO_NEAREST_INT));
        left[k] = __mmask16(_mm512_cmp_ps_mask(apart, farthest, _CMP_GT_OQ) & ~whole);
    }
    near = 0;
    if ((left[0] | left[1] | left[2]) != 0) [[unlikely]] {
        const __m512i marks =
            _mm512_packs_epi16(_mm512_packs_epi32(_mm512_movm_epi32(left[0]), _mm512_movm_epi32(left[1])),
                               _mm512_packs_epi32(_mm512_movm_epi32(left[2]), _mm512_movm_epi32(left[2])));
        near = _mm512_movepi8_mask(_mm512_shuffle_epi8(marks, SixteenOps::pixels()));
    }
    const __m512i values = _mm512_packus_epi16(_mm512_packs_epi32(r[0], r[1]), _mm512_packs_epi32(r[2], r[2]));
    return _mm512_or_si512(_mm512_shuffle_epi8(values, SixteenOps::pixels()), SixteenOps::alphaBits());
}

// The colour bytes of `near` (bit j for byte j) among the opaque pairs at b,
// whose backdrop bytes were `original`, from the opaque table.
inline void takeNear(uint8_t* b, const uint8_t* s, const uint8_t* original, uint64_t near, const uint8_t* table)
{
    for (; near != 0; near &= near - 1) {
        const int j = __builtin_ctzll(near);
        b[j] = table[original[j] * 256 + s[j]];
    }
}

// Eight opaque pairs at full opacity: through the lanes of any alpha a
// layer of 4096² in dodge took 31 ms, against 19.
template <ImageEditorBlendMode Mode>
__attribute__((target("avx2,fma"), always_inline)) inline __m256i opaqueEight(__m256i dst, __m256i src)
{
    return opaqueBytesEight<Mode, EightOps>(dst, src);
}

// Four of them.
template <ImageEditorBlendMode Mode>
__attribute__((target("sse4.1"), always_inline)) inline __m128i opaqueFour(__m128i dst, __m128i src)
{
    return opaqueBytesFour<Mode, FourOps>(dst, src);
}

// The pixels of `pending` among those at b (their backdrop bytes as they
// were in `original`) put through the formula.
inline void blendByFormula(uint8_t* b, const uint8_t* s, const uint8_t* original, int pending, const Row& row)
{
    const double* unit = PixelMath::unitTable().data();
    for (; pending != 0; pending &= pending - 1) {
        const int p = __builtin_ctz(unsigned(pending));
        std::memcpy(b + 4 * p, original + 4 * p, 4);
        row.formula(b + 4 * p, s + 4 * p, row.opacity * unit[s[4 * p + 3]]);
    }
}

// The colour byte `c` of pixel p left at a half: from the opaque table
// where both pixels are opaque, else the pixel goes to the formula (a bit of
// the pixels returned).
inline int takeHalf(uint8_t* b, const uint8_t* s, const uint8_t* original, int p, int c, const Row& row)
{
    if (row.opaqueTable && (original[4 * p + 3] & s[4 * p + 3]) == 255) {
        b[4 * p + c] = row.opaqueTable[original[4 * p + c] * 256 + s[4 * p + c]];
        return 0;
    }
    return 1 << p;
}

// The colour bytes of `halves` (bit 4p + c, as ImageEditorDodgeBurnLanes
// gives them) among the pixels of `taken`, whose backdrop bytes were
// `original`: from the opaque table, or their pixel added to those the
// formula takes.
inline int takeHalves(uint8_t* b, const uint8_t* s, const uint8_t* original, unsigned halves, int taken, const Row& row)
{
    int pending = 0;
    for (; halves != 0; halves &= halves - 1) {
        const int bit = __builtin_ctz(halves);
        if (taken >> (bit / 4) & 1)
            pending |= takeHalf(b, s, original, bit / 4, bit % 4, row);
    }
    return pending;
}

template <ImageEditorBlendMode Mode>
__attribute__((target("avx2,fma"))) int eightAtATime(uint8_t* backdrop, const uint8_t* source, int count,
                                                     const Row& row)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lowByte = _mm256_set1_epi32(0xFF);
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    const bool full = row.opacity >= 1;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint8_t* b = backdrop + 4 * i;
        const uint8_t* s = source + 4 * i;
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        // Over opaque pairs the floats at full opacity, where no lane is
        // left at a half; below it the table, where one lane in ten may be
        // (at 70 % b + 0.7 (255 − b) is 178.5 + 0.3 b), which the floats
        // took half as long again to tell. Told first, as most groups are.
        if (_mm256_testc_si256(_mm256_and_si256(src, dst), alphaBits) && (full || row.opaqueTable)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(b),
                                full ? opaqueEight<Mode>(dst, src)
                                     : tableBytesEight<EightOps>(dst, src, row.opaqueTable));
            continue;
        }
        const int clear = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_srli_epi32(src, 24), zero)));
        if (clear == 0xFF)
            continue;
        const __m256i underOpaque = _mm256_cmpeq_epi32(_mm256_srli_epi32(dst, 24), lowByte);
        const int taken = _mm256_movemask_ps(_mm256_castsi256_ps(underOpaque)) & ~clear;
        int pending = ~(clear | taken) & 0xFF;
        const unsigned halves = taken != 0 ? overOpaqueEight(Mode, b, s, row) : 0;
        if ((halves | unsigned(pending)) != 0) {
            alignas(32) uint8_t original[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(original), dst);
            pending |= takeHalves(b, s, original, halves, taken, row);
            blendByFormula(b, s, original, pending, row);
        }
    }
    return i;
}

// Full: at full opacity, a loop of its own, where one that told it at every
// group read the opacity again.
template <ImageEditorBlendMode Mode, bool Full>
__attribute__((target("sse4.1"))) int fourAtATime(uint8_t* backdrop, const uint8_t* source, int count, const Row& row)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowByte = _mm_set1_epi32(0xFF);
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    constexpr bool full = Full;
    // Held here, where the stores to the backdrop could reach the row and
    // made the loop read the table's address again for every byte.
    const uint8_t* const table = row.opaqueTable;
    // The bytes of the third vector of colour lanes.
    constexpr int tableBytes[4] = {10, 12, 13, 14};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint8_t* b = backdrop + 4 * i;
        const uint8_t* s = source + 4 * i;
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        // As eightAtATime, the table read a byte at a time.
        if (_mm_testc_si128(_mm_and_si128(src, dst), alphaBits) && (full || table)) {
            if (full && table) {
                // The last four colour bytes from the table, by scalar loads
                // and stores in units the floats leave idle, where a third
                // vector of floats took a layer a twentieth longer (the last
                // eight from the table, a fifth longer).
                int index[4];
                for (int j = 0; j < 4; ++j)
                    index[j] = b[tableBytes[j]] << 8 | s[tableBytes[j]];
                _mm_storeu_si128(reinterpret_cast<__m128i*>(b), opaqueBytesFour<Mode, FourOps, __m128i, 2>(dst, src));
                for (int j = 0; j < 4; ++j)
                    b[tableBytes[j]] = table[index[j]];
            } else if (full) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(b), opaqueFour<Mode>(dst, src));
            } else {
                for (int c = 0; c < 16; ++c) {
                    if (c % 4 != 3)
                        b[c] = table[b[c] * 256 + s[c]];
                }
            }
            continue;
        }
        const int clear = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_srli_epi32(src, 24), zero)));
        if (clear == 0xF)
            continue;
        const __m128i underOpaque = _mm_cmpeq_epi32(_mm_srli_epi32(dst, 24), lowByte);
        const int taken = _mm_movemask_ps(_mm_castsi128_ps(underOpaque)) & ~clear;
        int pending = ~(clear | taken) & 0xF;
        const unsigned halves = taken != 0 ? overOpaqueFour(Mode, b, s, row) : 0;
        if ((halves | unsigned(pending)) != 0) {
            alignas(16) uint8_t original[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(original), dst);
            pending |= takeHalves(b, s, original, halves, taken, row);
            blendByFormula(b, s, original, pending, row);
        }
    }
    return i;
}

// How sixteenAtATime takes its opaque pairs: in floats at full opacity,
// below it from the opaque table, or with the weights and the table for the
// lanes they leave.
enum class Opaque { full, table, weighted };

// Sixteen opaque pairs at a time; any other sixteen through eightAtATime. A
// layer of 4096² in dodge took 13 ms, against 19 eight at a time (vivid
// light 16, against 24).
template <ImageEditorBlendMode Mode, Opaque Form>
__attribute__((target(NILT_SIXTEEN_ISA))) int sixteenAtATime(uint8_t* backdrop, const uint8_t* source, int count,
                                                             const Row& row)
{
    const __m512i alphaBits = _mm512_set1_epi32(int(0xFF000000u));
    const uint8_t* const table = row.opaqueTable;
    const ImageEditorOpacityFloatForms noWeights;
    const ImageEditorOpacityFloatForms& w = Form == Opaque::weighted ? *row.fusedWeights : noWeights;
    const SixteenWeights weights{_mm512_set1_ps(w.roundedScale), _mm512_set1_ps(w.roundedScaleLow),
                                 _mm512_set1_ps(w.roundedBias)};
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        uint8_t* b = backdrop + 4 * i;
        const uint8_t* s = source + 4 * i;
        const __m512i src = _mm512_loadu_si512(s);
        const __m512i dst = _mm512_loadu_si512(b);
        if (_mm512_cmpneq_epi32_mask(_mm512_and_si512(_mm512_and_si512(src, dst), alphaBits), alphaBits) != 0) {
            eightAtATime<Mode>(b, s, 16, row);
        } else if constexpr (Form == Opaque::weighted) {
            uint64_t near;
            _mm512_storeu_si512(b, partialBytesSixteen<Mode>(dst, src, weights, near));
            if (near != 0) [[unlikely]] {
                alignas(64) uint8_t original[64];
                _mm512_store_si512(original, dst);
                takeNear(b, s, original, near, table);
            }
        } else {
            _mm512_storeu_si512(b, Form == Opaque::full ? opaqueBytesSixteen<Mode, SixteenOps>(dst, src)
                                                        : tableBytesSixteen<SixteenOps>(dst, src, table));
        }
    }
    return i;
}

bool hasAvx512()
{
    static const bool available =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
    return available;
}

template <typename Visit>
int forMode(ImageEditorBlendMode mode, Visit&& visit)
{
    switch (mode) {
    case M::colorDodge:
        return visit.template operator()<M::colorDodge>();
    case M::colorBurn:
        return visit.template operator()<M::colorBurn>();
    case M::vividLight:
        return visit.template operator()<M::vividLight>();
    default:
        return 0;
    }
}

} // namespace

int blendEight(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, const Row& row)
{
    return forMode(mode, [&]<ImageEditorBlendMode Mode>() { return eightAtATime<Mode>(backdrop, source, count, row); });
}

int blendSixteen(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, const Row& row)
{
    if (!(row.opacity >= 1 || row.opaqueTable) || !hasAvx512())
        return 0;
    // One loop for each, where one with both took dodge at full opacity a
    // third longer.
    return forMode(mode, [&]<ImageEditorBlendMode Mode>() {
        return row.opacity >= 1   ? sixteenAtATime<Mode, Opaque::full>(backdrop, source, count, row)
               : row.fusedWeights ? sixteenAtATime<Mode, Opaque::weighted>(backdrop, source, count, row)
                                  : sixteenAtATime<Mode, Opaque::table>(backdrop, source, count, row);
    });
}

int blendFour(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count, const Row& row)
{
    return forMode(mode, [&]<ImageEditorBlendMode Mode>() {
        return row.opacity >= 1 ? fourAtATime<Mode, true>(backdrop, source, count, row)
                                : fourAtATime<Mode, false>(backdrop, source, count, row);
    });
}

} // namespace nilt::ImageEditorDodgeBurnKernel

#undef NILT_SIXTEEN_ISA
#endif

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
