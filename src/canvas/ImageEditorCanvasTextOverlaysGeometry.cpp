#include "canvas/ImageEditorCanvasTextOverlaysGeometry.h"

#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/RectMath.h"
#include "vector/ImageEditorTextLayerEdits.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// max() that lets the minimum win over a NaN product.
double atLeast(double value, double minimum) { return std::isnan(value) ? minimum : std::max(value, minimum); }

} // namespace

double ImageEditorCanvasTextOverlaysGeometry::displayScale(const QRectF& canvasRect, QSizeF canvasSize)
{
    return canvasRect.width() / std::max(canvasSize.width(), 1.0);
}

QSizeF ImageEditorCanvasTextOverlaysGeometry::editorBoxSize(double scale, const std::optional<QRectF>& editingFrame,
                                                            const std::optional<QRectF>& layerFrame,
                                                            double textBoxWidth)
{
    if (editingFrame) {
        const QRectF f = RectMath::standardized(*editingFrame);
        return QSizeF(atLeast(f.width() * scale, 24), atLeast(f.height() * scale, 24));
    }
    if (layerFrame) {
        const QRectF f = RectMath::standardized(*layerFrame);
        return QSizeF(atLeast(f.width() * scale, 160), atLeast(f.height() * scale, 64));
    }
    return QSizeF(atLeast(atLeast(textBoxWidth, 240) * scale, 160), atLeast(72 * scale, 64));
}

std::optional<ImageEditorCanvasTextEditorPlacement>
ImageEditorCanvasTextOverlaysGeometry::editorPlacement(const ImageEditorViewModel& viewModel,
                                                       const ImageEditorViewState& state, const QRectF& canvasRect)
{
    if (!state.canvasTextEditingOrigin)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    ImageEditorCanvasTextEditorPlacement placement;
    placement.displayScale = displayScale(canvasRect, document.canvasSize);
    std::optional<QRectF> layerFrame;
    QPointF origin = *state.canvasTextEditingOrigin;
    if (state.canvasTextEditingLayerID) {
        const auto layer = std::ranges::find(document.layers, *state.canvasTextEditingLayerID, &ImageEditorLayer::id);
        if (layer != document.layers.end()) {
            layerFrame = layer->frame;
            // Text turned a quarter is edited upright over the middle of its
            // layer, in a field of the upright block's size, so the field
            // keeps the text's lines instead of wrapping them in the turned
            // box.
            const std::optional<ImageEditorTextContent> content = layer->textContent();
            if (content && content->normalizedQuarterTurns() % 2 == 1) {
                const QRectF frame = RectMath::standardized(layer->frame);
                const QSizeF upright = content->uprightSize(frame.size());
                layerFrame = QRectF(frame.center() - QPointF(upright.width() / 2, upright.height() / 2), upright);
                origin = layerFrame->topLeft();
            }
        }
    }
    placement.boxSize = editorBoxSize(placement.displayScale, state.canvasTextEditingFrame, layerFrame,
                                      viewModel.textTool.textBoxWidth.get());
    // The field holds the text at the size the controls give it now, with
    // room for the next character, so a larger size neither wraps it nor
    // hides it behind a scroll bar; a drawn box keeps its width.
    const ImageEditorTextContent text = textContentFromControls(viewModel, viewModel.textTool.textValue.get());
    const QSizeF measured = text.measuredSize() * placement.displayScale;
    if (std::isfinite(measured.width()) && std::isfinite(measured.height())) {
        if (!state.canvasTextEditingFrame && measured.width() > placement.boxSize.width())
            placement.boxSize.setWidth(measured.width() + text.fontSize * placement.displayScale);
        placement.boxSize.setHeight(std::max(placement.boxSize.height(), measured.height()));
    }
    placement.viewOrigin = ImageEditorCanvasGeometry::viewPoint(origin, canvasRect, document.canvasSize);
    placement.stackCenter =
        placement.viewOrigin + QPointF(placement.boxSize.width() / 2, placement.boxSize.height() / 2);
    return placement;
}

QPointF ImageEditorCanvasTextOverlaysGeometry::overflowMarkerCenter(const QRectF& screenBox)
{
    const QRectF b = screenBox.normalized();
    return QPointF(b.right() - markerInset, b.bottom() - markerInset);
}

} // namespace nilt
