/*
 * Chooses the history state that fills read from, and fills the selection with the pixels that
 * state held. The setters store a source as an entry or a snapshot id, and everything else goes
 * through the resolved source, so the marks in use, the enabled check and the fill agree. A fill
 * first settles on the calling thread which layers take part and copies what it needs, then hands
 * runSelectionLayerEdits a function that makes one layer's edit at a time. That function tries the
 * selection's box alone before falling back to the whole layer. The two short fills at the end
 * differ only in whether they force the transparency lock.
 */
#include "selection/ImageEditorHistoryFill.h"

#include "document/ImageEditorRetainedDocument.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/selection/ImageEditorMaskedCompositing.h"
#include "selection/ImageEditorHistorySourceBox.h"
#include "selection/ImageEditorSelectedPixels.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorSelectionLayerEdits.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using Source = ImageEditorHistoryFillSource;

// The pointer reaches into `source.layers`, so it lasts only as long as that list is left alone.
// It is null when the layer did not exist then or was not a pixel layer.
const ImageEditorLayer* sourceLayer(const ImageEditorDocument& source, const QUuid& id)
{
    const auto found = std::ranges::find_if(
        source.layers, [&id](const ImageEditorLayer& layer) { return layer.id == id && layer.kind.isPixel(); });
    return found == source.layers.end() ? nullptr : &*found;
}

} // namespace

void setHistoryFillSourceEntry(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::vector<ImageEditorHistoryEntry>& history = viewModel.document.get().history;
    const auto entry = std::ranges::find(history, id, &ImageEditorHistoryEntry::id);
    // A listed entry is not enough: without a stored snapshot there would be no pixels to read.
    if (entry == history.end() || !viewModel.historySnapshots.contains(id))
        return;
    // Copied before the source is set, so the message does not depend on the entry still being in
    // place afterwards.
    const QString title = entry->title;
    viewModel.documentLevel.historyFillSource = Source{Source::Entry{id}};
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.historyFillSourceSet"), title));
}

void setHistoryFillSourceSnapshot(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& snapshots = viewModel.documentLevel.namedHistorySnapshots.get();
    const auto snapshot = std::ranges::find(snapshots, id, &ImageEditorHistorySnapshot::id);
    if (snapshot == snapshots.end())
        return;
    const QString name = snapshot->name;
    viewModel.documentLevel.historyFillSource = Source{Source::Snapshot{id}};
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.historyFillSourceSet"), name));
}

bool isHistoryFillSourceEntry(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    // When no source resolves, the empty optional equals no source and the answer is false.
    return resolvedHistoryFillSource(viewModel) == Source{Source::Entry{id}};
}

bool isHistoryFillSourceSnapshot(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return resolvedHistoryFillSource(viewModel) == Source{Source::Snapshot{id}};
}

bool canFillSelectionFromHistory(const ImageEditorViewModel& viewModel)
{
    // Running work and a source whose document cannot be had are not looked at here; the fill
    // checks both itself.
    return !viewModel.selectionSettings.isQuickMaskMode.get() && canFillSelection(viewModel)
           && resolvedHistoryFillSource(viewModel).has_value();
}

void fillSelectionFromHistorySource(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode,
                                    bool preservesTransparency, double opacity)
{
    if (viewModel.selectionSettings.isQuickMaskMode.get())
        return setStatus(viewModel, "imageEditor.status.quickMaskFillNeedsColor");
    // Edits a worker still makes land first: the source and the layers read
    // here are what they leave.
    if (ImageEditorBackgroundWork::refuseWhileRunning(viewModel))
        return;
    // Taken only after the check for running work, and the targets below are positions in this
    // very list of layers.
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return setStatus(viewModel, "imageEditor.status.noSelection");
    const std::optional<Source> source = resolvedHistoryFillSource(viewModel);
    // Null both when no source resolves and when its document is gone, so one message serves the
    // two cases.
    const ImageEditorRetainedDocument* retained = source ? historyFillDocument(viewModel, *source) : nullptr;
    if (!retained)
        return setStatus(viewModel, "imageEditor.status.historyFillSourceUnavailable");
    // Only the layers filled are made again from the history, and those
    // only where the selection reaches when that gives the same bytes.
    const ImageEditorDocument& past = retained->withoutPixels();
    const std::vector<qsizetype> targets = selectionEditTargetLayerIndices(viewModel);
    if (targets.empty())
        return reportSelectedPixelsRefusal(viewModel, ImageEditorSelectedPixelUse::edit);
    const ImageEditorSelection& selection = *document.selection;
    // Read once, so the test of which layers the selection reaches uses the same feather as the
    // edits.
    const double feather = viewModel.selectionSettings.feather.get();
    // Each target's layer in the source, read here: the past document's
    // fields are made on this thread, once.
    std::vector<std::pair<QUuid, ImageEditorLayer>> sources;
    for (const qsizetype i : targets) {
        const ImageEditorLayer& layer = document.layers[std::size_t(i)];
        // A target that the source lacks, or that the feathered selection does not reach, is
        // dropped without a message. The fill is refused only when no target is left: with three
        // targets of which one existed in the source, that one is filled.
        if (const ImageEditorLayer* from = sourceLayer(past, layer.id);
            from && selection.intersectsRect(layer.frame, document.canvasSize, feather))
            sources.emplace_back(layer.id, *from);
    }
    if (sources.empty())
        return setStatus(viewModel, "imageEditor.status.historyFillSourceUnavailable");
    // What a layer made whole from the history is compared with: the live
    // bitmaps it may come back as.
    ImageEditorDocument live;
    live.layers = document.layers;

    // The function owns copies of the retained document, the past layers and the live layers, and
    // holds no reference to the view model or its document.
    runSelectionLayerEdits(
        viewModel, feather,
        [retained = *retained, sources = std::move(sources), live = std::move(live), mode, preservesTransparency,
         opacity](const ImageEditorSelectionEditScope& scope,
                  const ImageEditorSelectionEditLayer& target) -> std::optional<ImageEditorSelectionLayerEdit> {
            const ImageEditorLayer& layer = target.layer;
            const auto found = std::ranges::find(sources, layer.id, &std::pair<QUuid, ImageEditorLayer>::first);
            // A target dropped above has no entry in `sources` and gets no edit. The sizes are
            // tested as !(x > 0) so that NaN is turned away along with zero and negative values.
            if (found == sources.end() || !(layer.frame.width() > 0) || !(layer.frame.height() > 0)
                || !(layer.image.size.width() > 0) || !(layer.image.size.height() > 0))
                return std::nullopt;
            // Past and live layer are matched by canvas position through their two frames. If the
            // layer stood at x 100 then and stands at x 130 now, its column 0 takes the past
            // column 30.
            const ImageEditorLayer& from = found->second;
            const ImageEditorSelection& selection = scope.selection;
            const QSizeF canvas = scope.canvasSize;
            // The layer's own lock holds even when the caller did not ask for one.
            const bool locksTransparency = preservesTransparency || target.isTransparencyLocked;
            // Coverage limited to a box in layer pixels, with nothing selected outside it. When no
            // such box can be given, the whole layer is composited below.
            if (const std::optional<ImageEditorBoxedCoverage> boxed =
                    boxedLayerCoverage(selection, layer.frame, layer.image.size, canvas, scope.feather)) {
                // An empty box means the selection misses this layer's pixels, so there is nothing
                // to change.
                if (boxed->box.isEmpty())
                    return std::nullopt;
                // The box alone is made, to be written into the layer in place.
                if (std::optional<QImage> pixels = historySourceBoxPixels(
                        retained, from, layer, boxed->box, boxed->mask.alpha.span(), mode, opacity, locksTransparency))
                    return ImageEditorSelectionLayerEdit(boxed->box, std::move(*pixels));
                if (std::optional<PlatformImage> image = boxedHistorySourceLayer(
                        retained, from, layer, boxed->box, boxed->mask.alpha.span(), mode, opacity, locksTransparency))
                    return ImageEditorSelectionLayerEdit(std::move(*image), boxed->box);
            }
            // The general way, also reached when the box could not stand for the layer, for
            // example with a frame at x 10.5 or a bitmap tagged with a colour space. It needs
            // coverage for the whole layer and the whole past image, so it costs more memory and
            // time.
            const std::optional<ImageEditorSelectionMask> coverage =
                layerCoverageBytes(selection, layer.frame, layer.image.size, canvas, scope.feather);
            // May come back as one of the live bitmaps, which is why the live layers were copied
            // along.
            const std::optional<PlatformImage> pastImage = retained.layerImage(layer.id, live);
            if (!coverage || !pastImage)
                return std::nullopt;
            std::optional<PlatformImage> image = compositeHistorySourceLayer(
                *pastImage, coverage->alpha.span(), mode, from.frame, layer.frame, opacity, layer.image);
            if (!image)
                return std::nullopt;
            // The box functions apply the lock themselves; here it is a separate step, taken after
            // compositing and measured against the layer's present image.
            if (locksTransparency) {
                if (std::optional<PlatformImage> kept = imagePreservingTransparency(*image, layer.image))
                    image = std::move(kept);
            }
            return ImageEditorSelectionLayerEdit(std::move(*image));
        },
        {.historyOne = "imageEditor.history.selectionHistoryFill",
         .historyMany = "imageEditor.history.selectionHistoryFillSelected",
         .statusOne = "imageEditor.status.selectionHistoryFilled",
         .statusMany = "imageEditor.status.selectionHistoryFilledSelected",
         .running = "imageEditor.status.selectionFillRunning",
         .unchanged = "imageEditor.status.historyFillUnchanged"});
}

void fillSelectionFromHistory(ImageEditorViewModel& viewModel)
{
    // Opacity 1 is full strength. Passing false does not lift a layer's own transparency lock.
    fillSelectionFromHistorySource(viewModel, ImageEditorBlendMode::normal, false, 1);
}

void fillSelectionFromHistoryPreservingTransparency(ImageEditorViewModel& viewModel)
{
    fillSelectionFromHistorySource(viewModel, ImageEditorBlendMode::normal, true, 1);
}

} // namespace nilt
