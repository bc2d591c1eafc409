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
std::string instructionSetRun()
{
    __builtin_cpu_init();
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

} // namespace

int main(int argc, char** argv)
{
    // As the editor starts: its threads' stacks and shared arenas (a
    // MALLOC_ARENA_MAX given to the run is kept, to compare bounds).
    nilt::ThreadReservations::reserveOnlyWhatThreadsUse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("instruction_set", instructionSetRun());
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
