#include "platform/LettingGo.h"

#include "platform/WorkerPriority.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace nilt::LettingGo {
namespace {

using Work = std::move_only_function<void()>;

struct Thread {
    std::mutex mutex;
    std::condition_variable given;
    std::condition_variable done;
    std::deque<Work> queue;
    // Given on the main thread in a turn that has not ended. That turn goes
    // on to retain the new document's history, and would wait on the
    // history registry's lock for a piece of the old one being freed.
    std::vector<Work> held;
    bool handOverQueued = false;
    // Given and not yet done, the held and the running ones included.
    std::int64_t pending = 0;
    bool stopping = false;
    bool stopped = false;
    std::thread thread;
    std::thread::id id;

    void run()
    {
        // Behind the window's thread for a processor: only exit and the
        // memory figures wait for what this does.
        WorkerPriority::lowerThisThread();
        std::unique_lock lock(mutex);
        for (;;) {
            given.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty())
                return;
            Work work = std::move(queue.front());
            queue.pop_front();
            doUnlocked(std::move(work), lock);
        }
    }

    // `work` done with `lock` (this one's, held) let go meanwhile, and
    // counted done.
    void doUnlocked(Work work, std::unique_lock<std::mutex>& lock) noexcept
    {
        lock.unlock();
        work();
        // Whatever the work held goes here too, not under the lock.
        work = nullptr;
        lock.lock();
        --pending;
        done.notify_all();
    }

    // Under the lock. What finds no room in the queue stays held, in order,
    // for doHeldHere: moved out and left there, the queue's block refused,
    // it was called empty later. True when all of it went.
    bool queueHeld() noexcept
    {
        handOverQueued = false;
        std::size_t queued = 0;
        try {
            for (; queued < held.size(); ++queued)
                queue.push_back(std::move(held[queued]));
        } catch (...) {}
        held.erase(held.begin(), held.begin() + std::ptrdiff_t(queued));
        given.notify_one();
        return held.empty();
    }

    // What queueHeld left held, done on this thread with `lock` (this one's,
    // held) let go meanwhile, as work there is no room to queue is.
    void doHeldHere(std::unique_lock<std::mutex>& lock) noexcept
    {
        while (!held.empty()) {
            Work work = std::move(held.front());
            held.erase(held.begin());
            doUnlocked(std::move(work), lock);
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
            t.queueHeld();
        }
        t.given.notify_all();
        if (t.thread.joinable())
            t.thread.join();
        std::unique_lock lock(t.mutex);
        t.doHeldHere(lock);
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
            // With no thread to be had (the process short of memory), what
            // is given is let go of where it is given, as at exit.
            try {
                t.thread = std::thread([&t] { t.run(); });
                t.id = t.thread.get_id();
            } catch (const std::system_error&) {
                t.stopping = true;
                t.stopped = true;
            }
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

// Whether work given now is held until the turn ends. Never asked on the
// letting-go thread, which is none of Qt's: asked, Qt would adopt it.
bool holdsBack(const Thread& t)
{
    if (std::this_thread::get_id() == t.id)
        return false;
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Called under no lock: what is held goes to the thread now.
void handOverNow() noexcept
{
    Thread& t = shared();
    std::unique_lock lock(t.mutex);
    if (!t.queueHeld())
        t.doHeldHere(lock);
}

// After the turn, and after what the turn queued for the next one (the
// registry's settling of what it retained). The second post refused memory
// in the turn after hands over there: let out into the event loop, it left
// the hand-over marked as queued, and everything given on the window's
// thread from then on was held until a drain (every layer an undo let go
// of, the canvases of every edit), hundreds of megabytes within minutes.
void handOverAfterThisTurn()
{
    QCoreApplication* application = QCoreApplication::instance();
    QMetaObject::invokeMethod(
        application,
        [application] {
            try {
                QMetaObject::invokeMethod(
                    application, [] { handOverNow(); }, Qt::QueuedConnection);
            } catch (...) {
                handOverNow();
            }
        },
        Qt::QueuedConnection);
}

// Held until the turn ends where `mayHold` and the giver is the window's
// thread. Never throws: most of what is given is given as an image lets
// its pixels go, out of which nothing may throw, and a process short of
// memory may have no room for one more entry in the queue. What cannot be
// queued is done here, as at exit.
void given(Work work, bool mayHold) noexcept
{
    bool handsOver = false;
    try {
        Thread& t = started();
        const bool holds = mayHold && holdsBack(t);
        {
            const std::lock_guard lock(t.mutex);
            if (t.stopping) {
                // At exit: nobody is left to free it later.
            } else if (!holds) {
                t.queue.push_back(std::move(work));
                ++t.pending;
                t.given.notify_one();
                return;
            } else {
                t.held.push_back(std::move(work));
                ++t.pending;
                if (std::exchange(t.handOverQueued, true))
                    return;
                handsOver = true;
            }
        }
        if (handsOver) {
            handOverAfterThisTurn();
            return;
        }
    } catch (const std::exception&) {
        if (handsOver) {
            // Held, with no hand-over queued for the turn's end: it goes now,
            // rather than wait for work given after it, which may never come.
            handOverNow();
            return;
        }
    }
    work();
}

} // namespace

void post(Work work) noexcept { given(std::move(work), true); }

void postPages(Work work) noexcept { given(std::move(work), false); }

void drain()
{
    Thread& t = shared();
    std::unique_lock lock(t.mutex);
    // Work that waits for itself would wait for ever.
    if (std::this_thread::get_id() == t.id)
        return;
    if (!t.queueHeld())
        t.doHeldHere(lock);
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
