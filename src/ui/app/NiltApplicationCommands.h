#pragma once

#include <functional>

namespace nilt {

// The application-wide commands of an editor window's menus. The running
// application installs what they do for as long as it lives; with none, as
// when a test builds a window alone, they do nothing. The window reaches
// them only through here, so it never includes the application that
// creates its windows.
struct NiltApplicationCommands {
    // A new editor window of the scene, shown.
    std::function<void()> openNewWindow;
    // Asks whether the application may quit and ends the run when it may.
    std::function<void()> requestQuit;

    // The process's commands, empty until an application installs them.
    static NiltApplicationCommands& shared();
};

// The menu items' calls: each runs the installed command, if there is one.
void openNewEditorWindow();
void requestApplicationQuit();

} // namespace nilt
