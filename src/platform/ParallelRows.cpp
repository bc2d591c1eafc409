#include "platform/ParallelRows.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace nilt {

namespace {

struct BandJob {
    std::function<void(int, int)> work;
    int rowCount = 0;
    int bandRows = 1;
    int bandCount = 0;
    std::atomic<int> nextBand{0};
    std::mutex mutex;
    std::condition_variable finished;
    int bandsDone = 0;

    // Claims and runs bands until none are left.
    void runBands()
    {
        for (;;) {
            const int band = nextBand.fetch_add(1);
            if (band >= bandCount)
                return;
            const int first = band * bandRows;
            work(first, std::min(rowCount, first + bandRows));
            std::lock_guard lock(mutex);
            if (++bandsDone == bandCount)
                finished.notify_all();
        }
    }
};

// The helper threads, made on first use and kept for the program's life.
// A thread the system cannot make (short of memory, say) is done without:
// Qt's pool counts a thread that failed to start as busy for ever, so its
// wait when the program ends never returns.
class Helpers {
public:
    static Helpers& instance()
    {
        // Never destroyed: a job may still be offered while statics go.
        static Helpers* const helpers = new Helpers;
        return *helpers;
    }

    int count() const { return int(threads_.size()); }

    void offer(const std::shared_ptr<BandJob>& job, int times)
    {
        {
            std::lock_guard lock(mutex_);
            for (int i = 0; i < times; ++i)
                queue_.push_back(job);
        }
        if (times == 1)
            ready_.notify_one();
        else
            ready_.notify_all();
    }

private:
    Helpers()
    {
        const int wanted = std::max(QThread::idealThreadCount() - 1, 0);
        for (int i = 0; i < wanted; ++i) {
            try {
                threads_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                break;
            }
        }
        for (std::thread& thread : threads_)
            thread.detach();
    }

    void serve()
    {
        for (;;) {
            std::shared_ptr<BandJob> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return !queue_.empty(); });
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job->runBands();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::shared_ptr<BandJob>> queue_;
    std::vector<std::thread> threads_;
};

} // namespace

void parallelRows(int rowCount, int minimumRowsPerBand, const std::function<void(int, int)>& work)
{
    if (rowCount <= 0)
        return;
    // The global pool's thread count stays the one setting of how many
    // threads take part.
    Helpers& helpers = Helpers::instance();
    const int threads = std::clamp(QThreadPool::globalInstance()->maxThreadCount(), 1, helpers.count() + 1);
    const int minimumRows = std::max(1, minimumRowsPerBand);
    if (threads == 1 || rowCount < 2 * minimumRows) {
        work(0, rowCount);
        return;
    }
    // A few bands per thread even out rows of unequal cost.
    const int wantedBands = std::min(threads * 4, rowCount / minimumRows);
    auto job = std::make_shared<BandJob>();
    job->work = work;
    job->rowCount = rowCount;
    job->bandRows = (rowCount + wantedBands - 1) / wantedBands;
    job->bandCount = (rowCount + job->bandRows - 1) / job->bandRows;
    if (const int asked = std::min(threads, job->bandCount) - 1; asked > 0)
        helpers.offer(job, asked);
    job->runBands();
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->bandsDone == job->bandCount; });
}

} // namespace nilt
