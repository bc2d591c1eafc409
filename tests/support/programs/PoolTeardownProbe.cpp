// Leaves work running as its application object goes, as a window closed at
// quit leaves its unsaved-changes check or an open's read behind, and exits
// 0 only when that work ended well. The tests run it and read its exit code.
//   checks: a check still running then finishes before the application
//           has gone.
//   reads:  so does a file read.
//   late:   work on a thread of its own after the application has gone may
//           still spread its rows.
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/ParallelRows.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

std::atomic<bool> rowsAllDone{false};
std::atomic<bool> applicationThereAtTheEnd{false};

void spreadRows()
{
    std::atomic<int> rows{0};
    nilt::parallelRows(4096, 16, [&](int first, int end) { rows += end - first; });
    rowsAllDone = rows == 4096;
}

// Long enough for the application object to be on its way out.
void runOnPastTheApplication(QSemaphore& running)
{
    running.release();
    QThread::msleep(300);
    spreadRows();
    applicationThereAtTheEnd = QCoreApplication::instance() != nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    QSemaphore running;
    std::thread late;
    {
        QCoreApplication app(argc, argv);
        if (std::strcmp(mode, "checks") == 0) {
            nilt::ImageEditorWorkerPools::unsavedChangesChecks().start([&] { runOnPastTheApplication(running); });
        } else if (std::strcmp(mode, "reads") == 0) {
            nilt::ImageEditorWorkerPools::fileReads().start([&] { runOnPastTheApplication(running); });
        } else {
            late = std::thread([&] {
                running.release();
                while (QCoreApplication::instance())
                    QThread::msleep(5);
                spreadRows();
                applicationThereAtTheEnd = true;
            });
        }
        running.acquire();
    }
    if (late.joinable())
        late.join();
    if (!rowsAllDone || !applicationThereAtTheEnd) {
        std::fprintf(stderr, "rows done: %d, application there at the end: %d\n", int(rowsAllDone.load()),
                     int(applicationThereAtTheEnd.load()));
        return 1;
    }
    return 0;
}
