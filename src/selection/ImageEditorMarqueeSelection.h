#pragma once

#include "document/ImageEditorSelectionMode.h"

#include <QPointF>
#include <QSizeF>
#include <Qt>

#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorSelection;

// Drawing selections with the marquee and lasso tools. Each
// change is one undo step named after its selection mode.

// The marquee rectangle (or ellipse) from `start` to `end`: Option draws from
// the centre, Shift keeps it square. A replacing click (an empty rectangle)
// deselects.
void createMarqueeSelection(ImageEditorViewModel& viewModel, bool option, bool shift, ImageEditorSelectionMode mode,
                            QPointF start, QPointF end);
// The polygon through `points`, each clamped into the canvas. Fewer than
// three usable points change nothing.
void applyLassoSelection(ImageEditorViewModel& viewModel, std::vector<QPointF> points, ImageEditorSelectionMode mode);

} // namespace nilt
