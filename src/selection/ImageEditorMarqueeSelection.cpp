#include "selection/ImageEditorMarqueeSelection.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorMarqueeRect.h"

#include <QPainterPath>
#include <QPolygonF>

namespace nilt {
namespace {

std::optional<ImageEditorSelection> shapeSelection(ImageEditorMarqueeShape shape, const QRectF& rect)
{
    if (shape == ImageEditorMarqueeShape::ellipse || shape == ImageEditorMarqueeShape::circle)
        return ImageEditorSelection::ellipse(rect);
    return ImageEditorSelection::fromRect(rect);
}

// The combination as one outline. Outline selections hold one polygon, so
// a combination that falls apart into pieces keeps them joined as Qt's
// fill polygon joins them.
std::optional<ImageEditorSelection> combined(const ImageEditorSelection& current, const ImageEditorSelection& shape,
                                             ImageEditorSelectionMode mode)
{
    const QPainterPath a = current.path();
    const QPainterPath b = shape.path();
    QPainterPath result;
    switch (mode) {
    case ImageEditorSelectionMode::replace:
        return shape;
    case ImageEditorSelectionMode::add:
        result = a.united(b);
        break;
    case ImageEditorSelectionMode::subtract:
        result = a.subtracted(b);
        break;
    case ImageEditorSelectionMode::intersect:
        result = a.intersected(b);
        break;
    }
    const QPolygonF polygon = result.simplified().toFillPolygon();
    return ImageEditorSelection::fromPolygon(std::vector<QPointF>(polygon.begin(), polygon.end()));
}

} // namespace

void createMarqueeSelection(ImageEditorViewModel& viewModel, QPointF start, QPointF end, bool option, bool shift,
                            ImageEditorSelectionMode mode)
{
    const QRectF rect = marqueeDragRect(viewModel, option, shift, start, end);
    const std::optional<ImageEditorSelection> current = viewModel.document.get().selection;
    std::optional<ImageEditorSelection> next;
    if (rect.width() >= 1 && rect.height() >= 1) {
        const std::optional<ImageEditorSelection> shape = shapeSelection(viewModel.tool.marqueeShape.get(), rect);
        if (!shape)
            return;
        next = current && !current->rasterMask && !current->isInverted ? combined(*current, *shape, mode) : shape;
    } else if (mode != ImageEditorSelectionMode::replace || !current) {
        return;
    }
    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& document) { document.selection = next; });
    viewModel.appendHistoryEntry(L10n::string(historyTitleKey(mode)));
}

void moveSelection(ImageEditorViewModel& viewModel, QPointF delta)
{
    const std::optional<ImageEditorSelection>& current = viewModel.document.get().selection;
    if (!current || current->rasterMask || (delta.x() == 0 && delta.y() == 0))
        return;
    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& document) {
        for (QPointF& point : document.selection->points)
            point += delta;
    });
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.selectionMove")));
}

} // namespace nilt
