/*
 * Paints a flat rounded button whose size, font and colours come from its style. The style and a
 * hover flag are the widget's own state; the pressed and enabled states come from QAbstractButton.
 * Changes to the style or the flag schedule a repaint, and the paint handler works the colours out
 * afresh. The size hint and the paint handler each measure icon, gap and text, so their sums have
 * to agree.
 */
#include "ui/workspace/EditorButtonSurface.h"

#include "platform/PainterRowBands.h"
#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorTheme.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace nilt {

void paintEditorButtonSurface(QPainter& painter, const QRectF& bounds, const QColor& fill, const QColor& border,
                              double cornerRadius, double borderWidth)
{
    QPainterPath surface;
    surface.addRoundedRect(bounds, cornerRadius, cornerRadius);
    // A stroke is centred on its path, so the path moves in by half the width: a border of 1 is
    // inset by 0.5 and covers exactly the outermost unit. The radius shrinks equally to keep both
    // curves concentric.
    const double inset = borderWidth / 2;
    QPainterPath edge;
    edge.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);
    const QPen pen(border, borderWidth);
    // In row bands, each row of the rounded corners a span every few pixels:
    // a tall button at a high pixel ratio held more than Qt keeps on the
    // window's thread. A row between the corners holds the fill and an
    // antialiased edge each side.
    paintRoundedInRowBands(painter, bounds.adjusted(-1, -1, 1, 1), cornerRadius, 6, [&](const RoundedRowBand&) {
        // The band argument is ignored and the whole shape is issued each time, so confining the
        // drawing to one band is left to the helper.
        painter.fillPath(surface, fill);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(edge);
    });
    // The painter goes back to the caller with the border pen and no brush, so text drawn next
    // needs its own pen.
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

EditorButtonSurface::EditorButtonSurface(EditorButtonStyle style, QWidget* parent)
    : QAbstractButton(parent),
      style_(style)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setIconSize(QSize(16, 16));
    applyLabelTreatment();
}

void EditorButtonSurface::setButtonStyle(EditorButtonStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    applyLabelTreatment();
    update();
}

void EditorButtonSurface::applyLabelTreatment()
{
    // The font must be set before the geometry update, because the size hint measures with it. The
    // casts truncate: a size of 11.5 would give 11.
    if (const auto treatment = EditorButtonStyles::labelTreatment(style_)) {
        setFont(editorSystemFont(int(treatment->fontSize), treatment->fontWeight));
        setFixedHeight(int(treatment->height));
    }
    updateGeometry();
}

QColor EditorButtonSurface::currentBackground() const
{
    const EditorButtonSurfaceColors colors = EditorButtonStyles::surfaceColors(style_);
    return ImageEditorTheme::qColor(EditorButtonStyles::background(colors, isDown(), isHovered_));
}

// With a 16 wide icon, text 40 wide and padding 8, the width is 16 + 6 + 40 + 2 * 8 = 78. Rounding
// up keeps a fractional text width from being elided.
QSize EditorButtonSurface::sizeHint() const
{
    const auto treatment = EditorButtonStyles::labelTreatment(style_);
    const double padding = treatment ? treatment->horizontalPadding : 0;
    double width = 0;
    double height = treatment ? treatment->height : 0;
    if (!icon().isNull()) {
        width += iconSize().width();
        height = std::max<double>(height, iconSize().height());
    }
    if (!text().isEmpty()) {
        const QFontMetricsF metrics(font());
        // This 6 has to match the gap used when painting, or the label no longer fits the hinted
        // width.
        width += (icon().isNull() ? 0 : 6) + metrics.horizontalAdvance(text());
        height = std::max(height, metrics.height());
    }
    return {int(std::ceil(width + 2 * padding)), int(std::ceil(height))};
}

QSize EditorButtonSurface::minimumSizeHint() const { return sizeHint(); }

void EditorButtonSurface::paintEvent(QPaintEvent*)
{
    const EditorButtonSurfaceColors colors = EditorButtonStyles::surfaceColors(style_);
    // Disabling fades only the icon and text, to 0.4; the border colour does not depend on it.
    const QColor foreground = ImageEditorTheme::qColor(colors.foreground, isEnabled() ? 1.0 : 0.4);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF bounds = QRectF(rect());
    paintEditorButtonSurface(painter, bounds, currentBackground(), ImageEditorTheme::qColor(colors.border),
                             EditorButtonStyles::cornerRadius, EditorButtonStyles::borderWidth);

    // The label: an icon (tinted like a template symbol) and/or a line of
    // text, centred together.
    const QFontMetricsF metrics(font());
    const double textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const double iconWidth = icon().isNull() ? 0 : iconSize().width();
    const double gap = (iconWidth > 0 && textWidth > 0) ? 6 : 0;
    // In a button 100 wide, an icon of 16, the gap of 6 and text of 40 make 62, so the icon starts
    // at 50 - 31 = 19 and the text at 41. Padding is not needed here, being whatever room is left
    // over.
    double x = bounds.center().x() - (iconWidth + gap + textWidth) / 2;
    if (iconWidth > 0) {
        const qreal ratio = devicePixelRatioF();
        QPixmap pixmap = icon().pixmap(iconSize(), ratio);
        if (!pixmap.isNull()) {
            QPainter tint(&pixmap);
            // SourceIn keeps the icon's alpha as a mask and replaces its colours with the
            // foreground, whose own alpha carries the disabled fade.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(pixmap.rect(), foreground);
            // Painting on the pixmap has to finish before it can be drawn as a source.
            tint.end();
            // The pixmap's size is in device pixels: 32 at ratio 2 is 16 logical. An icon may also
            // return less than was asked for, hence the centring within its slot.
            const QSizeF logical = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
            painter.drawPixmap(QPointF(std::round(x + (iconWidth - logical.width()) / 2),
                                       std::round(bounds.center().y() - logical.height() / 2)),
                               pixmap);
        }
        // Advances even when the pixmap was null, so the text keeps its place.
        x += iconWidth + gap;
    }
    if (textWidth > 0) {
        painter.setPen(foreground);
        painter.setFont(font());
        // The point given to drawText is the baseline: with a centre of 15, a text height of 14
        // and an ascent of 11, it is 15 - 7 + 11 = 19.
        const double baseline = bounds.center().y() - metrics.height() / 2 + metrics.ascent();
        const double room = bounds.right() - x;
        painter.drawText(QPointF(x, baseline), metrics.elidedText(text(), Qt::ElideRight, std::max(room, 0.0)));
    }
}

void EditorButtonSurface::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // The flag feeds currentBackground(), so the repaint must follow its change.
    isHovered_ = true;
    update();
}

void EditorButtonSurface::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    isHovered_ = false;
    update();
}

// QAbstractButton asks this on press, move and release, so a release outside the rectangle does
// not click.
bool EditorButtonSurface::hitButton(const QPoint& pos) const
{
    // The whole rounded rectangle takes the click.
    return rect().contains(pos);
}

} // namespace nilt
