#pragma once

#include <optional>

namespace nilt {

// What the Edit menu's Delete would act on, decided from facts the menu
// gathers; the Delete command itself tries its targets in order on the
// root view.

// The document-level target of Delete.
enum class ImageEditorContextualDocumentDeleteAction { clearSelectionPixels, deleteSelectedLayer };

// Whether an on-canvas handle owns Delete: none does, one does but cannot
// be removed (Delete is taken and nothing goes), or one does and goes.
enum class ImageEditorDeleteMenuOwnedContext { absent, consumesOnly, deletes };

// The pen path being drawn: none, one with no anchor added since it began,
// or one with anchors added.
enum class ImageEditorPendingPenDeleteState { none, pendingWithoutAddedAnchors, pendingWithAddedAnchors };

namespace ImageEditorContextualDocumentDeletePolicy {
// A selection decides alone: its pixels, or nothing when they cannot be
// cleared; without one, the selected layers when one can go.
[[nodiscard]] std::optional<ImageEditorContextualDocumentDeleteAction>
action(bool hasSelection, bool canClearSelectionPixels, bool canDeleteSelectedLayers);
} // namespace ImageEditorContextualDocumentDeletePolicy

namespace ImageEditorGradientStopDeleteAvailabilityPolicy {
// Only an inner stop of an editable gradient: the two ends stay.
[[nodiscard]] bool canDelete(std::optional<int> selectedIndex, int stopCount, bool editable);
} // namespace ImageEditorGradientStopDeleteAvailabilityPolicy

namespace ImageEditorDeleteMenuOwnedContextPolicy {
// From the gradient overlay handle found selected: a stop at `stopIndex`
// among `stopCount`, else whether a midpoint is selected.
[[nodiscard]] ImageEditorDeleteMenuOwnedContext context(std::optional<int> stopIndex, int stopCount,
                                                        bool hasSelectedMidpoint);
} // namespace ImageEditorDeleteMenuOwnedContextPolicy

namespace ImageEditorEditMenuDeleteAvailabilityPolicy {
struct Inputs {
    ImageEditorPendingPenDeleteState pendingPen = ImageEditorPendingPenDeleteState::none;
    ImageEditorDeleteMenuOwnedContext ownedContext = ImageEditorDeleteMenuOwnedContext::absent;
    bool shapeStopDeletable = false;
    bool sliceOrHotspotDeletable = false;
    bool componentObjectDeletable = false;
    bool pathAnchorDeletable = false;
    std::optional<ImageEditorContextualDocumentDeleteAction> documentAction;
};
[[nodiscard]] bool isAvailable(const Inputs& inputs);
} // namespace ImageEditorEditMenuDeleteAvailabilityPolicy

} // namespace nilt
