/*
 * Answers small questions about key presses without keeping state between calls. The key tests
 * mask the modifiers with `shortcutModifierSet`, so a keypad or group bit does not change the
 * answer, while Shift, Ctrl, Alt or Meta can. The two delete dispatchers run handlers in order
 * instead and stop at the first that returns true; an empty handler is skipped.
 */
#include "input/ImageEditorKeyboardPolicies.h"

#include <QChar>

namespace nilt {

namespace ImageEditorArrowNudge {

std::optional<QSizeF> offset(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers set = shortcutModifierSet(modifiers);
    double step = 0;
    // The sets are compared whole, so Shift with Option matches no branch and gives nothing rather
    // than one of the two steps.
    if (set == Qt::NoModifier)
        step = 1;
    else if (set == Qt::ShiftModifier)
        step = 10;
    else if (set == Qt::AltModifier)
        step = 5;
    else
        return std::nullopt;
    switch (key) {
    case Qt::Key_Left:
        return QSizeF(-step, 0);
    case Qt::Key_Right:
        return QSizeF(step, 0);
    case Qt::Key_Down:
        return QSizeF(0, step);
    case Qt::Key_Up:
        return QSizeF(0, -step);
    default:
        return std::nullopt;
    }
}

} // namespace ImageEditorArrowNudge

namespace ImageEditorLiveMoveShortcutPolicy {

Disposition disposition(const ImageEditorKeyboardShortcutAction& action, bool isMovingLayers,
                        bool isPathAnchorMoveActive)
{
    if (!isMovingLayers && !isPathAnchorMoveActive)
        return Disposition::perform;
    using Case = ImageEditorKeyboardShortcutActionCase;
    // During a drag undo and redo report `cancelMove`, not `perform`, so the caller can tell
    // rolling the drag back from stepping through the history.
    return action.kind == Case::undo || action.kind == Case::redo ? Disposition::cancelMove : Disposition::ignore;
}

} // namespace ImageEditorLiveMoveShortcutPolicy

namespace ImageEditorDeleteKeyPolicy {

bool isDeleteKey(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (shortcutModifierSet(modifiers) != Qt::NoModifier)
        return false;
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return true;
    // The text is the fallback for a key with another code. Requiring exactly one UTF-16 unit also
    // keeps `front()` off an empty string.
    if (text.size() != 1)
        return false;
    const char16_t character = text.front().unicode();
    return character == 0x7F || character == 0x08 || character == 0xF728;
}

} // namespace ImageEditorDeleteKeyPolicy

namespace ImageEditorPendingCropKeyPolicy {

bool isConfirmKey(int key, Qt::KeyboardModifiers modifiers)
{
    // `Key_Enter` is the keypad's Enter and may carry the keypad bit; comparing the unmasked
    // modifiers would refuse it.
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && shortcutModifierSet(modifiers) == Qt::NoModifier;
}

bool isCancelKey(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_Escape && shortcutModifierSet(modifiers) == Qt::NoModifier;
}

} // namespace ImageEditorPendingCropKeyPolicy

namespace ImageEditorSpacebarPanResetPolicy {

// The modifier flags are cleared even when no pan is running; only the first member follows the
// argument.
Decision decision(bool isSpacebarPanning) { return {isSpacebarPanning, true}; }

} // namespace ImageEditorSpacebarPanResetPolicy

namespace ImageEditorKeyboardDeleteCommandDispatcher {

bool dispatch(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature,
              const ImageEditorDeleteHandler& deleteSelectedObject, const std::function<bool()>& deleteSelectedHistory)
{
    if (deleteSelectedObject && deleteSelectedObject(signature))
        return true;
    // Reached when the object handler is empty or returned false, so one Delete is never taken by
    // both.
    return deleteSelectedHistory && deleteSelectedHistory();
}

} // namespace ImageEditorKeyboardDeleteCommandDispatcher

namespace ImageEditorKeyboardDeleteWindowDispatcher {

bool dispatch(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature,
              const std::vector<ImageEditorDeleteHandler>& handlers)
{
    for (const ImageEditorDeleteHandler& handler : handlers) {
        if (handler && handler(signature))
            return true;
    }
    return false;
}

} // namespace ImageEditorKeyboardDeleteWindowDispatcher

} // namespace nilt
