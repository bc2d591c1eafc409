#include "layers/ImageEditorLayerStackingOrder.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerTreeShape.h"
#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorKeptPerViewModel.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/layers/ImageEditorDisplayedLayerListing.h"
#include "editor/layers/ImageEditorKeptLayerTreeShape.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/ImageEditorLayerEditingState.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "platform/L10n.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <map>
#include <utility>

namespace nilt {
namespace {

using Direction = ImageEditorVisibleLayerMove::Direction;
using Extent = ImageEditorLayerStackExtent;
using Action = ImageEditorLayerStackContextAction;

Direction directionOf(Action action)
{
    return action == Action::top || action == Action::up ? Direction::up : Direction::down;
}

Extent extentOf(Action action)
{
    return action == Action::top || action == Action::bottom ? Extent::allTheWay : Extent::oneStep;
}

// What every plan over one document state and one set of rows starts
// from: the stack's entries and the rows a move can pass, made once for
// the four questions the menu and the panel ask.
using SharedRowIDs = std::shared_ptr<const std::vector<QUuid>>;

struct StackingPlanBasis {
    ImageEditorVisibleLayerMove::Entries entries;
    // The listed layers that are shown rows, top first: the rows themselves
    // when they are the displayed ones and every group is found.
    SharedRowIDs rows;
    // Made for the kept basis the buttons ask of after every edit, not for
    // one that only applies a move.
    std::optional<ImageEditorLayerStackIndex> index;
};

std::atomic<std::int64_t> stackingPlanBasesMade{0};
std::atomic<std::int64_t> stackingPlansMade{0};
std::atomic<std::int64_t> stackingBasisEntriesReadCount{0};
std::atomic<std::int64_t> stackingBasisListingsMade{0};

// `listed` are the entries' listed layers when the caller has them.
StackingPlanBasis stackingPlanBasis(ImageEditorVisibleLayerMove::Entries entries, const std::vector<QUuid>& rowIDs,
                                    const std::vector<QUuid>* listed = nullptr)
{
    ++stackingPlanBasesMade;
    stackingBasisEntriesReadCount += std::int64_t(entries.size());
    StackingPlanBasis basis{std::move(entries), {}, {}};
    if (!listed)
        ++stackingBasisListingsMade;
    std::vector<QUuid> rows = listed ? *listed : ImageEditorVisibleLayerMove::listedLayerIDs(basis.entries);
    // The panel shows every listed layer unless it filters them: the rows
    // are then the listed ones as they are, and no set of them is needed.
    if (rows != rowIDs) {
        const QSet<QUuid> shown(rowIDs.begin(), rowIDs.end());
        std::erase_if(rows, [&](const QUuid& id) { return !shown.contains(id); });
    }
    basis.rows = std::make_shared<const std::vector<QUuid>>(std::move(rows));
    return basis;
}

// The planned order of stack entries; nothing when nothing would change.
std::optional<ImageEditorVisibleLayerMove::Entries> plannedOrder(const StackingPlanBasis& basis, Direction direction,
                                                                 Extent extent, const std::set<QUuid>& movingIDs)
{
    ++stackingPlansMade;
    const std::vector<QUuid>& basisRows = *basis.rows;
    if (basisRows.empty())
        return std::nullopt;
    std::optional<ImageEditorVisibleLayerMove::Entries> result;
    const auto current = [&]() -> const ImageEditorVisibleLayerMove::Entries& {
        return result ? *result : basis.entries;
    };
    // A pass after the first lists the rows again from the moved stack,
    // keeping those that were rows to begin with.
    std::optional<QSet<QUuid>> candidates;
    const qsizetype passes = extent == Extent::oneStep ? 1 : qsizetype(basisRows.size());
    for (qsizetype pass = 0; pass < passes; ++pass) {
        std::vector<QUuid> rows;
        if (pass > 0) {
            if (!candidates)
                candidates.emplace(basisRows.begin(), basisRows.end());
            for (const QUuid& id : ImageEditorVisibleLayerMove::listedLayerIDs(current())) {
                if (candidates->contains(id))
                    rows.push_back(id);
            }
        }
        bool moved = false;
        for (const ImageEditorVisibleLayerMove& move :
             ImageEditorVisibleLayerMove::stepMoves(direction, pass > 0 ? rows : basisRows, movingIDs, current())) {
            if (auto applied = ImageEditorVisibleLayerMove::apply(move.sourceIDs, move.target, current())) {
                result = std::move(applied->layers);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    if (!result || !ImageEditorVisibleLayerMove::hasStructuralChange(basis.entries, *result))
        return std::nullopt;
    return result;
}

// Whether the plan would change anything. One step is asked of the entries
// as they are: the question then copies none of them, and through the
// basis's index it reads the moving layers up to the first that can step
// and their neighbours, not every row. `layers` are the document's, of the
// basis's shape: their id table finds the entries; `movingEntries` are the
// moving layers' places in them, lowest first.
bool plannedOrderChanges(const StackingPlanBasis& basis, Direction direction, Extent extent,
                         const std::set<QUuid>& movingIDs, const std::vector<std::size_t>& movingEntries,
                         const ImageEditorDocumentLayers& layers)
{
    if (extent == Extent::oneStep && basis.index) {
        ++stackingPlansMade;
        const ImageEditorLayerStackEntryLookup entryOf = [&](const QUuid& id) { return layers.indexOf(id); };
        return ImageEditorVisibleLayerMove::stepChanges(direction, movingEntries, basis.entries, *basis.rows,
                                                        *basis.index, entryOf);
    }
    return plannedOrder(basis, direction, extent, movingIDs).has_value();
}

std::optional<ImageEditorVisibleLayerMove::Entries> plannedOrder(const ImageEditorDocumentLayers& original,
                                                                 Direction direction, Extent extent,
                                                                 const std::vector<QUuid>& rowIDs,
                                                                 const std::set<QUuid>& movingIDs)
{
    return plannedOrder(stackingPlanBasis(ImageEditorVisibleLayerMove::entries(original), rowIDs), direction, extent,
                        movingIDs);
}

// Puts `layers` in the planned order. Only the span between the first and
// the last layer that changed place is looked at; records move, and only a
// layer whose group or disclosure changes is written.
void arrangeAsPlanned(ImageEditorDocumentLayers& layers, const ImageEditorVisibleLayerMove::Entries& order)
{
    const ImageEditorDocumentLayers& before = layers;
    std::size_t first = 0;
    std::size_t last = layers.size();
    while (first < last && before[first].id == order[first].id)
        ++first;
    while (last > first && before[last - 1].id == order[last - 1].id)
        --last;
    if (first < last) {
        QHash<QUuid, std::size_t> indexByID;
        indexByID.reserve(qsizetype(last - first));
        for (std::size_t i = first; i < last; ++i)
            indexByID.insert(before[i].id, i);
        std::vector<std::size_t> arranged(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i)
            arranged[i] = i < first || i >= last ? i : indexByID.value(order[i].id);
        layers.reorder(arranged);
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (before[i].groupID != order[i].groupID)
            layers.edit(i).groupID = order[i].groupID;
        if (before[i].isGroupExpanded != order[i].isGroupExpanded)
            layers.edit(i).isGroupExpanded = order[i].isGroupExpanded;
    }
}

void applyStackingOrder(ImageEditorViewModel& viewModel, const std::vector<QUuid>& rowIDs, Direction direction,
                        Extent extent)
{
    const std::optional<ImageEditorVisibleLayerMove::Entries> order = plannedOrder(
        viewModel.document.get().layers, direction, extent, rowIDs, viewModel.document.get().selectedLayerIDs);
    if (!order)
        return;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    arrangeAsPlanned(document.layers, *order);
    document.releaseOrphanedClippingMasks();
    const char* historyKey = extent == Extent::oneStep    ? "imageEditor.history.layerMove"
                             : direction == Direction::up ? "imageEditor.history.layerMoveToTop"
                                                          : "imageEditor.history.layerMoveToBottom";
    edit.commit(L10n::string(QString::fromLatin1(historyKey)),
                L10n::string(QStringLiteral("imageEditor.status.layerReordered")));
}

} // namespace

QString titleKey(ImageEditorLayerStackContextAction action)
{
    switch (action) {
    case Action::top:
        return QStringLiteral("imageEditor.action.layerTop");
    case Action::up:
        return QStringLiteral("imageEditor.action.layerUp");
    case Action::down:
        return QStringLiteral("imageEditor.action.layerDown");
    case Action::bottom:
        return QStringLiteral("imageEditor.action.layerBottom");
    }
    return {};
}

QString systemImageName(ImageEditorLayerStackContextAction action)
{
    switch (action) {
    case Action::top:
        return QStringLiteral("arrow.up.to.line");
    case Action::up:
        return QStringLiteral("arrow.up");
    case Action::down:
        return QStringLiteral("arrow.down");
    case Action::bottom:
        return QStringLiteral("arrow.down.to.line");
    }
    return {};
}

bool reorderLayers(ImageEditorViewModel& viewModel, const std::set<QUuid>& sourceIDs,
                   const ImageEditorLayerDropTarget& target)
{
    std::optional<ImageEditorVisibleLayerMove::ResultOf<ImageEditorVisibleLayerMove::Entries>> result =
        ImageEditorVisibleLayerMove::apply(sourceIDs, target,
                                           ImageEditorVisibleLayerMove::entries(viewModel.document.get().layers));
    if (!result)
        return false;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    arrangeAsPlanned(document.layers, result->layers);
    document.releaseOrphanedClippingMasks();
    std::set<QUuid> selection;
    std::ranges::set_intersection(result->block, sourceIDs, std::inserter(selection, selection.end()));
    if (selection.empty())
        selection = result->movableRoots;
    if (!document.selectedLayerID || !selection.contains(*document.selectedLayerID)) {
        // The topmost of the selection becomes the active layer.
        const std::vector<std::size_t> selected = document.layers.indicesOf(selection);
        document.selectedLayerID =
            selected.empty() ? std::nullopt : std::optional<QUuid>(document.layers[selected.back()].id);
    }
    document.selectedLayerIDs = std::move(selection);
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerReorder")),
                L10n::string(QStringLiteral("imageEditor.status.layerReordered")));
    return true;
}

namespace {

// The menu and the layers panel's buttons ask the same four questions each
// time they open; the answers hold while the stack's shape, the rows and the
// selection stay. Most edits write a layer's contents, not its place: the
// tree's shape, kept for the view model, tells whether the place of any
// changed, and the basis and answers stay while it holds.
struct StackingAnswers {
    ImageEditorDocumentStamp stamp;
    SharedRowIDs rowIDs;
    // The selection's places the answers are of: while the shape holds, the
    // same places are the same selection, told without a copy of its ids.
    std::shared_ptr<const std::vector<std::size_t>> movingEntries;
    std::optional<StackingPlanBasis> basis;
    // The generation of the tree's shape the basis was made from.
    std::uint64_t shapeGeneration = 0;
    std::map<std::pair<Direction, Extent>, bool> answers;
    // The entries of a basis let go, of the shape of `retiredGeneration`:
    // the next basis takes them, brought up to date from what the shape's
    // retake rewrote, rather than every entry of the shape again.
    ImageEditorVisibleLayerMove::Entries retired;
    std::uint64_t retiredGeneration = 0;
    void retireBasis()
    {
        if (basis) {
            retired = std::move(basis->entries);
            retiredGeneration = shapeGeneration;
            basis.reset();
        }
        answers.clear();
    }
};

std::atomic<std::int64_t> stackingRowIDsReadCount{0};

ImageEditorLayerStackEntry stackEntryOf(const ImageEditorLayerTreeShape::Entry& entry)
{
    return {entry.id, entry.groupID, entry.isGroupExpanded, entry.isLocked, entry.isGroup};
}

// The stack's entries of the kept shape: the retired ones when they are of
// it, or of the shape it was retaken from, with what the retake rewrote.
ImageEditorVisibleLayerMove::Entries stackEntriesOfShape(const ImageEditorKeptLayerTreeShape& shape,
                                                         StackingAnswers& kept)
{
    ImageEditorVisibleLayerMove::Entries entries = std::move(kept.retired);
    const std::uint64_t generation = std::exchange(kept.retiredGeneration, 0);
    const std::vector<ImageEditorLayerTreeShape::Entry>& of = shape.shape->entries();
    if (generation != 0 && generation == shape.generation && entries.size() == of.size())
        return entries;
    if (generation != 0 && shape.retaken && generation == shape.retakenFrom) {
        const ImageEditorLayerTreeShape::Retaken& retaken = *shape.retaken;
        if (entries.size() - retaken.removed.size() + retaken.inserted == of.size()
            && retaken.first + retaken.removed.size() <= entries.size()) {
            const auto from = entries.begin() + std::ptrdiff_t(retaken.first);
            entries.erase(from, from + std::ptrdiff_t(retaken.removed.size()));
            std::vector<ImageEditorLayerStackEntry> rewritten;
            rewritten.reserve(retaken.inserted);
            for (std::size_t i = retaken.first; i < retaken.first + retaken.inserted; ++i)
                rewritten.push_back(stackEntryOf(of[i]));
            entries.insert(entries.begin() + std::ptrdiff_t(retaken.first), rewritten.begin(), rewritten.end());
            stackingBasisEntriesReadCount += std::int64_t(retaken.inserted);
            return entries;
        }
    }
    entries.clear();
    entries.reserve(of.size());
    for (const ImageEditorLayerTreeShape::Entry& entry : of)
        entries.push_back(stackEntryOf(entry));
    stackingBasisEntriesReadCount += std::int64_t(of.size());
    return entries;
}

// The basis of the kept shape's entries over `rowIDs`. The displayed rows,
// every group found, are what listing the entries would give.
StackingPlanBasis keptStackingPlanBasis(const ImageEditorViewModel& viewModel,
                                        ImageEditorVisibleLayerMove::Entries entries, const SharedRowIDs& rowIDs)
{
    const std::shared_ptr<const ImageEditorLayerPanelListing> displayed = displayedLayerListing(viewModel);
    // Rows a search narrowed are some of the displayed ones, which are the
    // entries' listed layers: each keystroke lists none of them again.
    if (!displayed->findsEveryGroup)
        return stackingPlanBasis(std::move(entries), *rowIDs);
    if (rowIDs.get() != &displayed->ids)
        return stackingPlanBasis(std::move(entries), *rowIDs, &displayed->ids);
    ++stackingPlanBasesMade;
    return {std::move(entries), rowIDs, {}};
}

bool sameStackingRows(const std::vector<QUuid>& kept, const std::vector<QUuid>& asked)
{
    stackingRowIDsReadCount += std::int64_t(asked.size());
    return kept == asked;
}

// The kept answers brought to the document as it is and to `rowIDs`, with
// a basis for them.
StackingAnswers& keptStackingAnswers(const ImageEditorViewModel& viewModel, SharedRowIDs rowIDs)
{
    StackingAnswers& entry = keptPerViewModel<StackingAnswers>(viewModel);
    const ImageEditorDocumentStamp stamp = documentStamp(viewModel);
    if (entry.stamp != stamp) {
        entry.stamp = stamp;
        if (entry.basis && keptLayerTreeShape(viewModel).generation != entry.shapeGeneration)
            entry.retireBasis();
        std::shared_ptr<const std::vector<std::size_t>> moving = keptSelectedLayerIndices(viewModel);
        if (!entry.movingEntries || *entry.movingEntries != *moving)
            entry.answers.clear();
        entry.movingEntries = std::move(moving);
    }
    if (entry.rowIDs != rowIDs) {
        // Another list of the same rows (a search lists again on any change)
        // keeps what holds; with the basis gone there is nothing to keep.
        if (!entry.basis || !entry.rowIDs || !sameStackingRows(*entry.rowIDs, *rowIDs))
            entry.retireBasis();
        entry.rowIDs = std::move(rowIDs);
    }
    if (!entry.basis) {
        const ImageEditorKeptLayerTreeShape shape = keptLayerTreeShape(viewModel);
        entry.basis = keptStackingPlanBasis(viewModel, stackEntriesOfShape(shape, entry), entry.rowIDs);
        // The displayed rows know their entries' places: their listing,
        // brought up to date from what an edit rewrote, numbers them.
        std::shared_ptr<const ImageEditorLayerPanelListing> displayed = displayedLayerListing(viewModel);
        if (entry.basis->rows.get() == &displayed->ids && displayed->findsEveryGroup)
            entry.basis->index = ImageEditorLayerStackIndex::ofListedRows(
                [displayed = std::move(displayed)](std::size_t row) { return displayed->rows[row].documentIndex; });
        else
            entry.basis->index = ImageEditorLayerStackIndex::of(entry.basis->entries, *entry.basis->rows);
        entry.shapeGeneration = shape.generation;
    }
    return entry;
}

// Rows given as a plain list: the kept list when they are the same.
SharedRowIDs sharedStackingRows(const ImageEditorViewModel& viewModel, const std::vector<QUuid>& rowIDs)
{
    const SharedRowIDs& kept = keptPerViewModel<StackingAnswers>(viewModel).rowIDs;
    if (kept && sameStackingRows(*kept, rowIDs))
        return kept;
    return std::make_shared<const std::vector<QUuid>>(rowIDs);
}

} // namespace

bool canApplyStackingOrder(const ImageEditorViewModel& viewModel, const std::vector<QUuid>& rowIDs, Direction direction,
                           Extent extent)
{
    return canApplyStackingOrder(viewModel, sharedStackingRows(viewModel, rowIDs), direction, extent);
}

bool canApplyStackingOrder(const ImageEditorViewModel& viewModel, SharedRowIDs rowIDs, Direction direction,
                           Extent extent)
{
    StackingAnswers& entry = keptStackingAnswers(viewModel, std::move(rowIDs));
    const auto known = entry.answers.find({direction, extent});
    if (known != entry.answers.end())
        return known->second;
    const ImageEditorDocument& document = viewModel.document.get();
    const bool answer = plannedOrderChanges(*entry.basis, direction, extent, document.selectedLayerIDs,
                                            *entry.movingEntries, document.layers);
    entry.answers.emplace(std::pair{direction, extent}, answer);
    return answer;
}

std::int64_t stackingRowIDsRead() { return stackingRowIDsReadCount.load(); }

std::int64_t stackingPlanBases() { return stackingPlanBasesMade.load(); }

std::int64_t stackingBasisEntriesRead() { return stackingBasisEntriesReadCount.load(); }

std::int64_t stackingPlans() { return stackingPlansMade.load(); }

std::int64_t stackingBasisListings() { return stackingBasisListingsMade.load(); }

void moveSelectedLayersToTop(ImageEditorViewModel& viewModel, const std::vector<QUuid>& rowIDs)
{
    applyStackingOrder(viewModel, rowIDs, Direction::up, Extent::allTheWay);
}

void moveSelectedLayers(ImageEditorViewModel& viewModel, const std::vector<QUuid>& rowIDs, Direction direction)
{
    applyStackingOrder(viewModel, rowIDs, direction, Extent::oneStep);
}

void moveSelectedLayersToBottom(ImageEditorViewModel& viewModel, const std::vector<QUuid>& rowIDs)
{
    applyStackingOrder(viewModel, rowIDs, Direction::down, Extent::allTheWay);
}

bool canApplyStackContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID, Action action,
                                const std::vector<QUuid>& rowIDs)
{
    return canApplyStackContextAction(viewModel, clickedID, action, sharedStackingRows(viewModel, rowIDs));
}

bool canApplyStackContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID, Action action,
                                SharedRowIDs rowIDs)
{
    // The clicked layer moves with the selection or alone: the basis is the
    // buttons', the plans its own.
    const StackingAnswers& kept = keptStackingAnswers(viewModel, std::move(rowIDs));
    const std::set<QUuid> moving = contextActionLayerIDs(viewModel, clickedID);
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    return plannedOrderChanges(*kept.basis, directionOf(action), extentOf(action), moving, layers.indicesOf(moving),
                               layers);
}

bool applyStackContextAction(ImageEditorViewModel& viewModel, const QUuid& clickedID, Action action,
                             const std::vector<QUuid>& rowIDs)
{
    if (!canApplyStackContextAction(viewModel, clickedID, action, rowIDs))
        return false;
    selectLayerIfNeeded(viewModel, clickedID);
    applyStackingOrder(viewModel, rowIDs, directionOf(action), extentOf(action));
    return true;
}

void moveSelectedLayersInDisplayedRows(ImageEditorViewModel& viewModel, Direction direction)
{
    moveSelectedLayers(viewModel, layersPanelRowLayerIDs(viewModel), direction);
}

void moveSelectedLayersToEndInDisplayedRows(ImageEditorViewModel& viewModel, Direction direction)
{
    applyStackingOrder(viewModel, layersPanelRowLayerIDs(viewModel), direction, Extent::allTheWay);
}

bool navigateLayerSelection(ImageEditorViewModel& viewModel, const ImageEditorLayerSelectionNavigation& navigation)
{
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools || isMovingLayers(viewModel)
        || viewModel.isPathAnchorMoveUndoTransactionActive || viewModel.hasPendingPenPathHistory())
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> active = document.selectedLayer();
    if (!active)
        return false;
    const std::vector<QUuid> rows = layersPanelRowLayerIDs(viewModel);
    auto anchor = std::ranges::find(rows, active->id);
    if (anchor == rows.end()) {
        // Inside a collapsed group: the innermost enclosing group that is a row.
        for (const ImageEditorLayer& group : document.enclosingGroups(*active)) {
            anchor = std::ranges::find(rows, group.id);
            if (anchor != rows.end())
                break;
        }
        if (anchor == rows.end())
            return false;
    }
    using Direction = ImageEditorLayerSelectionNavigation::Direction;
    const qsizetype j = anchor - rows.begin();
    const qsizetype k = qsizetype(rows.size());
    qsizetype t = 0;
    bool extending = false;
    switch (navigation.direction) {
    case Direction::above:
        if (j == 0)
            return false;
        t = j - 1;
        extending = navigation.extendingSelection;
        break;
    case Direction::below:
        if (j + 1 >= k)
            return false;
        t = j + 1;
        extending = navigation.extendingSelection;
        break;
    case Direction::top:
        t = 0;
        break;
    case Direction::bottom:
        t = k - 1;
        break;
    }
    const QUuid target = rows[size_t(t)];
    if ((extending && document.selectedLayerIDs.contains(target)) || (!extending && target == active->id))
        return false;

    ImageEditorDocument changed = document;
    if (extending)
        changed.selectedLayerIDs.insert(target);
    else
        changed.selectedLayerIDs = {target};
    changed.selectedLayerID = target;
    const auto layer = std::ranges::find_if(changed.layers, [&](const auto& l) { return l.id == target; });
    const QString name = layer->name;
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    viewModel.document = std::move(changed);
    if (!extending)
        viewModel.documentLevel.layerSelectionAnchorID = target;
    viewModel.readouts.isEditingLayerMask = false;
    const qsizetype count = qsizetype(viewModel.document.get().selectedLayerIDs.size());
    setStatusText(viewModel, extending
                                 ? L10n::format(QStringLiteral("imageEditor.status.layerRangeSelected"), count)
                                 : L10n::format(QStringLiteral("imageEditor.status.layerKeyboardSelected"), name));
    return true;
}

} // namespace nilt
