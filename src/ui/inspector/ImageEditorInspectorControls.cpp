/*
 * Builds the small widgets the inspector's sections share, with one set of fonts, colours and
 * margins, and implements a label that cuts its text to its width. Each make function parents its
 * widget to the one passed in, so Qt deletes it with that parent, and text keys are looked up
 * through L10n once, at creation. The label keeps the whole text apart from the text it shows; a
 * new text, a new mode and a resize all end in elide(), which derives the shown text again.
 */
#include "ui/inspector/ImageEditorInspectorControls.h"

#include "platform/L10n.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorTheme.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace nilt {

QFont inspectorValueFont()
{
    // Qt 6.4 cannot switch on tabular figures, so the fixed font stands in.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(10);
    font.setWeight(QFont::Medium);
    return font;
}

// Changes one role on a copy, in every colour group, so the widget's other colours stay and the
// text role is the same when disabled. Callers pass the widget's own palette and set the result
// back.
QPalette inspectorPrimaryTextPalette(QPalette palette)
{
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::primaryText()));
    return palette;
}

QPalette inspectorSecondaryTextPalette(QPalette palette)
{
    palette.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    return palette;
}

QLabel* makeInspectorSectionTitle(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(L10n::string(key));
    label->setFont(editorSystemFont(11, QFont::Bold));
    label->setPalette(inspectorSecondaryTextPalette(label->palette()));
    return label;
}

QWidget* makeInspectorSectionDivider(QWidget* parent)
{
    return new EditorDivider(Qt::Horizontal, ImageEditorTheme::qColor(ImageEditorTheme::border(), 0.65), parent);
}

QVBoxLayout* makeInspectorColumn(QWidget* widget, int spacing)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QLabel* makeInspectorCaption(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(editorSystemFont(10, QFont::Medium));
    label->setPalette(inspectorSecondaryTextPalette(label->palette()));
    // With no minimum and an ignored size hint, a long caption is cut off instead of widening the
    // inspector. A caller that needs the whole text sets another policy afterwards.
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QWidget* makeInspectorLabelledRow(const QString& key, QWidget* control, QWidget* parent, InspectorRowControlWidth width)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* caption = makeInspectorCaption(row);
    caption->setText(L10n::string(key));
    // Undoes the caption's ignored width. The minimum below is read from the size hint, so it must
    // follow setText: measured earlier, it would be the width of an empty label.
    caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    caption->setMinimumWidth(caption->sizeHint().width());
    layout->addWidget(caption);
    control->setParent(row);
    if (width == InspectorRowControlWidth::fill) {
        layout->addWidget(control, 1);
    } else {
        layout->addStretch(1);
        layout->addWidget(control);
    }
    return row;
}

EditorButtonSurface* makeInspectorTextButton(const QString& key, const QString& identifier, QWidget* parent)
{
    auto* button = new EditorButtonSurface(EditorTextButtonStyle{}, parent);
    button->setText(L10n::string(key));
    button->setObjectName(identifier);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QCheckBox* makeInspectorCheckBox(const QString& key, const QString& identifier, QWidget* parent)
{
    auto* box = new QCheckBox(L10n::string(key), parent);
    box->setObjectName(identifier);
    box->setFocusPolicy(Qt::NoFocus);
    box->setPalette(inspectorPrimaryTextPalette(box->palette()));
    return box;
}

ImageEditorInspectorElidedLabel::ImageEditorInspectorElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ImageEditorInspectorElidedLabel::setFullText(const QString& text)
{
    if (text == fullText_ && !text.isEmpty())
        return;
    fullText_ = text;
    // Pre-wrap keeps the text's own line breaks and repeated spaces, which rich text would
    // otherwise collapse. An empty text clears the tool tip.
    setToolTip(text.isEmpty() ? QString()
                              : QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped()
                                    + QStringLiteral("</p>"));
    elide();
}

void ImageEditorInspectorElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    elideMode_ = mode;
    elide();
}

QSize ImageEditorInspectorElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ImageEditorInspectorElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

// Starts from fullText_, not from text(), which may already be cut, so a label that grows wider
// gets its characters back. Line breaks become spaces to keep one line, and a width of 0 counts as
// 1.
void ImageEditorInspectorElidedLabel::elide()
{
    QString oneLine = fullText_;
    oneLine.replace(u'\n', u' ');
    const QString elided = QFontMetrics(font()).elidedText(oneLine, elideMode_, std::max(width(), 1));
    if (text() != elided)
        setText(elided);
}

} // namespace nilt
