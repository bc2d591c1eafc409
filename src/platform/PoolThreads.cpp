#include "platform/PoolThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace nilt {

int startEveryPoolThreadNow(QThreadPool& pool)
{
    pool.setExpiryTimeout(-1);
    const int wanted = pool.maxThreadCount() - pool.activeThreadCount();
    // Each task holds its thread until all have started, so no two share
    // one. The tasks own the semaphores: a task lost with its thread never
    // runs, and one that starts late finds them still there.
    struct Gates {
        QSemaphore started;
        QSemaphore open;
    };
    const auto gates = std::make_shared<Gates>();
    for (int i = 0; i < wanted; ++i)
        pool.start([gates] {
            gates->started.release();
            gates->open.acquire();
        });
    // Threads start in microseconds; the bound is only for one that never
    // will, whose task is then given up.
    constexpr int lostAfterMs = 10'000;
    int started = 0;
    while (started < wanted && gates->started.tryAcquire(1, started == 0 ? lostAfterMs : lostAfterMs / 10))
        ++started;
    gates->open.release(wanted);
    // The threads that started serve every task, one after another: a pool
    // whose limit left room for the lost ones would make a thread again once
    // those are busy, memory short again, and lose the task it gave it (Qt's
    // fills wait for theirs from the thread that draws). A pool left with no
    // thread at all may only try again.
    if (started == 0)
        pool.setMaxThreadCount(pool.maxThreadCount() + wanted);
    return started;
}

QThreadPool& longWorkPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace nilt
