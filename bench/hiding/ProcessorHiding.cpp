// Hides the processor's wide vector instructions from Qt's choice of
// painting kernels, when the run asks (NILT_BENCH_WITHOUT_AVX512 or
// NILT_BENCH_WITHOUT_AVX2). Qt chooses them as its GUI library starts,
// before main, from its record of the processor (qt_cpu_features), which
// its core library makes as it starts: so this is a library of its own,
// which the loader starts between the two, and the record is written here.
// Qt's own switch (QT_NO_CPU_FEATURE) can't serve: this Qt matches none of
// its names against it (they carry a leading space). Qt's string hash reads
// the record at every call and hashes to other values in its AVX-512 form,
// so the record must change before anything is hashed: nothing is, before
// main.

#include "ProcessorHiding.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Qt's own record (not a copy in the program: a shared library reaches it
// through the loader's links).
extern std::uint64_t qt_cpu_features[1];

namespace {

// Qt 6.4's record: one bit for each feature, in the order of its names,
// and its top bit once it is made.
constexpr std::uint64_t bit(int index) { return std::uint64_t(1) << index; }
constexpr std::uint64_t recordMade = bit(63);
// avx512f, avx512dq, avx512ifma, avx512cd, avx512bw, avx512vl, avx512vbmi,
// avx512vbmi2, avx512vnni, avx512bitalg, avx512vpopcntdq, avx512fp16.
constexpr std::uint64_t avx512 = bit(15) | bit(16) | bit(18) | bit(19) | bit(21) | bit(22) | bit(23) | bit(24) | bit(28)
                                 | bit(29) | bit(30) | bit(33);
// fma, avx, f16c, avx2, and vaes (which has no form without AVX).
constexpr std::uint64_t avx2 = bit(3) | bit(9) | bit(10) | bit(13) | bit(27);

std::uint64_t hiddenFromQt = 0;
bool notHidden = false;

bool asked(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

__attribute__((constructor)) void hideBeforeQtChooses()
{
    const bool withoutAvx2 = asked("NILT_BENCH_WITHOUT_AVX2");
    if (!withoutAvx2 && !asked("NILT_BENCH_WITHOUT_AVX512"))
        return;
    // Said in main, where the run stops.
    if (std::strcmp(qVersion(), "6.4.2") != 0 || !(qt_cpu_features[0] & recordMade)) {
        notHidden = true;
        return;
    }
    hiddenFromQt = avx512 | (withoutAvx2 ? avx2 : 0);
    qt_cpu_features[0] &= ~hiddenFromQt;
}

} // namespace

bool niltBenchHidFromQt(bool avx2Too) { return !notHidden && (hiddenFromQt & (avx2Too ? avx2 : avx512)); }
