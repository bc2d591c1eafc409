#pragma once

class QFileDialog;

namespace nilt {

class ImageEditorViewModel;

// Starts a file panel in its document's folder (the rule of
// NiltFilePanelFolder) and notes the folder the user accepts in as the
// document's last used. The document is `viewModel`, else the one of the
// panel's window, else of the active window; with none, the panel starts in
// Pictures or home. Call before selecting a proposed file name.
void startInDocumentFolder(QFileDialog& dialog, ImageEditorViewModel* viewModel = nullptr);

} // namespace nilt
