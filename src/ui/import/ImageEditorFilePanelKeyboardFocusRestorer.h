#pragma once

#include <QPointer>

class QWidget;

namespace nilt {

class ImageEditorView;

// Gives the editor back the keyboard after a file panel closed, so shortcuts
// reach the canvas again instead of whatever the panel left focused.
namespace ImageEditorFilePanelKeyboardFocusRestorer {

// The first editor view in `root`'s tree, depth first, `root` included.
[[nodiscard]] ImageEditorView* shortcutResponderView(QWidget* root);

// Moves the focus at once: to the window's editor view, or to the window
// itself when it has none. False without a window.
bool focusEditor(QWidget* window);

// When the application is active and `window` is visible: raises and
// activates it and focuses its editor; then tries again on the next two turns
// of the event loop, because the window system may hand activation back to
// the closing panel after this runs.
void restoreFocus(const QPointer<QWidget>& window);

} // namespace ImageEditorFilePanelKeyboardFocusRestorer

} // namespace nilt
