/*
 * Builds small tool buttons with a glyph as their text; the segment is the plain button made
 * checkable, so a change to the plain one reaches both.
 */
#include "ui/controls/ImageEditorGlyphButton.h"

#include <QString>
#include <QToolButton>

namespace nilt {

QToolButton* glyphButton(const QString& glyph, const QString& help, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(glyph);
    if (!help.isEmpty()) {
        button->setToolTip(help);
        button->setAccessibleName(help);
    }
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton* glyphSegmentButton(const QString& glyph, const QString& help, const QString& objectName, QWidget* parent)
{
    QToolButton* button = glyphButton(glyph, help, objectName, parent);
    // Nothing here unchecks the neighbours: a row with one choice at a time needs a button group
    // or its own handling.
    button->setCheckable(true);
    return button;
}

} // namespace nilt
