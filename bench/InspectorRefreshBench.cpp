// The properties inspector under a publish: one refresh of every shown
// section after a layer change with 20 of 200 layers selected, and the
// summary line alone, both against a 16 ms frame. Then the memory one
// transform stepper click adds to the undo history on 20 layers of
// 4096 × 4096: undo copies share bitmaps, so a click should add a document
// record, not pixels.
#include "ResidentBytes.h"
#include "document/figma/NiltFigmaLayerImport.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorTransformInspector.h"
#include "platform/PlatformImage.h"
#include "platform/UserDefaults.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/inspector/ImageEditorLayerValueSummary.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nilt {
namespace {

struct InspectorRig {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    std::shared_ptr<ImageEditorViewModel> viewModel;
    std::unique_ptr<ImageEditorView> editorView;
    std::unique_ptr<ImageEditorPropertiesInspector> inspector;

    InspectorRig(int layerCount, int selectedCount, int side)
    {
        QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::gray);
        viewModel = ImageEditorViewModel::makeShared(QStringLiteral("bench.png"), PlatformImage(image), defaults);
        ImageEditorDocument document = viewModel->document.get();
        document.selectedLayerIDs.clear();
        for (int i = 0; i < layerCount; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(side, side));
            // One bitmap shared by every layer keeps the 4096 × 4096 rig at
            // 64 MB; a click that copied pixels would still show as a
            // detached bitmap per layer.
            layer.image = PlatformImage(QSizeF(side, side), image);
            if (i >= layerCount - selectedCount) {
                document.selectedLayerIDs.insert(layer.id);
                document.selectedLayerID = layer.id;
            }
            document.layers.push_back(std::move(layer));
        }
        viewModel->document = std::move(document);
        editorView = std::make_unique<ImageEditorView>(viewModel, defaults);
        inspector = std::make_unique<ImageEditorPropertiesInspector>(*editorView);
        inspector->resize(384, 4000);
        inspector->show();
        QCoreApplication::sendPostedEvents();
        // Every section open, as the idle turns after its opening leave it.
        inspector->openThrough(ImageEditorPropertiesInspector::Section::documentTransform);
    }
};

// Each round gives the selected (last) layer new pixels, as a stroke or a
// fill leaves it, untimed, and times the inspector's refresh alone.
void refreshAfterEachPixelEdit(benchmark::State& state, InspectorRig& rig)
{
    const QImage pixels[] = {rig.viewModel->document.get().layers.back().image.bitmap.copy(),
                             rig.viewModel->document.get().layers.back().image.bitmap.copy()};
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImageEditorDocument document = rig.viewModel->document.get();
        document.layers.editBack().image.bitmap = pixels[++step % 2];
        rig.viewModel->document = std::move(document);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        rig.inspector->refresh();
        QCoreApplication::sendPostedEvents();
    }
}

void BM_InspectorRefreshAfterPublish(benchmark::State& state)
{
    InspectorRig rig(200, 20, 64);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImageEditorDocument document = rig.viewModel->document.get();
        document.layers.editBack().opacity = (++step % 2) ? 0.5 : 1.0;
        rig.viewModel->document = std::move(document);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        rig.inspector->refresh();
        QCoreApplication::sendPostedEvents();
    }
    state.counters["budget_ms"] = 16;
}
BENCHMARK(BM_InspectorRefreshAfterPublish)->Unit(benchmark::kMillisecond);

// The same refresh after a write the sections read nothing of: new pixels
// for the selected layer, as a stroke or a fill leaves it. Held equal with
// the refresh above: the rig, every section open, and the refresh alone
// timed.
void BM_InspectorRefreshAfterPixelEdit(benchmark::State& state)
{
    InspectorRig rig(200, 1, 64);
    refreshAfterEachPixelEdit(state, rig);
    state.counters["budget_ms"] = 16;
}
BENCHMARK(BM_InspectorRefreshAfterPixelEdit)->Unit(benchmark::kMillisecond);

// The same refresh after a pixel edit of a layer that a design file's
// import left with an image fill and component properties, selected among
// `layers` layers: the panel shows its image fill and property sections
// too. Held equal with the refresh above: the rig, every section open, the
// write and the refresh alone timed; the selected layer's import records
// differ.
void BM_InspectorRefreshImportedLayerAfterPixelEdit(benchmark::State& state)
{
    InspectorRig rig(int(state.range(0)), 1, 64);
    {
        ImageEditorDocument document = rig.viewModel->document.get();
        NiltFigmaLayerImport& imported = document.layers.editBack().niltFigma.edit();
        imported.niltFigmaImageFill = NiltFigmaImageFillMetadata{};
        imported.niltFigmaImageFill->imageReference = QStringLiteral("4f1c2a9e0b7d");
        imported.niltFigmaImageFill->scaleMode = QStringLiteral("CROP");
        imported.niltFigmaImageFill->scalingFactor = 1.5;
        imported.niltFigmaImageFillSourceImage = makeWorkingImage(QSizeF(64, 64));
        // What a rich component instance carries: texts, switches and
        // variants with their choices, half of them with imported defaults,
        // a few of those overridden.
        const std::vector<NiltFigmaComponentPreferredValue> choices{{QStringLiteral("1"), QStringLiteral("Small")},
                                                                    {QStringLiteral("2"), QStringLiteral("Medium")},
                                                                    {QStringLiteral("3"), QStringLiteral("Large")}};
        for (int i = 0; i < 40; ++i) {
            const QString name = QStringLiteral("Property %1").arg(i, 2, 10, QLatin1Char('0'));
            NiltFigmaComponentProperty property;
            switch (i % 3) {
            case 0:
                property = {QStringLiteral("TEXT"), QStringLiteral("Label %1").arg(i), {}};
                break;
            case 1:
                property = {QStringLiteral("BOOLEAN"), QStringLiteral("true"), {}};
                break;
            default:
                property = {QStringLiteral("VARIANT"), QStringLiteral("Medium"), choices};
                break;
            }
            imported.niltFigmaComponentProperties[name] = property;
            if (i % 2 == 0) {
                if (i % 8 == 0)
                    property.value = QStringLiteral("Small");
                imported.niltFigmaComponentPropertyDefaults[name] = property;
            }
        }
        rig.viewModel->document = std::move(document);
        QCoreApplication::sendPostedEvents();
        rig.inspector->refresh();
        QCoreApplication::sendPostedEvents();
    }
    using Section = ImageEditorPropertiesInspector::Section;
    for (const Section section : {Section::figmaImageFill, Section::figmaComponentProperties})
        if (!rig.inspector->isSectionShown(section))
            state.SkipWithError("an imported layer's section is not shown");
    const auto importRefreshes = [&] {
        return ImageEditorInspectorReadGate::refreshesRunIn(*rig.inspector->sectionContent(Section::figmaImageFill))
               + ImageEditorInspectorReadGate::refreshesRunIn(
                   *rig.inspector->sectionContent(Section::figmaComponentProperties));
    };
    const std::uint64_t importRefreshesBefore = importRefreshes();
    refreshAfterEachPixelEdit(state, rig);
    state.counters["budget_ms"] = 16;
    state.counters["import_section_refreshes_per_edit"] =
        double(importRefreshes() - importRefreshesBefore) / double(state.iterations());
}
BENCHMARK(BM_InspectorRefreshImportedLayerAfterPixelEdit)
    ->ArgNames({"layers"})
    ->Arg(200)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void BM_InspectorSummaryLine(benchmark::State& state)
{
    InspectorRig rig(200, 20, 16);
    for (auto _ : state)
        benchmark::DoNotOptimize(selectedLayerValueSummary(*rig.viewModel));
    state.counters["budget_ms"] = 16;
}
BENCHMARK(BM_InspectorSummaryLine)->Unit(benchmark::kMicrosecond);

void BM_InspectorStepperClickUndoBytes(benchmark::State& state)
{
    InspectorRig rig(20, 20, 4096);
    double x = 0;
    long added = 0;
    long clicks = 0;
    for (auto _ : state) {
        const long before = bench::residentBytes();
        // What one click on the X stepper runs.
        applyTransformInspector(*rig.viewModel, ++x, std::nullopt, std::nullopt, std::nullopt, false);
        QCoreApplication::sendPostedEvents();
        added += bench::residentBytes() - before;
        ++clicks;
    }
    state.counters["undo_bytes_per_click"] = clicks ? double(added) / double(clicks) : 0;
    state.counters["undo_steps"] = double(rig.viewModel->undoStack.size());
}
BENCHMARK(BM_InspectorStepperClickUndoBytes)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
