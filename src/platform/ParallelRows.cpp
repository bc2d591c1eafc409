#include "platform/ParallelRows.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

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

} // namespace

void parallelRows(int rowCount, int minimumRowsPerBand, const std::function<void(int, int)>& work)
{
    if (rowCount <= 0)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = std::max(1, pool->maxThreadCount());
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
    const int helpers = std::min(threads, job->bandCount) - 1;
    for (int i = 0; i < helpers; ++i)
        pool->start([job] { job->runBands(); });
    job->runBands();
    std::unique_lock lock(job->mutex);
    job->finished.wait(lock, [&] { return job->bandsDone == job->bandCount; });
}

} // namespace nilt
