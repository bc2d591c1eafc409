/*
 * Turns shapes, point lists and ready selections into the document's selection, and clears or
 * inverts the one it holds. The marquee, rectangle and polygon entry points only validate and
 * build a shape; applySelection then combines it with the current selection and decides whether
 * there is anything to record. Changes that belong in the history go through an ImageEditorEdit,
 * opened only after the early returns, so a refused or pointless request leaves no undo step. Both
 * ways of clearing leave quick mask mode and store what they removed in
 * `colors.reselectableSelection`.
 */
#include "selection/ImageEditorSelectionOperations.h"

#include "document/selection/ImageEditorSelectionCombining.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorSelectionMatching.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/L10n.h"
#include "selection/ImageEditorMarqueeRect.h"

#include <algorithm>

namespace nilt {
namespace {

// What a clear leaves for Reselect: the selection when it selects any of
// the canvas, otherwise nothing (an empty selection is not worth bringing
// back).
std::optional<ImageEditorSelection> reselectable(const ImageEditorSelection& selection, QSizeF canvasSize)
{
    // An inverted whole-canvas selection is still set but may cover nothing, so being set is not
    // enough here.
    if (boundsInCanvas(selection, canvasSize))
        return selection;
    return std::nullopt;
}

} // namespace

bool applySelection(ImageEditorViewModel& viewModel, const ImageEditorSelection& selection,
                    const QString& historyTitleKey, std::optional<ImageEditorSelectionMode> mode)
{
    const ImageEditorSelectionMode effective = mode.value_or(viewModel.selectionSettings.selectionMode.get());
    const ImageEditorDocument& document = viewModel.document.get();
    // With nothing selected, subtract and intersect have nothing to work on. Replace and add go
    // on.
    if (!document.selection
        && (effective == ImageEditorSelectionMode::subtract || effective == ImageEditorSelectionMode::intersect)) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return false;
    }
    std::optional<ImageEditorSelection> result =
        combined(document.selection, selection, effective, document.canvasSize);
    // Compared at the canvas size and before the edit opens, so adding an area that is already
    // selected ends here with a status only.
    if (selectionsMatch(result, document.selection, document.canvasSize)) {
        setStatus(viewModel, "imageEditor.status.selectionUnchanged");
        return false;
    }
    const bool isEmpty = !result.has_value();
    ImageEditorEdit edit(viewModel);
    edit.document().selection = std::move(result);
    // The composite does not depend on the selection.
    viewModel.preservesRenderedImageCachesForNextDocumentMutation = true;
    // The parameter hides the function of the same name, hence the qualified call.
    const QString key =
        effective == ImageEditorSelectionMode::replace ? historyTitleKey : nilt::historyTitleKey(effective);
    edit.commit(L10n::string(key), isEmpty ? L10n::string(QStringLiteral("imageEditor.status.selectionEmpty"))
                                           : L10n::string(QStringLiteral("imageEditor.status.selectionCreated")));
    return true;
}

void clearSelection(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return;
    const QSizeF canvasSize = document.canvasSize;
    auto& settings = viewModel.selectionSettings;
    // Holds only while the selection still matches the whole canvas. Once it has been changed to
    // anything less, clearing is a real edit and takes the path below.
    if (settings.isQuickMaskMode.get() && settings.quickMaskSelectionOriginUndoIndex
        && selectionsMatch(document.selection, fullCanvasSelection(canvasSize), canvasSize)) {
        viewModel.exitQuickMaskMode();
        setStatus(viewModel, "imageEditor.status.selectionCleared");
        return;
    }
    ImageEditorEdit edit(viewModel);
    // Read before the reset below. An empty selection stores nothing, which also replaces an
    // earlier remembered one.
    viewModel.colors.reselectableSelection = reselectable(*document.selection, canvasSize);
    viewModel.exitQuickMaskMode();
    edit.document().selection.reset();
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.selectionCleared")),
                L10n::string(QStringLiteral("imageEditor.status.selectionCleared")));
}

void clearSelectionWithoutHistory(ImageEditorViewModel& viewModel)
{
    // Comes before the selection is read, and runs even when there is none, so quick mask mode
    // ends in either case.
    viewModel.exitQuickMaskMode();
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return;
    viewModel.colors.reselectableSelection = reselectable(*document.selection, document.canvasSize);
    viewModel.document.modify([](ImageEditorDocument& changed) { changed.selection.reset(); });
}

void invertSelection(ImageEditorViewModel& viewModel)
{
    if (!viewModel.document.get().selection)
        return;
    ImageEditorEdit edit(viewModel);
    ImageEditorSelection& selection = *edit.document().selection;
    // Only the flag flips, so inverting twice gives back the same selection.
    selection.isInverted = !selection.isInverted;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.selectionInverted")),
                L10n::string(QStringLiteral("imageEditor.status.selectionInverted")));
}

void selectMarqueeShape(ImageEditorViewModel& viewModel, ImageEditorMarqueeShape shape)
{
    viewModel.tool.marqueeShape = shape;
    selectTool(viewModel, ImageEditorTool::marquee);
}

bool commitMarqueeSelection(ImageEditorViewModel& viewModel, bool fromCenter, bool constrain,
                            std::optional<ImageEditorSelectionMode> mode, QPointF start, QPointF end)
{
    const ImageEditorMarqueeShape shape = viewModel.tool.marqueeShape.get();
    const QRectF rect = marqueeRect(shape, fromCenter, constrain, start, end, viewModel.document.get().canvasSize);
    // Written as a negated comparison so that a NaN side is refused too. A drag 0.5 wide and 40
    // high stops here without a status.
    if (!(rect.width() >= 1) || !(rect.height() >= 1))
        return false;
    std::optional<ImageEditorSelection> selection;
    if (shape == ImageEditorMarqueeShape::ellipse || shape == ImageEditorMarqueeShape::circle) {
        selection = ImageEditorSelection::ellipse(rect, 64);
        if (!selection)
            return false;
    } else {
        selection = ImageEditorSelection::fromRect(rect);
    }
    // The result is dropped: true from this function means the marquee was large enough, even if
    // the selection stayed as it was.
    applySelection(viewModel, *selection, QStringLiteral("imageEditor.history.selection"), mode);
    return true;
}

bool selectRectangle(ImageEditorViewModel& viewModel, QPointF first, QPointF second)
{
    // The two false arguments switch off drawing from the centre and constraining.
    const QRectF rect = marqueeRect(ImageEditorMarqueeShape::rectangle, false, false, first, second,
                                    viewModel.document.get().canvasSize);
    if (!(rect.width() >= 1) || !(rect.height() >= 1))
        return false;
    applySelection(viewModel, ImageEditorSelection::fromRect(rect), QStringLiteral("imageEditor.history.selection"));
    return true;
}

bool selectPolygon(ImageEditorViewModel& viewModel, std::vector<QPointF> points,
                   std::optional<ImageEditorSelectionMode> mode)
{
    const QSizeF size = viewModel.document.get().canvasSize;
    // On an 800 by 600 canvas, (-20, 650) becomes (0, 600). The inner max keeps the upper bound
    // from falling below 0, which std::clamp does not allow.
    for (QPointF& point : points)
        point = QPointF(std::clamp(point.x(), 0.0, std::max(size.width(), 0.0)),
                        std::clamp(point.y(), 0.0, std::max(size.height(), 0.0)));
    const std::optional<ImageEditorSelection> selection = ImageEditorSelection::fromPolygon(std::move(points));
    if (!selection)
        return false;
    applySelection(viewModel, *selection, QStringLiteral("imageEditor.history.selection"), mode);
    return true;
}

} // namespace nilt
