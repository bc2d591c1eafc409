#include "ui/canvas/ImageEditorCanvasView.h"

#include "input/ImageEditorCanvasCursorDecision.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "canvas/ImageEditorCanvasMapping.h"
#include "ui/input/ImageEditorCanvasCursor.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPixmap>

namespace nilt {
namespace {

// Whether the widget still shows the cursor last made for it: other code
// (pans, leaving the canvas) sets system cursors without a decision.
bool showsCursor(const QWidget& widget, const QCursor& cursor)
{
    const QCursor current = widget.cursor();
    if (current.shape() != cursor.shape())
        return false;
    return current.shape() != Qt::BitmapCursor || current.pixmap().cacheKey() == cursor.pixmap().cacheKey();
}

} // namespace

QCursor ImageEditorCanvasView::canvasCursor() const
{
    const ImageEditorViewState& state = editorView_.state();
    // A hover point off the displayed canvas counts as no point over it.
    return ImageEditorCanvasCursor::cursor(canvasCursorChoice(editorView_.viewModel(), state, state.hoverViewPoint,
                                                              viewSize(), state.canvasModifierFlags));
}

void ImageEditorCanvasView::refreshCanvasCursor()
{
    const ImageEditorViewState& state = editorView_.state();
    if (!state.isPointerInsideCanvas)
        return;
    if (state.hoverViewPoint) {
        // A handle under the pointer shows its own cursor first.
        refreshCursor(*state.hoverViewPoint);
        return;
    }
    installCursorChoice(
        canvasCursorChoice(editorView_.viewModel(), state, std::nullopt, viewSize(), state.canvasModifierFlags));
}

void ImageEditorCanvasView::updateCanvasCursor(QPointF viewPoint, Qt::KeyboardModifiers modifiers)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const QSizeF size = viewSize();
    updatePointerLocation(viewModel, imagePointInsideCanvas(viewModel, viewPoint, size));
    installCursorChoice(canvasCursorChoice(viewModel, editorView_.state(), viewPoint, size, modifiers));
}

void ImageEditorCanvasView::installCursorChoice(const ImageEditorCanvasCursorChoice& choice)
{
    if (installedCursorChoice_ == choice && showsCursor(*surface(), installedCursor_))
        return;
    installedCursor_ = ImageEditorCanvasCursor::cursor(choice);
    installedCursorChoice_ = choice;
    ++cursorInstallCount_;
    surface()->setCursor(installedCursor_);
}

} // namespace nilt
