#pragma once

#include <QtGlobal>

namespace nilt {

// Which key event is being handled, so that two routes seeing the same
// press (a menu shortcut and the key monitor) act on it once.
struct ImageEditorKeyboardShortcutEventSignature {
    quintptr windowNumber = 0;
    quint64 timestamp = 0;
    int eventType = 0;
    int keyCode = 0;
    friend bool operator==(const ImageEditorKeyboardShortcutEventSignature&,
                           const ImageEditorKeyboardShortcutEventSignature&) = default;
};

} // namespace nilt
