#pragma once

#include <atomic>
#include <functional>

namespace nilt {

// While one lives on a thread, the bands that parallelRows and
// parallelItems run for that thread (and for the bands themselves, on any
// thread) are skipped once `stop` is set, those begun ending as they are:
// for work whose result is thrown away when it was asked to stop, such as
// a composite of a document a writer wants back.
class ParallelRowsStop {
public:
    explicit ParallelRowsStop(const std::atomic<bool>& stop);
    ~ParallelRowsStop();
    ParallelRowsStop(const ParallelRowsStop&) = delete;
    ParallelRowsStop& operator=(const ParallelRowsStop&) = delete;

    // The stop that holds on the calling thread, or null.
    [[nodiscard]] static const std::atomic<bool>* current();
    // Whether that stop was set: what was made on this thread since may lack
    // the bands it skipped, and is no one's to keep past the reading.
    [[nodiscard]] static bool isAsked();

private:
    const std::atomic<bool>* previous_;
};

// Runs `work(firstRow, endRow)` over [0, rowCount) in bands spread over
// helper threads of its own, as many as the global QThreadPool's thread
// count allows, the calling thread taking part. Small jobs (fewer than
// `minimumRowsPerBand` × 2 rows, or a pool limited to one thread) run inline.
// Bands are claimed from a shared counter, so a caller that is itself a pool
// thread never waits on bands nobody runs. `work` must only touch its rows.
// What `work` throws (short of memory, on any thread) is thrown here once
// no band runs any more; the bands not yet begun are skipped.
void parallelRows(int rowCount, int minimumRowsPerBand, const std::function<void(int, int)>& work);

// Runs `work(item)` for each of [0, count) on the same helper threads, each
// item claimed on its own: for a few items of very unequal cost, such as the
// layers of a file, which bands of several would leave one thread working
// on alone. Throws as parallelRows does.
void parallelItems(int count, const std::function<void(int)>& work);

} // namespace nilt
