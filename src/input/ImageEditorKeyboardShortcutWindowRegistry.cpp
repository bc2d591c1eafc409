/*
 * Keeps one process-wide table from window to weak monitor pointers, each list running from oldest
 * to newest. Registration, removal and both lookups go through pruned, which sweeps dead entries
 * from the one list it touches, so even a query can change the table.
 */
#include "input/ImageEditorKeyboardShortcutWindowRegistry.h"

#include <algorithm>

namespace nilt::ImageEditorKeyboardShortcutWindowRegistry {
namespace {

std::map<const QObject*, std::vector<QPointer<QObject>>>& entries()
{
    static std::map<const QObject*, std::vector<QPointer<QObject>>> table;
    return table;
}

// The window's list without dead entries and without `monitor`, or nullptr
// when the window has none; a list left empty is removed.
std::vector<QPointer<QObject>>* pruned(const QObject* window, const QObject* monitor = nullptr)
{
    auto found = entries().find(window);
    if (found == entries().end())
        return nullptr;
    // With the default null monitor, the second test matches nothing beyond the dead entries.
    std::erase_if(found->second, [monitor](const QPointer<QObject>& entry) { return !entry || entry == monitor; });
    if (found->second.empty()) {
        entries().erase(found);
        return nullptr;
    }
    return &found->second;
}

} // namespace

void registerMonitor(QObject* monitor, const QObject* window)
{
    if (!monitor || !window)
        return;
    // Removing the monitor first keeps it listed once. This may also erase the window's map entry,
    // so the list is looked up afresh below.
    pruned(window, monitor);
    entries()[window].push_back(monitor);
}

void unregisterMonitor(QObject* monitor, const QObject* window) { pruned(window, monitor); }

bool contains(const QObject* monitor, const QObject* window)
{
    const std::vector<QPointer<QObject>>* list = pruned(window);
    return list && std::ranges::any_of(*list, [monitor](const QPointer<QObject>& entry) { return entry == monitor; });
}

std::vector<QObject*> monitors(const QObject* window)
{
    std::vector<QObject*> live;
    if (const std::vector<QPointer<QObject>>* list = pruned(window)) {
        // New monitors go to the back, so reading backwards turns A, B, C into C, B, A.
        for (auto entry = list->rbegin(); entry != list->rend(); ++entry)
            live.push_back(entry->data());
    }
    return live;
}

void reset() { entries().clear(); }

} // namespace nilt::ImageEditorKeyboardShortcutWindowRegistry
