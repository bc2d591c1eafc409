/*
 * Carries out the commands that reshape or reposition the editor's existing selection, one undo
 * step for a change. The commands go through selectionForModification, which refuses with a status
 * when there is nothing on the canvas to work on. Those that take an amount then run through
 * modifyWithAmount, which may hand the computing to a worker. The others compute at once on the
 * calling thread, through transformWith or, for a move, in moveSelection. Before anything is
 * stored the result is compared with the source, so that a command without effect reports this and
 * adds no history entry.
 */
#include "selection/ImageEditorSelectionModifyCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "document/selection/ImageEditorSelectionReshaping.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorSelectionMatching.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "render/ImageEditorFrameBudget.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nilt {
namespace {

// A double brought into 1...maximum without ever converting a non-finite or
// out-of-range value to an integer: NaN and anything below 1 give 1.
int clampedWholeAmount(double value, int maximum)
{
    // Rounding comes before the range check, so 0.4 becomes 0 and then 1, while 2.5 becomes 3.
    const double rounded = std::round(value);
    // Written as a negated comparison because NaN fails every ordered comparison: `rounded < 1`
    // would let it through to the cast below.
    if (!(rounded >= 1))
        return 1;
    // Infinity and huge values are caught by the comparison, still made in doubles, so the cast
    // only sees numbers from 1 up to below the maximum.
    return rounded >= maximum ? maximum : int(rounded);
}

// Rounded half away from zero for a status text; the commands only format
// offsets that kept something on the canvas, but automation may send any.
qint64 statusInteger(double value)
{
    // A bound well inside the range of qint64 and exact as a double, so the conversion cannot
    // overflow. The clamp does not stop NaN: moveSelection, the caller, has to turn away
    // non-finite offsets first. With it, 2.5 gives 3 and -2.5 gives -3.
    constexpr double limit = 1e15;
    return qint64(std::clamp(std::round(value), -limit, limit));
}

// Stores `result` (nothing removes the selection) as one undo step.
void commit(ImageEditorViewModel& viewModel, const std::optional<ImageEditorSelection>& result,
            const QString& historyKey)
{
    // The callers compare the result with the source before they come here, and that is what keeps
    // a command without effect out of the history.
    ImageEditorEdit edit(viewModel);
    edit.document().selection = result;
    edit.commit(L10n::string(historyKey));
}

// True tells the caller to stop: the status has been set and there is nothing to store. The
// comparison is against the `source` the result was made from, on the current canvas size.
bool matchesCurrent(ImageEditorViewModel& viewModel, const ImageEditorSelection& source,
                    const std::optional<ImageEditorSelection>& result)
{
    if (!selectionsMatch(source, result, viewModel.document.get().canvasSize))
        return false;
    setStatus(viewModel, "imageEditor.status.selectionUnchanged");
    return true;
}

using AmountOperation = std::function<std::optional<ImageEditorSelection>(const ImageEditorSelection&, qint64, QSizeF)>;

// The shared path of the commands with an amount. It reads what it needs from the view model,
// packs the operation and the comparison into a closure, and leaves the commit and the status to
// the Finish that closure returns. Unlike transformWith, a result of nothing is stored here and
// removes the selection.
void modifyWithAmount(ImageEditorViewModel& viewModel, std::optional<qint64> amount, int maximum,
                      const AmountOperation& operation, const char* historyKey, const char* statusKey)
{
    // A refusal has already set its status, so an empty return needs no message of its own.
    std::optional<ImageEditorSelection> source = selectionForModification(viewModel);
    if (!source)
        return;
    // Settled before any work starts, so the operation and the status text use the same number
    // even if the setting changes while a worker runs.
    const int resolved = resolvedModifyAmount(viewModel, amount, maximum);
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // Everything is captured by value and the view model is left out, so the closure can run on
    // another thread. The two keys are held as bare pointers, which works because the callers pass
    // string literals; a pointer into a temporary string would dangle by the time the work lands.
    auto modify = [source = std::move(*source), resolved, canvas, operation, historyKey, statusKey] {
        std::optional<ImageEditorSelection> result = operation(source, resolved, canvas);
        // Compared inside the closure, so that on a large canvas this cost too stays off the
        // window's thread.
        const bool unchanged = selectionsMatch(source, result, canvas);
        // The second stage, the only one given the view model. It touches the document and the
        // status, so it must not be merged into the computing above.
        return ImageEditorBackgroundWork::Finish(
            [result = std::move(result), unchanged, resolved, historyKey, statusKey](ImageEditorViewModel& viewModel) {
                if (unchanged) {
                    setStatus(viewModel, "imageEditor.status.selectionUnchanged");
                    return;
                }
                // An empty result is committed too: the selection goes away as a step that can be
                // undone, and the status then says it is empty instead of naming the amount.
                commit(viewModel, result, QString::fromLatin1(historyKey));
                setStatusText(viewModel, result ? L10n::format(QString::fromLatin1(statusKey), qint64(resolved))
                                                : L10n::string(QStringLiteral("imageEditor.status.selectionEmpty")));
            });
    };
    // A canvas past a frame's pixels is rasterised, worked over and traced
    // whole (three canvas-sized masks for a feather), which would hold the
    // window: the change is made on a worker and lands as the command's
    // step, unless the document changed meanwhile.
    if (ImageEditorBackgroundWork::runsInBackground(viewModel) && canvasTakesOverAFrame(canvas)) {
        // The closure is moved away here, hence the return right after: running `modify` again
        // below would use a moved-from object.
        ImageEditorBackgroundWork::start(
            viewModel, L10n::string(QStringLiteral("imageEditor.status.selectionModifyRunning")), std::move(modify));
        return;
    }
    // The same two stages back to back: the first call computes and returns the Finish, the second
    // applies it, so the change is stored when the command returns.
    modify()(viewModel);
}

// The tail of the transform commands other than Move: a result of nothing
// leaves the selection alone.
void transformWith(
    ImageEditorViewModel& viewModel,
    const std::function<std::optional<ImageEditorSelection>(const ImageEditorSelection&, QSizeF)>& operation,
    const QString& historyKey, const QString& statusKey)
{
    // A copy, so the comparison further down still has the selection as it was before the
    // operation.
    const std::optional<ImageEditorSelection> source = selectionForModification(viewModel);
    if (!source)
        return;
    const std::optional<ImageEditorSelection> result = operation(*source, viewModel.document.get().canvasSize);
    // Tested before the comparison and the commit, since an empty result passed to commit would
    // deselect.
    if (!result) {
        setStatus(viewModel, "imageEditor.status.selectionEmpty");
        return;
    }
    if (matchesCurrent(viewModel, *source, result))
        return;
    commit(viewModel, result, historyKey);
    setStatusText(viewModel, L10n::string(statusKey));
}

} // namespace

// Gives a copy of the selection, or nothing after setting the status that says why. Callers just
// return on nothing, and may keep the copy while the document changes.
std::optional<ImageEditorSelection> selectionForModification(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return std::nullopt;
    }
    // A selection can exist and still have no bounds on the canvas; it is refused as empty, so the
    // operations start from one that has some.
    if (!boundsInCanvas(*document.selection, document.canvasSize)) {
        setStatus(viewModel, "imageEditor.status.selectionEmpty");
        return std::nullopt;
    }
    return document.selection;
}

// An amount given by the caller wins over the one in the settings, and both end in 1...maximum.
// With a maximum of 100, -3 gives 1 and 5000 gives 100.
int resolvedModifyAmount(const ImageEditorViewModel& viewModel, std::optional<qint64> amount, int maximum)
{
    // The minimum is taken in 64 bits before the cast, so an amount too large for an int is capped
    // and not cut down to some unrelated number.
    if (amount)
        return *amount <= 0 ? 1 : int(std::min<qint64>(*amount, maximum));
    return clampedWholeAmount(viewModel.selectionSettings.selectionModifyAmount.get(), maximum);
}

void expandSelection(ImageEditorViewModel& viewModel, std::optional<qint64> amount)
{
    expandOrContractSelection(viewModel, true, amount);
}

void contractSelection(ImageEditorViewModel& viewModel, std::optional<qint64> amount)
{
    expandOrContractSelection(viewModel, false, amount);
}

// Both directions share the limit and the way the amount is resolved; only the operation and the
// texts differ. The direction comes from `expand`, not from the sign: a negative amount becomes 1
// and does not turn an expansion into a contraction.
void expandOrContractSelection(ImageEditorViewModel& viewModel, bool expand, std::optional<qint64> amount)
{
    if (expand)
        modifyWithAmount(viewModel, amount, selectionModifyMaximumAmount, expanded,
                         "imageEditor.history.selectionExpand", "imageEditor.status.selectionExpanded");
    else
        modifyWithAmount(viewModel, amount, selectionModifyMaximumAmount, contracted,
                         "imageEditor.history.selectionContract", "imageEditor.status.selectionContracted");
}

void featherSelection(ImageEditorViewModel& viewModel, std::optional<qint64> amount)
{
    modifyWithAmount(viewModel, amount, selectionModifyMaximumAmount, feathered, "imageEditor.history.selectionFeather",
                     "imageEditor.status.selectionFeathered");
}

void borderSelection(ImageEditorViewModel& viewModel, std::optional<qint64> amount)
{
    modifyWithAmount(viewModel, amount, selectionModifyMaximumAmount, bordered, "imageEditor.history.selectionBorder",
                     "imageEditor.status.selectionBordered");
}

// Has a maximum of its own, apart from the one the other commands with an amount share.
void smoothSelection(ImageEditorViewModel& viewModel, std::optional<qint64> amount)
{
    modifyWithAmount(viewModel, amount, smoothSelectionMaximumAmount, smoothed, "imageEditor.history.selectionSmooth",
                     "imageEditor.status.selectionSmoothed");
}

void removeSelectionSpeckles(ImageEditorViewModel& viewModel, std::optional<qint64> amount)
{
    modifyWithAmount(viewModel, amount, selectionModifyMaximumAmount, speckleRemoved,
                     "imageEditor.history.selectionRemoveSpeckles", "imageEditor.status.selectionSpecklesRemoved");
}

// Takes no amount, so it goes through transformWith: it runs on the calling thread whatever the
// canvas size, and a result of nothing changes nothing.
void fillSelectionHoles(ImageEditorViewModel& viewModel)
{
    transformWith(viewModel, holesFilled, QStringLiteral("imageEditor.history.selectionFillHoles"),
                  QStringLiteral("imageEditor.status.selectionFillHoles"));
}

void moveSelection(ImageEditorViewModel& viewModel, double dx, double dy)
{
    // Turned away silently, before the selection is looked at. statusInteger relies on this check.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    const std::optional<ImageEditorSelection> source = selectionForModification(viewModel);
    if (!source)
        return;
    // Does not use transformWith because here an empty result counts: a move that leaves nothing
    // removes the selection as an undo step and reports it empty.
    const std::optional<ImageEditorSelection> result = translated(*source, dx, dy, viewModel.document.get().canvasSize);
    if (matchesCurrent(viewModel, *source, result))
        return;
    commit(viewModel, result, QStringLiteral("imageEditor.history.selectionMove"));
    setStatusText(viewModel, result ? L10n::format(QStringLiteral("imageEditor.status.selectionMoved"),
                                                   statusInteger(dx), statusInteger(dy))
                                    : L10n::string(QStringLiteral("imageEditor.status.selectionEmpty")));
}

void moveSelectionByDrag(ImageEditorViewModel& viewModel, double dx, double dy)
{
    // A drag that ends where it began does nothing and leaves the status alone; moveSelection
    // would report a refusal or an unchanged selection.
    if (dx == 0 && dy == 0)
        return;
    moveSelection(viewModel, dx, dy);
}

// Reads the same setting as the commands with an amount but caps it with its own maximum, so one
// stored value can give a shorter nudge than, say, an expansion. The result is at least 1, so a
// nudge never asks for a zero move.
int selectionNudgeDistance(const ImageEditorViewModel& viewModel)
{
    return clampedWholeAmount(viewModel.selectionSettings.selectionModifyAmount.get(), selectionNudgeMaximumDistance);
}

void moveSelectionLeft(ImageEditorViewModel& viewModel)
{
    moveSelection(viewModel, -selectionNudgeDistance(viewModel), 0);
}

void moveSelectionRight(ImageEditorViewModel& viewModel)
{
    moveSelection(viewModel, selectionNudgeDistance(viewModel), 0);
}

void moveSelectionUp(ImageEditorViewModel& viewModel)
{
    // Y grows downwards, so up is the negative direction.
    moveSelection(viewModel, 0, -selectionNudgeDistance(viewModel));
}

void moveSelectionDown(ImageEditorViewModel& viewModel)
{
    moveSelection(viewModel, 0, selectionNudgeDistance(viewModel));
}

void centerSelection(ImageEditorViewModel& viewModel, bool horizontal, bool vertical)
{
    // Completes both string-table keys below, for example to
    // `imageEditor.history.selectionCenterHorizontal`; renaming a suffix means renaming those
    // entries as well.
    const char* suffix = horizontal && vertical ? "Canvas" : horizontal ? "Horizontal" : "Vertical";
    transformWith(
        viewModel,
        [horizontal, vertical](const ImageEditorSelection& selection,
                               QSizeF canvas) -> std::optional<ImageEditorSelection> {
            // Measured again from the selection handed in; selectionForModification has already
            // turned away one without bounds, so the empty return is only a guard.
            const std::optional<QRectF> bounds = boundsInCanvas(selection, canvas);
            if (!bounds)
                return std::nullopt;
            // The distance from the centre of the bounds to that of the canvas. On a canvas 200
            // wide with bounds centred at 60 this is 100 - 60 = 40; at 201 wide it is 40.5, passed
            // on unrounded. An axis not asked for stays at 0.
            const double dx = horizontal ? canvas.width() / 2 - bounds->center().x() : 0;
            const double dy = vertical ? canvas.height() / 2 - bounds->center().y() : 0;
            return translated(selection, dx, dy, canvas);
        },
        QStringLiteral("imageEditor.history.selectionCenter") + QLatin1String(suffix),
        QStringLiteral("imageEditor.status.selectionCentered") + QLatin1String(suffix));
}

void centerSelectionHorizontally(ImageEditorViewModel& viewModel) { centerSelection(viewModel, true, false); }
void centerSelectionVertically(ImageEditorViewModel& viewModel) { centerSelection(viewModel, false, true); }
void centerSelectionOnCanvas(ImageEditorViewModel& viewModel) { centerSelection(viewModel, true, true); }

void flipSelection(ImageEditorViewModel& viewModel, bool horizontal)
{
    transformWith(
        viewModel,
        [horizontal](const ImageEditorSelection& selection, QSizeF canvas) {
            return flipped(selection, horizontal, canvas);
        },
        horizontal ? QStringLiteral("imageEditor.history.selectionFlipHorizontal")
                   : QStringLiteral("imageEditor.history.selectionFlipVertical"),
        horizontal ? QStringLiteral("imageEditor.status.selectionFlippedHorizontal")
                   : QStringLiteral("imageEditor.status.selectionFlippedVertical"));
}

void flipSelectionHorizontally(ImageEditorViewModel& viewModel) { flipSelection(viewModel, true); }
void flipSelectionVertically(ImageEditorViewModel& viewModel) { flipSelection(viewModel, false); }

void rotateSelection(ImageEditorViewModel& viewModel, qint64 quarterTurns)
{
    // The remainder in C++ keeps the sign of the left side, so 4 is added and the remainder taken
    // again: -1 gives -1, then 3, and stays 3, while 5 gives 1. This value only picks the texts,
    // so -1 and 3 both read as counterclockwise.
    const qint64 turns = ((quarterTurns % 4) + 4) % 4;
    QString history = QStringLiteral("imageEditor.history.selectionRotate180");
    QString status = QStringLiteral("imageEditor.status.selectionRotated180");
    if (turns == 1) {
        history = QStringLiteral("imageEditor.history.selectionRotateClockwise");
        status = QStringLiteral("imageEditor.status.selectionRotatedClockwise");
    } else if (turns == 3) {
        history = QStringLiteral("imageEditor.history.selectionRotateCounterclockwise");
        status = QStringLiteral("imageEditor.status.selectionRotatedCounterclockwise");
    }
    transformWith(
        viewModel,
        [quarterTurns](const ImageEditorSelection& selection, QSizeF canvas) {
            // Gets the count as the caller gave it, not `turns`, so the operation has to cope with
            // negative counts and those past a full turn.
            return rotatedQuarterTurns(selection, quarterTurns, canvas);
        },
        history, status);
}

void rotateSelectionClockwise(ImageEditorViewModel& viewModel) { rotateSelection(viewModel, 1); }
void rotateSelectionCounterclockwise(ImageEditorViewModel& viewModel) { rotateSelection(viewModel, -1); }
void rotateSelection180(ImageEditorViewModel& viewModel) { rotateSelection(viewModel, 2); }

// The caller supplies the keys along with the factor, as nothing here derives the texts from it: a
// new factor needs its own pair.
void scaleSelection(ImageEditorViewModel& viewModel, const QString& historyKey, const QString& statusKey, double factor)
{
    transformWith(
        viewModel,
        [factor](const ImageEditorSelection& selection, QSizeF canvas) { return scaled(selection, factor, canvas); },
        historyKey, statusKey);
}

void scaleSelectionUp(ImageEditorViewModel& viewModel)
{
    scaleSelection(viewModel, QStringLiteral("imageEditor.history.selectionScaleUp"),
                   QStringLiteral("imageEditor.status.selectionScaledUp"), 2.0);
}

void scaleSelectionDown(ImageEditorViewModel& viewModel)
{
    scaleSelection(viewModel, QStringLiteral("imageEditor.history.selectionScaleDown"),
                   QStringLiteral("imageEditor.status.selectionScaledDown"), 0.5);
}

// The operation already has the signature transformWith expects, so it is passed directly without
// a lambda.
void fitSelectionToCanvas(ImageEditorViewModel& viewModel)
{
    transformWith(viewModel, fittedToCanvas, QStringLiteral("imageEditor.history.selectionFitCanvas"),
                  QStringLiteral("imageEditor.status.selectionFitCanvas"));
}

} // namespace nilt
