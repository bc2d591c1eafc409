/*
 * Binds the tool names for layer styles, layer comps, the selection, slices and hotspots to the
 * functions that serve them. Nothing runs here, and each function is passed on without a wrapper,
 * so it reads its own arguments and builds its own answer.
 */
#include "automation/NiltAutomationLayerCompAndSliceTools.h"
#include "automation/NiltAutomationLayerStyleTools.h"
#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

using namespace Qt::StringLiterals;

void addLayerStyleToolRoutes(NiltAutomationToolRoutes& routes)
{
    // One name serves both preset and clipboard actions; layerStyleTool splits them by the action
    // text.
    routes.add(u"nilt.layer.style"_s, layerStyleTool);
    routes.add(u"nilt.layer.style_settings"_s, layerStyleSettingsTool);
    routes.add(u"nilt.layer_comp.list"_s, layerCompListTool);
    routes.add(u"nilt.layer_comp.action"_s, layerCompActionTool);
    routes.add(u"nilt.selection.get"_s, selectionGetTool);
    routes.add(u"nilt.slice.create"_s, createSliceTool);
    routes.add(u"nilt.slice.list"_s, listSlicesTool);
    routes.add(u"nilt.slice.delete"_s, deleteSliceTool);
    routes.add(u"nilt.slice.update"_s, updateSliceTool);
    routes.add(u"nilt.hotspot.create"_s, createHotspotTool);
    routes.add(u"nilt.hotspot.list"_s, listHotspotsTool);
    routes.add(u"nilt.hotspot.delete"_s, deleteHotspotTool);
    routes.add(u"nilt.hotspot.update"_s, updateHotspotTool);
    routes.add(u"nilt.hotspot.export_html"_s, exportHotspotHTMLTool);
}

} // namespace nilt
