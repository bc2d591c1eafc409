#include "ui/commands/NiltMenuBarAdapter.h"

#include "commands/NiltCommandContext.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "ui/commands/NiltMenuPopulation.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"

#include <QAction>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QWidget>

#include <optional>

namespace nilt {
namespace {

QString titleOf(const NiltMenuItem& item)
{
    return item.literalTitle.isEmpty() ? L10n::string(item.titleKey) : item.literalTitle;
}

} // namespace

NiltMenuBarAdapter::NiltMenuBarAdapter(QWidget* window, NiltCommandContext& context)
    : QObject(window),
      window_(window),
      context_(context)
{}

void NiltMenuBarAdapter::attach(NiltTopLevelMenu which, QMenu* menu, QAction* anchor)
{
    attached_.push_back(Attached{which, menu, anchor, {}, {}});
    const std::size_t index = attached_.size() - 1;
    connect(menu, &QMenu::aboutToShow, this, [this, index] { fill(attached_[index]); });
    connect(menu, &QMenu::aboutToHide, this, [this] { releaseShortcuts(); });
    // Filled once at once, so the shortcuts work before the menu first opens.
    fill(attached_[index]);
    releaseShortcuts();
}

QAction* NiltMenuBarAdapter::action(const QString& id) const
{
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

void NiltMenuBarAdapter::clear(Attached& attached)
{
    for (const QPointer<QAction>& action : attached.inserted) {
        if (!action || !attached.menu)
            continue;
        attached.menu->removeAction(action);
        // Separators and section headers belong to this fill only.
        if (action->isSeparator())
            action->deleteLater();
    }
    attached.inserted.clear();
    for (const QPointer<QMenu>& submenu : attached.submenus) {
        if (submenu)
            submenu->deleteLater();
    }
    attached.submenus.clear();
}

void NiltMenuBarAdapter::fill(Attached& attached)
{
    if (!attached.menu)
        return;
    clear(attached);
    const NiltMenu model = buildTopLevelMenu(attached.which, &context_);
    populate(attached.menu, attached.anchor, model.items, attached, true);
}

void NiltMenuBarAdapter::populate(QMenu* into, QAction* before, const std::vector<NiltMenuItem>& items,
                                  Attached& attached, bool isTopLevel)
{
    const auto remember = [&](QAction* action) {
        if (isTopLevel)
            attached.inserted.emplace_back(action);
    };
    for (const NiltMenuItem& item : items) {
        switch (item.kind) {
        case NiltMenuItemKind::divider:
            remember(into->insertSeparator(before));
            break;
        case NiltMenuItemKind::sectionHeader:
            remember(into->insertSection(before, titleOf(item)));
            break;
        case NiltMenuItemKind::submenu: {
            auto* submenu = new QMenu(titleOf(item), into);
            submenu->setObjectName(item.id);
            submenu->setEnabled(item.available());
            populate(submenu, nullptr, item.children, attached, false);
            remember(into->insertMenu(before, submenu));
            attached.submenus.emplace_back(submenu);
            break;
        }
        case NiltMenuItemKind::action: {
            QAction* action = commandAction(attached.which, item);
            action->setEnabled(item.available());
            into->insertAction(before, action);
            remember(action);
            break;
        }
        }
    }
}

QAction* NiltMenuBarAdapter::commandAction(NiltTopLevelMenu which, const NiltMenuItem& item)
{
    QAction*& action = actions_[item.id];
    if (!action) {
        action = new QAction(window_);
        action->setObjectName(item.id);
        const QString id = item.id;
        connect(action, &QAction::triggered, this, [this, which, id] { run(which, id); });
    }
    action->setText(titleOf(item));
    action->setToolTip(item.toolTip);
    action->setIcon(menuItemIcon(item));
    action->setShortcuts(QList<QKeySequence>(item.shortcuts.begin(), item.shortcuts.end()));
    action->setCheckable(item.isChecked.has_value());
    if (item.isChecked)
        action->setChecked(*item.isChecked);
    if (item.showsShortcutOnly) {
        // Another owner (the key monitor) takes these keys; the menu only
        // shows them.
        action->setShortcutContext(Qt::WidgetShortcut);
    } else if (!item.shortcuts.empty() && !window_->actions().contains(action)) {
        // Held by the window too, so the keys work with the menu closed and
        // in submenus never opened.
        window_->addAction(action);
    }
    return action;
}

void NiltMenuBarAdapter::releaseShortcuts()
{
    // A closed menu greys nothing: each command asks again before it runs.
    for (const auto& entry : actions_) {
        if (!entry.second->shortcuts().isEmpty())
            entry.second->setEnabled(true);
    }
}

void NiltMenuBarAdapter::run(NiltTopLevelMenu which, const QString& id)
{
    // Built again now: the item then acts on the editor the window has at
    // this moment (a window that finished loading since the menu last
    // opened), with availability as it is now.
    // While long work holds the document still, only the Window menu's
    // commands run: the View menu's aids (grid, guides, rulers) are stored
    // in the document too.
    // Undo and Redo land what waits for a reading slow to stop themselves,
    // or wait behind it (see undoAsInputAsks): landed here first, a stroke
    // waiting so would copy its layer or wait for the reading. An item
    // offered only once what waits has landed (the first stroke's undo)
    // lands it here as any other does.
    const bool changesNoDocument = which == NiltTopLevelMenu::window;
    const auto stepsInTurn = [&](const ImageEditorViewModel& viewModel) {
        if (which != NiltTopLevelMenu::edit || ImageEditorBackgroundWork::isRunningWorkThatEdits(viewModel))
            return false;
        if (id == QLatin1String("imageEditor.action.undo"))
            return viewModel.canUndo();
        return id == QLatin1String("imageEditor.action.redo") && viewModel.canRedo();
    };
    if (ImageEditorViewModel* viewModel = context_.viewModel();
        viewModel && !changesNoDocument && !stepsInTurn(*viewModel)
        && ImageEditorBackgroundWork::refuseWhileRunning(*viewModel))
        return;
    // A command short of memory ends in its message here, before Qt's
    // action code it would unwind through without its cleanups.
    // A checked item's flip is not run again: refused after it, it would
    // flip back.
    std::optional<NiltMenu> model;
    if (ImageEditorWindowMemoryShortage::caughtOnce(window_, [&] { model = buildTopLevelMenu(which, &context_); }))
        return;
    const NiltMenuItem* item = findMenuItem(model->items, id);
    if (!item)
        return;
    const auto run = [&] { item->trigger(); };
    (void)(item->isChecked ? ImageEditorWindowMemoryShortage::caughtOnce(window_, run)
                           : ImageEditorWindowMemoryShortage::caught(window_, run));
}

} // namespace nilt
