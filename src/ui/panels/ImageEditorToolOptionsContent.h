#pragma once

#include <QWidget>

class QLabel;

namespace nilt {

class EditorButtonSurface;
class ImageEditorView;

// The controls of the current tool in the options bar. For now: the tool's
// name, and for the brush tools the preset rename control; each tool's own
// options join here.
class ImageEditorToolOptionsContent : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorToolOptionsContent(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Shows the selected tool's controls.
    void refresh();

private:
    ImageEditorView& editorView_;
    QLabel* toolTitle_;
    EditorButtonSurface* renamePreset_;
};

// The component library's row in the options bar, shown instead of the tool
// options while the left sidebar shows the components tab.
class ImageEditorComponentLibraryModeBar : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorComponentLibraryModeBar(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

private:
    ImageEditorView& editorView_;
    QLabel* subtitle_;
};

} // namespace nilt
