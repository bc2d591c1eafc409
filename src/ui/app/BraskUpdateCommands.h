#pragma once

#include "app/BraskUpdater.h"

#include <QString>

class QAction;
class QObject;
class QWidget;

namespace nilt {

// The application menu's "Check for Updates…" item and the messages that
// tell the user what a check found.
namespace BraskUpdateCommands {

// The item's title: the table's text, or "Check for Updates…" when the
// table has none.
QString checkForUpdatesTitle();

// The item, placed after the About item by the menu's owner. Always
// enabled; it runs a user-initiated check.
QAction* makeCheckForUpdatesAction(QObject* parent);

// Shows the results of checks over `parentWindow` (may be null): a newer
// version always, with a link to its page; "up to date" and failures only
// when the user asked for the check. Returns the connection's owner.
QObject* installNotifier(QWidget* parentWindow);

// The message text for a result (none when nothing is shown for it).
std::optional<QString> messageText(const BraskUpdateCheckResult& result);

} // namespace BraskUpdateCommands
} // namespace nilt
