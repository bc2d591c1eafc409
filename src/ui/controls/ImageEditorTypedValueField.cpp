#include "ui/controls/ImageEditorTypedValueField.h"

#include "workspace/ImageEditorNumberDraft.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <optional>

namespace nilt {

ImageEditorTypedValueField::ImageEditorTypedValueField(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setTextColor(palette().color(QPalette::WindowText));
}

void ImageEditorTypedValueField::setTextColor(const QColor& color)
{
    // A label's look until it is edited. The style sheet's colour would hold
    // for a disabled field too, so a field that cannot change reads dimmed
    // in the same colour: still legible on the panel, plainly not at hand.
    QColor dimmed = color;
    dimmed.setAlphaF(color.alphaF() * 0.55f);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }"
                                 "QLineEdit:disabled { color: %2; }"
                                 "QLineEdit:focus { background: rgba(255, 255, 255, 20); border-radius: 3px; }")
                      .arg(color.name(QColor::HexArgb), dimmed.name(QColor::HexArgb)));
}

void ImageEditorTypedValueField::setRange(double minimum, double maximum)
{
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
}

void ImageEditorTypedValueField::setShown(const QString& text, double value)
{
    // What it shows is what it was told; measuring the text again for the
    // same value is most of a row's refresh.
    if (text == shownText_ && value == value_ && !text.isEmpty())
        return;
    // A draft still as it was begun follows a value changed elsewhere (an
    // undo, a cancelled text edit): left, it would put the old value back
    // once the field lost the focus, and stood for a value the setting no
    // longer has.
    const bool isDraftUntouched =
        isEditing_ && this->text() == ImageEditorNumberDraft::format(value_ * scale_, decimals_);
    shownText_ = text;
    value_ = value;
    setToolTip(text);
    if (!isEditing_)
        showShownText();
    else if (isDraftUntouched) {
        setText(ImageEditorNumberDraft::format(value_ * scale_, decimals_));
        selectAll();
    }
}

void ImageEditorTypedValueField::showShownText()
{
    const QMargins margins = textMargins() + contentsMargins();
    // QLineEdit keeps two points of its own either side of the text.
    const int room = width() - margins.left() - margins.right() - textPadding;
    const QString shown = fontMetrics().horizontalAdvance(shownText_) <= room
                              ? shownText_
                              : fontMetrics().elidedText(shownText_, Qt::ElideMiddle, room);
    if (text() != shown)
        setText(shown);
    setCursorPosition(0);
}

void ImageEditorTypedValueField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    if (!isEditing_)
        showShownText();
}

void ImageEditorTypedValueField::beginEditing()
{
    isEditing_ = true;
    setText(ImageEditorNumberDraft::format(value_ * scale_, decimals_));
    // After the click that brought the focus has placed the cursor.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isEditing_)
                selectAll();
        },
        Qt::QueuedConnection);
}

void ImageEditorTypedValueField::finishEditing(bool applies)
{
    if (!isEditing_)
        return;
    isEditing_ = false;
    const std::optional<double> typed = applies ? ImageEditorNumberDraft::parse(text(), true) : std::nullopt;
    showShownText();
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
