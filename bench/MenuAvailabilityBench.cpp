// What opening a menu costs: every row's availability read on a document of
// 500 or 10,000 layers with a large irregular selection, against the 16 ms of
// a frame (the main thread's CPU time beside the wall time: the host is
// shared); and the one check a shortcut makes before it runs.
#include "EventLoopTurn.h"
#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"

#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <memory>
#include <vector>

namespace nilt {
namespace {

constexpr int canvasSide = 2048;

struct BenchContext : NiltCommandContext {
    ImageEditorViewModel* model = nullptr;
    ImageEditorViewModel* viewModel() const override { return model; }
};

// A ring with a hole, traced: an outline of thousands of points.
ImageEditorSelection irregularSelection(int side)
{
    std::vector<std::uint8_t> alpha(std::size_t(side) * std::size_t(side), 0);
    const double centre = side / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = (y + 0.5 - centre) * (1.0 + 0.2 * ((x / 37) % 2));
            const double d2 = dx * dx + dy * dy;
            const bool inHole = d2 < side * side * 0.04 && d2 >= side * side * 0.01;
            alpha[std::size_t(y) * std::size_t(side) + std::size_t(x)] = d2 < side * side * 0.2 && !inHole ? 255 : 0;
        }
    }
    return ImageEditorSelection::fromRasterMask(ImageEditorSelectionMask{side, side, std::move(alpha)},
                                                QRectF(0, 0, side, side));
}

struct Editor {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    ImageEditorViewModel::Pointer viewModel = ImageEditorViewModel::makeShared(
        QStringLiteral("Bench"), ImageEditorViewModel::makeClearImage(QSizeF(canvasSide, canvasSide)), defaults);
    BenchContext context;

    explicit Editor(int layerCount = 500)
    {
        ImageEditorDocument document = viewModel->document.get();
        // Layers with pixels: the mask and transparency checks read them.
        QImage pixels(64, 64, QImage::Format_RGBA8888_Premultiplied);
        pixels.fill(Qt::darkGray);
        for (int i = 0; i < layerCount; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(64, 64));
            layer.image = PlatformImage(QSizeF(64, 64), pixels);
            layer.frame = QRectF((i * 37) % canvasSide, (i * 53) % canvasSide, 64, 64);
            document.layers.push_back(std::move(layer));
        }
        // Twenty selected layers: several rows ask about each of them.
        for (std::size_t i = document.layers.size() - 20; i < document.layers.size(); ++i)
            document.selectedLayerIDs.insert(document.layers[i].id);
        document.selectedLayerID = document.layers.back().id;
        document.selection = irregularSelection(canvasSide);
        viewModel->document = std::move(document);
        context.model = viewModel.get();
    }
};

int evaluate(const std::vector<NiltMenuItem>& items)
{
    int enabled = 0;
    for (const NiltMenuItem& item : items) {
        enabled += item.available() ? 1 : 0;
        enabled += evaluate(item.children);
    }
    return enabled;
}

// One opening: the menu built and every row read; its main-thread CPU time.
double timedMenuOpen(Editor& editor, NiltTopLevelMenu which)
{
    return bench::timedTurn([&] {
               const NiltMenu menu = buildTopLevelMenu(which, &editor.context);
               benchmark::DoNotOptimize(evaluate(menu.items));
           })
        .cpu;
}

void reportMenuCpu(benchmark::State& state, double cpuMs)
{
    state.counters["open_cpu_ms"] = cpuMs / double(state.iterations());
}

// Building one menu and reading every row, as opening it does.
void BM_MenuOpen(benchmark::State& state)
{
    Editor editor(int(state.range(1)));
    const auto which = NiltTopLevelMenu(state.range(0));
    double cpu = 0;
    for (auto _ : state)
        cpu += timedMenuOpen(editor, which);
    reportMenuCpu(state, cpu);
}
BENCHMARK(BM_MenuOpen)
    ->ArgsProduct({benchmark::CreateDenseRange(0, niltTopLevelMenuCount - 1, 1), {500, 10000}})
    ->Unit(benchmark::kMillisecond);

// The first opening after each edit (one layer moved by a pixel), when
// nothing remembered from the last opening may be reused as it was.
void BM_MenuFirstOpenAfterChange(benchmark::State& state)
{
    Editor editor(int(state.range(1)));
    const auto which = NiltTopLevelMenu(state.range(0));
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImageEditorDocument document = editor.viewModel->document.get();
        document.layers.editBack().frame.translate(1, 0);
        editor.viewModel->document = std::move(document);
        state.ResumeTiming();
        cpu += timedMenuOpen(editor, which);
    }
    reportMenuCpu(state, cpu);
}
BENCHMARK(BM_MenuFirstOpenAfterChange)
    ->ArgsProduct({benchmark::CreateDenseRange(0, niltTopLevelMenuCount - 1, 1), {500, 10000}})
    ->Unit(benchmark::kMillisecond);

// The Layer and Select menus' first opening after an edit that leaves the
// selected layer as it was (another layer moved by a pixel, recorded as the
// window records it), on a 4096 × 4096 canvas of ten layers whose selected
// one is an empty pixel layer, a text layer, a group (an empty and a small
// opaque layer) or a shape: what reading its pixels for the transparency
// rows costs.
void BM_LargeCanvasMenuFirstOpenAfterChange(benchmark::State& state)
{
    constexpr double side = 4096;
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    const ImageEditorViewModel::Pointer viewModel = ImageEditorViewModel::makeShared(
        QStringLiteral("Bench"), ImageEditorViewModel::makeClearImage(QSizeF(side, side)), defaults);
    BenchContext context;
    context.model = viewModel.get();
    ImageEditorDocument document = viewModel->document.get();
    QImage small(256, 256, workingFormat);
    small.fill(Qt::darkGray);
    for (int i = 0; i < 8; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint %1").arg(i), QSizeF(256, 256));
        layer.image = PlatformImage(QSizeF(256, 256), small);
        layer.frame = QRectF(300.0 * i, 300.0 * i, 256, 256);
        document.layers.push_back(std::move(layer));
    }
    ImageEditorLayer selected = ImageEditorLayer::make(QStringLiteral("Empty"), QSizeF(side, side));
    switch (state.range(1)) {
    case 1: {
        ImageEditorTextContent text;
        text.text = QStringLiteral("Headline");
        text.color = {1, 0, 0, 1};
        selected = ImageEditorLayer::text(QStringLiteral("Text"), text, 3000, 3000);
        break;
    }
    case 2: {
        selected = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(side, side));
        ImageEditorLayer empty = ImageEditorLayer::make(QStringLiteral("Empty"), QSizeF(side, side));
        empty.groupID = selected.id;
        ImageEditorLayer opaque = ImageEditorLayer::make(QStringLiteral("Dot"), QSizeF(256, 256));
        opaque.image = PlatformImage(QSizeF(256, 256), small);
        opaque.frame = QRectF(3800, 3800, 256, 256);
        opaque.groupID = selected.id;
        document.layers.push_back(std::move(empty));
        document.layers.push_back(std::move(opaque));
        break;
    }
    case 3: {
        ImageEditorShapeContent shape;
        shape.fillColor = {0, 0, 1, 1};
        selected = ImageEditorLayer::shape(QStringLiteral("Shape"), shape, QRectF(3000, 3000, 600, 400));
        break;
    }
    default:
        break;
    }
    document.selectedLayerID = selected.id;
    document.selectedLayerIDs = {selected.id};
    document.layers.push_back(std::move(selected));
    viewModel->document = std::move(document);
    const auto which = NiltTopLevelMenu(state.range(0));
    const auto openMenu = [&] {
        return bench::timedTurn([&] {
                   const NiltMenu menu = buildTopLevelMenu(which, &context);
                   benchmark::DoNotOptimize(evaluate(menu.items));
               })
            .cpu;
    };
    double cpu = 0;
    bool moved = false;
    for (auto _ : state) {
        state.PauseTiming();
        // The move and its undo by turns: the history stays one step long.
        // Selected 4 is the empty layer written instead (one pixel, outside
        // any edit): what reading all of it again costs.
        if (state.range(1) == 4) {
            ImageEditorDocument written = viewModel->document.get();
            written.layers.editBack().image.bitmap.setPixel(0, 0, 0);
            viewModel->document = std::move(written);
        } else if (moved) {
            viewModel->undo();
        } else {
            ImageEditorEdit edit(*viewModel);
            edit.document().layers.edit(0).frame.translate(1, 0);
            edit.commit(QStringLiteral("Move"));
        }
        moved = !moved;
        state.ResumeTiming();
        cpu += openMenu();
    }
    reportMenuCpu(state, cpu);
}
BENCHMARK(BM_LargeCanvasMenuFirstOpenAfterChange)
    ->ArgNames({"menu", "selected"})
    ->ArgsProduct({{int(NiltTopLevelMenu::layer), int(NiltTopLevelMenu::select)}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);

// A shortcut: its menu built again and its one row asked once (Ctrl+C in
// Edit, Ctrl+Alt+D in Select).
void BM_MenuShortcutCheck(benchmark::State& state)
{
    Editor editor;
    const auto [which, id] =
        state.range(0) == 0
            ? std::pair(NiltTopLevelMenu::edit, QStringLiteral("imageEditor.action.copySelectionClipboard"))
            : std::pair(NiltTopLevelMenu::select, QStringLiteral("imageEditor.action.featherSelection"));
    for (auto _ : state) {
        const NiltMenu menu = buildTopLevelMenu(which, &editor.context);
        benchmark::DoNotOptimize(findMenuItem(menu.items, id)->available());
    }
}
BENCHMARK(BM_MenuShortcutCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
