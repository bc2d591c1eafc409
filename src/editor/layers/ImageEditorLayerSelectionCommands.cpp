/*
 * Works out a set of layer ids, by testing each layer, by taking a run of displayed rows or by
 * inverting the current set, and writes it to the document as the new selection. The commands that
 * test layers gather ids with idsWhere, and the set reaches the document through storeSelection,
 * which also picks the active layer. The range and clear commands write the document themselves,
 * as they choose the active layer and the range anchor differently. Each write edits a copy of the
 * document and assigns it whole, then ends mask editing, reloads the controls and sets the status.
 * A reference to a layer of the old document must therefore not be used past the write, so the
 * active-layer and by-id variants work from copies.
 */
#include "editor/layers/ImageEditorLayerSelectionCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorLayerKindFilter.h"
#include "document/ImageEditorLayerLabelColor.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorLayerHelpers.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/UuidSets.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using LayerTest = std::function<bool(const ImageEditorLayer&)>;

// A running total that nothing here resets: the cost of one range selection is the difference
// between two readings. A call adds to it even when its target turns out not to be among the rows.
std::atomic<std::int64_t> rangeEntriesReadCount{0};

// Tests the layers in stack order, but the result is a set and keeps none of that order; whoever
// needs the topmost layer has to ask the document again.
std::set<QUuid> idsWhere(const ImageEditorDocument& document, const LayerTest& test)
{
    std::vector<QUuid> ids;
    for (const ImageEditorLayer& layer : document.layers) {
        if (test(layer))
            ids.push_back(layer.id);
    }
    return uuidSetOf(std::move(ids));
}

// Writes a selection set with its topmost member active, outside any mask
// edit, and reloads the controls from the new active layer.
void storeSelection(ImageEditorViewModel& viewModel, std::set<QUuid> ids)
{
    ImageEditorDocument document = viewModel.document.get();
    document.selectedLayerIDs = std::move(ids);
    // Has to follow the line above, since the topmost layer is looked up in the set just stored.
    // An empty set gives no active layer, which is how inverting a full selection leaves none.
    document.selectedLayerID = topmostSelectedLayerID(document);
    viewModel.document = std::move(document);
    viewModel.readouts.isEditingLayerMask = false;
    // Comes after the assignment because it reads the active layer from the view model's document,
    // not from the local copy.
    reloadControlsFromActiveLayer(viewModel);
}

// Shared by the likeness commands. When no layer passes, it returns false with the selection and
// the status both untouched. `status` is called only after the new document is in place, so
// whatever it captures must still be valid then.
bool selectMatching(ImageEditorViewModel& viewModel, const LayerTest& test,
                    const std::function<QString(qsizetype)>& status)
{
    std::set<QUuid> ids = idsWhere(viewModel.document.get(), test);
    if (ids.empty())
        return false;
    // Counted before the move below, which may leave `ids` empty.
    const qsizetype count = qsizetype(ids.size());
    storeSelection(viewModel, std::move(ids));
    setStatusText(viewModel, status(count));
    return true;
}

// Does nothing without an active layer. The local optional holds its own copy of the layer, so the
// command can go on reading it after replacing the document it came from.
void performWithActiveLayer(ImageEditorViewModel& viewModel,
                            const std::function<void(const ImageEditorLayer&)>& command)
{
    if (const std::optional<ImageEditorLayer> active = viewModel.document.get().selectedLayer())
        command(*active);
}

bool performWithLayerID(ImageEditorViewModel& viewModel, const QUuid& id,
                        const std::function<bool(const ImageEditorLayer&)>& command)
{
    const auto& layers = viewModel.document.get().layers;
    const auto it = std::ranges::find(layers, id, &ImageEditorLayer::id);
    if (it == layers.end()) {
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.operationFailed")));
        return false;
    }
    // Copied because the command replaces the document that `it` points into and then reads the
    // reference again for its status text.
    const ImageEditorLayer reference = *it;
    return command(reference);
}

QString kindTitle(const ImageEditorLayer& layer) { return title(forLayer(layer)); }

// Selects the layers for which `state`, asked of the document, is `wanted`.
void selectLayersInHierarchyState(ImageEditorViewModel& viewModel,
                                  bool (ImageEditorDocument::*state)(const ImageEditorLayer&) const, bool wanted,
                                  const QString& statusKey)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // The ids are all gathered before applyLayerSelection starts, so `document` is no longer read
    // once the write happens.
    applyLayerSelection(viewModel,
                        idsWhere(document, [&](const auto& layer) { return (document.*state)(layer) == wanted; }),
                        statusKey);
}

} // namespace

// An empty result keeps the present selection instead of clearing it: asking for hidden layers
// when there are none leaves everything as it was.
void applyLayerSelection(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids, const QString& statusKey)
{
    if (ids.empty())
        return;
    storeSelection(viewModel, ids);
    setStatusText(viewModel, L10n::format(statusKey, qlonglong(ids.size())));
}

std::int64_t layerRangeSelectionEntriesRead() { return rangeEntriesReadCount.load(); }

// Finds the anchor's and the target's places among the displayed rows and selects everything
// between them, both ends included. With rows A B C D E and the anchor at B, a click on D selects
// B, C and D. The anchor stays at B, so a following click on A that does not extend selects A and
// B and drops C and D.
void selectLayerRange(ImageEditorViewModel& viewModel, const QUuid& targetID, const std::vector<QUuid>& orderedIDs,
                      bool extending)
{
    const ImageEditorDocument& current = viewModel.document.get();
    // The document's ids are gathered once: a row looked up by a walk of the
    // stack made a shift-click over thousands of rows cost millions of reads.
    QSet<QUuid> present;
    present.reserve(qsizetype(current.layers.size()));
    for (const ImageEditorLayer& layer : current.layers)
        present.insert(layer.id);
    rangeEntriesReadCount += std::int64_t(current.layers.size() + orderedIDs.size());
    // The caller's rows in the caller's order, less the ids that name no layer, so positions are
    // counted along existing layers only.
    std::vector<QUuid> rows;
    for (const QUuid& id : orderedIDs) {
        if (present.contains(id))
            rows.push_back(id);
    }
    // Gives nothing both for a missing id and for one that is not among the rows, so the anchor
    // choice below can treat the two alike.
    const auto position = [&rows](const std::optional<QUuid>& id) -> std::optional<std::size_t> {
        if (!id)
            return std::nullopt;
        const auto it = std::ranges::find(rows, *id);
        return it == rows.end() ? std::nullopt : std::optional<std::size_t>(std::size_t(it - rows.begin()));
    };
    const std::optional<std::size_t> targetPosition = position(targetID);
    // A target outside the rows has no range to end, so selection, anchor and status stay as they
    // are.
    if (!targetPosition)
        return;
    const std::optional<QUuid>& storedAnchor = viewModel.documentLevel.layerSelectionAnchorID;
    QUuid anchorID = targetID;
    std::size_t anchorPosition = *targetPosition;
    // A stored anchor counts only if it is among the rows; otherwise the active layer is tried
    // under the same condition. If neither is there, the starting values above remain and the
    // range is the target alone.
    if (const std::optional<std::size_t> at = position(storedAnchor)) {
        anchorID = *storedAnchor;
        anchorPosition = *at;
    } else if (const std::optional<std::size_t> activeAt = position(current.selectedLayerID)) {
        anchorID = *current.selectedLayerID;
        anchorPosition = *activeAt;
    }

    ImageEditorDocument document = current;
    if (!extending)
        document.selectedLayerIDs.clear();
    // The anchor may lie on either side of the target: anchor 3 and target 1 give low 1 and high
    // 3. std::minmax returns references to its arguments, so both must be objects that outlive the
    // loop, not temporaries.
    const auto [low, high] = std::minmax(anchorPosition, *targetPosition);
    for (std::size_t i = low; i <= high; ++i)
        document.selectedLayerIDs.insert(rows[i]);
    // The clicked row becomes active even when it is not the topmost of the range, which is why
    // storeSelection is not used here.
    document.selectedLayerID = targetID;
    // The size of the whole set, not of the range: extending a selection of two other layers by a
    // range of three reports five.
    const qlonglong count = qlonglong(document.selectedLayerIDs.size());
    // A Shift-click changes no pixel: the composite and previews stay valid.
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    // The flag above concerns the next document mutation, so it has to be set before this
    // assignment, with no other change to the document in between.
    viewModel.document = std::move(document);
    // Stores the row the range was measured from, not the target, so that repeated Shift-clicks
    // turn about the same row. `anchorID` is a copy, since `storedAnchor` refers to this very
    // field.
    viewModel.documentLevel.layerSelectionAnchorID = anchorID;
    viewModel.readouts.isEditingLayerMask = false;
    reloadControlsFromActiveLayer(viewModel);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerRangeSelected"), count));
}

void selectAllLayers(ImageEditorViewModel& viewModel)
{
    std::set<QUuid> ids = idsWhere(viewModel.document.get(), [](const ImageEditorLayer&) { return true; });
    // With everything already selected it stops here, so the active layer stays the user's choice
    // and does not jump to the topmost.
    if (viewModel.document.get().selectedLayerIDs == ids)
        return;
    const qlonglong count = qlonglong(viewModel.document.get().layers.size());
    storeSelection(viewModel, std::move(ids));
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerSelectAll"), count));
}

void clearLayerSelection(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& current = viewModel.document.get();
    // Both are tested because a layer can be active while the set is empty, and that still has to
    // be cleared.
    if (current.selectedLayerIDs.empty() && !current.selectedLayerID)
        return;
    ImageEditorDocument document = current;
    document.selectedLayerID = std::nullopt;
    document.selectedLayerIDs.clear();
    viewModel.document = std::move(document);
    // With the anchor and the active layer both gone, the next Shift-click selects just its
    // target.
    viewModel.documentLevel.layerSelectionAnchorID = std::nullopt;
    viewModel.readouts.isEditingLayerMask = false;
    reloadControlsFromActiveLayer(viewModel);
    setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.layerSelectionCleared")));
}

// Of layers A, B and C with A and C selected, only B ends up selected. Unlike the commands that
// match layers, this one stores an empty result too: inverting a full selection clears it and
// leaves no active layer.
void invertLayerSelection(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& current = viewModel.document.get();
    if (current.layers.empty())
        return;
    // Selected layers marked by index: a walk testing every id against the
    // selection costs each layer a search of it.
    std::vector<bool> selected(current.layers.size(), false);
    for (const std::size_t index : current.layers.indicesOf(current.selectedLayerIDs))
        selected[index] = true;
    std::set<QUuid> ids;
    for (std::size_t i = 0; i < current.layers.size(); ++i) {
        if (!selected[i])
            ids.insert(current.layers[i].id);
    }
    const qlonglong count = qlonglong(ids.size());
    storeSelection(viewModel, std::move(ids));
    // A count of zero means that all layers were selected before, so the message is the one for a
    // cleared selection.
    setStatusText(viewModel, count > 0
                                 ? L10n::format(QStringLiteral("imageEditor.status.layerSelectionInverted"), count)
                                 : L10n::string(QStringLiteral("imageEditor.status.layerSelectionCleared")));
}

void selectVisibleLayers(ImageEditorViewModel& viewModel)
{
    selectLayersInHierarchyState(viewModel, &ImageEditorDocument::isLayerVisibleInHierarchy, true,
                                 QStringLiteral("imageEditor.status.layerSelectVisible"));
}

// Uses the same test as selectVisibleLayers with the opposite answer wanted, so a layer belongs to
// exactly one of the two results. The locked and unlocked pair below works the same way.
void selectHiddenLayers(ImageEditorViewModel& viewModel)
{
    selectLayersInHierarchyState(viewModel, &ImageEditorDocument::isLayerVisibleInHierarchy, false,
                                 QStringLiteral("imageEditor.status.layerSelectHidden"));
}

void selectLockedLayers(ImageEditorViewModel& viewModel)
{
    selectLayersInHierarchyState(viewModel, &ImageEditorDocument::isLayerLockedInHierarchy, true,
                                 QStringLiteral("imageEditor.status.layerSelectLocked"));
}

void selectUnlockedLayers(ImageEditorViewModel& viewModel)
{
    selectLayersInHierarchyState(viewModel, &ImageEditorDocument::isLayerLockedInHierarchy, false,
                                 QStringLiteral("imageEditor.status.layerSelectUnlocked"));
}

// Reports through applyLayerSelection, which passes the number of selected layers to the text of
// `statusKey`; without a match neither selection nor status changes.
void selectLayersMatchingAttribute(ImageEditorViewModel& viewModel, ImageEditorLayerAttributeFilter attribute,
                                   const QString& statusKey)
{
    applyLayerSelection(
        viewModel,
        idsWhere(viewModel.document.get(), [attribute](const auto& layer) { return matches(attribute, layer); }),
        statusKey);
}

void selectMaskedLayers(ImageEditorViewModel& viewModel)
{
    selectLayersMatchingAttribute(viewModel, ImageEditorLayerAttributeFilter::masked,
                                  QStringLiteral("imageEditor.status.layerSelectMasked"));
}

void selectStyledLayers(ImageEditorViewModel& viewModel)
{
    selectLayersMatchingAttribute(viewModel, ImageEditorLayerAttributeFilter::styled,
                                  QStringLiteral("imageEditor.status.layerSelectStyled"));
}

void selectClippingLayers(ImageEditorViewModel& viewModel)
{
    selectLayersMatchingAttribute(viewModel, ImageEditorLayerAttributeFilter::clipping,
                                  QStringLiteral("imageEditor.status.layerSelectClipping"));
}

void selectSmartFilteredLayers(ImageEditorViewModel& viewModel)
{
    selectLayersMatchingAttribute(viewModel, ImageEditorLayerAttributeFilter::smartFiltered,
                                  QStringLiteral("imageEditor.status.layerSelectSmartFiltered"));
}

// `reference` is read again for the status text after the document has been replaced, so it must
// not be a layer inside the view model's own document; pass a copy, as the variants below do. The
// same holds for selectSimilarLayers and selectLayersWithSameBlendMode.
bool selectLayersOfSameKind(ImageEditorViewModel& viewModel, const ImageEditorLayer& reference)
{
    const ImageEditorLayerKindFilter kind = forLayer(reference);
    return selectMatching(
        viewModel, [kind](const ImageEditorLayer& layer) { return matches(kind, layer); },
        [&](qsizetype count) {
            return L10n::format(QStringLiteral("imageEditor.status.layerSelectSameKind"), qlonglong(count),
                                kindTitle(reference));
        });
}

bool selectSimilarLayers(ImageEditorViewModel& viewModel, const ImageEditorLayer& reference)
{
    const ImageEditorLayerKindFilter kind = forLayer(reference);
    return selectMatching(
        viewModel,
        [&](const ImageEditorLayer& layer) {
            // All three must agree. Two layers without a label count as equal here, so an
            // unlabelled reference finds unlabelled layers only.
            return matches(kind, layer) && layer.blendMode == reference.blendMode
                   && layer.labelColor == reference.labelColor;
        },
        [&](qsizetype count) {
            return L10n::format(QStringLiteral("imageEditor.status.layerSelectSimilar"), qlonglong(count),
                                kindTitle(reference), title(reference.blendMode));
        });
}

bool selectLayersWithSameBlendMode(ImageEditorViewModel& viewModel, const ImageEditorLayer& reference)
{
    return selectMatching(
        viewModel, [&](const ImageEditorLayer& layer) { return layer.blendMode == reference.blendMode; },
        [&](qsizetype count) {
            return L10n::format(QStringLiteral("imageEditor.status.layerSelectSameBlendMode"), qlonglong(count),
                                title(reference.blendMode));
        });
}

bool selectLayersWithSameLabelColor(ImageEditorViewModel& viewModel, const ImageEditorLayer& reference)
{
    if (!reference.labelColor) {
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.operationFailed")));
        return false;
    }
    // Taken by value for both callbacks, so neither needs `reference` once the document is
    // replaced.
    const ImageEditorLayerLabelColor label = *reference.labelColor;
    // A layer without a label never equals a label value, so unlabelled layers are left out.
    return selectMatching(
        viewModel, [label](const ImageEditorLayer& layer) { return layer.labelColor == label; },
        [label](qsizetype count) {
            return L10n::format(QStringLiteral("imageEditor.status.layerSelectSameLabelColor"), qlonglong(count),
                                title(label));
        });
}

void selectLayersOfSameKindForActiveLayer(ImageEditorViewModel& viewModel)
{
    performWithActiveLayer(viewModel, [&](const ImageEditorLayer& layer) { selectLayersOfSameKind(viewModel, layer); });
}

void selectSimilarLayersForActiveLayer(ImageEditorViewModel& viewModel)
{
    performWithActiveLayer(viewModel, [&](const ImageEditorLayer& layer) { selectSimilarLayers(viewModel, layer); });
}

void selectLayersWithSameBlendModeForActiveLayer(ImageEditorViewModel& viewModel)
{
    performWithActiveLayer(viewModel,
                           [&](const ImageEditorLayer& layer) { selectLayersWithSameBlendMode(viewModel, layer); });
}

void selectLayersWithSameLabelColorForActiveLayer(ImageEditorViewModel& viewModel)
{
    performWithActiveLayer(viewModel, [&](const ImageEditorLayer& layer) {
        // Tested here so that the command stays silent for an unlabelled active layer; calling on
        // regardless would put the failure message in the status line.
        if (layer.labelColor)
            selectLayersWithSameLabelColor(viewModel, layer);
    });
}

bool selectLayersOfSameKindForLayerID(ImageEditorViewModel& viewModel, const QUuid& id)
{
    return performWithLayerID(viewModel, id,
                              [&](const ImageEditorLayer& layer) { return selectLayersOfSameKind(viewModel, layer); });
}

bool selectSimilarLayersForLayerID(ImageEditorViewModel& viewModel, const QUuid& id)
{
    return performWithLayerID(viewModel, id,
                              [&](const ImageEditorLayer& layer) { return selectSimilarLayers(viewModel, layer); });
}

bool selectLayersWithSameBlendModeForLayerID(ImageEditorViewModel& viewModel, const QUuid& id)
{
    return performWithLayerID(
        viewModel, id, [&](const ImageEditorLayer& layer) { return selectLayersWithSameBlendMode(viewModel, layer); });
}

// Returns false, with the same failure status, both for an id that names no layer and for a layer
// without a label.
bool selectLayersWithSameLabelColorForLayerID(ImageEditorViewModel& viewModel, const QUuid& id)
{
    return performWithLayerID(
        viewModel, id, [&](const ImageEditorLayer& layer) { return selectLayersWithSameLabelColor(viewModel, layer); });
}

// With A and C selected, dragging A gives both and dragging B gives B alone. The selection itself
// is not changed, and a row whose layer no longer exists gives an empty set.
std::set<QUuid> dragLayerIDs(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (std::ranges::find(document.layers, id, &ImageEditorLayer::id) == document.layers.end())
        return {};
    if (document.selectedLayerIDs.contains(id))
        return document.selectedLayerIDs;
    return {id};
}

} // namespace nilt
