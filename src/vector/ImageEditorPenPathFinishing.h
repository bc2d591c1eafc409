#pragma once

namespace nilt {

class ImageEditorViewModel;

// Finishes a pending pen path; false when none is pending.
//
// NOTE: only the "nothing pending" answer is in place; turning pending
// anchors into a path layer arrives with the pen tool, which is also the
// only thing that places them.
bool finishPendingPenPath(ImageEditorViewModel& viewModel);
// The Delete key on a pen path being drawn: its last placed anchor goes.
// False when the path has no placed or undone anchors.
bool removeLastPendingPenAnchor(ImageEditorViewModel& viewModel);

} // namespace nilt
