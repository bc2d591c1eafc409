#include "ui/controls/ImageEditorTypedValueField.h"

#include "workspace/ImageEditorNumberDraft.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <optional>

namespace nilt {

ImageEditorTypedValueField::ImageEditorTypedValueField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setTextColor(palette().color(QPalette::WindowText));
}

void ImageEditorTypedValueField::setTextColor(const QColor& color)
{
    // A label's look until it is edited.
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }"
                                 "QLineEdit:focus { background: rgba(255, 255, 255, 20); border-radius: 3px; }")
                      .arg(color.name(QColor::HexArgb)));
}

void ImageEditorTypedValueField::setRange(double minimum, double maximum)
{
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
}

void ImageEditorTypedValueField::setShown(const QString& text, double value)
{
    shownText_ = text;
    value_ = value;
    if (!isEditing_ && this->text() != text)
        setText(text);
}

void ImageEditorTypedValueField::beginEditing()
{
    isEditing_ = true;
    setText(ImageEditorNumberDraft::format(value_ * scale_, decimals_));
    // After the click that brought the focus has placed the cursor.
    QMetaObject::invokeMethod(this, [this] {
        if (isEditing_)
            selectAll();
    }, Qt::QueuedConnection);
}

void ImageEditorTypedValueField::finishEditing(bool applies)
{
    if (!isEditing_)
        return;
    isEditing_ = false;
    const std::optional<double> typed = applies ? ImageEditorNumberDraft::parse(text(), true) : std::nullopt;
    setText(shownText_);
    if (typed && onValueTyped)
        onValueTyped(std::clamp(*typed / scale_, minimum_, maximum_));
}

void ImageEditorTypedValueField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    beginEditing();
}

void ImageEditorTypedValueField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    finishEditing(true);
}

void ImageEditorTypedValueField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishEditing(true);
        clearFocus();
        event->accept();
        return;
    case Qt::Key_Escape:
        finishEditing(false);
        clearFocus();
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

} // namespace nilt
