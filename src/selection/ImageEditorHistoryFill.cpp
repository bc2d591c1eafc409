#include "selection/ImageEditorHistoryFill.h"

#include "document/ImageEditorRetainedDocument.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/selection/ImageEditorMaskedCompositing.h"
#include "selection/ImageEditorHistorySourceBox.h"
#include "selection/ImageEditorSelectedPixels.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using Source = ImageEditorHistoryFillSource;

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
    if (entry == history.end() || !viewModel.historySnapshots.contains(id))
        return;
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
    return resolvedHistoryFillSource(viewModel) == Source{Source::Entry{id}};
}

bool isHistoryFillSourceSnapshot(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return resolvedHistoryFillSource(viewModel) == Source{Source::Snapshot{id}};
}

bool canFillSelectionFromHistory(const ImageEditorViewModel& viewModel)
{
    return !viewModel.selectionSettings.isQuickMaskMode.get() && canFillSelection(viewModel)
           && resolvedHistoryFillSource(viewModel).has_value();
}

void fillSelectionFromHistorySource(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode,
                                    bool preservesTransparency, double opacity)
{
    if (viewModel.selectionSettings.isQuickMaskMode.get())
        return setStatus(viewModel, "imageEditor.status.operationFailed");
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return setStatus(viewModel, "imageEditor.status.noSelection");
    const std::optional<Source> source = resolvedHistoryFillSource(viewModel);
    const ImageEditorRetainedDocument* retained = source ? historyFillDocument(viewModel, *source) : nullptr;
    if (!retained)
        return setStatus(viewModel, "imageEditor.status.historyFillSourceUnavailable");
    // Only the layers filled are made again from the history, and those
    // only where the selection reaches when that gives the same bytes.
    const ImageEditorDocument& past = retained->withoutPixels();
    const std::vector<qsizetype> targets = selectionEditTargetLayerIndices(viewModel);
    if (targets.empty())
        return setStatus(viewModel, "imageEditor.status.operationFailed");
    const ImageEditorSelection& selection = *document.selection;
    const QSizeF canvas = document.canvasSize;
    const double feather = viewModel.selectionSettings.feather.get();
    const auto fillable = [&](const ImageEditorLayer& layer) {
        return sourceLayer(past, layer.id) && selection.intersectsRect(layer.frame, canvas, feather);
    };
    if (std::ranges::none_of(targets, [&](qsizetype i) { return fillable(document.layers[std::size_t(i)]); }))
        return setStatus(viewModel, "imageEditor.status.historyFillSourceUnavailable");

    ImageEditorLayerImageChanges changes;
    ImageEditorLayerRectWrites writes;
    for (const qsizetype i : targets) {
        const ImageEditorLayer& layer = document.layers[std::size_t(i)];
        const ImageEditorLayer* from = sourceLayer(past, layer.id);
        if (!from || !selection.intersectsRect(layer.frame, canvas, feather) || !(layer.frame.width() > 0)
            || !(layer.frame.height() > 0) || !(layer.image.size.width() > 0) || !(layer.image.size.height() > 0))
            continue;
        const bool locksTransparency = preservesTransparency || document.isTransparencyLockedInHierarchy(layer);
        if (const std::optional<ImageEditorBoxedCoverage> boxed =
                boxedLayerCoverage(selection, layer.frame, layer.image.size, canvas, feather)) {
            // The box alone is made and written into the layer in place.
            if (!boxed->box.isEmpty()) {
                if (std::optional<QImage> pixels =
                        historySourceBoxPixels(*retained, *from, layer, boxed->box, boxed->mask.alpha.span(), mode,
                                               opacity, locksTransparency)) {
                    if (rectWriteChanges(layer.image.bitmap, boxed->box, *pixels))
                        writes.push_back({i, boxed->box, std::move(*pixels)});
                    continue;
                }
            }
            if (const std::optional<PlatformImage> image = boxedHistorySourceLayer(
                    *retained, *from, layer, boxed->box, boxed->mask.alpha.span(), mode, opacity, locksTransparency)) {
                if (differsNotingWhere(*image, layer.image, boxed->box))
                    changes.emplace_back(i, *image);
                continue;
            }
        }
        const std::optional<ImageEditorSelectionMask> coverage =
            layerCoverageBytes(selection, layer.frame, layer.image.size, canvas, feather);
        const std::optional<PlatformImage> source = retained->layerImage(layer.id, document);
        if (!coverage || !source)
            continue;
        std::optional<PlatformImage> image = compositeHistorySourceLayer(
            *source, coverage->alpha.span(), mode, from->frame, layer.frame, opacity, layer.image);
        if (!image)
            continue;
        if (locksTransparency) {
            if (std::optional<PlatformImage> kept = imagePreservingTransparency(*image, layer.image))
                image = std::move(kept);
        }
        if (differsNotingWhere(*image, layer.image))
            changes.emplace_back(i, std::move(*image));
    }
    commitLayerImageChanges(viewModel, std::move(changes), "imageEditor.status.historyFillUnchanged",
                            "imageEditor.history.selectionHistoryFill",
                            "imageEditor.history.selectionHistoryFillSelected",
                            "imageEditor.status.selectionHistoryFilled",
                            "imageEditor.status.selectionHistoryFilledSelected", std::move(writes));
}

void fillSelectionFromHistory(ImageEditorViewModel& viewModel)
{
    fillSelectionFromHistorySource(viewModel, ImageEditorBlendMode::normal, false, 1);
}

void fillSelectionFromHistoryPreservingTransparency(ImageEditorViewModel& viewModel)
{
    fillSelectionFromHistorySource(viewModel, ImageEditorBlendMode::normal, true, 1);
}

} // namespace nilt
