/*
 * Makes the small pictures for a layer and its masks, and paints text and alpha-masked content
 * into a caller's painter. Fill layers are rendered from their content and pixel layers fitted
 * from their image, while the remaining kinds get a drawn placeholder that does not show their
 * real pixels. The mask functions return nothing when the layer has no such mask or its image
 * cannot be made. The painting functions put back the painter state they change.
 */
#include "document/ImageEditorLayerThumbnails.h"

#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "document/adjustments/ImageEditorFillRendering.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/ClearLayerPainting.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// The placeholders are drawn in the bitmap's bottom-left, y-up space, the
// space their geometry is given in; `size` is the thumbnail's.
class Placeholder {
public:
    // Keeps a reference to the painter, so it must not outlive the drawing callback it is made in.
    Placeholder(QPainter& painter, QSizeF size) : m_painter(painter), m_size(size) {}

    void fillBackground(double gray)
    {
        m_painter.fillRect(QRectF(QPointF(0, 0), m_size), color(RGBAColor::gray(gray)));
    }

    // The whole rect inset on every side by min(w, h) × factor.
    QRectF inner(double factor) const
    {
        // The shorter side sets the inset for both directions: 40 × 30 with a factor of 0.18 gives
        // 5.4, leaving 29.2 × 19.2.
        const double inset = std::min(m_size.width(), m_size.height()) * factor;
        return QRectF(QPointF(0, 0), m_size).adjusted(inset, inset, -inset, -inset);
    }

    // Runs `draw` with y flipped, so rects and points are bottom-left based.
    template <typename Draw>
    void yUp(Draw&& draw)
    {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
        // The translation has to come before the scale. A point's y is then negated first and
        // moved down after, so with a height of 30, y = 0 lands on the bottom edge and y = 30 on
        // the top. The other order would put everything above the bitmap.
        m_painter.translate(0, m_size.height());
        m_painter.scale(1, -1);
        draw(m_painter);
        m_painter.restore();
    }

    static QColor color(const RGBAColor& c) { return c.toQColor(); }
    static QPen line(const RGBAColor& c)
    {
        QPen pen(color(c), 2);
        // Qt's default square cap would lengthen each open end by half the pen's width, 1 here.
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }
    static QPainterPath roundedRect(const QRectF& rect, double radius)
    {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    // A row's thumbnail is drawn on the window's thread, and a shape's
    // antialiased rows, a span a pixel, added up past what Qt keeps there:
    // each fill and stroke through clear bands.
    static void fill(QPainter& painter, const QPainterPath& path, const QColor& color)
    {
        // The extra unit on each side leaves room for edge pixels that antialiasing touches
        // outside the path's bounds.
        drawOverThroughClearBands(painter, path.boundingRect().adjusted(-1, -1, 1, 1),
                                  [&](QPainter& band) { band.fillPath(path, color); });
    }
    static void stroke(QPainter& painter, const QPainterPath& path, const QPen& pen)
    {
        strokeOverThroughClearBands(painter, path, pen);
    }

private:
    QPainter& m_painter;
    QSizeF m_size;
};

void drawAdjustmentPlaceholder(Placeholder& p)
{
    p.fillBackground(0.16);
    const QRectF r = p.inner(0.18);
    p.yUp([&](QPainter& painter) {
        QPainterPath oval;
        oval.addEllipse(r);
        Placeholder::fill(painter, oval, Placeholder::color({0.5, 0.67, 0.96, 1}));
        QPainterPath curve(QPointF(r.left() + 0.18 * r.width(), r.center().y()));
        // With y flipped, bottom() is the visually upper edge. The first control point lies 0.12
        // of the height above the centre and the second as far below it, so the curve bulges up on
        // the left and down on the right.
        curve.cubicTo(QPointF(r.center().x() - 1, r.bottom() - 0.38 * r.height()),
                      QPointF(r.center().x() + 1, r.top() + 0.38 * r.height()),
                      QPointF(r.right() - 0.18 * r.width(), r.center().y()));
        Placeholder::stroke(painter, curve, Placeholder::line(RGBAColor::white().withAlpha(0.86)));
    });
}

void drawFilterPlaceholder(Placeholder& p)
{
    p.fillBackground(0.15);
    const QRectF r = p.inner(0.2);
    p.yUp([&](QPainter& painter) {
        Placeholder::fill(painter, Placeholder::roundedRect(r, 5), Placeholder::color({0.62, 0.76, 0.5, 1}));
        QPainterPath plus;
        // Two separate lines in one path. The margin of 4 is fixed while the rect scales: a 40 ×
        // 40 thumbnail has a 24 × 24 rect and arms 16 long, and a rect under 8 wide would turn the
        // ends around.
        plus.moveTo(r.left() + 4, r.center().y());
        plus.lineTo(r.right() - 4, r.center().y());
        plus.moveTo(r.center().x(), r.top() + 4);
        plus.lineTo(r.center().x(), r.bottom() - 4);
        Placeholder::stroke(painter, plus, Placeholder::line(RGBAColor::white().withAlpha(0.88)));
    });
}

void drawTextPlaceholder(Placeholder& p, QPainter& painter, QSizeF size)
{
    p.fillBackground(0.15);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    // Qt takes only pixel sizes above zero, hence the floor of 1 for a tiny thumbnail. A height of
    // 40 gives 24.8, rounded to 25.
    font.setPixelSize(std::max(1, int(std::round(0.62 * size.height()))));
    const QFontMetricsF metrics(font);
    const QString letter = QStringLiteral("T");
    const QSizeF measured(metrics.horizontalAdvance(letter), metrics.height());
    // Centred: the same in either vertical direction, so no flip is needed.
    const QPointF origin(size.width() / 2 - measured.width() / 2, size.height() / 2 - measured.height() / 2);
    // Drawn on the painter directly, since yUp() would turn the letter upside down.
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Placeholder::color(RGBAColor::white().withAlpha(0.9)));
    painter.drawText(QRectF(origin, measured), Qt::AlignLeft | Qt::AlignTop, letter);
    painter.restore();
}

void drawShapePlaceholder(Placeholder& p, const ImageEditorShapeContent& content)
{
    p.fillBackground(0.15);
    const QRectF r = p.inner(0.18);
    p.yUp([&](QPainter& painter) {
        QPainterPath figure;
        // Only the ellipse has a figure of its own; every other shape kind is shown as a
        // rectangle.
        if (content.kind == ImageEditorShapeKind::ellipse)
            figure.addEllipse(r);
        else
            figure.addRect(r);
        Placeholder::fill(painter, figure, Placeholder::color(content.fillColor.withAlpha(0.86)));
        // Stroked after the fill, because the inner half of the outline lies over it.
        Placeholder::stroke(painter, figure, Placeholder::line(RGBAColor::white().withAlpha(0.9)));
    });
}

void drawSmartObjectPlaceholder(Placeholder& p)
{
    p.fillBackground(0.14);
    const QRectF r = p.inner(0.18);
    p.yUp([&](QPainter& painter) {
        Placeholder::fill(painter, Placeholder::roundedRect(r, 4), Placeholder::color({0.42, 0.66, 0.95, 1}));
        QPainterPath frame;
        // Inset by a fifth on each side, so the frame keeps 0.6 of the rect's width and height
        // whatever the thumbnail's proportions.
        frame.addRect(r.adjusted(0.2 * r.width(), 0.2 * r.height(), -0.2 * r.width(), -0.2 * r.height()));
        Placeholder::stroke(painter, frame, Placeholder::line(RGBAColor::white().withAlpha(0.9)));
    });
}

void drawGroupPlaceholder(Placeholder& p, QSizeF size)
{
    p.fillBackground(0.18);
    const double w = size.width();
    const double h = size.height();
    // At 40 × 40 the body spans y 9.2 to 29.2 and the tab 27.2 to 34.4, which is above the body
    // once y is flipped.
    const QRectF body(0.18 * w, 0.23 * h, 0.64 * w, 0.5 * h);
    // The tab overlaps the body's top edge by 2 and is filled first.
    const QRectF tab(body.left(), body.bottom() - 2, 0.42 * body.width(), 0.18 * h);
    p.yUp([&](QPainter& painter) {
        const QColor folder = Placeholder::color({0.58, 0.67, 0.78, 1});
        // Both parts share one opaque colour, so their overlap leaves no visible seam.
        Placeholder::fill(painter, Placeholder::roundedRect(tab, 3), folder);
        Placeholder::fill(painter, Placeholder::roundedRect(body, 4), folder);
    });
}

PlatformImage placeholder(const ImageEditorLayer& layer, QSizeF size)
{
    using C = ImageEditorLayerKind::Case;
    auto image = ImageEditorImageProcessing::renderedImage(size, [&](QPainter& painter, const QRectF&) {
        Placeholder p(painter, size);
        switch (layer.kind.kindCase()) {
        case C::adjustment:
            drawAdjustmentPlaceholder(p);
            break;
        case C::filter:
            drawFilterPlaceholder(p);
            break;
        case C::text:
            drawTextPlaceholder(p, painter, size);
            break;
        case C::shape:
            // The pointer is used unchecked because the switch has just established that the layer
            // is a shape.
            drawShapePlaceholder(p, layer.kind.get<ImageEditorLayerKind::Shape>()->content);
            break;
        case C::smartObject:
            drawSmartObjectPlaceholder(p);
            break;
        case C::group:
            drawGroupPlaceholder(p, size);
            break;
        // thumbnail() returns for these kinds before it asks for a placeholder, so there is
        // nothing to draw.
        case C::pixel:
        case C::solidColorFill:
        case C::patternFill:
        case C::gradientFill:
            break;
        }
    });
    // If rendering fails the caller still gets an image of the requested size, only with no pixels
    // behind it.
    if (!image)
        return PlatformImage(size, QImage());
    // Moved out explicitly, since returning the optional's value by name would copy it.
    return std::move(*image);
}

} // namespace

PlatformImage thumbnail(const ImageEditorLayer& layer, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    if (const auto* fill = layer.kind.get<ImageEditorLayerKind::SolidColorFill>())
        return renderImage(fill->content, w, h);
    if (const auto* fill = layer.kind.get<ImageEditorLayerKind::PatternFill>())
        return renderImage(fill->content, false, w, h);
    // A gradient also takes the shared foreground and background colours, so its thumbnail does
    // not depend on the layer alone.
    if (const auto* fill = layer.kind.get<ImageEditorLayerKind::GradientFill>())
        return renderImage(fill->content, w, h, fillLayerColors().foreground, fillLayerColors().background);
    if (layer.kind.isPixel())
        return aspectFitThumbnail(size.width(), size.height(), layer.image);
    return placeholder(layer, size);
}

std::optional<PlatformImage> maskThumbnail(const ImageEditorLayer& layer, QSizeF size)
{
    if (!layer.mask)
        return std::nullopt;
    // Density and feather are applied to the mask before it is scaled down, so the thumbnail shows
    // the mask as adjusted, not as stored.
    const auto adjusted =
        adjustedMaskImage(layer.maskFeatherSamplingScale, layer.maskDensity, layer.maskFeather, *layer.mask);
    if (!adjusted)
        return std::nullopt;
    return aspectFitThumbnail(size.width(), size.height(), *adjusted);
}

std::optional<PlatformImage> vectorMaskThumbnail(const ImageEditorLayer& layer, QSizeF size)
{
    if (!layer.vectorMask)
        return std::nullopt;
    // The path is made into an image at the layer image's size first and then fitted, which keeps
    // its place within the layer.
    const auto mask = layer.vectorMask->vectorMaskImage(layer.isVectorMaskInverted, layer.image.size);
    if (!mask)
        return std::nullopt;
    return aspectFitThumbnail(size.width(), size.height(), *mask);
}

void drawTextContent(QPainter& painter, const ImageEditorTextContent& content, const ImageEditorLayer& layer)
{
    // Our bitmaps are top-left based like the layout rect, so it is used as
    // is; turned text is laid out upright and drawn through its turn.
    const bool turned = content.isTurned();
    if (turned) {
        painter.save();
        // The true combines the turn with the painter's present transform; replacing it would lose
        // the caller's own offset and scale. Saving is needed only on this branch, as upright text
        // leaves the transform alone.
        painter.setTransform(content.orientation(layer.image.size), true);
    }
    content.attributedString().draw(painter, content.layoutRect(layer.image.size), content.drawingOptions());
    if (turned)
        painter.restore();
}

// Overwrites what the painter held in the content's rect, so it belongs on a surface of its own
// with an alpha channel, not over finished artwork.
void drawMaskedByAlpha(QPainter& painter, const PlatformImage& content, const PlatformImage& mask)
{
    const QRectF rect(QPointF(0, 0), content.size);
    const double height = content.size.height();
    painter.save();
    // Source replaces the pixels, transparent ones included, so nothing drawn earlier shows
    // through the content.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    ImageEditorImageProcessing::drawImage(painter, height, content, rect);
    // DestinationIn keeps the content's colour and multiplies its alpha by the mask's: 0.8 under a
    // mask of 0.5 becomes 0.4. The mask's colours play no part, and the content must already be
    // down. The mask is drawn into the content's rect whatever its own size.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    ImageEditorImageProcessing::drawImage(painter, height, mask, rect);
    painter.restore();
}

} // namespace nilt
