#pragma once

#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;

// The layer tree of one document, resolved once: each layer's parent group,
// with the hierarchy answers the move tool asks of every layer on every
// pointer move (visible through its groups, locked through its groups,
// outermost group, direct child of a component). Groups resolve as
// ImageEditorDocument::groupLayer does (the first group with the id) and a
// cycle of group ids ends each walk, as there. A layer's place by its id is
// the document's own look-up (ImageEditorDocumentLayers::indexOf).
class ImageEditorLayerHierarchyIndex {
public:
    explicit ImageEditorLayerHierarchyIndex(const ImageEditorDocument& document);

    // The index shared by every query on the view model's current document.
    // It is made again only when a write of the layers changed what it is
    // made of (ids, groups, visibility, locks, component instances): a
    // move, a rename or a pixel edit keeps it, and so does a structural edit
    // undone before the next hover, whatever the size of the stack.
    static std::shared_ptr<const ImageEditorLayerHierarchyIndex> of(const ImageEditorViewModel& viewModel);
    // Indices `of` made, in the process: each a walk of every layer.
    [[nodiscard]] static std::int64_t made();

    // The group a layer belongs to; nothing at top level or for a missing group.
    [[nodiscard]] std::optional<qsizetype> parentIndex(qsizetype index) const;
    // The last group of the enclosing chain; nothing at top level.
    [[nodiscard]] std::optional<qsizetype> outermostGroupIndex(qsizetype index) const;
    // The layer at `index` lies somewhere inside the group at `groupIndex`.
    [[nodiscard]] bool isInGroup(qsizetype index, qsizetype groupIndex) const;

    [[nodiscard]] bool isVisibleInHierarchy(qsizetype index) const { return has(index, visibleInHierarchy); }
    [[nodiscard]] bool isPositionLockedInHierarchy(qsizetype index) const { return has(index, positionLocked); }
    [[nodiscard]] bool arePixelsLockedInHierarchy(qsizetype index) const { return has(index, pixelsLocked); }
    // The layer's own group carries a component instance.
    [[nodiscard]] bool isDirectComponentChild(qsizetype index) const { return has(index, componentChild); }

    // What of one layer the index is made of.
    struct Entry;
    explicit ImageEditorLayerHierarchyIndex(const std::vector<Entry>& entries);

private:
    enum Flag : std::uint8_t {
        visibleInHierarchy = 1,
        positionLocked = 2,
        pixelsLocked = 4,
        componentChild = 8,
    };
    [[nodiscard]] bool has(qsizetype index, Flag flag) const
    {
        return index >= 0 && std::size_t(index) < flags_.size() && (flags_[std::size_t(index)] & flag);
    }

    std::vector<qsizetype> parents_; // -1: none
    std::vector<qsizetype> outermost_; // -1: none
    std::vector<std::uint8_t> flags_;
};

struct ImageEditorLayerHierarchyIndex::Entry {
    QUuid id;
    std::optional<QUuid> groupID;
    bool isGroup = false;
    bool isVisible = true;
    bool locksPosition = false; // itself, or the whole layer
    bool locksPixels = false;
    bool isComponentInstance = false;
    bool operator==(const Entry&) const = default;
};

} // namespace nilt
