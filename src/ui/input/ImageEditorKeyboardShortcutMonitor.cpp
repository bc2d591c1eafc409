/*
 * Watches key presses and releases across the whole application and turns those aimed at the host
 * widget's window into canvas and editor actions. Each event first updates the reported modifier
 * flags, then meets the spacebar pan, then, presses only, the fixed keys, and last the table of
 * shortcut actions. The first step that uses the key ends the walk, and returning true keeps the
 * event from its widget. The work itself is done by hooks that may be unset; an unset hook counts
 * as not using the key. Most steps stand aside while a text input has the focus.
 */
#include "ui/input/ImageEditorKeyboardShortcutMonitor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace nilt {

// Read-only multi-line fields do not count as text input, so single-key shortcuts still work while
// one has the focus. Line edits and spin boxes count whatever their read-only state.
bool isTextInputWidget(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    return false;
}

namespace {

bool isDeletionKey(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Delete;
}

// A modifier key's own press may not carry its flag yet (and its release
// still does), so the flags are completed from the key itself.
Qt::KeyboardModifiers modifiersAfter(const QKeyEvent* event)
{
    Qt::KeyboardModifiers flags = event->modifiers();
    Qt::KeyboardModifier changed = Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Shift:
        changed = Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        changed = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        changed = Qt::AltModifier;
        break;
    case Qt::Key_Meta:
        changed = Qt::MetaModifier;
        break;
    default:
        return flags;
    }
    // Pressing Shift with no flags yet gives Shift; releasing it while the event still carries
    // Shift gives no flags.
    flags.setFlag(changed, event->type() == QEvent::KeyPress);
    return flags;
}

} // namespace

ImageEditorKeyboardShortcutMonitor::ImageEditorKeyboardShortcutMonitor(QWidget* host)
    : QObject(host)
    , host_(host)
{
    // A filter on the application sees events for objects in other windows too, which is why each
    // key event is checked against the host's window.
    qApp->installEventFilter(this);
}

ImageEditorKeyboardShortcutMonitor::~ImageEditorKeyboardShortcutMonitor()
{
    // The application object may already be gone when this is destroyed during shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ImageEditorKeyboardShortcutMonitor::belongsToHostWindow(QObject* watched) const
{
    // The widget-type test is what makes the cast below valid, since the application filter also
    // sees objects that are not widgets. A hidden host takes no keys.
    if (!host_ || !host_->isVisible() || !watched || !watched->isWidgetType())
        return false;
    return static_cast<QWidget*>(watched)->window() == host_->window();
}

bool ImageEditorKeyboardShortcutMonitor::isTextInputFocused() const
{
    if (!host_)
        return false;
    return isTextInputWidget(host_->window()->focusWidget());
}

bool ImageEditorKeyboardShortcutMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    if (!belongsToHostWindow(watched))
        return false;
    // A key nobody used travels on to the parent widgets and comes through
    // here again; every step that did not use it changed nothing, so asking
    // again is harmless.
    return handleKeyEvent(static_cast<QKeyEvent*>(event));
}

void ImageEditorKeyboardShortcutMonitor::reportModifiers(QKeyEvent* event)
{
    // Runs before any step can consume the event, so the canvas learns of modifier changes even
    // while text is being typed.
    if (setCanvasModifierFlags)
        setCanvasModifierFlags(modifiersAfter(event));
}

bool ImageEditorKeyboardShortcutMonitor::routeSpacebar(QKeyEvent* event, bool textFocused)
{
    if (event->key() != Qt::Key_Space || textFocused)
        return false;
    if (event->type() == QEvent::KeyPress) {
        // Tested before the modifiers, so a modifier pressed in mid-pan does not let repeated
        // spaces through to the focused widget.
        if (isSpacebarPanning_)
            return true; // auto-repeat while panning
        if (shortcutModifierSet(event->modifiers()) != Qt::NoModifier)
            return false;
        if (!canBeginSpacebarPanning || !canBeginSpacebarPanning())
            return false;
        isSpacebarPanning_ = true;
        if (setSpacebarPanning)
            setSpacebarPanning(true);
        return true;
    }
    // Auto-repeat also sends releases while the key is held. During a pan these are swallowed
    // without ending it; with no pan running, the release is left to others.
    if (!isSpacebarPanning_ || event->isAutoRepeat())
        return isSpacebarPanning_;
    isSpacebarPanning_ = false;
    if (setSpacebarPanning)
        setSpacebarPanning(false);
    return true;
}

bool ImageEditorKeyboardShortcutMonitor::handleKeyEvent(QKeyEvent* event)
{
    reportModifiers(event);
    const bool textFocused = isTextInputFocused();
    if (routeSpacebar(event, textFocused))
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;

    const Qt::KeyboardModifiers set = shortcutModifierSet(event->modifiers());
    const bool noModifiers = set == Qt::NoModifier;
    const int key = event->key();
    const auto run = [](const std::function<bool()>& hook) { return hook && hook(); };

    // Shift is allowed here because it only reverses the direction: Qt usually delivers Shift+Tab
    // as Backtab.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !textFocused
        && !(set & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const bool reverse = key == Qt::Key_Backtab || set.testFlag(Qt::ShiftModifier);
        if (selectNextCanvasHandle && selectNextCanvasHandle(reverse))
            return true;
    }
    if ((key == Qt::Key_Home || key == Qt::Key_End) && noModifiers && !textFocused) {
        if (moveSelectedCanvasHandleToBoundary && moveSelectedCanvasHandleToBoundary(key == Qt::Key_Home ? -1 : 1))
            return true;
    }
    if (key == Qt::Key_Escape && noModifiers && !textFocused) {
        // The order is the priority: a pending crop is cancelled before a selected object, and one
        // press does only one of these.
        if (run(cancelPendingCrop) || run(cancelSelectedObject) || run(discardPendingSmartFilterChanges))
            return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && noModifiers && !textFocused) {
        if (run(confirmPendingCrop) || run(finishPendingPenPath) || run(enterSelectedGroup))
            return true;
    }
    if (isDeletionKey(key) && noModifiers && !textFocused) {
        // The values come from the event itself, so repeated passes of one press up the parent
        // widgets carry equal signatures.
        const ImageEditorKeyboardShortcutEventSignature signature{
            host_ ? host_->window()->winId() : 0, event->timestamp(), int(event->type()), key};
        if (deleteSelectedObject && deleteSelectedObject(signature))
            return true;
        if (run(deleteSelectedHistory))
            return true;
    }
    if (!textFocused && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        double step = 0;
        if (noModifiers)
            step = 1;
        else if (set == Qt::AltModifier)
            step = 5;
        else if (set == Qt::ShiftModifier)
            step = 10;
        // Shift+Left gives a step of 10 and the offset (-10, 0), offered to the pending crop first
        // and to the selection only if the crop declines. The key is then consumed whether or not
        // anything moved. Other combinations, such as Shift+Alt, leave the step at 0 and go on to
        // the action table.
        if (step > 0) {
            QSizeF offset;
            if (key == Qt::Key_Left)
                offset = QSizeF(-step, 0);
            else if (key == Qt::Key_Right)
                offset = QSizeF(step, 0);
            else if (key == Qt::Key_Down)
                offset = QSizeF(0, step); // the vertical axis points down the screen
            else
                offset = QSizeF(0, -step);
            if (!(nudgePendingCrop && nudgePendingCrop(offset)) && nudgeSelected)
                nudgeSelected(offset);
            return true;
        }
    }
    // The hidden D, X and Option-X buttons (their own guard decides).
    if (!textFocused && !event->isAutoRepeat()) {
        // The hook's answer is final: when it returns false the key goes to the widgets, not to
        // the action table. Only an unset hook lets the key go further down.
        if (key == Qt::Key_D && noModifiers && resetColors)
            return resetColors();
        // With a crop pending in the crop tool, X skips the colour swap and reaches the action
        // table, which is given the same crop state.
        if (key == Qt::Key_X && noModifiers && !(activeTool == ImageEditorTool::crop && hasPendingCrop) && swapColors)
            return swapColors();
        if (key == Qt::Key_X && set == Qt::AltModifier && clearColorSamplers)
            return clearColorSamplers();
    }

    const auto action = ImageEditorKeyboardShortcutAction::resolve(
        charactersIgnoringModifiers(key), event->modifiers(), key, activeTool, hasPendingCrop, canCycleCropGuide,
        canToggleQuickMaskGrayscalePreview, canToggleLayerMaskRubylith);
    if (!action)
        return false;
    // Actions that do not yield still run while the user is typing.
    if (textFocused && action->yieldsToTextInput())
        return false;
    if (perform)
        perform(*action);
    return true;
}

} // namespace nilt
