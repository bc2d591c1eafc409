#pragma once

#include <QtGlobal>
#include <Qt>

#include <optional>
#include <utility>

namespace nilt {

// Which key event is being handled, so that two routes seeing the same
// press (a menu shortcut and the key monitor) act on it once.
//
// Qt has no "current event" to ask and test events carry no timestamps, so
// `eventNumber` is a serial of our own: every key event the application
// dispatches gets a fresh one, shared by the shortcut override and the key
// press of that one event and by every widget the press travels through.
struct ImageEditorKeyboardShortcutEventSignature {
    quintptr windowNumber = 0;
    quint64 eventNumber = 0;
    double timestamp = 0; // seconds
    int typeRawValue = 0; // QEvent::KeyPress or QEvent::KeyRelease
    int keyCode = 0; // Qt::Key
    friend bool operator==(const ImageEditorKeyboardShortcutEventSignature&,
                           const ImageEditorKeyboardShortcutEventSignature&) = default;

    // The key event the application is dispatching right now, as the key
    // monitors' event filter recorded it; nothing while a pointer event is
    // handled or once the key event's dispatch is over.
    [[nodiscard]] static std::optional<ImageEditorKeyboardShortcutEventSignature> current();
};

// The record behind `ImageEditorKeyboardShortcutEventSignature::current`.
// The application-wide event filters report every key event they see here;
// a report that continues the event in hand (its press after its shortcut
// override, or the same press reaching a parent widget) keeps its identity,
// any other starts a new one. The identity stays current until the event
// loop turns or a pointer event arrives.
namespace ImageEditorKeyEventIdentity {

enum class Phase { shortcutOverride, press, release };

// `event` tells one event object from another while it is delivered; it is
// compared, never read.
ImageEditorKeyboardShortcutEventSignature observe(Phase phase, quintptr windowNumber, int key,
                                                  Qt::KeyboardModifiers modifiers, quint64 timestampMs,
                                                  const void* event);
// A pointer press or release: commands it starts come from no key.
void observePointerEvent();
// Ends the current key event (the queued end of its dispatch calls this).
void endCurrent();

// While one lives, no key event is current: a key's command refused memory
// and taken back whole runs again as a request of its own, which its
// family's gate, having let the key's first run through, would refuse as
// the key's second route. The key event is current again after it.
class Withheld {
public:
    Withheld();
    ~Withheld();
    Withheld(const Withheld&) = delete;
    Withheld& operator=(const Withheld&) = delete;

private:
    bool wasCurrent_;
};

// `action` for a guard that may run it again: each run after the first is
// no key's (see Withheld).
template <typename Action>
auto runningAgainAsItsOwn(Action& action)
{
    return [&action, again = false]() mutable {
        std::optional<Withheld> withheld;
        if (std::exchange(again, true))
            withheld.emplace();
        action();
    };
}

} // namespace ImageEditorKeyEventIdentity

} // namespace nilt
