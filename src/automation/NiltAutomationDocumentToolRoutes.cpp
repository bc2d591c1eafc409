/*
 * Joins tool names to the functions that answer them, and holds the small tools that create,
 * resize and crop the canvas or choose a tool. The tools defined here check their arguments before
 * they act on the view model, so a refused call leaves it as it was. In addDocumentToolRoutes,
 * those that return no value are wrapped by stateResultRoute, those that return JSON by
 * ownResultRoute, and functions that answer through a callback are added as deferred.
 */
#include "automation/NiltAutomationToolRoutes.h"

#include "automation/NiltAutomationArguments.h"
#include "automation/NiltAutomationConversions.h"
#include "automation/NiltAutomationDocumentInspection.h"
#include "automation/NiltAutomationDocumentLists.h"
#include "automation/NiltAutomationExportRenderTool.h"
#include "automation/NiltAutomationPSDTools.h"
#include "automation/NiltAutomationProjectTransferTools.h"
#include "document/ImageEditorTool.h"
#include "document/NiltCanvasDraft.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorCanvasAnchor.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "import/ImageEditorImageResize.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/EnumNames.h"
#include "platform/Numeric.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// A string argument that is absent, or of another kind, takes `fallback`;
// a string must name a case.
template <typename E>
NiltAutomationResult<E> documentToolRoutesOptionalCaseArgument(const QString& name, E fallback,
                                                               const QString& unknownMessage,
                                                               const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(name, arguments);
    // A value of another kind, such as the number 3 for a preset, counts as absent and takes the
    // fallback; only a string that names no case is refused. This is looser than the inspection
    // tools' optionalCaseArgument, which refuses both, so exchanging the two would change what
    // clients may send.
    const std::optional<QString> text = value ? value->stringValue() : std::nullopt;
    if (!text)
        return fallback;
    if (const std::optional<E> found = fromString<E>(*text))
        return *found;
    return std::unexpected(NiltAutomationCallError::invalidArgument(unknownMessage));
}

std::optional<double> optionalNumber(const QString& name, const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(name, arguments);
    // A value that is no number reads the same as one left out, so callers cannot tell the two
    // apart and keep their default.
    return value ? value->numberValue() : std::nullopt;
}

NiltAutomationResult<void> createDocument(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(preset, documentToolRoutesOptionalCaseArgument(u"preset"_s, NiltCanvasPreset::desktopWide,
                                                            u"Unknown canvas preset"_s, arguments));
    NILT_TRY(background, documentToolRoutesOptionalCaseArgument(u"background"_s, NiltCanvasBackground::transparent,
                                                                u"Unknown canvas background"_s, arguments));
    // The draft is complete before the numbers are read, and each number replaces one field: a
    // width of 800 alone keeps the height the draft was made with.
    NiltCanvasDraft draft = NiltCanvasDraft::make(preset, background);
    if (const std::optional<double> width = optionalNumber(u"width"_s, arguments))
        draft.width = *width;
    if (const std::optional<double> height = optionalNumber(u"height"_s, arguments))
        draft.height = *height;
    // A scale of 2.9 becomes 2. A number too large for qint64, such as 1e30, is refused here,
    // because converting it with a plain cast would be undefined behaviour.
    if (const std::optional<double> scale = optionalNumber(u"exportScale"_s, arguments)) {
        // Truncated toward zero; the draft clamps what fits to its range.
        const std::optional<qint64> whole = checkedIntegral<qint64>(*scale);
        if (!whole)
            return std::unexpected(NiltAutomationCallError::invalidArgument(u"exportScale is out of range"_s));
        draft.exportScale = *whole;
    }
    viewModel.createCanvas(draft);
    return {};
}

NiltAutomationResult<NiltJSONValue> listTools(const NiltJSONObject&, ImageEditorViewModel&)
{
    // Built from the same enumeration that selectToolByName parses names into, so a tool added
    // there reaches both.
    static constexpr auto tools = allCases<ImageEditorTool>();
    return NiltJSONValue(toolListValue(tools));
}

NiltAutomationResult<void> selectToolByName(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(name, requiredStringArgument(u"tool"_s, arguments));
    const std::optional<ImageEditorTool> tool = fromString<ImageEditorTool>(name);
    if (!tool)
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown tool: "_s + name));
    selectTool(viewModel, *tool);
    return {};
}

NiltAutomationResult<void> resizeImageTo(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // Neither size has a default, unlike in createDocument: a call with only a width is refused,
    // not scaled in proportion.
    NILT_TRY(width, requiredNumberArgument(u"width"_s, arguments));
    NILT_TRY(height, requiredNumberArgument(u"height"_s, arguments));
    // A window resizes a large image on a worker, and so does a script: the
    // dispatcher answers once the resized document has landed.
    resizeImage(viewModel, width, height);
    return {};
}

NiltAutomationResult<void> resizeCanvasTo(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    const std::optional<NiltJSONValue> anchorValue = optionalArgument(u"anchor"_s, arguments);
    // An anchor that is absent or no string becomes `center`, which then goes through the same
    // lookup as a client's own text. It must stay the name of a case, or calls without an anchor
    // would be refused.
    const QString anchorText = (anchorValue ? anchorValue->stringValue() : std::nullopt).value_or(u"center"_s);
    const std::optional<ImageEditorCanvasAnchor> anchor = fromString<ImageEditorCanvasAnchor>(anchorText);
    if (!anchor)
        return std::unexpected(NiltAutomationCallError::invalidArgument(u"Unknown canvas anchor: "_s + anchorText));
    // Read after the anchor, so a call wrong in both hears about the anchor.
    NILT_TRY(width, requiredNumberArgument(u"width"_s, arguments));
    NILT_TRY(height, requiredNumberArgument(u"height"_s, arguments));
    resizeCanvas(viewModel, *anchor, width, height);
    return {};
}

NiltAutomationResult<void> cropCanvasToSelection(const NiltJSONObject&, ImageEditorViewModel& viewModel)
{
    // Nothing is read back from the command, so the tool reports success once it returns.
    cropToSelection(viewModel);
    return {};
}

} // namespace

// Clients call tools by these strings, so changing one breaks their scripts, while the functions
// behind them can be renamed freely. A wrapper has to suit what its function returns.
void addDocumentToolRoutes(NiltAutomationToolRoutes& routes)
{
    // The deferred form is the one registered; documentGetTool is reached through it, after the
    // summary has been prepared.
    routes.addDeferred(u"nilt.document.get"_s, documentGetDeferredTool);
    routes.add(u"nilt.document.create"_s, stateResultRoute(createDocument));
    routes.addDeferred(u"nilt.project.export"_s, projectExportTool);
    routes.addDeferred(u"nilt.project.import"_s, projectImportTool);
    routes.add(u"nilt.import.image"_s, stateResultRoute(importImageTool));
    routes.add(u"nilt.psd.inspect"_s, ownResultRoute(psdInspectTool));
    routes.addDeferred(u"nilt.psd.open"_s, psdOpenTool);
    routes.addDeferred(u"nilt.psd.save"_s, psdSaveTool);
    routes.add(u"nilt.tool.list"_s, ownResultRoute(listTools));
    routes.add(u"nilt.tool.select"_s, stateResultRoute(selectToolByName));
    routes.add(u"nilt.channel.list"_s, ownResultRoute(channelListTool));
    routes.add(u"nilt.history.list"_s, ownResultRoute(historyListTool));
    routes.add(u"nilt.history.snapshot_list"_s, ownResultRoute(historySnapshotListTool));
    routes.add(u"nilt.canvas.resize_image"_s, stateResultRoute(resizeImageTo));
    routes.add(u"nilt.canvas.resize_canvas"_s, stateResultRoute(resizeCanvasTo));
    routes.add(u"nilt.canvas.crop_to_selection"_s, stateResultRoute(cropCanvasToSelection));
    routes.add(u"nilt.canvas.transform"_s, stateResultRoute(canvasTransformTool));
    routes.add(u"nilt.component.list"_s, ownResultRoute(componentListTool));
    routes.addDeferred(u"nilt.export.render"_s, exportRenderDeferredTool);
}

} // namespace nilt
