#pragma once

namespace nilt {

class ImageEditorViewModel;

// Delete acts on a selected component object when its group may be
// deleted like any layer; never while a layer drag is under way.
[[nodiscard]] bool canDeleteSelectedCanvasObject(const ImageEditorViewModel& viewModel);

} // namespace nilt
