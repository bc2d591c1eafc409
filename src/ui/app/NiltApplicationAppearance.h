#pragma once

namespace nilt::NiltApplicationAppearance {

// Gives the whole application the editor's dark look: the Fusion style,
// which draws from the palette alone whatever the desktop's theme, and the
// theme palette. Menus, sheets, dialogs and the About and help windows then
// match the editor. Call once, after the QApplication is made.
void apply();

} // namespace nilt::NiltApplicationAppearance
