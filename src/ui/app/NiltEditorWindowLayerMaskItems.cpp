// The Layer menu's share of label colours, clipping and layer masks, group
// expansion, merging and stamps.
#include "ui/app/NiltEditorWindow.h"

#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerGroupExpansion.h"
#include "layers/ImageEditorLayerLabelClippingCommands.h"
#include "layers/ImageEditorLayerMaskCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "selection/masks/ImageEditorLayerMaskOperations.h"
#include "selection/masks/ImageEditorMaskEditPlans.h"
#include "selection/masks/ImageEditorMaskAvailability.h"
#include "selection/masks/ImageEditorMaskTargets.h"
#include "selection/masks/ImageEditorVectorMaskOperations.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/NiltMenuItems.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using Command = std::function<void(ImageEditorViewModel&)>;
using Predicate = std::function<bool(const ImageEditorViewModel&)>;

// The items of one menu with their availability, read each time it opens.
struct MenuItems {
    // The actions are only pointed to, not owned. Items of the submenus are in here too, beside
    // those of the menu itself.
    std::vector<std::pair<QAction*, Predicate>> predicates;

    // A null view means no editor yet: the items are all disabled and no predicate is run, since
    // each needs a view model to read.
    void enableAll(const ImageEditorView* view) const
    {
        for (const auto& [action, predicate] : predicates)
            action->setEnabled(view && predicate(view->viewModel()));
    }
    // Passing std::nullopt picks this overload and enables everything without a test. It is kept
    // apart from a null view, which disables everything: one says the menu is closed, the other
    // that there is no editor.
    void enableAll(std::nullopt_t) const
    {
        for (const auto& [action, predicate] : predicates)
            action->setEnabled(true);
    }
};

// Runs a merge command once per key event: the key monitor sends the same
// keys through the same gate.
void mergeGated(ImageEditorLayerMergeCommandAction action, ImageEditorViewModel& viewModel, void (*command)(ImageEditorViewModel&))
{
    // When the gate refuses, the command is dropped, not queued. With Ctrl+E, the key monitor and
    // the menu item may both see one press; the shared action and event signature let the gate
    // recognise the second.
    if (ImageEditorLayerMergeCommandDispatchGate::shouldDispatch(action, ImageEditorKeyboardShortcutEventSignature::current()))
        command(viewModel);
}

} // namespace

// Appends to whatever the menu already holds. Items of the menu and of its three submenus go into
// one shared list, so opening any of these menus tests them all again, and closing the outer menu
// enables them all.
void NiltEditorWindow::populateLayerMaskItems(QMenu* menu)
{
    // Asked at each use instead of once, because the workspace may have no editor view when the
    // menu is built.
    const auto editorView = [this] { return workspace_->editorView(); };
    // Outlives this function through the copies held by the show and hide handlers at the end.
    auto items = std::make_shared<MenuItems>();
    // Creates an item, connects it and registers its test. The action is returned for callers that
    // rename it later. The lambda captures by reference and must not be kept past this call,
    // whereas the handler inside copies what it needs.
    const auto add = [&](QMenu* target, const char* key, Predicate predicate, Command command,
                         const QKeySequence& shortcut = {}) {
        QAction* action = addMenuItem(target, key, shortcut);
        connect(action, &QAction::triggered, this, [editorView, command] {
            // This check matters because a closed menu leaves its items enabled: a shortcut can
            // fire with no editor there, and then does nothing.
            if (ImageEditorView* view = editorView())
                command(view->viewModel());
        });
        items->predicates.emplace_back(action, std::move(predicate));
        return action;
    };

    // Groups.
    menu->addSeparator();
    add(menu, "imageEditor.action.layerGroupsExpandSelected", canExpandSelectedLayerGroups, expandAllLayerGroups);
    add(menu, "imageEditor.action.layerGroupsCollapseSelected", canCollapseSelectedLayerGroups,
        collapseAllLayerGroups);

    // Label colours: a tag, available whenever layers are selected.
    menu->addSeparator();
    QMenu* label = menu->addMenu(L10n::string(QStringLiteral("imageEditor.action.layerLabelColor")));
    label->setObjectName(QStringLiteral("imageEditor.action.layerLabelColor"));
    // Builds the test for one colour: true when at least one selected layer has another label.
    // With a red and a blue layer selected, Red is enabled because the blue one would change; with
    // two red ones Red is disabled and None stays enabled. With no layer selected, any_of finds
    // nothing and the item is disabled.
    const auto labelWouldChange = [](std::optional<ImageEditorLayerLabelColor> color) {
        return [color](const ImageEditorViewModel& viewModel) {
            const ImageEditorDocument& document = viewModel.document.get();
            return std::ranges::any_of(document.layers, [&](const ImageEditorLayer& layer) {
                return document.selectedLayerIDs.contains(layer.id) && layer.labelColor != color;
            });
        };
    };
    // std::nullopt stands for no label, so this item is enabled as soon as one selected layer has
    // a colour.
    add(label, "imageEditor.action.layerLabelNone", labelWouldChange(std::nullopt),
        [](ImageEditorViewModel& viewModel) { setSelectedLayersLabelColor(viewModel, std::nullopt); });
    label->addSeparator();
    // The items follow the enum: a colour added there appears here without further change, in the
    // order allCases gives, and needs a title key.
    for (const ImageEditorLayerLabelColor color : allCases<ImageEditorLayerLabelColor>()) {
        // Held in a variable because constData() points into it and the bytes are used again for
        // the object name below.
        const QByteArray key = titleKey(color).toLatin1();
        QAction* action = add(label, key.constData(), labelWouldChange(color),
                              [color](ImageEditorViewModel& viewModel) { setSelectedLayersLabelColor(viewModel, color); });
        // The whole title key is appended to the prefix, which gives each colour item a name that
        // tells it apart as a colour of this submenu.
        action->setObjectName(QStringLiteral("imageEditor.action.layerLabelColor.") + QString::fromLatin1(key));
    }

    // Clipping masks.
    menu->addSeparator();
    // One item that switches either way and owns the shortcut; the two after it create or release
    // for the selected layers, each with a test of its own.
    add(menu, "imageEditor.action.layerClippingMask", canToggleClippingMask, toggleClippingMask,
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
    add(menu, "imageEditor.action.layerClippingMaskCreateSelected", canCreateClippingMasksForSelectedLayers,
        createClippingMasksForSelectedLayers);
    add(menu, "imageEditor.action.layerClippingMaskReleaseSelected", canReleaseClippingMasksOfSelectedLayers,
        releaseClippingMasksOfSelectedLayers);

    // Layer masks.
    QMenu* masks = menu->addMenu(L10n::string(QStringLiteral("imageEditor.menu.layer.mask")));
    masks->setObjectName(QStringLiteral("imageEditor.menu.layer.mask"));
    namespace MaskOps = ImageEditorLayerMaskOperations;
    namespace VectorOps = ImageEditorVectorMaskOperations;
    namespace Can = ImageEditorMaskAvailability;
    using Combination = ImageEditorMaskEditPlans::SelectionCombination;
    // This item and the next share a test and are enabled together; they differ in the command
    // that makes the mask. The two after them share another test, one that involves the selection.
    add(masks, "imageEditor.action.layerMaskAdd", canAddLayerMasks, addLayerMasks);
    add(masks, "imageEditor.action.layerMaskHideAll", canAddLayerMasks, MaskOps::addHideAllLayerMasks);
    add(masks, "imageEditor.action.layerMaskFromSelection", Can::canAddLayerMasksFromSelection,
        MaskOps::addLayerMasksFromSelection);
    add(masks, "imageEditor.action.layerMaskHideSelection", Can::canAddLayerMasksFromSelection,
        MaskOps::addLayerMasksHidingSelection);
    masks->addSeparator();
    // The items made here differ only in title and combination. The combination is copied into the
    // command, since the parameter is gone when the item is clicked.
    const auto combine = [&](const char* key, Combination combination) {
        add(masks, key, Can::canChangeLayerMasksBySelection,
            [combination](ImageEditorViewModel& m) { MaskOps::changeLayerMasksBySelection(m, combination); });
    };
    combine("imageEditor.action.layerMaskRevealSelection", Combination::reveal);
    combine("imageEditor.action.layerMaskHideSelectionFromMask", Combination::hide);
    combine("imageEditor.action.layerMaskIntersectSelection", Combination::intersect);
    add(masks, "imageEditor.action.layerMaskLoadSelection", Can::canLoadSelectedLayerMasksAsSelection,
        [](ImageEditorViewModel& m) { Can::loadSelectedLayerMasksAsSelection(m); });
    masks->addSeparator();
    add(masks, "imageEditor.action.layerMaskEdit", selectedLayersHaveMask, editLayerMask);
    add(masks, "imageEditor.action.layerMaskToggle", canToggleLayerMasksEnabled, toggleLayerMasksEnabled);
    add(masks, "imageEditor.action.layerMaskLinkToggle", Can::canToggleLayerMasksLinked,
        MaskOps::toggleLayerMasksLinked);
    add(masks, "imageEditor.action.layerMaskInvert", Can::canInvertLayerMasks, MaskOps::invertLayerMasks);
    add(masks, "imageEditor.action.layerMaskCopyToSelected", MaskOps::canCopyLayerMaskToSelectedLayers,
        MaskOps::copyLayerMaskToSelectedLayers);
    add(masks, "imageEditor.action.layerMaskApply", canApplyLayerMasks, applyLayerMasks);
    add(masks, "imageEditor.action.layerMaskDelete", canDeleteLayerMasks, deleteLayerMasks);

    // Vector masks.
    QMenu* vectorMasks = menu->addMenu(L10n::string(QStringLiteral("imageEditor.menu.layer.vectorMask")));
    vectorMasks->setObjectName(QStringLiteral("imageEditor.menu.layer.vectorMask"));
    add(vectorMasks, "imageEditor.action.vectorMaskFromSelection", Can::canAddVectorMasksFromSelection,
        VectorOps::addVectorMasksFromSelection);
    // Toggle, link, invert and delete share canEditVectorMasks, so these four are always enabled
    // or disabled together.
    add(vectorMasks, "imageEditor.action.vectorMaskToggle", Can::canEditVectorMasks, VectorOps::toggleVectorMasksEnabled);
    add(vectorMasks, "imageEditor.action.vectorMaskLinkToggle", Can::canEditVectorMasks,
        VectorOps::toggleVectorMasksLinked);
    add(vectorMasks, "imageEditor.action.vectorMaskInvert", Can::canEditVectorMasks, VectorOps::invertVectorMasks);
    add(vectorMasks, "imageEditor.action.vectorMaskLoadSelection", Can::canLoadSelectedVectorMasksAsSelection,
        [](ImageEditorViewModel& m) { Can::loadSelectedVectorMasksAsSelection(m); });
    add(vectorMasks, "imageEditor.action.vectorMaskCopyToSelected", Can::canCopyVectorMaskToSelectedLayers,
        VectorOps::copyVectorMaskToSelectedLayers);
    add(vectorMasks, "imageEditor.action.vectorMaskApply", Can::canApplyVectorMasks, VectorOps::applyVectorMasks);
    add(vectorMasks, "imageEditor.action.vectorMaskRasterize", Can::canRasterizeVectorMasks,
        VectorOps::rasterizeVectorMasks);
    add(vectorMasks, "imageEditor.action.vectorMaskDelete", Can::canEditVectorMasks, VectorOps::deleteVectorMasks);

    // Merging, stamping and flattening.
    menu->addSeparator();
    // Kept in a variable so that the handler below can change its title. The merge items that have
    // a shortcut (merge down, stamp visible, merge visible) go through mergeGated; merge selected,
    // stamp selected and flatten have none and call their command directly.
    QAction* mergeDownItem = add(
        menu, "imageEditor.action.layerMergeDown", canMergeDown,
        [](ImageEditorViewModel& viewModel) { mergeGated(ImageEditorLayerMergeCommandAction::mergeDown, viewModel, mergeDown); },
        QKeySequence(Qt::CTRL | Qt::Key_E));
    add(menu, "imageEditor.action.layerMergeSelected", canMergeSelectedLayers, mergeSelectedLayers);
    // Passes its own action to the gate, as each of the gated commands does, so that the gate can
    // tell them apart.
    add(
        menu, "imageEditor.action.layerStampVisible", hasVisibleContentLayers,
        [](ImageEditorViewModel& viewModel) {
            mergeGated(ImageEditorLayerMergeCommandAction::stampVisible, viewModel, stampVisibleLayers);
        },
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_E));
    add(menu, "imageEditor.action.layerStampSelected", canStampSelectedLayers, stampSelectedLayers);
    add(
        menu, "imageEditor.action.layerMergeVisible", canMergeVisibleLayers,
        [](ImageEditorViewModel& viewModel) {
            mergeGated(ImageEditorLayerMergeCommandAction::mergeVisible, viewModel, mergeVisibleLayers);
        },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    add(menu, "imageEditor.action.layerFlatten", hasVisibleContentLayers, flattenImage);

    // Titles and availability follow the editor each time the menu opens.
    // A closed menu enables everything again, so that the shortcuts stay
    // live; each command checks its own conditions.
    connect(menu, &QMenu::aboutToShow, this, [editorView, items, mergeDownItem] {
        // Without a view the items are disabled and the merge item keeps the title it had, because
        // the title key is worked out from the view model.
        const ImageEditorView* view = editorView();
        items->enableAll(view);
        if (view)
            mergeDownItem->setText(L10n::string(mergeDownActionTitleKey(view->viewModel())));
    });
    // Does not look at the view: even with no editor the items are enabled, and the check in the
    // click handler stops the command.
    connect(menu, &QMenu::aboutToHide, this, [items] { items->enableAll(std::nullopt); });
    // A submenu opening tests the full list again, not just its own items. Submenus get no hide
    // handler, so closing one while the Layer menu is still open leaves the tested states in
    // place.
    for (QMenu* submenu : {label, masks, vectorMasks})
        connect(submenu, &QMenu::aboutToShow, this, [editorView, items] { items->enableAll(editorView()); });
}

} // namespace nilt
