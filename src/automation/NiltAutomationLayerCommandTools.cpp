/*
 * Carries out layer tool calls, each a JSON argument object, by running the editor's own layer
 * commands on a view model. Most handlers read a word naming an action, property or kind, then
 * call the matching command directly or hand a table of names and functions to runNamedCommand.
 * Arguments are read before the command that uses them, so a bad one is refused before that
 * command runs. Handlers return an empty result or an error, except smartObjectDeferredTool, which
 * replies through a callback with a state summary and passes work other than its PNG export to
 * smartObjectTool. Numeric layer properties go through layerPropertyEdit, which keeps the begin,
 * set and end of one edit in order.
 */
#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationDestinations.h"
#include "automation/NiltAutomationLayerTools.h"

#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "adjustments/ImageEditorFillLayerOperations.h"
#include "document/ImageEditorLayerLabelColor.h"
#include "document/layers/ImageEditorLayerLockKind.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "filters/ImageEditorFilterLayers.h"
#include "import/ImageEditorSmartObjectContextActions.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "import/ImageEditorSmartObjectPlacement.h"
#include "layers/ImageEditorLayerAlignment.h"
#include "layers/ImageEditorLayerFlipFit.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerGroupExpansion.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerLabelClippingCommands.h"
#include "layers/ImageEditorLayerLinks.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerRasterize.h"
#include "layers/ImageEditorLayerScaling.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorLayerTrim.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "platform/FileWriteLinks.h"
#include "vector/ImageEditorTextLayerEdits.h"

#include <QPointer>
#include <QUrl>

#include <functional>
#include <utility>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

using Operation = std::function<void(ImageEditorViewModel&)>;
using ActionTable = std::vector<std::pair<QString, Operation>>;

// Used for a word the tool does not know. Commands that were understood but could not be carried
// out are reported with operationFailed or automationRefusal instead, so a client can tell the two
// apart.
NiltAutomationCallError layerCommandToolsInvalid(const QString& message)
{
    return NiltAutomationCallError::invalidArgument(message);
}

// --- creation ---------------------------------------------------------------------

// Every pattern argument is read before the first control is written, so a
// bad one leaves the pattern panel as it was.
NiltAutomationResult<void> createPatternFillLayer(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // Stays empty when the call names no kind, and the kind already selected in the panel is then
    // kept.
    std::optional<ImageEditorPatternOverlayKind> kind;
    if (arguments.contains(u"patternKind"_s)) {
        NILT_TRY(text, requiredStringArgument(u"patternKind"_s, arguments));
        kind = fromString<ImageEditorPatternOverlayKind>(text);
        if (!kind)
            return std::unexpected(layerCommandToolsInvalid(u"Unknown pattern fill kind: "_s + text));
    }
    ImageEditorFillControlsState& controls = viewModel.fillControls;
    // Pairs each argument name with a pointer to its control rather than the control's value, so
    // the loop below can note where a number goes without writing it yet.
    const std::pair<QString, Published<double>*> numbers[] = {
        {u"patternRed"_s, &controls.patternFillRed},     {u"patternGreen"_s, &controls.patternFillGreen},
        {u"patternBlue"_s, &controls.patternFillBlue},   {u"patternOpacity"_s, &controls.patternFillOpacity},
        {u"patternScale"_s, &controls.patternFillScale}, {u"offsetX"_s, &controls.patternFillOffsetX},
        {u"offsetY"_s, &controls.patternFillOffsetY},
    };
    // Holds the numbers back until all of them are read. With a good patternRed and a bad offsetX,
    // the red is only queued here when NILT_TRY returns, and the queue is dropped with the panel
    // untouched.
    std::vector<std::pair<Published<double>*, double>> writes;
    for (const auto& [key, control] : numbers) {
        if (!arguments.contains(key))
            continue;
        // The two offsets are positions and go through the coordinate reader, while colours,
        // opacity and scale are read as plain numbers.
        const bool offset = key == u"offsetX" || key == u"offsetY";
        NILT_TRY(value, offset ? requiredCoordinateArgument(key, arguments) : requiredNumberArgument(key, arguments));
        writes.emplace_back(control, value);
    }
    // From here on nothing in this function can refuse the call. Controls the call did not name
    // keep their present values, so the layer may mix given numbers with ones already in the
    // panel.
    if (kind)
        controls.selectedPatternFillKind = *kind;
    for (const auto& [control, value] : writes)
        *control = value;
    // Receives nothing but the view model, so the given values reach it only through the controls
    // and must be written first. They stay in the controls after the call.
    newPatternFillLayerFromControls(viewModel);
    return {};
}

} // namespace

// The fill kinds read further arguments and can refuse, so their result is passed on. The other
// kinds run a command whose outcome is not looked at, and report success once it returns.
NiltAutomationResult<void> createLayer(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    QString kind = u"pixel"_s;
    // A kind that is absent or not a string leaves the default, so a call with no arguments makes
    // a pixel layer. Only a string outside the list below is refused as unknown.
    if (const auto value = optionalArgument(u"kind"_s, arguments); value && value->stringValue())
        kind = *value->stringValue();

    if (kind == u"pixel")
        newLayer(viewModel);
    else if (kind == u"group")
        newGroup(viewModel);
    else if (kind == u"text")
        addTextLayer(viewModel, optionalPointArgument(arguments));
    else if (kind == u"adjustment")
        newAdjustmentLayer(viewModel);
    else if (kind == u"filter")
        newFilterLayer(viewModel);
    else if (kind == u"solidColorFill")
        return createSolidColorFillLayer(arguments, viewModel);
    else if (kind == u"patternFill")
        return createPatternFillLayer(arguments, viewModel);
    else if (kind == u"gradientFill")
        return createGradientFillLayer(arguments, viewModel);
    else
        return std::unexpected(layerCommandToolsInvalid(u"Unknown layer kind"_s));
    return {};
}

NiltAutomationResult<void> layerOrderTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    using Direction = ImageEditorVisibleLayerMove::Direction;
    NILT_TRY(direction, requiredStringArgument(u"direction"_s, arguments));
    // The rows the layers panel lists, as the Layer menu's Arrange items move.
    const auto rows = [](const ImageEditorViewModel& model) { return layersPanelRowLayerIDs(model); };
    // Built anew on each call because its functions hold a reference to the local rows helper; a
    // static table would keep that reference after the first call had returned. The rows are
    // listed only when the chosen function runs, so they match the model at that moment.
    const ActionTable table{
        {u"top"_s, [&](ImageEditorViewModel& model) { moveSelectedLayersToTop(model, rows(model)); }},
        {u"up"_s, [&](ImageEditorViewModel& model) { moveSelectedLayers(model, rows(model), Direction::up); }},
        {u"down"_s, [&](ImageEditorViewModel& model) { moveSelectedLayers(model, rows(model), Direction::down); }},
        {u"bottom"_s, [&](ImageEditorViewModel& model) { moveSelectedLayersToBottom(model, rows(model)); }},
    };
    return runNamedCommand(direction, table, viewModel, u"Unknown layer order direction"_s);
}

// Scale and rotate need a number and are handled before the table, whose functions take only the
// view model. The table's actions never look at the value argument.
NiltAutomationResult<void> layerTransformTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    if (action == u"scale") {
        // The number is required even though some values do nothing: a call without it is refused,
        // a value of -1 succeeds with no change, and 0.5 is passed on to the command.
        NILT_TRY(factor, requiredNumberArgument(u"value"_s, arguments));
        // A factor of 0 or less is no scale a client could mean; it is
        // ignored rather than reported as a failed edit.
        if (factor > 0)
            scaleSelectedLayers(viewModel, factor);
        return {};
    }
    if (action == u"rotate") {
        // The angle is handed on as given, with no range check or wrapping here, so negative
        // values and those beyond a full turn reach the command.
        NILT_TRY(degrees, requiredNumberArgument(u"value"_s, arguments));
        rotateSelectedLayers(viewModel, degrees);
        return {};
    }
    // An Operation takes the view model alone, so a command with a further parameter, such as
    // rasterizeLayers, needs a lambda that fixes it. This action always rasterizes the layer
    // target; layerRasterizeTool lets the client choose.
    const ActionTable table{
        {u"rotateLeft90"_s, [](ImageEditorViewModel& model) { rotateSelectedLayersLeft90(model); }},
        {u"rotateRight90"_s, [](ImageEditorViewModel& model) { rotateSelectedLayersRight90(model); }},
        {u"rotate180"_s, [](ImageEditorViewModel& model) { rotateSelectedLayers180(model); }},
        {u"flipHorizontal"_s, [](ImageEditorViewModel& model) { flipSelectedLayersHorizontally(model); }},
        {u"flipVertical"_s, [](ImageEditorViewModel& model) { flipSelectedLayersVertically(model); }},
        {u"fitCanvas"_s, [](ImageEditorViewModel& model) { fitSelectedLayersToCanvas(model); }},
        {u"fillCanvas"_s, [](ImageEditorViewModel& model) { fillCanvasWithSelectedLayers(model); }},
        {u"fitSelection"_s, [](ImageEditorViewModel& model) { fitSelectedLayersToSelection(model); }},
        {u"fillSelection"_s, [](ImageEditorViewModel& model) { fillSelectionWithSelectedLayers(model); }},
        {u"trimTransparent"_s, [](ImageEditorViewModel& model) { trimTransparentPixelsOfSelectedLayers(model); }},
        {u"rasterize"_s,
         [](ImageEditorViewModel& model) { rasterizeLayers(model, ImageEditorRasterizeTarget::layer); }},
    };
    return runNamedCommand(action, table, viewModel, u"Unknown layer transform action"_s);
}

NiltAutomationResult<void> layerRasterizeTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(text, requiredStringArgument(u"target"_s, arguments));
    // The word is turned into a target before anything is rasterized, and an unknown one is echoed
    // in the error.
    const auto target = fromString<ImageEditorRasterizeTarget>(text);
    if (!target)
        return std::unexpected(layerCommandToolsInvalid(u"Unknown rasterize target: "_s + text));
    rasterizeLayers(viewModel, *target);
    return {};
}

// The meaning of mode depends on the action: spacing distribution has two words of its own, while
// align and distribute share the alignment names.
NiltAutomationResult<void> layerAlignTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    NILT_TRY(mode, requiredStringArgument(u"mode"_s, arguments));
    // Settled before mode is parsed as an alignment, because its words stand for a different enum.
    if (action == u"distributeSpacing") {
        if (mode == u"horizontal")
            distributeSelectedLayerSpacing(viewModel, ImageEditorLayerSpacingDistribution::horizontal);
        else if (mode == u"vertical")
            distributeSelectedLayerSpacing(viewModel, ImageEditorLayerSpacingDistribution::vertical);
        else
            return std::unexpected(layerCommandToolsInvalid(u"Unknown spacing distribution mode"_s));
        return {};
    }
    // Checked ahead of the action, so a call with both an unknown action and an unknown mode is
    // told about the mode.
    const auto alignment = fromString<ImageEditorLayerAlignment>(mode);
    if (!alignment)
        return std::unexpected(layerCommandToolsInvalid(u"Unknown alignment mode"_s));
    if (action == u"align") {
        // Only align reads a target; distribute ignores one. When it is missing or not a string,
        // the layers are aligned to the bounds of the selected layers rather than to the canvas or
        // the pixel selection.
        QString target = u"selectionBounds"_s;
        if (const auto value = optionalArgument(u"target"_s, arguments); value && value->stringValue())
            target = *value->stringValue();
        if (target == u"selectionBounds")
            alignSelectedLayers(viewModel, *alignment);
        else if (target == u"canvas")
            alignSelectedLayersToCanvas(viewModel, *alignment);
        else if (target == u"pixelSelection")
            alignSelectedLayersToSelection(viewModel, *alignment);
        else
            return std::unexpected(layerCommandToolsInvalid(u"Unknown alignment target"_s));
        return {};
    }
    // The cast goes by position, so the alignment with value 2 becomes the distribution with value
    // 2. Reordering either enum, or inserting a case in only one of them, would still compile but
    // distribute by the wrong edge or centre. Keep the two in step.
    if (action == u"distribute") {
        // The distributions list the same six cases in the same order.
        distributeSelectedLayers(viewModel, static_cast<ImageEditorLayerDistribution>(std::to_underlying(*alignment)));
        return {};
    }
    return std::unexpected(layerCommandToolsInvalid(u"Unknown layer alignment action"_s));
}

NiltAutomationResult<void> layerSelectionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // Can be static, unlike the table in layerOrderTool, since its entries are plain functions
    // that refer to nothing local. It is built on the first call and reused afterwards.
    static const ActionTable table{
        {u"all"_s, selectAllLayers},
        {u"clear"_s, clearLayerSelection},
        {u"invert"_s, invertLayerSelection},
        {u"visible"_s, selectVisibleLayers},
        {u"hidden"_s, selectHiddenLayers},
        {u"locked"_s, selectLockedLayers},
        {u"unlocked"_s, selectUnlockedLayers},
        {u"masked"_s, selectMaskedLayers},
        {u"styled"_s, selectStyledLayers},
        {u"clippingMasks"_s, selectClippingLayers},
        {u"smartFiltered"_s, selectSmartFilteredLayers},
        {u"sameKind"_s, selectLayersOfSameKindForActiveLayer},
        {u"similar"_s, selectSimilarLayersForActiveLayer},
        {u"sameBlendMode"_s, selectLayersWithSameBlendModeForActiveLayer},
        {u"sameLabel"_s, selectLayersWithSameLabelColorForActiveLayer},
        {u"groupMembers"_s, selectGroupMembers},
        {u"parentGroup"_s, selectParentGroup},
    };
    return runNamedCommand(action, table, viewModel, u"Unknown layer selection action"_s);
}

NiltAutomationResult<void> layerLinkTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // A new link action needs one row here and a function that can be called with the view model
    // alone. Operation returns void, so a result such a function gives would be dropped.
    static const ActionTable table{
        {u"link"_s, linkSelectedLayers},
        {u"unlink"_s, unlinkSelectedLayers},
        {u"unlinkAll"_s, unlinkAllLayers},
        {u"selectLinked"_s, selectLinkedLayers},
    };
    return runNamedCommand(action, table, viewModel, u"Unknown layer link action"_s);
}

// How much is reported depends on the action. Convert, resetTransform and makeUnique succeed once
// the command returns, while newViaCopy and the two file actions check its result. An
// exportSourcePNG sent straight here is refused as unknown.
NiltAutomationResult<void> smartObjectTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // For calls whose arguments were fine but which the document or the file could not satisfy.
    const auto failed = [](const QString& message) {
        return std::unexpected(NiltAutomationCallError::operationFailed(message));
    };
    if (action == u"convert") {
        convertToSmartObject(viewModel);
        return {};
    }
    if (action == u"resetTransform") {
        resetSmartObjectTransform(viewModel);
        return {};
    }
    if (action == u"makeUnique") {
        makeSmartObjectUnique(viewModel);
        return {};
    }
    if (action == u"newViaCopy") {
        if (!newSmartObjectViaCopy(viewModel))
            return failed(u"New Smart Object via Copy requires one selected Smart Object"_s);
        return {};
    }
    // The source PNG export is answered by smartObjectDeferredTool.
    if (action != u"placeEmbedded" && action != u"replaceContents")
        return std::unexpected(layerCommandToolsInvalid(u"Unknown smart object action"_s));

    // Read only once the action is known to need a file, so the other actions do not ask for a
    // path and an unknown action is reported as such.
    NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
    const bool placing = action == u"placeEmbedded";
    // A path refused here returns before the document is touched. The label names the operation
    // the path was meant for.
    NILT_TRY(path, automationAbsolutePath(given, placing ? u"Embedded Smart Object placement"_s
                                                         : u"Smart Object content replacement"_s));
    const QUrl url = QUrl::fromLocalFile(path);
    // Placement reports plain success or failure, while replacement returns an enum of which only
    // the failed case is an error. Its other outcomes are answered as success.
    if (placing) {
        if (!placeEmbeddedSmartObject(viewModel, url))
            return failed(u"Embedded Smart Object placement failed"_s);
    } else if (replaceSelectedSmartObjectContentsFromFile(viewModel, url)
               == ImageEditorSmartObjectReplacementResult::failed) {
        return failed(u"Smart Object content replacement failed"_s);
    }
    return {};
}

// Replies through the callback rather than a return value because the export finishes later. The
// paths that do not export call answer once and return; the export path moves it into the
// completion function, so it must not be used here after that.
void smartObjectDeferredTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel,
                             NiltAutomationAnswer answer)
{
    // Captures nothing and takes the model as a parameter, so it can be copied into the completion
    // function, which may run after this call has returned.
    const auto stateSummary = [](const ImageEditorViewModel& model) {
        return NiltAutomationResult<NiltJSONValue>(NiltJSONValue(automationStateSummary(model)));
    };
    const std::optional<NiltJSONValue> action = optionalArgument(u"action"_s, arguments);
    // A missing action, or one that is not a string, also goes this way, so smartObjectTool's own
    // reading of the argument decides the reply.
    if (!action || action->stringValue() != u"exportSourcePNG"_s) {
        const NiltAutomationResult<void> done = smartObjectTool(arguments, viewModel);
        // The summary is taken after the command has run and so shows its effect.
        answer(done ? stateSummary(viewModel) : std::unexpected(done.error()));
        return;
    }
    // NILT_TRY returns an error from the function around it, which this void function cannot do.
    // The lambda, called on the spot, gives it a result to return, and the error is passed to
    // answer below.
    const auto destination = [&]() -> NiltAutomationResult<QString> {
        NILT_TRY(given, requiredStringArgument(u"path"_s, arguments));
        return automationDestinationPath(given, "png"_L1, u"Smart Object source PNG export"_s);
    }();
    if (!destination) {
        answer(std::unexpected(destination.error()));
        return;
    }
    // Encoded and written as the document's export work: answered once the
    // file is written, with the state summary as for the other actions. The
    // folder is opened now, as the call is checked, and a link put at the
    // name since is not followed.
    exportSmartObjectSourcePNG(
        viewModel, QUrl::fromLocalFile(*destination), {},
        [answer = std::move(answer), model = QPointer<ImageEditorViewModel>(&viewModel), stateSummary](bool written) {
            // The view model may be destroyed before the export ends, and the QPointer then turns
            // null. Even a written file is answered as a failure in that case, since no model is
            // left to summarise, and automationRefusal is given a null pointer.
            if (!written || !model)
                answer(std::unexpected(automationRefusal(u"Smart Object source PNG export failed"_s, model.data())));
            else
                answer(stateSummary(*model));
        },
        FileWriteLinks::refuse);
}

NiltAutomationResult<void> layerActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // Listing a function by name loses its default arguments and needs a name that is not
    // overloaded. A command that depends on either must be wrapped in a lambda, as the two group
    // moves are.
    static const ActionTable table{
        {u"backgroundToLayer"_s, layerFromBackground},
        {u"layerToBackground"_s, backgroundFromLayer},
        {u"moveIntoGroup"_s, [](ImageEditorViewModel& model) { moveSelectedLayersIntoGroup(model); }},
        {u"moveOutOfGroup"_s, [](ImageEditorViewModel& model) { moveSelectedLayersOutOfGroup(model); }},
        {u"expandSelectedGroups"_s, expandAllLayerGroups},
        {u"collapseSelectedGroups"_s, collapseAllLayerGroups},
        {u"createClippingMasks"_s, createClippingMasksForSelectedLayers},
        {u"releaseClippingMasks"_s, releaseClippingMasksOfSelectedLayers},
        {u"toggleClippingMask"_s, toggleClippingMask},
        {u"stampSelected"_s, stampSelectedLayers},
    };
    return runNamedCommand(action, table, viewModel, u"Unknown layer action"_s);
}

namespace {

// One complete slider edit: the begin fixes the targets and their values,
// the live setter clamps, the end records one step only when something
// changed. A begin no selected layer takes refuses with the reason the
// window's slider shows.
template <typename Kind>
NiltAutomationResult<void> layerPropertyEdit(ImageEditorViewModel& viewModel, Kind kind,
                                             void (*begin)(ImageEditorViewModel&, Kind),
                                             const std::function<void()>& set, void (*end)(ImageEditorViewModel&, Kind))
{
    // Closes edits still open, such as a slider being dragged, so that the check after begin
    // speaks of this edit and not an earlier one.
    viewModel.finishLiveTransactions();
    begin(viewModel, kind);
    // begin returns nothing, so a missing transaction is the only sign that it was refused.
    // Neither set nor end may run then, as there is no edit to change or record.
    if (!isLayerPropertyTransactionActive(viewModel))
        return std::unexpected(automationRefusal(u"The layer property was not set"_s, &viewModel));
    set();
    // Must follow set on this path; otherwise the transaction would stay open after the tool had
    // answered.
    end(viewModel, kind);
    return {};
}

} // namespace

// Opacity, blend-if and mask numbers go through layerPropertyEdit, and their value is read first
// so that a bad one never leaves an edit begun. The remaining properties call a single command and
// read arguments of their own, such as enabled, label or action.
NiltAutomationResult<void> layerPropertiesTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    using Opacity = ImageEditorLayerOpacityEditKind;
    using BlendIf = ImageEditorLayerBlendIfEditKind;
    using Mask = ImageEditorLayerMaskPropertyEditKind;
    NILT_TRY(property, requiredStringArgument(u"property"_s, arguments));

    // The four properties share their begin, live setter and end, and differ only in the enum
    // value passed to each.
    static const std::pair<QString, BlendIf> blendIfProperties[] = {
        {u"blendIfSourceBlack"_s, BlendIf::sourceBlack},
        {u"blendIfSourceWhite"_s, BlendIf::sourceWhite},
        {u"blendIfUnderlyingBlack"_s, BlendIf::underlyingBlack},
        {u"blendIfUnderlyingWhite"_s, BlendIf::underlyingWhite},
    };
    if (property == u"fillOpacity") {
        NILT_TRY(value, requiredNumberArgument(u"value"_s, arguments));
        // The template's Kind is deduced from the enum value and from the begin and end functions,
        // so all three must agree. The setter refers to locals, which holds because
        // layerPropertyEdit runs it before returning.
        return layerPropertyEdit(
            viewModel, Opacity::fillOpacity, beginLayerOpacityEdit, [&] { setLayerFillOpacityLive(viewModel, value); },
            endLayerOpacityEdit);
    }
    for (const auto& [name, kind] : blendIfProperties) {
        if (property != name)
            continue;
        NILT_TRY(value, requiredNumberArgument(u"value"_s, arguments));
        return layerPropertyEdit(
            viewModel, kind, beginLayerBlendIfEdit, [&] { setLayerBlendIfLive(viewModel, kind, value); },
            endLayerBlendIfEdit);
    }
    if (property == u"maskDensity" || property == u"maskFeather") {
        NILT_TRY(value, requiredNumberArgument(u"value"_s, arguments));
        // The kind given to begin and end also picks the live setter, so the edit that is opened
        // is the one that gets changed.
        const Mask kind = property == u"maskDensity" ? Mask::density : Mask::feather;
        return layerPropertyEdit(
            viewModel, kind, beginLayerMaskPropertyEdit,
            [&] {
                if (kind == Mask::density)
                    setLayerMaskDensityLive(viewModel, value);
                else
                    setLayerMaskFeatherLive(viewModel, value);
            },
            endLayerMaskPropertyEdit);
    }
    // Takes no wanted state, so repeating the call is not the same as sending it once. It runs the
    // same command as the toggleClippingMask action.
    if (property == u"clippingMask") {
        toggleClippingMask(viewModel);
        return {};
    }
    // Sets the lock to the given state instead of toggling it, so both enabled and kind are
    // required.
    if (property == u"lock") {
        NILT_TRY(enabled, requiredBoolArgument(u"enabled"_s, arguments));
        NILT_TRY(kindText, requiredStringArgument(u"kind"_s, arguments));
        // The words are the tool's own and need not match the enum: "all" stands for the full
        // lock.
        static const std::pair<QString, ImageEditorLayerLockKind> kinds[] = {
            {u"all"_s, ImageEditorLayerLockKind::full},
            {u"pixels"_s, ImageEditorLayerLockKind::pixels},
            {u"position"_s, ImageEditorLayerLockKind::position},
            {u"transparentPixels"_s, ImageEditorLayerLockKind::transparentPixels},
        };
        for (const auto& [name, kind] : kinds) {
            if (kindText == name) {
                setLockOfSelectedLayers(viewModel, kind, enabled);
                return {};
            }
        }
        return std::unexpected(layerCommandToolsInvalid(u"Unknown layer lock kind"_s));
    }
    if (property == u"label") {
        // Stays empty when label is absent or not a string, and the command is then given no
        // colour. A string that names no known colour is refused, so that a misspelt one is not
        // taken for no colour.
        std::optional<ImageEditorLayerLabelColor> color;
        if (const auto value = optionalArgument(u"label"_s, arguments); value && value->stringValue()) {
            color = fromString<ImageEditorLayerLabelColor>(*value->stringValue());
            if (!color)
                return std::unexpected(layerCommandToolsInvalid(u"Unknown layer label color"_s));
        }
        setSelectedLayersLabelColor(viewModel, color);
        return {};
    }
    // Chosen by an action word rather than a value.
    if (property == u"visibility") {
        NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
        static const ActionTable table{
            {u"isolate"_s, isolateSelectedLayers},
            {u"showAll"_s, showAllLayers},
            {u"showSelected"_s, showSelectedLayers},
            {u"hideSelected"_s, hideSelectedLayers},
        };
        return runNamedCommand(action, table, viewModel, u"Unknown visibility action"_s);
    }
    return std::unexpected(layerCommandToolsInvalid(u"Unknown layer property"_s));
}

} // namespace nilt
