#pragma once

#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorPathComponentOperation.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Commands on the selected subpath of the one selected path layer. Each
// rolls back an open anchor drag first and stops there when it did; a
// change is one undo step with its history entry and status.

// One selected path layer with unlocked pixels whose selected subpath
// holds an anchor.
[[nodiscard]] bool canEditSelectedSubpath(const ImageEditorViewModel& viewModel);

// The operation of the selected subpath of a closed path; the first
// subpath has nothing to continue, so its `continuePrevious` reads as
// `exclude`.
[[nodiscard]] std::optional<ImageEditorPathComponentOperation>
selectedSubpathComponentOperation(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canSetSubpathComponentOperation(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canApplySubpathComponentOperation(const ImageEditorViewModel& viewModel,
                                                     ImageEditorPathComponentOperation operation);
void setSelectedSubpathComponentOperation(ImageEditorViewModel& viewModel, ImageEditorPathComponentOperation operation);

// Moves the subpath with its handles, as far as the canvas allows.
void moveSelectedSubpath(ImageEditorViewModel& viewModel, double dx, double dy);

// One place earlier (-1) or later (+1), its component operation with it.
[[nodiscard]] bool canReorderSelectedSubpath(const ImageEditorViewModel& viewModel, int offset);
[[nodiscard]] bool canMoveSelectedSubpathBackward(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMoveSelectedSubpathForward(const ImageEditorViewModel& viewModel);
void reorderSelectedSubpath(ImageEditorViewModel& viewModel, int offset);

// Where a copy of a canvas subpath goes: up to 8 right and down, else up to
// 8 left and up, never past the canvas edge.
[[nodiscard]] QPointF duplicateSubpathOffset(const ImageEditorViewModel& viewModel,
                                             const std::vector<ImageEditorPathAnchor>& subpath);
void duplicateSelectedSubpath(ImageEditorViewModel& viewModel);

[[nodiscard]] bool canToggleSelectedPathClosed(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canReverseSelectedSubpath(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canDeleteSelectedSubpath(const ImageEditorViewModel& viewModel);
// Opens a closed path (its fill goes) or closes an open one (a fill at the
// tool opacity, at least 0.15, when it had none). The flag is the path's.
void togglePathClosed(ImageEditorViewModel& viewModel);
// The anchor order turned round, each anchor's handles swapping roles; the
// selected anchor stays selected.
void reverseSelectedPathSubpath(ImageEditorViewModel& viewModel);
// The last subpath of a path is never deleted.
void deleteSelectedPathSubpath(ImageEditorViewModel& viewModel);

} // namespace nilt
