#include "ui/canvas/ImageEditorCanvasView.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "input/ImageEditorCanvasCursorDecision.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>

namespace nilt {

bool ImageEditorCanvasView::onlyPointerFollowersDependOnHover() const
{
    // The painting tools draw nothing that follows the pointer but their
    // ring. Option turns the brush into the eyedropper and its ring, so it
    // repaints whole.
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools
        || editorView_.state().canvasModifierFlags.testFlag(Qt::AltModifier))
        return false;
    switch (editorView_.effectiveCanvasTool()) {
    case ImageEditorTool::brush:
    case ImageEditorTool::pencil:
    case ImageEditorTool::historyBrush:
    case ImageEditorTool::eraser:
        return true;
    default:
        return false;
    }
}

QRect ImageEditorCanvasView::pointerFollowerRect() const
{
    const ImageEditorViewState& state = editorView_.state();
    if (!state.isPointerInsideCanvas || !state.hoverViewPoint)
        return {};
    const std::optional<ImageEditorCanvasCursorRing> ring =
        canvasCursorRing(editorView_.viewModel(), state, *state.hoverViewPoint, viewSize(), state.canvasModifierFlags);
    if (!ring)
        return {};
    // The ring's widest extent at any turn, plus its outer stroke and a
    // pixel for antialiasing.
    const double radius = std::max(ring->majorDiameter, ring->minorDiameter) / 2 + 3;
    if (!std::isfinite(radius))
        return surface()->rect();
    const QPointF center = *state.hoverViewPoint;
    return QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void ImageEditorCanvasView::repaintPointerFollowers()
{
    if (!onlyPointerFollowersDependOnHover()) {
        surface()->update();
        return;
    }
    const QRect now = pointerFollowerRect();
    const QRect dirty = now.united(paintedPointerFollowerRect_);
    if (!dirty.isEmpty())
        surface()->update(dirty);
}

} // namespace nilt
