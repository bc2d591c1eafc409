/*
 * Carries out automation calls on channels, history, guides, layer effects and the viewport by
 * checking the JSON arguments and then calling the editor's own operation. NILT_TRY returns the
 * first argument error from the tool, so the order of the reads decides which of several bad
 * arguments is reported, and the editor is not touched until the reads for the chosen action have
 * passed. Named actions are matched through tables or chains of comparisons, and a name that
 * matches nothing becomes an invalidArgument error. A void success mostly means that the operation
 * was called, not that it changed something.
 */
#include "automation/NiltAutomationChannelHistoryAndViewTools.h"

#include "automation/NiltAutomationArguments.h"
#include "editor/ImageEditorViewModel.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/EnumNames.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "styles/ImageEditorLayerStyleCommands.h"

#include <algorithm>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
namespace Channels = ImageEditorAlphaChannelOperations;

// Gives the bare error, which callers wrap in std::unexpected. errorDescription adds the prefix,
// so "Unknown zoom action" reaches the client as "Invalid argument: Unknown zoom action" and
// messages here should not repeat it.
NiltAutomationCallError channelViewToolsInvalid(const QString& message)
{
    return NiltAutomationCallError::invalidArgument(message);
}

// A string argument of another kind counts as absent.
using ChannelOperation = void (*)(ImageEditorViewModel&, const QUuid&);

// Shared body of the channel tools that need nothing but an id. The operation returns void, so the
// id argument is the one thing that can make the call fail here.
NiltAutomationResult<void> runOnChannel(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel,
                                        ChannelOperation operation)
{
    NILT_TRY(id, requiredUUIDArgument(arguments));
    operation(viewModel, id);
    return {};
}

} // namespace

NiltAutomationResult<void> channelSelectTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    return runOnChannel(arguments, viewModel, Channels::selectAlphaChannel);
}

NiltAutomationResult<void> channelDeleteTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    return runOnChannel(arguments, viewModel, Channels::deleteAlphaChannel);
}

NiltAutomationResult<void> channelDuplicateTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    return runOnChannel(arguments, viewModel, Channels::duplicateAlphaChannel);
}

NiltAutomationResult<void> channelRenameTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(id, requiredUUIDArgument(arguments));
    // NILT_TRY declares both the given name and a matching name_or_error variable in the enclosing
    // scope, so a name can be used for it only once per block.
    NILT_TRY(name, requiredStringArgument(u"name"_s, arguments));
    // The operation refuses a blank name with its own status.
    Channels::renameAlphaChannel(viewModel, id, name);
    return {};
}

// Tries the table first and hands a name it does not hold to performAlphaChannelAction.
// "createLayer", for instance, matches the last row and returns before the pixel edits are
// considered.
NiltAutomationResult<void> channelActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // The id first: a call with neither fails on the id.
    NILT_TRY(id, requiredUUIDArgument(arguments));
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // The actions that are no pixel edit of the channel; the pixel edits
    // take their default radius and level, whatever else the call carries.
    static const std::pair<QStringView, ChannelOperation> listActions[] = {
        {u"loadSelection", Channels::loadAlphaChannelSelection},
        {u"updateFromSelection", Channels::updateAlphaChannelFromSelection},
        {u"applyToLayerMask", Channels::applyAlphaChannelToLayerMask},
        {u"createLayer", Channels::createLayerFromAlphaChannel},
    };
    // The comparison is exact and case-sensitive, so "createlayer" passes the table by and goes on
    // to the pixel edits.
    for (const auto& [name, operation] : listActions) {
        if (name == action) {
            operation(viewModel, id);
            return {};
        }
    }
    // A false answer is reported to the client as an unknown action, since this is the last place
    // where the name could match.
    if (!Channels::performAlphaChannelAction(viewModel, id, action))
        return std::unexpected(channelViewToolsInvalid(u"Unknown channel action"_s));
    return {};
}

NiltAutomationResult<void> historyRestoreTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(id, requiredUUIDArgument(arguments));
    viewModel.restoreHistoryEntry(id);
    return {};
}

// Actions fall into three groups: those that take an id, those that take nothing, and two with a
// branch of their own because they need a second argument or a second call.
NiltAutomationResult<void> historyActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    using ByID = void (ImageEditorViewModel::*)(QUuid);
    using Plain = void (ImageEditorViewModel::*)();
    // A row fits only a view model method that takes one QUuid and returns void; an action with
    // other needs has to get its own branch below.
    static const std::pair<QStringView, ByID> byID[] = {
        {u"truncate", &ImageEditorViewModel::truncateHistory},
        {u"selectSnapshot", &ImageEditorViewModel::selectHistorySnapshot},
        {u"restoreSnapshot", &ImageEditorViewModel::restoreHistorySnapshot},
        {u"deleteSnapshot", &ImageEditorViewModel::deleteHistorySnapshot},
    };
    static const std::pair<QStringView, Plain> plain[] = {
        {u"clearStates", &ImageEditorViewModel::clearHistory},
        {u"createSnapshot", &ImageEditorViewModel::createHistorySnapshot},
        {u"previousSnapshot", &ImageEditorViewModel::selectPreviousHistorySnapshot},
        {u"nextSnapshot", &ImageEditorViewModel::selectNextHistorySnapshot},
    };
    // The id is read only once the name has matched. "clearStates" therefore works without an id,
    // and an unknown action without one is reported as an unknown action, not as a missing id.
    for (const auto& [name, operation] : byID) {
        if (name == action) {
            // The macro expands to several statements, so it has to stand inside braces and cannot
            // be the whole body of an if.
            NILT_TRY(id, requiredUUIDArgument(arguments));
            (viewModel.*operation)(id);
            return {};
        }
    }
    for (const auto& [name, operation] : plain) {
        if (name == action) {
            (viewModel.*operation)();
            return {};
        }
    }
    if (action == u"renameSnapshot") {
        NILT_TRY(id, requiredUUIDArgument(arguments));
        NILT_TRY(name, requiredStringArgument(u"name"_s, arguments));
        viewModel.renameHistorySnapshot(id, name);
        return {};
    }
    // duplicateSelectedHistorySnapshot takes no id, which is why the selection comes first; with
    // the two calls swapped, the snapshot selected before the call would be copied.
    if (action == u"duplicateSnapshot") {
        NILT_TRY(id, requiredUUIDArgument(arguments));
        // The copy is of whatever snapshot is selected once the id has been
        // tried, as in the panel.
        viewModel.selectHistorySnapshot(id);
        viewModel.duplicateSelectedHistorySnapshot();
        return {};
    }
    return std::unexpected(channelViewToolsInvalid(u"Unknown history action"_s));
}

NiltAutomationResult<void> guideAddTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(orientationText, requiredStringArgument(u"orientation"_s, arguments));
    // guideListTool writes orientations with toString, so a client can send back a name it read
    // there. An unknown name is refused before the position is looked at.
    const std::optional<ImageEditorGuideOrientation> orientation =
        fromString<ImageEditorGuideOrientation>(orientationText);
    if (!orientation)
        return std::unexpected(channelViewToolsInvalid(u"Unknown guide orientation"_s));
    NILT_TRY(position, requiredCoordinateArgument(u"position"_s, arguments));
    addGuide(viewModel, *orientation, position);
    return {};
}

NiltAutomationResult<void> guideDeleteTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(id, requiredUUIDArgument(arguments));
    deleteGuide(viewModel, id);
    return {};
}

// Takes no arguments; the unnamed parameter keeps the signature that the other tools with a JSON
// answer have.
NiltAutomationResult<NiltJSONValue> guideListTool(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    NiltJSONArray guides;
    guides.reserve(document.guides.size());
    for (const ImageEditorGuide& guide : document.guides) {
        guides.emplace_back(NiltJSONObject{{u"id"_s, automationUUIDText(guide.id)},
                                           {u"orientation"_s, toString(guide.orientation)},
                                           {u"position"_s, guide.position}});
    }
    // The five flag keys are the ones guideSettingsTool reads, so flags from this answer can be
    // sent back to it unchanged. A key renamed here has to be renamed there.
    return NiltJSONObject{
        {u"visible"_s, document.areGuidesVisible},           {u"locked"_s, document.areGuidesLocked},
        {u"snapping"_s, document.isGuideSnappingEnabled},    {u"gridVisible"_s, document.isGridVisible},
        {u"gridSnapping"_s, document.isGridSnappingEnabled}, {u"guides"_s, std::move(guides)}};
}

NiltAutomationResult<void> guideSettingsTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // Ties an argument key to the document field that shows the present state and to the command
    // that flips it. Field and command in a row must belong to the same setting, or the comparison
    // below would flip the wrong one.
    struct Flag {
        QString key;
        bool ImageEditorDocument::*field;
        void (*flip)(ImageEditorViewModel&);
    };
    // Rows run in this order, whatever the order in the call. With the grid hidden and both grid
    // flags off, gridVisible false with gridSnapping true finds nothing to do in the fourth row;
    // the fifth then turns snapping on, which shows the grid.
    const Flag flags[] = {
        {u"visible"_s, &ImageEditorDocument::areGuidesVisible, toggleGuides},
        {u"locked"_s, &ImageEditorDocument::areGuidesLocked, toggleGuidesLocked},
        {u"snapping"_s, &ImageEditorDocument::isGuideSnappingEnabled, toggleGuideSnapping},
        {u"gridVisible"_s, &ImageEditorDocument::isGridVisible, toggleGrid},
        {u"gridSnapping"_s, &ImageEditorDocument::isGridSnappingEnabled, toggleGridSnapping},
    };
    // Only flags that change are flipped, so a call that asks for what is
    // already set leaves no status and no history entry. Flags are read
    // afresh each time: turning grid snapping on also shows the grid.
    for (const Flag& flag : flags) {
        // A flag that is absent, or that boolValue gives no bool for, is left as it is and is not
        // an error.
        const std::optional<NiltJSONValue> value = optionalArgument(flag.key, arguments);
        const std::optional<bool> wanted = value ? value->boolValue() : std::nullopt;
        // The commands toggle and do not set, so without this comparison a call with visible true
        // would hide guides that are already shown.
        if (wanted && *wanted != viewModel.document.get().*flag.field)
            flag.flip(viewModel);
    }
    return {};
}

// The call names an effect but no wanted state, so sending it twice asks for two toggles, not for
// the same result again.
NiltAutomationResult<void> layerEffectTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(text, requiredStringArgument(u"effect"_s, arguments));
    const std::optional<ImageEditorLayerStyleEffect> effect = fromString<ImageEditorLayerStyleEffect>(text);
    if (!effect)
        return std::unexpected(channelViewToolsInvalid(u"Unknown layer effect"_s));
    toggleLayerStyleEffect(viewModel, *effect);
    return {};
}

NiltAutomationResult<void> viewZoomTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // With "set" as the default, a call that carries only a value sets the zoom, and an empty call
    // fails on the missing value.
    const QString action = optionalStringArgument(u"action"_s, arguments).value_or(u"set"_s);
    if (action == u"in")
        zoomIn(viewModel);
    else if (action == u"out")
        zoomOut(viewModel);
    else if (action == u"actual")
        zoomToActualPixels(viewModel);
    else if (action == u"fit")
        zoomToFitOnScreen(viewModel);
    else if (action == u"set") {
        // Only "set" reads the value; the other actions ignore one that is sent along. A number
        // outside the zoom limits is brought to the nearer limit and the call still succeeds.
        NILT_TRY(value, requiredNumberArgument(u"value"_s, arguments));
        // Written straight through: no status, the offset stays.
        viewModel.tool.zoom = std::clamp(value, ImageEditorToolState::minimumZoom, ImageEditorToolState::maximumZoom);
    } else {
        return std::unexpected(channelViewToolsInvalid(u"Unknown zoom action"_s));
    }
    return {};
}

NiltAutomationResult<NiltJSONValue> viewPanTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    const QString action = optionalStringArgument(u"action"_s, arguments).value_or(u"nudge"_s);
    if (action == u"nudge") {
        NILT_TRY(dx, requiredCoordinateArgument(u"dx"_s, arguments));
        // Both distances are read before the canvas moves, so a call with dx but no dy fails and
        // leaves the offset alone.
        NILT_TRY(dy, requiredCoordinateArgument(u"dy"_s, arguments));
        panCanvas(viewModel, dx, dy);
    } else if (action == u"center") {
        NILT_TRY(x, requiredCoordinateArgument(u"x"_s, arguments));
        NILT_TRY(y, requiredCoordinateArgument(u"y"_s, arguments));
        centerCanvasOnPoint(viewModel, x, y);
    } else if (action == u"reset") {
        viewModel.tool.canvasOffset = QSizeF(0, 0);
    } else {
        return std::unexpected(channelViewToolsInvalid(u"Unknown pan action: "_s + action));
    }
    // Read after the action, so the answer carries the offset now in force. It is stored as a
    // size, with width as x and height as y.
    const QSizeF offset = viewModel.tool.canvasOffset.get();
    return NiltJSONObject{{u"action"_s, action},
                          {u"offset"_s, NiltJSONObject{{u"x"_s, offset.width()}, {u"y"_s, offset.height()}}},
                          {u"zoom"_s, viewModel.tool.zoom.get()}};
}

} // namespace nilt
