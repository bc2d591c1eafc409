#include "ui/canvas/ImageEditorRulersOverlay.h"

#include "canvas/ImageEditorRulerGeometry.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/L10n.h"
#include "platform/LargeImageBuffer.h"
#include "platform/Numeric.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "platform/PainterRowBands.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPaintDevice>
#include <QPainterPath>
#include <QStaticText>

#include <algorithm>
#include <functional>
#include <tuple>
#include <cmath>

namespace nilt {
namespace {

namespace Ruler = ImageEditorRulerGeometry;
namespace S = ImageEditorCanvasStrokes;

QColor grey(double white, double opacity = 1.0) { return ImageEditorTheme::qColor(RGBAColor::gray(white), opacity); }

QString tickLabel(double value)
{
    return L10n::format(QStringLiteral("%lld"), static_cast<qint64>(roundHalfAwayFromZero(value)));
}

// The label's leading edge at `anchor`, its middle on the anchor's height;
// from its laid-out glyphs when `labels` keeps them.
void drawLabel(QPainter& painter, const QFontMetricsF& metrics, QPointF anchor, const QString& text,
               RulerLabels* labels)
{
    const double baseline = anchor.y() + (metrics.ascent() - metrics.descent()) / 2;
    if (!labels) {
        painter.drawText(QPointF(anchor.x(), baseline), text);
        return;
    }
    if (labels->font != painter.font()) {
        labels->laid.clear();
        labels->font = painter.font();
    }
    auto found = labels->laid.find(text);
    if (found == labels->laid.end()) {
        // A ruler shows a few dozen numbers; a zoom far in or out lays out
        // new ones, and the old go rather than pile up.
        if (labels->laid.size() >= 512)
            labels->laid.clear();
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), painter.font());
        found = labels->laid.emplace(text, std::move(laid)).first;
        ++labels->laidCount;
    }
    // A static text is placed by its top left, a line's ascent above the
    // baseline.
    painter.drawStaticText(QPointF(anchor.x(), baseline - metrics.ascent()), found->second);
}

} // namespace

void drawRulerBands(QPainter& painter, QSizeF viewSize)
{
    if (!(viewSize.width() > 0) || !(viewSize.height() > 0))
        return;
    const Ruler::Bands bands = Ruler::bands(viewSize);
    const QColor background = grey(0.29, 0.94);
    // The left band is as tall as the view. A row of it: the fill, and each
    // side of the border over up to three pixels at a fractional scale.
    paintInRowBands(painter, bands.top.united(bands.left).adjusted(-1, -1, 1, 1), 8, [&] {
        painter.fillRect(bands.top, background);
        painter.fillRect(bands.left, background);
        painter.fillRect(bands.corner, grey(0.29, 0.94 * 0.9));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(S::solid(S::white(0.24), 1));
        painter.drawRect(bands.top);
        painter.drawRect(bands.left);
    });
}

void drawRulers(QPainter& painter, QSizeF viewSize, const QRectF& r, QSizeF canvasSize)
{
    if (!(r.width() > 0) || !(r.height() > 0) || !(viewSize.width() > 0) || !(viewSize.height() > 0))
        return;
    drawRulerBands(painter, viewSize);
    drawRulerNumbers(painter, viewSize, r, canvasSize);
}

void drawRulerNumbers(QPainter& painter, QSizeF viewSize, const QRectF& r, QSizeF canvasSize, RulerLabels* labels)
{
    if (!(r.width() > 0) || !(r.height() > 0) || !(viewSize.width() > 0) || !(viewSize.height() > 0))
        return;
    const Ruler::Bands bands = Ruler::bands(viewSize);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(S::solid(S::white(0.24), 1));

    const double sx = r.width() / std::max(1.0, canvasSize.width());
    const double sy = r.height() / std::max(1.0, canvasSize.height());
    const auto toView = [&](QPointF point) { return ImageEditorCanvasGeometry::viewPoint(point, r, canvasSize); };
    const auto toImage = [&](QPointF point) { return ImageEditorCanvasGeometry::imagePoint(point, r, canvasSize); };
    const QPointF bandStart = toImage(QPointF(Ruler::thickness, Ruler::thickness));
    const QPointF bandEnd = toImage(QPointF(viewSize.width(), viewSize.height()));
    // Numbers cut at a band's end would read as other numbers.
    painter.save();
    painter.setClipRect(bands.top.united(bands.left));

    QFont font = painter.font();
    font.setPointSizeF(8);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QColor numberColor = grey(0.68);

    QPainterPath ticks;
    const double top = bands.top.bottom();
    for (const double v : Ruler::tickValues(bandStart.x(), bandEnd.x(), Ruler::step(sx))) {
        const double x = toView(QPointF(v, 0)).x();
        ticks.moveTo(x, top);
        ticks.lineTo(x, top - Ruler::tickLength);
        painter.setPen(numberColor);
        drawLabel(painter, metrics, QPointF(x + 3, bands.top.center().y() - 2), tickLabel(v), labels);
    }
    const double left = bands.left.right();
    for (const double v : Ruler::tickValues(bandStart.y(), bandEnd.y(), Ruler::step(sy))) {
        const double y = toView(QPointF(0, v)).y();
        ticks.moveTo(left, y);
        ticks.lineTo(left - Ruler::tickLength, y);
        painter.setPen(numberColor);
        drawLabel(painter, metrics, QPointF(bands.left.left() + 3, y - 2), tickLabel(v), labels);
    }
    painter.strokePath(ticks, S::solid(S::white(0.58), 1));
    painter.restore();
}

bool ImageEditorRulersOverlay::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return context.viewModel.document.get().areRulersVisible;
}

// NOTE: every repaint of the canvas draws the rulers, and their borders and
// numbers cost more than most overlays (a border as tall as the view goes
// to helper threads in the raster engine): they are drawn once per view,
// zoom and scroll into images, copied on the repaints between. The images
// hold only what the bands cover, not the view: filling a view-sized image
// was most of the canvas's first paint of a window.
void ImageEditorRulersOverlay::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const QPaintDevice* device = painter.device();
    const Look look{
        .viewSize = context.viewSize,
        .canvasRect = context.canvasRect,
        .canvasSize = context.canvasSize,
        .ratio = device ? std::max<qreal>(device->devicePixelRatioF(), 1) : 1,
        .dpiX = device ? device->logicalDpiX() : 96,
        .dpiY = device ? device->logicalDpiY() : 96,
        .font = painter.font(),
    };
    if (!(look == drawn_))
        draw(look);
    for (const Part& part : parts_)
        if (!part.target.isEmpty())
            painter.drawImage(part.target, part.image, QRectF(QPointF(), part.target.size() * look.ratio));
}

void ImageEditorRulersOverlay::draw(const Look& look)
{
    drawn_ = look;
    ++drawCount_;
    const QSize pixels = (look.viewSize * look.ratio).toSize();
    parts_[0] = parts_[1] = Part{};
    if (pixels.isEmpty())
        return;
    // The rows of the top band (and the half of its border stroked below
    // it), and below them the columns the left band's numbers may reach:
    // far out, a number is wider than the band.
    const int topRows = std::min(pixels.height(), int(std::ceil((Ruler::thickness + 2) * look.ratio)));
    const int leftReach = std::min(pixels.width(), int(std::ceil((Ruler::thickness + 96) * look.ratio)));
    const auto painted = [&](QImage& image, QPoint origin, const std::function<void(QPainter&)>& paint) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setFont(look.font);
        painter.translate(-QPointF(origin) / look.ratio);
        paint(painter);
    };
    // The bands' ground stays while the view keeps its size: a move of the
    // canvas (a scroll, a crop) draws only the numbers and ticks again over
    // a copy of it, as they were drawn over it before.
    const bool hasCanvas = look.canvasRect.width() > 0 && look.canvasRect.height() > 0;
    const Ground ground{look.viewSize, look.ratio, look.dpiX, look.dpiY};
    if (hasCanvas && !(ground == groundLook_)) {
        groundLook_ = ground;
        ++groundDrawCount_;
        for (const auto& [index, size, origin] :
             {std::tuple{0, QSize(pixels.width(), topRows), QPoint()},
              std::tuple{1, QSize(leftReach, pixels.height() - topRows), QPoint(0, topRows)}}) {
            QImage image = imageFreedApart(size, QImage::Format_ARGB32_Premultiplied);
            if (!size.isEmpty()) {
                image.setDevicePixelRatio(look.ratio);
                // Numbers measured as on the canvas itself.
                image.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
                image.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
                image.fill(Qt::transparent);
                painted(image, origin, [&](QPainter& painter) { drawRulerBands(painter, look.viewSize); });
            }
            grounds_[index] = std::move(image);
        }
    }
    const auto drawn = [&](QSize size, QPoint origin) {
        if (size.isEmpty() || !hasCanvas) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            return image;
        }
        // A left band's copy is some 300 KB, let go of at the next draw: off
        // the window's thread, as the canvas's other pictures are.
        QImage image = largeImageCopy(grounds_[origin.isNull() ? 0 : 1]);
        painted(image, origin, [&](QPainter& painter) {
            drawRulerNumbers(painter, look.viewSize, look.canvasRect, look.canvasSize, &labels_);
        });
        return image;
    };
    parts_[0].image = drawn(QSize(pixels.width(), topRows), QPoint());
    parts_[0].target = QRectF(0, 0, pixels.width() / look.ratio, topRows / look.ratio);
    const QImage left = drawn(QSize(leftReach, pixels.height() - topRows), QPoint(0, topRows));
    // Copied as wide as the numbers reach.
    int columns = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        for (int x = left.width() - 1; x >= columns; --x)
            if (qAlpha(row[x]) != 0) {
                columns = x + 1;
                break;
            }
    }
    parts_[1].image = left;
    parts_[1].target = QRectF(0, topRows / look.ratio, columns / look.ratio, left.height() / look.ratio);
}

bool ImageEditorRulersOverlay::pointerPressed(const ImageEditorCanvasPointerEvent& event,
                                              const ImageEditorCanvasOverlayContext& context)
{
    // The two hit areas never overlap: the corner between them is neither's.
    if (Ruler::leftHitArea(context.viewSize).contains(event.viewPoint))
        draggedOrientation_ = Ruler::orientationForLeftBand();
    else if (Ruler::topHitArea(context.viewSize).contains(event.viewPoint))
        draggedOrientation_ = Ruler::orientationForTopBand();
    else
        return false;
    pointerDragged(event, context);
    return true;
}

void ImageEditorRulersOverlay::pointerDragged(const ImageEditorCanvasPointerEvent& event,
                                              const ImageEditorCanvasOverlayContext& context)
{
    if (!draggedOrientation_)
        return;
    const double position =
        Ruler::guidePositionForViewPoint(*draggedOrientation_, event.viewPoint, context.canvasRect, context.canvasSize);
    context.editorView.updateState([&](ImageEditorViewState& state) {
        state.activeGuideDrag = ImageEditorGuideDrag{*draggedOrientation_, position};
    });
}

void ImageEditorRulersOverlay::pointerReleased(const ImageEditorCanvasPointerEvent& event,
                                               const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<ImageEditorGuideOrientation> orientation = std::exchange(draggedOrientation_, std::nullopt);
    context.editorView.updateState([](ImageEditorViewState& state) { state.activeGuideDrag.reset(); });
    if (!orientation || !Ruler::releasesOnCanvas(event.viewPoint, context.canvasRect))
        return;
    addGuide(context.viewModel, *orientation,
             Ruler::guidePositionForViewPoint(*orientation, event.viewPoint, context.canvasRect, context.canvasSize));
}

void ImageEditorRulersOverlay::pointerCancelled(const ImageEditorCanvasOverlayContext& context)
{
    draggedOrientation_.reset();
    context.editorView.updateState([](ImageEditorViewState& state) { state.activeGuideDrag.reset(); });
}

} // namespace nilt
