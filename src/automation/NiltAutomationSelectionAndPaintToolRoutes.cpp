/*
 * Fills the automation route table with the selection, clipboard, colour and painting tools, tying
 * each tool name to the function that answers it. No tool runs while the table is being filled.
 * Handlers that read arguments or check state are added directly, while plain editor commands are
 * first wrapped by commandRoute.
 */
#include "automation/NiltAutomationToolRoutes.h"

#include "automation/NiltAutomationSelectionAndPaintTools.h"
#include "panels/ImageEditorColorCommands.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorWholeSelectionCommands.h"

namespace nilt {

using namespace Qt::StringLiterals;

void addSelectionAndPaintToolRoutes(NiltAutomationToolRoutes& routes)
{
    // The wrapped function is the editor's own command and takes nothing from the call, so it
    // needs no handler with the arguments and view model signature.
    routes.add(u"nilt.selection.all"_s, commandRoute(selectAll));
    routes.add(u"nilt.selection.rectangle"_s, selectionRectangleTool);
    routes.add(u"nilt.selection.ellipse"_s, selectionEllipseTool);
    routes.add(u"nilt.selection.lasso"_s, selectionLassoTool);
    routes.add(u"nilt.selection.magic"_s, selectionMagicTool);
    routes.add(u"nilt.selection.quick"_s, selectionQuickTool);
    routes.add(u"nilt.selection.clear"_s, commandRoute(clearSelection));
    // Not a commandRoute like selecting all or clearing, because selectionInvertTool first refuses
    // the call when there is no active selection.
    routes.add(u"nilt.selection.invert"_s, selectionInvertTool);
    routes.add(u"nilt.selection.feather"_s, selectionFeatherTool);
    routes.add(u"nilt.selection.smooth"_s, selectionSmoothTool);
    routes.add(u"nilt.selection.edit"_s, selectionEditTool);
    routes.add(u"nilt.selection.modify"_s, selectionModifyTool);
    routes.add(u"nilt.selection.quick_mask"_s, selectionQuickMaskTool);
    routes.add(u"nilt.clipboard.action"_s, clipboardActionTool);

    routes.add(u"nilt.color.get"_s, colorGetTool);
    routes.add(u"nilt.color.set"_s, colorSetTool);
    routes.add(u"nilt.color.swap"_s, commandRoute(swapColors));
    routes.add(u"nilt.color.reset"_s, commandRoute(resetColorsToDefault));
    routes.add(u"nilt.color_sampler.list"_s, colorSamplerListTool);
    routes.add(u"nilt.color_sampler.add"_s, colorSamplerAddTool);
    routes.add(u"nilt.color_sampler.move"_s, colorSamplerMoveTool);
    routes.add(u"nilt.color_sampler.remove"_s, colorSamplerRemoveTool);
    routes.add(u"nilt.color_sampler.clear"_s, colorSamplerClearTool);

    routes.add(u"nilt.paint.stroke"_s, paintStrokeTool);
    routes.add(u"nilt.paint.gradient"_s, paintGradientTool);
}

} // namespace nilt
