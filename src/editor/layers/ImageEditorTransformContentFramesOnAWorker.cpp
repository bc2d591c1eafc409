#include "editor/layers/ImageEditorTransformContentFramesOnAWorker.h"

#include "document/ImageEditorLentBitmaps.h"
#include "editor/ImageEditorKeptPerViewModel.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "editor/layers/ImageEditorTransformContentFrameCache.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"

#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace nilt {
namespace {

// Below this a scan takes well under a millisecond on the window's thread.
constexpr qsizetype largeImageBytes = qsizetype(4) << 20;
// Rows read between two looks at whether a writer wants the bitmap back.
constexpr int rowsPerBand = 64;

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> landed;
};

struct MeasuringRun {
    bool running = false;
    std::vector<Waiting> waiting;
};

struct Measured {
    QUuid id;
    qint64 bitmap = 0;
    // Nothing where a writer took the bitmap back before the scan ended.
    std::optional<std::optional<QRect>> pixels;
};

// The visible-pixel box of `bitmap`, read band by band so that a writer
// asking for it waits a band at most; nothing once one asks.
std::optional<std::optional<QRect>> bandedBounds(const ImageEditorLentBitmaps::Reading& reading)
{
    const QImage& bitmap = reading.bitmap();
    std::optional<QRect> bounds;
    for (int top = 0; top < bitmap.height(); top += rowsPerBand) {
        if (reading.isWanted())
            return std::nullopt;
        const int rows = std::min(rowsPerBand, bitmap.height() - top);
        // Over the bitmap's own bytes, read only.
        const QImage band(bitmap.constScanLine(top), bitmap.width(), rows, bitmap.bytesPerLine(), bitmap.format());
        if (const std::optional<QRect> found = visiblePixelBounds(band))
            bounds = bounds ? bounds->united(found->translated(0, top)) : found->translated(0, top);
    }
    return bounds;
}

} // namespace

bool measureSelectedTransformContentOnAWorker(const ImageEditorViewModel& viewModel, QObject* context,
                                              std::function<void()> landed)
{
    if (viewModel.readouts.isEditingLayerMask.get() || selectedComponentKind(viewModel))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    ImageEditorTransformContentFrameCache& cache = ImageEditorTransformContentFrameCache::of(viewModel);
    std::shared_ptr<ImageEditorLentBitmaps> loans;
    std::vector<std::pair<Measured, std::size_t>> wanted;
    for (const qsizetype index : transformTargetLayerIndices(viewModel, document.selectedLayerIDs)) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        if (layer.isTextLayer() || !layer.image.hasBitmap() || layer.image.bitmap.sizeInBytes() < largeImageBytes
            || cache.keptCanvasFrame(document.layers, std::size_t(index)) || cache.knows(layer))
            continue;
        if (!loans)
            loans = ImageEditorLentBitmaps::make();
        wanted.emplace_back(Measured{layer.id, layer.image.bitmap.cacheKey(), std::nullopt},
                            loans->lend(layer.image.bitmap));
    }
    if (wanted.empty())
        return false;
    MeasuringRun& run = keptPerViewModel<MeasuringRun>(viewModel);
    // A readout asking again while it waits is told once.
    if (std::ranges::none_of(run.waiting, [context](const Waiting& waiting) { return waiting.context == context; }))
        run.waiting.push_back({context, std::move(landed)});
    // One run at a time: a run under way answers for the images it reads,
    // and the asking again after it for those written since.
    if (run.running)
        return true;
    run.running = true;
    ImageEditorWorkerPools::readThenLand(
        &cache,
        [loans, wanted = std::move(wanted)]() mutable {
            std::vector<Measured> found;
            for (auto& [measured, loan] : wanted) {
                if (const std::optional<ImageEditorLentBitmaps::Reading> reading =
                        loans->read(loan, ImageEditorLentBitmaps::Giving::whenAsked))
                    measured.pixels = bandedBounds(*reading);
                found.push_back(std::move(measured));
            }
            return found;
        },
        [&viewModel, &cache](std::vector<Measured> found) {
            MeasuringRun& run = keptPerViewModel<MeasuringRun>(viewModel);
            run.running = false;
            // Kept only for a layer that still holds the very bitmap read.
            const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
            for (const Measured& measured : found) {
                const std::optional<std::size_t> index = layers.indexOf(measured.id);
                if (measured.pixels && index && layers[*index].image.bitmap.cacheKey() == measured.bitmap)
                    cache.rememberPixels(layers[*index], *measured.pixels);
            }
            for (Waiting& waiting : std::exchange(run.waiting, {})) {
                if (waiting.context)
                    waiting.landed();
            }
        });
    return true;
}

} // namespace nilt
