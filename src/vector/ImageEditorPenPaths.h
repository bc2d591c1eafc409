#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The pen path being drawn: its anchors wait in the view model (canvas
// pixels) until the path is finished into a path shape layer.

// Adds nothing without an anchor. With more than two anchors placed, an
// anchor near the first one closes the path instead; with Shift the anchor
// keeps to the 45-degree rays from the last one. A drag gives the anchor
// symmetric handles along it.
void addPenPoint(ImageEditorViewModel& viewModel, std::optional<QPointF> anchor,
                 std::optional<QSizeF> symmetricControlDrag, bool shift);
// A new path shape layer from the placed anchors, on top and selected, as
// one undo step; the pending path is emptied either way. False when nothing
// was placed.
bool finishPenPath(ImageEditorViewModel& viewModel, bool close);

} // namespace nilt
