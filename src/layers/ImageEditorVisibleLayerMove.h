#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "document/ImageEditorLayerDropTarget.h"

#include <QUuid>

#include <cstdint>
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
