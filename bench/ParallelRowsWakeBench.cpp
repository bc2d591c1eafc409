// What a call of parallelRows costs beyond its bands' work once its helpers
// have slept, as they do between a window's frames: every core, a band for
// each thread, each band busy for `bandUs` microseconds, the calls `pauseUs`
// apart (0: back to back). "firstStartUs" and "lastStartUs" are when the
// first and the last band on a helper began, after the call; "callUs" is the
// whole call. Medians of the calls.

#include "platform/ParallelRows.h"

#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace nilt {
namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double microsecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

void BM_ParallelRowsAfterAPause(benchmark::State& state)
{
    const auto pause = std::chrono::microseconds(state.range(0));
    const auto bandTime = std::chrono::microseconds(state.range(1));
    const int threads = std::max(2, QThreadPool::globalInstance()->maxThreadCount());
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<double> calls, firstStarts, lastStarts;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(pause);
        state.ResumeTiming();
        std::atomic<Clock::rep> first{Clock::time_point::max().time_since_epoch().count()};
        std::atomic<Clock::rep> last{0};
        const Clock::time_point start = Clock::now();
        parallelRows(threads, 1, [&](int, int) {
            const Clock::time_point begun = Clock::now();
            if (std::this_thread::get_id() != caller) {
                const Clock::rep at = begun.time_since_epoch().count();
                Clock::rep seen = first.load();
                while (at < seen && !first.compare_exchange_weak(seen, at)) {}
                seen = last.load();
                while (at > seen && !last.compare_exchange_weak(seen, at)) {}
            }
            while (Clock::now() - begun < bandTime) {}
        });
        const Clock::time_point end = Clock::now();
        calls.push_back(microsecondsBetween(start, end));
        if (last.load() != 0) {
            firstStarts.push_back(microsecondsBetween(start, Clock::time_point(Clock::duration(first.load()))));
            lastStarts.push_back(microsecondsBetween(start, Clock::time_point(Clock::duration(last.load()))));
        }
    }
    state.counters["callUs"] = median(calls);
    state.counters["firstStartUs"] = median(firstStarts);
    state.counters["lastStartUs"] = median(lastStarts);
    state.counters["threads"] = threads;
}

BENCHMARK(BM_ParallelRowsAfterAPause)
    ->ArgNames({"pauseUs", "bandUs"})
    ->ArgsProduct({{0, 2000, 16000}, {0, 50}})
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace nilt
