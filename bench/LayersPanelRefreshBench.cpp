// The layers panel's list on a 500-layer document: one refresh after a
// publish that changed a single layer's opacity, and one after a selection
// change (every row's background changes, no picture does). Rows are
// reused by id, so neither rebuilds widgets or redraws thumbnails.
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/workspace/ImageEditorView.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace nilt {
namespace {

struct PanelRig {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    std::shared_ptr<ImageEditorViewModel> viewModel;
    std::unique_ptr<ImageEditorView> editorView;
    std::unique_ptr<ImageEditorLayerList> list;

    explicit PanelRig(int layerCount)
    {
        QImage image(256, 256, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::gray);
        viewModel = ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(image), defaults);
        ImageEditorDocument document = viewModel->document.get();
        for (int i = 0; i < layerCount; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(256, 256));
            layer.image = PlatformImage(QSizeF(256, 256), image);
            document.layers.push_back(std::move(layer));
        }
        viewModel->document = std::move(document);
        editorView = std::make_unique<ImageEditorView>(viewModel, defaults);
        list = std::make_unique<ImageEditorLayerList>(*editorView);
        list->refresh();
    }
};

void BM_LayersPanelRefreshAfterOneLayerChanged(benchmark::State& state)
{
    PanelRig rig(int(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        // The document's own edit is the model's cost, not the panel's.
        state.PauseTiming();
        ImageEditorDocument document = rig.viewModel->document.get();
        document.layers.edit(document.layers.size() / 2).opacity = (++step % 2) ? 0.5 : 1.0;
        rig.viewModel->document = std::move(document);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        rig.list->refresh();
        // The window's event loop drains what a refresh posts; without it the
        // queue grows and every later refresh pays for scanning it.
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_LayersPanelRefreshAfterOneLayerChanged)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LayersPanelRefreshAfterSelectionChange(benchmark::State& state)
{
    PanelRig rig(int(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImageEditorDocument document = rig.viewModel->document.get();
        const ImageEditorLayer& layer = document.layers[std::size_t(++step) % document.layers.size()];
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        rig.viewModel->document = std::move(document);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        rig.list->refresh();
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_LayersPanelRefreshAfterSelectionChange)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
