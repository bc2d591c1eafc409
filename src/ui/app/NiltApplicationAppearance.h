#pragma once

class QIcon;

namespace nilt::NiltApplicationAppearance {

// Gives the whole application the editor's dark look: the Fusion style,
// which draws from the palette alone whatever the desktop's theme, and the
// theme palette. Menus, sheets, dialogs and the About and help windows then
// match the editor. Every window shows the application icon, the one the
// desktop entry names. Call once, after the QApplication is made.
void apply();

// The application icon, drawn from the same file the desktop installs.
[[nodiscard]] QIcon applicationIcon();

} // namespace nilt::NiltApplicationAppearance
