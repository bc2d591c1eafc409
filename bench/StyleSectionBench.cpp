// The layer style section against a frame: one refresh of every row with
// twenty layers selected (16 ms budget), and one stepper click on a
// document of twenty 4096 × 4096 layers, with the pixel bytes the click
// adds to the undo stack (undo copies share bitmaps: this should be 0).
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"
#include "ui/inspector/sections/ImageEditorLayerStyleSection.h"
#include "ui/inspector/sections/ImageEditorStyleRowWidgets.h"

#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <set>

namespace nilt {
namespace {

struct StyledEditor {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    ImageEditorViewModel::Pointer viewModel;

    explicit StyledEditor(int side)
        : viewModel(ImageEditorViewModel::makeShared(
            QStringLiteral("Bench"), ImageEditorViewModel::makeClearImage(QSizeF(side, side)), defaults))
    {
        ImageEditorDocument document = viewModel->document.get();
        QImage pixels(side, side, QImage::Format_RGBA8888_Premultiplied);
        pixels.fill(Qt::darkGray);
        // A group around the layers: the lock test walks the group chain.
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(side, side));
        const QUuid groupID = group.id;
        document.layers.push_back(std::move(group));
        for (int i = 0; i < 20; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(side, side));
            layer.image = PlatformImage(QSizeF(side, side), pixels);
            layer.groupID = groupID;
            // Alternate values so half the rows read as mixed.
            layer.style.edit().strokeEnabled = true;
            layer.style.edit().strokeWidth = 2 + i % 2;
            layer.style.edit().shadowEnabled = i % 3 == 0;
            document.selectedLayerIDs.insert(layer.id);
            document.selectedLayerID = layer.id;
            document.layers.push_back(std::move(layer));
        }
        viewModel->document = std::move(document);
    }
};

void BM_StyleSectionRefresh(benchmark::State& state)
{
    StyledEditor editor(64);
    std::unique_ptr<QWidget> section(buildLayerStyleSection(*editor.viewModel));
    const QList<ImageEditorStyleRowGroup*> groups = section->findChildren<ImageEditorStyleRowGroup*>();
    for (auto _ : state) {
        for (ImageEditorStyleRowGroup* group : groups)
            group->refresh();
    }
    state.counters["rows"] = double(section->findChildren<ImageEditorStyleStepperRow*>().size()
                                    + section->findChildren<ImageEditorStylePickerRow*>().size()
                                    + section->findChildren<ImageEditorStyleCheckBoxRow*>().size()
                                    + section->findChildren<ImageEditorStyleColorRow*>().size());
}
BENCHMARK(BM_StyleSectionRefresh)->Unit(benchmark::kMillisecond);

// Pixel bytes of the newest undo record that the current document does not
// share.
qint64 unsharedUndoPixelBytes(const ImageEditorViewModel& viewModel)
{
    if (viewModel.undoStack.empty())
        return 0;
    std::set<const uchar*> live;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers)
        live.insert(layer.image.bitmap.constBits());
    qint64 bytes = 0;
    const ImageEditorDocument recorded = viewModel.undoStack.back().document(viewModel.document.get());
    for (const ImageEditorLayer& layer : recorded.layers) {
        const QImage& image = layer.image.bitmap;
        if (!image.isNull() && !live.contains(image.constBits()))
            bytes += image.sizeInBytes();
    }
    return bytes;
}

void BM_StyleStepperClick(benchmark::State& state)
{
    StyledEditor editor(4096);
    std::unique_ptr<QWidget> section(buildLayerStyleSection(*editor.viewModel));
    ImageEditorStyleStepperRow* blur = nullptr;
    for (ImageEditorStyleStepperRow* row : section->findChildren<ImageEditorStyleStepperRow*>()) {
        if (row->objectName() == QLatin1String("image-editor-layer-style-shadow-blur"))
            blur = row;
    }
    qint64 bytes = 0;
    int direction = 1;
    for (auto _ : state) {
        blur->step(direction);
        state.PauseTiming();
        bytes += unsharedUndoPixelBytes(*editor.viewModel);
        // Back and forth within the range, so every click changes something.
        direction = -direction;
        state.ResumeTiming();
    }
    state.counters["undo_pixel_bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StyleStepperClick)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
