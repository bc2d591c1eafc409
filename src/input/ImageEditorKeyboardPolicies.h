#pragma once

#include "input/ImageEditorKeyboardShortcutAction.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"

#include <QSizeF>
#include <QString>
#include <Qt>

#include <functional>
#include <optional>
#include <vector>

namespace nilt {

// The small key decisions the key monitor, the hidden keys and the root
// view share. Modifiers are Qt's: Command is Ctrl, Option is Alt and
// Control is Meta.

namespace ImageEditorArrowNudge {
// The nudge of an arrow key: 1 without modifiers, 10 with exactly Shift, 5
// with exactly Option; down grows y. Any other key or set gives nothing.
[[nodiscard]] std::optional<QSizeF> offset(int key, Qt::KeyboardModifiers modifiers);
} // namespace ImageEditorArrowNudge

namespace ImageEditorLiveMoveShortcutPolicy {
enum class Disposition { perform, cancelMove, ignore };
// While layers or a path anchor are being dragged only undo and redo go
// through (they roll the drag back); every other shortcut waits.
[[nodiscard]] Disposition disposition(const ImageEditorKeyboardShortcutAction& action, bool isMovingLayers,
                                      bool isPathAnchorMoveActive);
} // namespace ImageEditorLiveMoveShortcutPolicy

namespace ImageEditorDeleteKeyPolicy {
// Backspace or Delete, or a key typing DEL, BS or the forward-delete
// function character, with no command-set modifier held.
[[nodiscard]] bool isDeleteKey(int key, const QString& text, Qt::KeyboardModifiers modifiers);
} // namespace ImageEditorDeleteKeyPolicy

namespace ImageEditorPendingCropKeyPolicy {
[[nodiscard]] bool isConfirmKey(int key, Qt::KeyboardModifiers modifiers);
[[nodiscard]] bool isCancelKey(int key, Qt::KeyboardModifiers modifiers);
} // namespace ImageEditorPendingCropKeyPolicy

namespace ImageEditorSpacebarPanResetPolicy {
struct Decision {
    bool shouldStopSpacebarPanning = false;
    bool shouldClearCanvasModifierFlags = false;
    friend bool operator==(const Decision&, const Decision&) = default;
};
// When the window or the application loses the keyboard: a pan held by the
// space bar ends, and the held modifiers are forgotten.
[[nodiscard]] Decision decision(bool isSpacebarPanning);
} // namespace ImageEditorSpacebarPanResetPolicy

using ImageEditorDeleteHandler = std::function<bool(const std::optional<ImageEditorKeyboardShortcutEventSignature>&)>;

namespace ImageEditorKeyboardDeleteCommandDispatcher {
// One editor's Delete: its canvas object first, else its history selection.
bool dispatch(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature,
              const ImageEditorDeleteHandler& deleteSelectedObject, const std::function<bool()>& deleteSelectedHistory);
} // namespace ImageEditorKeyboardDeleteCommandDispatcher

namespace ImageEditorKeyboardDeleteWindowDispatcher {
// Offers a Delete to the editors of one window in the given order; the
// first that takes it ends the offer.
bool dispatch(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature,
              const std::vector<ImageEditorDeleteHandler>& handlers);
} // namespace ImageEditorKeyboardDeleteWindowDispatcher

} // namespace nilt
