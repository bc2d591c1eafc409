#pragma once

#include <QRectF>

namespace nilt {

struct ImageEditorLayer;

// What a layer's masks do when the layer is moved by (dx, dy) canvas
// points without being redrawn (a stack relayout moves whole subtrees).
// Both act only for finite offsets that are not both 0.

// A group's masks cover the canvas, so linked ones are shifted with it:
// the raster mask within its own size (what leaves an edge is lost), the
// vector mask by the offset. Other layers and unlinked masks stay.
void moveLinkedGroupMasks(ImageEditorLayer& layer, double dx, double dy);

// A layer's masks live in its image's space, so an unlinked mask of a
// layer that is no group is shifted back by the move, scaled from
// `frameBefore` to the mask's own size, and stays put on the canvas.
void keepUnlinkedMasksInPlace(ImageEditorLayer& layer, double dx, double dy, const QRectF& frameBefore);

} // namespace nilt
