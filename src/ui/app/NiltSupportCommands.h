#pragma once

#include <QList>

class QAction;
class QMenu;
class QObject;

namespace nilt {

// The help items of the Help menu: the guide (Ctrl+?) and the keyboard
// shortcuts, each opening the help window at its tab.
namespace NiltHelpCommands {

QList<QAction*> makeActions(QObject* parent);

} // namespace NiltHelpCommands

// The support part of the menus: the help items, then the About item that
// stands in for the application menu's standard one.
namespace NiltSupportCommands {

QAction* makeAboutAction(QObject* parent);

// Appends the help items, a separator and the About item to `helpMenu`.
void populateHelpMenu(QMenu* helpMenu);

} // namespace NiltSupportCommands
} // namespace nilt
