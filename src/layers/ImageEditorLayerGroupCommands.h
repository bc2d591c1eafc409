#pragma once

#include <QtGlobal>
#include <QUuid>

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// New group, and the two commands that select along the group hierarchy.
// Grouping, ungrouping and the moves into and out of groups are planned
// commands in ImageEditorLayerHierarchyCommands.

// An empty expanded group where a new layer would go, selected alone, as one
// undo step; numbered by counting the groups. A canvas beyond the image
// limits is refused with "operationFailed".
void newGroup(ImageEditorViewModel& viewModel);

// Indices, bottom first, of every layer nested in the group at any depth,
// nested groups included, the group itself left out.
[[nodiscard]] std::vector<qsizetype> groupMemberIndices(const ImageEditorViewModel& viewModel, const QUuid& groupID);
// Exactly one layer selected, the active one, a group with members.
[[nodiscard]] bool canSelectGroupMembers(const ImageEditorViewModel& viewModel);
// Selects every member, the topmost active; the range anchor stays.
void selectGroupMembers(ImageEditorViewModel& viewModel);
// Selects the active layer's immediate parent alone; the range anchor stays.
void selectParentGroup(ImageEditorViewModel& viewModel);
// The active layer is a group with a visible child of its own (not a
// grandchild): hidden children are not picked from the menu any more than
// from the canvas.
[[nodiscard]] bool canSelectFrontmostChild(const ImageEditorViewModel& viewModel);
// Selects that child, the topmost one, alone; the range anchor stays.
void selectFrontmostChild(ImageEditorViewModel& viewModel);

} // namespace nilt
