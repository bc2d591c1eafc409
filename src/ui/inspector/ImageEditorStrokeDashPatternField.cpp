/*
 * Turns a list of dash lengths into editable text and back. Lengths come in through setPattern,
 * which keeps them in pattern_ and shows them unless the user is typing. They go out when the line
 * edit loses focus: eventFilter calls commitDraft, which parses the text and hands the result to
 * onCommit. pattern_ changes only in setPattern, so the owner has to pass a committed list back
 * for it to become the current one.
 */
#include "ui/inspector/ImageEditorStrokeDashPatternField.h"

#include "platform/L10n.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/workspace/EditorFonts.h"
#include "vector/ImageEditorStrokeDashPatternText.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nilt {

ImageEditorStrokeDashPatternField::ImageEditorStrokeDashPatternField(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    QLabel* label = makeInspectorCaption(this);
    label->setText(L10n::string(QStringLiteral("imageEditor.properties.shapeStrokeDashPattern")));
    column->addWidget(label);

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("image-editor-shape-stroke-dash-pattern"));
    edit_->setPlaceholderText(L10n::string(QStringLiteral("imageEditor.properties.shapeStrokeDashPatternPlaceholder")));
    QFont font = inspectorValueFont();
    font.setPointSizeF(11);
    edit_->setFont(font);
    edit_->installEventFilter(this);
    // Return only gives the focus up; losing it reads the text.
    connect(edit_, &QLineEdit::returnPressed, edit_, [this] { edit_->clearFocus(); });
    column->addWidget(edit_);

    error_ = new QLabel(L10n::string(QStringLiteral("imageEditor.properties.shapeStrokeDashPatternInvalid")), this);
    error_->setObjectName(QStringLiteral("image-editor-shape-stroke-dash-pattern-error"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setFont(editorSystemFont(9));
    error_->setStyleSheet(QStringLiteral("color: rgb(255, 59, 48);"));
    error_->hide();
    column->addWidget(error_);
}

void ImageEditorStrokeDashPatternField::setPattern(const std::vector<double>& pattern)
{
    // Compared before pattern_ is overwritten. A change that arrives during editing is stored but
    // not shown.
    const bool changed = pattern != pattern_;
    pattern_ = pattern;
    // A pattern that did not change leaves an invalid entry on show.
    if (changed && !edit_->hasFocus())
        showPattern();
}

void ImageEditorStrokeDashPatternField::showEvent(QShowEvent* event)
{
    // Each show starts from the stored pattern, dropping an invalid entry left from before.
    showPattern();
    QWidget::showEvent(event);
}

bool ImageEditorStrokeDashPatternField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::FocusIn) {
        // Most of the inspector takes no focus, so a click there would leave
        // the field editing: any press outside it ends the editing instead.
        qApp->installEventFilter(this);
    } else if (watched == edit_ && event->type() == QEvent::FocusOut) {
        // The application-wide filter lasts only as long as the focus, so presses elsewhere aren't
        // examined when nothing is being edited.
        qApp->removeEventFilter(this);
        commitDraft();
    } else if (event->type() == QEvent::MouseButtonPress && edit_->hasFocus() && watched->isWidgetType()
               && static_cast<QWidget*>(watched)->window() == window() && watched != edit_
               && !edit_->isAncestorOf(static_cast<QWidget*>(watched))) {
        // Clearing the focus sends FocusOut at once, so the text is committed before the pressed
        // widget gets its press.
        edit_->clearFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void ImageEditorStrokeDashPatternField::showPattern()
{
    edit_->setText(ImageEditorStrokeDashPatternText::text(pattern_));
    setInvalid(false);
}

void ImageEditorStrokeDashPatternField::setInvalid(bool invalid)
{
    isInvalid_ = invalid;
    edit_->setStyleSheet(
        invalid ? QStringLiteral("QLineEdit { border: 1px solid rgb(255, 59, 48); border-radius: 4px; }") : QString());
    error_->setVisible(invalid);
}

void ImageEditorStrokeDashPatternField::commitDraft()
{
    const std::optional<std::vector<double>> lengths = ImageEditorStrokeDashPatternText::pattern(edit_->text());
    if (!lengths) {
        // The text stays as typed so that it can be corrected.
        setInvalid(true);
        return;
    }
    setInvalid(false);
    // Calling an empty std::function throws, so a field without a receiver skips this.
    if (onCommit)
        onCommit(*lengths);
    // Written from the parsed list, since pattern_ may still hold the earlier one.
    edit_->setText(ImageEditorStrokeDashPatternText::text(*lengths));
}

} // namespace nilt
