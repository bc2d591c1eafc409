#include "input/ImageEditorCanvasPressRouting.h"

namespace nilt::ImageEditorCanvasPressRouting {

ImageEditorCanvasPressRoute route(const ImageEditorCanvasPressFacts& facts)
{
    using Route = ImageEditorCanvasPressRoute;
    using Kind = ImageEditorPrimaryToolPointerCaptureKind;
    if (facts.button == Qt::MiddleButton)
        return facts.canBeginMiddleMousePan ? Route::middleMousePan : Route::none;
    if (facts.button != Qt::LeftButton)
        return Route::none;
    if (facts.handleTookPress)
        return facts.handleBeganLayerResize ? Route::layerResize : Route::handle;
    // A capture kind the space bar or the hand tool holds off leaves the
    // press to the drag gesture, which pans.
    const bool mayCapture = facts.captureKind != Kind::none && facts.canBeginPrimaryOrRangeToolCapture;
    if (mayCapture && facts.isOverCanvas)
        return facts.captureKind == Kind::primaryTool ? Route::primaryToolCapture : Route::rangeToolCapture;
    if (facts.capturesObjectMovePress)
        return Route::objectMoveCapture;
    return Route::canvasDrag;
}

bool runsCanvasDragGesture(ImageEditorCanvasPressRoute route)
{
    // A handle owns its whole drag: the tool's drag beside it would start a
    // move or a box selection under the handle being dragged.
    return route == ImageEditorCanvasPressRoute::canvasDrag;
}

} // namespace nilt::ImageEditorCanvasPressRouting
