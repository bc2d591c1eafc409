#include "platform/LettingGo.h"

#include <QCoreApplication>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace nilt::LettingGo {
namespace {

struct Thread {
    std::mutex mutex;
    std::condition_variable given;
    std::condition_variable done;
    std::deque<std::move_only_function<void()>> queue;
    // Given and not yet done, the running one included.
    std::int64_t pending = 0;
    bool stopping = false;
    bool stopped = false;
    std::thread thread;
    std::thread::id id;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            given.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty())
                return;
            std::move_only_function<void()> work = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            work();
            // Whatever the work held goes here too, not under the lock.
            work = nullptr;
            lock.lock();
            --pending;
            done.notify_all();
        }
    }
};

// Never destroyed: work may be given while statics go away, and is then
// done at once. The thread itself is joined by `Joiner` at exit, having
// finished its queue, so nothing it was given outlives the process's end
// unfreed (a leak checker would count it).
Thread& shared()
{
    static Thread* const thread = new Thread;
    return *thread;
}

struct Joiner {
    ~Joiner()
    {
        Thread& t = shared();
        {
            const std::lock_guard lock(t.mutex);
            t.stopping = true;
        }
        t.given.notify_all();
        if (t.thread.joinable())
            t.thread.join();
        const std::lock_guard lock(t.mutex);
        t.stopped = true;
    }
};

// Starts the thread on first use, with the joiner made then: statics made
// before it (those the work frees into) go after it.
Thread& started()
{
    static Joiner joiner;
    Thread& t = shared();
    static const bool once = [&t] {
        {
            const std::lock_guard lock(t.mutex);
            t.thread = std::thread([&t] { t.run(); });
            t.id = t.thread.get_id();
        }
        // Most of it is freed while Qt's own statics, which freeing images
        // may reach, are still there.
        if (QCoreApplication::instance())
            qAddPostRoutine(drain);
        return true;
    }();
    (void)once;
    return t;
}

} // namespace

void post(std::move_only_function<void()> work)
{
    Thread& t = started();
    {
        const std::lock_guard lock(t.mutex);
        if (!t.stopping) {
            t.queue.push_back(std::move(work));
            ++t.pending;
            t.given.notify_one();
            return;
        }
    }
    work();
}

void drain()
{
    Thread& t = shared();
    std::unique_lock lock(t.mutex);
    // Work that waits for itself would wait for ever.
    if (std::this_thread::get_id() == t.id)
        return;
    t.done.wait(lock, [&] { return t.pending == 0 || t.stopped; });
}

std::int64_t pending()
{
    Thread& t = shared();
    const std::lock_guard lock(t.mutex);
    return t.pending;
}

bool isLettingGoThread()
{
    Thread& t = shared();
    const std::lock_guard lock(t.mutex);
    return std::this_thread::get_id() == t.id;
}

} // namespace nilt::LettingGo
