/*
 * Forwards cursor requests to the root layout's canvas view, and does nothing while either is
 * null.
 */
#include "ui/workspace/ImageEditorView.h"

#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"

#include <QGuiApplication>

namespace nilt {

void ImageEditorView::refreshCanvasCursor()
{
    if (rootLayout_ && rootLayout_->canvasView())
        rootLayout_->canvasView()->refreshCanvasCursor();
}

void ImageEditorView::updateCanvasCursor(QPointF viewPoint)
{
    // Asks the keyboard for the keys held now, which may be ahead of the last delivered event.
    if (rootLayout_ && rootLayout_->canvasView())
        rootLayout_->canvasView()->updateCanvasCursor(viewPoint, QGuiApplication::queryKeyboardModifiers());
}

} // namespace nilt
