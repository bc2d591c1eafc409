#include "platform/ParallelRows.h"

#include "platform/RowBandHelpers.h"
#include "platform/VectorRegisters.h"
#include "platform/WorkerPriority.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace nilt {

namespace {

thread_local const std::atomic<bool>* rowsStop = nullptr;

bool isRowsStopAsked(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_acquire); }

} // namespace

ParallelRowsStop::ParallelRowsStop(const std::atomic<bool>& stop) : previous_(std::exchange(rowsStop, &stop)) {}

ParallelRowsStop::~ParallelRowsStop() { rowsStop = previous_; }

const std::atomic<bool>* ParallelRowsStop::current() { return rowsStop; }

bool ParallelRowsStop::isAsked() { return isRowsStopAsked(rowsStop); }

namespace {

// A hint to the processor that this thread waits on another: it lets the
// core's other thread run and saves power as it looks.
void pauseBriefly()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

struct RowBandHelpers::Job {
    std::function<void(int, int)> work;
    // The caller's stop, which its bands hold on whichever thread runs them.
    const std::atomic<bool>* stop = nullptr;
    // Where each band begins, the rows' end last; empty for bands of one row.
    std::vector<int> starts;
    int bandCount = 0;
    std::atomic<int> nextBand{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<int> bandsDone{0};
    std::exception_ptr failure; // the first band's that threw
    std::atomic<bool> failed{false};

    // Claims and runs bands until none are left. A band that throws (short
    // of memory, say) is counted done like the rest, so the caller's wait
    // ends, and the bands still unclaimed are skipped; the caller rethrows.
    // Off the calling thread an exception would end the program.
    void runBands()
    {
        for (;;) {
            const int band = nextBand.fetch_add(1);
            if (band >= bandCount)
                return;
            std::exception_ptr thrown;
            if (!failed.load(std::memory_order_relaxed) && !isRowsStopAsked(stop)) {
                const auto [first, end] = starts.empty()
                                              ? std::pair(band, band + 1)
                                              : std::pair(starts[std::size_t(band)], starts[std::size_t(band) + 1]);
                try {
                    const std::atomic<bool>* const outer = std::exchange(rowsStop, stop);
                    struct Restore {
                        const std::atomic<bool>* outer;
                        ~Restore() { rowsStop = outer; }
                    } restore{outer};
                    clearUpperVectorHalves();
                    work(first, end);
                } catch (...) {
                    thrown = std::current_exception();
                    failed = true;
                }
            }
            if (thrown) {
                std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::move(thrown);
            }
            if (bandsDone.fetch_add(1, std::memory_order_acq_rel) + 1 == bandCount) {
                std::lock_guard lock(mutex);
                finished.notify_all();
            }
        }
    }
};

// Jobs wait in one queue that every helper serves.
struct RowBandHelpers::State {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::shared_ptr<Job>> queue;
    int count = 0;
    bool stopping = false;

    void offer(const std::shared_ptr<Job>& job, int times)
    {
        {
            std::lock_guard lock(mutex);
            const std::size_t before = queue.size();
            try {
                for (int i = 0; i < times; ++i)
                    queue.push_back(job);
            } catch (...) {
                // None of the offers may stay: the caller unwinds, and the
                // job's work points into its frame. Shrinking allocates
                // nothing, and no helper has seen them behind the lock.
                queue.resize(before);
                throw;
            }
        }
        if (times == 1)
            ready.notify_one();
        else
            ready.notify_all();
    }

    void serve()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [&] { return !queue.empty() || stopping; });
                if (queue.empty())
                    return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            job->runBands();
        }
    }
};

// A thread the system cannot make (short of memory, say) is done without:
// Qt's pool counts a thread that failed to start as busy for ever, so its
// wait when the program ends never returns.
RowBandHelpers::RowBandHelpers(int wanted, const ThreadStart& startThread) : state_(std::make_shared<State>())
{
    for (int i = 0; i < wanted; ++i) {
        try {
            startThread([state = state_] { state->serve(); });
        } catch (const std::system_error&) {
            break;
        }
        ++state_->count;
    }
}

// The threads hold the state, so each ends on its own once it sees this.
RowBandHelpers::~RowBandHelpers()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->ready.notify_all();
}

RowBandHelpers& RowBandHelpers::shared()
{
    static RowBandHelpers* const helpers =
        make(std::max(QThread::idealThreadCount() - 1, 0), [](std::function<void()> body) {
            std::thread(std::move(body)).detach();
        }).release();
    return *helpers;
}

RowBandHelpers& RowBandHelpers::sharedBehindTheWindow()
{
    static RowBandHelpers* const helpers =
        make(std::max(QThread::idealThreadCount() - 1, 0), [](std::function<void()> body) {
            std::thread(WorkerPriority::lowering(std::move(body))).detach();
        }).release();
    return *helpers;
}

namespace {

// A job's bands run at its caller's priority.
RowBandHelpers& helpersForThisThread()
{
    return WorkerPriority::isThisThreadLowered() ? RowBandHelpers::sharedBehindTheWindow() : RowBandHelpers::shared();
}

} // namespace

std::unique_ptr<RowBandHelpers> RowBandHelpers::make(int wanted, const ThreadStart& startThread)
{
    return std::unique_ptr<RowBandHelpers>(new RowBandHelpers(wanted, startThread));
}

int RowBandHelpers::count() const { return state_->count; }

void RowBandHelpers::run(int threads, int rowCount, int minimumRowsPerBand, const std::function<void(int, int)>& work)
{
    if (rowCount <= 0)
        return;
    threads = std::clamp(threads, 1, count() + 1);
    const int minimumRows = std::max(1, minimumRowsPerBand);
    // Work that may be asked to stop runs in bands short enough to hear it
    // soon: a worker niced behind a loaded host gets a tenth of a core, and
    // an eighth of a 4096-row canvas kept it past a writer's wait.
    constexpr int stoppableBands = 256;
    if (threads == 1 || rowCount < 2 * minimumRows) {
        if (const std::atomic<bool>* stop = rowsStop; stop && rowCount >= 2 * minimumRows) {
            const int bandRows = std::max(minimumRows, (rowCount + stoppableBands - 1) / stoppableBands);
            for (int first = 0; first < rowCount && !isRowsStopAsked(stop); first += bandRows) {
                clearUpperVectorHalves();
                work(first, std::min(rowCount, first + bandRows));
            }
            return;
        }
        if (!isRowsStopAsked(rowsStop)) {
            clearUpperVectorHalves();
            work(0, rowCount);
        }
        return;
    }
    // A few bands per thread even out rows of unequal cost.
    const int evenBands =
        std::min(rowsStop ? std::max(threads * 4, stoppableBands) : threads * 4, rowCount / minimumRows);
    auto job = std::make_shared<Job>();
    job->starts = bandStarts(rowCount, threads, evenBands, minimumRows);
    job->bandCount = int(job->starts.size()) - 1;
    runBands(threads, std::move(job), work);
}

// Bands of an even share until half the rows are claimed, then shrinking to
// a quarter of one, so the threads that claim the last bands end close
// behind the rest: with bands of one size, they went on up to a band's time
// after the others (helpers woken one after another start some way apart).
std::vector<int> RowBandHelpers::bandStarts(int rowCount, int threads, int evenBands, int minimumRows)
{
    const int even = (rowCount + evenBands - 1) / evenBands;
    const int smallest = std::max(minimumRows, (even + 3) / 4);
    std::vector<int> starts;
    for (int first = 0; first < rowCount;) {
        starts.push_back(first);
        const int remaining = rowCount - first;
        int rows = std::clamp((remaining + 2 * threads - 1) / (2 * threads), smallest, std::max(even, smallest));
        if (remaining - rows < smallest)
            rows = remaining;
        first += rows;
    }
    starts.push_back(rowCount);
    return starts;
}

void RowBandHelpers::runEach(int threads, int count, const std::function<void(int)>& work)
{
    if (count <= 0)
        return;
    threads = std::clamp(threads, 1, this->count() + 1);
    if (threads == 1 || count == 1) {
        for (int item = 0; item < count && !isRowsStopAsked(rowsStop); ++item) {
            clearUpperVectorHalves();
            work(item);
        }
        return;
    }
    auto job = std::make_shared<Job>();
    job->bandCount = count;
    runBands(threads, std::move(job), [&work](int item, int) { work(item); });
}

void RowBandHelpers::runBands(int threads, std::shared_ptr<Job> job, const std::function<void(int, int)>& work)
{
    job->work = work;
    job->stop = rowsStop;
    if (const int asked = std::min(threads, job->bandCount) - 1; asked > 0)
        state_->offer(job, asked);
    job->runBands();
    // The helpers' last bands end soon after the caller's, and a thread
    // woken from its sleep runs some tens of microseconds after the wake:
    // the caller looks on for a while before it sleeps.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    for (int look = 1; job->bandsDone.load(std::memory_order_acquire) != job->bandCount; ++look) {
        pauseBriefly();
        if (look % 64 == 0 && std::chrono::steady_clock::now() > until)
            break;
    }
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->bandsDone.load(std::memory_order_acquire) == job->bandCount; });
    if (job->failure)
        std::rethrow_exception(job->failure);
}

void parallelRows(int rowCount, int minimumRowsPerBand, const std::function<void(int, int)>& work)
{
    // The global pool's thread count stays the one setting of how many
    // threads take part. The pool goes with the application object, and
    // work still running on a thread of our own after that (a read being
    // decoded as the program ends) runs on the calling thread alone.
    const QThreadPool* pool = QThreadPool::globalInstance();
    helpersForThisThread().run(pool ? pool->maxThreadCount() : 1, rowCount, minimumRowsPerBand, work);
}

void parallelItems(int count, const std::function<void(int)>& work)
{
    const QThreadPool* pool = QThreadPool::globalInstance();
    helpersForThisThread().runEach(pool ? pool->maxThreadCount() : 1, count, work);
}

} // namespace nilt
