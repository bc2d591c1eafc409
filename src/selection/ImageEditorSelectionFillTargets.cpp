#include "selection/ImageEditorSelectionFillTargets.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {
namespace {

using Contents = ImageEditorSelectionFillContents;

const ImageEditorHistoryEntry* historyEntry(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    for (const ImageEditorHistoryEntry& entry : viewModel.document.get().history) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

const ImageEditorHistorySnapshot* namedSnapshot(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    for (const ImageEditorHistorySnapshot& snapshot : viewModel.documentLevel.namedHistorySnapshots.get()) {
        if (snapshot.id == id)
            return &snapshot;
    }
    return nullptr;
}

QString unavailableTitle()
{
    return L10n::string(QStringLiteral("imageEditor.selectionFill.historySourceUnavailable"));
}

} // namespace

std::vector<ImageEditorSelectionFillContents> availableCases(bool isQuickMaskMode)
{
    std::vector<Contents> cases{Contents::foreground, Contents::background,   Contents::black,
                                Contents::gray50,     Contents::white,        Contents::color,
                                Contents::pattern,    Contents::contentAware, Contents::history};
    if (isQuickMaskMode)
        std::erase_if(cases, [](Contents c) { return c == Contents::contentAware || c == Contents::history; });
    return cases;
}

std::optional<RGBAColor> fillColor(ImageEditorSelectionFillContents contents, const RGBAColor& foreground,
                                   const RGBAColor& background, const RGBAColor& custom)
{
    switch (contents) {
    case Contents::foreground:
        return foreground;
    case Contents::background:
        return background;
    case Contents::black:
        return RGBAColor::black();
    case Contents::gray50:
        return RGBAColor::gray(0.5);
    case Contents::white:
        return RGBAColor::white();
    case Contents::color:
        return custom;
    case Contents::pattern:
    case Contents::contentAware:
    case Contents::history:
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<qsizetype> selectionEditTargetLayerIndices(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection || viewModel.readouts.isEditingLayerMask.get())
        return {};
    std::set<QUuid> candidates = document.selectedLayerIDs;
    if (candidates.empty() && document.selectedLayerID)
        candidates.insert(*document.selectedLayerID);
    std::vector<qsizetype> indices;
    for (const std::size_t i : document.layers.indicesOf(candidates)) {
        const ImageEditorLayer& layer = document.layers[i];
        if (layer.kind.isPixel() && !document.arePixelsLockedInHierarchy(layer))
            indices.push_back(qsizetype(i));
    }
    return indices;
}

std::vector<qsizetype> selectionClearTargetLayerIndices(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> indices = selectionEditTargetLayerIndices(viewModel);
    std::erase_if(indices, [&document](qsizetype i) {
        return document.isTransparencyLockedInHierarchy(document.layers[std::size_t(i)]);
    });
    return indices;
}

bool selectionOverlapsTargets(const ImageEditorViewModel& viewModel,
                              const std::function<std::vector<qsizetype>(const ImageEditorViewModel&)>& targets)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection
        || !document.selection->intersectsRect(QRectF(QPointF(0, 0), document.canvasSize), document.canvasSize, 0))
        return false;
    return !targets(viewModel).empty();
}

bool canFillSelection(const ImageEditorViewModel& viewModel)
{
    return selectionOverlapsTargets(viewModel, selectionEditTargetLayerIndices);
}

bool canOpenSelectionFill(const ImageEditorViewModel& viewModel)
{
    if (viewModel.selectionSettings.isQuickMaskMode.get())
        return viewModel.document.get().selection.has_value();
    return canFillSelection(viewModel);
}

bool canClearSelectionPixels(const ImageEditorViewModel& viewModel)
{
    return selectionOverlapsTargets(viewModel, selectionClearTargetLayerIndices);
}

bool canCopySelection(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (selectedLayerCount(viewModel) != 1 || !document.selection || viewModel.readouts.isEditingLayerMask.get())
        return false;
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    if (!layer || layer->isGroup() || layer->isAdjustmentLayer() || layer->isFilterLayer())
        return false;
    return document.selection->intersectsRect(layer->frame, document.canvasSize,
                                              viewModel.selectionSettings.feather.get());
}

bool canCutSelection(const ImageEditorViewModel& viewModel)
{
    return canCopySelection(viewModel) && canClearSelectionPixels(viewModel);
}

bool canCopyToNewLayer(const ImageEditorViewModel& viewModel)
{
    return canCopySelection(viewModel) || canDuplicateSelectedLayers(viewModel);
}

const ImageEditorRetainedDocument* historyFillDocument(const ImageEditorViewModel& viewModel,
                                                       const ImageEditorHistoryFillSource& source)
{
    if (source.sourceCase() == ImageEditorHistoryFillSource::Case::snapshot) {
        if (const ImageEditorHistorySnapshot* snapshot = namedSnapshot(viewModel, source.id()))
            return &snapshot->document;
        return nullptr;
    }
    // A copy kept for an entry no longer in the history is not used.
    if (!historyEntry(viewModel, source.id()))
        return nullptr;
    const auto stored = viewModel.historySnapshots.find(source.id());
    if (stored == viewModel.historySnapshots.end())
        return nullptr;
    return &stored->second;
}

std::optional<ImageEditorHistoryFillSource> resolvedHistoryFillSource(const ImageEditorViewModel& viewModel)
{
    if (const std::optional<ImageEditorHistoryFillSource>& chosen = viewModel.documentLevel.historyFillSource.get();
        chosen && historyFillDocument(viewModel, *chosen))
        return chosen;
    for (const ImageEditorHistoryEntry& entry : viewModel.document.get().history) {
        if (viewModel.historySnapshots.contains(entry.id))
            return ImageEditorHistoryFillSource{ImageEditorHistoryFillSource::Entry{entry.id}};
    }
    return std::nullopt;
}

QString historyFillSourceTitle(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorHistoryFillSource> source = resolvedHistoryFillSource(viewModel);
    if (!source)
        return unavailableTitle();
    if (source->sourceCase() == ImageEditorHistoryFillSource::Case::snapshot) {
        const ImageEditorHistorySnapshot* snapshot = namedSnapshot(viewModel, source->id());
        return snapshot ? snapshot->name : unavailableTitle();
    }
    const ImageEditorHistoryEntry* entry = historyEntry(viewModel, source->id());
    return entry ? entry->title : unavailableTitle();
}

} // namespace nilt
