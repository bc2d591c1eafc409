#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace nilt {

class ImageEditorHistorySearchLineEdit;
class ImageEditorView;
struct ImageEditorLayerSearchField;

// The search row of the Layers tab: the magnifying glass, the layer search
// field bound to the window's layer search query, and a clear button shown
// while the query is not empty. Escape in the field clears the query too.
class ImageEditorLayerSearchRow : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorLayerSearchRow(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Brings the controls in step with the view model and the panel state.
    void refresh();

    [[nodiscard]] ImageEditorHistorySearchLineEdit* field() const { return field_; }
    [[nodiscard]] QToolButton* clearButton() const { return clearButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] ImageEditorLayerSearchField searchField() const;

    ImageEditorView& editorView_;
    QLabel* glyph_;
    ImageEditorHistorySearchLineEdit* field_;
    QToolButton* clearButton_;
};

} // namespace nilt
