#pragma once

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorDocumentLayers;

namespace ImageEditorLayerNesting {

// A layer sits inside at most this many groups. Every walk of the tree (the
// compositor's isolated groups, the panel's rows, undo) costs about the
// depth for each layer; a deeper document, which no real design needs, is
// refused where it would enter rather than stalling the window.
inline constexpr qsizetype maximumDepth = 64;

// What the nesting needs of a layer, for records that are not yet layers.
// A null id takes no part in the checks for repeated ids.
struct Link {
    QUuid id;
    std::optional<QUuid> groupID;
    bool isGroup = false;
    QString name; // for the reason a fault gives
};

// Why layers do not form one tree: the first fault met, bottom up. Every
// reader that builds a tree refuses on one, since the document's walks only
// stop at such faults rather than meaning anything by them (one delete of a
// repeated id removes both layers).
struct TreeFault {
    enum class Kind {
        repeatedID, // a second layer with an id already taken
        insideItself, // a layer whose group id is its own
        missingGroup, // a group id that names no layer
        notAGroup, // a group id that names a layer of another kind
        loop, // groups inside each other
        tooDeep, // more than `maximumDepth` groups around a layer
    };
    Kind kind = Kind::repeatedID;
    qsizetype index = 0; // the layer the fault was met at

    friend bool operator==(const TreeFault&, const TreeFault&) = default;
};

// One pass over the layers, however they nest.
[[nodiscard]] std::optional<TreeFault> treeFault(const std::vector<Link>& links);
[[nodiscard]] std::optional<TreeFault> treeFault(const ImageEditorDocumentLayers& layers);

// The localised reason, naming the layer at fault.
[[nodiscard]] QString faultDescription(const TreeFault& fault, const QString& layerName);

// The most groups that enclose any one layer (0 when none is grouped), in
// one pass over the layers whatever the nesting. A chain that loops back on
// itself ends where it would repeat a group, as the document's walks do.
[[nodiscard]] qsizetype deepest(const std::vector<Link>& links);
[[nodiscard]] qsizetype deepest(const ImageEditorDocumentLayers& layers);
// The walks deepest() made in the process.
[[nodiscard]] std::int64_t depthWalks();

[[nodiscard]] inline bool isWithinLimit(const ImageEditorDocumentLayers& layers)
{
    return deepest(layers) <= maximumDepth;
}

} // namespace ImageEditorLayerNesting

} // namespace nilt
