/*
 * Fills a menu with commands that select layers by state, attribute or likeness to the active
 * layer. Each command is paired with a test in one list that the menu's handlers share. Opening
 * the menu or its submenu sets the enabled states from the tests, closing the menu enables
 * everything again, and a trigger repeats the test before it runs the command. The model is looked
 * up anew each time, so no handler holds one from before a document load.
 */
#include "ui/app/NiltEditorWindow.h"

#include "document/ImageEditorLayerAttributeFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltMenuItems.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <functional>
#include <memory>
#include <vector>

namespace nilt {
namespace {

using Query = std::function<bool(const ImageEditorViewModel&)>;
using Command = std::function<void(ImageEditorViewModel&)>;

// Pairs an item with the test for its enabled state. The test is called without a check for an
// empty function, so each item needs one.
struct LayerSelectionItem {
    QAction* action;
    Query isAvailable;
};

} // namespace

void NiltEditorWindow::populateSelectLayerItems(QMenu* menu)
{
    // The layer selection commands, under the pixel selection ones. A window
    // still loading its document has no editor: every item is then disabled
    // and does nothing.
    auto items = std::make_shared<std::vector<LayerSelectionItem>>();
    const auto viewModel = [this]() -> ImageEditorViewModel* {
        ImageEditorView* view = workspace_->editorView();
        return view ? &view->viewModel() : nullptr;
    };
    // Captures this function's locals by reference and is good only while it runs. The trigger
    // handler outlives it and therefore holds copies of the lookup, the test and the command.
    const auto add = [&](QMenu* into, const char* key, Query isAvailable, Command command,
                         const QKeySequence& shortcut = {}) {
        QAction* action = addMenuItem(into, key, shortcut);
        items->push_back({action, isAvailable});
        // The enabled state is only refreshed while the menu shows, so a key
        // equivalent asks the condition again before it acts.
        connect(action, &QAction::triggered, this, [viewModel, isAvailable, command] {
            if (ImageEditorViewModel* model = viewModel(); model && isAvailable(*model))
                command(*model);
        });
    };

    // A menu with nothing in it yet would otherwise start with a separator.
    if (!menu->isEmpty())
        menu->addSeparator();
    // With the menu closed the key reaches an enabled action even in a document without layers:
    // the handler then asks hasLayers, gets false and leaves the model alone.
    add(menu, "imageEditor.action.layerSelectAll", hasLayers, selectAllLayers,
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    add(menu, "imageEditor.action.layerSelectVisible", hasVisibleLayers, selectVisibleLayers);
    add(menu, "imageEditor.action.layerSelectHidden", hasLayersHiddenInHierarchy, selectHiddenLayers);
    add(menu, "imageEditor.action.layerSelectLocked", hasLockedLayers, selectLockedLayers);
    add(menu, "imageEditor.action.layerSelectUnlocked", hasUnlockedLayers, selectUnlockedLayers);

    QMenu* attributes = menu->addMenu(L10n::string(QStringLiteral("imageEditor.menu.layer.selectAttribute")));
    attributes->setObjectName(QStringLiteral("imageEditor.menu.layer.selectAttribute"));
    add(attributes, "imageEditor.action.layerSelectMasked", hasMaskedLayers, selectMaskedLayers);
    add(attributes, "imageEditor.action.layerSelectStyled", hasStyledLayers, selectStyledLayers);
    add(attributes, "imageEditor.action.layerSelectClipping", hasClippingLayers, selectClippingLayers);
    add(attributes, "imageEditor.action.layerSelectSmartFiltered", hasSmartFilteredLayers, selectSmartFilteredLayers);

    add(menu, "imageEditor.action.layerSelectSameKind", hasActiveLayer, selectLayersOfSameKindForActiveLayer);
    add(menu, "imageEditor.action.layerSelectSimilar", hasActiveLayer, selectSimilarLayersForActiveLayer);
    add(menu, "imageEditor.action.layerSelectSameBlendMode", hasActiveLayer,
        selectLayersWithSameBlendModeForActiveLayer);
    // Asks for a label color on the active layer, where the neighbouring items only ask for an
    // active layer.
    add(menu, "imageEditor.action.layerSelectSameLabelColor", activeLayerHasLabelColor,
        selectLayersWithSameLabelColorForActiveLayer);
    add(menu, "imageEditor.action.layerSelectionInvert", hasLayers, invertLayerSelection);
    add(menu, "imageEditor.action.layerSelectionClear", hasSelectedLayers, clearLayerSelection);

    // Copies the pointer, not the list, so this handler and the one for closing work on the same
    // items. A null model greys them all before a test is called.
    const auto refresh = [viewModel, items] {
        const ImageEditorViewModel* model = viewModel();
        for (const LayerSelectionItem& item : *items)
            item.action->setEnabled(model && item.isAvailable(*model));
    };
    connect(menu, &QMenu::aboutToShow, this, refresh);
    // The submenu opens while its parent is still open, so this runs over the whole list a second
    // time, the parent's items included.
    connect(attributes, &QMenu::aboutToShow, this, refresh);
    // Closed, every item takes its keys again; the handlers check.
    connect(menu, &QMenu::aboutToHide, this, [items] {
        // Covers the submenu's items too, as they stand in the same list. Qt does not fire the
        // shortcut of a disabled action, so an item left greyed here would keep its key dead even
        // after its condition came true.
        for (const LayerSelectionItem& item : *items)
            item.action->setEnabled(true);
    });
}

} // namespace nilt
