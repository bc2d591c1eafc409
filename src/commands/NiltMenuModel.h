#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QImage;

namespace nilt {

// One entry of a menu, as every window's menu bar shows it: no widget, so
// the menus can be read, tested and timed without a window.
enum class NiltMenuItemKind { action, divider, submenu, sectionHeader };

struct NiltMenuItem {
    NiltMenuItemKind kind = NiltMenuItemKind::action;
    // Stable identity of the item within its window: the title key, or the
    // key and a suffix where one key titles several items (recent files).
    QString id;
    // Looked up with L10n::string; `literalTitle` wins when it is set (file
    // names are shown as they are).
    QString titleKey;
    QString literalTitle;
    QString toolTip;
    // The picture before the title: a symbol of the bundled set by name, or
    // an image made only when the menu opens (preset thumbnails). Neither:
    // no picture.
    QString symbol;
    std::function<QImage()> image;
    // The first sequence is the one the menu shows; the others are second
    // keys for the same command (Delete beside Backspace, Ctrl+= beside
    // Ctrl++).
    std::vector<QKeySequence> shortcuts;
    // The window's key monitor owns these keys (it offers them to more
    // targets than this item reaches); the menu only shows them.
    bool showsShortcutOnly = false;
    // Asked when the menu opens and again when a shortcut fires: the
    // predicates read the document, so they run only then. Empty: always
    // available.
    std::function<bool()> isAvailable;
    std::optional<bool> isChecked;
    // Runs the command. Callers check isAvailable first; the operations
    // behind it check their own conditions once more.
    std::function<void()> perform;
    std::vector<NiltMenuItem> children;

    [[nodiscard]] bool available() const { return !isAvailable || isAvailable(); }
    // Asks availability and runs when it holds; answers whether it ran.
    bool trigger() const;
};

// One top-level menu: its title and its items in order.
struct NiltMenu {
    QString titleKey;
    std::vector<NiltMenuItem> items;
};

// The pieces every menu file builds with.
namespace menu_items {

[[nodiscard]] NiltMenuItem action(const char* titleKey, std::function<void()> perform,
                                  std::function<bool()> isAvailable = {}, std::vector<QKeySequence> shortcuts = {});
[[nodiscard]] NiltMenuItem divider();
[[nodiscard]] NiltMenuItem sectionHeader(const char* titleKey);
[[nodiscard]] NiltMenuItem submenu(const char* titleKey, std::vector<NiltMenuItem> children,
                                   std::function<bool()> isAvailable = {});
// An item that can never run: the one entry of a menu with no editor, or a
// row whose command belongs to an area not built yet (it keeps its keys
// listed, so they are not handed to anything else).
[[nodiscard]] NiltMenuItem disabled(const char* titleKey, std::vector<QKeySequence> shortcuts = {});
// The fallback of a menu whose rows stay listed without an editor: every
// command row disabled and inert, submenus still open to show theirs.
void disableAll(std::vector<NiltMenuItem>& items);

} // namespace menu_items

// Depth-first search by id, through submenus; nullptr when absent.
[[nodiscard]] const NiltMenuItem* findMenuItem(const std::vector<NiltMenuItem>& items, const QString& id);

} // namespace nilt
