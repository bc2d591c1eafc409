#include "ui/workspace/ImageEditorKeyboardShortcutMonitor.h"

#include "input/ImageEditorKeyboardPolicies.h"
#include "input/ImageEditorKeyboardShortcutWindowRegistry.h"
#include "input/ImageEditorSpacebarPanEventRouter.h"
#include "paint/ImageEditorGradientOverlayKeyboardPolicies.h"
#include "platform/OutOfMemory.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <utility>

namespace nilt {

bool isTextInputWidget(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    // A focused property slider keeps its arrow keys, as a field keeps its
    // letters.
    if (widget->inherits("nilt::ImageEditorLayerPropertyNativeSlider"))
        return true;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    return false;
}

namespace {

bool isPointerButtonEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

quintptr windowNumber(const QWidget* window) { return window ? quintptr(window->winId()) : 0; }

// Gives the key event in hand its identity; the press that follows its
// shortcut override, and a press travelling on to parent widgets, keep
// the one they had.
void recordKeyEvent(QObject* watched, QEvent* event)
{
    using Phase = ImageEditorKeyEventIdentity::Phase;
    Phase phase = Phase::press;
    if (event->type() == QEvent::ShortcutOverride)
        phase = Phase::shortcutOverride;
    else if (event->type() == QEvent::KeyRelease)
        phase = Phase::release;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const QWidget* window = watched->isWidgetType() ? static_cast<QWidget*>(watched)->window() : nullptr;
    ImageEditorKeyEventIdentity::observe(phase, windowNumber(window), key->key(), key->modifiers(), key->timestamp(),
                                         event);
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
    flags.setFlag(changed, event->type() == QEvent::KeyPress);
    return flags;
}

// Qt reports Caps Lock as a key, not as a modifier: its press turns the lock
// over. On X11 every key event's native state also carries the lock
// (LockMask), which corrects a lock turned while another window had the keys.
bool capsLockAfter(const QKeyEvent* event, bool previous)
{
    if (event->key() == Qt::Key_CapsLock)
        return event->type() == QEvent::KeyPress && !event->isAutoRepeat() ? !previous : previous;
    constexpr quint32 x11LockMask = 0x2;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return (event->nativeModifiers() & x11LockMask) != 0;
    return previous;
}

} // namespace

ImageEditorKeyboardShortcutMonitor::ImageEditorKeyboardShortcutMonitor(QWidget* host) : QObject(host), host_(host)
{
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            resetOnResign();
    });
    if (host->isVisible())
        attach(host->window());
}

ImageEditorKeyboardShortcutMonitor::~ImageEditorKeyboardShortcutMonitor()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (window_)
        ImageEditorKeyboardShortcutWindowRegistry::unregisterMonitor(this, window_);
}

void ImageEditorKeyboardShortcutMonitor::attach(QWidget* window)
{
    if (window == window_)
        return;
    resetOnResign();
    if (window_)
        ImageEditorKeyboardShortcutWindowRegistry::unregisterMonitor(this, window_);
    window_ = window;
    if (window_)
        ImageEditorKeyboardShortcutWindowRegistry::registerMonitor(this, window_);
}

void ImageEditorKeyboardShortcutMonitor::resetOnResign()
{
    const auto decision = ImageEditorSpacebarPanResetPolicy::decision(isSpacebarPanning_);
    if (decision.shouldStopSpacebarPanning) {
        isSpacebarPanning_ = false;
        if (setSpacebarPanning)
            setSpacebarPanning(false);
    }
    if (decision.shouldClearCanvasModifierFlags) {
        if (setCanvasModifierFlags)
            setCanvasModifierFlags(Qt::NoModifier);
        if (std::exchange(isCapsLockOn_, false) && setCapsLock)
            setCapsLock(false);
    }
}

bool ImageEditorKeyboardShortcutMonitor::dispatchDelete(
    const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature)
{
    const auto handlerOf = [](ImageEditorKeyboardShortcutMonitor* monitor) -> ImageEditorDeleteHandler {
        return [monitor](const std::optional<ImageEditorKeyboardShortcutEventSignature>& keyEvent) {
            return ImageEditorKeyboardDeleteCommandDispatcher::dispatch(keyEvent, monitor->deleteSelectedObject,
                                                                        monitor->deleteSelectedHistory);
        };
    };
    if (!window_)
        return handlerOf(this)(signature);
    std::vector<ImageEditorDeleteHandler> handlers;
    for (QObject* object : ImageEditorKeyboardShortcutWindowRegistry::monitors(window_)) {
        if (auto* monitor = qobject_cast<ImageEditorKeyboardShortcutMonitor*>(object))
            handlers.push_back(handlerOf(monitor));
    }
    return ImageEditorKeyboardDeleteWindowDispatcher::dispatch(signature, handlers);
}

bool ImageEditorKeyboardShortcutMonitor::belongsToHostWindow(QObject* watched) const
{
    if (!host_ || !window_ || !host_->isVisible() || !watched || !watched->isWidgetType())
        return false;
    return static_cast<QWidget*>(watched)->window() == window_
           && ImageEditorKeyboardShortcutWindowRegistry::contains(this, window_);
}

bool ImageEditorKeyboardShortcutMonitor::isTextInputFocused() const
{
    if (!host_)
        return false;
    return isTextInputWidget(host_->window()->focusWidget());
}

bool ImageEditorKeyboardShortcutMonitor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        recordKeyEvent(watched, event);
    } else {
        if (isPointerButtonEvent(type))
            ImageEditorKeyEventIdentity::observePointerEvent();
        else if (watched == host_ && (type == QEvent::Show || type == QEvent::ParentChange))
            attach(host_->window());
        else if (watched == window_ && type == QEvent::WindowDeactivate)
            resetOnResign();
        return false;
    }
    if (type == QEvent::ShortcutOverride || !belongsToHostWindow(watched))
        return false;
    // A key nobody used travels on to the parent widgets and comes through
    // here again; every step that did not use it changed nothing, so asking
    // again is harmless. A command short of memory ends in its message
    // here, the key used, before Qt's event code it would unwind through
    // without its cleanups.
    try {
        return handleKeyEvent(static_cast<QKeyEvent*>(event));
    } catch (...) {
        if (!OutOfMemory::is(std::current_exception()))
            throw;
    }
    if (ranShortOfMemory)
        ranShortOfMemory();
    return true;
}

void ImageEditorKeyboardShortcutMonitor::reportModifiers(QKeyEvent* event)
{
    if (setCanvasModifierFlags)
        setCanvasModifierFlags(modifiersAfter(event));
    const bool capsLock = capsLockAfter(event, isCapsLockOn_);
    if (capsLock != isCapsLockOn_) {
        isCapsLockOn_ = capsLock;
        if (setCapsLock)
            setCapsLock(capsLock);
    }
}

bool ImageEditorKeyboardShortcutMonitor::routeSpacebar(QKeyEvent* event, bool textFocused)
{
    const ImageEditorSpacebarPanEventRouter::KeyEvent key{event->type(), event->key(), event->modifiers(),
                                                          event->isAutoRepeat()};
    return ImageEditorSpacebarPanEventRouter::route(key, isSpacebarPanning_, textFocused, canBeginSpacebarPanning,
                                                    setSpacebarPanning);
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

    if (ImageEditorGradientOverlayCanvasTabKeyPolicy::selectsNextHandle(key, set, textFocused)) {
        const bool reverse = key == Qt::Key_Backtab || set.testFlag(Qt::ShiftModifier);
        if (selectNextCanvasHandle && selectNextCanvasHandle(reverse))
            return true;
    }
    if (const auto direction =
            ImageEditorGradientOverlayCanvasBoundaryKeyPolicy::boundaryDirection(key, set, textFocused)) {
        if (moveSelectedCanvasHandleToBoundary && moveSelectedCanvasHandleToBoundary(*direction))
            return true;
    }
    if (key == Qt::Key_Escape && noModifiers && !textFocused) {
        if (run(cancelPendingCrop) || run(cancelSelectedObject) || run(discardPendingSmartFilterChanges))
            return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && noModifiers && !textFocused) {
        if (run(confirmPendingCrop) || run(finishPendingPenPath) || run(enterSelectedGroup))
            return true;
    }
    if (!textFocused && handleDeletion(event))
        return true;
    if (!textFocused) {
        if (const std::optional<QSizeF> offset = ImageEditorArrowNudge::offset(key, event->modifiers())) {
            if (!(nudgePendingCrop && nudgePendingCrop(*offset)) && nudgeSelected)
                nudgeSelected(*offset);
            return true;
        }
    }
    // The hidden D, X and Option-X buttons (their own guard decides).
    if (!textFocused && !event->isAutoRepeat()) {
        if (key == Qt::Key_D && noModifiers && resetColors)
            return resetColors();
        if (key == Qt::Key_X && noModifiers && !(activeTool == ImageEditorTool::crop && hasPendingCrop) && swapColors)
            return swapColors();
        if (key == Qt::Key_X && set == Qt::AltModifier && clearColorSamplers)
            return clearColorSamplers();
    }

    // The text comes from key(): with Ctrl held, text() holds a control
    // character. Three rows name their key by place, read from the scan code.
    const ImageEditorShortcutKeyCode keyCode{key, physicalKeyFromNativeScanCode(event->nativeScanCode())};
    const auto action = ImageEditorKeyboardShortcutAction::resolve(
        charactersIgnoringModifiers(key), event->modifiers(), keyCode, activeTool, hasPendingCrop, canCycleCropGuide,
        canToggleQuickMaskGrayscalePreview, canToggleLayerMaskRubylith);
    if (!action) {
        // The single keys no menu lists; their own guard leaves a focused
        // text field its typing.
        if (const auto button = ImageEditorHiddenShortcutButton::forKey(key, event->modifiers()))
            return pressHiddenShortcutButton && pressHiddenShortcutButton(*button);
        return false;
    }
    if (textFocused && action->yieldsToTextInput())
        return false;
    if (perform)
        perform(*action);
    return true;
}

bool ImageEditorKeyboardShortcutMonitor::handleDeletion(QKeyEvent* event)
{
    if (!ImageEditorDeleteKeyPolicy::isDeleteKey(event->key(), event->text(), event->modifiers()))
        return false;
    // A key event handed in directly (not through the filter) is still one
    // event of its own.
    using Signature = ImageEditorKeyboardShortcutEventSignature;
    std::optional<Signature> signature = Signature::current();
    if (!signature)
        signature =
            Signature{windowNumber(window_), 0, double(event->timestamp()) / 1000.0, int(event->type()), event->key()};
    return dispatchDelete(signature);
}

} // namespace nilt
