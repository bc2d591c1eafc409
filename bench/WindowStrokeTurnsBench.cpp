// What a user painting on a large document feels in a real editor window:
// the longest turn of the event loop on the press that begins a 300-event
// brush stroke, during it, after
// its release until the window is idle again, on the first pointer move over
// the canvas after it (the colour readout's read of the changed document),
// and on an undo and a redo. The strokes follow one another, as they do when
// a user paints, each in a place of its own; the first move of the first
// stroke after the document appears is reported on its own. One frame at
// 60 Hz is 16.7 ms: a turn longer than that is a lost frame. With
// `navigator` 1 the navigator panel, histogram and all, is open beside the
// canvas, as a user who watches the levels paints.
//
// The resident growth of a window over twenty small strokes in a row, each
// followed by a hover over the canvas as the pointer moves on, is the second
// benchmark: what the history keeps plus whatever the window holds besides.

#include "LargeCanvasWindow.h"
#include "ResidentBytes.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/project/ImageEditorProjectEncodingCounts.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectSaveBaseline.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/LargeImageBuffer.h"

#include <QApplication>
#include <QThreadPool>
#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace nilt {
namespace {

using StrokeTurn = bench::EventLoopTurn;

// The large-canvas window with the brush in hand.
struct StrokeWindow : bench::LargeCanvasWindow {
    explicit StrokeWindow(int layers, double brushSize, bool navigatorOpen = false)
        : LargeCanvasWindow(layers, navigatorOpen)
    {
        model.tool.selectedTool = ImageEditorTool::brush;
        model.brush.brushSize = brushSize;
    }
};

// A point of the `round`-th stroke's wave across most of the canvas, at
// `t` from 0 to 1 along it.
QPointF wavePoint(int round, double t)
{
    const double top = 300 + 150 * (round % 8);
    return {300 + 3400 * t, top + 1500 * (1 - std::cos(t * 6.283)) / 2};
}

void BM_WindowStrokeTurns(benchmark::State& state)
{
    StrokeWindow editor(int(state.range(0)), 40, state.range(1) != 0);
    StrokeWindow::longestTurnFor(500);
    StrokeTurn firstMoveOfFirstStroke;
    StrokeTurn press;
    StrokeTurn during;
    StrokeTurn release;
    StrokeTurn afterRelease;
    StrokeTurn hover;
    StrokeTurn undo;
    StrokeTurn redo;
    int round = 0;
    // The first pointer move over the canvas once the document shows.
    const StrokeTurn firstHover =
        editor.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, wavePoint(0, 0) - QPointF(20, 0))
        + StrokeWindow::longestTurnFor(300);
    for (auto _ : state) {
        press.take(editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, wavePoint(round, 0))
                   + StrokeWindow::longestTurnFor(0));
        for (int i = 1; i <= 300; ++i) {
            // A frame between events paints what changed.
            const StrokeTurn move =
                editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, wavePoint(round, i / 300.0));
            during.take(move);
            during.take(StrokeWindow::longestTurnFor(0));
            if (round == 0 && i == 1)
                firstMoveOfFirstStroke = move;
        }
        release.take(editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, wavePoint(round, 1)));
        afterRelease.take(StrokeWindow::longestTurnFor(600));
        hover.take(editor.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, wavePoint(round, 1))
                   + StrokeWindow::longestTurnFor(0));
        StrokeWindow::longestTurnFor(300);
        ++round;
    }
    // Undo and redo of the last stroke, as a menu item runs them, each with
    // the turns that follow it.
    undo = bench::timedTurn([&] { editor.model.undo(); });
    undo.take(StrokeWindow::longestTurnFor(600));
    redo = bench::timedTurn([&] { editor.model.redo(); });
    redo.take(StrokeWindow::longestTurnFor(600));
    const auto report = [&](const char* name, const StrokeTurn& turn) {
        state.counters[std::string(name) + "_ms"] = turn.wall;
        state.counters[std::string(name) + "_cpu_ms"] = turn.cpu;
    };
    report("first_hover", firstHover);
    report("first_move_first_stroke", firstMoveOfFirstStroke);
    report("press", press);
    report("during", during);
    report("release", release);
    report("after_release", afterRelease);
    report("hover", hover);
    report("undo", undo);
    report("redo", redo);
    state.counters["undo_steps"] = double(editor.model.undoStack.size());
}
BENCHMARK(BM_WindowStrokeTurns)
    ->ArgNames({"layers", "navigator"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The `i`-th of twenty small strokes, each in a place of its own, a frame
// between its events; where it ends.
QPointF smallWindowStroke(const StrokeWindow& editor, int i)
{
    const QPointF at(290 + 173 * (i % 5), 290 + 211 * (i / 5 % 4));
    editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    for (int step = 1; step <= 5; ++step) {
        editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at + QPointF(5 * step, 0));
        StrokeWindow::longestTurnFor(0);
    }
    editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at + QPointF(25, 0));
    return at;
}

void BM_WindowTwentySmallStrokesResidentGrowth(benchmark::State& state)
{
    StrokeWindow editor(10, 25);
    // Counted from when the document shows, its first composite drawn: what
    // the first stroke or hover makes (a copy for the readout) is growth.
    const auto strokeAndHover = [&](int i) {
        const QPointF at = smallWindowStroke(editor, i);
        StrokeWindow::longestTurnFor(100);
        editor.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at + QPointF(40, 10));
        StrokeWindow::longestTurnFor(100);
    };
    StrokeWindow::longestTurnFor(300);
    long grown = 0;
    std::int64_t kept = 0;
    for (auto _ : state) {
        const long before = bench::residentBytes();
        const std::int64_t keptBefore = retainedBytes();
        for (int i = 0; i < 20; ++i)
            strokeAndHover(i);
        StrokeWindow::longestTurnFor(300);
        grown = bench::residentBytes() - before;
        kept = retainedBytes() - keptBefore;
    }
    state.counters["resident_growth_mib"] = double(grown) / (1 << 20);
    // What the history alone keeps of that growth: the rest is the window's.
    state.counters["history_mib"] = double(kept) / (1 << 20);
    state.counters["undo_steps"] = double(editor.model.undoStack.size());
}
BENCHMARK(BM_WindowTwentySmallStrokesResidentGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

// Twenty strokes on a 2048 × 2048 layer above `small` one-pixel layers
// (each its own colour at its own place) on a canvas of that size, each
// followed by the turns until the window is idle: the longest turn of a
// release and of the turns after it, in wall and main-thread CPU time, and
// the window's resident growth and what the history keeps over the twenty
// (per stroke, beside those of the same strokes over ten small layers: a
// stroke keeps what it touched, whatever lies beneath). With `opened` 1 the
// document comes from a project file opened as a user opens one (the
// file's read and decode on a worker, its install in a turn of the
// window's); with 0 it is assigned to the window's document at once, as a
// document made in memory arrives. Either way the window is idle before
// the first stroke: what the arrival itself costs is not the strokes'.
void BM_WindowStrokesAboveManyLayers(benchmark::State& state)
{
    const int small = int(state.range(0));
    const bool opened = state.range(1) != 0;
    constexpr int canvasSide = 2048;
    StrokeWindow editor(1, 25);
    ImageEditorDocument document = editor.model.document.get();
    document.canvasSize = QSizeF(canvasSide, canvasSide);
    document.layers.clear();
    for (int i = 0; i < small; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Dot %1").arg(i), QSizeF(1, 1));
        QImage pixel(1, 1, workingFormat);
        pixel.fill(QColor::fromHsv(i % 360, 200, 200));
        layer.image = PlatformImage(std::move(pixel));
        layer.frame = QRectF((i * 37) % canvasSide, (i * 101) % canvasSide, 1, 1);
        document.layers.push_back(std::move(layer));
    }
    ImageEditorLayer top = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(canvasSide, canvasSide));
    QImage pixels(canvasSide, canvasSide, workingFormat);
    pixels.fill(QColor(200, 210, 220));
    top.image = PlatformImage(std::move(pixels));
    document.selectedLayerID = top.id;
    document.selectedLayerIDs = {top.id};
    document.layers.push_back(std::move(top));
    if (opened) {
        const QString path = editor.dir.filePath(QStringLiteral("above-many.niltproject"));
        const auto project =
            makeProjectDocument(document, NiltComponentTheme{}, std::nullopt, {}, ImageEditorColorSamplerReadoutMode{},
                                ImageEditorColorSamplerSampleSize{}, ImageEditorColorSamplerSource{}, false);
        const QByteArray bytes = project ? project->encodedData().value_or(QByteArray()) : QByteArray();
        QFile out(path);
        if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            state.SkipWithError("could not write the project");
            return;
        }
        out.close();
        document = {};
        // The window's own document is taken as saved, so the open replaces
        // it without asking.
        recordSavedBaseline(editor.model);
        StrokeWindow::longestTurnFor(300);
        ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
        NiltExternalDocumentOpenCoordinator::shared().open(QUrl::fromLocalFile(path));
        QElapsedTimer waited;
        waited.start();
        while (editor.model.document.get().layers.size() <= std::size_t(small)) {
            if (waited.elapsed() > 600'000) {
                state.SkipWithError("the project did not open");
                return;
            }
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        // Opening hands the user the move tool; the strokes are the brush's.
        editor.model.tool.selectedTool = ImageEditorTool::brush;
    } else {
        editor.model.document = std::move(document);
    }
    // What follows the arrival (its composite, the saved baseline, the
    // check for unsaved changes) runs as it would while the user reaches
    // for the pen.
    StrokeWindow::longestTurnFor(3000);
    ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
    StrokeWindow::longestTurnFor(300);
    StrokeTurn release;
    StrokeTurn afterRelease;
    StrokeTurn firstRelease;
    long grown = 0;
    long grownAfterFirst = 0;
    std::int64_t kept = 0;
    std::int64_t keptAfterFirstStroke = 0;
    std::int64_t copies = 0;
    std::int64_t madeHere = 0;
    std::int64_t firstTextBytes = 0;
    std::int64_t laterTextBytes = 0;
    std::int64_t laterEncodings = 0;
    for (auto _ : state) {
        long afterFirst = 0;
        std::int64_t keptAfterFirst = 0;
        std::int64_t textAfterFirst = 0;
        std::int64_t encodingsAfterFirst = 0;
        const std::int64_t textBefore = ImageEditorProjectEncoding::textBytesWritten();
        const long before = bench::residentBytes();
        const std::int64_t keptBefore = retainedBytes();
        const std::int64_t copiesBefore = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
        const std::int64_t madeBefore = largeBufferBytesMadeOnMainThread();
        for (int i = 0; i < 20; ++i) {
            const QPointF at(200 + 80 * (i % 5), 200 + 90 * (i / 5 % 4));
            editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
            for (int step = 1; step <= 5; ++step) {
                editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at + QPointF(5 * step, 0));
                StrokeWindow::longestTurnFor(0);
            }
            const StrokeTurn released =
                editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at + QPointF(25, 0));
            release.take(released);
            if (i == 0)
                firstRelease = released;
            afterRelease.take(StrokeWindow::longestTurnFor(300));
            if (i == 0) {
                afterFirst = bench::residentBytes();
                keptAfterFirst = retainedBytes();
                // The first stroke's check is its own, not the later ones'.
                ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
                textAfterFirst = ImageEditorProjectEncoding::textBytesWritten();
                encodingsAfterFirst = ImageEditorProjectEncoding::encodingsBegun();
            }
        }
        StrokeWindow::longestTurnFor(300);
        grown = bench::residentBytes() - before;
        grownAfterFirst = bench::residentBytes() - afterFirst;
        ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
        firstTextBytes = textAfterFirst - textBefore;
        laterTextBytes = ImageEditorProjectEncoding::textBytesWritten() - textAfterFirst;
        laterEncodings = ImageEditorProjectEncoding::encodingsBegun() - encodingsAfterFirst;
        kept = retainedBytes() - keptBefore;
        keptAfterFirstStroke = retainedBytes() - keptAfterFirst;
        copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - copiesBefore;
        madeHere = largeBufferBytesMadeOnMainThread() - madeBefore;
    }
    state.counters["strokes_copying_the_layer"] = double(copies);
    state.counters["large_mib_made_here"] = double(madeHere) / (1 << 20);
    state.counters["first_release_cpu_ms"] = firstRelease.cpu;
    state.counters["release_ms"] = release.wall;
    state.counters["release_cpu_ms"] = release.cpu;
    state.counters["after_release_ms"] = afterRelease.wall;
    state.counters["after_release_cpu_ms"] = afterRelease.cpu;
    state.counters["resident_growth_mib"] = double(grown) / (1 << 20);
    state.counters["history_kib_per_stroke"] = double(kept) / 1024 / 20;
    // The first stroke's growth holds what is made once per document (the
    // saved baseline made in full at the first check for unsaved changes,
    // the canvas's pictures): each later stroke's is what a step costs.
    state.counters["later_growth_kib_per_stroke"] = double(grownAfterFirst) / 1024 / 19;
    state.counters["later_history_kib_per_stroke"] = double(keptAfterFirstStroke) / 1024 / 19;
    // The project text written for the checks for unsaved changes (and
    // anything else that encodes): the first stroke's, and a later one's.
    state.counters["first_stroke_encoded_kib"] = double(firstTextBytes) / 1024;
    state.counters["later_encoded_kib_per_stroke"] = double(laterTextBytes) / 1024 / 19;
    state.counters["later_encodings_per_stroke"] = double(laterEncodings) / 19;
}
BENCHMARK(BM_WindowStrokesAboveManyLayers)
    ->ArgNames({"small", "opened"})
    ->Args({10, 0})
    ->Args({10000, 0})
    ->Args({10, 1})
    ->Args({10000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Twenty short strokes each begun a turn or two after the one before ends,
// while the window's check for unsaved changes of the edit before may still
// hold a copy of the document: how many of them found the layer's bitmap
// shared and copied it whole (64 MiB) before painting.
void BM_WindowStrokesSoonAfterAnEdit(benchmark::State& state)
{
    StrokeWindow editor(10, 25);
    StrokeWindow::longestTurnFor(300);
    std::int64_t copies = 0;
    for (auto _ : state) {
        const std::int64_t before = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
        for (int i = 0; i < 20; ++i) {
            smallWindowStroke(editor, i);
            StrokeWindow::longestTurnFor(0);
            StrokeWindow::longestTurnFor(0);
        }
        copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - before;
        StrokeWindow::longestTurnFor(300);
    }
    state.counters["strokes_copying_the_layer"] = double(copies);
}
BENCHMARK(BM_WindowStrokesSoonAfterAnEdit)->Iterations(3)->Unit(benchmark::kMillisecond);

// A stroke on each layer of a 4096 × 4096 project of four layers, one after
// another, right after the project was saved (`opened` 0) or opened from the
// file just saved (1): the longest turn of a press and during a stroke, how
// many strokes found their layer's bitmap shared (with the saved baseline,
// say) and copied it whole before painting, and what the window grew by.
void BM_WindowStrokeEachLayerAfterSaveOrOpen(benchmark::State& state)
{
    constexpr int layers = 4;
    StrokeWindow editor(layers, 40);
    const bool opened = state.range(0) != 0;
    const QUrl file = QUrl::fromLocalFile(editor.dir.filePath(QStringLiteral("strokes.niltproject")));
    StrokeWindow::longestTurnFor(300);
    StrokeTurn press;
    StrokeTurn during;
    std::int64_t copies = 0;
    long grown = std::numeric_limits<long>::min();
    std::int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool saved = false;
        writeProject(
            editor.model, file, {}, [](const QUrl&) {}, [&](bool done) { saved = done; });
        while (!saved)
            StrokeWindow::longestTurnFor(10);
        if (opened) {
            QFile read(file.toLocalFile());
            if (!read.open(QIODevice::ReadOnly) || !openProjectFile(editor.model, read.readAll(), file)) {
                state.SkipWithError("the project did not open");
                return;
            }
            // Opening hands the user the move tool; the strokes are the brush's.
            editor.model.tool.selectedTool = ImageEditorTool::brush;
        }
        // The window's own follow-up (its check for unsaved changes) runs
        // as it would while the user reaches for the pen.
        StrokeWindow::longestTurnFor(300);
        state.ResumeTiming();
        const long before = bench::residentBytes();
        const std::int64_t keptBefore = retainedBytes();
        const std::int64_t copiesBefore = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
        for (int layer = 0; layer < layers; ++layer) {
            editor.model.document.modify([layer](ImageEditorDocument& document) {
                const auto id = document.layers[std::size_t(layer)].id;
                document.selectedLayerID = id;
                document.selectedLayerIDs = {id};
            });
            StrokeWindow::longestTurnFor(0);
            press.take(editor.send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, wavePoint(layer, 0))
                       + StrokeWindow::longestTurnFor(0));
            for (int i = 1; i <= 60; ++i) {
                during.take(editor.send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, wavePoint(layer, i / 60.0)));
                during.take(StrokeWindow::longestTurnFor(0));
            }
            editor.send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, wavePoint(layer, 1));
            StrokeWindow::longestTurnFor(100);
        }
        copies = std::max(copies, ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - copiesBefore);
        StrokeWindow::longestTurnFor(300);
        // The most of any round: a later one may reuse what an earlier freed.
        const long roundGrowth = bench::residentBytes() - before;
        if (roundGrowth > grown) {
            grown = roundGrowth;
            kept = retainedBytes() - keptBefore;
        }
    }
    state.counters["press_ms"] = press.wall;
    state.counters["press_cpu_ms"] = press.cpu;
    state.counters["during_ms"] = during.wall;
    state.counters["during_cpu_ms"] = during.cpu;
    state.counters["strokes_copying_the_layer"] = double(copies);
    state.counters["resident_growth_mib"] = double(grown) / (1 << 20);
    state.counters["history_mib"] = double(kept) / (1 << 20);
}
BENCHMARK(BM_WindowStrokeEachLayerAfterSaveOrOpen)
    ->ArgNames({"opened"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
