/*
 * Builds the Help menu's actions and wires each one to a shared window presenter. Every action is
 * made under the parent the caller passes, which owns it, and carries its text key as its object
 * name too, so it can be found whatever the language. Filling the menu runs through both
 * factories.
 */
#include "ui/app/NiltSupportCommands.h"

#include "platform/L10n.h"
#include "ui/app/AboutWindowPresenter.h"
#include "ui/app/NiltHelpWindowPresenter.h"

#include <QAction>
#include <QMenu>

namespace nilt {

using namespace Qt::StringLiterals;

namespace NiltHelpCommands {

QList<QAction*> makeActions(QObject* parent)
{
    auto* guide = new QAction(L10n::string(u"nilt.help.guide"_s), parent);
    guide->setObjectName(u"nilt.help.guide"_s);
    guide->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Question));
    QObject::connect(guide, &QAction::triggered, guide,
                     [] { NiltHelpWindowPresenter::shared().show(NiltHelpSection::guide); });

    auto* shortcuts = new QAction(L10n::string(u"nilt.help.shortcuts"_s), parent);
    shortcuts->setObjectName(u"nilt.help.shortcuts"_s);
    QObject::connect(shortcuts, &QAction::triggered, shortcuts,
                     [] { NiltHelpWindowPresenter::shared().show(NiltHelpSection::shortcuts); });
    return {guide, shortcuts};
}

} // namespace NiltHelpCommands

namespace NiltSupportCommands {

QAction* makeAboutAction(QObject* parent)
{
    auto* about = new QAction(L10n::string(u"about.menuItem"_s), parent);
    about->setObjectName(u"about.menuItem"_s);
    // On macOS Qt moves an action with this role into the application menu, whichever menu it was
    // added to.
    about->setMenuRole(QAction::AboutRole);
    QObject::connect(about, &QAction::triggered, about, [] { AboutWindowPresenter::shared().show(); });
    return about;
}

void populateHelpMenu(QMenu* helpMenu)
{
    if (!helpMenu)
        return;
    // The menu is the parent as well as the place shown, so the actions are deleted with it.
    helpMenu->addActions(NiltHelpCommands::makeActions(helpMenu));
    helpMenu->addSeparator();
    helpMenu->addAction(makeAboutAction(helpMenu));
}

} // namespace NiltSupportCommands
} // namespace nilt
