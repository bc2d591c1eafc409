/*
 * Turns a list of item models into Qt actions, sections and submenus, going down into nested
 * children by calling itself. Titles and the enabled and checked states are read once, while
 * filling, so the menu shows the state of that moment. Nothing is cleared first: a second call on
 * the same menu appends.
 */
#include "ui/commands/NiltMenuPopulation.h"

#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>

namespace nilt {

QIcon menuItemIcon(const NiltMenuItem& item)
{
    if (!item.symbol.isEmpty())
        return niltSymbolIcon(item.symbol);
    if (item.image)
        return QIcon(QPixmap::fromImage(item.image()));
    return {};
}

void populateMenu(QMenu& menu, const std::vector<NiltMenuItem>& items)
{
    for (const NiltMenuItem& item : items) {
        // A literal title wins over the translated one.
        const QString title = item.literalTitle.isEmpty() ? L10n::string(item.titleKey) : item.literalTitle;
        switch (item.kind) {
        case NiltMenuItemKind::divider:
            menu.addSeparator();
            break;
        case NiltMenuItemKind::sectionHeader:
            menu.addSection(title);
            break;
        case NiltMenuItemKind::submenu: {
            QMenu* submenu = menu.addMenu(title);
            submenu->setObjectName(item.id);
            submenu->setEnabled(item.available());
            // The children are added even when the submenu itself is disabled.
            populateMenu(*submenu, item.children);
            break;
        }
        case NiltMenuItemKind::action: {
            // Set as plain text: preset names may come from files.
            QAction* action = menu.addAction(menuItemIcon(item), title);
            action->setObjectName(item.id);
            action->setToolTip(item.toolTip);
            action->setEnabled(item.available());
            // One optional answers two questions: no value makes a plain command, while a value of
            // false makes a checkable item without its mark.
            action->setCheckable(item.isChecked.has_value());
            if (item.isChecked)
                action->setChecked(*item.isChecked);
            // Caught here, before Qt's menu code it would unwind through
            // without its cleanups. A checked item's flip is not run again:
            // refused after it, it would flip back.
            QObject::connect(action, &QAction::triggered, &menu, [item, action] {
                // The handler holds its own copy of the item, so the list given to populateMenu
                // may be gone when the user picks the action.
                const auto run = [&] { item.trigger(); };
                (void)(item.isChecked ? ImageEditorWindowMemoryShortage::caughtOnce(action, run)
                                      : ImageEditorWindowMemoryShortage::caught(action, run));
            });
            break;
        }
        }
    }
}

} // namespace nilt
