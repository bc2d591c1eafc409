// The view model's shared machinery on a 20-layer 4096 x 4096 document: an
// undo step after a change to one layer, undo and redo, the document change
// handler, and repeated reads of the ready text and the cached composite.
// "bytesPerStep" counts the bitmap and tile bytes a step adds to everything
// undo and history keep: the tiles the change touched (a pixel here), not
// the layer (64 MiB) nor the document (1.25 GiB). The commit compares the
// changed layer with the step before it, as a stroke that says nothing of
// where it wrote is compared.

#include "LargeDocumentEditor.h"
#include "ResidentBytes.h"
#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "document/ImageEditorRetainedMemory.h"
#include "editor/ImageEditorViewModel.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "filters/ImageEditorFilterSelection.h"
#include "paint/ImageEditorCloneSourceSlots.h"
#include "paint/ImageEditorCloneStampCommit.h"
#include "paint/ImageEditorHealingCommit.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/ImageEditorRetouchStrokeCommits.h"
#include "selection/ImageEditorQuickMask.h"
#include "selection/ImageEditorSelectionFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <set>

namespace nilt {
namespace {

constexpr int side = bench::LargeDocumentEditor::side;
constexpr int layerCount = 20;

struct Editor : bench::LargeDocumentEditor {
    explicit Editor(int layers = layerCount) : LargeDocumentEditor(layers) {}

    // The layer at `index` selected for small edits, with a 25 px brush.
    void selectLayerForSmallEdits(std::size_t index = 4) const
    {
        viewModel->document.modify([&](ImageEditorDocument& document) {
            document.selectedLayerID = document.layers[index].id;
            document.selectedLayerIDs = {document.layers[index].id};
        });
        selectBrush();
    }

    // The `i`-th of twenty places small edits are spread over.
    static QPointF smallEditPlace(int i) { return {300.0 + 173 * (i % 5), 300.0 + 211 * (i / 5)}; }

    // A painted copy of one layer, as a brush stroke would store it.
    QImage strokeOf(int index) const
    {
        QImage pixels = viewModel->document.get().layers[std::size_t(index)].image.bitmap.copy();
        pixels.setPixelColor(index, index, Qt::black);
        return pixels;
    }

    void commitStroke(int index, QImage pixels)
    {
        viewModel->recordUndoStep();
        viewModel->document.modify([&](ImageEditorDocument& document) {
            document.layers.edit(std::size_t(index)).image = PlatformImage(std::move(pixels));
        });
        viewModel->appendHistoryEntry(QStringLiteral("Brush"));
    }

    // Bytes of the distinct bitmaps held by the document and, whole, by the
    // undo and redo stacks and the stored history documents, with the tiles
    // the history copied. A retained bitmap held whole comes back as the same
    // bitmap every time; one held as tiles is made anew, and counts by its
    // tiles alone.
    qint64 keptBitmapBytes() const
    {
        std::set<const uchar*> seen;
        qint64 bytes = retainedTileBytes();
        const auto collect = [&](const ImageEditorDocument& document) {
            for (const ImageEditorLayer& layer : document.layers) {
                const QImage& bitmap = layer.image.bitmap;
                if (seen.insert(bitmap.constBits()).second)
                    bytes += bitmap.sizeInBytes();
            }
        };
        const auto collectWhole = [&](const ImageEditorRetainedDocument& retained) {
            const ImageEditorDocument first = retained.document();
            const ImageEditorDocument second = retained.document();
            for (std::size_t i = 0; i < first.layers.size(); ++i) {
                const QImage& bitmap = first.layers[i].image.bitmap;
                if (bitmap.constBits() == second.layers[i].image.bitmap.constBits()
                    && seen.insert(bitmap.constBits()).second)
                    bytes += bitmap.sizeInBytes();
            }
        };
        collect(viewModel->document.get());
        for (const ImageEditorRetainedDocument& document : viewModel->undoStack)
            collectWhole(document);
        for (const ImageEditorRetainedDocument& document : viewModel->redoStack)
            collectWhole(document);
        for (const auto& [id, document] : viewModel->historySnapshots)
            collectWhole(document);
        return bytes;
    }
};

void BM_UndoStepAfterOneLayerChange(benchmark::State& state)
{
    Editor editor;
    const qint64 before = editor.keptBitmapBytes();
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QImage stroke = editor.strokeOf(7);
        state.ResumeTiming();
        editor.commitStroke(7, std::move(stroke));
        ++steps;
    }
    state.counters["bytesPerStep"] = double(editor.keptBitmapBytes() - before) / steps;
    state.counters["layerBytes"] = double(side) * side * 4;
}
// Every step builds a new 64 MiB layer, so the count stays small.
BENCHMARK(BM_UndoStepAfterOneLayerChange)->Iterations(8)->Unit(benchmark::kMicrosecond);

void BM_UndoThenRedo(benchmark::State& state)
{
    Editor editor;
    editor.commitStroke(3, editor.strokeOf(3));
    editor.commitStroke(11, editor.strokeOf(11));
    const qint64 before = editor.keptBitmapBytes();
    for (auto _ : state) {
        editor.viewModel->undo();
        editor.viewModel->redo();
    }
    state.counters["bytesAdded"] = double(editor.keptBitmapBytes() - before);
}
BENCHMARK(BM_UndoThenRedo)->Unit(benchmark::kMicrosecond);

// Undo and then redo of a small brush stroke (about 50 x 25 pixels) on one
// layer of a 4096 x 4096 document of four layers, each in a turn of the
// event loop of its own as a user's key presses are: what restoring a layer
// costs. The stroke and the turns between the steps are not timed; the
// counters give each step's mean, and the mean of the turn after it (where
// the history settles what the step let go).
void BM_UndoAndRedoOfASmallStroke(benchmark::State& state)
{
    Editor editor(4);
    ImageEditorViewModel& model = *editor.viewModel;
    editor.selectLayerForSmallEdits(2);
    double undoMs = 0;
    double redoMs = 0;
    double turnMs = 0;
    int rounds = 0;
    QElapsedTimer timer;
    const auto timed = [&](double& total, const auto& step) {
        timer.start();
        step();
        total += double(timer.nsecsElapsed()) / 1e6;
    };
    const auto turn = [] { QCoreApplication::processEvents(); };
    for (auto _ : state) {
        state.PauseTiming();
        const QPointF at(100 + 60 * (rounds % 50), 200);
        commitPaintStroke(model, Editor::shortStroke(at), ImageEditorPaintStrokeTool::brush);
        turn();
        state.ResumeTiming();
        timed(undoMs, [&] { model.undo(); });
        timed(turnMs, turn);
        timed(redoMs, [&] { model.redo(); });
        timed(turnMs, turn);
        ++rounds;
    }
    state.counters["undoMs"] = undoMs / rounds;
    state.counters["redoMs"] = redoMs / rounds;
    state.counters["turnMs"] = turnMs / (2 * rounds);
}
BENCHMARK(BM_UndoAndRedoOfASmallStroke)->Iterations(20)->Unit(benchmark::kMillisecond);

// Twenty small edits (brush strokes of about 50 x 25 pixels on the layer,
// its mask or the quick mask, retouch strokes of the same size, or fills of
// a 50 x 25 selection, or noise added in it by the filter, or the selection
// inverted by the adjustment) at different places of one layer of a
// 4096 x 4096 document of ten layers made in this process, so the first
// edit changes the layer as made: what they add to the resident memory once
// the history has settled, against 64 MiB a copy of the layer would take.
// The edits are timed as a whole.
void BM_TwentySmallEditsResidentGrowth(benchmark::State& state)
{
    // 0 strokes, 1 fills, 2 filters, 3 adjustments, 4 strokes on the quick
    // mask, 5 strokes on the layer's mask, 6 dodge, 7 blur, 8 smudge, 9 clone
    // stamp, 10 healing brush (from a source), 11 spot healing strokes, 12
    // clone stamp, 13 healing brush (from a source) and 14 smudge strokes
    // sampling all layers, 15 smudge strokes painting with the finger
    const std::int64_t edit = state.range(0);
    long grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Editor editor(10);
        ImageEditorViewModel& model = *editor.viewModel;
        editor.selectLayerForSmallEdits();
        if (edit == 4)
            toggleQuickMask(model);
        if (edit >= 9)
            setCloneSource(model, QPointF(2000, 2000));
        if (edit == 10 || edit == 13) {
            setHealingSource(model, QPointF(2000, 2000));
            model.colors.healingBrushMode = ImageEditorHealingBrushMode::source;
        }
        if (edit == 11)
            model.colors.healingBrushMode = ImageEditorHealingBrushMode::spot;
        if (edit == 12)
            model.colors.cloneStampSampleSource = ImageEditorCloneSampleSource::allVisible;
        if (edit == 13)
            model.colors.healingBrushSampleSource = ImageEditorCloneSampleSource::allVisible;
        if (edit == 14)
            model.brush.smudgeSampleAllLayersEnabled = true;
        if (edit == 15)
            model.brush.smudgeFingerPaintingEnabled = true;
        if (edit == 5) {
            model.document.modify([](ImageEditorDocument& document) {
                // As the window makes a mask: white in the working format.
                QImage mask(side, side, workingFormat);
                mask.fill(Qt::white);
                document.layers.edit(4).setMask(PlatformImage(mask));
            });
            model.readouts.isEditingLayerMask = true;
        }
        QCoreApplication::processEvents();
        const long before = bench::residentBytes();
        const std::int64_t retainedBefore = retainedBytes();
        state.ResumeTiming();
        for (int i = 0; i < 20; ++i) {
            const QPointF at = Editor::smallEditPlace(i);
            if (edit > 0 && edit < 4) {
                model.document.modify([&](ImageEditorDocument& document) {
                    document.selection = ImageEditorSelection::fromRect(QRectF(at, QSizeF(50, 25)));
                });
                if (edit == 1) {
                    fillSelectionWithForegroundColor(model);
                } else if (edit == 2) {
                    selectFilter(model, ImageEditorFilter::addNoise);
                    applySelectedFilter(model);
                } else {
                    selectAdjustment(model, ImageEditorAdjustment::invert);
                    applySelectedAdjustment(model);
                }
            } else if (edit >= 6) {
                const std::vector<ImageEditorBrushStrokeSample> samples = Editor::shortStroke(at);
                if (edit == 6)
                    applyDodgeBurnStroke(model, samples, false);
                else if (edit == 7)
                    applyBlurStroke(model, samples);
                else if (edit == 8 || edit == 14 || edit == 15)
                    applySmudgeStroke(model, samples);
                else if (edit == 9 || edit == 12)
                    applyCloneStampStroke(model, samples);
                else
                    applyHealingStroke(model, samples);
            } else {
                commitPaintStroke(model, Editor::shortStroke(at), ImageEditorPaintStrokeTool::brush);
            }
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        grown = bench::residentBytes() - before;
        state.counters["undo_steps"] = double(model.undoStack.size());
        // What the history alone keeps: tiles, and bitmaps nothing else holds.
        state.counters["retained_growth_mib"] = double(retainedBytes() - retainedBefore) / (1 << 20);
        state.ResumeTiming();
    }
    state.counters["resident_growth_mib"] = double(grown) / (1 << 20);
}
BENCHMARK(BM_TwentySmallEditsResidentGrowth)
    ->ArgName("edit")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6)
    ->Arg(7)
    ->Arg(8)
    ->Arg(9)
    ->Arg(10)
    ->Arg(11)
    ->Arg(12)
    ->Arg(13)
    ->Arg(14)
    ->Arg(15)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Twenty small brush strokes on one layer of a 4096 x 4096 document of ten
// layers, then ten of them undone, each in a turn of its own: what the undo
// adds to the resident memory once the history has settled, against 64 MiB
// a copy of the layer would take. The undos are timed as a whole.
void BM_TenUndosOfSmallStrokesResidentGrowth(benchmark::State& state)
{
    long grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Editor editor(10);
        ImageEditorViewModel& model = *editor.viewModel;
        editor.selectLayerForSmallEdits();
        QCoreApplication::processEvents();
        for (int i = 0; i < 20; ++i) {
            const QPointF at = Editor::smallEditPlace(i);
            commitPaintStroke(model, Editor::shortStroke(at), ImageEditorPaintStrokeTool::brush);
            QCoreApplication::processEvents();
        }
        const long before = bench::residentBytes();
        const std::int64_t retainedBefore = retainedBytes();
        state.ResumeTiming();
        for (int i = 0; i < 10; ++i) {
            model.undo();
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        grown = bench::residentBytes() - before;
        state.counters["retained_growth_mib"] = double(retainedBytes() - retainedBefore) / (1 << 20);
        state.ResumeTiming();
    }
    state.counters["resident_growth_mib"] = double(grown) / (1 << 20);
}
BENCHMARK(BM_TenUndosOfSmallStrokesResidentGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DocumentChangeHandler(benchmark::State& state)
{
    Editor editor;
    double opacity = 0;
    for (auto _ : state) {
        opacity = opacity > 0.9 ? 0 : opacity + 0.01;
        editor.viewModel->document.modify(
            [&](ImageEditorDocument& document) { document.layers.edit(5).opacity = opacity; });
    }
}
BENCHMARK(BM_DocumentChangeHandler)->Unit(benchmark::kMicrosecond);

void BM_ReadyTextRepeated(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state) {
        editor.viewModel->resetStatusToReady();
        benchmark::DoNotOptimize(editor.viewModel->workspace.statusText.get());
    }
}
BENCHMARK(BM_ReadyTextRepeated);

void BM_CachedCompositeRepeatedRead(benchmark::State& state)
{
    Editor editor;
    editor.viewModel->document.modify([](ImageEditorDocument& document) { document.sourceName = QStringLiteral("x"); });
    benchmark::DoNotOptimize(editor.viewModel->currentImage()); // the one render
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.viewModel->currentImage());
}
BENCHMARK(BM_CachedCompositeRepeatedRead);

} // namespace
} // namespace nilt
