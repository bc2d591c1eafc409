/*
 * Times whole-document export per format, an ImageMagick run over the same pixels, and slice
 * export from a flat and a layered document. The benchmarks draw on one lazily built document
 * holding a temporary directory, settings and a view model, and they read its contents without
 * editing them. The layered case copies that document into a second model before adding to it, so
 * the order in which benchmarks run does not change their input. Setup stays outside the timed
 * loops, and a failed export marks the run as an error instead of reporting a time.
 */
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSlice.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorExportOperations.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

using namespace nilt;

// A 4096 × 4096 document whose background holds gradients with noise, as a
// photograph-like export source.
struct ExportDocument {
    // Declaration order matters: the settings file path comes from `dir`, so `dir` must be
    // constructed first. Destruction runs in reverse, releasing the model pointer and the settings
    // before the directory is removed.
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    ImageEditorViewModel::Pointer viewModel;

    ExportDocument()
    {
        constexpr int side = 4096;
        QImage image(side, side, workingFormat);
        // The fixed seed gives the same noise on each run, so encoded sizes and times stay
        // comparable between runs.
        std::mt19937 random(7);
        for (int y = 0; y < side; ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < side; ++x) {
                // Noise lies in -3 to 3, and the clamp keeps it from wrapping in a byte: at x =
                // 4095 the red ramp is 254, and 254 + 3 is stored as 255, not 1.
                const int noise = int(random() % 7) - 3;
                row[x * 4] = uchar(std::clamp(x * 255 / side + noise, 0, 255));
                row[x * 4 + 1] = uchar(std::clamp(y * 255 / side + noise, 0, 255));
                row[x * 4 + 2] = uchar(std::clamp((x + y) * 255 / (2 * side) + noise, 0, 255));
                row[x * 4 + 3] = 255;
            }
        }
        viewModel = ImageEditorViewModel::makeShared(QStringLiteral("Bench"), PlatformImage(image), defaults);
        // Sixteen 1024 × 1024 slices tiling the canvas.
        ImageEditorDocument document = viewModel->document.get();
        // Slices run row by row: i = 6 gives column 2, row 1, so its origin is (2048, 1024).
        for (int i = 0; i < 16; ++i)
            document.slices.push_back(ImageEditorSlice(QUuid::createUuid(), QStringLiteral("S%1").arg(i),
                                                       QRectF((i % 4) * 1024, (i / 4) * 1024, 1024, 1024),
                                                       std::nullopt));
        viewModel->document = std::move(document);
    }
    static ExportDocument& shared()
    {
        // Built on the first call and kept until exit, so later benchmarks and repeated
        // calibration runs skip the costly pixel loop.
        static ExportDocument document;
        return document;
    }
};

void BM_ExportDocument4096(benchmark::State& state)
{
    ImageEditorViewModel& viewModel = *ExportDocument::shared().viewModel;
    ImageEditorExportSettings settings;
    // The argument is the enum value registered through Arg below, turned back into a format.
    settings.format = ImageEditorExportFormat(state.range(0));
    state.SetLabel(toString(settings.format).toStdString());
    qsizetype size = 0;
    for (auto _ : state) {
        const auto data = exportData(viewModel, settings);
        if (!data) {
            state.SkipWithError("export failed");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        size = data->size();
    }
    state.counters["encodedMB"] = double(size) / (1024 * 1024);
}
BENCHMARK(BM_ExportDocument4096)
    ->Arg(int(ImageEditorExportFormat::png))
    ->Arg(int(ImageEditorExportFormat::jpeg))
    ->Arg(int(ImageEditorExportFormat::webp))
    ->Arg(int(ImageEditorExportFormat::pdf))
    ->Arg(int(ImageEditorExportFormat::psd))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The yardstick: ImageMagick writing the same pixels as PNG from raw RGBA,
// when it is installed (process start included).
void BM_ExportImageMagickPNG4096(benchmark::State& state)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    // Checked before the shared document is requested, so a machine without the tool does not pay
    // for building it here.
    if (convert.isEmpty()) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    ExportDocument& document = ExportDocument::shared();
    const QImage& image = document.viewModel->document.get().layers.front().image.bitmap;
    const QString raw = document.dir.filePath(QStringLiteral("in.rgba"));
    QFile file(raw);
    file.open(QIODevice::WriteOnly);
    // The buffer can be written in one piece: a row is 4096 × 4 = 16384 bytes, already a multiple
    // of four, so QImage adds no padding between rows. The result is 64 MiB without a header,
    // which is why size and depth are passed on the command line.
    file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    file.close();
    for (auto _ : state) {
        QProcess process;
        process.start(convert, {QStringLiteral("-size"), QStringLiteral("4096x4096"), QStringLiteral("-depth"),
                                QStringLiteral("8"), QStringLiteral("rgba:") + raw,
                                document.dir.filePath(QStringLiteral("out.png"))});
        // Waits up to two minutes; the exit code is read only once the process has finished.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("convert failed");
            break;
        }
    }
}
// The work happens in a child process, which this thread's CPU time would miss, so wall time is
// what counts.
BENCHMARK(BM_ExportImageMagickPNG4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// All sixteen slices encoded as PNG (side by side inside the export).
void BM_ExportSlices16(benchmark::State& state)
{
    ImageEditorViewModel& viewModel = *ExportDocument::shared().viewModel;
    // Variants are prepared once, leaving only the making of the artifacts in the timing.
    const auto variants = allSliceExportVariants(viewModel, ImageEditorExportSettings());
    for (auto _ : state) {
        const auto artifacts = sliceExportArtifacts(viewModel, variants);
        if (!artifacts) {
            state.SkipWithError("slice export failed");
            break;
        }
        benchmark::DoNotOptimize(artifacts);
    }
}
BENCHMARK(BM_ExportSlices16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same sixteen slices over a layered document (eight translucent
// layers, two with a drop shadow), where the composite is the costly part.
void BM_ExportSlices16Layered(benchmark::State& state)
{
    static const ImageEditorViewModel::Pointer layered = [] {
        ExportDocument& base = ExportDocument::shared();
        ImageEditorViewModel::Pointer model = ImageEditorViewModel::makeShared(
            QStringLiteral("Layered"), base.viewModel->document.get().layers.front().image, base.defaults);
        // A copy that brings the background and the sixteen slices along; layers appended to it do
        // not reach the shared document.
        ImageEditorDocument document = base.viewModel->document.get();
        for (int i = 0; i < 8; ++i) {
            QImage bitmap(2048, 2048, workingFormat);
            bitmap.fill(QColor::fromHsv(i * 40, 200, 220, 160));
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(2048, 2048));
            layer.image = PlatformImage(bitmap);
            // Each step moves 256 pixels diagonally, and the last layer ends at 1792 + 2048 =
            // 3840, inside the canvas. Layers straddle slices: the one at 256 reaches 2304 and so
            // touches nine of them.
            layer.frame = QRectF(i * 256, i * 256, 2048, 2048);
            // Together with the fill's alpha of 160 this gives about 0.63 × 0.8 = 0.5 coverage, so
            // lower layers still show through.
            layer.opacity = 0.8;
            layer.style.edit().shadowEnabled = i % 4 == 0;
            document.layers.push_back(std::move(layer));
        }
        model->document = std::move(document);
        return model;
    }();
    const auto variants = allSliceExportVariants(*layered, ImageEditorExportSettings());
    for (auto _ : state) {
        const auto artifacts = sliceExportArtifacts(*layered, variants);
        if (!artifacts) {
            state.SkipWithError("slice export failed");
            break;
        }
        benchmark::DoNotOptimize(artifacts);
    }
}
BENCHMARK(BM_ExportSlices16Layered)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
