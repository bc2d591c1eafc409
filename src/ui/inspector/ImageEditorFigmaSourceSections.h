#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace nilt {

class EditorButtonSurface;
class ImageEditorFigmaSizeConstraintsBlock;
class ImageEditorInspectorElidedLabel;
class ImageEditorView;

// The Figma variables bound to the selected layers, one row per binding
// with a button that copies its variable id, and a button that copies them
// all. Hidden, with its divider, when the selection has no bindings.
class ImageEditorFigmaVariablesSection : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorFigmaVariablesSection(ImageEditorView& view, QWidget* parent = nullptr);
    void refreshFromViewModel();

private:
    ImageEditorView& view_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    // The binding ids the rows were built for.
    std::vector<QString> shownIDs_;
};

// The Figma node the selected layer came from: copy and link buttons, its
// node type, component role and id, and its size constraints. Shown while
// the layer has a source id, even an empty one.
class ImageEditorFigmaSourceSection : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorFigmaSourceSection(ImageEditorView& view, QWidget* parent = nullptr);
    void refreshFromViewModel();

    [[nodiscard]] ImageEditorFigmaSizeConstraintsBlock* sizeConstraints() const { return sizeConstraints_; }

private:
    ImageEditorView& view_;
    EditorButtonSurface* openURL_;
    EditorButtonSurface* copyURL_;
    QLabel* nodeType_;
    QWidget* roleLine_;
    QLabel* role_;
    ImageEditorInspectorElidedLabel* sourceID_;
    ImageEditorFigmaSizeConstraintsBlock* sizeConstraints_;
};

} // namespace nilt
