/*
 * Answers yes/no and counting questions about all layers of a document from one pass, and keeps
 * the answers per view model. A question first compares document stamps, then the kept layer
 * shapes, and walks the layers only when neither check finds the kept summary still good.
 * LayerSummaryShape must hold whatever summaryOfLayers reads of a layer: a property read there but
 * absent from the shape could change and leave an outdated summary standing.
 */
#include "editor/layers/ImageEditorDocumentLayerSummary.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerAttributeFilter.h"
#include "document/ImageEditorLayerRecordShapes.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorKeptPerViewModel.h"
#include "editor/ImageEditorViewModel.h"

#include <atomic>
#include <optional>
#include <vector>

namespace nilt {
namespace {

std::atomic<std::int64_t> layerSummaryWalksMade = 0;

// What of a layer the summary reads: its own flags and attributes, and its
// place in the tree, which its groups' flags pass down through.
struct LayerSummaryShape {
    QUuid id;
    std::optional<QUuid> groupID;
    bool isGroup = false;
    bool isVisible = false;
    bool isLocked = false;
    bool isMasked = false;
    bool isClipping = false;
    bool isLinked = false;
    bool isSmartFiltered = false;
    bool hasEffects = false;
    bool areEffectsEnabled = false;

    // Calls the same matches and hasEnabledEffect as the walk, so layers with equal shapes count
    // alike there.
    static LayerSummaryShape of(const ImageEditorLayer& layer)
    {
        return {
            .id = layer.id,
            .groupID = layer.groupID,
            .isGroup = layer.isGroup(),
            .isVisible = layer.isVisible,
            .isLocked = layer.isLocked,
            .isMasked = matches(ImageEditorLayerAttributeFilter::masked, layer),
            .isClipping = matches(ImageEditorLayerAttributeFilter::clipping, layer),
            .isLinked = matches(ImageEditorLayerAttributeFilter::linked, layer),
            .isSmartFiltered = matches(ImageEditorLayerAttributeFilter::smartFiltered, layer),
            .hasEffects = hasEnabledEffect(layer.style),
            .areEffectsEnabled = layer.style->effectsEnabled,
        };
    }
    // Memberwise, so a field added to the struct joins the comparison by itself.
    friend bool operator==(const LayerSummaryShape&, const LayerSummaryShape&) = default;
};

// The summary of a document state, kept for the next states whose layers
// have the same shapes: most edits write a layer's contents or frame.
struct KeptLayerSummary {
    // The last state the summary was found to hold for, which may be later than the one it was
    // walked from.
    ImageEditorDocumentStamp stamp;
    ImageEditorDocumentLayerSummary summary;
    std::vector<std::uint64_t> serials;
    std::vector<LayerSummaryShape> shapes;
};

ImageEditorDocumentLayerSummary summaryOfLayers(const ImageEditorDocument& document)
{
    // Counts walks, not questions: an answer from the kept entry leaves it as it is.
    ++layerSummaryWalksMade;
    ImageEditorDocumentLayerSummary summary;
    summary.layerCount = document.layers.size();
    for (const ImageEditorLayer& layer : document.layers) {
        const bool shown = document.isLayerVisibleInHierarchy(layer);
        const bool locked = document.isLayerLockedInHierarchy(layer);
        // The two flags of a pair are not opposites: a mixed document sets both, and one without
        // layers sets neither.
        summary.anyVisibleInHierarchy |= shown;
        summary.anyHiddenInHierarchy |= !shown;
        summary.anyLockedInHierarchy |= locked;
        summary.anyUnlockedInHierarchy |= !locked;
        summary.anyHidden |= !layer.isVisible;
        // Own flags and hierarchy part ways here: a hidden group holding two visible layers adds 2
        // to this count and 0 to visibleContentCount.
        summary.ownFlagVisibleCount += layer.isVisible ? 1 : 0;
        summary.visibleContentCount += shown && !layer.isGroup() ? 1 : 0;
        summary.anyMasked |= matches(ImageEditorLayerAttributeFilter::masked, layer);
        summary.anyClipping |= matches(ImageEditorLayerAttributeFilter::clipping, layer);
        summary.anyLinked |= matches(ImageEditorLayerAttributeFilter::linked, layer);
        summary.anySmartFiltered |= matches(ImageEditorLayerAttributeFilter::smartFiltered, layer);
        if (hasEnabledEffect(layer.style)) {
            summary.anyStyled = true;
            // An enabled effect makes the layer styled even when the style's own switch is off;
            // the switch only decides which of these two flags it sets.
            summary.anyStyledWithEffectsOn |= layer.style->effectsEnabled;
            summary.anyStyledWithEffectsOff |= !layer.style->effectsEnabled;
        }
    }
    return summary;
}

} // namespace

const ImageEditorDocumentLayerSummary& documentLayerSummary(const ImageEditorViewModel& viewModel)
{
    KeptLayerSummary& entry = keptPerViewModel<KeptLayerSummary>(viewModel);
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    if (entry.stamp == stamp)
        return entry.summary;
    // Stamped before the shapes are compared, so after a write that kept them the next question
    // already returns at the stamp check.
    entry.stamp = stamp;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    if (keepsLayerShapes(entry.serials, entry.shapes, layers, LayerSummaryShape::of))
        return entry.summary;
    entry.summary = summaryOfLayers(viewModel.document.get());
    takeLayerShapes(entry.serials, entry.shapes, layers, LayerSummaryShape::of);
    // A reference into the kept entry: a later walk for the same view model overwrites what the
    // caller sees through it.
    return entry.summary;
}

std::int64_t documentLayerSummaryWalks() { return layerSummaryWalksMade.load(); }

} // namespace nilt
