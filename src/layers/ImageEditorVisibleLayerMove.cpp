#include "layers/ImageEditorVisibleLayerMove.h"

#include "layers/ImageEditorLayerHierarchyGrouping.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <type_traits>

namespace nilt {
namespace {

using Layers = ImageEditorVisibleLayerMove::Layers;
using Entries = ImageEditorVisibleLayerMove::Entries;
using Direction = ImageEditorVisibleLayerMove::Direction;

// Membership in a set of ids asked once per layer of a long stack: a few
// ids are compared for equality, cheaper than QUuid's order; more are
// hashed.
class StackMoveIDs {
public:
    explicit StackMoveIDs(const std::set<QUuid>& ids)
    {
        if (ids.size() <= fewIDs)
            few_.assign(ids.begin(), ids.end());
        else
            many_ = QSet<QUuid>(ids.begin(), ids.end());
    }
    [[nodiscard]] bool contains(const QUuid& id) const
    {
        return many_.isEmpty() ? std::ranges::find(few_, id) != few_.end() : many_.contains(id);
    }

private:
    static constexpr std::size_t fewIDs = 8;
    std::vector<QUuid> few_;
    QSet<QUuid> many_;
};

std::atomic<std::int64_t> stepEntriesReadCount{0};

// The moves read the same fields of a layer and of its stack entry, so one
// body serves plans over either list.
template <typename Ls, typename L = typename Ls::value_type>
const L* findStacked(const Ls& layers, const QUuid& id)
{
    const auto found = std::ranges::find(layers, id, &L::id);
    stepEntriesReadCount += std::int64_t(found - layers.begin()) + 1;
    return found == layers.end() ? nullptr : &*found;
}

// Finds the entries of a stack by id for a plan that asks `asks` times:
// walking it for a few, from a table made once for more, so a selection of
// thousands costs the stack once rather than once per layer selected.
template <typename Ls, typename L = typename Ls::value_type>
class StackLookup {
public:
    StackLookup(const Ls& layers, std::size_t asks) : layers_(layers)
    {
        if (asks <= fewLookups)
            return;
        isTabled_ = true;
        stepEntriesReadCount += std::int64_t(layers.size());
        byID_.reserve(qsizetype(layers.size()));
        // The first of an id, as a walk finds it.
        for (const L& layer : layers) {
            if (!byID_.contains(layer.id))
                byID_.insert(layer.id, &layer);
        }
    }
    const L* operator()(const QUuid& id) const
    {
        if (!isTabled_)
            return findStacked(layers_, id);
        ++stepEntriesReadCount;
        return byID_.value(id, nullptr);
    }

private:
    static constexpr std::size_t fewLookups = 8;
    const Ls& layers_;
    bool isTabled_ = false;
    QHash<QUuid, const L*> byID_;
};

// The element at `index` for writing: a layer list copies only that record.
template <typename Ls>
typename Ls::value_type& visibleMoveEntryToWrite(Ls& list, std::size_t index)
{
    if constexpr (std::is_same_v<Ls, Layers>)
        return list.edit(index);
    else
        return list[index];
}

// The element `at` points to, to put into another list: a layer list's
// record itself, which a copy of the layer would replace by one of its own.
template <typename Ls>
decltype(auto) visibleMoveEntryToShare(typename Ls::const_iterator at)
{
    if constexpr (std::is_same_v<Ls, Layers>)
        return at.record();
    else
        return *at;
}

// Whether the layer or a group it is in is locked, its groups found by
// `find` (a group missing from the stack ends the walk unlocked).
template <typename L, typename Find>
bool lockedInHierarchyFoundBy(const L& layer, Find&& find)
{
    if (layer.isLocked)
        return true;
    std::optional<QUuid> g = layer.groupID;
    std::set<QUuid> visited;
    while (g && visited.insert(*g).second) {
        const L* parent = find(*g);
        if (!parent)
            return false;
        if (parent->isLocked)
            return true;
        g = parent->groupID;
    }
    return false;
}

template <typename Ls, typename L = typename Ls::value_type>
bool lockedInHierarchy(const L& layer, const Ls& layers)
{
    return lockedInHierarchyFoundBy(layer, [&](const QUuid& id) { return findStacked(layers, id); });
}

template <typename Ls, typename L = typename Ls::value_type>
std::set<QUuid> movableRoots(const std::set<QUuid>& ids, const Ls& layers)
{
    std::set<QUuid> nested;
    const StackMoveIDs wanted(ids);
    stepEntriesReadCount += std::int64_t(layers.size());
    for (const L& layer : layers) {
        if (layer.isGroup() && wanted.contains(layer.id))
            nested.merge(ImageEditorLayerHierarchyGrouping::descendantLayerIDs(layer.id, layers));
    }
    std::set<QUuid> result;
    const StackLookup<Ls> find(layers, ids.size());
    for (const QUuid& id : ids) {
        const L* layer = find(id);
        if (layer && !nested.contains(id) && !lockedInHierarchyFoundBy(*layer, find))
            result.insert(id);
    }
    return result;
}

template <typename Ls, typename L = typename Ls::value_type>
std::set<QUuid> blockOf(const std::set<QUuid>& roots, const Ls& layers)
{
    std::set<QUuid> result = roots;
    const StackLookup<Ls> find(layers, roots.size());
    for (const QUuid& root : roots) {
        const L* layer = find(root);
        if (layer && layer->isGroup())
            result.merge(ImageEditorLayerHierarchyGrouping::descendantLayerIDs(root, layers));
    }
    return result;
}

template <typename Ls, typename L = typename Ls::value_type>
bool droppable(const std::set<QUuid>& roots, const std::optional<QUuid>& newParentID, const Ls& layers)
{
    if (!newParentID)
        return true;
    const auto parent =
        std::ranges::find_if(layers, [&](const L& layer) { return layer.id == *newParentID && layer.isGroup(); });
    if (parent == layers.end() || lockedInHierarchy(*parent, layers))
        return false;
    const StackLookup<Ls> find(layers, roots.size());
    for (const QUuid& root : roots) {
        const L* layer = find(root);
        if (!layer || root == *newParentID)
            return false;
        if (layer->isGroup()
            && ImageEditorLayerHierarchyGrouping::descendantLayerIDs(root, layers).contains(*newParentID))
            return false;
    }
    return true;
}

template <typename As, typename Bs>
bool structurallyDiffer(const As& before, const Bs& after)
{
    if (before.size() != after.size())
        return true;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].id != after[i].id || before[i].groupID != after[i].groupID
            || before[i].isGroupExpanded != after[i].isGroupExpanded)
            return true;
    }
    return false;
}

// What a drop moves and where, once it is known to be allowed.
struct PreparedStackDrop {
    std::set<QUuid> roots;
    std::set<QUuid> block;
    std::optional<QUuid> parent;
};

template <typename Ls, typename L = typename Ls::value_type>
std::optional<PreparedStackDrop> preparedDrop(const std::set<QUuid>& sourceIDs,
                                              const ImageEditorLayerDropTarget& target, const Ls& layers)
{
    const L* anchor = findStacked(layers, target.layerID);
    if (!anchor)
        return std::nullopt;
    const bool inside = target.placement == ImageEditorLayerDropPlacement::insideGroup;
    if (inside && !anchor->isGroup())
        return std::nullopt;
    std::set<QUuid> roots = movableRoots(sourceIDs, layers);
    if (roots.empty())
        return std::nullopt;
    std::set<QUuid> block = blockOf(roots, layers);
    if (block.contains(target.layerID))
        return std::nullopt;
    std::optional<QUuid> parent = inside ? std::optional<QUuid>(target.layerID) : anchor->groupID;
    if (!droppable(roots, parent, layers))
        return std::nullopt;
    return PreparedStackDrop{std::move(roots), std::move(block), std::move(parent)};
}

std::atomic<std::int64_t> stackArrangementsMade{0};

template <typename Ls, typename L = typename Ls::value_type>
std::optional<ImageEditorVisibleLayerMove::ResultOf<Ls>>
applied(const std::set<QUuid>& sourceIDs, const ImageEditorLayerDropTarget& target, const Ls& layers)
{
    std::optional<PreparedStackDrop> drop = preparedDrop(sourceIDs, target, layers);
    if (!drop)
        return std::nullopt;
    ++stackArrangementsMade;
    Ls moving;
    Ls remaining;
    remaining.reserve(layers.size());
    const StackMoveIDs inBlock(drop->block);
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        const L& layer = *it;
        if (!inBlock.contains(layer.id)) {
            remaining.push_back(visibleMoveEntryToShare<Ls>(it));
            continue;
        }
        moving.push_back(visibleMoveEntryToShare<Ls>(it));
        if (drop->roots.contains(layer.id))
            visibleMoveEntryToWrite(moving, moving.size() - 1).groupID = drop->parent;
    }
    const auto i = std::ranges::find(remaining, target.layerID, &L::id) - remaining.begin();
    const auto at = target.placement == ImageEditorLayerDropPlacement::above ? i + 1 : i;
    remaining.insert(remaining.begin() + at, moving.begin(), moving.end());
    if (const std::optional<QUuid>& parent = drop->parent) {
        const auto group = std::ranges::find_if(std::as_const(remaining),
                                                [&](const L& layer) { return layer.id == *parent && layer.isGroup(); });
        if (group != remaining.end())
            visibleMoveEntryToWrite(remaining, std::size_t(group - remaining.begin())).isGroupExpanded = true;
    }
    if (!structurallyDiffer(layers, remaining))
        return std::nullopt;
    return ImageEditorVisibleLayerMove::ResultOf<Ls>{std::move(remaining), std::move(drop->roots),
                                                     std::move(drop->block)};
}

// Whether `applied` would find the stack changed, read from the layers as
// they are: the stack that would result is walked in its order instead of
// being made.
template <typename Ls, typename L = typename Ls::value_type>
bool dropChangesStack(const std::set<QUuid>& sourceIDs, const ImageEditorLayerDropTarget& target, const Ls& layers)
{
    const std::optional<PreparedStackDrop> drop = preparedDrop(sourceIDs, target, layers);
    if (!drop)
        return false;
    const StackMoveIDs inBlock(drop->block);
    // Where the block goes among the layers that stay, and the group the
    // drop opens (the first one of the parent's id).
    std::size_t at = 0;
    const L* opened = nullptr;
    bool targetFound = false;
    for (const L& layer : layers) {
        ++stepEntriesReadCount;
        if (inBlock.contains(layer.id))
            continue;
        if (!targetFound && layer.id == target.layerID) {
            targetFound = true;
            if (target.placement == ImageEditorLayerDropPlacement::above)
                ++at;
        }
        if (!targetFound)
            ++at;
        if (!opened && drop->parent && layer.id == *drop->parent && layer.isGroup())
            opened = &layer;
    }
    std::size_t k = 0;
    const auto differs = [&](const L& layer, bool moved) {
        ++stepEntriesReadCount;
        const L& before = layers[k++];
        const std::optional<QUuid>& groupID = moved && drop->roots.contains(layer.id) ? drop->parent : layer.groupID;
        const bool expanded = &layer == opened || layer.isGroupExpanded;
        return before.id != layer.id || before.groupID != groupID || before.isGroupExpanded != expanded;
    };
    std::size_t staying = 0;
    for (const L& layer : layers) {
        if (inBlock.contains(layer.id))
            continue;
        if (staying++ == at)
            break;
        if (differs(layer, false))
            return true;
    }
    for (const L& layer : layers) {
        if (inBlock.contains(layer.id) && differs(layer, true))
            return true;
    }
    staying = 0;
    for (const L& layer : layers) {
        if (inBlock.contains(layer.id) || staying++ < at)
            continue;
        if (differs(layer, false))
            return true;
    }
    return false;
}

template <typename Ls, typename L = typename Ls::value_type>
bool listedIn(const L& layer, const Ls& layers)
{
    std::optional<QUuid> g = layer.groupID;
    std::set<QUuid> visited;
    while (g && visited.insert(*g).second) {
        const L* parent = findStacked(layers, *g);
        if (!parent || !parent->isGroupExpanded)
            return false;
        g = parent->groupID;
    }
    return true;
}

template <typename Ls, typename L = typename Ls::value_type>
std::vector<QUuid> listedIDs(const Ls& layers)
{
    std::vector<QUuid> result;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (listedIn(*it, layers))
            result.push_back(it->id);
    }
    return result;
}

template <typename Ls, typename L = typename Ls::value_type>
std::vector<ImageEditorVisibleLayerMove> stepsPast(Direction direction, const std::vector<QUuid>& rows,
                                                   const std::set<QUuid>& moving, const Ls& layers)
{
    std::set<QUuid> movingRows;
    const StackMoveIDs isMoving(moving);
    stepEntriesReadCount += std::int64_t(rows.size());
    for (const QUuid& id : rows) {
        if (isMoving.contains(id))
            movingRows.insert(id);
    }
    const std::set<QUuid> roots = movableRoots(movingRows, layers);
    if (roots.empty())
        return {};
    const StackMoveIDs block(blockOf(roots, layers));

    struct Run {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    std::vector<Run> runs;
    const qsizetype count = qsizetype(rows.size());
    stepEntriesReadCount += count;
    for (qsizetype i = 0; i < count;) {
        if (!block.contains(rows[size_t(i)])) {
            ++i;
            continue;
        }
        qsizetype e = i;
        while (e < count && block.contains(rows[size_t(e)]))
            ++e;
        runs.push_back({i, e});
        i = e;
    }
    if (direction == Direction::down)
        std::ranges::reverse(runs); // the lower runs move first

    std::vector<ImageEditorVisibleLayerMove> moves;
    for (const Run& run : runs) {
        const qsizetype neighbour = direction == Direction::up ? run.start - 1 : run.end;
        if (neighbour < 0 || neighbour >= count)
            continue;
        std::set<QUuid> sources;
        for (qsizetype i = run.start; i < run.end; ++i) {
            if (roots.contains(rows[size_t(i)]))
                sources.insert(rows[size_t(i)]);
        }
        const L* next = findStacked(layers, rows[size_t(neighbour)]);
        if (sources.empty() || !next)
            continue;
        ImageEditorLayerDropPlacement placement = ImageEditorLayerDropPlacement::above;
        if (direction == Direction::down)
            placement = next->isGroup() && next->isGroupExpanded ? ImageEditorLayerDropPlacement::insideGroup
                                                                 : ImageEditorLayerDropPlacement::below;
        moves.push_back({std::move(sources), {next->id, placement}});
    }
    return moves;
}

// The steps above and the drop's checks, read from the moving layers
// outward through the index. Every step a run of the block's rows can take
// changes the stack: its neighbouring row stays where it was and the block
// lands on its other side, or a root takes the group it enters. A later
// step moves only its own run, so it never undoes an earlier one; the plan
// changes the stack as soon as one run can step. The runs are looked for
// from the edge they step past (the top rows for up), so the answer reads
// the moving layers up to the first that can step and the rows beside them,
// not the whole selection, and no set of it is made.
class IndexedStackStep {
public:
    IndexedStackStep(const std::vector<std::size_t>& movingEntries, const Entries& entries,
                     const std::vector<QUuid>& rows, const ImageEditorLayerStackIndex& index,
                     const ImageEditorLayerStackEntryLookup& entryOf)
        : movingEntries_(movingEntries),
          entries_(entries),
          rows_(rows),
          index_(index),
          entryOf_(entryOf)
    {
        // Marked once for a block of much of the stack, asked of at each row:
        // searched for at each, they cost a Select All's answers most.
        if (movingEntries_.size() * 16 >= entries_.size()) {
            isMovingEntry_.assign(entries_.size(), false);
            for (const std::size_t entry : movingEntries_) {
                if (entry < isMovingEntry_.size())
                    isMovingEntry_[entry] = true;
            }
        }
    }
    // The entries read, counted once: a shared count written at every read
    // cost a walk of thousands of rows a locked write apiece.
    ~IndexedStackStep() { stepEntriesReadCount += read_; }

    bool changes(Direction direction) const
    {
        const auto steps = [&](std::size_t entry) {
            const std::optional<std::size_t> row = rowOfEntry(entry);
            if (!row || !stateOf(entry).isRoot)
                return false;
            if (direction == Direction::up ? runStartsAt(*row) : runEndsAt(*row))
                return true;
            // A group's rows go with it; any of them may start or end a run,
            // but one beside another of them (as a group's rows lie) neither
            // starts nor ends one.
            std::vector<std::size_t> rows = memberRows(entry);
            if (rows.empty())
                return false;
            rows.push_back(*row);
            std::ranges::sort(rows);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const std::size_t member = rows[i];
                if (member == *row)
                    continue;
                const bool joinsPrevious = i > 0 && rows[i - 1] + 1 == member;
                const bool joinsNext = i + 1 < rows.size() && rows[i + 1] == member + 1;
                if (direction == Direction::up ? !joinsPrevious && runStartsAt(member)
                                               : !joinsNext && runEndsAt(member))
                    return true;
            }
            return false;
        };
        // The rows run down the stack: the top rows are the last entries.
        if (direction == Direction::up)
            return std::any_of(movingEntries_.rbegin(), movingEntries_.rend(), steps);
        return std::ranges::any_of(movingEntries_, steps);
    }

private:
    struct EntryState {
        bool isRoot = false;
        bool isInBlock = false;
    };

    const std::vector<std::size_t>& movingEntries_;
    const Entries& entries_;
    const std::vector<QUuid>& rows_;
    const ImageEditorLayerStackIndex& index_;
    const ImageEditorLayerStackEntryLookup& entryOf_;
    std::vector<bool> isMovingEntry_;
    mutable std::int64_t read_ = 0;

    std::optional<std::size_t> entryIndexOf(const QUuid& id) const
    {
        ++read_;
        return entryOf_(id);
    }
    std::optional<std::size_t> rowOfEntry(std::size_t entry) const
    {
        ++read_;
        return index_.rowOf(entry, rows_.size());
    }
    std::size_t entryOfRow(std::size_t row) const
    {
        ++read_;
        if (index_.entryOfRow)
            return index_.entryOfRow(row);
        return *entryOf_(rows_[row]);
    }
    bool isMoving(std::size_t entry) const
    {
        if (!isMovingEntry_.empty())
            return entry < isMovingEntry_.size() && isMovingEntry_[entry];
        return std::ranges::binary_search(movingEntries_, entry);
    }
    bool isMovingRow(std::size_t entry) const { return isMoving(entry) && rowOfEntry(entry).has_value(); }

    // Whether the entry is a root of the move (a moving row in no moving
    // group, locked neither itself nor through a group) or lies in a root
    // group, read up its chain of groups: a group's descendants are its
    // members and, through each member that is a group, theirs. The entry
    // is a row's.
    EntryState stateOf(std::size_t entry) const
    {
        // A layer in no group is its own chain, read without a list made.
        if (!entries_[entry].groupID) {
            const bool isRoot = isMoving(entry) && !entries_[entry].isLocked;
            return EntryState{.isRoot = isRoot, .isInBlock = isRoot};
        }
        std::vector<std::size_t> chain{entry};
        std::optional<QUuid> g = entries_[entry].groupID;
        std::set<QUuid> visited;
        while (g && visited.insert(*g).second) {
            const std::optional<std::size_t> parent = entryIndexOf(*g);
            if (!parent)
                break;
            chain.push_back(*parent);
            g = entries_[*parent].groupID;
        }
        // From the outermost group in: whether something above is locked,
        // lies in a moving group, or in a root group.
        bool locked = false;
        bool inMovingGroup = false;
        bool inRootGroup = false;
        EntryState state;
        for (std::size_t i = chain.size(); i-- > 0;) {
            const ImageEditorLayerStackEntry& at = entries_[chain[i]];
            locked = locked || at.isLocked;
            const bool moves = i == 0 ? isMoving(chain[i]) : isMovingRow(chain[i]);
            const bool isRoot = moves && !inMovingGroup && !locked;
            if (i == 0) {
                state.isRoot = isRoot;
                state.isInBlock = isRoot || inRootGroup;
                break;
            }
            inMovingGroup = at.isGroup() && (moves || inMovingGroup);
            inRootGroup = at.isGroup() && (isRoot || inRootGroup);
        }
        return state;
    }
    bool rowIsInBlock(std::size_t row) const { return stateOf(entryOfRow(row)).isInBlock; }

    // The rows of a root group's descendants.
    std::vector<std::size_t> memberRows(std::size_t group) const
    {
        std::vector<std::size_t> result;
        if (!entries_[group].isGroup())
            return result;
        std::set<QUuid> seen;
        std::vector<QUuid> work{entries_[group].id};
        const QHash<QUuid, std::vector<std::size_t>>& childrenOf = index_.childrenOf(entries_);
        while (!work.empty()) {
            const QUuid parent = work.back();
            work.pop_back();
            const auto children = childrenOf.constFind(parent);
            if (children == childrenOf.cend())
                continue;
            for (const std::size_t i : *children) {
                ++read_;
                const ImageEditorLayerStackEntry& child = entries_[i];
                if (!seen.insert(child.id).second)
                    continue;
                if (const std::optional<std::size_t> row = rowOfEntry(i))
                    result.push_back(*row);
                if (child.isGroup())
                    work.push_back(child.id);
            }
        }
        return result;
    }

    // Whether a run of the block's rows starts (ends) at `row`, a block row,
    // and may step up past (down past) the row before (after) it.
    bool runStartsAt(std::size_t row) const
    {
        if (row == 0 || rowIsInBlock(row - 1))
            return false;
        return mayStepPast(row - 1, Direction::up);
    }
    bool runEndsAt(std::size_t row) const
    {
        if (row + 1 >= rows_.size() || rowIsInBlock(row + 1))
            return false;
        return mayStepPast(row + 1, Direction::down);
    }
    // Whether the drop a run makes past the row `neighbour` is allowed: a
    // run's roots are never the spot's group nor hold it, as the neighbour
    // lies outside the block, so only the spot and its group decide.
    bool mayStepPast(std::size_t neighbour, Direction direction) const
    {
        const std::optional<std::size_t> anchorAt = entryIndexOf(rows_[neighbour]);
        if (!anchorAt)
            return false;
        const ImageEditorLayerStackEntry& anchor = entries_[*anchorAt];
        const bool inside = direction == Direction::down && anchor.isGroup() && anchor.isGroupExpanded;
        const std::optional<QUuid> parent = inside ? std::optional<QUuid>(anchor.id) : anchor.groupID;
        if (!parent)
            return true;
        const std::optional<std::size_t> openedAt = entryIndexOf(*parent);
        if (!openedAt || !entries_[*openedAt].isGroup())
            return false;
        return !lockedInHierarchyFoundBy(entries_[*openedAt],
                                         [&](const QUuid& id) -> const ImageEditorLayerStackEntry* {
                                             const std::optional<std::size_t> at = entryIndexOf(id);
                                             return at ? &entries_[*at] : nullptr;
                                         });
    }
};

} // namespace

bool ImageEditorVisibleLayerMove::stepChanges(Direction direction, const std::vector<std::size_t>& movingEntries,
                                              const Entries& entries, const std::vector<QUuid>& rows,
                                              const ImageEditorLayerStackIndex& index,
                                              const ImageEditorLayerStackEntryLookup& entryOf)
{
    return IndexedStackStep(movingEntries, entries, rows, index, entryOf).changes(direction);
}

std::int64_t ImageEditorVisibleLayerMove::stepEntriesRead() { return stepEntriesReadCount.load(); }

bool ImageEditorVisibleLayerMove::isLockedInHierarchy(const ImageEditorLayer& layer, const Layers& layers)
{
    return lockedInHierarchy(layer, layers);
}

std::set<QUuid> ImageEditorVisibleLayerMove::descendantIDs(const QUuid& groupID, const Layers& layers)
{
    return ImageEditorLayerHierarchyGrouping::descendantLayerIDs(groupID, layers);
}

std::set<QUuid> ImageEditorVisibleLayerMove::movableRootIDs(const std::set<QUuid>& ids, const Layers& layers)
{
    return movableRoots(ids, layers);
}

std::set<QUuid> ImageEditorVisibleLayerMove::blockIDs(const std::set<QUuid>& roots, const Layers& layers)
{
    return blockOf(roots, layers);
}

bool ImageEditorVisibleLayerMove::canDrop(const std::set<QUuid>& roots, const std::optional<QUuid>& newParentID,
                                          const Layers& layers)
{
    return droppable(roots, newParentID, layers);
}

bool ImageEditorVisibleLayerMove::hasStructuralChange(const Layers& before, const Layers& after)
{
    return structurallyDiffer(before, after);
}

bool ImageEditorVisibleLayerMove::hasStructuralChange(const Layers& before, const Entries& after)
{
    return structurallyDiffer(before, after);
}

bool ImageEditorVisibleLayerMove::hasStructuralChange(const Entries& before, const Entries& after)
{
    return structurallyDiffer(before, after);
}

std::optional<ImageEditorVisibleLayerMove::Result>
ImageEditorVisibleLayerMove::apply(const std::set<QUuid>& sourceIDs, const ImageEditorLayerDropTarget& target,
                                   const Layers& layers)
{
    return applied(sourceIDs, target, layers);
}

std::optional<ImageEditorVisibleLayerMove::ResultOf<Entries>>
ImageEditorVisibleLayerMove::apply(const std::set<QUuid>& sourceIDs, const ImageEditorLayerDropTarget& target,
                                   const Entries& entries)
{
    return applied(sourceIDs, target, entries);
}

bool ImageEditorVisibleLayerMove::changes(const std::set<QUuid>& sourceIDs, const ImageEditorLayerDropTarget& target,
                                          const Entries& entries)
{
    return dropChangesStack(sourceIDs, target, entries);
}

std::int64_t ImageEditorVisibleLayerMove::arrangementsMade() { return stackArrangementsMade.load(); }

ImageEditorVisibleLayerMove::Entries ImageEditorVisibleLayerMove::entries(const Layers& layers)
{
    Entries result;
    result.reserve(layers.size());
    for (const ImageEditorLayer& layer : layers)
        result.push_back(ImageEditorLayerStackEntry::of(layer));
    return result;
}

bool ImageEditorVisibleLayerMove::isListed(const ImageEditorLayer& layer, const Layers& layers)
{
    return listedIn(layer, layers);
}

std::vector<QUuid> ImageEditorVisibleLayerMove::listedLayerIDs(const Layers& layers) { return listedIDs(layers); }

std::vector<QUuid> ImageEditorVisibleLayerMove::listedLayerIDs(const Entries& entries) { return listedIDs(entries); }

std::vector<ImageEditorVisibleLayerMove> ImageEditorVisibleLayerMove::stepMoves(Direction direction,
                                                                                const std::vector<QUuid>& rows,
                                                                                const std::set<QUuid>& moving,
                                                                                const Layers& layers)
{
    return stepsPast(direction, rows, moving, layers);
}

std::vector<ImageEditorVisibleLayerMove> ImageEditorVisibleLayerMove::stepMoves(Direction direction,
                                                                                const std::vector<QUuid>& rows,
                                                                                const std::set<QUuid>& moving,
                                                                                const Entries& entries)
{
    return stepsPast(direction, rows, moving, entries);
}

} // namespace nilt
