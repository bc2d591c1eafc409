#include "automation/NiltAutomationToolRoutes.h"

#include "automation/NiltAutomationLayerInspection.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

using OwnResultTool = NiltAutomationResult<NiltJSONValue> (*)(const NiltJSONObject&, ImageEditorViewModel&);

// Every tool of this group answers with a value of its own.
NiltAutomationToolHandler own(OwnResultTool tool)
{
    return [tool](const NiltJSONObject& arguments, ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        NILT_TRY(value, tool(arguments, viewModel));
        return std::optional<NiltJSONValue>(std::move(value));
    };
}

} // namespace

void addLayerInspectionToolRoutes(NiltAutomationToolRoutes& routes)
{
    routes.add(u"nilt.layer.list"_s, own(layerListTool));
    routes.add(u"nilt.layer.selection_bounds"_s, own(selectionBoundsTool));
    routes.add(u"nilt.layer.transform_reference"_s, own(transformReferenceTool));
    routes.add(u"nilt.object.select_at"_s, own(objectSelectAtTool));
    routes.add(u"nilt.figma.bindings"_s, own(figmaBindingsTool));
    routes.add(u"nilt.figma.link"_s, own(figmaLinkTool));
    routes.add(u"nilt.figma.component_properties"_s, own(figmaComponentPropertiesTool));
    routes.add(u"nilt.figma.size_constraints"_s, own(figmaSizeConstraintsTool));
    routes.add(u"nilt.figma.image_fill"_s, own(figmaImageFillTool));
}

} // namespace nilt
