#include "platform/VectorRegisters.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace nilt {

#if defined(__GNUC__) && defined(__x86_64__)
namespace {

__attribute__((target("avx"))) void zeroUpperHalves() { _mm256_zeroupper(); }

} // namespace

void clearUpperVectorHalves()
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        zeroUpperHalves();
}

std::optional<bool> upperVectorHalvesInUse()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // XGETBV with ECX = 1 is there where leaf 13's first sub-leaf says so.
    if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xd, 1, &eax, &ebx, &ecx, &edx) || !(eax & (1u << 2)))
        return std::nullopt;
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    // The AVX state's bit: the upper halves of the 16 vector registers.
    return (low & (1u << 2)) != 0;
}
#else
void clearUpperVectorHalves() {}

std::optional<bool> upperVectorHalvesInUse() { return std::nullopt; }
#endif

} // namespace nilt
