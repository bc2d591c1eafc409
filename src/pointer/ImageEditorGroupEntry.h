#pragma once

namespace nilt {

class ImageEditorViewModel;

// Return with the move tool goes one level into the selected group: its
// front-most visible child becomes the selection.

// The tools tab is shown, exactly one layer is selected, it is a group, and
// one of its direct children is visible in its hierarchy.
[[nodiscard]] bool canEnterSelectedGroup(const ImageEditorViewModel& viewModel);
// Selects that child and reports it in the status; false (nothing changes)
// when the group cannot be entered.
bool enterSelectedGroup(ImageEditorViewModel& viewModel);

} // namespace nilt
