// What a screenful of layer rows costs to make: each row built, given its
// layer, laid out and polished under a shown column, then painted once, as
// a document shown anew asks. The rows go again outside the timing. Both
// make the same rows of the same layers (plain pixel layers with a small
// picture) at the same width.
//
// BM_LayersPanelScrollJump: the layers list of a 10,000-layer document,
// shown 300 x 700, jumps between two far places of its scroll range, and
// the turns that follow run until the rows around the view are made too.
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayerRow.h"
#include "ui/workspace/ImageEditorView.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace nilt {
namespace {

struct LayerRowsRig {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    std::shared_ptr<ImageEditorViewModel> viewModel;
    std::unique_ptr<ImageEditorView> editorView;
    // The column sits in a window as the list's does, so its layout's
    // size limits stay inside it.
    QWidget window;
    QWidget& column = *new QWidget(&window);
    QVBoxLayout* layout = nullptr;

    explicit LayerRowsRig(int layerCount)
    {
        QImage image(64, 64, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::gray);
        viewModel = ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(image), defaults);
        ImageEditorDocument document = viewModel->document.get();
        for (int i = 0; i < layerCount; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(64, 64));
            layer.image = PlatformImage(QSizeF(64, 64), image);
            document.layers.push_back(std::move(layer));
        }
        viewModel->document = std::move(document);
        editorView = std::make_unique<ImageEditorView>(viewModel, defaults);
        layout = new QVBoxLayout(&column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        window.resize(300, layerCount * 60);
        column.resize(300, layerCount * 60);
        window.show();
        QCoreApplication::sendPostedEvents();
    }

    std::vector<ImageEditorLayerRow*> make()
    {
        std::vector<ImageEditorLayerRow*> rows;
        for (const ImageEditorLayer& layer : viewModel->document.get().layers) {
            auto* row = new ImageEditorLayerRow(*editorView, layer.id, &column);
            row->apply({.layer = layer});
            layout->addWidget(row);
            row->show();
            rows.push_back(row);
        }
        layout->activate();
        QCoreApplication::sendPostedEvents();
        return rows;
    }
    static void drop(std::vector<ImageEditorLayerRow*>& rows)
    {
        for (ImageEditorLayerRow* row : rows)
            delete row;
        rows.clear();
        QCoreApplication::sendPostedEvents();
    }
};

void BM_LayerRowsMade(benchmark::State& state)
{
    LayerRowsRig rig(int(state.range(0)));
    for (auto _ : state) {
        std::vector<ImageEditorLayerRow*> rows = rig.make();
        state.PauseTiming();
        LayerRowsRig::drop(rows);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_LayerRowsMade)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_LayerRowsMadeAndPainted(benchmark::State& state)
{
    LayerRowsRig rig(int(state.range(0)));
    QImage target(rig.column.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::vector<ImageEditorLayerRow*> rows = rig.make();
        QPainter painter(&target);
        rig.column.render(&painter);
        painter.end();
        state.PauseTiming();
        LayerRowsRig::drop(rows);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayerRowsMadeAndPainted)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_LayersPanelScrollJump(benchmark::State& state)
{
    LayerRowsRig rig(int(state.range(0)));
    rig.window.hide();
    ImageEditorLayerList list(*rig.editorView);
    list.resize(300, 700);
    list.show();
    list.refresh();
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::processEvents();
    QScrollBar& bar = *list.verticalScrollBar();
    bool low = false;
    for (auto _ : state) {
        low = !low;
        bar.setValue(low ? bar.maximum() / 4 : bar.maximum() * 3 / 4);
        // The rows around the view follow two turns later.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
    state.counters["rows_built"] = double(list.builtRowCount());
}
BENCHMARK(BM_LayersPanelScrollJump)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
