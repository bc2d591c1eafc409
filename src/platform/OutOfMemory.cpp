#include "platform/OutOfMemory.h"

#include "platform/PoolTaskEnds.h"

#include <QRunnable>
#include <QThreadPool>
#include <QUnhandledException>

#include <new>

namespace nilt::OutOfMemory {

bool is(const std::exception_ptr& failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const QUnhandledException& wrapped) {
        return is(wrapped.exception());
    } catch (...) {
        return false;
    }
}

namespace detail {

void start(QThreadPool& pool, QFutureInterfaceBase& future, std::function<void()> task)
{
    QRunnable* runnable = QRunnable::create([task = std::move(task)]() noexcept {
        try {
            task();
        } catch (...) {}
        // The task's own work let go of what it held as it returned.
        PoolTaskEnds::ended();
    });
    future.setThreadPool(&pool);
    future.setRunnable(runnable);
    try {
        pool.start(runnable);
    } catch (...) {
        // Not queued, the runnable is still ours, and so is what its work
        // holds.
        future.setRunnable(nullptr);
        delete runnable;
        throw;
    }
}

} // namespace detail

} // namespace nilt::OutOfMemory
