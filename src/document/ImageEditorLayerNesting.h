#pragma once

#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorLayer;

namespace ImageEditorLayerNesting {

// A layer sits inside at most this many groups. Every walk of the tree (the
// compositor's isolated groups, the panel's rows, undo) costs about the
// depth for each layer; a deeper document, which no real design needs, is
// refused where it would enter rather than stalling the window.
inline constexpr qsizetype maximumDepth = 64;

// What the nesting needs of a layer, for records that are not yet layers.
struct Link {
    QUuid id;
    std::optional<QUuid> groupID;
    bool isGroup = false;
};

// The most groups that enclose any one layer (0 when none is grouped), in
// one pass over the layers whatever the nesting. A chain that loops back on
// itself ends where it would repeat a group, as the document's walks do.
[[nodiscard]] qsizetype deepest(const std::vector<Link>& links);
[[nodiscard]] qsizetype deepest(const std::vector<ImageEditorLayer>& layers);

[[nodiscard]] inline bool isWithinLimit(const std::vector<ImageEditorLayer>& layers)
{
    return deepest(layers) <= maximumDepth;
}

} // namespace ImageEditorLayerNesting

} // namespace nilt
