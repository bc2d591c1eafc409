#include "platform/ThreadReservations.h"
#include "platform/VectorRegisters.h"
#include "platform/WorkerPriority.h"
#include "hiding/ProcessorHiding.h"
#include "ui/app/NiltApplicationAppearance.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <string>

namespace {

// What the run hid of the processor's vector instructions.
enum class TurnedOff { nothing, avx512, avx2 };

// The widest vector instructions this processor runs, so that every table
// says what it was measured on: kernels pick their paths at run time, and a
// figure from a processor with AVX-512 says little about one without.
std::string instructionSetRun(TurnedOff turnedOff)
{
    __builtin_cpu_init();
    if (turnedOff == TurnedOff::avx2)
        return "SSE4.1; AVX, AVX2 and AVX-512 turned off (NILT_BENCH_WITHOUT_AVX2)";
    if (turnedOff == TurnedOff::avx512)
        return "AVX2, AVX-512 turned off (NILT_BENCH_WITHOUT_AVX512)";
    if (__builtin_cpu_supports("avx512bw"))
        return "AVX-512 (avx512bw)";
    if (__builtin_cpu_supports("avx512f"))
        return "AVX-512 (avx512f, no avx512bw)";
    if (__builtin_cpu_supports("avx2"))
        return "AVX2, no AVX-512";
    if (__builtin_cpu_supports("sse4.1"))
        return "SSE4.1, no AVX2";
    return "SSE2";
}

// libgcc's record of the processor, which every __builtin_cpu_supports reads.
extern "C" struct ProcessorModel {
    unsigned vendor;
    unsigned type;
    unsigned subtype;
    unsigned features[1];
} __cpu_model;

// Most desktops have AVX2 and no AVX-512, some (older or low-priced ones,
// and virtual machines of a plain processor model) not even AVX2, and a
// machine that has them can't be traded for one that hasn't: the run can
// hide them from every kernel's choice so that each takes the path it
// would take there. Ours read libgcc's record, written here; Qt's painting
// was hidden from as it loaded; pixman and glibc (its memcpy and memset,
// which ours and the peers call alike) choose as they load too, from
// PIXMAN_DISABLE and GLIBC_TUNABLES, so the run starts again with them set.
// libgcc's bits are those of AVX (9), AVX2 (10), FMA (14), AVX-512F (15)
// and VL, BW and the rest (20 to 31).
TurnedOff turnOffWideVectorsIfAsked(char** argv)
{
    const bool withoutAvx2 = !qEnvironmentVariableIsEmpty("NILT_BENCH_WITHOUT_AVX2");
    if (!withoutAvx2 && qEnvironmentVariableIsEmpty("NILT_BENCH_WITHOUT_AVX512"))
        return TurnedOff::nothing;
    const QByteArray hwcaps = withoutAvx2 ? "glibc.cpu.hwcaps=-AVX512F,-AVX512VL,-AVX512BW,-AVX512DQ,-AVX512CD,"
                                            "-AVX2,-AVX,-FMA,-BMI2,-AVX_Fast_Unaligned_Load"
                                          : "glibc.cpu.hwcaps=-AVX512F,-AVX512VL,-AVX512BW,-AVX512DQ,-AVX512CD";
    const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
    if ((withoutAvx2 && qgetenv("PIXMAN_DISABLE") != "avx2") || !tunables.contains(hwcaps)) {
        if (withoutAvx2)
            qputenv("PIXMAN_DISABLE", "avx2");
        qputenv("GLIBC_TUNABLES", tunables.isEmpty() ? hwcaps : tunables + ':' + hwcaps);
        execv("/proc/self/exe", argv);
        qFatal("The benchmarks could not start again for pixman and glibc to choose without the hidden instructions");
    }
    if (!niltBenchHidFromQt(withoutAvx2))
        qFatal("The processor could not be hidden from Qt as it loaded");
    __builtin_cpu_init();
    __cpu_model.features[0] &= ~((1u << 15) | (0xfffu << 20));
    if (withoutAvx2)
        __cpu_model.features[0] &= ~((1u << 9) | (1u << 10) | (1u << 14));
    // The compiler reads the record through a type of its own, which it may
    // take for apart from this one and read before these writes: a build
    // did, and its check below found AVX2 still there.
    asm volatile("" ::: "memory");
    if (withoutAvx2) {
        if (__builtin_cpu_supports("avx2") || __builtin_cpu_supports("fma"))
            qFatal("AVX2 could not be turned off for this run");
    }
    if (__builtin_cpu_supports("avx512f") || __builtin_cpu_supports("avx512bw") || __builtin_cpu_supports("avx512vl"))
        qFatal("AVX-512 could not be turned off for this run");
    return withoutAvx2 ? TurnedOff::avx2 : TurnedOff::avx512;
}

// A processor without AVX has no upper halves of the vector registers, so
// a run that stands for one must not leave them in use, as AVX code that
// forgets to clear them does (Qt's fill and string hash in their AVX2 forms
// do): while they are, every SSE instruction waits on its register's whole
// old value (libmypaint's dabs took three times as long), which would slow
// the SSE paths alone.
bool upperHalvesInUse() { return nilt::upperVectorHalvesInUse().value_or(false); }

// A run without AVX stops where Qt's fill would leave the upper halves in
// use (its AVX2 form was chosen).
void checkUpperHalvesStayClear()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (upperHalvesInUse())
        qFatal("Qt's fill left the vector registers' upper halves in use: it took its AVX2 form");
}

} // namespace

int main(int argc, char** argv)
{
    // As the editor starts: its threads' stacks and shared arenas (a
    // MALLOC_ARENA_MAX given to the run is kept, to compare bounds).
    const TurnedOff turnedOff = turnOffWideVectorsIfAsked(argv);
    nilt::ThreadReservations::reserveOnlyWhatThreadsUse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("instruction_set", instructionSetRun(turnedOff));
    // Widgets need a QApplication (the start-up benchmark shows a window).
    QApplication app(argc, argv);
    // As the editor does: its style (which draws a tall scroll bar in bands
    // the window's thread keeps) and its slices.
    nilt::NiltApplicationAppearance::apply();
    nilt::WorkerPriority::askForShortSlicesOnTheWindowsThread();
    if (turnedOff == TurnedOff::avx2)
        checkUpperHalvesStayClear();
    benchmark::RunSpecifiedBenchmarks();
    if (turnedOff == TurnedOff::avx2 && upperHalvesInUse())
        std::fputs("The run left the vector registers' upper halves in use: its SSE figures may be slowed\n", stderr);
    benchmark::Shutdown();
    return 0;
}
