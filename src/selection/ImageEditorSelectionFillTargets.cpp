/*
 * Decides what a selection command may work on: the fill contents on offer, the layers it would
 * change, whether it can run, which message explains a refusal, and which past state a history
 * fill reads. The yes-or-no tests and selectedPixelsRefusalKey judge the same conditions
 * separately, so a new rule about locks or layer kinds has to go into both. The document is only
 * read here; the one thing written is a status message.
 */
#include "selection/ImageEditorSelectionFillTargets.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorStatus.h"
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
    // The result points into the view model's own list, so it must not be kept across a change to
    // the history.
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
    // Seven contents remain for the quick mask, in the same order; fillSelectionWithOptions
    // refuses the two removed ones in that mode.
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
    // These cases are spelled out instead of using a default, so a compiler can warn when a new
    // content is added without a decision here.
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
    // While a layer mask is being edited there are no targets, even if pixel layers are selected.
    if (!document.selection || viewModel.readouts.isEditingLayerMask.get())
        return {};
    // The set is a copy, so adding the active layer leaves the document alone. The active layer
    // counts only when no layers are in the selected set.
    std::set<QUuid> candidates = document.selectedLayerIDs;
    if (candidates.empty() && document.selectedLayerID)
        candidates.insert(*document.selectedLayerID);
    std::vector<qsizetype> indices;
    for (const std::size_t i : document.layers.indicesOf(candidates)) {
        const ImageEditorLayer& layer = document.layers[i];
        // With a pixel layer, a text layer and a pixel-locked layer selected, only the first is
        // returned.
        if (layer.kind.isPixel() && !document.arePixelsLockedInHierarchy(layer))
            indices.push_back(qsizetype(i));
    }
    return indices;
}

std::vector<qsizetype> selectionClearTargetLayerIndices(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<qsizetype> indices = selectionEditTargetLayerIndices(viewModel);
    // Clearing takes pixels away and so cannot respect a transparency lock, which removes those
    // layers. A fill keeps them as targets and applies the lock to its result.
    std::erase_if(indices, [&document](qsizetype i) {
        return document.isTransparencyLockedInHierarchy(document.layers[std::size_t(i)]);
    });
    return indices;
}

bool selectionOverlapsTargets(const ImageEditorViewModel& viewModel,
                              const std::function<std::vector<qsizetype>(const ImageEditorViewModel&)>& targets)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The selection is tested against the whole canvas without feather, not against each layer. A
    // true result therefore does not promise that a layer is reached; the fill tests that for each
    // layer itself.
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
    // The quick mask is filled without a target layer, so having a selection is enough.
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
    // Copying needs exactly one selected layer, but no lock is looked at, since copying only
    // reads.
    if (selectedLayerCount(viewModel) != 1 || !document.selection || viewModel.readouts.isEditingLayerMask.get())
        return false;
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    if (!layer || layer->isGroup() || layer->isAdjustmentLayer() || layer->isFilterLayer())
        return false;
    // Unlike selectionOverlapsTargets, this tests the layer's own frame and takes the feather into
    // account.
    return document.selection->intersectsRect(layer->frame, document.canvasSize,
                                              viewModel.selectionSettings.feather.get());
}

bool canCutSelection(const ImageEditorViewModel& viewModel)
{
    // Both tests are needed: a text layer can be copied but is never a target for clearing, so it
    // cannot be cut.
    return canCopySelection(viewModel) && canClearSelectionPixels(viewModel);
}

bool canCopyToNewLayer(const ImageEditorViewModel& viewModel)
{
    return canCopySelection(viewModel) || canDuplicateSelectedLayers(viewModel);
}

namespace {

// Why `layer` holds no pixels a selection edit may change, by its kind.
const char* pixelKindRefusalKey(const ImageEditorLayer& layer, bool copies)
{
    using Case = ImageEditorLayerKind::Case;
    // A null result means the kind is no obstacle. Text, shape, fill and smart object layers can
    // be copied but not edited, while groups, adjustments and filters are refused either way.
    switch (layer.kind.kindCase()) {
    case Case::group:
        return "imageEditor.status.selectedPixelsOnGroup";
    case Case::adjustment:
    case Case::filter:
        return "imageEditor.status.selectedPixelsOnAdjustmentLayer";
    case Case::pixel:
        return nullptr;
    case Case::text:
        return copies ? nullptr : "imageEditor.status.selectedPixelsOnTextLayer";
    case Case::shape:
        return copies ? nullptr : "imageEditor.status.selectedPixelsOnShapeLayer";
    case Case::solidColorFill:
    case Case::patternFill:
    case Case::gradientFill:
        return copies ? nullptr : "imageEditor.status.selectedPixelsOnFillLayer";
    case Case::smartObject:
        return copies ? nullptr : "imageEditor.status.selectedPixelsOnSmartObject";
    }
    return nullptr;
}

} // namespace

const char* selectedPixelsRefusalKey(const ImageEditorViewModel& viewModel, ImageEditorSelectedPixelUse use,
                                     bool activeOnly)
{
    using Use = ImageEditorSelectedPixelUse;
    const ImageEditorDocument& document = viewModel.document.get();
    // The general obstacles come first, so the message names a missing selection before it says
    // anything about a layer.
    if (!document.selection)
        return "imageEditor.status.noSelection";
    if (viewModel.readouts.isEditingLayerMask.get())
        return "imageEditor.status.selectedPixelsOnLayerMask";
    const bool copies = use == Use::copy || use == Use::cut;
    if (copies && selectedLayerCount(viewModel) > 1)
        return "imageEditor.status.selectedPixelsNeedOneLayer";
    // With `activeOnly` the set starts empty, which makes the active layer the only one judged.
    std::set<QUuid> ids = activeOnly ? std::set<QUuid>{} : document.selectedLayerIDs;
    if (ids.empty() && document.selectedLayerID)
        ids.insert(*document.selectedLayerID);
    const std::vector<std::size_t> selected = document.layers.indicesOf(ids);
    if (selected.empty())
        return "imageEditor.status.selectedPixelsNeedLayer";
    // The first selected layer that fails speaks for them all: a command
    // with any target left would have run.
    const char* reason = nullptr;
    for (const std::size_t i : selected) {
        const ImageEditorLayer& layer = document.layers[i];
        // Cut counts as a copy for the one-layer rule above but not here, because it also removes
        // pixels from the layer.
        const char* why = pixelKindRefusalKey(layer, use == Use::copy);
        // Each later test runs only while no reason has been found, so a layer reports its kind
        // before its locks and its locks before a missed selection.
        if (!why && use != Use::copy && document.arePixelsLockedInHierarchy(layer))
            why = "imageEditor.status.selectedPixelsLocked";
        if (!why && (use == Use::clear || use == Use::cut) && document.isTransparencyLockedInHierarchy(layer))
            why = "imageEditor.status.selectedPixelsTransparencyLocked";
        if (!why) {
            // The two forms mirror canCopySelection and selectionOverlapsTargets: copy and cut
            // test the layer's frame with feather, the other uses test the canvas without it.
            const bool meets = copies ? document.selection->intersectsRect(layer.frame, document.canvasSize,
                                                                           viewModel.selectionSettings.feather.get())
                                      : document.selection->intersectsRect(QRectF(QPointF(0, 0), document.canvasSize),
                                                                           document.canvasSize, 0);
            if (!meets)
                why = "imageEditor.status.selectionMissesLayer";
        }
        // One usable layer is enough to clear all earlier reasons. For a fill with a text layer
        // followed by an unlocked pixel layer that passes the selection test, the first sets a
        // reason and the second returns null.
        if (!why)
            return nullptr;
        if (!reason)
            reason = why;
    }
    return reason;
}

void reportSelectedPixelsRefusal(ImageEditorViewModel& viewModel, ImageEditorSelectedPixelUse use, bool activeOnly)
{
    // A null key means that no obstacle was found, yet the caller is reporting a refusal, so a
    // general message is shown.
    const char* key = selectedPixelsRefusalKey(viewModel, use, activeOnly);
    setStatus(viewModel, key ? key : "imageEditor.status.selectionMissesLayer");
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
    // The pointer leads into the stored map and lasts only as long as that entry does.
    return &stored->second;
}

std::optional<ImageEditorHistoryFillSource> resolvedHistoryFillSource(const ImageEditorViewModel& viewModel)
{
    // A chosen source counts only while its document can still be found. Otherwise the first
    // history entry, in list order, that has a stored copy takes its place.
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
    // The title comes from the resolved source, so when the chosen one is gone the entry that
    // replaces it is named.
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
