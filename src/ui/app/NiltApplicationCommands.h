#pragma once

namespace nilt {

// The application-wide commands of an editor window's menus. The running
// application (glentorApp, whose file defines them) carries them out; with
// no application, as when a test builds a window alone, they do nothing.
// Declared apart so that the window need not include the application that
// creates its windows.

// A new editor window of the scene, shown.
void openNewEditorWindow();
// Asks whether the application may quit and ends the run when it may.
void requestApplicationQuit();

} // namespace nilt
