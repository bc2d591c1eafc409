#pragma once

#include <QKeySequence>

#include <array>

namespace nilt {

// Commands whose usual keys the Linux desktop takes before any window sees
// them (Ctrl+Alt+Backspace ends the X session where enabled, Ctrl+Alt+L
// locks the screen). Each gets a free sequence, kept here so the menus and
// the help list the same ones.
enum class NiltDesktopShortcut { fillSelectionFromHistory, exportLayers };

struct NiltDesktopShortcutSubstitute {
    NiltDesktopShortcut command;
    const char* titleKey;
    QKeyCombination usual;
    QKeyCombination substitute;
};

inline constexpr std::array<NiltDesktopShortcutSubstitute, 2> niltDesktopShortcutSubstitutes{{
    {NiltDesktopShortcut::fillSelectionFromHistory, "imageEditor.action.fillSelectionHistory",
     Qt::CTRL | Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::ALT | Qt::Key_Y},
    {NiltDesktopShortcut::exportLayers, "imageEditor.action.exportLayers", Qt::CTRL | Qt::ALT | Qt::Key_L,
     Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_X},
}};

[[nodiscard]] inline QKeySequence desktopFreeShortcut(NiltDesktopShortcut command)
{
    for (const NiltDesktopShortcutSubstitute& entry : niltDesktopShortcutSubstitutes) {
        if (entry.command == command)
            return QKeySequence(entry.substitute);
    }
    return {};
}

} // namespace nilt
