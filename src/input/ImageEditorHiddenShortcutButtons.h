#pragma once

#include <QSizeF>
#include <QString>
#include <Qt>

#include <optional>
#include <vector>

namespace nilt {

// The single keys of the editor that no menu lists: the tool letters (with
// Shift to step through a letter's tools), the brush size and hardness
// brackets, the opacity digits, Option zoom and the arrow nudges. Each is a
// key text with an exact modifier set: a key without modifiers does not
// fire with Shift held.
struct ImageEditorHiddenShortcutButton {
    enum class Kind { selectTool, cycleTool, brushSize, brushHardness, opacityDigit, zoomOut, zoomIn, nudge };

    Kind kind = Kind::selectTool;
    // The key as it types without modifiers ("v", "[", "1", "=", or the
    // arrow's name for the nudges).
    QString key;
    Qt::KeyboardModifiers modifiers;
    // Brush size or hardness step, or the digit.
    double amount = 0;
    QSizeF offset; // nudges only

    friend bool operator==(const ImageEditorHiddenShortcutButton&, const ImageEditorHiddenShortcutButton&) = default;

    // Every button, in the order they are laid out: the tool groups (each
    // plain, then with Shift when it has more than one tool), the brackets,
    // the digits, the zoom keys, then the arrows.
    static const std::vector<ImageEditorHiddenShortcutButton>& all();
    // The button a key press fires: `key` is a Qt key, `modifiers` the
    // press's; keypad and group bits do not count.
    static std::optional<ImageEditorHiddenShortcutButton> forKey(int key, Qt::KeyboardModifiers modifiers);
};

} // namespace nilt
