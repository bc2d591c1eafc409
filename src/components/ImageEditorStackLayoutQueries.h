#pragma once

#include "document/components/ImageEditorStackChildLayout.h"
#include "document/components/ImageEditorStackLayout.h"

#include <QUuid>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;
struct ImageEditorLayer;

// --- membership of a stack group (read-only) ----------------------------
// The indices of the layer's stack children: its direct children that are
// not excluded, hidden ones included, bottom first. Empty for a layer that
// is no group or has no children.
[[nodiscard]] std::vector<qsizetype> stackChildIndices(const ImageEditorDocument& document,
                                                       const ImageEditorLayer& layer);
// The indices of the group's background children (excluded or not).
[[nodiscard]] std::vector<qsizetype> stackBackgroundIndices(const ImageEditorDocument& document, const QUuid& groupID);
// The layer itself and, for a group, every layer nested in it at any depth.
[[nodiscard]] std::set<QUuid> subtreeLayerIDs(const ImageEditorDocument& document, const ImageEditorLayer& layer);
// Whether relaying out the stack group may move what it would move: the
// group exists with a stack layout, and neither it, its background
// children nor any layer of its stack children's subtrees is
// position-locked (in the hierarchy's sense).
[[nodiscard]] bool canRelayoutStack(const ImageEditorDocument& document, const QUuid& groupID);

// --- the selection's stack values ---------------------------------------
// The selected group's stack layout; nothing when the selected layer is no
// group or has none.
[[nodiscard]] std::optional<ImageEditorStackLayout> selectedStackLayout(const ImageEditorViewModel& viewModel);
// The selected layer's settings as a stack child (the default when it has
// none); nothing for an excluded or background layer, or one whose parent
// has no stack layout.
[[nodiscard]] std::optional<ImageEditorStackChildLayout>
selectedStackChildLayout(const ImageEditorViewModel& viewModel);
// The reflow button's condition: a selected group with stack children that
// may be relaid out.
[[nodiscard]] bool canReflowSelectedStackLayout(const ImageEditorViewModel& viewModel);

} // namespace nilt
