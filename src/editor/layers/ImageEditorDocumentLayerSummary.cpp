#include "editor/layers/ImageEditorDocumentLayerSummary.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerAttributeFilter.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorViewModel.h"

#include <QObject>

#include <atomic>
#include <map>

namespace nilt {
namespace {

std::atomic<std::int64_t> layerSummaryWalksMade = 0;

struct KeptLayerSummary {
    ImageEditorDocumentStamp stamp;
    ImageEditorDocumentLayerSummary summary;
};

ImageEditorDocumentLayerSummary summaryOfLayers(const ImageEditorDocument& document)
{
    ++layerSummaryWalksMade;
    ImageEditorDocumentLayerSummary summary;
    summary.layerCount = document.layers.size();
    for (const ImageEditorLayer& layer : document.layers) {
        const bool shown = document.isLayerVisibleInHierarchy(layer);
        const bool locked = document.isLayerLockedInHierarchy(layer);
        summary.anyVisibleInHierarchy |= shown;
        summary.anyHiddenInHierarchy |= !shown;
        summary.anyLockedInHierarchy |= locked;
        summary.anyUnlockedInHierarchy |= !locked;
        summary.anyHidden |= !layer.isVisible;
        summary.ownFlagVisibleCount += layer.isVisible ? 1 : 0;
        summary.visibleContentCount += shown && !layer.isGroup() ? 1 : 0;
        summary.anyMasked |= matches(ImageEditorLayerAttributeFilter::masked, layer);
        summary.anyClipping |= matches(ImageEditorLayerAttributeFilter::clipping, layer);
        summary.anyLinked |= matches(ImageEditorLayerAttributeFilter::linked, layer);
        summary.anySmartFiltered |= matches(ImageEditorLayerAttributeFilter::smartFiltered, layer);
        if (hasEnabledEffect(layer.style)) {
            summary.anyStyled = true;
            summary.anyStyledWithEffectsOn |= layer.style.effectsEnabled;
            summary.anyStyledWithEffectsOff |= !layer.style.effectsEnabled;
        }
    }
    return summary;
}

} // namespace

const ImageEditorDocumentLayerSummary& documentLayerSummary(const ImageEditorViewModel& viewModel)
{
    // Never destroyed: a view model may outlive static destruction.
    static auto& kept = *new std::map<const ImageEditorViewModel*, KeptLayerSummary>;
    auto found = kept.find(&viewModel);
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    if (found == kept.end()) {
        const ImageEditorViewModel* key = &viewModel;
        QObject::connect(&viewModel, &QObject::destroyed, [key] { kept.erase(key); });
        found = kept.emplace(key, KeptLayerSummary{stamp, summaryOfLayers(viewModel.document.get())}).first;
    } else if (found->second.stamp != stamp) {
        found->second = KeptLayerSummary{stamp, summaryOfLayers(viewModel.document.get())};
    }
    return found->second.summary;
}

std::int64_t documentLayerSummaryWalks() { return layerSummaryWalksMade.load(); }

} // namespace nilt
