#pragma once

#include "document/ImageEditorTool.h"
#include "input/ImageEditorHiddenShortcutButtons.h"
#include "input/ImageEditorKeyboardShortcutAction.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace nilt {

// Whether `widget` takes typed text: a line edit, a spin box, or a text view
// that is not read-only. Keys such a widget has focus for are its own.
[[nodiscard]] bool isTextInputWidget(const QWidget* widget);

// The key monitor of one editor window: it sees every key event bound for
// its window before the focused widget does and runs, in a fixed order,
// space-bar panning, the canvas handle keys, Escape, Return, deletion,
// arrow nudges, the shortcut table and last the single keys no menu lists.
// The root view fills the values and hooks; a hook answers whether it used
// the key, and a used key goes no further.
//
// Its event filter also records which key event the application is
// dispatching (ImageEditorKeyboardShortcutEventSignature::current), so that
// a menu shortcut and the monitor reaching one command for one press run it
// once. Monitors register per window: Delete is offered to every editor of
// the window, and a monitor that left its window lets every event pass.
// When the window or the application loses the keyboard, a space-bar pan
// ends and the held modifiers are forgotten.
class ImageEditorKeyboardShortcutMonitor : public QObject {
    Q_OBJECT
public:
    // Watches key events of `host`'s window.
    explicit ImageEditorKeyboardShortcutMonitor(QWidget* host);
    ~ImageEditorKeyboardShortcutMonitor() override;

    std::function<void(const ImageEditorKeyboardShortcutAction&)> perform;
    // Tells a key's command that ran out of memory; the key is used.
    std::function<void()> ranShortOfMemory;
    std::optional<ImageEditorTool> activeTool;
    bool hasPendingCrop = false;
    bool canCycleCropGuide = false;
    bool canToggleQuickMaskGrayscalePreview = false;
    bool canToggleLayerMaskRubylith = false;
    std::function<bool(QSizeF)> nudgePendingCrop;
    std::function<void(QSizeF)> nudgeSelected;
    std::function<bool(bool reverse)> selectNextCanvasHandle;
    std::function<bool(double)> moveSelectedCanvasHandleToBoundary;
    std::function<bool(const std::optional<ImageEditorKeyboardShortcutEventSignature>&)> deleteSelectedObject;
    std::function<bool()> confirmPendingCrop;
    std::function<bool()> cancelPendingCrop;
    std::function<bool()> finishPendingPenPath;
    std::function<bool()> enterSelectedGroup;
    std::function<bool()> cancelSelectedObject;
    std::function<bool()> discardPendingSmartFilterChanges;
    std::function<bool()> deleteSelectedHistory;
    std::function<bool()> canBeginSpacebarPanning;
    std::function<void(bool)> setSpacebarPanning;
    std::function<void(Qt::KeyboardModifiers)> setCanvasModifierFlags;
    std::function<void(bool)> setCapsLock;
    // The hidden buttons of the body, realised as keys of the monitor: D, X
    // and Option-X (each answers whether it ran).
    std::function<bool()> resetColors;
    std::function<bool()> swapColors;
    std::function<bool()> clearColorSamplers;
    // The other single keys (tool letters, brackets, digits, Option zoom);
    // false when their guard held them back, and the key goes on.
    std::function<bool(const ImageEditorHiddenShortcutButton&)> pressHiddenShortcutButton;

    // One key event of the window; true when it was used. Public for tests.
    bool handleKeyEvent(QKeyEvent* event);
    [[nodiscard]] bool isSpacebarPanning() const { return isSpacebarPanning_; }

    // Whether a text field or text view of the window has keyboard focus.
    [[nodiscard]] bool isTextInputFocused() const;

    // Offers a Delete to every live editor of this monitor's window, newest
    // first (each tries its canvas object, then its history selection).
    bool dispatchDelete(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature);
    // The window the monitor serves now; nothing before it is shown.
    [[nodiscard]] QWidget* attachedWindow() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool belongsToHostWindow(QObject* watched) const;
    bool routeSpacebar(QKeyEvent* event, bool textFocused);
    void reportModifiers(QKeyEvent* event);
    bool handleDeletion(QKeyEvent* event);
    // Follows the host into its current window: leaving a window resets the
    // pan and the flags and moves the registration.
    void attach(QWidget* window);
    void resetOnResign();

    QPointer<QWidget> host_;
    QPointer<QWidget> window_;
    bool isSpacebarPanning_ = false;
    bool isCapsLockOn_ = false;
};

} // namespace nilt
