#pragma once

#include "document/ImageEditorLayerAttributeFilter.h"
#include "document/ImageEditorSelection.h"
#include "document/layers/ImageEditorLayerGroupMovementPlan.h"
#include "document/layers/ImageEditorLayerPredicate.h"
#include "editor/layers/ImageEditorLayerSelection.h"

#include <QUuid>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;
struct ImageEditorLayer;
class ImageEditorDocumentLayers;

// Whether a layer command can run, for the menus, the layers panel and the
// keys: pure reads of the editor. The commands check again and report.
// The lock test everywhere here is the full lock of the layer or of an
// enclosing group, never the pixel or position lock.

// --- the active layer's kind ---------------------------------------------------
[[nodiscard]] bool activeLayerMatches(const ImageEditorViewModel& viewModel,
                                      const std::function<bool(const ImageEditorLayer&)>& predicate);
[[nodiscard]] bool isActiveLayerGroup(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isActiveLayerAdjustment(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isActiveLayerFilter(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isActiveLayerSolidColorFill(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isActiveLayerPatternFill(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isActiveLayerGradientFill(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isActiveLayerText(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isActiveLayerShape(const ImageEditorViewModel& viewModel);

// --- the whole document (all false without layers) ----------------------------
// Answered from one walk per document state (documentLayerSummary).
[[nodiscard]] bool hasVisibleLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasLayersHiddenInHierarchy(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasLockedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasUnlockedLayers(const ImageEditorViewModel& viewModel);
// A layer hidden by its own flag; groups hiding it do not count.
[[nodiscard]] bool hasHiddenLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasLayersWithAttribute(const ImageEditorViewModel& viewModel,
                                          ImageEditorLayerAttributeFilter attribute);
[[nodiscard]] bool hasMaskedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasStyledLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasClippingLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasSmartFilteredLayers(const ImageEditorViewModel& viewModel);
// A pixel selection exists, whatever its extent.
[[nodiscard]] bool documentHasSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<ImageEditorSelection> currentSelection(const ImageEditorViewModel& viewModel);

// --- the selection -------------------------------------------------------------
[[nodiscard]] bool hasHiddenSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasVisibleSelectedLayers(const ImageEditorViewModel& viewModel);
// Over the selected groups and every group nested in them.
[[nodiscard]] bool hasCollapsedSelectedGroups(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasExpandedSelectedGroups(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canSelectParentGroup(const ImageEditorViewModel& viewModel);

// --- hierarchy commands: the selection form and a row's context form ----------
// (canDeleteSelectedLayers, canGroupSelectedLayers and canUngroupSelectedLayers
// stand beside their commands.)
[[nodiscard]] bool hasPlannedContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id,
                                           const ImageEditorLayerPredicate& isLocked,
                                           const ImageEditorLayerIDSetPlanner& planner);
[[nodiscard]] bool canDeleteContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool canUngroupContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool canGroupContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool canDuplicateContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool canDuplicateLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);
// A cut copies the roots and must be able to remove each of them, leaving at
// least one layer; never during a layer drag.
[[nodiscard]] bool canCutLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);
[[nodiscard]] bool canCutContextLayers(const ImageEditorViewModel& viewModel, const QUuid& id);
// Whether the selected layers can be cut, answered from the kept selection.
[[nodiscard]] bool canCutTheSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMoveSelectedLayersIntoGroup(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMoveSelectedLayersOutOfGroup(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMergeDown(const ImageEditorViewModel& viewModel);
// The stamp of the selection would show at least one visible content layer.
[[nodiscard]] bool canStampSelectedLayers(const ImageEditorViewModel& viewModel);

using ImageEditorLayerGroupMovementPlanner = std::function<std::optional<ImageEditorLayerGroupMovementPlan>(
    const ImageEditorDocumentLayers&, const std::set<QUuid>&, const std::optional<QUuid>&,
    const ImageEditorLayerPredicate&)>;
[[nodiscard]] bool hasGroupMovementPlan(const ImageEditorViewModel& viewModel,
                                        const ImageEditorLayerPredicate& isLocked,
                                        const ImageEditorLayerGroupMovementPlanner& planner);

// --- stacking order over the rows the panel shows -------------------------------
using ImageEditorStackingOrderTest = std::function<bool(const ImageEditorViewModel&, const std::vector<QUuid>& rowIDs)>;
[[nodiscard]] bool canApplyStackingOrderToDisplayedRows(const ImageEditorViewModel& viewModel,
                                                        const ImageEditorStackingOrderTest& test);
[[nodiscard]] bool canMoveSelectedLayersUp(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMoveSelectedLayersDown(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMoveSelectedLayersToTop(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMoveSelectedLayersToBottom(const ImageEditorViewModel& viewModel);

} // namespace nilt
