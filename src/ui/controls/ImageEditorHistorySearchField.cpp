/*
 * Ties a line edit to a bound query through a coordinator that is the field's child. An edit by
 * the user goes to the coordinator, which writes the field's text to the binding; updateView()
 * carries the bound value the other way. Without focus, a query too long for the field is painted
 * here, cut with an ellipsis.
 */
#include "ui/controls/ImageEditorHistorySearchField.h"

#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "workspace/ImageEditorDarkPanelTextRole.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace nilt {

using namespace Qt::StringLiterals;

void ImageEditorHistorySearchLineEdit::paintEvent(QPaintEvent* event)
{
    const QFontMetricsF metrics(font());
    const QRect area = contentsRect().marginsRemoved(textMargins());
    // Qt scrolls a long line instead of cutting it; outside editing the
    // query is cut at its end like the other single-line dark texts.
    if (hasFocus() || text().isEmpty() || metrics.horizontalAdvance(text()) <= area.width() - 4) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The base class paints nothing in this branch, so a frame or background would be missing
    // here; configureSearchField() turns the frame off and makes the base transparent.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    // The 2 on each side match the 4 in the test above: in an area 100 wide, a text of 96 is left
    // to Qt and one of 97 is cut to fit 96.
    const QRect textRect = area.adjusted(2, 0, -2, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(text(), Qt::ElideRight, textRect.width()));
}

void ImageEditorHistorySearchField::Coordinator::controlTextDidChange(QObject* sender)
{
    if (auto* field = qobject_cast<QLineEdit*>(sender))
        text.write(field->text());
}

ImageEditorHistorySearchField::Coordinator* ImageEditorHistorySearchField::coordinator(const QLineEdit& field)
{
    // Found by name: the coordinator has no meta-object of its own, and the
    // line edit has helper children of its own.
    return static_cast<Coordinator*>(
        field.findChild<QObject*>(u"nilt-history-search-coordinator"_s, Qt::FindDirectChildrenOnly));
}

ImageEditorHistorySearchLineEdit* ImageEditorHistorySearchField::makeView(QWidget* parent) const
{
    auto* field = new ImageEditorHistorySearchLineEdit(text.value(), parent);
    auto* delegate = new Coordinator(text);
    // coordinator() finds the object by this name among the field's direct children, so it needs
    // both the name and the parent. The parent also deletes it with the field.
    delegate->setObjectName(u"nilt-history-search-coordinator"_s);
    delegate->setParent(field);
    // textEdited, not textChanged: only the user's edits go back, never the
    // updates written in code.
    QObject::connect(field, &QLineEdit::textEdited, delegate,
                     [delegate, field](const QString&) { delegate->controlTextDidChange(field); });
    ImageEditorDarkPanelControlAppearance::configureSearchField(*field, placeholder);
    return field;
}

void ImageEditorHistorySearchField::updateView(ImageEditorHistorySearchLineEdit& field) const
{
    // The connection reads the binding from the coordinator at each edit, so replacing it here is
    // enough and nothing is reconnected.
    if (Coordinator* delegate = coordinator(field))
        delegate->text = text;
    const QString bound = text.value();
    // setText() moves the cursor to the end and drops the selection and undo history, so writing
    // an equal text back would disturb someone typing in the middle of the query.
    if (field.text() != bound)
        field.setText(bound);
    ImageEditorDarkPanelControlAppearance::configureSearchField(field, placeholder);
}

namespace ImageEditorDarkPanelControlAppearance {

// Runs when the field is built and again on each updateView(), so whatever is set here must bear
// being repeated during editing.
void configureSearchField(QLineEdit& field, const QString& placeholder)
{
    const QFont f = editorSystemFont(11, QFont::Normal);
    applyDarkAppearance(field);
    QPalette palette = field.palette();
    const QColor primary = color(ImageEditorDarkPanelTextRole::primary).toQColor();
    palette.setColor(QPalette::Text, primary);
    palette.setColor(QPalette::PlaceholderText, placeholderColor());
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    field.setPalette(palette);
    field.setFont(f);
    field.setPlaceholderText(placeholder);
    field.setFrame(false);
    field.setAutoFillBackground(false);
    field.setAttribute(Qt::WA_MacShowFocusRect, false);
    field.setObjectName(u"image-editor-history-search-field"_s);
}

} // namespace ImageEditorDarkPanelControlAppearance
} // namespace nilt
