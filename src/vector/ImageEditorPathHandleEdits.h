#pragma once

#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorPathControlRole.h"

#include <QPointF>

#include <optional>
#include <utility>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Rewriting both handles of the selected anchor of the selected path layer
// at once. Each command rolls back an open anchor drag first (and stops
// there), changes nothing when the handles would stay as they are, and
// otherwise records one undo step.

// Handles along the line between the anchor's neighbours, each a sixth of
// it long; an end of an open subpath uses itself as the missing neighbour.
void smoothSelectedPathAnchor(ImageEditorViewModel& viewModel);
// One handle mirrored onto the other side; the selected in-handle wins,
// else the out-handle, else the in-handle, else the neighbours' line.
void makeSelectedPathHandlesSymmetric(ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMakeSelectedPathHandlesSymmetric(const ImageEditorViewModel& viewModel);
// Both handles removed: a corner.
void clearSelectedPathAnchorHandles(ImageEditorViewModel& viewModel);

// The (in, out) pair the symmetric edit gives anchor `anchorIndex` of a
// canvas subpath; nothing without an offset to mirror.
[[nodiscard]] std::optional<std::pair<QPointF, QPointF>>
symmetricPathHandles(const ImageEditorViewModel& viewModel, std::size_t anchorIndex,
                     const std::vector<ImageEditorPathAnchor>& subpath, bool isClosed, ImageEditorPathControlRole role);
// The largest factor in 0...1 that keeps anchor ± factor × offset on the
// canvas.
[[nodiscard]] double symmetricHandleFitScale(const ImageEditorViewModel& viewModel, QPointF anchor, QPointF offset);

} // namespace nilt
