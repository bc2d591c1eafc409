#include "platform/OutOfMemory.h"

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

void start(QThreadPool& pool, std::function<void()> task)
{
    pool.start([task = std::move(task)]() noexcept {
        try {
            task();
        } catch (...) {}
    });
}

} // namespace detail

} // namespace nilt::OutOfMemory
