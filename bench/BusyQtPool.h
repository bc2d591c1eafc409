#pragma once

#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <memory>

namespace nilt::bench {

// Keeps every thread of Qt's global pool running tasks of `taskMs` until it
// goes, queued ahead so a thread that ends one starts the next.
class BusyQtPool {
public:
    explicit BusyQtPool(int taskMs) : taskMs_(taskMs)
    {
        QThreadPool& pool = *QThreadPool::globalInstance();
        for (int i = 0; i < pool.maxThreadCount() * 2; ++i)
            queue();
    }
    ~BusyQtPool()
    {
        stopping_->store(true);
        QThreadPool::globalInstance()->waitForDone();
    }
    BusyQtPool(const BusyQtPool&) = delete;
    BusyQtPool& operator=(const BusyQtPool&) = delete;

private:
    void queue()
    {
        QThreadPool::globalInstance()->start([this, stopping = stopping_] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(taskMs_);
            while (std::chrono::steady_clock::now() < end) {}
            if (!stopping->load())
                queue();
        });
    }

    const int taskMs_;
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace nilt::bench
