#pragma once

#include <QUuid>

#include <set>

namespace nilt {

class ImageEditorViewModel;

// Expanding and collapsing groups in the layers panel. Expansion is document
// data but no edit: nothing here records an undo step or a history entry.

// Writes the value into the groups among `ids` that differ; how many changed.
qsizetype setGroupsExpanded(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids, bool expanded);
// The selected groups and every group nested in them; "operationFailed" when
// none changes. A collapse moves the selection out of the collapsed groups.
void setAllLayerGroupsExpanded(ImageEditorViewModel& viewModel, bool expanded);
void expandAllLayerGroups(ImageEditorViewModel& viewModel);
void collapseAllLayerGroups(ImageEditorViewModel& viewModel);
// Selected layers hidden in a collapsed group leave the selection; the
// fallback ids that are still rows join it.
void moveSelectionOutOfCollapsedGroups(ImageEditorViewModel& viewModel, const std::set<QUuid>& fallbackIDs);

// The disclosure triangle of a group row: flips the group, or (Option held)
// the group and every group nested in it to the group's new state. Silent
// when nothing changes; a collapse hands the selection to the group.
void toggleGroupExpanded(ImageEditorViewModel& viewModel, const QUuid& groupID, bool includesNestedGroups);
// Whether Expand or Collapse of the selected groups would change a group.
[[nodiscard]] bool canExpandSelectedLayerGroups(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCollapseSelectedLayerGroups(const ImageEditorViewModel& viewModel);

// The context items that expand or collapse the groups nested in the context
// layers of a group row; the clicked group's own state does not count.
[[nodiscard]] bool contextGroupExpansionWouldChange(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                                    bool expanded);
bool applyContextGroupExpansion(ImageEditorViewModel& viewModel, const QUuid& layerID, bool expanded);

} // namespace nilt
