/*
 * Outlines the hovered layer or group and puts a small name tag by it. findContent gathers the
 * geometry, name and state from the view model and canvas state, and paintContent draws from that
 * content alone. The outline goes first and the tag second, so the tag lies on top where they
 * meet; both share one base colour with different opacity.
 */
#include "ui/canvas/overlays/ImageEditorMoveToolHoverOverlay.h"

#include "platform/PainterRowBands.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "workspace/ImageEditorTheme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace nilt {
namespace {

constexpr double tagPadding = 5;
constexpr double tagSpacing = 3;
constexpr double symbolSize = 8;

// Built on first call, not at static initialisation, when no application object exists yet for
// fonts to rely on.
const QFont& tagFont()
{
    static const QFont font = [] {
        QFont f;
        f.setPixelSize(10);
        f.setWeight(QFont::DemiBold);
        return f;
    }();
    return font;
}

// An empty string means no symbol, and drawNameTag then reserves no room for one.
QString symbolFor(ImageEditorMoveToolHoverSelectionIntent intent)
{
    switch (intent) {
    case ImageEditorMoveToolHoverSelectionIntent::add:
        return QStringLiteral("plus");
    case ImageEditorMoveToolHoverSelectionIntent::remove:
        return QStringLiteral("minus");
    case ImageEditorMoveToolHoverSelectionIntent::none:
        break;
    }
    return {};
}

void drawNameTag(QPainter& painter, const ImageEditorMoveToolHoverOverlayContent& content, const QColor& color)
{
    const QString symbol = symbolFor(content.intent);
    const double symbolWidth = symbol.isEmpty() ? 0 : symbolSize + tagSpacing;
    const QFontMetricsF metrics(tagFont());
    // With a symbol, 2 * 5 of padding and 8 + 3 for the symbol leave the name 21 less than the
    // maximum; without one, 10 less.
    const double maximumTextWidth =
        ImageEditorMoveToolHoverOverlayContent::tagMaximumWidth - 2 * tagPadding - symbolWidth;
    const QString name = metrics.elidedText(content.name, Qt::ElideRight, maximumTextWidth);
    // A name 40 wide with a symbol gives 10 + 11 + 40 = 61, unless the maximum is smaller.
    const double width = std::min(2 * tagPadding + symbolWidth + metrics.horizontalAdvance(name),
                                  ImageEditorMoveToolHoverOverlayContent::tagMaximumWidth);
    const double height = std::max(metrics.height(), ImageEditorMoveToolHoverOverlayContent::tagMinimumHeight);
    const QRectF tag(content.tagCenter.x() - width / 2, content.tagCenter.y() - height / 2, width, height);

    QPainterPath plate;
    plate.addRoundedRect(tag, 3, 3);
    QColor background = color;
    background.setAlphaF(0.92f);
    painter.fillPath(plate, background);

    double x = tag.left() + tagPadding;
    if (!symbol.isEmpty()) {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QPixmap pixmap = niltSymbolPixmap(symbol, QSize(int(symbolSize), int(symbolSize)), Qt::white, ratio);
        // The source rectangle is in the pixmap's own pixels, so the whole pixmap fills the 8 by 8
        // target at any device pixel ratio.
        painter.drawPixmap(QRectF(x, tag.center().y() - symbolSize / 2, symbolSize, symbolSize), pixmap,
                           QRectF(QPointF(0, 0), pixmap.size()));
        x += symbolWidth;
    }
    painter.setFont(tagFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x, tag.top(), tag.right() - tagPadding - x, tag.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
}

} // namespace

std::optional<ImageEditorMoveToolHoverOverlayContent>
ImageEditorMoveToolHoverOverlay::findContent(const ImageEditorCanvasOverlayContext& context) const
{
    return ImageEditorMoveToolHoverOverlayContent::make(context.viewModel, context.state, context.viewSize);
}

void ImageEditorMoveToolHoverOverlay::paintContent(QPainter& painter,
                                                   const ImageEditorMoveToolHoverOverlayContent& content,
                                                   const ImageEditorCanvasOverlayContext&)
{
    const QColor color =
        content.isRed ? RGBAColor::systemRed().toQColor() : ImageEditorTheme::qColor(ImageEditorTheme::accent());
    // A copy, so the stroke's opacity does not reach `color`, which the tag uses later.
    QColor stroke = color;
    stroke.setAlphaF(content.isBlocked ? 0.9f : 0.82f);
    QPen pen(stroke, 1);
    // Dash lengths count in pen widths; at width 1 this is 4 units drawn and 3 left open.
    if (content.isBlocked)
        pen.setDashPattern({4, 3});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A large layer's outline is as tall as the view. A row: each side over
    // up to three pixels.
    paintInRowBands(painter, content.outlineRect.adjusted(-1, -1, 1, 1), 8,
                    [&] { painter.drawRect(content.outlineRect); });
    if (!content.name.isEmpty())
        drawNameTag(painter, content, color);
}

} // namespace nilt
