#pragma once

namespace nilt {

class ImageEditorViewModel;

// Finishes a pending pen path open (Return); false when none is pending.
bool finishPendingPenPath(ImageEditorViewModel& viewModel);
// The Delete key on a pen path being drawn: its last placed anchor goes
// (to the redo list), never one of the anchors a continuation started
// with. False when the path has no placed or undone anchors.
bool removeLastPendingPenAnchor(ImageEditorViewModel& viewModel);

} // namespace nilt
