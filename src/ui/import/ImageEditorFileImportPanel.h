#pragma once

class QWidget;

namespace nilt {

class ImageEditorView;

// The open panel for files to place as new layers, shared by File > Import
// and the layers panel's import button. Non-modal; the chosen files become
// layers around the canvas centre, a single Figma link file opens the link
// import instead, and anything unreadable reports in the status line. A
// window closed while the panel is up imports nothing. Chosen or cancelled,
// the editor gets the keyboard back.
void presentFileImportPanel(ImageEditorView& view, QWidget* parent);

} // namespace nilt
