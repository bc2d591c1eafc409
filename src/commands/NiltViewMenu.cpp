/*
 * Builds the View menu for a command context: canvas aid toggles, guide commands and zoom, each
 * row with the closure it runs and some with shortcuts or an enabling test. Aid and guide commands
 * act on the view model, while zoom and transform controls go through the context. The closures
 * keep raw pointers to both, so the menu must not be used once either is gone.
 */
#include "commands/NiltCommandContext.h"
#include "commands/NiltGatedEditorCommands.h"
#include "commands/NiltMenuBuilder.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "editor/ImageEditorViewModel.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "pointer/ImageEditorRulerGuides.h"

#include <QKeySequence>

#include <utility>

namespace nilt {
namespace {

using namespace menu_items;
using Keys = std::vector<QKeySequence>;

// Wraps a single combination as the list that action takes; zoom in has two and writes its list
// out.
Keys viewMenuKeys(QKeyCombination combination) { return {QKeySequence(combination)}; }

} // namespace

NiltMenu buildViewMenu(NiltCommandContext* context)
{
    NiltCommandContext* live = liveContext(context);
    // The closures below dereference the context and the model without a test of their own, so
    // this return has to stay ahead of them.
    if (!live)
        return fallbackMenu("imageEditor.menu.view", "imageEditor.action.extrasVisible");
    ImageEditorViewModel* model = live->viewModel();
    using Aid = ImageEditorCanvasAidCommandAction;
    using Zoom = ImageEditorZoomCommandAction;
    // The inner closure copies the model pointer and the command, so it still works after this
    // function and the helper itself are gone.
    const auto aid = [model](Aid command) { return [model, command] { performCanvasAidCommand(*model, command); }; };
    const auto zoom = [live](Zoom command) { return [live, command] { live->performZoomCommand(command); }; };
    // The empty braces in third place stand for the enabling test, which Clear Guides fills in;
    // they are needed so that the shortcuts can follow as the fourth argument.
    std::vector<NiltMenuItem> items{
        action("imageEditor.action.extrasVisible", [model] { toggleExtras(*model); }),
        divider(),
        action("imageEditor.action.rulersVisible", aid(Aid::rulers), {}, viewMenuKeys(Qt::CTRL | Qt::Key_R)),
        action("imageEditor.action.guidesVisible", aid(Aid::guides), {}, viewMenuKeys(Qt::CTRL | Qt::Key_Semicolon)),
        action("imageEditor.action.guidesSnap", aid(Aid::guideSnapping), {},
               viewMenuKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_Semicolon)),
        action("imageEditor.action.guidesLocked", aid(Aid::guidesLocked), {},
               viewMenuKeys(Qt::CTRL | Qt::ALT | Qt::Key_Semicolon)),
        action("imageEditor.action.selectionEdgesVisible", [model] { toggleSelectionEdges(*model); }),
        // Command-T belongs to the key monitor alone; the item runs through
        // the same once-per-key gate.
        action("imageEditor.action.transformControlsVisible", [live] { live->performTransformControlsCommand(); }),
        action("imageEditor.action.gridVisible", aid(Aid::grid), {}, viewMenuKeys(Qt::CTRL | Qt::Key_Apostrophe)),
        action("imageEditor.action.gridSnap", [model] { toggleGridSnapping(*model); }),
        divider(),
        action("imageEditor.action.guideVerticalCenter", [model] { addVerticalCenterGuide(*model); }),
        action("imageEditor.action.guideHorizontalCenter", [model] { addHorizontalCenterGuide(*model); }),
        action(
            "imageEditor.action.guidesClear", [model] { clearGuides(*model); },
            [model] { return !model->document.get().guides.empty(); }),
        divider(),
        // Ctrl+= beside Ctrl++: the plus sign needs Shift on most layouts.
        action("imageEditor.menu.view.zoomIn", zoom(Zoom::zoomIn), {},
               {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
        action("imageEditor.menu.view.zoomOut", zoom(Zoom::zoomOut), {}, viewMenuKeys(Qt::CTRL | Qt::Key_Minus)),
        action("imageEditor.menu.view.actualPixels", zoom(Zoom::actualPixels), {}, viewMenuKeys(Qt::CTRL | Qt::Key_1)),
        action("imageEditor.menu.view.fit", zoom(Zoom::fitOnScreen), {}, viewMenuKeys(Qt::CTRL | Qt::Key_0)),
    };
    return NiltMenu{QStringLiteral("imageEditor.menu.view"), std::move(items)};
}

} // namespace nilt
