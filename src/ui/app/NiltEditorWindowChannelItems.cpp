/*
 * Adds a Channels submenu whose items each pair an availability test with a command on the view
 * model. The editor view is asked for through the callback at every click and every opening, not
 * stored, so a window without one shows the items disabled and ignores clicks. The tests sit in a
 * shared list that the handler for the opening submenu runs through.
 */
#include "ui/app/NiltEditorWindowChannelItems.h"

#include "editor/ImageEditorViewModel.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "selection/channels/ImageEditorChannelQueries.h"
#include "ui/app/NiltMenuItems.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QMenu>

#include <memory>
#include <utility>
#include <vector>

namespace nilt {

void populateChannelMenuItems(QMenu* select, QObject* context, const std::function<ImageEditorView*()>& editorView)
{
    namespace Ops = ImageEditorAlphaChannelOperations;
    namespace Q = ImageEditorChannelQueries;
    using Predicate = std::function<bool(const ImageEditorViewModel&)>;
    using Command = std::function<void(ImageEditorViewModel&)>;
    using ChannelCommand = void (*)(ImageEditorViewModel&, const QUuid&);

    select->addSeparator();
    QMenu* channels = select->addMenu(L10n::string(QStringLiteral("imageEditor.menu.select.channels")));
    channels->setObjectName(QStringLiteral("imageEditor.menu.select.channels"));
    // Shared because the submenu opens long after this function has returned; the copy in the
    // aboutToShow handler keeps the list alive.
    auto predicates = std::make_shared<std::vector<std::pair<QAction*, Predicate>>>();
    // Captures by reference and so is usable only during this call. The handler it connects copies
    // editorView and command instead, as it runs later. No shortcut is passed, so items left
    // disabled between openings silence no key.
    const auto add = [&](const char* key, Predicate predicate, Command command) {
        QAction* action = addMenuItem(channels, key);
        // With context as the receiver, the connection ends when that object is destroyed.
        QObject::connect(action, &QAction::triggered, context, [editorView, command] {
            if (ImageEditorView* view = editorView())
                command(view->viewModel());
        });
        predicates->emplace_back(action, std::move(predicate));
    };
    // Turns a function of a view model and a channel id into a plain Command;
    // performOnSelectedAlphaChannel supplies the id of the selected channel.
    const auto onSelected = [](ChannelCommand command) {
        return [command](ImageEditorViewModel& viewModel) { Ops::performOnSelectedAlphaChannel(viewModel, command); };
    };

    add("imageEditor.action.channelSaveSelection", Q::canSaveSelectionAsChannel, Ops::saveSelectionAsAlphaChannel);
    add("imageEditor.action.alphaChannelBlank", Q::hasNonEmptyCanvas, Ops::createBlankAlphaChannel);
    add("imageEditor.action.channelSaveLayerMask", Q::canCreateChannelFromLayerMask,
        Ops::createAlphaChannelFromLayerMask);
    add("imageEditor.action.channelSaveLayerTransparency", Q::canCreateChannelFromLayerTransparency,
        Ops::createAlphaChannelFromLayerTransparency);
    add("imageEditor.action.channelSaveCurrentAsAlpha", Q::hasNonEmptyCanvas, Ops::saveCurrentChannelAsAlphaChannel);
    channels->addSeparator();
    // Loading needs a selected channel alone, while the update and the three combining items below
    // need a selection as well.
    add("imageEditor.action.alphaChannelLoadSelected", Q::hasSelectedAlphaChannel,
        Ops::loadSelectedAlphaChannelSelection);
    add("imageEditor.action.alphaChannelUpdateSelected", Q::hasSelectedAlphaChannelAndSelection,
        Ops::updateSelectedAlphaChannelFromSelection);
    // combineSelectionIntoAlphaChannel takes a mode as its third argument and so does not fit
    // onSelected; the inner lambda fixes the mode and leaves the two-argument form. The next two
    // items differ from this one in the mode alone.
    add("imageEditor.action.alphaChannelSelectionAddSelected", Q::hasSelectedAlphaChannelAndSelection,
        [](ImageEditorViewModel& m) {
            Ops::performOnSelectedAlphaChannel(m, [](ImageEditorViewModel& vm, const QUuid& id) {
                Ops::combineSelectionIntoAlphaChannel(vm, id, ImageEditorSelectionMode::add);
            });
        });
    add("imageEditor.action.alphaChannelSelectionSubtractSelected", Q::hasSelectedAlphaChannelAndSelection,
        [](ImageEditorViewModel& m) {
            Ops::performOnSelectedAlphaChannel(m, [](ImageEditorViewModel& vm, const QUuid& id) {
                Ops::combineSelectionIntoAlphaChannel(vm, id, ImageEditorSelectionMode::subtract);
            });
        });
    add("imageEditor.action.alphaChannelSelectionIntersectSelected", Q::hasSelectedAlphaChannelAndSelection,
        [](ImageEditorViewModel& m) {
            Ops::performOnSelectedAlphaChannel(m, [](ImageEditorViewModel& vm, const QUuid& id) {
                Ops::combineSelectionIntoAlphaChannel(vm, id, ImageEditorSelectionMode::intersect);
            });
        });
    add("imageEditor.action.alphaChannelApplySelectedToMask", Q::canApplySelectedAlphaChannelToLayerMask,
        Ops::applySelectedAlphaChannelToLayerMask);
    add("imageEditor.action.alphaChannelLayerSelected", Q::hasSelectedAlphaChannel,
        Ops::createLayerFromSelectedAlphaChannel);
    channels->addSeparator();
    add("imageEditor.action.alphaChannelInvertSelected", Q::hasSelectedAlphaChannel,
        onSelected(Ops::invertAlphaChannel));
    add("imageEditor.action.alphaChannelDuplicateSelected", Q::hasSelectedAlphaChannel,
        onSelected(Ops::duplicateAlphaChannel));
    add("imageEditor.action.alphaChannelDeleteSelected", Q::hasSelectedAlphaChannel,
        onSelected(Ops::deleteAlphaChannel));
    // Stepping through the channels has a test for each direction, so one of the two items can be
    // disabled while the other is not.
    add("imageEditor.action.alphaChannelPrevious", Q::canSelectPreviousAlphaChannel, Ops::selectPreviousAlphaChannel);
    add("imageEditor.action.alphaChannelNext", Q::canSelectNextAlphaChannel, Ops::selectNextAlphaChannel);

    QObject::connect(channels, &QMenu::aboutToShow, context, [editorView, predicates] {
        const ImageEditorView* view = editorView();
        // Without a view the && stops before the test, which takes a reference and could not be
        // given a null view's model.
        for (const auto& [action, predicate] : *predicates)
            action->setEnabled(view && predicate(view->viewModel()));
    });
}

} // namespace nilt
