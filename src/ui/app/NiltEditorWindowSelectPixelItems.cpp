/*
 * Fills a menu with the pixel selection commands and a submenu of selection transforms. Every item
 * goes through one helper that stores its availability test in a shared list and connects a
 * handler which looks up the model, repeats the test and only then runs the command. Commands that
 * need an amount go through a second helper, which puts a sheet between the trigger and the
 * command. Opening either menu sets the enabled states from the tests, and closing the outer one
 * enables everything again.
 */
#include "ui/app/NiltEditorWindow.h"

#include "editor/ImageEditorViewModel.h"
#include "selection/ImageEditorColorRangeCommands.h"
#include "selection/ImageEditorQuickMask.h"
#include "selection/ImageEditorSelectionFill.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorSelectionModifyCommands.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltMenuItems.h"
#include "ui/selection/ImageEditorSelectionModifySheet.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <functional>
#include <memory>
#include <vector>

namespace nilt {
namespace {

using Query = std::function<bool(ImageEditorViewModel&)>;
using Command = std::function<void(ImageEditorViewModel&)>;
using AmountCommand = void (*)(ImageEditorViewModel&, std::optional<qint64>);

// The test takes a mutable model because the queries used here do, unlike the const one of the
// layer selection items.
struct PixelSelectionItem {
    QAction* action;
    Query isAvailable;
};

// Stands in for a test where a model is all a command needs. Its item is still greyed while the
// document loads, since the null model is caught before the test is called.
bool always(ImageEditorViewModel&) { return true; }
// Looks only at whether the document holds a selection value, while hasPixelSelection leaves the
// answer to hasSelection. The two tests are not interchangeable by their text, so keep each item
// with the one it has.
bool documentHasSelection(ImageEditorViewModel& viewModel) { return viewModel.document.get().selection.has_value(); }
bool hasPixelSelection(ImageEditorViewModel& viewModel) { return hasSelection(viewModel); }

} // namespace

void NiltEditorWindow::populateSelectPixelItems(QMenu* menu)
{
    // The pixel selection commands. Their key equivalents belong to the key
    // monitor (which runs them through the same once-per-event gates); the
    // menu shows them. A window still loading has no editor: every item is
    // then disabled and does nothing.
    auto items = std::make_shared<std::vector<PixelSelectionItem>>();
    // Gives null while the loading view stands in for the editor. Callers ask again on every use
    // and don't keep the pointer.
    const auto viewModel = [this]() -> ImageEditorViewModel* {
        ImageEditorView* view = workspace_->editorView();
        return view ? &view->viewModel() : nullptr;
    };
    const auto add = [&](QMenu* into, const char* key, Query isAvailable, Command command,
                         const QKeySequence& shortcut = {}) {
        QAction* action = addMenuItem(into, key, shortcut);
        // With this context Qt answers the key only when a widget holding the action has focus, so
        // the menu shows the keys without taking them from the key monitor across the window.
        // Under the default window context both would answer the same press.
        if (!shortcut.isEmpty())
            action->setShortcutContext(Qt::WidgetShortcut);
        items->push_back({action, isAvailable});
        // Holds copies, as it runs long after the helper and its arguments are gone. The test is
        // repeated here because closing the menu enables every item, whatever its condition.
        connect(action, &QAction::triggered, this, [viewModel, isAvailable, command] {
            if (ImageEditorViewModel* model = viewModel(); model && isAvailable(*model))
                command(*model);
        });
        return action;
    };
    // The amount commands ask for their amount in a sheet first.
    const auto addModify = [&](QMenu* into, const char* key, int maximum, AmountCommand command,
                               const QKeySequence& shortcut = {}) {
        // The selection is tested before the sheet opens, so without one no amount is asked for.
        add(into, key, hasPixelSelection,
            [this, key, maximum, command](ImageEditorViewModel& model) {
                // The key is kept as a bare pointer and read only at the trigger, so it must be a
                // string that lives as long as the menu, as the literals below do. The command
                // acts on the model the sheet passes back, and the amount becomes a filled
                // optional: 5 arrives as an optional holding 5, never as an empty one.
                presentSelectionModifySheet(this, model, key, maximum,
                                            [command](ImageEditorViewModel& m, qint64 amount) { command(m, amount); });
            },
            shortcut);
    };

    add(menu, "imageEditor.action.selectAll", always, selectAll, QKeySequence(Qt::CTRL | Qt::Key_A));
    add(menu, "imageEditor.action.clearSelection", documentHasSelection, clearSelection,
        QKeySequence(Qt::CTRL | Qt::Key_D));
    // Doesn't ask for a current selection, as the items around it do: canReselect decides alone.
    add(menu, "imageEditor.action.reselectSelection", [](ImageEditorViewModel& m) { return canReselect(m); }, reselect,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    add(menu, "imageEditor.action.invertSelection", documentHasSelection, invertSelection,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    // A bare letter with no modifier, which makes the narrow shortcut context set in add matter
    // most here.
    add(menu, "imageEditor.action.quickMask", always, toggleQuickMask, QKeySequence(Qt::Key_Q));
    menu->addSeparator();
    add(menu, "imageEditor.action.selectionFromLayer", isLayerTransparencySelectionAvailable,
        [](ImageEditorViewModel& m) { selectionFromSelectedLayers(m); });
    add(menu, "imageEditor.action.selectColorRange", always, openColorRangePanel);
    add(menu, "imageEditor.action.selectSimilar", hasPixelSelection, [](ImageEditorViewModel& m) { selectSimilar(m); });
    add(menu, "imageEditor.action.selectGrow", hasPixelSelection, [](ImageEditorViewModel& m) { growSelection(m); });
    menu->addSeparator();
    add(menu, "imageEditor.action.saveSelection", hasPixelSelection, saveSelection);
    add(menu, "imageEditor.action.restoreSelection", [](ImageEditorViewModel& m) { return hasSavedSelection(m); },
        restoreSavedSelection);
    menu->addSeparator();
    addModify(menu, "imageEditor.action.expandSelection", selectionModifyMaximumAmount, expandSelection);
    addModify(menu, "imageEditor.action.contractSelection", selectionModifyMaximumAmount, contractSelection);
    addModify(menu, "imageEditor.action.featherSelection", selectionModifyMaximumAmount, featherSelection,
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    addModify(menu, "imageEditor.action.borderSelection", selectionModifyMaximumAmount, borderSelection);
    // Smoothing has a maximum of its own; the other amount commands share one.
    addModify(menu, "imageEditor.action.smoothSelection", smoothSelectionMaximumAmount, smoothSelection);
    // Takes no amount, so it uses add directly and runs without a sheet.
    add(menu, "imageEditor.action.fillSelectionHoles", hasPixelSelection, fillSelectionHoles);
    addModify(menu, "imageEditor.action.removeSelectionSpeckles", selectionModifyMaximumAmount,
              removeSelectionSpeckles);

    // Every item in this submenu has the same test, hasPixelSelection, which is what lets the
    // submenu be greyed as a whole.
    QMenu* transform = menu->addMenu(L10n::string(QStringLiteral("imageEditor.menu.select.transform")));
    transform->setObjectName(QStringLiteral("imageEditor.menu.select.transform"));
    add(transform, "imageEditor.action.selectionMoveLeft", hasPixelSelection, moveSelectionLeft);
    add(transform, "imageEditor.action.selectionMoveRight", hasPixelSelection, moveSelectionRight);
    add(transform, "imageEditor.action.selectionMoveUp", hasPixelSelection, moveSelectionUp);
    add(transform, "imageEditor.action.selectionMoveDown", hasPixelSelection, moveSelectionDown);
    transform->addSeparator();
    add(transform, "imageEditor.action.selectionCenterHorizontal", hasPixelSelection, centerSelectionHorizontally);
    add(transform, "imageEditor.action.selectionCenterVertical", hasPixelSelection, centerSelectionVertically);
    add(transform, "imageEditor.action.selectionCenterCanvas", hasPixelSelection, centerSelectionOnCanvas);
    transform->addSeparator();
    add(transform, "imageEditor.action.selectionFlipHorizontal", hasPixelSelection, flipSelectionHorizontally);
    add(transform, "imageEditor.action.selectionFlipVertical", hasPixelSelection, flipSelectionVertically);
    transform->addSeparator();
    add(transform, "imageEditor.action.selectionRotateClockwise", hasPixelSelection, rotateSelectionClockwise);
    add(transform, "imageEditor.action.selectionRotateCounterclockwise", hasPixelSelection,
        rotateSelectionCounterclockwise);
    add(transform, "imageEditor.action.selectionRotate180", hasPixelSelection, rotateSelection180);
    transform->addSeparator();
    add(transform, "imageEditor.action.selectionScaleUp", hasPixelSelection, scaleSelectionUp);
    add(transform, "imageEditor.action.selectionScaleDown", hasPixelSelection, scaleSelectionDown);
    add(transform, "imageEditor.action.selectionFitCanvas", hasPixelSelection, fitSelectionToCanvas);

    // The list is shared by pointer with the closing handler, and the submenu is held beside it
    // because it is a widget and not one of the listed actions.
    const auto refresh = [viewModel, items, transform] {
        ImageEditorViewModel* model = viewModel();
        for (const PixelSelectionItem& item : *items)
            item.action->setEnabled(model && item.isAvailable(*model));
        // Disabling a QMenu also greys its entry in the parent menu, so without a selection the
        // submenu can't be opened. The test is the one its items use, so entry and items agree.
        transform->setEnabled(model && hasSelection(*model));
    };
    connect(menu, &QMenu::aboutToShow, this, refresh);
    connect(transform, &QMenu::aboutToShow, this, refresh);
    // Closed, every item takes its keys again; the handlers check.
    connect(menu, &QMenu::aboutToHide, this, [items, transform] {
        for (const PixelSelectionItem& item : *items)
            item.action->setEnabled(true);
        // The loop above reaches only the listed actions; the submenu was disabled on its own and
        // has to be enabled on its own.
        transform->setEnabled(true);
    });
}

} // namespace nilt
