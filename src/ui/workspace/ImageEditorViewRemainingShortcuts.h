#pragma once

#include "input/ImageEditorKeyboardShortcutAction.h"

namespace nilt {

class ImageEditorView;

// The shortcuts of the pixel corrections, image geometry, adjustments,
// paste into, clearing pixels, select all layers and the panel summaries:
// each through its dispatch gate where it has one.
void performRemainingShortcutAction(ImageEditorView& view, const ImageEditorKeyboardShortcutAction& action);

} // namespace nilt
