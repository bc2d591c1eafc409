#include "input/ImageEditorSpacebarPanEventRouter.h"

namespace nilt::ImageEditorSpacebarPanEventRouter {

bool route(const KeyEvent& event, bool& isPanning, bool isTextInputFocused, const std::function<bool()>& canBegin,
           const std::function<void(bool)>& setPanning)
{
    if (event.key != Qt::Key_Space)
        return false;
    if (event.type == QEvent::KeyRelease) {
        if (!isPanning)
            return false;
        if (event.isAutoRepeat)
            return true;
        isPanning = false;
        if (setPanning)
            setPanning(false);
        return true;
    }
    if (event.type != QEvent::KeyPress)
        return false;
    // The hold's own repeats: the pan's drag makes `canBegin` say no, yet a
    // repeat must not reach the focused widget as a typed space.
    if (isPanning && event.isAutoRepeat)
        return true;
    const Qt::KeyboardModifiers held =
        event.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::NoModifier || isTextInputFocused)
        return false;
    if (!canBegin || !canBegin())
        return false;
    if (isPanning)
        return true;
    isPanning = true;
    if (setPanning)
        setPanning(true);
    return true;
}

} // namespace nilt::ImageEditorSpacebarPanEventRouter
