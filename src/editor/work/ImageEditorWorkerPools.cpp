#include "editor/work/ImageEditorWorkerPools.h"

#include "platform/PoolThreads.h"
#include "platform/ThreadReservations.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace nilt::ImageEditorWorkerPools {

namespace {

// A check or a digest still running when the application object goes would
// go on using what goes with it (Qt's global pool, which the row loops ask
// for their thread count). Both are short and their answers are no longer
// wanted: the ones not begun are dropped, and the running one is waited for
// while the application is still there.
void finishWithTheApplication(QThreadPool& pool)
{
    pool.clear();
    pool.waitForDone();
}

constexpr int readsFinishingAtTheEndMs = 5000;

} // namespace

QThreadPool& documentWork()
{
    static QThreadPool pool;
    return pool;
}

QThreadPool& fileReads()
{
    // A read mostly waits on its file, and a superseded one (a slow disk, a
    // pipe that never ends) may hold its thread for long: the next open must
    // still start, however few processors there are.
    static QThreadPool& pool = [] -> QThreadPool& {
        static QThreadPool reads;
        reads.setMaxThreadCount(std::max(QThread::idealThreadCount(), 4));
        // A read or a picture still being made as the application object
        // goes would go on using what goes with it, or first-use something
        // that is torn down under it. Reads not begun are dropped; the
        // running ones are waited for a while, but not for a pipe that
        // never ends.
        qAddPostRoutine([] {
            fileReads().clear();
            fileReads().waitForDone(readsFinishingAtTheEndMs);
        });
        return reads;
    }();
    return pool;
}

QThreadPool& unsavedChangesChecks()
{
    static QThreadPool& pool = [] -> QThreadPool& {
        static QThreadPool checks;
        checks.setMaxThreadCount(1);
        qAddPostRoutine([] { finishWithTheApplication(unsavedChangesChecks()); });
        return checks;
    }();
    return pool;
}

QThreadPool& baselineDigests()
{
    static QThreadPool& pool = [] -> QThreadPool& {
        static QThreadPool digests;
        digests.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 2));
        qAddPostRoutine([] { finishWithTheApplication(baselineDigests()); });
        return digests;
    }();
    return pool;
}

QThreadPool& strokeLookAheads()
{
    static QThreadPool& pool = [] -> QThreadPool& {
        static QThreadPool lookAheads;
        lookAheads.setMaxThreadCount(1);
        qAddPostRoutine([] { finishWithTheApplication(strokeLookAheads()); });
        return lookAheads;
    }();
    return pool;
}

QThreadPool& historyCopies()
{
    static QThreadPool& pool = [] -> QThreadPool& {
        static QThreadPool copies;
        copies.setMaxThreadCount(1);
        qAddPostRoutine([] { finishWithTheApplication(historyCopies()); });
        return copies;
    }();
    return pool;
}

void startThreadsWaitedOnNow()
{
    // Connected or not (there may be no session bus), the thread is made.
    (void)QDBusConnection::sessionBus();
    startEveryPoolThreadNow(*QThreadPool::globalInstance());
    startEveryPoolThreadNow(fileReads());
    startEveryPoolThreadNow(longWorkPool());
}

std::size_t roomForThreadsWaitedOn()
{
    const auto toStart = [](QThreadPool& pool) {
        return std::size_t(std::max(pool.maxThreadCount() - pool.activeThreadCount(), 0));
    };
    const std::size_t threads =
        1 + toStart(*QThreadPool::globalInstance()) + toStart(fileReads()) + toStart(longWorkPool());
    // Beside its stack a thread holds its guard page, its thread-local
    // storage and its descriptor: some 40 KiB measured.
    constexpr std::size_t besideTheStack = std::size_t(64) << 10;
    return threads * (ThreadReservations::threadStackBytes + besideTheStack);
}

} // namespace nilt::ImageEditorWorkerPools
