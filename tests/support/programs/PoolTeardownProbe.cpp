// Leaves work running on the editor's pools as its application object goes,
// as a window closed at quit leaves its unsaved-changes check, and exits 0
// only when that work ended well. The tests run it and read its exit code.
//   checks: a check still running then must finish before the application
//           has gone.
//   reads:  a read still running after it may still spread its rows.
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/ParallelRows.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<bool> rowsAllDone{false};
std::atomic<bool> applicationThereAtTheEnd{false};

void spreadRows()
{
    std::atomic<int> rows{0};
    nilt::parallelRows(4096, 16, [&](int first, int end) { rows += end - first; });
    rowsAllDone = rows == 4096;
}

} // namespace

int main(int argc, char** argv)
{
    const bool checks = argc > 1 && std::strcmp(argv[1], "checks") == 0;
    QSemaphore running;
    {
        QCoreApplication app(argc, argv);
        if (checks) {
            nilt::ImageEditorWorkerPools::unsavedChangesChecks().start([&running] {
                running.release();
                // Long enough for the application object to be on its way out.
                QThread::msleep(300);
                spreadRows();
                applicationThereAtTheEnd = QCoreApplication::instance() != nullptr;
            });
        } else {
            nilt::ImageEditorWorkerPools::fileReads().start([&running] {
                running.release();
                while (QCoreApplication::instance())
                    QThread::msleep(5);
                spreadRows();
                applicationThereAtTheEnd = true;
            });
        }
        running.acquire();
    }
    nilt::ImageEditorWorkerPools::fileReads().waitForDone();
    if (!rowsAllDone || !applicationThereAtTheEnd) {
        std::fprintf(stderr, "rows done: %d, application there at the end: %d\n", int(rowsAllDone.load()),
                     int(applicationThereAtTheEnd.load()));
        return 1;
    }
    return 0;
}
