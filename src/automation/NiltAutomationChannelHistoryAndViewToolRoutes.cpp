/*
 * Binds automation tool names for channels, history, brush presets, saved paths, layer effects,
 * guides and the viewport to the functions that carry them out, adding them to the route table it
 * is given. The adapter follows the kind of function: stateResultRoute takes tools that return
 * only success or an error, ownResultRoute takes tools that build their own JSON answer, and
 * commandRoute takes plain commands on the view model, which need nothing from the call's
 * arguments.
 */
#include "automation/NiltAutomationToolRoutes.h"

#include "automation/NiltAutomationBrushPresetTool.h"
#include "automation/NiltAutomationChannelHistoryAndViewTools.h"
#include "automation/NiltAutomationSavedPathTool.h"
#include "editor/ImageEditorViewModel.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"

namespace nilt {

using namespace Qt::StringLiterals;

// The adapter goes with the tool's return type, so a tool that changes from a void result to a
// JSON value needs its route changed here too.
void addChannelHistoryAndViewToolRoutes(NiltAutomationToolRoutes& routes)
{
    routes.add(u"nilt.channel.create"_s, commandRoute(ImageEditorAlphaChannelOperations::createBlankAlphaChannel));
    routes.add(u"nilt.channel.select"_s, stateResultRoute(channelSelectTool));
    routes.add(u"nilt.channel.rename"_s, stateResultRoute(channelRenameTool));
    routes.add(u"nilt.channel.delete"_s, stateResultRoute(channelDeleteTool));
    routes.add(u"nilt.channel.duplicate"_s, stateResultRoute(channelDuplicateTool));
    routes.add(u"nilt.channel.action"_s, stateResultRoute(channelActionTool));
    // A window makes a large step's bitmaps on a worker, and so does a
    // script: the dispatcher answers once the step has landed.
    routes.add(u"nilt.history.undo"_s, commandRoute([](ImageEditorViewModel& viewModel) { viewModel.undo(); }));
    routes.add(u"nilt.history.redo"_s, commandRoute([](ImageEditorViewModel& viewModel) { viewModel.redo(); }));
    routes.add(u"nilt.history.restore"_s, stateResultRoute(historyRestoreTool));
    routes.add(u"nilt.history.action"_s, stateResultRoute(historyActionTool));
    routes.add(u"nilt.brush.preset"_s, ownResultRoute(brushPresetTool));
    routes.add(u"nilt.path.saved"_s, ownResultRoute(savedPathTool));
    routes.add(u"nilt.layer.effect"_s, stateResultRoute(layerEffectTool));
    routes.add(u"nilt.guide.list"_s, ownResultRoute(guideListTool));
    routes.add(u"nilt.guide.add"_s, stateResultRoute(guideAddTool));
    routes.add(u"nilt.guide.delete"_s, stateResultRoute(guideDeleteTool));
    routes.add(u"nilt.guide.clear"_s, commandRoute(clearGuides));
    routes.add(u"nilt.guide.settings"_s, stateResultRoute(guideSettingsTool));
    routes.add(u"nilt.view.zoom"_s, stateResultRoute(viewZoomTool));
    // Panning answers with the resulting offset and zoom, unlike the zoom tool above, whose result
    // is void.
    routes.add(u"nilt.view.pan"_s, ownResultRoute(viewPanTool));
}

} // namespace nilt
