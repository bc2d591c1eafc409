#pragma once

#include "document/ImageEditorSelectionMode.h"

#include <QPointF>

namespace nilt {

class ImageEditorViewModel;

// The marquee's selection edits: one undo step and history entry each.

// The marquee shape spanned from `start` to `end` (Option from the centre,
// Shift square), combined with the current selection by `mode`. A drag
// that spans no area clears the selection in replace mode and changes
// nothing otherwise.
void createMarqueeSelection(ImageEditorViewModel& viewModel, QPointF start, QPointF end, bool option, bool shift,
                            ImageEditorSelectionMode mode);
// The selection outline moved by whole canvas pixels; nothing without an
// outline selection or for a zero move.
void moveSelection(ImageEditorViewModel& viewModel, QPointF delta);

} // namespace nilt
