// A document noted in the recent list from the window's thread, as opening a
// file does at start-up: the longest turn of the event loop from the note to
// 300 ms after it, in wall and in main-thread CPU time, among them the turn
// where the settings file is written, synced to the disk and moved into
// place if that happens on the window's thread. Held equal: the same
// settings file of thirty keys on the same disk, and the same note.
#include "EventLoopTurn.h"

#include "app/NiltRecentDocuments.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace nilt {
namespace {

void BM_UserDefaultsWriteTurns(benchmark::State& state)
{
    // On the disk the user's settings are on, not in memory: the sync is
    // what costs.
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/defaults-XXXXXX"));
    UserDefaults defaults(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.conf")), QSettings::IniFormat));
    for (int i = 0; i < 30; ++i)
        defaults.setString(QStringLiteral("nilt.preference%1").arg(i), QStringLiteral("value %1").arg(i));
    defaults.sync();
    NiltUserDefaultsRecentDocumentController recent(defaults);
    bench::EventLoopTurn longest;
    int note = 0;
    for (auto _ : state) {
        QElapsedTimer settling;
        settling.start();
        longest.take(bench::timedTurn([&] {
            recent.noteNewRecentDocumentURL(
                QUrl::fromLocalFile(dir.filePath(QStringLiteral("picture%1.png").arg(++note % 12))));
        }));
        while (settling.elapsed() < 300)
            longest.take(bench::timedTurn([] { QCoreApplication::processEvents(QEventLoop::AllEvents); }));
    }
    state.counters["longest_turn_ms"] = longest.wall;
    state.counters["longest_turn_cpu_ms"] = longest.cpu;
}
BENCHMARK(BM_UserDefaultsWriteTurns)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
