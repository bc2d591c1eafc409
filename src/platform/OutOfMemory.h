#pragma once

#include <QFuture>
#include <QFutureInterface>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QThreadPool;

namespace nilt::OutOfMemory {

// Whether `failure` is the system refusing memory: a std::bad_alloc as it
// was thrown, or as Qt's thread pool wraps what a task threw for its future.
[[nodiscard]] bool is(const std::exception_ptr& failure);

// Waits for `future` and tells whether its work ran out of memory. What
// else it threw is thrown here: a fault, not a shortage to report.
template <typename T>
[[nodiscard]] bool endedIn(QFuture<T> future)
{
    try {
        future.waitForFinished();
        return false;
    } catch (...) {
        if (is(std::current_exception()))
            return true;
        throw;
    }
}

namespace detail {

// Gives `task` to `pool` as the runnable of `future`, so that a wait for the
// future runs the task itself when no thread of the pool has begun it, as
// for QtConcurrent's tasks: work waiting on work of its own pool would
// otherwise wait for a thread it holds. What the task throws stays in it:
// anything a task lets out of Qt's pool ends the program from its thread.
void start(QThreadPool& pool, QFutureInterfaceBase& future, std::function<void()> task);

template <typename Result, typename Work>
void runInto(QFutureInterface<Result>& future, Work& work) noexcept
{
    // What the work throws is held in its future as thrown. QtConcurrent
    // wraps it first, in an exception it makes on the heap that has just
    // refused memory, and a wrapping refused in turn leaves the pool's
    // thread and ends the program; holding the thrown one makes nothing.
    try {
        if (!future.isCanceled()) {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                future.reportAndMoveResult(work());
        }
    } catch (...) {
        try {
            future.reportException(std::current_exception());
        } catch (...) {
            // Telling the future's watchers was refused: the future holds
            // the failure all the same, for whoever waits on it.
        }
    }
    try {
        future.reportFinished();
    } catch (...) {}
}

} // namespace detail

// Runs `work` on `pool`, as QtConcurrent::run does, and gives the future of
// what it returns or throws, a shortage held as the std::bad_alloc it was:
// but nothing it throws, nor a shortage while its result or failure is
// recorded, ends the program. Every task of our pools goes through here.
// Throws std::bad_alloc, on the calling thread, when the task cannot be
// made or queued; the work is not run then.
template <typename Work>
auto run(QThreadPool& pool, Work work) -> QFuture<std::invoke_result_t<Work&>>
{
    using Result = std::invoke_result_t<Work&>;
    struct Task {
        QFutureInterface<Result> future;
        Work work;
    };
    auto task = std::make_shared<Task>(QFutureInterface<Result>(), std::move(work));
    QFuture<Result> future = task->future.future();
    task->future.reportStarted();
    QFutureInterface<Result> reported = task->future;
    try {
        detail::start(pool, reported, [task]() mutable {
            detail::runInto(task->future, task->work);
            // What the work holds goes here, on its thread, not whenever
            // the pool frees the task.
            task.reset();
        });
    } catch (...) {
        reported.reportCanceled();
        reported.reportFinished();
        throw;
    }
    return future;
}

} // namespace nilt::OutOfMemory
