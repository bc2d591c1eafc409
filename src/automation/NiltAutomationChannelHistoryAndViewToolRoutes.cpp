#include "automation/NiltAutomationToolRoutes.h"

#include "automation/NiltAutomationBrushPresetTool.h"
#include "automation/NiltAutomationChannelHistoryAndViewTools.h"
#include "automation/NiltAutomationSavedPathTool.h"
#include "editor/ImageEditorViewModel.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

using OwnResultTool = NiltAutomationResult<NiltJSONValue> (*)(const NiltJSONObject&, ImageEditorViewModel&);
using StateResultTool = NiltAutomationResult<void> (*)(const NiltJSONObject&, ImageEditorViewModel&);
using Operation = void (*)(ImageEditorViewModel&);

// A tool that answers with its own value.
NiltAutomationToolHandler own(OwnResultTool tool)
{
    return [tool](const NiltJSONObject& arguments, ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        NILT_TRY(value, tool(arguments, viewModel));
        return std::optional<NiltJSONValue>(std::move(value));
    };
}

// A tool that answers with the state summary once it has run.
NiltAutomationToolHandler state(StateResultTool tool)
{
    return [tool](const NiltJSONObject& arguments, ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        NILT_TRY_CHECK(tool(arguments, viewModel));
        return std::optional<NiltJSONValue>();
    };
}

// An editor command without arguments, answered with the state summary.
NiltAutomationToolHandler command(Operation operation)
{
    return [operation](const NiltJSONObject&, ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        operation(viewModel);
        return std::optional<NiltJSONValue>();
    };
}

} // namespace

void addChannelHistoryAndViewToolRoutes(NiltAutomationToolRoutes& routes)
{
    routes.add(u"nilt.channel.create"_s, command(ImageEditorAlphaChannelOperations::createBlankAlphaChannel));
    routes.add(u"nilt.channel.select"_s, state(channelSelectTool));
    routes.add(u"nilt.channel.rename"_s, state(channelRenameTool));
    routes.add(u"nilt.channel.delete"_s, state(channelDeleteTool));
    routes.add(u"nilt.channel.duplicate"_s, state(channelDuplicateTool));
    routes.add(u"nilt.channel.action"_s, state(channelActionTool));
    routes.add(u"nilt.history.undo"_s, command([](ImageEditorViewModel& viewModel) { viewModel.undo(); }));
    routes.add(u"nilt.history.redo"_s, command([](ImageEditorViewModel& viewModel) { viewModel.redo(); }));
    routes.add(u"nilt.history.restore"_s, state(historyRestoreTool));
    routes.add(u"nilt.history.action"_s, state(historyActionTool));
    routes.add(u"nilt.brush.preset"_s, own(brushPresetTool));
    routes.add(u"nilt.path.saved"_s, own(savedPathTool));
    routes.add(u"nilt.layer.effect"_s, state(layerEffectTool));
    routes.add(u"nilt.guide.list"_s, own(guideListTool));
    routes.add(u"nilt.guide.add"_s, state(guideAddTool));
    routes.add(u"nilt.guide.delete"_s, state(guideDeleteTool));
    routes.add(u"nilt.guide.clear"_s, command(clearGuides));
    routes.add(u"nilt.guide.settings"_s, state(guideSettingsTool));
    routes.add(u"nilt.view.zoom"_s, state(viewZoomTool));
    routes.add(u"nilt.view.pan"_s, own(viewPanTool));
}

} // namespace nilt
