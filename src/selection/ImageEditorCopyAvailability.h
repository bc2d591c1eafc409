#pragma once

namespace nilt {

class ImageEditorViewModel;

// Whether Copy and Cut can run: with a selection, on its pixels; without
// one, on the selected layers themselves.

// Some selected layer is a root of the selection (its enclosing group is
// not selected too).
[[nodiscard]] bool canCopySelectedLayers(const ImageEditorViewModel& viewModel);
// The selected roots can all be removed (none locked in its hierarchy), at
// least one layer stays, and no layer drag is under way.
[[nodiscard]] bool canCutSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCopy(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCut(const ImageEditorViewModel& viewModel);

} // namespace nilt
