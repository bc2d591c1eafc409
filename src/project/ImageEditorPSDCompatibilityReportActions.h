#pragma once

namespace nilt {

class ImageEditorViewModel;

// The File menu's "PSD compatibility report": available while the window
// holds the report of the PSD it opened last; showing it raises the sheet's
// flag, so the sheet shows again after it was closed.
[[nodiscard]] bool canShowPSDCompatibilityReport(const ImageEditorViewModel& viewModel);
void showPSDCompatibilityReport(ImageEditorViewModel& viewModel);

} // namespace nilt
