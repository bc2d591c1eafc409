#pragma once

class QWidget;

namespace nilt {

class ImageEditorView;

// The open panel for files to place as new layers, shared by File > Import
// and the layers panel's import button. Non-modal; the chosen files become
// layers centred in the visible canvas, a single Figma link file opens the
// link import instead, and anything unreadable reports in the status line.
// A window closed while the panel is up imports nothing.
void presentFileImportPanel(ImageEditorView& view, QWidget* parent);

} // namespace nilt
