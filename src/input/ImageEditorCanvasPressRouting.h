#pragma once

#include "editor/pointer/ImageEditorCanvasPointerCaptureState.h"

#include <Qt>

namespace nilt {

// Where one press on the canvas goes. The canvas view is the single place
// that decides it, with this function, so gesture priority and which
// gestures run side by side are written down once:
// - a handle under the pointer (an overlay of the layer stack) goes first,
//   since our rulers, guides and handles sit inside the canvas surface;
// - then the pointer capture, in the capture host's own order: primary
//   tool, range tool, move-tool object move;
// - anything else belongs to the canvas drag gesture, which also pans for
//   the hand tool and the space bar.
// The canvas drag gesture runs beside a handle's drag (the handle has
// priority, the drag handlers see the samples too and ignore what a handle
// owns), but never beside a capture: the capture swallows its presses.
enum class ImageEditorCanvasPressRoute {
    none,
    middleMousePan,
    handle,
    // A transform box resize handle: the capture's, the only handle route
    // that keeps the canvas drag gesture out.
    layerResize,
    primaryToolCapture,
    rangeToolCapture,
    objectMoveCapture,
    canvasDrag,
};

// What the canvas view knows about a press when it decides.
struct ImageEditorCanvasPressFacts {
    Qt::MouseButton button = Qt::LeftButton;
    bool canBeginMiddleMousePan = true;
    // An on-canvas handle took the press, and whether it began a resize.
    bool handleTookPress = false;
    bool handleBeganLayerResize = false;
    ImageEditorPrimaryToolPointerCaptureKind captureKind = ImageEditorPrimaryToolPointerCaptureKind::none;
    // Neither the space bar, a pan nor the hand tool holds the capture off.
    bool canBeginPrimaryOrRangeToolCapture = true;
    // The press lies over the displayed canvas.
    bool isOverCanvas = false;
    bool capturesObjectMovePress = false;

    friend bool operator==(const ImageEditorCanvasPressFacts&, const ImageEditorCanvasPressFacts&) = default;
};

namespace ImageEditorCanvasPressRouting {

[[nodiscard]] ImageEditorCanvasPressRoute route(const ImageEditorCanvasPressFacts& facts);
// Whether the canvas drag gesture sees the samples of a press so routed.
[[nodiscard]] bool runsCanvasDragGesture(ImageEditorCanvasPressRoute route);

} // namespace ImageEditorCanvasPressRouting

} // namespace nilt
