#include "selection/ImageEditorMarqueeSelection.h"

#include "document/ImageEditorMarqueeShape.h"
#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionReshaping.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionOperations.h"

#include <cmath>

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
        // A raster selection shifts its coverage; what leaves the canvas is
        // lost, and a move off the canvas leaves no selection.
        std::optional<ImageEditorSelection> shifted =
            translated(*document.selection, delta.width(), delta.height(), document.canvasSize);
        storeSelection(viewModel, std::move(shifted), QStringLiteral("imageEditor.history.selectionMove"));
        return;
    }
    storeSelection(viewModel, std::move(moved), QStringLiteral("imageEditor.history.selectionMove"));
}

void createMarqueeSelection(ImageEditorViewModel& viewModel, bool option, bool shift, ImageEditorSelectionMode mode,
                            QPointF start, QPointF end)
{
    if (commitMarqueeSelection(viewModel, option, shift, mode, start, end))
        return;
    // A replacing click that spans no area deselects.
    if (mode == ImageEditorSelectionMode::replace)
        clearSelection(viewModel);
}

void applyLassoSelection(ImageEditorViewModel& viewModel, std::vector<QPointF> points, ImageEditorSelectionMode mode)
{
    selectPolygon(viewModel, std::move(points), mode);
}

} // namespace nilt
