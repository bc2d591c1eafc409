#pragma once

#include "EventLoopTurn.h"
#include "LargeCanvasWindow.h"

#include "automation/NiltAutomationRegistry.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>

namespace nilt::bench {

// One call sent as the server sends it, and the turns that show what it
// landed, each taken into `turns`, until `shown` holds (what a worker makes
// of it landed) where one is given; whether it answered ok.
inline bool sendScriptedCall(const NiltAutomationWireRequest& request, EventLoopTurn& turns,
                             const std::function<bool()>& shown = {})
{
    std::optional<bool> answered;
    turns.take(LargeCanvasWindow::tracedTurn([&] {
        NiltAutomationRegistry::shared().handle(request,
                                                [&](NiltAutomationWireResponse response) { answered = response.ok; });
    }));
    for (int settled = 0; !answered || settled < 20 || (shown && !shown()); settled += answered ? 1 : 0)
        turns.take(LargeCanvasWindow::tracedTurn([] { QApplication::processEvents(QEventLoop::AllEvents, 5); }));
    return *answered;
}

// The window thread's longest turn over the call, sent once to warm what it
// makes and then once an iteration, `takeBack` undoing it between; each
// iteration's time is the call's until its answer and the turns after it.
template <typename TakeBack>
void measureScriptedCallTurns(benchmark::State& state, const NiltAutomationWireRequest& request,
                              const TakeBack& takeBack, const char* failure, const std::function<bool()>& shown = {})
{
    EventLoopTurn firstComposite;
    if (!sendScriptedCall(request, firstComposite, shown)) {
        state.SkipWithError(failure);
        return;
    }
    takeBack();
    EventLoopTurn longest;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const bool answered = sendScriptedCall(request, longest, shown);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(took.count());
        if (!answered) {
            state.SkipWithError(failure);
            break;
        }
        state.PauseTiming();
        takeBack();
        state.ResumeTiming();
    }
    state.counters["longestTurnMs"] = longest.wall;
    state.counters["longestTurnCpuMs"] = longest.cpu;
}

} // namespace nilt::bench
