// The automation server's start on the window's thread, as the first window
// shows: listening, and the endpoint file that clients find it by. The file
// is written and flushed to the disk on a worker; the benchmark waits for it
// outside the timing, so the time is what the window's thread spends.
#include "app/NiltAutomationServer.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_AutomationServerStart(benchmark::State& state)
{
    // A data folder of its own, so the file written is this run's alone.
    QTemporaryDir dataHome;
    const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    nilt::NiltAutomationServer& server = nilt::NiltAutomationServer::shared();
    server.stop();
    for (auto _ : state) {
        server.start();
        state.PauseTiming();
        if (!server.isListening()) {
            state.SkipWithError("the server did not listen");
            break;
        }
        server.waitForEndpointFile();
        server.stop();
        state.ResumeTiming();
    }
    qputenv("XDG_DATA_HOME", previousDataHome);
}
BENCHMARK(BM_AutomationServerStart)->Unit(benchmark::kMicrosecond);

} // namespace
