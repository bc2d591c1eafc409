/*
 * Fills the route table with the shape, text, mask and path tools, pairing each name with a free
 * function wrapped into the common handler type. The three wrappers differ in the signature they
 * accept and in what they answer: the state summary, the handler's own object, or an inspection of
 * the view model.
 */
#include "automation/NiltAutomationToolRoutes.h"

#include "automation/NiltAutomationMaskActionTool.h"
#include "automation/NiltAutomationPathTools.h"
#include "automation/NiltAutomationShapeTools.h"
#include "automation/NiltAutomationTextTools.h"

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

using Handler = NiltAutomationResult<void> (*)(const NiltJSONObject&, ImageEditorViewModel&);
using ObjectHandler = NiltAutomationResult<NiltJSONObject> (*)(const NiltJSONObject&, ImageEditorViewModel&);
using Inspection = NiltJSONObject (*)(const ImageEditorViewModel&);

// A tool answering with the state summary, built after it ran.
NiltAutomationToolHandler stateRoute(Handler handler)
{
    return [handler](const NiltJSONObject& arguments, ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        NILT_TRY_CHECK(handler(arguments, viewModel));
        // The empty optional is what asks for the summary; objectRoute fills it instead.
        return std::nullopt;
    };
}

NiltAutomationToolHandler objectRoute(ObjectHandler handler)
{
    return [handler](const NiltJSONObject& arguments, ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        NILT_TRY(object, handler(arguments, viewModel));
        // Naming the optional type turns the NiltJSONObject into a NiltJSONValue here, moving the
        // map rather than copying it.
        return std::optional<NiltJSONValue>(std::move(object));
    };
}

// Inspections read no arguments and never fail.
NiltAutomationToolHandler inspectionRoute(Inspection inspection)
{
    // The arguments are unnamed, so surplus ones are ignored rather than rejected, and the
    // inspection sees the view model as const.
    return [inspection](const NiltJSONObject&, ImageEditorViewModel& viewModel) -> NiltAutomationToolOutcome {
        return std::optional<NiltJSONValue>(inspection(viewModel));
    };
}

} // namespace

// The wrapper has to match the function's signature or the line does not compile, so changing what
// a tool returns means changing its wrapper here too.
void addVectorToolRoutes(NiltAutomationToolRoutes& routes)
{
    routes.add(u"nilt.shape.create"_s, objectRoute(shapeCreateTool));
    routes.add(u"nilt.shape.get"_s, inspectionRoute(shapeInspectionObject));
    routes.add(u"nilt.shape.update"_s, objectRoute(shapeUpdateTool));
    routes.add(u"nilt.text.create"_s, stateRoute(textCreateTool));
    routes.add(u"nilt.text.get"_s, inspectionRoute(textInspectionObject));
    routes.add(u"nilt.text.update"_s, stateRoute(textUpdateTool));
    routes.add(u"nilt.text.convert"_s, stateRoute(textConvertTool));
    routes.add(u"nilt.text.fitBox"_s, stateRoute(textFitBoxTool));
    routes.add(u"nilt.mask.action"_s, stateRoute(maskActionTool));
    routes.add(u"nilt.path.get"_s, inspectionRoute(pathGetTool));
    routes.add(u"nilt.path.action"_s, stateRoute(pathActionTool));
}

} // namespace nilt
