/*
 * Binds nine automation tool names to the functions that answer them, so that a call by name
 * reaches the layer, selection or Figma inspection it asks for.
 */
#include "automation/NiltAutomationToolRoutes.h"

#include "automation/NiltAutomationLayerInspection.h"

namespace nilt {
using namespace Qt::StringLiterals;

void addLayerInspectionToolRoutes(NiltAutomationToolRoutes& routes)
{
    // The listed functions share one signature, arguments and view model in, a JSON value or a
    // call error out, so one wrapper fits them.
    routes.add(u"nilt.layer.list"_s, ownResultRoute(layerListTool));
    routes.add(u"nilt.layer.selection_bounds"_s, ownResultRoute(selectionBoundsTool));
    routes.add(u"nilt.layer.transform_reference"_s, ownResultRoute(transformReferenceTool));
    routes.add(u"nilt.object.select_at"_s, ownResultRoute(objectSelectAtTool));
    routes.add(u"nilt.figma.bindings"_s, ownResultRoute(figmaBindingsTool));
    routes.add(u"nilt.figma.link"_s, ownResultRoute(figmaLinkTool));
    routes.add(u"nilt.figma.component_properties"_s, ownResultRoute(figmaComponentPropertiesTool));
    routes.add(u"nilt.figma.size_constraints"_s, ownResultRoute(figmaSizeConstraintsTool));
    routes.add(u"nilt.figma.image_fill"_s, ownResultRoute(figmaImageFillTool));
}

} // namespace nilt
