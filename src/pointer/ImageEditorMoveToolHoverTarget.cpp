/*
 * Two stateless decisions for move-tool hovering: which selection change to announce, and whether
 * an outline is drawn. Both work only from their arguments, and both give Option, which arrives as
 * Qt::AltModifier, priority over the other keys.
 */
#include "pointer/ImageEditorMoveToolHoverTarget.h"

namespace nilt {

ImageEditorMoveToolHoverSelectionIntent
ImageEditorMoveToolHoverSelectionIntentRules::resolve(NiltLeftSidebarTab tab, Qt::KeyboardModifiers modifiers,
                                                      bool isTargetSelected, qsizetype selectedLayerCount)
{
    const bool isShiftOnly = tab == NiltLeftSidebarTab::tools && modifiers.testFlag(Qt::ShiftModifier)
                             && !modifiers.testFlag(Qt::AltModifier);
    if (!isShiftOnly)
        return ImageEditorMoveToolHoverSelectionIntent::none;
    if (!isTargetSelected)
        return ImageEditorMoveToolHoverSelectionIntent::add;
    // With one layer selected, Shift over that layer gives none; with two selected it gives
    // remove.
    return selectedLayerCount >= 2 ? ImageEditorMoveToolHoverSelectionIntent::remove
                                   : ImageEditorMoveToolHoverSelectionIntent::none;
}

bool ImageEditorMoveToolHoverOutlinePolicy::shouldShowOutline(NiltLeftSidebarTab tab, ImageEditorTool tool,
                                                              bool isAutoSelectEnabled, bool isPointerInsideCanvas,
                                                              Qt::KeyboardModifiers modifiers,
                                                              bool isInteractionInProgress)
{
    if (!isPointerInsideCanvas || isInteractionInProgress || modifiers.testFlag(Qt::AltModifier))
        return false;
    // Tested before the tool and auto-select, since neither of them matters on the components tab.
    if (tab == NiltLeftSidebarTab::components)
        return true;
    return isAutoSelectEnabled && tool == ImageEditorTool::move;
}

} // namespace nilt
