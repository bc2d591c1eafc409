#include "editor/work/ImageEditorWorkerPools.h"

#include "platform/PoolThreads.h"
#include "platform/ThreadReservations.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>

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

namespace {

// Every pool, not only those the window waits on: a thread first made
// later is made when memory may have run short (the document work's first,
// as a script's stroke crossed an 8000 x 8000 layer under a 1.6 GB cap),
// and its refusal leaves the window's next paint to Qt's drawing, which
// does not check what it allocates, in what little is left.
std::array<QThreadPool*, 8> poolsStartedNow()
{
    return {
        QThreadPool::globalInstance(), &fileReads(),       &longWorkPool(),        &documentWork(), &historyCopies(),
        &strokeLookAheads(),           &baselineDigests(), &unsavedChangesChecks()};
}

} // namespace

void startThreadsWaitedOnNow()
{
    // Connected or not (there may be no session bus), the thread is made.
    (void)QDBusConnection::sessionBus();
    for (QThreadPool* pool : poolsStartedNow())
        startEveryPoolThreadNow(*pool);
}

std::size_t roomForThreadsWaitedOn()
{
    const auto toStart = [](QThreadPool& pool) {
        return std::size_t(std::max(pool.maxThreadCount() - pool.activeThreadCount(), 0));
    };
    std::size_t threads = 1;
    for (QThreadPool* pool : poolsStartedNow())
        threads += toStart(*pool);
    // Beside its stack a thread holds its guard page, its thread-local
    // storage and its descriptor: some 40 KiB measured.
    constexpr std::size_t besideTheStack = std::size_t(64) << 10;
    return threads * (ThreadReservations::threadStackBytes + besideTheStack);
}

} // namespace nilt::ImageEditorWorkerPools
