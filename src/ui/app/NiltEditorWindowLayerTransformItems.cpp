/*
 * Adds the layer rotate, flip, fit, fill and trim commands to a menu from one table of label key,
 * command and availability test. A trigger asks the workspace for its editor at that moment and
 * runs the command on the editor's view model. Opening the menu runs the tests and greys the items
 * that can't act. The editor is asked for each time because the workspace gives none while a
 * document loads.
 */
#include "ui/app/NiltEditorWindow.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerFlipFit.h"
#include "layers/ImageEditorLayerTrim.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltMenuItems.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <utility>
#include <vector>

namespace nilt {

void NiltEditorWindow::populateLayerTransformItems(QMenu* menu)
{
    using Command = bool (*)(ImageEditorViewModel&);
    using Query = bool (*)(const ImageEditorViewModel&);
    struct Item {
        const char* key;
        Command command;
        Query isAvailable;
    };
    // Command is a plain function pointer, so this lambda must stay free of captures: only then
    // does it convert to one.
    const auto trim = [](ImageEditorViewModel& viewModel) { return trimTransparentPixelsOfSelectedLayers(viewModel); };
    const std::vector<std::vector<Item>> sections{
        {{"imageEditor.action.layerRotate90Left", rotateSelectedLayersLeft90, canRotateSelectedLayers},
         {"imageEditor.action.layerRotate90Right", rotateSelectedLayersRight90, canRotateSelectedLayers},
         {"imageEditor.action.layerRotate180", rotateSelectedLayers180, canRotateSelectedLayers}},
        {{"imageEditor.action.layerFlipHorizontal", flipSelectedLayersHorizontally, canTransformSelectedLayers},
         {"imageEditor.action.layerFlipVertical", flipSelectedLayersVertically, canTransformSelectedLayers}},
        {{"imageEditor.action.layerFitCanvas", fitSelectedLayersToCanvas, canTransformSelectedLayers},
         {"imageEditor.action.layerFillCanvas", fillCanvasWithSelectedLayers, canTransformSelectedLayers},
         {"imageEditor.action.layerFitSelection", fitSelectedLayersToSelection, canFitSelectedLayersToSelection},
         {"imageEditor.action.layerFillSelection", fillSelectionWithSelectedLayers, canFitSelectedLayersToSelection}},
        {{"imageEditor.action.layerTrimTransparentPixels", trim, canTrimSelectedLayer}},
    };
    const auto editorView = [this] { return workspace_->editorView(); };
    std::vector<std::pair<QAction*, Query>> availability;
    menu->addSeparator();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        // The separator above already parts the first section from what stands before it: four
        // sections give that one and three more between them.
        if (s > 0)
            menu->addSeparator();
        for (const Item& item : sections[s]) {
            QAction* action = addMenuItem(menu, item.key);
            // Takes the command by value, as item refers into sections, which is gone once this
            // function returns. The bool the command gives back is dropped.
            connect(action, &QAction::triggered, this, [editorView, command = item.command] {
                if (ImageEditorView* view = editorView())
                    command(view->viewModel());
            });
            availability.emplace_back(action, item.isAvailable);
        }
    }
    // Works on its own copy of the list, since the local one ends with this call. Without an
    // editor the && stops before the view is used, and every item is greyed.
    connect(menu, &QMenu::aboutToShow, this, [editorView, availability] {
        ImageEditorView* view = editorView();
        for (const auto& [action, isAvailable] : availability)
            action->setEnabled(view && isAvailable(view->viewModel()));
    });
}

} // namespace nilt
