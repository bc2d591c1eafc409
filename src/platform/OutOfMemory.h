#pragma once

#include <QFuture>
#include <QPromise>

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

// Gives `task` to `pool`. What it throws stays in it: anything a task lets
// out of Qt's pool ends the program from the pool's thread.
void start(QThreadPool& pool, std::function<void()> task);

template <typename Result, typename Work>
void runInto(QPromise<Result>& promise, Work& work) noexcept
{
    // What the work throws is held in its future as thrown. QtConcurrent
    // wraps it first, in an exception it makes on the heap that has just
    // refused memory, and a wrapping refused in turn leaves the pool's
    // thread and ends the program; holding the thrown one makes nothing.
    try {
        if constexpr (std::is_void_v<Result>)
            work();
        else
            promise.addResult(work());
    } catch (...) {
        try {
            promise.setException(std::current_exception());
        } catch (...) {
            // Telling the future's watchers was refused: the future holds
            // the failure all the same, for whoever waits on it.
        }
    }
    try {
        promise.finish();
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
        QPromise<Result> promise;
        Work work;
    };
    auto task = std::make_shared<Task>(QPromise<Result>(), std::move(work));
    QFuture<Result> future = task->promise.future();
    task->promise.start();
    detail::start(pool, [task]() mutable {
        detail::runInto(task->promise, task->work);
        // What the work holds goes here, on its thread, not whenever the
        // pool frees the task.
        task.reset();
    });
    return future;
}

} // namespace nilt::OutOfMemory
