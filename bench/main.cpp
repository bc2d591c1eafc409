#include "platform/WorkerPriority.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    // Widgets need a QApplication (the start-up benchmark shows a window).
    QApplication app(argc, argv);
    // As the editor does.
    nilt::WorkerPriority::askForShortSlicesOnTheWindowsThread();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
