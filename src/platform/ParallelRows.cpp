#include "platform/ParallelRows.h"

#include "platform/RowBandHelpers.h"
#include "platform/VectorRegisters.h"
#include "platform/WorkerPriority.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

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

struct BandJob {
    std::function<void(int, int)> work;
    // The caller's stop, which its bands hold on whichever thread runs them.
    const std::atomic<bool>* stop = nullptr;
    int rowCount = 0;
    int bandRows = 1;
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
                const int first = band * bandRows;
                try {
                    const std::atomic<bool>* const outer = std::exchange(rowsStop, stop);
                    struct Restore {
                        const std::atomic<bool>* outer;
                        ~Restore() { rowsStop = outer; }
                    } restore{outer};
                    clearUpperVectorHalves();
                    work(first, std::min(rowCount, first + bandRows));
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

} // namespace

// Jobs wait in one queue that every helper serves.
struct RowBandHelpers::State {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::shared_ptr<BandJob>> queue;
    int count = 0;
    bool stopping = false;

    void offer(const std::shared_ptr<BandJob>& job, int times)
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
            std::shared_ptr<BandJob> job;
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
    const int wantedBands =
        std::min(rowsStop ? std::max(threads * 4, stoppableBands) : threads * 4, rowCount / minimumRows);
    const int bandRows = (rowCount + wantedBands - 1) / wantedBands;
    runBands(threads, rowCount, bandRows, work);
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
    runBands(threads, count, 1, [&work](int item, int) { work(item); });
}

void RowBandHelpers::runBands(int threads, int rowCount, int bandRows, const std::function<void(int, int)>& work)
{
    auto job = std::make_shared<BandJob>();
    job->work = work;
    job->stop = rowsStop;
    job->rowCount = rowCount;
    job->bandRows = bandRows;
    job->bandCount = (rowCount + job->bandRows - 1) / job->bandRows;
    if (const int asked = std::min(threads, job->bandCount) - 1; asked > 0)
        state_->offer(job, asked);
    job->runBands();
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
