/*
 * Decides whether Delete has something to act on, purely from the values passed in. The helpers
 * work out the document action and the state of a selected gradient handle separately. isAvailable
 * then takes such results together with the pen state and lets the first decisive one answer.
 */
#include "input/ImageEditorCanvasDeletePolicies.h"

namespace nilt {

namespace ImageEditorContextualDocumentDeletePolicy {

std::optional<ImageEditorContextualDocumentDeleteAction> action(bool hasSelection, bool canClearSelectionPixels,
                                                                bool canDeleteSelectedLayers)
{
    if (hasSelection) {
        if (canClearSelectionPixels)
            return ImageEditorContextualDocumentDeleteAction::clearSelectionPixels;
        return std::nullopt;
    }
    if (canDeleteSelectedLayers)
        return ImageEditorContextualDocumentDeleteAction::deleteSelectedLayer;
    return std::nullopt;
}

} // namespace ImageEditorContextualDocumentDeletePolicy

namespace ImageEditorGradientStopDeleteAvailabilityPolicy {

bool canDelete(std::optional<int> selectedIndex, int stopCount, bool editable)
{
    // With five stops, indexes 1 to 3 pass; with two stops or fewer, none does.
    return editable && selectedIndex && *selectedIndex > 0 && *selectedIndex < stopCount - 1;
}

} // namespace ImageEditorGradientStopDeleteAvailabilityPolicy

namespace ImageEditorDeleteMenuOwnedContextPolicy {

ImageEditorDeleteMenuOwnedContext context(std::optional<int> stopIndex, int stopCount, bool hasSelectedMidpoint)
{
    // A stop index takes precedence, so hasSelectedMidpoint counts only without one. Of three
    // stops, index 1 deletes while 0 and 2 only consume.
    if (stopIndex) {
        return *stopIndex > 0 && *stopIndex < stopCount - 1 ? ImageEditorDeleteMenuOwnedContext::deletes
                                                            : ImageEditorDeleteMenuOwnedContext::consumesOnly;
    }
    return hasSelectedMidpoint ? ImageEditorDeleteMenuOwnedContext::consumesOnly
                               : ImageEditorDeleteMenuOwnedContext::absent;
}

} // namespace ImageEditorDeleteMenuOwnedContextPolicy

namespace ImageEditorEditMenuDeleteAvailabilityPolicy {

bool isAvailable(const Inputs& inputs)
{
    // Either pending state returns at once, so a path without added anchors turns Delete off even
    // when documentAction is set.
    switch (inputs.pendingPen) {
    case ImageEditorPendingPenDeleteState::pendingWithAddedAnchors:
        return true;
    case ImageEditorPendingPenDeleteState::pendingWithoutAddedAnchors:
        return false;
    case ImageEditorPendingPenDeleteState::none:
        break;
    }
    // consumesOnly has to return here: falling through would offer Delete for a layer while an end
    // stop holds the key.
    switch (inputs.ownedContext) {
    case ImageEditorDeleteMenuOwnedContext::deletes:
        return true;
    case ImageEditorDeleteMenuOwnedContext::consumesOnly:
        return false;
    case ImageEditorDeleteMenuOwnedContext::absent:
        break;
    }
    return inputs.shapeStopDeletable || inputs.sliceOrHotspotDeletable || inputs.componentObjectDeletable
           || inputs.pathAnchorDeletable || inputs.documentAction.has_value();
}

} // namespace ImageEditorEditMenuDeleteAvailabilityPolicy

} // namespace nilt
