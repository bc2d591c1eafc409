#pragma once

#include <QFuture>

#include <exception>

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

} // namespace nilt::OutOfMemory
