#pragma once

#include <QKeySequence>
#include <QString>

namespace nilt {

// The one way a key combination is written for the user: in the help
// window's chips, tooltips, menus and hint cards. It is the platform's own
// form (Ctrl+Shift+S here, not the glyphs of another desktop), the form Qt
// itself gives a menu item's shortcut, so every place reads the same.
QString shortcutKeyText(const QKeySequence& sequence);

} // namespace nilt
