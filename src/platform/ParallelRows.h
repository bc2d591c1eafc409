#pragma once

#include <functional>

namespace nilt {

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
