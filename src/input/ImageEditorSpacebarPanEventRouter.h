#pragma once

#include <QEvent>
#include <Qt>

#include <functional>

namespace nilt {

// Whether a key event starts or stops space-bar panning: holding the space
// bar turns pointer drags into panning the canvas. The panning flag is the
// caller's (the key monitor's), read and written here.
namespace ImageEditorSpacebarPanEventRouter {

struct KeyEvent {
    QEvent::Type type = QEvent::KeyPress; // KeyPress or KeyRelease
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    // X11 repeats a held key as release/press pairs, both marked so.
    bool isAutoRepeat = false;
};

// True when the event was taken. A press with a modifier, or while a text
// input has focus, never starts panning; a press while panning (the key's
// auto-repeat) is taken without a second call. A release ends a pan
// whatever is held, except a repeat's release, which is part of the hold.
bool route(const KeyEvent& event, bool& isPanning, bool isTextInputFocused, const std::function<bool()>& canBegin,
           const std::function<void(bool)>& setPanning);

} // namespace ImageEditorSpacebarPanEventRouter

} // namespace nilt
