#pragma once

// Four doubles as one value, and the operations on it that the kernels
// written once over four lanes share (the brush's dabs, the HSL blend
// modes): four to a register with AVX2, two pairs with SSE4.1. Each takes
// its instruction set and is always inlined, so they are called from code
// of that target (a file built for baseline x86-64 includes them), and no
// wide value crosses a call.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>

#define NILT_DOUBLE_LANES(isa) __attribute__((target(isa), always_inline)) inline

namespace nilt::DoubleLanes {

namespace avx2 {

using Four = __m256d;

NILT_DOUBLE_LANES("avx2") Four splat(double v) { return _mm256_set1_pd(v); }
NILT_DOUBLE_LANES("avx2") Four minOf(Four a, Four b) { return _mm256_min_pd(a, b); }
NILT_DOUBLE_LANES("avx2") Four maxOf(Four a, Four b) { return _mm256_max_pd(a, b); }
NILT_DOUBLE_LANES("avx2") Four below(Four a, Four b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
NILT_DOUBLE_LANES("avx2") Four notAbove(Four a, Four b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
NILT_DOUBLE_LANES("avx2") Four above(Four a, Four b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
NILT_DOUBLE_LANES("avx2") Four notBelow(Four a, Four b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
NILT_DOUBLE_LANES("avx2") Four both(Four a, Four b) { return _mm256_and_pd(a, b); }
NILT_DOUBLE_LANES("avx2") Four except(Four kept, Four removed) { return _mm256_andnot_pd(removed, kept); }

} // namespace avx2

namespace sse41 {

struct Four {
    __m128d low, high;
};

NILT_DOUBLE_LANES("sse4.1") Four operator+(Four a, Four b)
{
    return {_mm_add_pd(a.low, b.low), _mm_add_pd(a.high, b.high)};
}
NILT_DOUBLE_LANES("sse4.1") Four operator-(Four a, Four b)
{
    return {_mm_sub_pd(a.low, b.low), _mm_sub_pd(a.high, b.high)};
}
NILT_DOUBLE_LANES("sse4.1") Four operator*(Four a, Four b)
{
    return {_mm_mul_pd(a.low, b.low), _mm_mul_pd(a.high, b.high)};
}
NILT_DOUBLE_LANES("sse4.1") Four operator/(Four a, Four b)
{
    return {_mm_div_pd(a.low, b.low), _mm_div_pd(a.high, b.high)};
}
NILT_DOUBLE_LANES("sse4.1") Four splat(double v) { return {_mm_set1_pd(v), _mm_set1_pd(v)}; }
NILT_DOUBLE_LANES("sse4.1") Four minOf(Four a, Four b)
{
    return {_mm_min_pd(a.low, b.low), _mm_min_pd(a.high, b.high)};
}
NILT_DOUBLE_LANES("sse4.1") Four maxOf(Four a, Four b)
{
    return {_mm_max_pd(a.low, b.low), _mm_max_pd(a.high, b.high)};
}
NILT_DOUBLE_LANES("sse4.1") Four below(Four a, Four b)
{
    return {_mm_cmplt_pd(a.low, b.low), _mm_cmplt_pd(a.high, b.high)};
}
NILT_DOUBLE_LANES("sse4.1") Four notAbove(Four a, Four b)
{
    return {_mm_cmple_pd(a.low, b.low), _mm_cmple_pd(a.high, b.high)};
}
NILT_DOUBLE_LANES("sse4.1") Four above(Four a, Four b)
{
    return {_mm_cmpgt_pd(a.low, b.low), _mm_cmpgt_pd(a.high, b.high)};
}
NILT_DOUBLE_LANES("sse4.1") Four notBelow(Four a, Four b)
{
    return {_mm_cmpge_pd(a.low, b.low), _mm_cmpge_pd(a.high, b.high)};
}
NILT_DOUBLE_LANES("sse4.1") Four both(Four a, Four b) { return {_mm_and_pd(a.low, b.low), _mm_and_pd(a.high, b.high)}; }
NILT_DOUBLE_LANES("sse4.1") Four except(Four kept, Four removed)
{
    return {_mm_andnot_pd(removed.low, kept.low), _mm_andnot_pd(removed.high, kept.high)};
}

} // namespace sse41

} // namespace nilt::DoubleLanes

#undef NILT_DOUBLE_LANES
#endif
