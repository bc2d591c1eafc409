// What a user feels of each panel's first opening in a real editor window:
// the longest turn of the event loop on the click or command that opens it
// and over the turns after it until idle (wall and main-thread CPU time; the
// host is shared, so the CPU times are what compare). The dock's sections are
// opened by a click on their header (Properties, Navigator, History, Filters),
// the others through the Window menu (Hotspots, Slices, the Channels and
// Layer Comps tabs, the brush presets). Properties opens first, while the
// parts its window leaves for idle moments are still to make, as a user who
// opens it just after the window comes up finds it (`properties_first`);
// `properties_idle` opens it in a second window whose idle moments have made
// them; `properties_again` closes it and opens it again.
//
// document 0: a 4096 × 4096 document of ten full-canvas layers; 1: 10,000
// one-pixel layers on a small canvas, the top one selected.
// NILT_BENCH_TRACE_TURNS_MS=N prints each action's name and its turns over
// N ms of CPU with their monotonic clock start, to find them in a profile.

#include "LargeCanvasActions.h"
#include "ManyLayersFile.h"

#include "editor/work/ImageEditorWorkerPools.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/EditorDockDisclosure.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QThreadPool>

#include <string>

namespace nilt {
namespace {

using DockSection = ImageEditorRightDockColumn::Section;
constexpr int manyLayers = 10'000;

struct PanelOpeningWindow : bench::LargeCanvasActions<PanelOpeningWindow> {
    // The large canvas's layers, or the many small ones in their place.
    explicit PanelOpeningWindow(bool manyLayerProject) : LargeCanvasActions(manyLayerProject ? 1 : 10)
    {
        if (manyLayerProject)
            openManyLayers();
        // The right dock mounts a moment after the window shows.
        QElapsedTimer waited;
        waited.start();
        while (!(dock() && dock()->isVisible()) && waited.elapsed() < 10'000)
            busyTurnsFor(10);
        busyTurnsFor(200);
    }

    // Turns without saying the loop is about to wait, so the parts left for
    // idle moments stay unmade.
    static void busyTurnsFor(int ms)
    {
        QElapsedTimer busy;
        busy.start();
        do
            QApplication::processEvents(QEventLoop::AllEvents);
        while (busy.elapsed() < ms);
    }

    void openManyLayers()
    {
        ImageEditorDocument many = bench::manyOnePixelLayers(manyLayers);
        many.selectedLayerID = many.layers.back().id;
        many.selectedLayerIDs = {many.layers.back().id};
        model.document = std::move(many);
        busyTurnsFor(2000);
        ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
        busyTurnsFor(200);
    }

    ImageEditorRightDockColumn* dock() const
    {
        return window.workspace().editorView()->rootLayout()->rightDockColumn();
    }

    void triggered(const char* id)
    {
        QMenu* menu = window.findChild<QMenu*>(QStringLiteral("imageEditor.menu.window"));
        if (menu)
            emit menu->aboutToShow();
        QAction* action = window.findChild<QAction*>(QString::fromLatin1(id));
        if (menu)
            emit menu->aboutToHide();
        if (!action || !action->isEnabled()) {
            expect(false, std::string("no enabled ") + id);
            return;
        }
        action->trigger();
    }

    void openSection(const std::string& name, DockSection section)
    {
        ImageEditorRightDockColumn* column = dock();
        EditorDockDisclosure* disclosure = column ? column->section(section) : nullptr;
        expect(disclosure && disclosure->isVisible(), "no dock section for " + name);
        if (!disclosure || !disclosure->isVisible())
            return;
        expect(!disclosure->header()->isExpanded(), name + " was open already");
        act(name, [&] { QTest::mouseClick(disclosure->header(), Qt::LeftButton); });
        expect(disclosure->content()->isVisible(), name + " did not open");
        if (section == DockSection::properties)
            expect(column->propertiesInspector()->sectionsToOpen() == 0, name + " left sections unopened");
    }

    void round()
    {
        openSection("properties_first", DockSection::properties);
        settle(300);
        openSection("navigator", DockSection::navigator);
        openSection("history", DockSection::history);
        openSection("filters", DockSection::filters);
        act("hotspots", [&] { triggered("imageEditor.action.hotspotsShowPanel"); });
        act("slices", [&] { triggered("imageEditor.action.slicesShowPanel"); });
        act("channels_tab", [&] { triggered("imageEditor.action.channelsShowPanel"); });
        act("comps_tab", [&] { triggered("imageEditor.action.layerCompsShowPanel"); });
        act("layers_tab", [&] { triggered("imageEditor.action.layersShowPanel"); });
        act("brush_presets", [&] { triggered("imageEditor.action.brushesShowPanel"); });
        model.documentLevel.isBrushPresetManagerPresented = false;
        settle(300);
        // Closed and opened again, every section made and open.
        QTest::mouseClick(dock()->section(DockSection::properties)->header(), Qt::LeftButton);
        settle(300);
        openSection("properties_again", DockSection::properties);
    }
};

void BM_WindowPanelOpeningTurns(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const bool many = state.range(0) != 0;
    bench::NamedActionTurns turns;
    for (auto _ : state) {
        {
            PanelOpeningWindow editor(many);
            if (editor.failure.empty())
                editor.round();
            for (auto& [name, turn] : editor.longest)
                turns.longest[name].take(turn);
            turns.expect(editor.failure.empty(), editor.failure);
        }
        {
            PanelOpeningWindow idle(many);
            idle.settle(3000);
            idle.openSection("properties_idle", DockSection::properties);
            for (auto& [name, turn] : idle.longest)
                turns.longest[name].take(turn);
            turns.expect(idle.failure.empty(), idle.failure);
        }
        if (!turns.failure.empty()) {
            state.SkipWithError(turns.failure.c_str());
            return;
        }
        ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
    }
    for (const auto& [name, turn] : turns.longest) {
        state.counters[name + "_ms"] = turn.wall;
        state.counters[name + "_cpu_ms"] = turn.cpu;
    }
}
BENCHMARK(BM_WindowPanelOpeningTurns)
    ->ArgNames({"document"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
