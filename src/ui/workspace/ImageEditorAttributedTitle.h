#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace nilt {

// One line of styled text: the text with its colour, font and how it is cut
// when it does not fit.
struct ImageEditorAttributedTitle {
    QString text;
    QColor foreground;
    QFont font;
    // ElideNone draws the whole line whatever the width.
    Qt::TextElideMode elide = Qt::ElideRight;

    // Measured as one line; an empty text measures 0 x 0.
    [[nodiscard]] QSizeF size() const;
    // Draws the line into `rect`, from its top-left corner, cut to the width.
    void draw(QPainter& painter, const QRectF& rect) const;
};

} // namespace nilt
