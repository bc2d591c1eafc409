/*
 * Lets automation calls read and edit the path on the selected layer. pathGetTool turns that path
 * and its selection into JSON without changing anything, and the indexes it lists are the ones the
 * select action takes. pathActionTool picks an action by name: create, select, coordinate edits,
 * or a row of the plain command table. Arguments are checked before an open anchor drag is
 * cancelled or an edit begins. The later actions work on the selection kept in the view model's
 * readouts, so a client normally selects an anchor first.
 */
#include "automation/NiltAutomationPathTools.h"

#include "automation/NiltAutomationArguments.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "layers/masks/ImageEditorPathMasks.h"
#include "selection/ImageEditorPathSelectionBridge.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPathHandleEdits.h"
#include "vector/ImageEditorPathPainting.h"
#include "vector/ImageEditorPathStepping.h"
#include "vector/ImageEditorPathSubpathOperations.h"
#include "vector/ImageEditorPenCancel.h"
#include "vector/ImageEditorPenPaths.h"
#include "vector/ImageEditorSelectedPath.h"

#include <array>
#include <cmath>
#include <limits>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// Wraps a bad-argument message so that it can be returned from a function with any result type. A
// missing path layer is reported as operationFailed instead, since the arguments are not at fault
// there.
std::unexpected<NiltAutomationCallError> invalidPathCall(const QString& message)
{
    return std::unexpected(NiltAutomationCallError::invalidArgument(message));
}

// Truncated toward zero; nothing for a value no index can be.
std::optional<qint64> indexValue(double value)
{
    // The largest qint64 has no exact double and rounds up to 2^63, so the upper test must be >=
    // to keep 2^63 out of the cast, where the conversion would be undefined.
    if (!std::isfinite(value) || value <= double(std::numeric_limits<qint64>::min())
        || value >= double(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    // 2.9 gives 2, and -0.5 gives 0, so a slightly negative number still passes the callers' test
    // for negative indexes.
    return qint64(std::trunc(value));
}

NiltAutomationResult<void> createPath(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // Counted before a single point is read.
    const std::optional<NiltJSONValue> given = optionalArgument(u"points"_s, arguments);
    // A missing or non-array value passes here and is left to requiredPointArrayArgument below.
    // The array pointer refers into `given`, which therefore has to stay alive beside it.
    if (const NiltJSONArray* array = given ? given->arrayValue() : nullptr;
        array && array->size() > maximumPenPathAnchorCount)
        return invalidPathCall(u"A path can have at most %1 points"_s.arg(maximumPenPathAnchorCount));
    NILT_TRY(points, requiredPointArrayArgument(arguments));
    if (points.size() < 2)
        return invalidPathCall(u"A path needs at least two points"_s);
    // The pen's clicks, but one new path in one undo step: a point beyond
    // the canvas is taken at its edge, as the canvas takes the pointer, and
    // a late point beside the first closes the path there.
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    for (QPointF& point : points)
        point = ImageEditorCanvasGeometry::clampedPoint(point, canvasSize);
    // Planned from the clamped points, the same ones the path is built from, so both agree on
    // where it closes.
    const ImageEditorPenPointsPlan plan = planPenPathFromPoints(viewModel, points);
    // anchorCount is also the zero-based index of the closing point. With 3 anchors, point 3
    // closes the path: 4 points pass (4 < 4 is false), while 5 are refused because point 4 would
    // follow the close.
    if (plan.closes && plan.anchorCount + 1 < points.size())
        return invalidPathCall(u"Point %1 closes the path; no point may follow it"_s.arg(plan.anchorCount));
    // When a drag was open, cancelling it is all the call does: it reports success and no path is
    // created. Placed after the checks so a refused call leaves the drag alone.
    if (cancelPathAnchorMove(viewModel))
        return {};
    cancelPen(viewModel);
    const auto closed = optionalArgument(u"closed"_s, arguments);
    // Anything but a JSON true, including a missing value or another type, counts as not asking
    // for a close; the plan can still close the path by itself.
    makePenPathFromPoints(viewModel, points, plan, closed && closed->boolValue() == true);
    return {};
}

NiltAutomationResult<void> selectPathControl(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    // The pointer is obtained from the local `layer`, so that has to outlive each use of `path`.
    const ImageEditorShapeContent* path = layer ? pathShapeContent(*layer) : nullptr;
    if (!path)
        return std::unexpected(NiltAutomationCallError::operationFailed(u"No selected path layer"_s));
    const auto subpathValue = optionalArgument(u"subpath"_s, arguments);
    const std::optional<double> subpathNumber = subpathValue ? subpathValue->numberValue() : std::nullopt;
    // A missing or non-numeric subpath means the first one, whereas an anchor must be given.
    const std::optional<qint64> subpathIndex = indexValue(subpathNumber.value_or(0));
    NILT_TRY(anchorNumber, requiredNumberArgument(u"anchor"_s, arguments));
    const std::optional<qint64> anchorIndex = indexValue(anchorNumber);

    const std::vector<ImageEditorSubpath> subpaths = path->allSubpaths();
    // The order matters: the subpath index is proven in range before it is used to look up the
    // anchor count. An empty subpath has no valid anchor, so even anchor 0 is refused.
    if (!subpathIndex || !anchorIndex || *subpathIndex < 0 || *subpathIndex >= qint64(subpaths.size())
        || *anchorIndex < 0 || *anchorIndex >= qint64(subpaths[std::size_t(*subpathIndex)].size()))
        return invalidPathCall(u"Path anchor index is out of range"_s);

    ImageEditorPathControlRole role = ImageEditorPathControlRole::anchor;
    const auto roleValue = optionalArgument(u"role"_s, arguments);
    // A role that is absent or not a string falls back to the anchor itself; an unknown string is
    // an error.
    if (const auto text = roleValue ? roleValue->stringValue() : std::nullopt) {
        if (*text == u"inHandle")
            role = ImageEditorPathControlRole::inHandle;
        else if (*text == u"outHandle")
            role = ImageEditorPathControlRole::outHandle;
        else if (*text != u"anchor")
            return invalidPathCall(u"Unknown path control role"_s);
    }

    if (cancelPathAnchorMove(viewModel))
        return {};
    // The three values describe one selection and are written together, after all checks, so a
    // refused call never leaves a new subpath paired with an old anchor.
    viewModel.readouts.selectedPathSubpathIndex = *subpathIndex;
    viewModel.readouts.selectedPathAnchorIndex = std::optional<qint64>(*anchorIndex);
    viewModel.readouts.selectedPathControlRole = role;
    return {};
}

using PathCommand = void (*)(ImageEditorViewModel&);

// The commands without arguments, in the order clients see them listed.
// `cancelsDrag`: a drag still open on the canvas is rolled back instead.
struct PlainPathAction {
    QStringView name;
    bool cancelsDrag;
    PathCommand command;
};

// Keep the size equal to the number of rows. Too many rows fail to compile, but too few leave an
// entry with an empty name and a null command, which an empty action would match and call.
const std::array<PlainPathAction, 20> plainPathActions{{
    {u"nextAnchor", true, selectNextPathAnchor},
    {u"previousAnchor", true, selectPreviousPathAnchor},
    {u"nextSubpath", true, selectNextPathSubpath},
    {u"previousSubpath", true, selectPreviousPathSubpath},
    {u"smoothAnchor", true, smoothSelectedPathAnchor},
    {u"symmetrizeHandles", true, makeSelectedPathHandlesSymmetric},
    {u"clearHandles", true, clearSelectedPathAnchorHandles},
    {u"duplicateSubpath", true, duplicateSelectedSubpath},
    {u"deleteAnchor", true, deleteSelectedPathAnchor},
    {u"deleteSubpath", true, deleteSelectedPathSubpath},
    {u"insertAnchorAfter", true, insertPathAnchorAfterSelectedAnchor},
    {u"toggleClosed", true, togglePathClosed},
    {u"reverse", true, reverseSelectedPathSubpath},
    {u"strokeToPixelLayer", false, strokePath},
    {u"fillToPixelLayer", false, fillPath},
    {u"fromSelection", false, makePathFromSelection},
    {u"loadSelection", false, makeSelectionFromPath},
    {u"applyVectorMask", false, makeVectorMaskFromPath},
    {u"applyLayerMask", false, makeLayerMaskFromPath},
    {u"editVectorMask", false, editVectorMaskPath},
}};

} // namespace

NiltJSONObject pathGetTool(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const ImageEditorShapeContent* path = layer ? pathShapeContent(*layer) : nullptr;
    // Without a path layer the reply is just active = false, not an error, so clients must test it
    // before reading the other keys.
    if (!path)
        return {{u"active"_s, false}};
    const qint64 selectedSubpath = viewModel.readouts.selectedPathSubpathIndex.get();
    const std::optional<qint64> selectedAnchor = viewModel.readouts.selectedPathAnchorIndex.get();

    NiltJSONArray subpaths;
    const std::vector<ImageEditorSubpath> all = path->allSubpaths();
    for (std::size_t i = 0; i < all.size(); ++i) {
        NiltJSONArray anchors;
        for (std::size_t j = 0; j < all[i].size(); ++j) {
            const ImageEditorPathAnchor& anchor = all[i][j];
            // An anchor is marked when both indexes match. With no selected anchor the comparison
            // is false for each of them, even inside the selected subpath.
            anchors.push_back(NiltJSONObject{
                {u"index"_s, j},
                {u"point"_s, automationPointValue(anchor.point)},
                {u"inControl"_s, automationPointValue(anchor.inControl)},
                {u"outControl"_s, automationPointValue(anchor.outControl)},
                {u"selected"_s, qint64(i) == selectedSubpath && selectedAnchor == qint64(j)},
            });
        }
        // A subpath without anchors is still listed, which keeps positions in the reply equal to
        // the indexes select expects.
        subpaths.push_back(NiltJSONObject{{u"index"_s, i}, {u"anchors"_s, std::move(anchors)}});
    }
    NiltJSONValue anchorValue; // null without a selected anchor
    if (selectedAnchor)
        anchorValue = *selectedAnchor;
    // Points are reported in layer space, while create clamps the points it receives to the canvas
    // size.
    return {
        {u"active"_s, true},
        {u"layerId"_s, automationUUIDText(layer->id)},
        {u"coordinateSpace"_s, u"layer"_s},
        {u"closed"_s, path->isPathClosed},
        {u"selectedSubpath"_s, selectedSubpath},
        {u"selectedAnchor"_s, std::move(anchorValue)},
        {u"subpaths"_s, std::move(subpaths)},
    };
}

NiltAutomationResult<void> pathActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    if (action == u"create")
        return createPath(arguments, viewModel);
    if (action == u"select")
        return selectPathControl(arguments, viewModel);

    if (action == u"setAnchorX" || action == u"setAnchorY") {
        NILT_TRY(value, requiredCoordinateArgument(u"value"_s, arguments));
        // Read before the drag is cancelled, so a bad value returns its error with the drag still
        // open.
        if (cancelPathAnchorMove(viewModel))
            return {};
        if (action == u"setAnchorX")
            setSelectedPathAnchorX(viewModel, value);
        else
            setSelectedPathAnchorY(viewModel, value);
        return {};
    }
    if (action == u"nudgeAnchor" || action == u"moveSubpath") {
        // Both offsets are required, even for a move along one axis; send 0 for the other.
        NILT_TRY(dx, requiredCoordinateArgument(u"dx"_s, arguments));
        NILT_TRY(dy, requiredCoordinateArgument(u"dy"_s, arguments));
        if (cancelPathAnchorMove(viewModel))
            return {};
        if (action == u"nudgeAnchor")
            nudgeSelectedPathAnchor(viewModel, dx, dy);
        else
            moveSelectedSubpath(viewModel, dx, dy);
        return {};
    }
    for (const PlainPathAction& entry : plainPathActions) {
        if (action != entry.name)
            continue;
        // The flag is tested first, so for rows with false the drag is not touched and the command
        // runs regardless.
        if (entry.cancelsDrag && cancelPathAnchorMove(viewModel))
            return {};
        // Commands return nothing, so success here means the command was called, not that it
        // changed the path.
        entry.command(viewModel);
        return {};
    }
    return invalidPathCall(u"Unknown path action"_s);
}

} // namespace nilt
