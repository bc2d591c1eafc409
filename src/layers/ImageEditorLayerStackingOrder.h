#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorLayerDropTarget.h"
#include "document/layers/ImageEditorLayerSelectionNavigation.h"
#include "layers/ImageEditorVisibleLayerMove.h"
#include "platform/EnumNames.h"

#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The stacking entries of a layer row's context menu.
enum class ImageEditorLayerStackContextAction { top, up, down, bottom };

template <>
struct EnumNames<ImageEditorLayerStackContextAction> {
    static constexpr std::array<std::string_view, 4> names{"top", "up", "down", "bottom"};
};

[[nodiscard]] QString titleKey(ImageEditorLayerStackContextAction action);
[[nodiscard]] QString systemImageName(ImageEditorLayerStackContextAction action);

// One step, or as far as the layers go.
enum class ImageEditorLayerStackExtent { oneStep, allTheWay };

// Drag reorder in the layers panel: the dragged layers that can move go to
// the drop spot as one undo step; false (and no change) otherwise.
bool reorderLayers(ImageEditorViewModel& viewModel, const std::set<QUuid>& sourceIDs,
                   const ImageEditorLayerDropTarget& target);

// Whether moving the selection along the rows the panel shows (`rowIDs`,
// top first) would change the stack. A step crosses a group's boundary row
// one level at a time.
[[nodiscard]] bool canApplyStackingOrder(const ImageEditorViewModel& viewModel, const std::vector<QUuid>& rowIDs,
                                         ImageEditorVisibleLayerMove::Direction direction,
                                         ImageEditorLayerStackExtent extent);
// The same over rows shared by the caller: while the same list comes back,
// the kept answers hold without a look at its ids, so a panel of many rows
// asks per document state at the cost of its selection.
[[nodiscard]] bool canApplyStackingOrder(const ImageEditorViewModel& viewModel,
                                         std::shared_ptr<const std::vector<QUuid>> rowIDs,
                                         ImageEditorVisibleLayerMove::Direction direction,
                                         ImageEditorLayerStackExtent extent);
// Row ids the questions above and the row menu's read to tell whether the
// rows changed, in the process.
[[nodiscard]] std::int64_t stackingRowIDsRead();
// Walks of the whole stack that stacking plans have started from, in the
// process: the questions above share one while the stack's shape and the
// rows stay. And the plans made, each a walk too: one per question while
// the selection stays besides.
[[nodiscard]] std::int64_t stackingPlanBases();
[[nodiscard]] std::int64_t stackingPlans();
// Stack entries the bases above took from the tree's shape or listed their
// rows from, in the process: after a change of the shape, those it rewrote.
[[nodiscard]] std::int64_t stackingBasisEntriesRead();
// Bases above that listed the layers from the stack's entries, each a walk
// up every layer's groups, in the process: rows a search narrowed take the
// displayed rows' listing instead.
[[nodiscard]] std::int64_t stackingBasisListings();
void moveSelectedLayersToTop(ImageEditorViewModel& viewModel, const std::vector<QUuid>& rowIDs);
void moveSelectedLayers(ImageEditorViewModel& viewModel, const std::vector<QUuid>& rowIDs,
                        ImageEditorVisibleLayerMove::Direction direction);
void moveSelectedLayersToBottom(ImageEditorViewModel& viewModel, const std::vector<QUuid>& rowIDs);
[[nodiscard]] bool canApplyStackContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                              ImageEditorLayerStackContextAction action,
                                              const std::vector<QUuid>& rowIDs);
[[nodiscard]] bool canApplyStackContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                              ImageEditorLayerStackContextAction action,
                                              std::shared_ptr<const std::vector<QUuid>> rowIDs);
bool applyStackContextAction(ImageEditorViewModel& viewModel, const QUuid& clickedID,
                             ImageEditorLayerStackContextAction action, const std::vector<QUuid>& rowIDs);
// The same one step or all the way, over every displayed row.
void moveSelectedLayersInDisplayedRows(ImageEditorViewModel& viewModel,
                                       ImageEditorVisibleLayerMove::Direction direction);
void moveSelectedLayersToEndInDisplayedRows(ImageEditorViewModel& viewModel,
                                            ImageEditorVisibleLayerMove::Direction direction);

// Keyboard navigation of the layer selection along the displayed rows; the
// selection only, no undo step. True when it moved and set the status.
bool navigateLayerSelection(ImageEditorViewModel& viewModel, const ImageEditorLayerSelectionNavigation& navigation);

} // namespace nilt
