// What a user feels of adjustment layers over a photo in a real editor
// window: a 4000 × 3488 photo under twenty adjustment layers, fitted in the
// window. One round adds an adjustment layer from the Filter menu (with its
// undo and redo), hides and shows it by its eye, and edits its amount and
// updates it; each action is timed with the turns after it until the
// composite it asks for has landed and the window is idle, as the longest
// turn in wall and in main-thread CPU time. One frame at 60 Hz is 16.7 ms.
// `freed_here_kib` counts the bytes of the large buffers (above 256 KiB)
// our image helpers made that the window's thread gave back to the system
// over the rounds, `heap_blocks_freed_here` and `heap_freed_here_kib` every
// heap block that large it freed, whoever made it: each is an unmap that
// waits on the process's memory lock while workers fault fresh pages in,
// whatever the window's own work.

#include "LargeCanvasActions.h"
#include "WindowThreadFrees.h"

#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "platform/LargeImageBuffer.h"

#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace nilt {
namespace {

struct AdjustmentsWindow : bench::LargeCanvasActions<AdjustmentsWindow> {
    static constexpr QSize photoSize{4000, 3488};
    static constexpr int adjustments = 20;

    AdjustmentsWindow() : LargeCanvasActions(1)
    {
        ImageEditorDocument document = model.document.get();
        document.canvasSize = QSizeF(photoSize);
        // Rows of colour that vary, so no composite is one flat fill.
        QImage pixels(photoSize, workingFormat);
        for (int y = 0; y < photoSize.height(); ++y) {
            auto* row = reinterpret_cast<quint32*>(pixels.scanLine(y));
            for (int x = 0; x < photoSize.width(); ++x)
                row[x] = qToBigEndian(quint32(0x305080ff) + quint32((x + y) % 64) * 0x010100);
        }
        ImageEditorLayer photo = ImageEditorLayer::make(QStringLiteral("Photo"), QSizeF(photoSize));
        photo.image = PlatformImage(std::move(pixels));
        ImageEditorDocumentLayers layers;
        layers.push_back(std::move(photo));
        document.layers = std::move(layers);
        document.selectedLayerID = document.layers[0].id;
        document.selectedLayerIDs = {document.layers[0].id};
        model.document = std::move(document);
        settle(300);
        zoomToFitOnScreen(model);
        settle(300);
        for (int i = 0; i < adjustments; ++i) {
            triggered("imageEditor.menu.filter.layerAdjustmentNew");
            settle(50);
        }
        settle(1000);
        expect(model.document.get().layers.size() == std::size_t(adjustments + 1),
               "the adjustment layers were not added");
    }

    void round()
    {
        const std::size_t steps = undoSteps();
        const std::size_t count = document().layers.size();
        actUndoRedo("add", [&] { triggered("imageEditor.menu.filter.layerAdjustmentNew"); });
        expect(document().layers.size() == count + 1, "the adjustment layer was not added");
        const QUuid added = document().layers.back().id;
        act("hide", [&] { toggleLayerVisibility(model, added, false); });
        act("show", [&] { toggleLayerVisibility(model, added, false); });
        model.adjustmentControls.adjustmentValue = model.adjustmentControls.adjustmentValue.get() + 12;
        settle(100);
        const std::size_t beforeEdit = undoSteps();
        // As the menu item runs it (its availability is refreshed as the
        // menu opens).
        act("edit", [&] { updateAdjustmentLayer(model); });
        expect(undoSteps() == beforeEdit + 1, "the adjustment layer was not updated");
        // Back to the twenty, untimed, for the next round.
        while (undoSteps() > steps && failure.empty()) {
            triggered("imageEditor.action.undo");
            settle(100);
        }
        expect(document().layers.size() == count, "the round's steps were not undone");
    }
};

void BM_WindowAdjustmentLayerTurns(benchmark::State& state)
{
    AdjustmentsWindow editor;
    if (!editor.failure.empty()) {
        state.SkipWithError(editor.failure.c_str());
        return;
    }
    const std::int64_t freedBefore = largeBufferBytesFreedOnMainThread();
    bench::countFreesOnThisThread();
    const bench::WindowThreadFrees heapBefore = bench::windowThreadFrees();
    bench::startCounting();
    bench::runRoundsAndReport(state, editor, [&] { editor.round(); });
    bench::stopCounting();
    const bench::WindowThreadFrees heapAfter = bench::windowThreadFrees();
    state.counters["freed_here_kib"] = double(largeBufferBytesFreedOnMainThread() - freedBefore) / 1024;
    state.counters["heap_blocks_freed_here"] = double(heapAfter.blocks - heapBefore.blocks);
    state.counters["heap_freed_here_kib"] = double(heapAfter.bytes - heapBefore.bytes) / 1024;
}
BENCHMARK(BM_WindowAdjustmentLayerTurns)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
