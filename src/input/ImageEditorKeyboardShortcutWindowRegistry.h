#pragma once

#include <QObject>
#include <QPointer>

#include <map>
#include <vector>

namespace nilt {

// The key monitors of each window, so that a Delete can be offered to every
// live editor of the window and a monitor that left its window ignores
// events. Entries are weak: a monitor that goes away drops out the next
// time its window's list is read. Main thread only.
namespace ImageEditorKeyboardShortcutWindowRegistry {

// Adds `monitor` as the newest of `window`'s monitors (moving it there when
// it was already listed).
void registerMonitor(QObject* monitor, const QObject* window);
void unregisterMonitor(QObject* monitor, const QObject* window);
[[nodiscard]] bool contains(const QObject* monitor, const QObject* window);
// The live monitors of the window, newest first.
[[nodiscard]] std::vector<QObject*> monitors(const QObject* window);
// Forgets every window; nothing in the editor calls it.
void reset();

} // namespace ImageEditorKeyboardShortcutWindowRegistry
} // namespace nilt
