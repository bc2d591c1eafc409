/*
 * Turns the JSON arguments of selection tool calls into selection operations on the editor's view
 * model. Readers give back either a checked value or an error, and NILT_TRY ends the tool with
 * that error, so the operation further down runs only on checked input. An operation that reports
 * false becomes a failure answer. Tools that succeed return an empty outcome, except the quick
 * mask tool, which answers with its state. Edit and modify calls pick their operation by an action
 * name, after registry sets have told which names need an active selection.
 */
#include "automation/NiltAutomationSelectionAndPaintTools.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationRegistry.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "paint/ImageEditorQuickMaskPainting.h"
#include "selection/ImageEditorColorRangeCommands.h"
#include "selection/ImageEditorContentAwareFillOperation.h"
#include "selection/ImageEditorMagicWandSelection.h"
#include "selection/ImageEditorQuickMask.h"
#include "selection/ImageEditorSelectedPixelLayers.h"
#include "selection/ImageEditorSelectionFill.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorSelectionModifyCommands.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorSelectionStroke.h"
#include "selection/ImageEditorWholeSelectionCommands.h"

#include <cmath>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// For calls whose arguments are wrong in themselves: missing, out of range, off the canvas or an
// unknown name.
NiltAutomationCallError selectionToolsInvalid(const QString& message)
{
    return NiltAutomationCallError::invalidArgument(message);
}

// For calls with acceptable arguments that the editor's present state does not allow, or whose
// operation reported false.
NiltAutomationCallError selectionToolsFailed(const QString& message)
{
    return NiltAutomationCallError::operationFailed(message);
}

// The platform's rectangle containment: the right and bottom edges are
// outside, and a non-finite coordinate is never inside.
bool isInsideCanvas(QPointF point, QSizeF canvasSize)
{
    // Each comparison has to be true, and comparisons with NaN are false, so NaN is refused
    // without a test of its own. On a canvas 100 wide, x = 99.5 is inside and x = 100 is not.
    return point.x() >= 0 && point.y() >= 0 && point.x() < canvasSize.width() && point.y() < canvasSize.height();
}

QSizeF canvasSizeOf(const ImageEditorViewModel& viewModel) { return viewModel.document.get().canvasSize; }

} // namespace

// --- readers -----------------------------------------------------------------

NiltAutomationResult<QRectF> selectionRectangleArgument(const NiltJSONObject& arguments, QSizeF canvasSize)
{
    NILT_TRY(x, requiredCoordinateArgument(u"x"_s, arguments));
    NILT_TRY(y, requiredCoordinateArgument(u"y"_s, arguments));
    NILT_TRY(width, requiredCoordinateArgument(u"width"_s, arguments));
    NILT_TRY(height, requiredCoordinateArgument(u"height"_s, arguments));
    // Phrased as what must hold, so a NaN in any field makes it false. On a canvas 100 wide, x =
    // 90 with width 10 ends at 100 and fits, while width 10.5 ends at 100.5 and is refused; a
    // width of exactly 2 is refused too.
    const bool fits = width > 2 && height > 2 && x >= 0 && y >= 0 && x + width <= canvasSize.width()
                      && y + height <= canvasSize.height();
    if (!fits)
        return std::unexpected(selectionToolsInvalid(
            u"Selection rectangle must have positive dimensions above 2 pixels and remain inside the canvas"_s));
    return QRectF(x, y, width, height);
}

NiltAutomationResult<std::vector<QPointF>> lassoPointArrayArgument(const NiltJSONObject& arguments, QSizeF canvasSize)
{
    NILT_TRY(points, requiredPointArrayArgument(arguments));
    // This check has to come before the geometry below, which takes the first point and starts
    // searching at the second.
    if (points.size() < 3)
        return std::unexpected(selectionToolsInvalid(u"Lasso selection needs at least three points"_s));
    for (const QPointF& point : points) {
        // Unlike a click, a lasso vertex may lie on the far edges.
        const bool onCanvas = std::isfinite(point.x()) && std::isfinite(point.y()) && point.x() >= 0 && point.y() >= 0
                              && point.x() <= canvasSize.width() && point.y() <= canvasSize.height();
        if (!onCanvas)
            return std::unexpected(selectionToolsInvalid(u"Lasso points must all be inside the canvas"_s));
    }
    // Looks for a point clearly apart from the first, to give the line the others are measured
    // against. The squared distance must exceed 1e-6, a distance of 0.001, so repeats of the first
    // point are skipped.
    const QPointF first = points.front();
    const auto reference = std::find_if(points.begin() + 1, points.end(), [&](QPointF point) {
        const QPointF d = point - first;
        return QPointF::dotProduct(d, d) > 1e-6;
    });
    // The cross product is twice the area of the triangle made by the first point, the reference
    // and the tested point, and is zero when they share a line. (0,0), (10,0), (20,0) gives 0 and
    // is refused; with (20,5) as third point it is |20*0 - 5*10| = 50. If all points coincide
    // there is no reference, and the && keeps it from being dereferenced.
    const bool hasArea = reference != points.end() && std::any_of(points.begin(), points.end(), [&](QPointF point) {
                             const QPointF a = point - first;
                             const QPointF b = *reference - first;
                             return std::abs(a.x() * b.y() - a.y() * b.x()) > 1e-6;
                         });
    if (!hasArea)
        return std::unexpected(selectionToolsInvalid(u"Lasso selection must enclose a nonzero area"_s));
    return points;
}

NiltAutomationResult<std::optional<double>> selectionToleranceArgument(const std::optional<NiltJSONValue>& value)
{
    // An absent value is a success holding an empty optional, which callers pass on as it is; it
    // is not the same as an error.
    if (!value)
        return std::optional<double>();
    const std::optional<double> number = value->numberValue();
    // The range is tested as a negated "inside", because NaN fails both comparisons and is thereby
    // refused. Testing for below 0 or above 1 instead would let NaN through. Both 0 and 1 are
    // accepted.
    if (!number || !(*number >= 0 && *number <= 1))
        return std::unexpected(selectionToolsInvalid(u"Selection tolerance must be a number from 0 through 1"_s));
    return number;
}

NiltAutomationResult<std::optional<qint64>> selectionRadiusArgument(const std::optional<NiltJSONValue>& value,
                                                                    int limit)
{
    if (!value)
        return std::optional<qint64>();
    const std::optional<double> number = value->numberValue();
    // Whole and in range must be settled while the value is still a double, since converting one
    // that qint64 cannot hold is undefined. 3.0 passes and becomes 3; 3.5 truncates to 3, differs
    // from itself and is refused; 0 is below the minimum.
    if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || *number < 1 || *number > limit)
        return std::unexpected(
            selectionToolsInvalid(u"Selection radius must be an integer from 1 through "_s + QString::number(limit)));
    return std::optional<qint64>(qint64(*number));
}

NiltAutomationResult<void> requireActiveSelection(const QString& action, const ImageEditorViewModel& viewModel)
{
    // Answers as a failed operation rather than an invalid argument, because the same call can
    // succeed once something is selected. The action name only goes into the message.
    if (!hasSelection(viewModel))
        return std::unexpected(
            selectionToolsFailed(u"Selection action "_s + action + u" requires an active selection"_s));
    return {};
}

// --- shape tools -------------------------------------------------------------

NiltAutomationToolOutcome selectionRectangleTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(rect, selectionRectangleArgument(arguments, canvasSizeOf(viewModel)));
    // The operation takes two opposite corners, not a size. QRectF puts the bottom right at x +
    // width, y + height, so x 10, y 20, width 30, height 40 is passed as (10,20) and (40,60).
    if (!selectRectangle(viewModel, rect.topLeft(), rect.bottomRight()))
        return std::unexpected(selectionToolsFailed(u"Rectangle selection failed"_s));
    return std::nullopt;
}

NiltAutomationToolOutcome selectionEllipseTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // The ellipse is described by its bounding box, so it shares the rectangle's reader and
    // limits.
    NILT_TRY(rect, selectionRectangleArgument(arguments, canvasSizeOf(viewModel)));
    // The ellipse marquee stays chosen afterwards, as after drawing one.
    selectMarqueeShape(viewModel, ImageEditorMarqueeShape::ellipse);
    // This call carries no shape, so the ellipse has to be chosen before it.
    if (!commitMarqueeSelection(viewModel, false, false, std::nullopt, rect.topLeft(), rect.bottomRight()))
        return std::unexpected(selectionToolsFailed(u"Ellipse selection failed"_s));
    return std::nullopt;
}

NiltAutomationToolOutcome selectionLassoTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(points, lassoPointArrayArgument(arguments, canvasSizeOf(viewModel)));
    // The points are not read again after this, so the list is handed over instead of copied.
    if (!selectPolygon(viewModel, std::move(points)))
        return std::unexpected(selectionToolsFailed(u"Lasso selection failed"_s));
    return std::nullopt;
}

NiltAutomationToolOutcome selectionMagicTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(x, requiredCoordinateArgument(u"x"_s, arguments));
    NILT_TRY(y, requiredCoordinateArgument(u"y"_s, arguments));
    const QPointF point(x, y);
    if (!isInsideCanvas(point, canvasSizeOf(viewModel)))
        return std::unexpected(selectionToolsInvalid(u"Magic-wand point is outside the canvas"_s));
    // Read before the contiguous setting is written below, so a bad point or tolerance leaves that
    // setting untouched.
    NILT_TRY(tolerance, selectionToleranceArgument(optionalArgument(u"tolerance"_s, arguments)));
    std::optional<bool> contiguous;
    if (const auto value = optionalArgument(u"contiguous"_s, arguments))
        contiguous = value->boolValue();
    // The option stays as sent, like the options bar's checkbox, even when
    // the sampling then finds nothing.
    if (contiguous)
        viewModel.selectionSettings.isMagicWandContiguous = *contiguous;
    // An empty tolerance or contiguous value is passed on as empty, leaving the choice to the wand
    // operation.
    if (!magicWandSelect(viewModel, point, tolerance, contiguous))
        return std::unexpected(selectionToolsFailed(u"Magic-wand sampling failed"_s));
    return std::nullopt;
}

NiltAutomationToolOutcome selectionQuickTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(points, requiredPointArrayArgument(arguments));
    const QSizeF canvasSize = canvasSizeOf(viewModel);
    // Every point is held to the click rule, so one lying exactly on the right or bottom edge is
    // refused here although the lasso accepts it. One bad point refuses the whole stroke before
    // any sampling.
    if (!std::all_of(points.begin(), points.end(), [&](QPointF point) { return isInsideCanvas(point, canvasSize); }))
        return std::unexpected(selectionToolsInvalid(u"Quick-selection points must all be inside the canvas"_s));
    NILT_TRY(tolerance, selectionToleranceArgument(optionalArgument(u"tolerance"_s, arguments)));
    if (!quickSelect(viewModel, points, tolerance))
        return std::unexpected(selectionToolsFailed(u"Quick-selection sampling failed"_s));
    return std::nullopt;
}

// --- edits and modifications -------------------------------------------------

NiltAutomationToolOutcome selectionInvertTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    NILT_TRY_CHECK(requireActiveSelection(u"invert"_s, viewModel));
    invertSelection(viewModel);
    return std::nullopt;
}

NiltAutomationToolOutcome selectionFeatherTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // The selection is checked before the radius, so a call that lacks a selection and also has a
    // bad radius hears about the selection.
    NILT_TRY_CHECK(requireActiveSelection(u"feather"_s, viewModel));
    NILT_TRY(radius, selectionRadiusArgument(optionalArgument(u"radius"_s, arguments), selectionModifyMaximumAmount));
    featherSelection(viewModel, radius);
    return std::nullopt;
}

NiltAutomationToolOutcome selectionSmoothTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY_CHECK(requireActiveSelection(u"smooth"_s, viewModel));
    // Smoothing has its own upper limit, and selectionModifyTool uses the same one for its smooth
    // action; keep the two in step.
    NILT_TRY(radius, selectionRadiusArgument(optionalArgument(u"radius"_s, arguments), smoothSelectionMaximumAmount));
    smoothSelection(viewModel, radius);
    return std::nullopt;
}

namespace {

// One row of the edit table: the action name a caller sends, an optional precondition and the
// command to run. Plain function pointers are enough because the commands take only the view
// model.
struct SelectionEditAction {
    QString name;
    // Null for the actions that run without a selection.
    bool (*canRun)(const ImageEditorViewModel&) = nullptr;
    // Completes the message "Selection edit action ... requires ...", so it is worded as a noun
    // phrase. It is read only when canRun refuses, and stays empty where canRun is null.
    QString need;
    void (*run)(ImageEditorViewModel&) = nullptr;
};

// Copies the selected pixels to a layer when that is possible and otherwise duplicates the
// selected layers. Having this fallback, its table row needs no precondition.
void duplicateSelectionOrLayers(ImageEditorViewModel& viewModel)
{
    if (canCopySelection(viewModel))
        copySelectionToLayer(viewModel);
    else
        duplicateSelectedLayers(viewModel);
}

const std::vector<SelectionEditAction>& selectionEditActions()
{
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference and iterators into it stay valid.
    static const std::vector<SelectionEditAction> actions{
        {u"fillForeground"_s, canOpenSelectionFill, u"a fillable editing target"_s, fillSelectionWithForegroundColor},
        {u"fillBackground"_s, canOpenSelectionFill, u"a fillable editing target"_s, fillSelectionWithBackgroundColor},
        {u"stroke"_s, canFillSelection, u"an editable selected pixel layer"_s, strokeSelection},
        {u"contentAwareFill"_s, canFillSelection, u"an editable selected pixel layer"_s,
         contentAwareFillSelectionWithDefaults},
        {u"clearPixels"_s, canClearSelectionPixels, u"a removable selected pixel layer"_s, clearSelectionPixels},
        {u"copyToLayer"_s, canCopySelection, u"a copyable selected pixel layer"_s, copySelectionToLayer},
        {u"cutToLayer"_s, canCutSelection, u"a removable single selected pixel layer"_s, cutSelectionToLayer},
        {u"copyMergedToLayer"_s, nullptr, {}, copyMergedToLayer},
        {u"duplicate"_s, nullptr, {}, duplicateSelectionOrLayers},
    };
    return actions;
}

} // namespace

NiltAutomationToolOutcome selectionEditTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(name, requiredStringArgument(u"action"_s, arguments));
    const auto& actions = selectionEditActions();
    // Looked up before any state is checked, so an unknown name is reported as a bad argument even
    // when nothing is selected.
    const auto action = std::find_if(actions.begin(), actions.end(), [&](const auto& a) { return a.name == name; });
    if (action == actions.end())
        return std::unexpected(selectionToolsInvalid(u"Unknown selection edit action"_s));
    // The set in the registry decides whether the row's canRun is asked at all. A new row with a
    // precondition therefore needs its name in that set as well, or the command runs without the
    // check.
    if (NiltAutomationRegistry::selectionEditActionsRequiringSelection().contains(name)) {
        // Quick mask mode fills whatever the mask holds, even an empty one.
        const bool isQuickMaskFill = viewModel.selectionSettings.isQuickMaskMode.get()
                                     && (name == u"fillForeground"_s || name == u"fillBackground"_s);
        if (!isQuickMaskFill)
            NILT_TRY_CHECK(requireActiveSelection(name, viewModel));
        // Quick mask fills skip only the selection check and still have to pass this one. A
        // refused stroke reads "Selection edit action stroke requires an editable selected pixel
        // layer".
        if (action->canRun && !action->canRun(viewModel))
            return std::unexpected(
                selectionToolsFailed(u"Selection edit action "_s + name + u" requires "_s + action->need));
    }
    // Made where a window makes it (a large canvas's fill or copy on the
    // document's worker); the dispatcher answers once it has landed.
    action->run(viewModel);
    return std::nullopt;
}

NiltAutomationToolOutcome selectionModifyTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // Names outside the set pass through here, among them unknown ones, which the last branch
    // below refuses.
    if (NiltAutomationRegistry::selectionActionsRequiringSelection().contains(action))
        NILT_TRY_CHECK(requireActiveSelection(action, viewModel));

    // Kept as a function so that only the branches that use an amount read it, each with its own
    // limit. An amount sent along with flipHorizontal, for example, is never looked at.
    const auto amount = [&](int limit) {
        return selectionRadiusArgument(optionalArgument(u"amount"_s, arguments), limit);
    };
    const auto tolerance = [&] { return selectionToleranceArgument(optionalArgument(u"tolerance"_s, arguments)); };

    if (action == u"reselect"_s) {
        if (!canReselect(viewModel))
            return std::unexpected(selectionToolsFailed(
                u"Reselect requires no active selection and an available cleared-selection snapshot"_s));
        reselect(viewModel);
    } else if (action == u"restoreSaved"_s) {
        if (!hasSavedSelection(viewModel))
            return std::unexpected(
                selectionToolsFailed(u"Restore saved selection requires an available saved selection"_s));
        restoreSavedSelection(viewModel);
    } else if (action == u"loadTransparency"_s) {
        std::optional<int> threshold;
        // Unlike a radius, 0 is allowed. 128 is accepted, 128.5 and 256 are refused, and an absent
        // threshold is passed on empty. This comes before the layer check, so a bad threshold is
        // reported even when no pixel layer is selected.
        if (const auto value = optionalArgument(u"threshold"_s, arguments)) {
            const std::optional<double> number = value->numberValue();
            if (!number || !std::isfinite(*number) || std::trunc(*number) != *number || *number < 0 || *number > 255)
                return std::unexpected(
                    selectionToolsInvalid(u"Layer transparency threshold must be an integer from 0 through 255"_s));
            threshold = int(*number);
        }
        if (!isLayerTransparencySelectionAvailable(viewModel))
            return std::unexpected(
                selectionToolsFailed(u"Loading a selection from transparency requires a selected pixel layer"_s));
        selectionFromSelectedLayers(viewModel, threshold);
    } else if (action == u"save"_s) {
        saveSelection(viewModel);
    } else if (action == u"colorRange"_s) {
        // A bad tolerance ends the tool here, before the selection is touched; an absent one
        // reaches the operation as an empty optional.
        NILT_TRY(value, tolerance());
        selectColorRange(viewModel, value);
    } else if (action == u"similarColors"_s) {
        NILT_TRY(value, tolerance());
        selectSimilar(viewModel, value);
    } else if (action == u"growColor"_s) {
        NILT_TRY(value, tolerance());
        growSelection(viewModel, value);
    } else if (action == u"expand"_s) {
        NILT_TRY(value, amount(selectionModifyMaximumAmount));
        expandSelection(viewModel, value);
    } else if (action == u"contract"_s) {
        NILT_TRY(value, amount(selectionModifyMaximumAmount));
        contractSelection(viewModel, value);
    } else if (action == u"border"_s) {
        NILT_TRY(value, amount(selectionModifyMaximumAmount));
        borderSelection(viewModel, value);
    } else if (action == u"smooth"_s) {
        NILT_TRY(value, amount(smoothSelectionMaximumAmount));
        smoothSelection(viewModel, value);
    } else if (action == u"fillHoles"_s) {
        fillSelectionHoles(viewModel);
    } else if (action == u"removeSpeckles"_s) {
        NILT_TRY(value, amount(selectionModifyMaximumAmount));
        removeSelectionSpeckles(viewModel, value);
    } else if (action == u"centerHorizontal"_s) {
        // The first flag centres horizontally and the second vertically; centerCanvas sets both.
        centerSelection(viewModel, true, false);
    } else if (action == u"centerVertical"_s) {
        centerSelection(viewModel, false, true);
    } else if (action == u"centerCanvas"_s) {
        centerSelection(viewModel, true, true);
    } else if (action == u"flipHorizontal"_s) {
        flipSelection(viewModel, true);
    } else if (action == u"flipVertical"_s) {
        flipSelection(viewModel, false);
    } else if (action == u"rotateClockwise"_s) {
        // The number counts quarter turns clockwise: 1 is 90 degrees, -1 is 90 degrees the other
        // way and 2 is a half turn.
        rotateSelection(viewModel, 1);
    } else if (action == u"rotateCounterclockwise"_s) {
        rotateSelection(viewModel, -1);
    } else if (action == u"rotate180"_s) {
        rotateSelection(viewModel, 2);
    } else if (action == u"scaleUp"_s) {
        scaleSelectionUp(viewModel);
    } else if (action == u"scaleDown"_s) {
        scaleSelectionDown(viewModel);
    } else if (action == u"fitCanvas"_s) {
        fitSelectionToCanvas(viewModel);
    } else if (action == u"nudge"_s) {
        // Both offsets are required, so a purely horizontal nudge still sends dy as 0. Both are
        // read before the move, so a missing dy cannot leave the selection moved along one axis
        // only.
        NILT_TRY(dx, requiredCoordinateArgument(u"dx"_s, arguments));
        NILT_TRY(dy, requiredCoordinateArgument(u"dy"_s, arguments));
        moveSelection(viewModel, dx, dy);
    } else {
        return std::unexpected(selectionToolsInvalid(u"Unknown selection modify action"_s));
    }
    return std::nullopt;
}

// --- quick mask --------------------------------------------------------------

namespace {

// Builds the answer shared by all quick mask actions. The target is written with toString, the
// counterpart of the fromString that reads it in setTarget. Of the overlay image only its presence
// is reported, not its pixels.
NiltJSONObject quickMaskStateObject(const ImageEditorViewModel& viewModel)
{
    const auto& settings = viewModel.selectionSettings;
    return {{u"active"_s, settings.isQuickMaskMode.get()},
            {u"hasSelection"_s, documentHasSelection(viewModel)},
            {u"target"_s, toString(settings.quickMaskOverlayTarget.get())},
            {u"opacity"_s, settings.quickMaskOverlayOpacity.get()},
            {u"color"_s, automationColorObject(settings.quickMaskOverlayColor.get())},
            {u"overlayAvailable"_s, settings.quickMaskOverlayImage.get().has_value()}};
}

} // namespace

NiltAutomationToolOutcome selectionQuickMaskTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // The empty branch keeps "get" from ending in the unknown action error; the answer is built at
    // the end as for the other actions.
    if (action == u"get"_s) {
        // The state as it is.
    } else if (action == u"toggle"_s) {
        toggleQuickMask(viewModel);
    } else if (action == u"setTarget"_s) {
        NILT_TRY(text, requiredStringArgument(u"target"_s, arguments));
        const auto target = fromString<ImageEditorQuickMaskOverlayTarget>(text);
        if (!target)
            return std::unexpected(selectionToolsInvalid(u"Unknown quick mask target: "_s + text));
        setQuickMaskOverlayTarget(viewModel, *target);
    } else if (action == u"setColor"_s) {
        NILT_TRY(color, optionalColorArgument(u"color"_s, arguments));
        // The colour reader treats a missing colour as acceptable, so its absence has to be
        // refused here before the value is dereferenced.
        if (!color)
            return std::unexpected(selectionToolsInvalid(u"Missing color"_s));
        setQuickMaskOverlayColor(viewModel, *color);
    } else if (action == u"setOpacity"_s) {
        NILT_TRY(opacity, requiredNumberArgument(u"opacity"_s, arguments));
        // The number is passed on as read. The caller can see the opacity the settings then hold
        // in the returned state.
        setQuickMaskOverlayOpacity(viewModel, opacity);
    } else if (action == u"paint"_s) {
        // The mode is checked before the samples are read, so painting outside quick mask mode is
        // refused whatever the samples are.
        if (!viewModel.selectionSettings.isQuickMaskMode.get())
            return std::unexpected(selectionToolsFailed(u"Quick Mask is not active"_s));
        NILT_TRY(samples, requiredBrushSampleArrayArgument(arguments, canvasSizeOf(viewModel)));
        const auto reveal = optionalArgument(u"reveal"_s, arguments);
        // Only an explicit true reveals. An absent argument stops at the first half of the test,
        // and an empty result from boolValue does not equal true, so both count as false.
        paintQuickMask(viewModel, samples, reveal && reveal->boolValue() == true);
    } else {
        return std::unexpected(selectionToolsInvalid(u"Unknown quick mask action: "_s + action));
    }
    // Built after the action has been called, so the answer is read from the settings as that
    // action left them.
    return NiltJSONValue(quickMaskStateObject(viewModel));
}

} // namespace nilt
