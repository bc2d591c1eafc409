#pragma once

#include "editor/ImageEditorMemoryShortage.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "platform/MemoryHeadroom.h"

#include <cstddef>
#include <exception>

class QObject;

namespace nilt {

class ImageEditorViewModel;

// The memory message of an action that a widget, an action or an event's
// receiver ran, for the editor whose window holds it.
namespace ImageEditorWindowMemoryShortage {

// The editor of the window `where` belongs to (a menu belongs to its menu
// bar's window), or of the active window; null when neither is an editor's.
[[nodiscard]] ImageEditorViewModel* editorOf(const QObject* where);

// The room an editor window is begun in: what it takes from its making
// until its idle moments have built the rest (the right dock, the
// inspector's parts, the sheet made ahead), some 75 MB of address space
// measured offscreen and on X11, with an idle step's room still left after.
// Refused memory halfway, the libraries under the window crash rather than
// fail, so the window is not begun without it.
inline constexpr std::size_t windowRoomBytes = std::size_t(100) << 20;
// What a part built in an idle moment, or a sheet made on demand, takes
// (under 2 MB measured) with the paints and a first action after it: the
// share workers leave the window.
inline constexpr std::size_t idleStepRoomBytes = MemoryHeadroom::windowsShareBytes;
// How long a step put off for want of room waits before it asks again:
// memory comes back only as the user closes or undoes something.
inline constexpr int idleStepRetryMs = 1000;

// Throws std::bad_alloc when there is no room for another window, and
// `besideIt` bytes more, before anything of it is made: a start then ends in
// its message, a window opened later in the action's.
void requireRoomForAWindow(std::size_t besideIt = 0);
// Whether a step that can wait (a part of the window built in an idle
// moment) has room to be built now.
[[nodiscard]] bool hasRoomForAnIdleStep() noexcept;

// ImageEditorMemoryShortage::caught for the editor of `where`: a menu's
// command, a key's edit or the canvas's input refused memory is tried again
// as the oldest steps of that editor's history go, as the editor's own
// actions are. Only for an action taken back whole when refused: a toggle
// refused after its flip would flip back (caughtOnce).
template <typename Action>
bool caught(const QObject* where, Action&& action)
{
    // Tried again, a key's command is a request of its own, not the key's
    // second route that its gate lets through once.
    return ImageEditorMemoryShortage::caughtFor([where] { return editorOf(where); },
                                                ImageEditorKeyEventIdentity::runningAgainAsItsOwn(action));
}

// The same for an action that cannot be run again once begun (a release,
// which ends its press as it begins): refused memory, it is refused at once
// and no step goes. What it lands lets the history go itself.
template <typename Action>
bool caughtOnce(const QObject* where, Action&& action)
{
    try {
        action();
        return false;
    } catch (...) {
        if (!OutOfMemory::is(std::current_exception()))
            throw;
    }
    ImageEditorMemoryShortage::report(editorOf(where));
    return true;
}

} // namespace ImageEditorWindowMemoryShortage
} // namespace nilt
