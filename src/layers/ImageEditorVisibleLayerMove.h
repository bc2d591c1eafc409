#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "document/ImageEditorLayerDropTarget.h"

#include <QHash>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// What a move reads of a layer: its place in the tree, its lock and its
// expansion. Plans over a long stack move these, not the layers' records.
struct ImageEditorLayerStackEntry {
    QUuid id;
    std::optional<QUuid> groupID;
    bool isGroupExpanded = true;
    bool isLocked = false;
    bool isGroupLayer = false;

    [[nodiscard]] static ImageEditorLayerStackEntry of(const ImageEditorLayer& layer)
    {
        return {layer.id, layer.groupID, layer.isGroupExpanded, layer.isLocked, layer.isGroup()};
    }
    [[nodiscard]] bool isGroup() const { return isGroupLayer; }

    friend bool operator==(const ImageEditorLayerStackEntry&, const ImageEditorLayerStackEntry&) = default;
};

// The index of the first stack entry of an id, nothing when there is none.
using ImageEditorLayerStackEntryLookup = std::function<std::optional<std::size_t>(const QUuid&)>;

// What a one-step answer needs of one stack's shape besides a look-up of
// entries by id, made once per shape: read through it, the answer looks at
// the selection, what it holds, their enclosing groups and their
// neighbouring rows, not at every row and entry. Made without hashing the
// ids of layers at the top level, the stack's id table (the document's,
// made for every search by id) answers the rest.
struct ImageEditorLayerStackIndex {
    static constexpr std::uint32_t noRow = UINT32_MAX;
    // Of each entry, its row or noRow; empty when `entryOfRow` answers.
    std::vector<std::uint32_t> rowOfEntry;
    // Of each row, the index of its entry: lower with each row, as the rows
    // run down the stack. Given by whoever listed the rows with their
    // entries' places, so that no walk of the entries numbers them.
    std::function<std::size_t(std::size_t row)> entryOfRow;
    // The entries whose group is the key, bottom first, of the entries the
    // index was made of: made on the first question about a group's
    // members, which a step of layers outside any group never asks.
    [[nodiscard]] const QHash<QUuid, std::vector<std::size_t>>&
    childrenOf(const std::vector<ImageEditorLayerStackEntry>& entries) const;

    // The row of the entry at `entry`, of `rowCount` rows.
    [[nodiscard]] std::optional<std::size_t> rowOf(std::size_t entry, std::size_t rowCount) const;

    // `rows` are some of the listed entries, top first, as stepMoves takes them.
    [[nodiscard]] static ImageEditorLayerStackIndex of(const std::vector<ImageEditorLayerStackEntry>& entries,
                                                       const std::vector<QUuid>& rows);
    // The same, of rows whose entries `entryOfRow` tells.
    [[nodiscard]] static ImageEditorLayerStackIndex
    ofListedRows(std::function<std::size_t(std::size_t row)> entryOfRow);
    // Entries the indices above compared with rows to number them, in the
    // process.
    [[nodiscard]] static std::int64_t entriesNumbered();
    // Entries read to make the tables of groups' members, in the process.
    [[nodiscard]] static std::int64_t entriesReadForMembers();

private:
    mutable std::optional<QHash<QUuid, std::vector<std::size_t>>> children_;
};

// One drop of layers at a spot of the tree: above or below a layer, or at the
// top of a group. The moved layers take the spot's parent; groups bring
// their content; fully locked layers (own or inherited) stay put. Drag
// reorder and the stacking-order commands both go through it.
struct ImageEditorVisibleLayerMove {
    using Layers = ImageEditorDocumentLayers;
    using Entries = std::vector<ImageEditorLayerStackEntry>;
    enum class Direction { up, down };

    std::set<QUuid> sourceIDs;
    ImageEditorLayerDropTarget target;

    template <typename List>
    struct ResultOf {
        List layers;
        std::set<QUuid> movableRoots;
        std::set<QUuid> block; // the roots with everything nested in root groups
    };
    using Result = ResultOf<Layers>;

    [[nodiscard]] static std::optional<Result> apply(const std::set<QUuid>& sourceIDs,
                                                     const ImageEditorLayerDropTarget& target, const Layers& layers);
    [[nodiscard]] static std::optional<ResultOf<Entries>>
    apply(const std::set<QUuid>& sourceIDs, const ImageEditorLayerDropTarget& target, const Entries& entries);
    // Whether apply would give a stack of another shape, without making it.
    [[nodiscard]] static bool changes(const std::set<QUuid>& sourceIDs, const ImageEditorLayerDropTarget& target,
                                      const Entries& entries);
    // Whether one step of the moving rows (`rows` listed from `entries`, top
    // first, `index` made of both, `entryOf` finding their entries) changes
    // the stack, as applying stepMoves one after the other would tell.
    // `movingEntries` are the moving layers' entries, lowest first.
    [[nodiscard]] static bool stepChanges(Direction direction, const std::vector<std::size_t>& movingEntries,
                                          const Entries& entries, const std::vector<QUuid>& rows,
                                          const ImageEditorLayerStackIndex& index,
                                          const ImageEditorLayerStackEntryLookup& entryOf);
    // Rows and entries the one-step questions above read, in the process:
    // the rows stepMoves goes through, the entries changes and the searches
    // by id go through, and the ones stepChanges looks up.
    [[nodiscard]] static std::int64_t stepEntriesRead();
    // Stacks apply made, in the process: each a copy of every entry or layer.
    [[nodiscard]] static std::int64_t arrangementsMade();
    [[nodiscard]] static Entries entries(const Layers& layers);
    [[nodiscard]] static bool canDrop(const std::set<QUuid>& roots, const std::optional<QUuid>& newParentID,
                                      const Layers& layers);
    [[nodiscard]] static bool hasStructuralChange(const Layers& before, const Layers& after);
    [[nodiscard]] static bool hasStructuralChange(const Layers& before, const Entries& after);
    [[nodiscard]] static bool hasStructuralChange(const Entries& before, const Entries& after);
    [[nodiscard]] static bool isLockedInHierarchy(const ImageEditorLayer& layer, const Layers& layers);
    [[nodiscard]] static std::set<QUuid> descendantIDs(const QUuid& groupID, const Layers& layers);
    [[nodiscard]] static std::set<QUuid> movableRootIDs(const std::set<QUuid>& ids, const Layers& layers);
    [[nodiscard]] static std::set<QUuid> blockIDs(const std::set<QUuid>& roots, const Layers& layers);
    // Whether every enclosing group exists and is expanded.
    [[nodiscard]] static bool isListed(const ImageEditorLayer& layer, const Layers& layers);
    // The listed layers' ids, top first.
    [[nodiscard]] static std::vector<QUuid> listedLayerIDs(const Layers& layers);
    [[nodiscard]] static std::vector<QUuid> listedLayerIDs(const Entries& entries);
    // One step of the moving rows past their neighbouring row.
    [[nodiscard]] static std::vector<ImageEditorVisibleLayerMove>
    stepMoves(Direction direction, const std::vector<QUuid>& rows, const std::set<QUuid>& moving, const Layers& layers);
    [[nodiscard]] static std::vector<ImageEditorVisibleLayerMove> stepMoves(Direction direction,
                                                                            const std::vector<QUuid>& rows,
                                                                            const std::set<QUuid>& moving,
                                                                            const Entries& entries);
};

} // namespace nilt
