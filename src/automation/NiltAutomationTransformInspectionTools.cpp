/*
 * Answers calls about the geometry of the selection: its bounds with any live move, resize or
 * rotation, its transform reference point, and picking an object at a point. The answers are JSON
 * objects built from the view model's document and live edit state. The reference point and
 * picking tools act first and then read the state again, so they report what holds after the
 * change. Rectangles pass through one helper that standardises them on the way out.
 */
#include "automation/NiltAutomationLayerInspection.h"

#include "automation/NiltAutomationArguments.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "editor/layers/ImageEditorSelectedComponentBounds.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "platform/EnumNames.h"
#include "platform/RectMath.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

NiltJSONObject rectangleObject(const QRectF& rect)
{
    const QRectF r = RectMath::standardized(rect);
    return {{u"x"_s, r.x()}, {u"y"_s, r.y()}, {u"width"_s, r.width()}, {u"height"_s, r.height()}};
}

// The custom flag tells a point that was set from the default one.
NiltJSONObject referencePointObject(QPointF point, bool custom)
{
    return {{u"x"_s, point.x()}, {u"y"_s, point.y()}, {u"custom"_s, custom}};
}

} // namespace

NiltAutomationResult<NiltJSONValue> selectionBoundsTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    const std::set<QUuid>& selected = viewModel.document.get().selectedLayerIDs;
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    // Begins as the inactive answer, so a return without usable bounds still carries the count and
    // the ids of the selection.
    NiltJSONObject result{
        {u"active"_s, false},
        {u"preview"_s, false},
        {u"selectedCount"_s, selected.size()},
        {u"selectedLayerIds"_s, automationSortedLayerIDTexts(selected)},
    };
    const std::optional<QRectF>& movingFrame = live.movingObjectPreviewFrame.get();
    // A frame being moved takes precedence over the computed bounds, so the answer follows the
    // drag.
    const std::optional<QRectF> bounds = movingFrame ? movingFrame : selectedLayersTransformBounds(viewModel);
    // Standardised before isEmpty, because Qt also calls a rectangle with a negative width or
    // height empty. A flat selection, such as 120 by 0, stays inactive. Infinite and NaN values
    // stop here as well, as JSON has no numbers for them.
    if (!bounds || !RectMath::isFinite(*bounds) || RectMath::standardized(*bounds).isEmpty())
        return NiltJSONValue(std::move(result));

    // Names one operation at most, with move before resize before rotate. The detail fields
    // further down test their own state, not this name.
    std::optional<QString> operation;
    if (movingFrame)
        operation = u"move"_s;
    else if (!live.resizingLayerIDs.empty())
        operation = u"resize"_s;
    else if (live.rotatingPreviewDegrees.get())
        operation = u"rotate"_s;

    result[u"active"_s] = true;
    result[u"preview"_s] = operation.has_value();
    result[u"bounds"_s] = rectangleObject(*bounds);
    // Without a value the key is left out, not set to null; the same goes for the other optional
    // entries below.
    if (const std::optional<QPointF> pivot = transformReferencePoint(viewModel))
        result[u"referencePoint"_s] = referencePointObject(*pivot, hasCustomTransformReferencePoint(viewModel));
    if (operation)
        result[u"operation"_s] = *operation;
    if (const std::optional<QRectF> original = liveTransformOriginalFrame(viewModel))
        result[u"originalBounds"_s] = rectangleObject(*original);
    if (movingFrame) {
        if (const std::optional<QSizeF> delta = transformHUDMoveDelta(viewModel))
            result[u"delta"_s] = NiltJSONObject{{u"x"_s, delta->width()}, {u"y"_s, delta->height()}};
    }
    if (!live.resizingLayerIDs.empty()) {
        if (const std::optional<QSizeF> delta = liveResizeSizeDelta(viewModel))
            result[u"sizeDelta"_s] = NiltJSONObject{{u"width"_s, delta->width()}, {u"height"_s, delta->height()}};
    }
    // Not tied to resizingLayerIDs: this entry appears whenever the function returns a scale.
    if (const std::optional<QSizeF> scale = transformHUDResizeScalePercent(viewModel))
        result[u"scalePercent"_s] = NiltJSONObject{{u"width"_s, scale->width()}, {u"height"_s, scale->height()}};
    if (const std::optional<double> degrees = live.rotatingPreviewDegrees.get())
        result[u"rotationDeltaDegrees"_s] = *degrees;
    return NiltJSONValue(std::move(result));
}

NiltAutomationResult<NiltJSONValue> transformReferenceTool(const NiltJSONObject& arguments,
                                                           ImageEditorViewModel& viewModel)
{
    // Serves twice: it shows that there is something to transform, before the action is even read,
    // and it is the point that "set" compares against.
    const std::optional<QPointF> before = transformReferencePoint(viewModel);
    if (!before)
        return std::unexpected(NiltAutomationCallError::operationFailed(u"No transformable layer selection"_s));
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // Has to be read before the action, which may alter it.
    const bool wasCustom = hasCustomTransformReferencePoint(viewModel);
    bool changed = false;
    if (action == u"set"_s) {
        // Both coordinates are read before the point is set, so a bad y does not leave a
        // half-applied change.
        NILT_TRY(x, requiredCoordinateArgument(u"x"_s, arguments));
        NILT_TRY(y, requiredCoordinateArgument(u"y"_s, arguments));
        setTransformReferencePoint(viewModel, QPointF(x, y));
        // Setting a custom point of (10, 20) to (10, 20) again gives false. If (10, 20) was the
        // default point, the same call gives true, because the point becomes custom.
        changed = !wasCustom || x != before->x() || y != before->y();
    } else if (action == u"reset"_s) {
        changed = resetCustomTransformReferencePoint(viewModel);
    } else {
        return std::unexpected(
            NiltAutomationCallError::invalidArgument(u"Unknown transform reference action: "_s + action));
    }
    // Read back so that the answer shows the point in effect, not the one requested; after a reset
    // this is the only source for it.
    const std::optional<QPointF> after = transformReferencePoint(viewModel);
    if (!after)
        return std::unexpected(
            NiltAutomationCallError::operationFailed(u"Transform reference point became unavailable"_s));
    return NiltJSONValue(NiltJSONObject{
        {u"action"_s, action},
        {u"changed"_s, changed},
        {u"referencePoint"_s, referencePointObject(*after, hasCustomTransformReferencePoint(viewModel))},
        {u"selectedLayerIds"_s, automationSortedLayerIDTexts(viewModel.document.get().selectedLayerIDs)},
    });
}

namespace {

// What the selection of a hit covers: the visible selected layers' frames
// (a selected component by its groups), else the selected layer's own frame.
QRectF selectedObjectBounds(const ImageEditorViewModel& viewModel, const ImageEditorLayer& selectedLayer)
{
    if (const std::optional<QRectF> components = selectedLayersBounds(viewModel))
        return RectMath::standardized(*components);
    const ImageEditorDocument& document = viewModel.document.get();
    std::optional<QRectF> united;
    // Unites the frames of the visible selected layers. The first frame is taken as it is, so no
    // empty starting rectangle can stretch the result: (0, 0, 10, 10) and (20, 0, 10, 10) give (0,
    // 0, 30, 10).
    for (const std::size_t index : document.layers.indicesOf(document.selectedLayerIDs)) {
        const ImageEditorLayer& layer = document.layers[index];
        if (!document.isLayerVisibleInHierarchy(layer))
            continue;
        const QRectF frame = RectMath::standardized(layer.frame);
        united = united ? RectMath::united(*united, frame) : frame;
    }
    // Reached with nothing united when all the selected layers are hidden; the given layer's frame
    // is then used even if that layer is hidden.
    if (!united || united->isEmpty())
        return RectMath::standardized(selectedLayer.frame);
    return *united;
}

} // namespace

NiltAutomationResult<NiltJSONValue> objectSelectAtTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(x, requiredCoordinateArgument(u"x"_s, arguments));
    NILT_TRY(y, requiredCoordinateArgument(u"y"_s, arguments));
    const std::optional<NiltJSONValue> modeValue = optionalArgument(u"mode"_s, arguments);
    // A missing mode, or one that is not a string, means "auto"; an unknown string is refused
    // further down, before any selection is made or cleared.
    const QString mode = (modeValue ? modeValue->stringValue() : std::nullopt).value_or(u"auto"_s);
    const std::optional<NiltJSONValue> extendValue = optionalArgument(u"extend"_s, arguments);
    const bool extend = extendValue && extendValue->boolValue() == true;
    const QPointF point(x, y);

    bool hit = false;
    // The second pick runs only if the first finds nothing, so in this mode a canvas object wins
    // over a plain layer at the same point.
    if (mode == u"auto"_s)
        hit = selectCanvasObjectAtPoint(viewModel, extend, point)
              || selectNonComponentLayerAtPoint(viewModel, extend, point);
    else if (mode == u"component"_s)
        hit = selectCanvasObjectAtPoint(viewModel, extend, point);
    else if (mode == u"deep"_s)
        hit = autoSelectLayerAtPoint(viewModel, extend, point);
    else
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown object selection mode: "_s + mode));

    // A miss keeps the earlier selection unless clearOnMiss is true, and the answer then still
    // lists those layers.
    if (!hit) {
        const std::optional<NiltJSONValue> clear = optionalArgument(u"clearOnMiss"_s, arguments);
        if (clear && clear->boolValue() == true)
            clearLayerSelection(viewModel);
    }
    // Read only after picking and clearing, so that the ids describe the new selection.
    const ImageEditorDocument& document = viewModel.document.get();
    NiltJSONArray selectedIDs;
    for (const QUuid& id : document.selectedLayerIDs)
        selectedIDs.emplace_back(automationUUIDText(id));
    const std::optional<ImageEditorLayer> selected = document.selectedLayer();
    // A hit that leaves no selected layer is reported as a miss, since there would be no name,
    // kind or bounds to give.
    if (!hit || !selected)
        return NiltJSONValue(NiltJSONObject{
            {u"hit"_s, false},
            {u"mode"_s, mode},
            {u"selectedLayerId"_s, automationUUIDValue(document.selectedLayerID)},
            {u"selectedLayerIds"_s, std::move(selectedIDs)},
        });
    // Empty when the selection is not a component; the entry is then a default JSON value, and the
    // key is still present.
    const std::optional<NiltComponentKind> component = selectedComponentKind(viewModel);
    return NiltJSONValue(NiltJSONObject{
        {u"hit"_s, true},
        {u"mode"_s, mode},
        {u"selectedLayerId"_s, automationUUIDText(selected->id)},
        {u"selectedLayerIds"_s, std::move(selectedIDs)},
        {u"name"_s, selected->name},
        {u"kind"_s, layerKindName(selected->kind)},
        {u"component"_s, component ? NiltJSONValue(toString(*component)) : NiltJSONValue()},
        {u"bounds"_s, rectangleObject(selectedObjectBounds(viewModel, *selected))},
    });
}

} // namespace nilt
