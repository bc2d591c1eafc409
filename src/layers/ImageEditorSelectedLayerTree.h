#pragma once

#include <QUuid>

#include <functional>
#include <set>

namespace nilt {

class ImageEditorDocumentLayers;
struct ImageEditorLayer;

// The questions the layer menus ask of the selection's tree, read up a
// layer's chain of groups or down one group's members through the id table
// instead of from sets of every selected id: a menu opening asked a dozen of
// them, each a few milliseconds at thousands of selected layers.
namespace ImageEditorSelectedLayerTree {

// Whether a group enclosing `layer` is named by `selected` (so the layer is
// not a root of the selection). A group chain that ends at an id naming no
// group, or comes round again, ends the search.
[[nodiscard]] bool hasSelectedAncestor(const ImageEditorDocumentLayers& layers, const ImageEditorLayer& layer,
                                       const std::set<QUuid>& selected);
// Whether `test` holds for a layer inside the group `groupID` at any depth
// (members of members); stops at the first it holds for.
[[nodiscard]] bool anyInGroupTree(const ImageEditorDocumentLayers& layers, const QUuid& groupID,
                                  const std::function<bool(const ImageEditorLayer&)>& test);

} // namespace ImageEditorSelectedLayerTree
} // namespace nilt
