/*
 * Builds a window's Select menu, with submenus for alpha channels and for transforming the
 * selection. buildSelectMenu() first settles whether there is an editor to read, then uses small
 * adapters to turn commands of differing signatures into the argument-free closures a row holds;
 * the two submenu functions do the same for theirs. Building only stores these closures: no
 * command is run and no predicate asked until a row is shown or triggered. They hold the model as
 * a raw pointer, so the rows can be used only while that model lives.
 */
#include "commands/NiltCommandContext.h"
#include "commands/NiltGatedEditorCommands.h"
#include "commands/NiltMenuBuilder.h"
#include "input/ImageEditorCommandDispatchGates.h"
#include "selection/ImageEditorQuickMask.h"
#include "editor/ImageEditorViewModel.h"
#include "selection/ImageEditorColorRangeCommands.h"
#include "selection/ImageEditorPathSelectionBridge.h"
#include "selection/ImageEditorSelectionModifyCommands.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "selection/channels/ImageEditorChannelQueries.h"
#include "vector/ImageEditorPathAvailability.h"

#include <QKeySequence>

#include <utility>

namespace nilt {
namespace {

using namespace menu_items;
using Keys = std::vector<QKeySequence>;

// Wraps one combination in the list that action() takes. A bare key such as Qt::Key_Q converts to
// a combination without modifiers, and Qt::CTRL stands for the Command key on macOS by default.
Keys keys(QKeyCombination combination) { return {QKeySequence(combination)}; }

// Lists rows that make a channel, exchange it with the selection or a mask, edit it, and step to
// its neighbours. Some rows need no selected channel, the blank one asking only about the canvas,
// so the submenu is given no predicate and each row answers for itself.
std::vector<NiltMenuItem> alphaChannelItems(ImageEditorViewModel* model)
{
    namespace Ops = ImageEditorAlphaChannelOperations;
    namespace Q = ImageEditorChannelQueries;
    using ChannelCommand = std::function<void(ImageEditorViewModel&, const QUuid&)>;
    // Adapts a command that needs a channel id to a row that has none:
    // performOnSelectedAlphaChannel() supplies the id when the row runs, so the command acts on
    // the channel selected then, not on the one selected while the menu was built. The inner
    // lambda refers to the command inside the running closure, so it must be called before that
    // call returns and not be kept.
    const auto onSelected = [model](ChannelCommand command) {
        return [model, command] {
            Ops::performOnSelectedAlphaChannel(
                *model, [&command](ImageEditorViewModel& m, const QUuid& id) { command(m, id); });
        };
    };
    // Enough for rows that work on the channel alone. The title of such a row says "Selected" for
    // the channel, not for a selection on the canvas.
    const auto selected = [model] { return Q::hasSelectedAlphaChannel(*model); };
    // For the update, add, subtract and intersect rows, which need a selection on the canvas
    // besides the selected channel.
    const auto withSelection = [model] { return Q::hasSelectedAlphaChannelAndSelection(*model); };
    // Binds the mode by value and leaves the channel to onSelected(). This helper and edit()
    // capture the locals around them by reference, so they must stay within this function; the
    // closures they return hold copies and may leave it.
    const auto combine = [&](ImageEditorSelectionMode mode) {
        return onSelected(
            [mode](ImageEditorViewModel& m, const QUuid& id) { Ops::combineSelectionIntoAlphaChannel(m, id, mode); });
    };
    // The common form of an editing row: the command gets the selected channel's id, and the row
    // is available whenever there is such a channel.
    const auto edit = [&](const char* key, ChannelCommand command) {
        return action(key, onSelected(std::move(command)), selected);
    };
    // Functions taking just the model and an id are passed to edit() as they are. Those with
    // further parameters need a lambda, since default arguments are not part of a function's type.
    // The numbers belong to the row titles: rotation counts quarter turns, clockwise positive, so
    // -1 is counterclockwise, 1 clockwise and 2 the half turn; the flip flag is true for
    // horizontal; scaling by 2 and then by 0.5 gives a factor of 1 again. Deleting sits with the
    // editing rows because it, too, acts on the selected channel.
    return {
        action(
            "imageEditor.action.alphaChannelBlank", [model] { Ops::createBlankAlphaChannel(*model); },
            [model] { return Q::hasNonEmptyCanvas(*model); }),
        action(
            "imageEditor.action.channelSaveSelection", [model] { Ops::saveSelectionAsAlphaChannel(*model); },
            [model] { return Q::canSaveSelectionAsChannel(*model); }),
        action(
            "imageEditor.action.channelSaveLayerMask", [model] { Ops::createAlphaChannelFromLayerMask(*model); },
            [model] { return Q::canCreateChannelFromLayerMask(*model); }),
        action(
            "imageEditor.action.channelSaveLayerTransparency",
            [model] { Ops::createAlphaChannelFromLayerTransparency(*model); },
            [model] { return Q::canCreateChannelFromLayerTransparency(*model); }),
        action(
            "imageEditor.action.channelSaveCurrentAsAlpha", [model] { Ops::saveCurrentChannelAsAlphaChannel(*model); },
            [model] { return Q::hasNonEmptyCanvas(*model); }),
        divider(),
        action(
            "imageEditor.action.alphaChannelLoadSelectedSelection",
            [model] { Ops::loadSelectedAlphaChannelSelection(*model); }, selected),
        action(
            "imageEditor.action.alphaChannelUpdateSelected",
            [model] { Ops::updateSelectedAlphaChannelFromSelection(*model); }, withSelection),
        action("imageEditor.action.alphaChannelSelectionAddSelected", combine(ImageEditorSelectionMode::add),
               withSelection),
        action("imageEditor.action.alphaChannelSelectionSubtractSelected", combine(ImageEditorSelectionMode::subtract),
               withSelection),
        action("imageEditor.action.alphaChannelSelectionIntersectSelected",
               combine(ImageEditorSelectionMode::intersect), withSelection),
        action(
            "imageEditor.action.alphaChannelApplySelectedToMask",
            [model] { Ops::applySelectedAlphaChannelToLayerMask(*model); },
            [model] { return Q::canApplySelectedAlphaChannelToLayerMask(*model); }),
        divider(),
        action(
            "imageEditor.action.alphaChannelLayerSelected",
            [model] { Ops::createLayerFromSelectedAlphaChannel(*model); }, selected),
        edit("imageEditor.action.alphaChannelDuplicateSelected", Ops::duplicateAlphaChannel),
        edit("imageEditor.action.alphaChannelInvertSelected", Ops::invertAlphaChannel),
        edit("imageEditor.action.alphaChannelFillWhiteSelected", Ops::fillAlphaChannelWhite),
        edit("imageEditor.action.alphaChannelClearSelected", Ops::clearAlphaChannel),
        edit("imageEditor.action.alphaChannelThresholdSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::thresholdAlphaChannel(m, id, 127); }),
        // No amount: the operations take the options bar's modify amount.
        edit("imageEditor.action.alphaChannelFeatherSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::featherAlphaChannel(m, id); }),
        edit("imageEditor.action.alphaChannelExpandSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::expandAlphaChannel(m, id); }),
        edit("imageEditor.action.alphaChannelContractSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::contractAlphaChannel(m, id); }),
        edit("imageEditor.action.alphaChannelSmoothSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::smoothAlphaChannel(m, id); }),
        edit("imageEditor.action.alphaChannelFillHolesSelected", Ops::fillAlphaChannelHoles),
        edit("imageEditor.action.alphaChannelRemoveSpecklesSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::removeAlphaChannelSpeckles(m, id); }),
        edit("imageEditor.action.alphaChannelFlipHorizontalSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::flipAlphaChannel(m, id, true); }),
        edit("imageEditor.action.alphaChannelFlipVerticalSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::flipAlphaChannel(m, id, false); }),
        edit("imageEditor.action.alphaChannelRotateCounterclockwiseSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::rotateAlphaChannel(m, id, -1); }),
        edit("imageEditor.action.alphaChannelRotateClockwiseSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::rotateAlphaChannel(m, id, 1); }),
        edit("imageEditor.action.alphaChannelRotate180Selected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::rotateAlphaChannel(m, id, 2); }),
        edit("imageEditor.action.alphaChannelScaleUpSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::scaleAlphaChannel(m, id, 2); }),
        edit("imageEditor.action.alphaChannelScaleDownSelected",
             [](ImageEditorViewModel& m, const QUuid& id) { Ops::scaleAlphaChannel(m, id, 0.5); }),
        edit("imageEditor.action.alphaChannelFitCanvasSelected", Ops::fitAlphaChannelToCanvas),
        divider(),
        // Up moves the channel's content up the canvas, as the selection's
        // own Move Up does.
        edit("imageEditor.action.alphaChannelMoveLeftSelected", Ops::moveAlphaChannelLeft),
        edit("imageEditor.action.alphaChannelMoveRightSelected", Ops::moveAlphaChannelRight),
        edit("imageEditor.action.alphaChannelMoveUpSelected", Ops::moveAlphaChannelUp),
        edit("imageEditor.action.alphaChannelMoveDownSelected", Ops::moveAlphaChannelDown),
        edit("imageEditor.action.alphaChannelDeleteSelected", Ops::deleteAlphaChannel),
        divider(),
        action(
            "imageEditor.action.alphaChannelPrevious", [model] { Ops::selectPreviousAlphaChannel(*model); },
            [model] { return Q::canSelectPreviousAlphaChannel(*model); }),
        action(
            "imageEditor.action.alphaChannelNext", [model] { Ops::selectNextAlphaChannel(*model); },
            [model] { return Q::canSelectNextAlphaChannel(*model); }),
    };
}

// None of these rows has a predicate. The submenu that holds them carries the test for a
// selection, so it covers them all when the menu is shown. trigger() on a single row asks that row
// alone, not its parent, so a row found by id counts as available even without a selection.
std::vector<NiltMenuItem> selectionTransformItems(ImageEditorViewModel* model)
{
    // Takes a plain function pointer, so only commands whose sole parameter is the model fit. The
    // pointer is copied into the closure, which may therefore outlive this function.
    const auto run = [model](void (*command)(ImageEditorViewModel&)) { return [model, command] { command(*model); }; };
    return {
        action("imageEditor.action.selectionMoveLeft", run(moveSelectionLeft)),
        action("imageEditor.action.selectionMoveRight", run(moveSelectionRight)),
        // Up is up the screen: rows grow downwards, so a negative offset.
        action("imageEditor.action.selectionMoveUp", run(moveSelectionUp)),
        action("imageEditor.action.selectionMoveDown", run(moveSelectionDown)),
        divider(),
        action("imageEditor.action.selectionCenterHorizontal", run(centerSelectionHorizontally)),
        action("imageEditor.action.selectionCenterVertical", run(centerSelectionVertically)),
        action("imageEditor.action.selectionCenterCanvas", run(centerSelectionOnCanvas)),
        divider(),
        action("imageEditor.action.selectionFlipHorizontal", run(flipSelectionHorizontally)),
        action("imageEditor.action.selectionFlipVertical", run(flipSelectionVertically)),
        divider(),
        action("imageEditor.action.selectionRotateClockwise", run(rotateSelectionClockwise)),
        action("imageEditor.action.selectionRotateCounterclockwise", run(rotateSelectionCounterclockwise)),
        action("imageEditor.action.selectionRotate180", run(rotateSelection180)),
        divider(),
        action("imageEditor.action.selectionScaleUp", run(scaleSelectionUp)),
        action("imageEditor.action.selectionScaleDown", run(scaleSelectionDown)),
        action("imageEditor.action.selectionFitCanvas", run(fitSelectionToCanvas)),
    };
}

} // namespace

// Gives the whole menu in one pass, submenus included. A row's place in the list below is its
// place in the menu.
NiltMenu buildSelectMenu(NiltCommandContext* context)
{
    // This test has to come before the model is fetched: it covers a null context as well as one
    // without a model, and in both cases the menu is a single disabled Select All.
    NiltCommandContext* live = liveContext(context);
    if (!live)
        return fallbackMenu("imageEditor.menu.select", "imageEditor.action.selectAll");
    // The closures capture this pointer and not the context, so a row goes on acting on this model
    // even if the context later has another.
    ImageEditorViewModel* model = live->viewModel();
    using Command = ImageEditorSelectionCommandAction;
    // Used by the Select All, Clear, Reselect, Invert and Feather rows. These are the rows with a
    // key apart from Quick Mask, which has its own toggle, so choosing them in the menu passes
    // through performSelectionCommand() instead of calling the operation directly.
    const auto gated = [model](Command command) {
        return [model, command] { performSelectionCommand(*model, command); };
    };
    // Asks only whether the document holds a selection value, whatever that value contains. Clear
    // and Invert use this test; the rows further down rely on hasSelection().
    const auto documentHasSelection = [model] { return model->document.get().selection.has_value(); };
    const auto selection = [model] { return hasSelection(*model); };
    // The modify commands take the options bar's amount: the menu asks for no number.
    const auto modify = [model](void (*command)(ImageEditorViewModel&, std::optional<qint64>)) {
        // An empty optional means that no amount was given. Filling holes takes no amount and so
        // has a closure of its own, while Feather has a key and goes through gated() instead.
        return [model, command] { command(*model, std::nullopt); };
    };
    // An empty third argument makes a row always available; Select All and Quick Mask spell it out
    // only because their keys come after it, and the colour range row can leave it off. The alpha
    // channel submenu likewise opens at any time, while the transform submenu needs a selection.
    // Both submenus are filled here, during the build, so their rows exist even if they are never
    // opened.
    std::vector<NiltMenuItem> items{
        action("imageEditor.action.selectAll", gated(Command::selectAll), {}, keys(Qt::CTRL | Qt::Key_A)),
        action("imageEditor.action.clearSelection", gated(Command::clear), documentHasSelection,
               keys(Qt::CTRL | Qt::Key_D)),
        action(
            "imageEditor.action.reselectSelection", gated(Command::reselect), [model] { return canReselect(*model); },
            keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D)),
        action("imageEditor.action.invertSelection", gated(Command::invert), documentHasSelection,
               keys(Qt::CTRL | Qt::SHIFT | Qt::Key_I)),
        action(
            "imageEditor.action.quickMask", [model] { performQuickMaskToggle(*model); }, {}, keys(Qt::Key_Q)),
        divider(),
        action(
            "imageEditor.action.selectionFromLayer", [model] { selectionFromSelectedLayers(*model); },
            [model] { return isLayerTransparencySelectionAvailable(*model); }),
        // Selections and paths trade places with the pen tools' paths.
        action(
            "imageEditor.action.pathSelection", [model] { makeSelectionFromPath(*model); },
            [model] { return canMakeSelectionFromPath(*model); }),
        action(
            "imageEditor.action.pathFromSelection", [model] { makePathFromSelection(*model); },
            [model] { return canMakePathFromSelection(*model); }),
        action("imageEditor.action.selectColorRange", [model] { openColorRangePanel(*model); }),
        action(
            "imageEditor.action.selectSimilar", [model] { selectSimilar(*model); }, selection),
        action(
            "imageEditor.action.selectGrow", [model] { growSelection(*model); }, selection),
        divider(),
        submenu("imageEditor.menu.select.alphaChannels", alphaChannelItems(model)),
        divider(),
        action(
            "imageEditor.action.saveSelection", [model] { saveSelection(*model); }, selection),
        action(
            "imageEditor.action.restoreSelection", [model] { restoreSavedSelection(*model); },
            [model] { return hasSavedSelection(*model); }),
        divider(),
        action("imageEditor.action.expandSelection", modify(expandSelection), selection),
        action("imageEditor.action.contractSelection", modify(contractSelection), selection),
        action("imageEditor.action.featherSelection", gated(Command::feather), selection,
               keys(Qt::CTRL | Qt::ALT | Qt::Key_D)),
        action("imageEditor.action.borderSelection", modify(borderSelection), selection),
        action("imageEditor.action.smoothSelection", modify(smoothSelection), selection),
        action(
            "imageEditor.action.fillSelectionHoles", [model] { fillSelectionHoles(*model); }, selection),
        action("imageEditor.action.removeSelectionSpeckles", modify(removeSelectionSpeckles), selection),
        submenu("imageEditor.menu.select.transform", selectionTransformItems(model), selection),
    };
    // These keys belong to the window's key monitor, which keeps bare Q from
    // text fields and runs the rest through the same gates; the menu shows them.
    for (NiltMenuItem& entry : items) {
        // Marks the six rows that have keys. The loop does not go down into the submenus, whose
        // rows have no keys; a key added to one of those would need the flag set there.
        if (!entry.shortcuts.empty())
            entry.showsShortcutOnly = true;
    }
    // The title key is the same as the fallback's, so the menu keeps its name whether or not an
    // editor is there.
    return NiltMenu{QStringLiteral("imageEditor.menu.select"), std::move(items)};
}

} // namespace nilt
