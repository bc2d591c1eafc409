#pragma once

#include "EventLoopTurn.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace nilt::bench {

// The longest turn each named action of a window benchmark took, and the
// first thing a round found wrong; reported as `<name>_ms` (wall) and
// `<name>_cpu_ms` counters.
struct NamedActionTurns {
    std::map<std::string, EventLoopTurn> longest;
    std::string failure;

    void expect(bool holds, const std::string& what)
    {
        if (!holds && failure.empty())
            failure = what;
    }
};

// Runs `round` once an iteration and reports each action's longest turn;
// the first failure ends the benchmark with its text.
template <typename Round>
void runRoundsAndReport(benchmark::State& state, NamedActionTurns& turns, const Round& round)
{
    for (auto _ : state) {
        round();
        if (!turns.failure.empty()) {
            state.SkipWithError(turns.failure.c_str());
            return;
        }
    }
    for (const auto& [name, turn] : turns.longest) {
        state.counters[name + "_ms"] = turn.wall;
        state.counters[name + "_cpu_ms"] = turn.cpu;
    }
}

} // namespace nilt::bench
