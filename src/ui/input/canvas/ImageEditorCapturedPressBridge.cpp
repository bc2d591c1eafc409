/*
 * Feeds captured presses of the canvas view into the view's drag handlers by wrapping the hooks
 * already installed.
 */
#include "ui/input/canvas/ImageEditorCapturedPressBridge.h"

#include "input/ImageEditorCanvasDragValue.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QPointer>

#include <functional>
#include <utility>

namespace nilt {
namespace {

using Hook = std::function<void(const ImageEditorCanvasToolDrag&)>;

// The earlier hook runs first, even for a drag that wasn't captured. The canvas is guarded against
// deletion, but view is held by plain reference and must outlive the hook.
Hook bridged(Hook previous, ImageEditorCanvasView& canvas, ImageEditorView& view, bool ends)
{
    QPointer<ImageEditorCanvasView> guard(&canvas);
    return [previous = std::move(previous), guard, &view, ends](const ImageEditorCanvasToolDrag& drag) {
        if (previous)
            previous(drag);
        if (!guard || drag.captureKind == ImageEditorPrimaryToolPointerCaptureKind::none)
            return;
        const ImageEditorCanvasDragValue value{drag.viewPoint, drag.startViewPoint, drag.modifiers, drag.clickCount};
        const QSizeF viewSize = guard->viewSize();
        if (ends)
            view.handleCanvasDragEnded(value, viewSize);
        else
            view.handleCanvasDragChanged(value, viewSize);
    };
}

} // namespace

// Call once per canvas: a second call would wrap the wrapper, and each event would be handled
// twice.
void bridgeCapturedPressesToCanvasDragHandlers(ImageEditorCanvasView& canvas, ImageEditorView& view)
{
    ImageEditorCanvasInputHooks& hooks = canvas.inputHooks();
    // The press goes to the changed handler too, so a click without movement still yields a sample
    // before its release.
    hooks.toolDragBegan = bridged(std::move(hooks.toolDragBegan), canvas, view, false);
    hooks.toolDragChanged = bridged(std::move(hooks.toolDragChanged), canvas, view, false);
    hooks.toolDragEnded = bridged(std::move(hooks.toolDragEnded), canvas, view, true);
}

} // namespace nilt
