#pragma once

namespace nilt {

#if defined(__GNUC__) && defined(__x86_64__)
// Whether this processor runs AVX2, asked once: the wide loops are compiled
// for it beside their plain forms and chosen where they run.
inline bool processorHasAvx2()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

// Whether it runs SSE4.1, asked once: the loops of processors without AVX2.
inline bool processorHasSse41()
{
    static const bool available = __builtin_cpu_supports("sse4.1");
    return available;
}
#endif

} // namespace nilt
