#pragma once

class QWidget;

namespace nilt::NiltPanelHost {

// The editor window a file panel, sheet or alert opens over, window-modal:
// the active window, or the window the active prompt sits on. Right after a
// prompt closes no window is active yet (activation comes back later, from
// the window system), so the editor window active last answers then. Null
// only when no editor window exists.
[[nodiscard]] QWidget* window();

// Called by an editor window when it becomes the active one.
void noteActivated(QWidget* editorWindow);

} // namespace nilt::NiltPanelHost
