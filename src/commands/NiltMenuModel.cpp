/*
 * Makes menu rows as plain values, then runs, disables or finds them. The helpers set kind, id and
 * title key and leave the other fields at their defaults, which callers may fill in before nesting
 * the rows. Nothing is run or asked until trigger() is called on a row.
 */
#include "commands/NiltMenuModel.h"

#include <utility>

namespace nilt {

bool NiltMenuItem::trigger() const
{
    // The order matters: a row of another kind, or without a command, answers false before its
    // predicate gets to read the document.
    if (kind != NiltMenuItemKind::action || !perform || !available())
        return false;
    perform();
    return true;
}

namespace menu_items {

NiltMenuItem action(const char* titleKey, std::function<void()> perform, std::function<bool()> isAvailable,
                    std::vector<QKeySequence> shortcuts)
{
    NiltMenuItem item;
    item.id = QString::fromLatin1(titleKey);
    item.titleKey = item.id;
    item.perform = std::move(perform);
    item.isAvailable = std::move(isAvailable);
    item.shortcuts = std::move(shortcuts);
    return item;
}

NiltMenuItem divider()
{
    NiltMenuItem item;
    item.kind = NiltMenuItemKind::divider;
    return item;
}

NiltMenuItem sectionHeader(const char* titleKey)
{
    NiltMenuItem item;
    item.kind = NiltMenuItemKind::sectionHeader;
    item.id = QString::fromLatin1(titleKey);
    item.titleKey = item.id;
    return item;
}

NiltMenuItem submenu(const char* titleKey, std::vector<NiltMenuItem> children, std::function<bool()> isAvailable)
{
    NiltMenuItem item;
    item.kind = NiltMenuItemKind::submenu;
    item.id = QString::fromLatin1(titleKey);
    item.titleKey = item.id;
    item.children = std::move(children);
    item.isAvailable = std::move(isAvailable);
    return item;
}

NiltMenuItem disabled(const char* titleKey)
{
    NiltMenuItem item;
    item.id = QString::fromLatin1(titleKey);
    item.titleKey = item.id;
    item.isAvailable = [] { return false; };
    return item;
}

void disableAll(std::vector<NiltMenuItem>& items)
{
    for (NiltMenuItem& item : items) {
        if (item.kind == NiltMenuItemKind::submenu) {
            item.isAvailable = {};
            disableAll(item.children);
        } else if (item.kind == NiltMenuItemKind::action) {
            item.isAvailable = [] { return false; };
            // With the command gone, trigger() refuses the row even if its predicate is replaced
            // later.
            item.perform = nullptr;
        }
    }
}

} // namespace menu_items

const NiltMenuItem* findMenuItem(const std::vector<NiltMenuItem>& items, const QString& id)
{
    for (const NiltMenuItem& item : items) {
        // Dividers are given no id, so they are kept out of the comparison.
        if (item.kind != NiltMenuItemKind::divider && item.id == id)
            return &item;
        // A row's whole subtree is searched before the next row. The result points into the
        // caller's vector and is good only while that vector stays unchanged.
        if (const NiltMenuItem* found = findMenuItem(item.children, id))
            return found;
    }
    return nullptr;
}

} // namespace nilt
