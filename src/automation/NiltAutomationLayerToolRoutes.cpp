/*
 * Registers the "nilt.layer" tools and implements the few routes that need more than a plain
 * command call. Those routes share one path: read the arguments, stop at the first bad one, check
 * the editor state, then call the same kind of command the window uses. They answer an empty
 * optional on success, meaning there is no value of their own to return. Where a command can
 * decline, the route turns that into an error built from the view model.
 */
#include "automation/NiltAutomationToolRoutes.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationLayerTools.h"
#include "document/ImageEditorDocument.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerNudge.h"
#include "layers/ImageEditorLayerRename.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "platform/TextRules.h"
#include "selection/ImageEditorPixelSelectionMoves.h"
#include "selection/ImageEditorSelectionModifyCommands.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPathAvailability.h"

#include <algorithm>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

using Outcome = NiltAutomationToolOutcome;

// "extend" is optional and lenient: when it is missing or not a boolean, such as the text "yes",
// it counts as false and gives no error.
Outcome selectLayerRoute(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(id, requiredUUIDArgument(arguments));
    const auto extend = optionalArgument(u"extend"_s, arguments);
    const bool extends = extend && extend->boolValue().value_or(false);
    // An id of no layer is left to the operation, as a stale row click is.
    selectLayer(viewModel, id, false, extends);
    return std::optional<NiltJSONValue>();
}

Outcome renameRoute(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(name, requiredStringArgument(u"name"_s, arguments));
    // Only the document's single selectedLayerID is renamed, even if more layers are selected.
    const std::optional<QUuid> id = viewModel.document.get().selectedLayerID;
    if (!id)
        return std::unexpected(NiltAutomationCallError::operationFailed(u"Layer rename requires a selected layer"_s));
    // The rename does nothing for the name the layer has already, and refuses
    // a blank one, saying so in the status line.
    if (!renameLayer(viewModel, *id, name)
        && viewModel.selectedLayerName() != TextRules::limitedName(name.trimmed()).trimmed())
        return std::unexpected(automationRefusal(u"Layer was not renamed"_s, &viewModel));
    return std::optional<NiltJSONValue>();
}

// Sets one flag of one layer through its row button, which flips it: the
// button runs only when the flag differs, so a repeated call writes no
// history.
Outcome setLayerFlagRoute(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel, const QString& key,
                          bool ImageEditorLayer::*flag, void (*toggle)(ImageEditorViewModel&, const QUuid&, bool))
{
    // Shared by the visibility and lock routes: the key names the boolean argument, the member
    // pointer picks the flag to compare, and the function flips it.
    NILT_TRY(id, requiredUUIDArgument(arguments));
    NILT_TRY(wanted, requiredBoolArgument(key, arguments));
    const auto& layers = viewModel.document.get().layers;
    // The lookup comes before the toggle so that an unknown id gives an error. The iterator points
    // into the live layer list and is not used once the toggle has run, as an edit may replace
    // that list.
    const auto layer = std::ranges::find(layers, id, &ImageEditorLayer::id);
    if (layer == layers.end())
        return std::unexpected(NiltAutomationCallError::notFound(u"Layer "_s + automationUUIDText(id)));
    // With the flag false and true wanted, the toggle runs once; with both true nothing is called,
    // and the answer is still success.
    if ((*layer).*flag != wanted)
        toggle(viewModel, id, false);
    return std::optional<NiltJSONValue>();
}

Outcome setOpacityRoute(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(opacity, requiredNumberArgument(u"opacity"_s, arguments));
    // Any edit still open is closed first. Otherwise the check for an active transaction below
    // could be satisfied by that older edit and not by the one begun here.
    viewModel.finishLiveTransactions();
    beginLayerOpacityEdit(viewModel, ImageEditorLayerOpacityEditKind::opacity);
    // No selected layer took it (a Background is locked): the window's
    // slider says why in the status line, and so does the answer.
    if (!isLayerPropertyTransactionActive(viewModel))
        return std::unexpected(automationRefusal(u"Layer opacity was not set"_s, &viewModel));
    // Opacity is a fraction: 1.7 becomes 1.0, -0.2 becomes 0.0, and 50 becomes 1.0, not a half. No
    // return may come between the begin and end calls once the edit is active, or it would stay
    // open.
    setLayerOpacityLive(viewModel, std::clamp(opacity, 0.0, 1.0));
    endLayerOpacityEdit(viewModel, ImageEditorLayerOpacityEditKind::opacity);
    return std::optional<NiltJSONValue>();
}

Outcome setBlendModeRoute(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(text, requiredStringArgument(u"mode"_s, arguments));
    const auto mode = fromString<ImageEditorBlendMode>(text);
    if (!mode)
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown blend mode: "_s + text));
    // Asked before the mode is set, so it describes the layers as they were. The command runs even
    // when no layer takes the mode, and the refusal is built after it, so it can draw on what the
    // command left in the view model.
    const bool anyTakesIt = !viewModel.blendModeEditTargetIndices(*mode).empty();
    setLayerBlendMode(viewModel, *mode);
    if (!anyTakesIt)
        return std::unexpected(automationRefusal(u"Layer blend mode was not set"_s, &viewModel));
    return std::optional<NiltJSONValue>();
}

Outcome nudgeRoute(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(dx, requiredCoordinateArgument(u"dx"_s, arguments));
    NILT_TRY(dy, requiredCoordinateArgument(u"dy"_s, arguments));
    // Only a move of zero on both axes stops here, as a success that changes nothing; (5, 0) goes
    // on.
    if (dx == 0 && dy == 0)
        return std::optional<NiltJSONValue>();
    // What the arrow keys move, in their order: lifted pixels, then a
    // selection outline (the move tool moves what lies under it instead),
    // then the selected anchor of the one path, then the selected layers.
    const ImageEditorTool tool = viewModel.tool.selectedTool.get();
    // Exactly one branch runs, so the order decides what moves. With the move tool, a selection
    // outline and no movable pixels, the second test fails on the tool and the third does too, so
    // the layers move. With the pen tool and no selection, the anchor moves only if there is a
    // single path with a selected anchor; otherwise the layers do.
    if (canMoveSelectedPixels(viewModel))
        nudgeSelectedPixels(viewModel, QSizeF(dx, dy));
    else if (viewModel.document.get().selection && tool != ImageEditorTool::move)
        moveSelection(viewModel, dx, dy);
    else if ((tool == ImageEditorTool::pen || tool == ImageEditorTool::directSelection)
             && singlePathLayerIndex(viewModel) && selectedPathAnchor(viewModel))
        nudgeSelectedPathAnchor(viewModel, dx, dy);
    else
        nudgeSelectedLayers(viewModel, dx, dy);
    return std::optional<NiltJSONValue>();
}

} // namespace

// Functions that already have the route signature are added as they are; others go through a
// wrapper that fits them to it. The wrapper must match what the function returns.
void addLayerToolRoutes(NiltAutomationToolRoutes& routes)
{
    routes.add(u"nilt.layer.select"_s, selectLayerRoute);
    routes.add(u"nilt.layer.create"_s, stateResultRoute(createLayer));
    routes.add(u"nilt.layer.solid_color_fill_settings"_s, ownResultRoute(solidColorFillSettings));
    routes.add(u"nilt.layer.adjustment_settings"_s, ownResultRoute(adjustmentLayerSettings));
    routes.add(u"nilt.layer.filter_settings"_s, ownResultRoute(filterLayerSettings));
    routes.add(u"nilt.layer.gradient_fill_settings"_s, ownResultRoute(gradientFillSettings));
    routes.add(u"nilt.layer.pattern_fill_settings"_s, ownResultRoute(patternFillSettings));
    // Delete acts on the layers even while a pixel selection exists, unlike
    // the Delete key, which then clears pixels.
    routes.add(u"nilt.layer.delete"_s, commandRoute(deleteLayersCommand));
    routes.add(u"nilt.layer.duplicate"_s, commandRoute(duplicateSelectedLayers));
    routes.add(u"nilt.layer.rename"_s, renameRoute);
    // The lambda fills in the key, flag and toggle, since a route receives only the arguments and
    // the view model. It captures nothing. The three must belong together: comparing one flag and
    // toggling another would flip on each repeated call.
    routes.add(u"nilt.layer.set_visibility"_s, [](const NiltJSONObject& arguments, ImageEditorViewModel& viewModel) {
        return setLayerFlagRoute(arguments, viewModel, u"visible"_s, &ImageEditorLayer::isVisible,
                                 toggleLayerVisibility);
    });
    routes.add(u"nilt.layer.set_lock"_s, [](const NiltJSONObject& arguments, ImageEditorViewModel& viewModel) {
        return setLayerFlagRoute(arguments, viewModel, u"locked"_s, &ImageEditorLayer::isLocked, toggleLayerLock);
    });
    routes.add(u"nilt.layer.set_opacity"_s, setOpacityRoute);
    routes.add(u"nilt.layer.set_blend_mode"_s, setBlendModeRoute);
    routes.add(u"nilt.layer.nudge"_s, nudgeRoute);
    routes.add(u"nilt.layer.order"_s, stateResultRoute(layerOrderTool));
    routes.add(u"nilt.layer.group"_s, commandRoute(groupSelectedLayers));
    routes.add(u"nilt.layer.ungroup"_s, commandRoute(ungroupSelectedLayers));
    routes.add(u"nilt.layer.merge_down"_s, commandRoute(mergeDown));
    routes.add(u"nilt.layer.merge_selected"_s, commandRoute(mergeSelectedLayers));
    routes.add(u"nilt.layer.merge_visible"_s, commandRoute(mergeVisibleLayers));
    routes.add(u"nilt.layer.stamp_visible"_s, commandRoute(stampVisibleLayers));
    routes.add(u"nilt.layer.stamp_selected"_s, commandRoute(stampSelectedLayers));
    routes.add(u"nilt.layer.flatten"_s, commandRoute(flattenImage));
    routes.add(u"nilt.layer.transform"_s, stateResultRoute(layerTransformTool));
    routes.add(u"nilt.layer.rasterize"_s, stateResultRoute(layerRasterizeTool));
    routes.add(u"nilt.layer.align"_s, stateResultRoute(layerAlignTool));
    routes.add(u"nilt.layer.selection"_s, stateResultRoute(layerSelectionTool));
    routes.add(u"nilt.layer.link"_s, stateResultRoute(layerLinkTool));
    // The one tool here registered through addDeferred; its function is not passed through the
    // wrappers used around it.
    routes.addDeferred(u"nilt.layer.smart_object"_s, smartObjectDeferredTool);
    routes.add(u"nilt.layer.properties"_s, stateResultRoute(layerPropertiesTool));
    routes.add(u"nilt.layer.action"_s, stateResultRoute(layerActionTool));
}

} // namespace nilt
