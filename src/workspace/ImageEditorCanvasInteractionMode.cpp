/*
 * Decides what a pointer on the canvas does from four view-state inputs, with the order of the
 * tests as the order of precedence.
 */
#include "workspace/ImageEditorCanvasInteractionMode.h"

namespace nilt {

ImageEditorCanvasInteractionMode ImageEditorCanvasInteractionMode::resolve(NiltLeftSidebarTab tab,
                                                                           ImageEditorTool activeTool,
                                                                           bool isSpacebarPanning,
                                                                           bool isCanvasPanGestureActive)
{
    // Tested first, so holding the spacebar pans even while the components tab is open.
    if (isSpacebarPanning || isCanvasPanGestureActive)
        return {Pan{}};
    if (tab == NiltLeftSidebarTab::components)
        return {ComponentLibrary{}};
    return {Tool{activeTool}};
}

} // namespace nilt
