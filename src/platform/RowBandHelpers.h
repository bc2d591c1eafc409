#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace nilt {

// The helper threads behind parallelRows. `startThread` starts one detached
// thread running its argument and throws std::system_error when the system
// cannot make one; a helper that cannot be made is done without, so work
// never waits on a thread that never ran.
class RowBandHelpers {
public:
    using ThreadStart = std::function<void(std::function<void()>)>;

    // The program's helpers: one fewer than the ideal thread count, started
    // as plain threads, never destroyed (a job may still be offered while
    // statics go). Those of `shared` run at their maker's priority, for
    // callers at the window's; those of `sharedBehindTheWindow` behind it,
    // for our workers: bands of a worker's job run at the worker's priority,
    // and the window's jobs never wait on helpers that give way to workers.
    static RowBandHelpers& shared();
    static RowBandHelpers& sharedBehindTheWindow();
    // Helpers of their own, for tests that make thread creation fail. Their
    // threads end once the helpers are gone and the jobs offered are done.
    static std::unique_ptr<RowBandHelpers> make(int wanted, const ThreadStart& startThread);
    ~RowBandHelpers();
    RowBandHelpers(const RowBandHelpers&) = delete;
    RowBandHelpers& operator=(const RowBandHelpers&) = delete;

    // How many helpers were made.
    [[nodiscard]] int count() const;

    // Runs `work` over [0, rowCount) in bands, on up to `threads` threads
    // (this one included, helpers beyond count() not counted on); inline
    // when one thread is asked for or the rows make fewer than two bands.
    // When a band throws, the bands not yet begun are skipped and the first
    // exception is thrown here once no band runs any more.
    void run(int threads, int rowCount, int minimumRowsPerBand, const std::function<void(int, int)>& work);
    // Runs `work(item)` for each of [0, count), an item claimed at a time,
    // on up to `threads` threads as run() does.
    void runEach(int threads, int count, const std::function<void(int)>& work);

    // Where each of the bands of run() begins, in the order they are
    // claimed, and last the rows' end: for `threads` threads, `evenBands`
    // bands of an even share at first, none fewer than `minimumRows` rows.
    [[nodiscard]] static std::vector<int> bandStarts(int rowCount, int threads, int evenBands, int minimumRows);

private:
    struct State;
    struct Job;
    RowBandHelpers(int wanted, const ThreadStart& startThread);
    void runBands(int threads, std::shared_ptr<Job> job, const std::function<void(int, int)>& work);
    std::shared_ptr<State> state_;
};

} // namespace nilt
