#include "ui/canvas/ImageEditorCanvasBaseLayers.h"

#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "canvas/ImageEditorColorSamplerMarkerContent.h"
#include "canvas/ImageEditorDeliveryObjectDrag.h"
#include "canvas/ImageEditorDocumentGridGeometry.h"
#include "canvas/ImageEditorLayerMovePreview.h"
#include "canvas/ImageEditorGuidesOverlayGeometry.h"
#include "canvas/ImageEditorRulerGeometry.h"
#include "canvas/ImageEditorSpacingGuideLabelLayout.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/export/ImageEditorSliceExportSync.h"
#include "editor/pointer/ImageEditorSpacingGuideText.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "input/ImageEditorCanvasGestureState.h"
#include "pixels/GaussianBlur.h"
#include "pointer/ImageEditorObjectDistanceMeasurement.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "canvas/ImageEditorCanvasDisplayImage.h"
#include "canvas/ImageEditorCanvasOpenedDisplay.h"
#include "platform/ClearLayerPainting.h"
#include "platform/LargeImageBuffer.h"
#include "platform/PainterRowBands.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"
#include "ui/canvas/overlays/ImageEditorOverlayDrawing.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewGeometry.h"
#include "workspace/state/ImageEditorDeliveryDrag.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace nilt {
namespace {

namespace S = ImageEditorCanvasStrokes;

QColor grey(double white, double opacity = 1.0) { return ImageEditorTheme::qColor(RGBAColor::gray(white), opacity); }

QRectF viewBounds(const ImageEditorCanvasOverlayContext& context) { return QRectF(QPointF(0, 0), context.viewSize); }

qreal devicePixelRatio(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return device ? std::max<qreal>(device->devicePixelRatioF(), 1) : 1;
}

} // namespace

// --- document image -----------------------------------------------------------

void ImageEditorCanvasDocumentImageLayer::paintCheckerboard(QPainter& painter, const QRectF& rect, const QRectF& view,
                                                            qreal ratio)
{
    if (!(rect.height() > 0) || !(rect.width() > 0))
        return;
    const QRectF visible = rect.intersected(view);
    if (visible.isEmpty())
        return;
    if (checkerTile_.isNull() || checkerTileRatio_ != ratio) {
        const double side = ImageEditorCanvasDisplayGeometry::checkerboardSquareSide;
        const int pixels = int(std::ceil(2 * side * ratio));
        QPixmap tile(pixels, pixels);
        tile.setDevicePixelRatio(ratio);
        tile.fill(grey(0.94));
        QPainter tilePainter(&tile);
        tilePainter.fillRect(QRectF(side, 0, side, side), grey(0.72));
        tilePainter.fillRect(QRectF(0, side, side, side), grey(0.72));
        tilePainter.end();
        checkerTile_ = tile;
        checkerTileRatio_ = ratio;
    }
    // The squares start at the rect's corner and are cut by its edges. One
    // tiled brush: the cost follows the on-screen size, not the document's.
    painter.setBrushOrigin(rect.topLeft());
    painter.fillRect(visible, QBrush(checkerTile_));
}

namespace {

// The view rect a change of `rect` (image pixels) reaches on screen: whole
// pixels of the level drawn, stretched into the displayed rect, plus the
// reach of the smooth scaling's filter.
QRect documentImageDamage(const QRect& rect, int level, QSize imagePixels, const QRectF& canvasRect)
{
    const int step = 1 << level;
    const QRectF reduced(QPointF(rect.left() / step * step - step, rect.top() / step * step - step),
                         QPointF((rect.right() / step + 2) * step, (rect.bottom() / step + 2) * step));
    const double sx = canvasRect.width() / imagePixels.width();
    const double sy = canvasRect.height() / imagePixels.height();
    const QRectF view(canvasRect.left() + reduced.left() * sx, canvasRect.top() + reduced.top() * sy,
                      reduced.width() * sx, reduced.height() * sy);
    return view.toAlignedRect().adjusted(-2, -2, 2, 2);
}

} // namespace

void ImageEditorCanvasDocumentImageLayer::drawLook(QPainter& painter, const ImageEditorCanvasOverlayContext& context,
                                                   const QImage& image)
{
    const QRectF rect = context.canvasRect;
    const QRectF view = viewBounds(context);
    // The grey only around the canvas: within it the checkerboard's opaque
    // squares cover every pixel a whole pixel in from its edges. Seen at
    // full size the canvas fills the view, and a drag's every step filled
    // the view with grey first, a pass over the view for nothing.
    const QRect inside = QRect(QPoint(int(std::ceil(rect.left())) + 1, int(std::ceil(rect.top())) + 1),
                               QPoint(int(std::floor(rect.right())) - 2, int(std::floor(rect.bottom())) - 2))
                             .intersected(view.toAlignedRect());
    const QColor grey = ImageEditorTheme::qColor(ImageEditorTheme::canvasBackground());
    const qreal ratio = devicePixelRatio(painter);
    const QRegion around = !inside.isEmpty() && rect.width() > 0 && rect.height() > 0
                               ? QRegion(view.toAlignedRect()).subtracted(QRegion(inside))
                               : QRegion(view.toAlignedRect());
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : view;
    for (const QRect& part : around) {
        const QRectF filled = QRectF(part).intersected(view).intersected(clip);
        if (filled.isEmpty())
            continue;
        painter.fillRect(filled, grey);
        backdropPixelsFilled_ += qint64(std::ceil(filled.width() * ratio)) * qint64(std::ceil(filled.height() * ratio));
    }
    paintCheckerboard(painter, rect, view, ratio);
    paintShadow(painter, rect, view);
    if (image.isNull())
        return;
    const std::optional<ImageEditorCanvasDisplayGeometry::VisiblePart> part =
        ImageEditorCanvasDisplayGeometry::visiblePart(rect, context.viewSize, image.size());
    if (!part)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(part->target, image, QRectF(part->source));
}

void ImageEditorCanvasDocumentImageLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const QRectF rect = context.canvasRect;
    const qreal ratio = devicePixelRatio(painter);
    const std::optional<PlatformImage> coming = canvasDisplayImageUnlessComing(
        context.viewModel, ImageEditorCanvasDisplayGeometry::reductionLevel(
                               rect.width() / context.viewModel.document.get().canvasSize.width() * ratio));
    BufferLook look{
        .pixels = (context.viewSize * ratio).toSize(),
        .ratio = ratio,
        .canvasRect = rect,
    };
    // The composite on its way from a worker: what the buffer shows stands
    // until it lands, where the view is as it was drawn; a view moved
    // meanwhile shows the canvas without it.
    if (!coming && !buffer_.isNull() && buffer_.size() == look.pixels && bufferLook_.ratio == ratio
        && bufferLook_.canvasRect == rect) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        paintInRowBands(painter, viewBounds(context), 1, [&] { painter.drawImage(QPointF(0, 0), buffer_); });
        return;
    }
    // Refused memory, the composite stays away until memory may be back: a
    // view zoomed or panned meanwhile shows the picture drawn last, moved
    // and scaled with the canvas, where without it the document read as
    // clear for as long as memory stayed short.
    if (!coming && context.viewModel.compositeRefused() && !buffer_.isNull() && bufferLook_.canvasRect.isValid()) {
        paintDrawnPictureInAMovedView(painter, context);
        return;
    }
    const PlatformImage display = coming.value_or(PlatformImage());
    std::vector<ImageEditorCanvasDisplayImageCache::SourceChange> changes;
    const QImage* image = nullptr;
    if (display.hasBitmap()) {
        const QImage& full = display.bitmap;
        look.imagePixels = full.size();
        look.level = ImageEditorCanvasDisplayGeometry::reductionLevel(rect.width() / full.width() * ratio);
        look.imageKey = full.cacheKey();
        for (const ImageEditorViewModel::CompositeChange& change : context.viewModel.cachedCurrentImageChanges)
            changes.push_back({change.fromKey, change.toKey, change.rects});
        appendLayerMovePreviewChanges(context.viewModel, changes);
        // The composite's levels outlast a stand-in's (the grey view, a mask
        // shown alone): halving a 4096² composite again as it came back took
        // the window's turn some 15 ms.
        const std::optional<PlatformImage>& composite = context.viewModel.cachedCurrentImage;
        cache_.keepWhileReplaced(composite && composite->hasBitmap() ? composite->bitmap.cacheKey() : 0);
        if (std::optional<ImageEditorCanvasDisplayImageCache::Made> made =
                takeLayerMoveSettledDisplay(context.viewModel, look.imageKey))
            cache_.adopt(std::move(*made));
        if (std::optional<ImageEditorCanvasDisplayImageCache::Made> made =
                ImageEditorCanvasOpenedDisplay::take(context.viewModel, look.imageKey))
            cache_.adopt(std::move(*made));
        // At full size only the pixels in the view (and the smooth scaling's
        // reach past them) are converted for the screen, more as they scroll in.
        std::optional<QRect> shown;
        if (look.level == 0) {
            const std::optional<ImageEditorCanvasDisplayGeometry::VisiblePart> part =
                ImageEditorCanvasDisplayGeometry::visiblePart(rect, context.viewSize, full.size());
            shown = part ? part->source.adjusted(-2, -2, 2, 2) : QRect();
        }
        image = &cache_.image(full, look.level, changes, shown);
        // The screen copy, or a reduction it is made from, refused memory:
        // drawn, the null picture would show the composite as a clear
        // document. What the buffer shows stands, where the view is as it
        // was drawn, and the status line says why until a retry draws it.
        if (image->isNull()) {
            context.viewModel.noteCompositeRefused();
            pictureRefused_ = true;
            if (!buffer_.isNull() && buffer_.size() == look.pixels && bufferLook_.ratio == ratio
                && bufferLook_.canvasRect == rect) {
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                paintInRowBands(painter, viewBounds(context), 1, [&] { painter.drawImage(QPointF(0, 0), buffer_); });
                return;
            }
        } else if (std::exchange(pictureRefused_, false)) {
            context.viewModel.compositeCameBack();
        }
    } else {
        cache_.clear();
    }
    if (look.pixels.isEmpty())
        return;
    // Where the buffer is drawn again: nowhere for the same look, where the
    // image changed for a run of changes from the one drawn, else whole.
    QRegion damage;
    const BufferLook drawn = std::exchange(bufferLook_, look);
    BufferLook unchangedPixels = drawn;
    unchangedPixels.imageKey = look.imageKey;
    if (buffer_.isNull() || buffer_.size() != look.pixels || unchangedPixels != look) {
        // A view of the same size keeps its buffer, which the look covers
        // whole: a fresh one's pages, first touched by the backdrop's fill,
        // held a crop's first paint at the new size some 1.5 ms.
        if (buffer_.isNull() || buffer_.size() != look.pixels) {
            buffer_ = imageFreedApart(look.pixels, QImage::Format_ARGB32_Premultiplied);
            ++buffersMade_;
        }
        buffer_.setDevicePixelRatio(ratio);
        damage = QRegion(viewBounds(context).toAlignedRect());
    } else if (drawn.imageKey != look.imageKey) {
        const auto steps = ImageEditorCanvasDisplayImageCache::run(changes, drawn.imageKey, look.imageKey);
        if (!steps || look.imageKey == 0) {
            damage = QRegion(viewBounds(context).toAlignedRect());
        } else {
            for (const ImageEditorCanvasDisplayImageCache::SourceChange& step : *steps)
                for (const QRect& changed : step.rects)
                    damage += documentImageDamage(changed, look.level, look.imagePixels, rect);
        }
    }
    if (!damage.isEmpty()) {
        QPainter bufferPainter(&buffer_);
        bufferPainter.setRenderHint(QPainter::Antialiasing, true);
        for (const QRect& part : damage) {
            bufferPainter.setClipRect(part);
            paintInRowBands(bufferPainter, part, 3,
                            [&] { drawLook(bufferPainter, context, image ? *image : QImage()); });
            bufferPixelsDrawn_ += qint64(std::ceil(part.width() * ratio)) * qint64(std::ceil(part.height() * ratio));
        }
    }
    // The buffer is opaque: copied, not blended. Onto a surface of another
    // format the copy converts as a fill does.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    paintInRowBands(painter, viewBounds(context), 1, [&] { painter.drawImage(QPointF(0, 0), buffer_); });
}

void ImageEditorCanvasDocumentImageLayer::paintDrawnPictureInAMovedView(QPainter& painter,
                                                                        const ImageEditorCanvasOverlayContext& context)
{
    // The canvas at the new view without a picture (the grey around it, its
    // transparency and shadow), then the part of it the buffer showed. The
    // buffer is left as drawn, for the view it was drawn for.
    drawLook(painter, context, QImage());
    const QRectF from = bufferLook_.canvasRect;
    const QRectF to = context.canvasRect;
    const QRectF drawn = from.intersected(QRectF(QPointF(0, 0), QSizeF(buffer_.size()) / bufferLook_.ratio));
    if (drawn.isEmpty() || to.isEmpty())
        return;
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    const QRectF target(to.left() + (drawn.left() - from.left()) * sx, to.top() + (drawn.top() - from.top()) * sy,
                        drawn.width() * sx, drawn.height() * sy);
    const QRectF source(drawn.topLeft() * bufferLook_.ratio, drawn.size() * bufferLook_.ratio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, buffer_, source);
}

// --- patch preview ----------------------------------------------------------

bool ImageEditorCanvasPatchPreviewLayer::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return context.effectiveTool == ImageEditorTool::patchTool && context.state.patchPreviewImage
           && context.state.patchPreviewImage->hasBitmap();
}

void ImageEditorCanvasPatchPreviewLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The canvas's size: only the part the view shows, in row bands.
    drawStretchedImageVisiblePart(painter, context.canvasRect, context.state.patchPreviewImage->bitmap,
                                  viewBounds(context));
}

// --- grid --------------------------------------------------------------------

bool ImageEditorCanvasGridLayer::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    return document.areExtrasVisible && document.isGridVisible;
}

namespace {

// Width (points) and opacity of white of the minor lines, and of every
// fourth line, stronger.
constexpr double minorGridWidth = 0.55;
constexpr double minorGridOpacity = 0.18;
constexpr double majorGridWidth = 0.85;
constexpr double majorGridOpacity = 0.34;

// The grid's lines that land in the view, in view points: x of the
// vertical ones and y of the horizontal ones, and the part of the canvas
// in the view they run across.
struct VisibleGrid {
    QRectF span;
    std::vector<double> minorXs, minorYs, majorXs, majorYs;
};

VisibleGrid visibleGrid(const ImageEditorCanvasOverlayContext& context, double step)
{
    namespace Grid = ImageEditorDocumentGridGeometry;
    const QSizeF canvas = context.canvasSize;
    // Only what lands in the view is drawn: a large canvas zoomed in would
    // otherwise draw thousands of lines off screen on every frame of the
    // selection ants. Cut this way the picture is the same.
    const QRectF view = viewBounds(context).adjusted(-2, -2, 2, 2);
    const QPointF topLeft = context.viewPoint(QPointF(0, 0));
    const QPointF bottomRight = context.viewPoint(QPointF(canvas.width(), canvas.height()));
    VisibleGrid grid;
    grid.span = QRectF(QPointF(std::max(topLeft.x(), view.left()), std::max(topLeft.y(), view.top())),
                       QPointF(std::min(bottomRight.x(), view.right()), std::min(bottomRight.y(), view.bottom())));
    if (grid.span.top() <= grid.span.bottom()) {
        for (const Grid::Line& line : Grid::lines(canvas.width(), step)) {
            const double x = context.viewPoint(QPointF(line.position, 0)).x();
            if (x >= view.left() && x <= view.right())
                (line.isMajor ? grid.majorXs : grid.minorXs).push_back(x);
        }
    }
    if (grid.span.left() <= grid.span.right()) {
        for (const Grid::Line& line : Grid::lines(canvas.height(), step)) {
            const double y = context.viewPoint(QPointF(0, line.position)).y();
            if (y >= view.top() && y <= view.bottom())
                (line.isMajor ? grid.majorYs : grid.minorYs).push_back(y);
        }
    }
    return grid;
}

// The grid stroked, for a painter turned or scaled past its device.
void strokeGrid(QPainter& painter, const VisibleGrid& grid)
{
    const auto path = [&grid](const std::vector<double>& xs, const std::vector<double>& ys) {
        QPainterPath lines;
        for (const double x : xs) {
            lines.moveTo(x, grid.span.top());
            lines.lineTo(x, grid.span.bottom());
        }
        for (const double y : ys) {
            lines.moveTo(grid.span.left(), y);
            lines.lineTo(grid.span.right(), y);
        }
        return lines;
    };
    painter.setBrush(Qt::NoBrush);
    painter.strokePath(path(grid.minorXs, grid.minorYs), S::solid(S::white(minorGridOpacity), minorGridWidth));
    painter.strokePath(path(grid.majorXs, grid.majorYs), S::solid(S::white(majorGridOpacity), majorGridWidth));
}

std::vector<double> gridInDevicePixels(std::vector<double> positions, double ratio)
{
    for (double& position : positions)
        position *= ratio;
    return positions;
}

} // namespace

void ImageEditorCanvasGridLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const qreal ratio = devicePixelRatio(painter);
    const Look look{
        .pixels = (context.viewSize * ratio).toSize(),
        .ratio = ratio,
        .canvasRect = context.canvasRect,
        .canvasSize = context.canvasSize,
        .step = ImageEditorDocumentGridGeometry::step(context.viewModel.document.get().gridSpacing),
    };
    if (!painter.worldTransform().isIdentity()) {
        strokeGrid(painter, visibleGrid(context, look.step));
        return;
    }
    if (picturesMade_ == 0 || look != pictureLook_) {
        const VisibleGrid grid = visibleGrid(context, look.step);
        const ImageEditorDocumentGridPicture::Strokes strokes[] = {
            {gridInDevicePixels(grid.minorXs, ratio), gridInDevicePixels(grid.minorYs, ratio), minorGridWidth * ratio,
             minorGridOpacity},
            {gridInDevicePixels(grid.majorXs, ratio), gridInDevicePixels(grid.majorYs, ratio), majorGridWidth * ratio,
             majorGridOpacity},
        };
        const QRectF span(grid.span.topLeft() * ratio, grid.span.bottomRight() * ratio);
        picture_ = ImageEditorDocumentGridPicture::make(span, strokes, QRect(QPoint(0, 0), look.pixels));
        picture_.image.setDevicePixelRatio(ratio);
        pictureLook_ = look;
        ++picturesMade_;
    }
    if (picture_.image.isNull())
        return;
    const QPointF at = QPointF(picture_.origin) / ratio;
    paintInRowBands(painter, QRectF(at, picture_.image.deviceIndependentSize()), 1,
                    [&] { painter.drawImage(at, picture_.image); });
}

// --- guides ------------------------------------------------------------------

namespace {

namespace Guides = ImageEditorGuidesOverlayGeometry;
namespace Label = ImageEditorSpacingGuideLabelLayout;

void strokeGuideLine(QPainter& painter, const ImageEditorCanvasOverlayContext& context,
                     ImageEditorGuideOrientation orientation, double position, const QPen& pen)
{
    if (!std::isfinite(position))
        return;
    strokeLineOnTheWindowsThread(painter,
                                 Guides::guideLine(orientation, position, context.canvasRect, context.canvasSize), pen);
}

// The measured lines to show: a snapping move's spacing guides, else the
// Option readout towards what lies under the pointer.
std::vector<ImageEditorSpacingGuide> spacingGuides(const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorViewModel& viewModel = context.viewModel;
    if (const auto& active = viewModel.liveEdit.activeSpacingGuides.get(); !active.empty())
        return active;
    const ImageEditorViewState& state = context.state;
    if (!state.hoverViewPoint)
        return {};
    if (!ImageEditorObjectDistanceInspectionPolicy::isActive(
            viewModel.workspace.selectedLeftSidebarTab.get(), viewModel.tool.selectedTool.get(),
            state.canvasModifierFlags, isCanvasInteractionInProgress(viewModel, state)))
        return {};
    const std::optional<QPointF> point = context.imagePointInside(*state.hoverViewPoint);
    if (!point)
        return {};
    return hoverDistanceMeasurements(viewModel, *point);
}

} // namespace

void drawSpacingGuideLabel(QPainter& painter, const ImageEditorSpacingGuide& guide,
                           const ImageEditorCanvasOverlayContext& context)
{
    const QString text = distanceText(guide, QLocale());
    const QPointF start = context.viewPoint(guide.start);
    const QPointF end = context.viewPoint(guide.end);
    const QRectF box = Label::box(text, Label::center(text, guide.orientation, start, end, context.canvasRect));
    // The plate's antialiased rows add up past what Qt keeps on the window's
    // thread at a high pixel ratio: its fill and its edge go through clear
    // bands.
    const QRectF plate = box.adjusted(-2, -2, 2, 2);
    drawOverThroughClearBands(painter, plate, [&](QPainter& band) {
        band.setPen(Qt::NoPen);
        band.setBrush(grey(0.11, 0.88));
        band.drawRoundedRect(box, Label::cornerRadius, Label::cornerRadius);
    });
    drawOverThroughClearBands(painter, plate, [&](QPainter& band) {
        band.setPen(S::solid(ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.82), 0.75));
        band.setBrush(Qt::NoBrush);
        band.drawRoundedRect(box, Label::cornerRadius, Label::cornerRadius);
    });
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(grey(0.92));
    painter.drawText(box, Qt::AlignCenter, text);
}

void ImageEditorCanvasGuidesLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    painter.setBrush(Qt::NoBrush);
    if (document.areExtrasVisible && document.areGuidesVisible) {
        const QPen pen = S::dashed(S::faded(RGBAColor::systemCyan().toQColor(), 0.82), 1, 5, 4);
        for (const ImageEditorGuide& guide : document.guides)
            strokeGuideLine(painter, context, guide.orientation, guide.position, pen);
    }
    if (const auto& drag = context.state.activeGuideDrag) {
        strokeGuideLine(painter, context, drag->orientation, drag->position,
                        S::dashed(S::faded(RGBAColor::systemYellow().toQColor(), 0.9), 1.4, 3, 3));
    }
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.96);
    const QPen alignmentPen = S::dashed(accent, 1.5, 4, 3);
    for (const ImageEditorAlignmentGuide& guide : context.viewModel.liveEdit.activeAlignmentGuides.get())
        strokeGuideLine(painter, context, guide.orientation, guide.position, alignmentPen);
    const QPen spacingPen = S::dashed(accent, 1.5, 2, 2);
    for (const ImageEditorSpacingGuide& guide : spacingGuides(context)) {
        const QPointF start = context.viewPoint(guide.start);
        const QPointF end = context.viewPoint(guide.end);
        QPainterPath path(start);
        path.lineTo(end);
        for (const QLineF& tick : Guides::spacingTicks(guide.orientation, start, end)) {
            path.moveTo(tick.p1());
            path.lineTo(tick.p2());
        }
        painter.save();
        // As long as the gap it measures: through clear bands.
        strokeOverThroughClearBands(painter, path, spacingPen);
        drawSpacingGuideLabel(painter, guide, context);
        painter.restore();
    }
}

// --- guide handles ------------------------------------------------------------

namespace {

std::optional<ImageEditorGuide> guideAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context)
{
    const std::vector<ImageEditorGuide>& guides = context.viewModel.document.get().guides;
    if (const auto index = Guides::handleIndexAt(viewPoint, guides, context.canvasRect, context.canvasSize))
        return guides[*index];
    return std::nullopt;
}

} // namespace

bool ImageEditorCanvasGuideHandlesLayer::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    const ImageEditorDocument& document = context.viewModel.document.get();
    return document.areExtrasVisible && document.areGuidesVisible && !document.areGuidesLocked;
}

bool ImageEditorCanvasGuideHandlesLayer::pointerPressed(const ImageEditorCanvasPointerEvent& event,
                                                        const ImageEditorCanvasOverlayContext& context)
{
    const std::optional<ImageEditorGuide> guide = guideAt(event.viewPoint, context);
    if (!guide)
        return false;
    dragged_ = DraggedGuide{guide->id, guide->orientation};
    // The drag follows the pointer from the press on, as a drag that needs
    // no distance to start.
    pointerDragged(event, context);
    return true;
}

void ImageEditorCanvasGuideHandlesLayer::pointerDragged(const ImageEditorCanvasPointerEvent& event,
                                                        const ImageEditorCanvasOverlayContext& context)
{
    if (!dragged_)
        return;
    const double position = ImageEditorRulerGeometry::guidePositionForViewPoint(dragged_->orientation, event.viewPoint,
                                                                                context.canvasRect, context.canvasSize);
    if (!context.state.activeGuideDrag)
        beginGuideMove(context.viewModel, dragged_->id);
    context.editorView.updateState([&](ImageEditorViewState& state) {
        state.activeGuideDrag = ImageEditorGuideDrag{dragged_->orientation, position};
    });
    moveGuide(context.viewModel, dragged_->id, position);
}

void ImageEditorCanvasGuideHandlesLayer::pointerReleased(const ImageEditorCanvasPointerEvent&,
                                                         const ImageEditorCanvasOverlayContext& context)
{
    endDrag(context);
}

void ImageEditorCanvasGuideHandlesLayer::pointerCancelled(const ImageEditorCanvasOverlayContext& context)
{
    endDrag(context);
}

void ImageEditorCanvasGuideHandlesLayer::endDrag(const ImageEditorCanvasOverlayContext& context)
{
    if (!std::exchange(dragged_, std::nullopt))
        return;
    finishGuideMove(context.viewModel);
    context.editorView.updateState([](ImageEditorViewState& state) { state.activeGuideDrag.reset(); });
}

std::optional<QCursor>
ImageEditorCanvasGuideHandlesLayer::cursorAt(QPointF viewPoint, const ImageEditorCanvasOverlayContext& context) const
{
    const std::optional<ImageEditorGuide> guide = guideAt(viewPoint, context);
    if (!guide)
        return std::nullopt;
    return QCursor(guide->orientation == ImageEditorGuideOrientation::vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
}

// --- slice and hotspot tap targets ---------------------------------------------------

bool ImageEditorCanvasDeliveryObjectTapTargetsLayer::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return context.effectiveTool == ImageEditorTool::move;
}

bool ImageEditorCanvasDeliveryObjectTapTargetsLayer::pointerTapped(const ImageEditorCanvasPointerEvent& event,
                                                                   const ImageEditorCanvasOverlayContext& context)
{
    // The hit order of a drag, so a click selects what a drag would move.
    const std::optional<ImageEditorDeliveryObjectReference> reference =
        ImageEditorDeliveryObjectDrag::deliveryObjectReference(context.viewModel, context.imagePoint(event.viewPoint));
    if (!reference)
        return false;
    if (reference->kind == ImageEditorDeliveryObjectReference::Kind::hotspot)
        selectHotspot(context.viewModel, reference->id);
    else
        selectSlice(context.viewModel, reference->id);
    return true;
}

// --- colour sampler markers ---------------------------------------------------------

void ImageEditorCanvasColorSamplerMarkersLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    using Marker = ImageEditorColorSamplerMarkerContent;
    const auto& points = context.viewModel.colors.colorSamplerPoints.get();
    if (points.empty())
        return;
    QFont numberFont = painter.font();
    numberFont.setPixelSize(10);
    numberFont.setBold(true);
    QFont readoutFont = painter.font();
    readoutFont.setPixelSize(10);
    readoutFont.setWeight(QFont::Medium);
    readoutFont.setStyleHint(QFont::Monospace);
    readoutFont.setFixedPitch(true);
    const QFontMetricsF readoutMetrics(readoutFont);
    const auto toView = [&](QPointF point) { return context.viewPoint(point); };
    // Later markers are drawn over earlier ones, each label over its marker.
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Marker marker = Marker::make(index, points[index], context.state.colorSamplerDrag,
                                           context.state.pendingColorSamplerRemovalID, toView);
        const QPointF c = marker.center;
        const double r = Marker::discDiameter / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(marker.color.withAlpha(marker.color.alpha * marker.discOpacity()).toQColor());
        painter.drawEllipse(c, r, r);
        painter.setFont(numberFont);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, marker.number);
        painter.setBrush(Qt::NoBrush);
        if (marker.isPending) {
            QPen dashed(QColor::fromRgbF(1, 1, 1, 0.76f), 1, Qt::CustomDashLine, Qt::FlatCap);
            dashed.setDashPattern({3, 2});
            painter.setPen(dashed);
            painter.drawEllipse(c, Marker::pendingRingDiameter / 2, Marker::pendingRingDiameter / 2);
        }
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.7f), 1));
        painter.drawEllipse(c, r, r);

        const QSizeF text(readoutMetrics.horizontalAdvance(marker.readout), readoutMetrics.height());
        const QSizeF box(text.width() + 10, text.height() + 6);
        const QRectF label(marker.labelCenter() - QPointF(box.width() / 2, box.height() / 2), box);
        painter.save();
        painter.setOpacity(marker.labelOpacity());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.68f));
        painter.drawRoundedRect(label, 3, 3);
        painter.setFont(readoutFont);
        painter.setPen(Qt::white);
        painter.drawText(label, Qt::AlignCenter, marker.readout);
        painter.restore();
    }
}

// --- eyedropper sampling ring --------------------------------------------------------

namespace {

constexpr double ringSide = 48;

const QImage& ringShadow()
{
    // Black at 0.72, radius 3, 2 points down: a blurred disc made once.
    static const QImage shadow = [] {
        constexpr int pad = 6;
        const int side = int(ringSide) + 2 * pad;
        // Made at the ring's first paint, on the window's thread: in Source
        // onto a clear image of Qt's own format, the pixels of SourceOver
        // there, which Qt keeps on the thread where it split the disc's rows.
        QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.72f));
            painter.drawEllipse(QRectF(pad, pad, ringSide, ringSide));
        }
        const QImage disc = drawn.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        const std::optional<QImage> blurred = gaussianBlurred(disc, 1.5);
        return (blurred ? *blurred : disc).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }();
    return shadow;
}

} // namespace

bool ImageEditorCanvasSamplingRingLayer::isPresent(const ImageEditorCanvasOverlayContext& context) const
{
    return context.viewModel.colors.eyedropperShowsSamplingRing.get() && context.state.eyedropperSamplingRing;
}

void ImageEditorCanvasSamplingRingLayer::paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context)
{
    const ImageEditorEyedropperSamplingRingState& ring = *context.state.eyedropperSamplingRing;
    const QPointF center =
        ImageEditorViewGeometry::eyedropperSamplingRingCenter(context.viewPoint(ring.canvasPoint), context.viewSize);
    const QRectF frame(center - QPointF(ringSide / 2, ringSide / 2), QSizeF(ringSide, ringSide));

    const QImage& shadow = ringShadow();
    const double pad = (shadow.width() - ringSide) / 2;
    const QPointF shadowAt = frame.topLeft() + QPointF(-pad, -pad + 2);
    // Each part of the ring through clear bands, the shadow in row bands
    // (scaled at a pixel ratio past one): at a high ratio each held more
    // spans than Qt keeps on the window's thread.
    paintInRowBands(painter, QRectF(shadowAt, shadow.size()), 3, [&] { painter.drawImage(shadowAt, shadow); });
    const QRectF reach = frame.adjusted(-3, -3, 3, 3);
    const auto fill = [&](const std::function<void(QPainter&)>& shape) {
        drawOverThroughClearBands(painter, reach, [&](QPainter& band) {
            band.setPen(Qt::NoPen);
            shape(band);
        });
    };
    fill([&](QPainter& band) {
        band.setBrush(grey(0.29));
        band.drawEllipse(frame);
    });
    QPainterPath circle;
    circle.addEllipse(frame);
    const QRectF left(frame.topLeft(), QSizeF(ringSide / 2, ringSide));
    for (const auto& [half, color] : {std::pair{left, ring.sampledColor.toQColor()},
                                      std::pair{left.translated(ringSide / 2, 0), ring.originalColor.toQColor()}}) {
        fill([&](QPainter& band) {
            band.setClipPath(circle, Qt::IntersectClip);
            band.fillRect(half, color);
        });
    }
    fill([&](QPainter& band) {
        band.fillRect(QRectF(center.x() - 0.5, center.y() - 20, 1, 40), QColor::fromRgbF(1, 1, 1, 0.9f));
    });
    strokeOverThroughClearBands(painter, circle, QPen(QColor::fromRgbF(0, 0, 0, 0.86f), 4));
    QPainterPath inner;
    inner.addEllipse(frame.adjusted(1.5, 1.5, -1.5, -1.5));
    strokeOverThroughClearBands(painter, inner, QPen(QColor::fromRgbF(1, 1, 1, 0.96f), 1));
}

} // namespace nilt
