/*
 * Draws small vector impressions of the component kinds from theme tokens, using a few shared
 * helpers for colours, rounded shapes, symbols and centring. The thumbnail painter picks a recipe
 * by kind. The drag preview paints that same thumbnail and lays a dashed outline over it, and the
 * pixmap function runs the preview on a transparent image of its own. The helpers leave their pen
 * and brush set on the painter, so both public painters save its state first and restore it at the
 * end.
 */
#include "ui/components/NiltComponentThumbnail.h"

#include "ui/icons/NiltSymbolIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace nilt {
namespace {

using Kind = NiltComponentKind;

// The opacity multiplies the token's own alpha instead of replacing it: a token at alpha 0.8 drawn
// at 0.55 ends up at 0.44.
QColor color(const RGBAColor& c, double opacity = 1.0)
{
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha * opacity));
}

// Cap, join and miter limit are set explicitly because QPen otherwise starts with square caps and
// bevel joins.
QPen outline(const QColor& c)
{
    QPen pen(c, 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// The size is taken as given and not limited to the frame, so a fixed-size shape spills over a
// frame smaller than itself.
QRectF centred(const QRectF& frame, double width, double height)
{
    return {frame.center().x() - width / 2, frame.center().y() - height / 2, width, height};
}

void roundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                 std::optional<QColor> stroke = std::nullopt)
{
    // Brush and pen are both set on every call. Without the explicit NoPen, a shape with no stroke
    // would take the outline of whatever was drawn before it.
    painter.setBrush(fill);
    painter.setPen(stroke ? outline(*stroke) : Qt::NoPen);
    painter.drawRoundedRect(rect, radius, radius);
}

void capsule(QPainter& painter, const QRectF& rect, const QColor& fill, std::optional<QColor> stroke = std::nullopt)
{
    // Half the shorter side gives fully round ends whichever way the shape lies: a 30 by 3 bar
    // gets a radius of 1.5.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    roundedRect(painter, rect, radius, fill, stroke);
}

void symbol(QPainter& painter, const QRectF& frame, QStringView name, double side, const QColor& tint)
{
    // The pixmap needs whole points, so a fractional side is rounded up, while the position is
    // still centred on the exact side. The device's pixel ratio is passed on to keep the symbol
    // sharp on dense screens.
    const QSize size(int(std::ceil(side)), int(std::ceil(side)));
    const QPixmap pixmap =
        niltSymbolPixmap(name, size, tint, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    painter.drawPixmap(centred(frame, side, side).topLeft(), pixmap);
}

// Three short bars in a row: the navigation kinds' items.
void bars(QPainter& painter, const QRectF& frame, bool leading, const NiltComponentThemeTokens& tokens)
{
    // One 24-point bar, two of 14 and two gaps of 6 make 64, which is needed only to centre the
    // row. The steps of 30 and 20 below are a bar plus its gap.
    const double width = 24 + 6 + 14 + 6 + 14;
    const QRectF inner = frame.adjusted(7, 7, -7, -7);
    double x = leading ? inner.left() : inner.center().x() - width / 2;
    const double y = inner.center().y() - 2;
    capsule(painter, QRectF(x, y, 24, 4), color(tokens.accent));
    x += 30;
    capsule(painter, QRectF(x, y, 14, 4), color(tokens.secondaryText, 0.55));
    x += 20;
    capsule(painter, QRectF(x, y, 14, 4), color(tokens.secondaryText, 0.55));
}

} // namespace

// The switch has no default, so a kind added without a case here paints nothing.
void paintComponentThumbnail(QPainter& painter, const QRectF& frame, NiltComponentKind kind,
                             const NiltComponentThemeTokens& tokens)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = componentThumbnailCornerRadius(tokens.cornerRadius);
    switch (kind) {
    case Kind::button:
    case Kind::secondaryButton:
    case Kind::ghostButton: {
        const bool filled = kind == Kind::button;
        // The ghost button shares the secondary button's surface fill and differs only in its
        // invisible stroke.
        const QColor stroke = kind == Kind::ghostButton ? QColor(Qt::transparent) : color(tokens.accentBorder);
        roundedRect(painter, frame, r, color(filled ? tokens.accent : tokens.surface), stroke);
        capsule(painter, centred(frame, 30, 3), color(filled ? tokens.onAccent : tokens.primaryText));
        break;
    }
    case Kind::iconButton:
        roundedRect(painter, centred(frame, 30, 30), r, color(tokens.accent));
        symbol(painter, frame, u"plus", 11, color(tokens.onAccent));
        break;
    case Kind::input:
    case Kind::searchInput:
    case Kind::textArea:
    case Kind::selectInput: {
        roundedRect(painter, frame, r, color(tokens.surface), color(tokens.border));
        const QRectF row = frame.adjusted(8, 8, -8, -8);
        double x = row.left();
        if (kind == Kind::searchInput) {
            symbol(painter, QRectF(x, row.top(), 8, row.height()), u"magnifyingglass", 8, color(tokens.secondaryText));
            x += 8 + 5;
        }
        capsule(painter, QRectF(x, row.center().y() - 1.5, 34, 3), color(tokens.secondaryText, 0.72));
        if (kind == Kind::selectInput)
            symbol(painter, QRectF(row.right() - 7, row.top(), 7, row.height()), u"chevron.down", 7,
                   color(tokens.secondaryText));
        break;
    }
    case Kind::toggle: {
        const QRectF track = centred(frame, 42, 22);
        capsule(painter, track, color(tokens.accent));
        // The capsule call has already switched the pen off, so the knob is drawn without an
        // outline. Shifted 9 to the right, the 17-point knob ends 17.5 from the centre, 3.5 short
        // of the track's edge at 21.
        painter.setBrush(color(tokens.onAccent));
        painter.drawEllipse(centred(track.translated(9, 0), 17, 17));
        break;
    }
    case Kind::checkbox: {
        // Box, gap and label bar are centred as one 52-point group, so the box itself sits left of
        // the middle.
        const double width = 18 + 6 + 28;
        const QRectF box(frame.center().x() - width / 2, frame.center().y() - 9, 18, 18);
        roundedRect(painter, box, 3, color(tokens.accent));
        symbol(painter, box, u"checkmark", 8, color(tokens.onAccent));
        capsule(painter, QRectF(box.right() + 6, frame.center().y() - 1.5, 28, 3), color(tokens.primaryText));
        break;
    }
    case Kind::tag:
    case Kind::badge:
        capsule(painter, centred(frame, kind == Kind::tag ? 58 : 30, 24), color(tokens.subtleSurface),
                color(tokens.border));
        break;
    case Kind::listRow:
    case Kind::topNavigation:
    case Kind::sideNavigation:
    case Kind::tabBar:
        roundedRect(painter, frame, r, color(tokens.surface));
        bars(painter, frame, kind == Kind::sideNavigation, tokens);
        break;
    case Kind::carouselCard:
    case Kind::emptyState:
    case Kind::card: {
        roundedRect(painter, frame, r, color(tokens.surface), color(tokens.border));
        const QRectF column = frame.adjusted(6, 6, -6, -6);
        // The strip's height pushes the text bars down. Measured from the frame's top, they start
        // at 17 and 24 for a card, and at 26 and 33 for a carousel card with its 16-point strip.
        const double strip = kind == Kind::carouselCard ? 16 : 7;
        roundedRect(painter, QRectF(column.left(), column.top(), column.width(), strip), 2, color(tokens.accent, 0.65));
        double y = column.top() + strip + 4;
        capsule(painter, QRectF(column.left(), y, 34, 3), color(tokens.primaryText));
        y += 3 + 4;
        capsule(painter, QRectF(column.left(), y, 48, 3), color(tokens.secondaryText));
        break;
    }
    case Kind::image: {
        QLinearGradient gradient(frame.topLeft(), frame.bottomRight());
        gradient.setColorAt(0, color(tokens.accent));
        gradient.setColorAt(1, color(tokens.subtleSurface));
        // Drawn directly because the rounded rectangle helper takes a plain colour, not a gradient
        // brush.
        painter.setBrush(gradient);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(frame, r, r);
        symbol(painter, frame, u"photo", 16, color(tokens.onAccent));
        break;
    }
    case Kind::avatar: {
        const QRectF circle = centred(frame, 34, 34);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(tokens.accent));
        painter.drawEllipse(circle);
        // A head and shoulders in the accent's text colour.
        painter.setBrush(color(tokens.onAccent));
        painter.drawEllipse(centred(circle.translated(0, -5), 11, 11));
        QPainterPath shoulders;
        const QRectF body = centred(circle.translated(0, 10), 20, 14);
        shoulders.moveTo(body.left(), body.bottom() - 4);
        // Starts at the left end of the ellipse and sweeps clockwise over its top to the right
        // end, giving the upper half. The path is joined to the arc's start by a straight line.
        shoulders.arcTo(body, 180, -180);
        shoulders.closeSubpath();
        // This clip stays on the painter until the restore after the switch, which brings back the
        // caller's own clip.
        painter.setClipRegion(QRegion(circle.toAlignedRect(), QRegion::Ellipse));
        painter.drawPath(shoulders);
        break;
    }
    case Kind::icon:
        symbol(painter, frame, u"sparkles", 25, color(tokens.accent));
        break;
    }
    painter.restore();
}

void paintComponentDragPreview(QPainter& painter, const QRectF& frame, NiltComponentKind kind,
                               const NiltComponentThemeTokens& tokens)
{
    // Painted first so the dashes lie on top. It restores the painter itself, so the hint and pen
    // have to be set again here.
    paintComponentThumbnail(painter, frame, kind, tokens);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgbF(0.56f, 0.56f, 0.58f, 0.74f), 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Dash lengths count in pen widths, so with a 1-point pen this is 5 points on and 4 off. A
    // wider pen would stretch the pattern too.
    pen.setDashPattern({5, 4});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width inwards, so the whole line falls inside the frame and is not cut off at
    // the pixmap's edge.
    const QRectF shape = frame.adjusted(0.5, 0.5, -0.5, -0.5);
    switch (kind) {
    case Kind::toggle:
    case Kind::tag: {
        const double radius = std::min(shape.width(), shape.height()) / 2;
        painter.drawRoundedRect(shape, radius, radius);
        break;
    }
    case Kind::badge:
    case Kind::avatar: {
        // The largest circle that fits, centred: a 72 by 48 frame leaves 71 by 47 after the inset,
        // so the circle is 47 across.
        const double side = std::min(shape.width(), shape.height());
        painter.drawEllipse(centred(shape, side, side));
        break;
    }
    default:
        // A fixed radius, unlike the thumbnail's corners, which follow the theme.
        painter.drawRoundedRect(shape, 6, 6);
        break;
    }
    painter.restore();
}

QPixmap componentDragPreviewPixmap(NiltComponentKind kind, const NiltComponentThemeTokens& tokens, QSizeF displaySize,
                                   qreal devicePixelRatio)
{
    // Rounded up so a fractional size is not cropped, and at least 1 so that an empty size still
    // gives a pixmap that can be painted on.
    const QSize size(std::max(1, int(std::ceil(displaySize.width()))),
                     std::max(1, int(std::ceil(displaySize.height()))));
    QPixmap pixmap(size * devicePixelRatio);
    // Must be set before the painter is opened, so that drawing is in points: a 101-point width at
    // ratio 2 has 202 pixels but is still painted as 101.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, so it is cleared before anything translucent is
    // drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintComponentDragPreview(painter, QRectF(QPointF(0, 0), displaySize), kind, tokens);
    return pixmap;
}

} // namespace nilt
