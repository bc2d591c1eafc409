#pragma once

#include "platform/L10n.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace nilt {

// One menu item titled by its localisation key; the key doubles as the
// action's object name so tests and the key monitor can find it.
inline QAction* addMenuItem(QMenu* menu, const char* key, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(L10n::string(QString::fromLatin1(key)));
    action->setObjectName(QString::fromLatin1(key));
    action->setShortcut(shortcut);
    return action;
}

} // namespace nilt
