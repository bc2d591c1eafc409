#pragma once

namespace nilt {

class ImageEditorViewModel;

// True when exactly one layer is selected, the document's selected layer is
// a path shape and at least one of its subpaths holds an anchor: the one
// show condition the inspector's root decides itself.
[[nodiscard]] bool isSinglePathLayerSelected(const ImageEditorViewModel& viewModel);

} // namespace nilt
