#pragma once

class QString;

namespace nilt {

class ImageEditorViewModel;

// The status line's text: the string of a string-table key, or a text made
// already. Two names, so a key is never shown as text by overload.
void setStatus(ImageEditorViewModel& viewModel, const char* key);
void setStatusText(ImageEditorViewModel& viewModel, const QString& text);

} // namespace nilt
