#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>
#include <QWidget>

#include <optional>

class QPlainTextEdit;
class QToolButton;

namespace nilt {

class ImageEditorView;

// Closing the in-canvas text edit. Cancel leaves the document alone (the
// typed text stays in the text tool until the next new edit); commit adds a
// text layer at the editing origin, or re-texts the layer being edited, and
// closes the edit either way.
void cancelCanvasTextEditing(ImageEditorView& view);
void commitCanvasTextEditing(ImageEditorView& view);

// Opening an in-canvas text edit. Each commits an edit still open first.
// A click: the text layer under `point` (within `tolerance` document pixels,
// passing over `skippedLayerID`) when there is one, else new point text
// there. The editor takes the keyboard one event-loop turn later, once it
// is on screen.
void beginCanvasTextEditingAtPoint(ImageEditorView& view, const std::optional<QUuid>& skippedLayerID, QPointF point,
                                   double tolerance);
// The text-tool click of the canvas drag: as above with the canvas's hit
// tolerance for the view size.
void beginCanvasPointText(ImageEditorView& view, QPointF point, QSizeF viewSize);
// A text-tool drag that spans a box: new paragraph text over `rect`.
void beginCanvasTextBox(ImageEditorView& view, const QRectF& rect);
// Edits the single selected text layer in place; false when the selection
// is not one text layer.
bool beginEditingSelectedTextLayer(ImageEditorView& view);

// The text editor placed on the canvas at the editing origin: a multi-line
// field bound to the text tool's text, drawn at the canvas's scale, with a
// cancel and a commit button below it. Escape cancels, Ctrl+Return commits.
class ImageEditorCanvasTextEditor : public QWidget {
public:
    ImageEditorCanvasTextEditor(ImageEditorView& view, QWidget* parent = nullptr);

    // Sizes the field and its font for the display scale (view points per
    // document pixel) and re-reads the bound values; a value the field
    // already shows is not written, so typing and the cursor survive.
    void configure(double displayScale, QSizeF boxSize);

    [[nodiscard]] QPlainTextEdit* textField() const { return field_; }
    [[nodiscard]] QToolButton* cancelButton() const { return cancel_; }
    [[nodiscard]] QToolButton* commitButton() const { return commit_; }

    static constexpr double rowSpacing = 4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QSize fittedFieldSize(QSizeF boxSize, bool isBoxText) const;

    ImageEditorView& view_;
    QPlainTextEdit* field_ = nullptr;
    QToolButton* cancel_ = nullptr;
    QToolButton* commit_ = nullptr;
};

} // namespace nilt
