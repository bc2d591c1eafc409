#pragma once

#include "editor/ImageEditorMemoryShortage.h"

class QObject;

namespace nilt {

class ImageEditorViewModel;

// The memory message of an action that a widget, an action or an event's
// receiver ran, for the editor whose window holds it.
namespace ImageEditorWindowMemoryShortage {

// The editor of the window `where` belongs to (a menu belongs to its menu
// bar's window), or of the active window; null when neither is an editor's.
[[nodiscard]] ImageEditorViewModel* editorOf(const QObject* where);

// ImageEditorMemoryShortage::caught, reported on editorOf(where).
template <typename Action>
bool caught(const QObject* where, Action&& action)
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
