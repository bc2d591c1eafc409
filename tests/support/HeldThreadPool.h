#pragma once

#include "support/EventLoopSupport.h"

#include <QSemaphore>
#include <QThreadPool>

#include <chrono>
#include <future>
#include <memory>
#include <utility>

namespace nilt::test {

// Every thread of a pool held busy until this goes, so that work queued on
// the pool meanwhile waits: the window's thread waits so on Qt's global pool
// for the parts of its large fills and image draws.
class HeldThreadPool {
public:
    explicit HeldThreadPool(QThreadPool& pool) : pool_(pool), held_(pool.maxThreadCount())
    {
        for (int i = 0; i < held_; ++i)
            pool_.start([gates = gates_] {
                gates->started.release();
                gates->open.acquire();
            });
        holding_ = gates_->started.tryAcquire(held_, eventTimeoutMs);
    }
    ~HeldThreadPool()
    {
        release();
        pool_.waitForDone();
    }
    HeldThreadPool(const HeldThreadPool&) = delete;
    HeldThreadPool& operator=(const HeldThreadPool&) = delete;

    [[nodiscard]] bool holdsEveryThread() const { return holding_; }

    // Whether `work`, run on a thread of its own, ends while the pool is
    // held; its result goes to `result` either way once it ends.
    template <typename Work, typename Result>
    [[nodiscard]] bool endsWhileHeld(Work work, Result& result)
    {
        auto running = std::async(std::launch::async, std::move(work));
        const bool ended = running.wait_for(std::chrono::milliseconds(eventTimeoutMs)) == std::future_status::ready;
        release();
        result = running.get();
        return ended;
    }

    // Whether `work`, run on this thread (a paint, which only the window's
    // thread may do), ends while the pool is held. Work that waits on the
    // pool ends only once a guard lets the pool go after `guardMs`.
    template <typename Work>
    [[nodiscard]] bool endsHereWhileHeld(Work work, int guardMs)
    {
        std::promise<void> ended;
        auto guard = std::async(std::launch::async,
                                [gates = gates_, held = held_, done = ended.get_future(), guardMs]() mutable {
                                    if (done.wait_for(std::chrono::milliseconds(guardMs)) == std::future_status::ready)
                                        return false;
                                    gates->open.release(held);
                                    return true;
                                });
        work();
        ended.set_value();
        const bool fired = guard.get();
        if (fired)
            released_ = true;
        return !fired;
    }

private:
    void release()
    {
        if (!std::exchange(released_, true))
            gates_->open.release(held_);
    }

    struct Gates {
        QSemaphore started;
        QSemaphore open;
    };
    QThreadPool& pool_;
    const int held_;
    std::shared_ptr<Gates> gates_ = std::make_shared<Gates>();
    bool holding_ = false;
    bool released_ = false;
};

} // namespace nilt::test
