#include "platform/ThreadReservations.h"
#include "platform/WorkerPriority.h"
#include "ui/app/NiltApplicationAppearance.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// The widest vector instructions this processor runs, so that every table
// says what it was measured on: kernels pick their paths at run time, and a
// figure from a processor with AVX-512 says little about one without.
std::string instructionSetRun(bool avx512TurnedOff)
{
    __builtin_cpu_init();
    if (avx512TurnedOff)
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

// Most desktops have AVX2 and no AVX-512, and a machine that has it can't be
// traded for one that hasn't: the run can hide it from every kernel's choice
// (ours read libgcc's record, Qt's its own) so that each takes its AVX2 path.
// The bits are those of AVX-512F (15) and VL, BW and the rest (20 to 31).
bool turnOffAvx512IfAsked()
{
    if (qEnvironmentVariableIsEmpty("NILT_BENCH_WITHOUT_AVX512"))
        return false;
    __builtin_cpu_init();
    __cpu_model.features[0] &= ~((1u << 15) | (0xfffu << 20));
    qputenv("QT_NO_CPU_FEATURE", "avx512f avx512bw avx512vl avx512dq avx512cd avx512vbmi avx512ifma avx512vbmi2");
    if (__builtin_cpu_supports("avx512f") || __builtin_cpu_supports("avx512bw") || __builtin_cpu_supports("avx512vl"))
        qFatal("AVX-512 could not be turned off for this run");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // As the editor starts: its threads' stacks and shared arenas (a
    // MALLOC_ARENA_MAX given to the run is kept, to compare bounds).
    const bool avx512TurnedOff = turnOffAvx512IfAsked();
    nilt::ThreadReservations::reserveOnlyWhatThreadsUse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("instruction_set", instructionSetRun(avx512TurnedOff));
    // Widgets need a QApplication (the start-up benchmark shows a window).
    QApplication app(argc, argv);
    // As the editor does: its style (which draws a tall scroll bar in bands
    // the window's thread keeps) and its slices.
    nilt::NiltApplicationAppearance::apply();
    nilt::WorkerPriority::askForShortSlicesOnTheWindowsThread();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
