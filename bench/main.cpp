#include "platform/ThreadReservations.h"
#include "platform/WorkerPriority.h"
#include "ui/app/NiltApplicationAppearance.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    // As the editor starts: its threads' stacks and shared arenas (a
    // MALLOC_ARENA_MAX given to the run is kept, to compare bounds).
    nilt::ThreadReservations::reserveOnlyWhatThreadsUse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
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
