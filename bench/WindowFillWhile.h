#pragma once

#include "platform/WorkerPriority.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>

namespace nilt::bench {

// Fills a window-sized picture (1400 x 900) with a half-transparent colour,
// a fill Qt's raster engine splits over its global pool, again and again
// while `work` runs on a thread of its own, behind this one as the editor's
// workers run; reports the longest fill and how many were made.
template <typename Work>
void fillWhile(benchmark::State& state, const Work& work)
{
    QImage window(1400, 900, QImage::Format_ARGB32_Premultiplied);
    double longestMs = 0;
    int fills = 0;
    for (auto _ : state) {
        auto running = std::async(std::launch::async, WorkerPriority::lowering(work));
        while (running.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            const auto start = std::chrono::steady_clock::now();
            QPainter painter(&window);
            painter.fillRect(window.rect(), QColor(40, 80, 120, 128));
            painter.end();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longestMs = std::max(longestMs, took.count());
            ++fills;
        }
        benchmark::DoNotOptimize(running.get());
    }
    state.counters["longest_fill_ms"] = longestMs;
    state.counters["fills"] = benchmark::Counter(fills, benchmark::Counter::kAvgIterations);
}

} // namespace nilt::bench
