/*
 * Checks how a press on the canvas is turned into a single route from a plain set of facts, and
 * which route lets the canvas drag gesture run. The cases start from one shared set of facts and
 * change a field or two, so each shows which fact outranks which. The button is decided first,
 * then handles, then tool captures, and what is left goes to the drag gesture. The last test ties
 * the two functions together: a press that has another route must not start that gesture too.
 */
#include "input/ImageEditorCanvasPressRouting.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Route = ImageEditorCanvasPressRoute;
using Kind = ImageEditorPrimaryToolPointerCaptureKind;

// The button and the permission flags keep their defaults, which let a capture begin. Cases that
// need another button or a refusal overwrite them.
ImageEditorCanvasPressFacts left(Kind kind, bool overCanvas = true)
{
    ImageEditorCanvasPressFacts facts;
    facts.captureKind = kind;
    facts.isOverCanvas = overCanvas;
    return facts;
}

TEST(PressRouting, EveryPressHasOneRouteByPriority)
{
    struct Case {
        const char* name;
        ImageEditorCanvasPressFacts facts;
        Route route;
    };
    auto handle = left(Kind::primaryTool);
    handle.handleTookPress = true;
    // Both handle flags are set in this copy, so the resize route has to be checked before the
    // plain handle route.
    auto resize = handle;
    resize.handleBeganLayerResize = true;
    auto spaceBrush = left(Kind::primaryTool);
    spaceBrush.canBeginPrimaryOrRangeToolCapture = false;
    auto move = left(Kind::none);
    move.capturesObjectMovePress = true;
    auto middle = left(Kind::primaryTool);
    middle.button = Qt::MiddleButton;
    // The refused pan ends at no route. It does not fall through to the brush, although the facts
    // still name a primary tool over the canvas.
    auto middleBusy = middle;
    middleBusy.canBeginMiddleMousePan = false;
    auto right = left(Kind::primaryTool);
    right.button = Qt::RightButton;
    const Case cases[] = {
        {"a handle beats the brush", handle, Route::handle},
        {"a resize handle keeps the drag gesture out", resize, Route::layerResize},
        {"brush over the canvas", left(Kind::primaryTool), Route::primaryToolCapture},
        {"brush off the canvas falls to the drag gesture", left(Kind::primaryTool, false), Route::canvasDrag},
        {"space bar held: the drag gesture pans", spaceBrush, Route::canvasDrag},
        {"marquee", left(Kind::rangeTool), Route::rangeToolCapture},
        {"move over an object", move, Route::objectMoveCapture},
        {"lasso, hand and every other tool", left(Kind::none), Route::canvasDrag},
        {"middle button", middle, Route::middleMousePan},
        {"middle button during a gesture", middleBusy, Route::none},
        {"right button", right, Route::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageEditorCanvasPressRouting::route(c.facts), c.route) << c.name;
}

TEST(PressRouting, TheDragGestureRunsOnlyForPressesNothingElseTook)
{
    EXPECT_TRUE(ImageEditorCanvasPressRouting::runsCanvasDragGesture(Route::canvasDrag));
    for (const Route route : {Route::none, Route::middleMousePan, Route::handle, Route::layerResize,
                              Route::primaryToolCapture, Route::rangeToolCapture, Route::objectMoveCapture})
        EXPECT_FALSE(ImageEditorCanvasPressRouting::runsCanvasDragGesture(route)) << int(route);
}

} // namespace
} // namespace nilt
