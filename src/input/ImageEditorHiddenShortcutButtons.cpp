/*
 * Keeps a flat table of single-key shortcuts and looks key presses up in it. The table is built
 * once, on first use, from the tool shortcut groups plus fixed rows, and is then shared read-only.
 * A lookup turns the key code into the same text the rows carry, masks the modifiers, and returns
 * a copy of the first row where both are equal. Modifier sets are compared whole, so rows may
 * share a key text as long as their sets differ.
 */
#include "input/ImageEditorHiddenShortcutButtons.h"

#include "document/ImageEditorToolShortcutGroup.h"
#include "input/ImageEditorKeyboardShortcutAction.h"

namespace nilt {
namespace {

using Button = ImageEditorHiddenShortcutButton;
using Kind = Button::Kind;

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers option = Qt::AltModifier;

Button makeButton(Kind kind, const QString& key, Qt::KeyboardModifiers modifiers, double amount = 0, QSizeF offset = {})
{
    return Button{kind, key, modifiers, amount, offset};
}

std::vector<Button> makeButtons()
{
    std::vector<Button> buttons;
    for (const ImageEditorToolShortcutGroup& group : ImageEditorToolShortcutGroup::all()) {
        const QString key(group.key);
        buttons.push_back(makeButton(Kind::selectTool, key, none));
        // A letter with a single tool gets no Shift row, so Shift with that letter finds nothing
        // in `forKey`.
        if (group.tools.size() >= 2)
            buttons.push_back(makeButton(Kind::cycleTool, key, shift));
    }
    buttons.push_back(makeButton(Kind::brushSize, QStringLiteral("["), none, -1));
    buttons.push_back(makeButton(Kind::brushSize, QStringLiteral("]"), none, 1));
    buttons.push_back(makeButton(Kind::brushHardness, QStringLiteral("["), shift, -0.25));
    buttons.push_back(makeButton(Kind::brushHardness, QStringLiteral("]"), shift, 0.25));
    for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
        buttons.push_back(makeButton(Kind::opacityDigit, QString::number(digit), none, double(digit)));
    buttons.push_back(makeButton(Kind::zoomOut, QStringLiteral("-"), option));
    // Shift-= can arrive as Qt's plus key, which `charactersIgnoringModifiers` turns back into
    // "="; the held Shift stays in the set, so it needs this row beside the plain Option one.
    buttons.push_back(makeButton(Kind::zoomIn, QStringLiteral("="), option | shift));
    buttons.push_back(makeButton(Kind::zoomIn, QStringLiteral("="), option));
    for (const Qt::KeyboardModifiers modifiers : {none, option, shift}) {
        // The same steps as `ImageEditorArrowNudge::offset`, which works them out separately, so a
        // change here has to be made there too. With Shift the step is 10 and "up" gets (0, -10).
        const double step = modifiers == none ? 1 : modifiers == option ? 5 : 10;
        buttons.push_back(makeButton(Kind::nudge, QStringLiteral("left"), modifiers, 0, QSizeF(-step, 0)));
        buttons.push_back(makeButton(Kind::nudge, QStringLiteral("right"), modifiers, 0, QSizeF(step, 0)));
        buttons.push_back(makeButton(Kind::nudge, QStringLiteral("up"), modifiers, 0, QSizeF(0, -step)));
        buttons.push_back(makeButton(Kind::nudge, QStringLiteral("down"), modifiers, 0, QSizeF(0, step)));
    }
    return buttons;
}

QString buttonKeyText(int key)
{
    // The arrow names are longer than one character, so they cannot collide with the single
    // characters the default branch gives.
    switch (key) {
    case Qt::Key_Left:
        return QStringLiteral("left");
    case Qt::Key_Right:
        return QStringLiteral("right");
    case Qt::Key_Up:
        return QStringLiteral("up");
    case Qt::Key_Down:
        return QStringLiteral("down");
    default:
        return charactersIgnoringModifiers(key);
    }
}

} // namespace

const std::vector<ImageEditorHiddenShortcutButton>& ImageEditorHiddenShortcutButton::all()
{
    static const std::vector<Button> buttons = makeButtons();
    return buttons;
}

std::optional<ImageEditorHiddenShortcutButton> ImageEditorHiddenShortcutButton::forKey(int key,
                                                                                       Qt::KeyboardModifiers modifiers)
{
    const QString text = buttonKeyText(key);
    // Keys without a text, such as Tab or F5, end here.
    if (text.isEmpty())
        return std::nullopt;
    const Qt::KeyboardModifiers set = shortcutModifierSet(modifiers);
    for (const Button& button : all()) {
        if (button.key == text && button.modifiers == set)
            return button;
    }
    return std::nullopt;
}

} // namespace nilt
