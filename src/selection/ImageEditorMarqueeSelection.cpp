#include "selection/ImageEditorMarqueeSelection.h"

#include "document/ImageEditorMarqueeShape.h"
#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorMarqueeRect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nilt {
namespace {

void storeSelection(ImageEditorViewModel& viewModel, std::optional<ImageEditorSelection> selection,
                    const QString& historyKey)
{
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.selection = std::move(selection);
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(historyKey));
}

// Both selections as canvas-size coverage, combined byte by byte: the
// stand-in for path booleans, which keeps islands and holes exact.
std::optional<ImageEditorSelection> combined(const ImageEditorSelection& current, const ImageEditorSelection& incoming,
                                             ImageEditorSelectionMode mode, QSizeF canvasSize)
{
    std::optional<ImageEditorSelectionMask> a = rasterizedMask(current, canvasSize);
    const std::optional<ImageEditorSelectionMask> b = rasterizedMask(incoming, canvasSize);
    if (!a || !b || a->width != b->width || a->height != b->height || a->alpha.size() != b->alpha.size())
        return incoming;
    std::uint8_t* out = a->alpha.mutableData();
    const std::uint8_t* in = b->alpha.data();
    for (std::size_t i = 0; i < a->alpha.size(); ++i) {
        switch (mode) {
        case ImageEditorSelectionMode::replace: out[i] = in[i]; break;
        case ImageEditorSelectionMode::add: out[i] = std::max(out[i], in[i]); break;
        case ImageEditorSelectionMode::subtract: out[i] = std::uint8_t(std::max(0, int(out[i]) - int(in[i]))); break;
        case ImageEditorSelectionMode::intersect: out[i] = std::min(out[i], in[i]); break;
        }
    }
    if (!canvasBounds(*a, canvasSize))
        return std::nullopt;
    return ImageEditorSelection::fromRasterMask(std::move(*a), QRectF(QPointF(0, 0), canvasSize));
}

} // namespace

void moveSelection(ImageEditorViewModel& viewModel, QSizeF delta)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection || (delta.width() == 0 && delta.height() == 0) || !std::isfinite(delta.width())
        || !std::isfinite(delta.height()))
        return;
    ImageEditorSelection moved = *document.selection;
    for (QPointF& point : moved.points)
        point += QPointF(delta.width(), delta.height());
    if (moved.rasterMask && moved.rasterMask->isWellFormed()) {
        // The mask covers the canvas pixel for pixel: shift its rows and
        // columns, letting what leaves the canvas go.
        ImageEditorSelectionMask& mask = *moved.rasterMask;
        const qint64 dx = qint64(delta.width());
        const qint64 dy = qint64(delta.height());
        const SharedBytes source = mask.alpha;
        SharedBytes shifted(source.size(), 0);
        std::uint8_t* out = shifted.mutableData();
        for (qint64 y = 0; y < mask.height; ++y) {
            const qint64 sy = y - dy;
            if (sy < 0 || sy >= mask.height)
                continue;
            for (qint64 x = 0; x < mask.width; ++x) {
                const qint64 sx = x - dx;
                if (sx >= 0 && sx < mask.width)
                    out[y * mask.width + x] = source[std::size_t(sy * mask.width + sx)];
            }
        }
        mask.alpha = std::move(shifted);
        moved.points = ImageEditorSelection::fromRect(QRectF(QPointF(0, 0), document.canvasSize)).points;
    }
    storeSelection(viewModel, std::move(moved), QStringLiteral("imageEditor.history.selectionMove"));
}

void createMarqueeSelection(ImageEditorViewModel& viewModel, bool option, bool shift, ImageEditorSelectionMode mode,
                            QPointF start, QPointF end)
{
    const QRectF rect = marqueeDragRect(viewModel, option, shift, start, end);
    if (!(rect.width() >= 1) || !(rect.height() >= 1)) {
        if (mode == ImageEditorSelectionMode::replace && viewModel.document.get().selection)
            storeSelection(viewModel, std::nullopt, QStringLiteral("imageEditor.history.selectionDeselect"));
        return;
    }
    const std::optional<ImageEditorSelection> selection = isElliptical(viewModel.tool.marqueeShape.get())
        ? ImageEditorSelection::ellipse(rect)
        : std::optional(ImageEditorSelection::fromRect(rect));
    if (selection)
        applySelection(viewModel, *selection, mode);
}

void applyLassoSelection(ImageEditorViewModel& viewModel, std::vector<QPointF> points, ImageEditorSelectionMode mode)
{
    const QSizeF size = viewModel.document.get().canvasSize;
    for (QPointF& point : points)
        point = QPointF(std::clamp(point.x(), 0.0, std::max(size.width(), 0.0)),
                        std::clamp(point.y(), 0.0, std::max(size.height(), 0.0)));
    if (const std::optional<ImageEditorSelection> selection = ImageEditorSelection::fromPolygon(std::move(points)))
        applySelection(viewModel, *selection, mode);
}

void applySelection(ImageEditorViewModel& viewModel, const ImageEditorSelection& incoming,
                    ImageEditorSelectionMode mode)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (mode == ImageEditorSelectionMode::subtract && !document.selection)
        return;
    std::optional<ImageEditorSelection> result = incoming;
    if (mode != ImageEditorSelectionMode::replace) {
        if (document.selection)
            result = combined(*document.selection, incoming, mode, document.canvasSize);
    }
    storeSelection(viewModel, std::move(result), historyTitleKey(mode));
}

} // namespace nilt
