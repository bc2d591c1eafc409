/*
 * Paints the stages of a stroke ring and of image masking by switching composition modes on a
 * painter the caller hands in. The ring steps stamp one silhouette again and again at the offsets
 * ringOffset gives: adding the copies up grows the shape, intersecting them shrinks it. The eroded
 * image and the ring are inputs to drawInsideStrokeRing and drawFillThroughRing, so they have to
 * be rendered before those steps run. Images are placed through drawImage, which converts from the
 * bottom-left drawing space to the painter's top-left one.
 */
#include "pixels/ImageEditorDrawingSteps.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/PixelMath.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace nilt::ImageEditorDrawingSteps {
namespace {

using ImageEditorImageProcessing::drawImage;

// Restores the composition mode and opacity a step changes.
class PainterModeScope {
public:
    explicit PainterModeScope(QPainter& painter)
        : painter_(painter),
          mode_(painter.compositionMode()),
          opacity_(painter.opacity())
    {}
    // Runs on each way out of a step, the early return in drawImageAtOpacity included.
    ~PainterModeScope()
    {
        painter_.setCompositionMode(mode_);
        painter_.setOpacity(opacity_);
    }
    PainterModeScope(const PainterModeScope&) = delete;
    PainterModeScope& operator=(const PainterModeScope&) = delete;

private:
    // Held by reference, so the painter has to outlive the scope.
    QPainter& painter_;
    QPainter::CompositionMode mode_;
    double opacity_;
};

int ringCount(int width) { return std::max(width, 1); }

} // namespace

// Direction 0 points right, and as y grows upward in the drawing space, higher directions turn
// counter-clockwise: direction 6 at radius 2 has the angle pi/2 and gives about (0, 2).
QPointF ringOffset(int radius, int direction)
{
    const double angle = 2 * std::numbers::pi * direction / ringDirectionCount;
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

void drawOutsideStrokeRing(QPainter& painter, const QRectF& canvas, const PlatformImage& silhouette,
                           const PlatformImage& layer, int width, const QRectF& rect)
{
    PainterModeScope scope(painter);
    const double height = canvas.height();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawImage(painter, height, silhouette, rect);
    // Each radius up to the width is stamped, not just the last, so that a thin shape leaves no
    // gap between itself and the outermost copies. A width of 3 takes 1 + 3 * 24 = 73 draws.
    for (int r = 1; r <= ringCount(width); ++r) {
        for (int k = 0; k < ringDirectionCount; ++k)
            drawImage(painter, height, silhouette, rect.translated(ringOffset(r, k)));
    }
    // Destination-out lowers what is already there by the layer's alpha, so it has to follow all
    // the stamping.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    drawImage(painter, height, layer, rect);
}

void drawErodedSilhouette(QPainter& painter, const QRectF& canvas, const PlatformImage& silhouette, int width,
                          const QRectF& rect)
{
    PainterModeScope scope(painter);
    const double height = canvas.height();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The unshifted silhouette is the starting set. The passes below can only take alpha away, so
    // a pixel stays opaque only where every shifted copy is opaque too.
    drawImage(painter, height, silhouette, rect);
    QPainterPath whole;
    whole.addRect(canvas);
    for (int r = 1; r <= ringCount(width); ++r) {
        for (int k = 0; k < ringDirectionCount; ++k) {
            const QRectF moved = rect.translated(ringOffset(r, k));
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            drawImage(painter, height, silhouette, moved);
            // Destination-in only reaches the drawn rect; what lies outside
            // it is outside the moved silhouette too and must go as well.
            QPainterPath inside;
            // fillPath works in the painter's top-left space, so the rect is flipped by hand: on a
            // canvas 100 high, y 10 and height 20 give a top of 100 - 10 - 20 = 70.
            inside.addRect(QRectF(moved.x(), height - moved.y() - moved.height(), moved.width(), moved.height()));
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.fillPath(whole.subtracted(inside), Qt::transparent);
        }
    }
}

void drawInsideStrokeRing(QPainter& painter, const QRectF& canvas, const PlatformImage& silhouette,
                          const std::optional<PlatformImage>& eroded, const QRectF& rect)
{
    PainterModeScope scope(painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawImage(painter, canvas.height(), silhouette, rect);
    if (eroded) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // With the canvas as source rect too, the image's points map one to one instead of being
        // stretched to fit.
        drawImage(painter, canvas.height(), *eroded, canvas, canvas);
    }
}

void drawFillThroughRing(QPainter& painter, const QRectF& canvas, const PlatformImage& fill,
                         const std::optional<PlatformImage>& ring)
{
    PainterModeScope scope(painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawImage(painter, canvas.height(), fill, canvas);
    if (ring) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        drawImage(painter, canvas.height(), *ring, canvas, canvas);
    }
}

void drawImageMaskedByImage(QPainter& painter, const QRectF& canvas, const PlatformImage& image,
                            const PlatformImage& mask)
{
    PainterModeScope scope(painter);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    drawImage(painter, canvas.height(), image, canvas);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    drawImage(painter, canvas.height(), mask, canvas);
}

void drawImageAtOpacity(QPainter& painter, const QRectF& canvas, const PlatformImage& image, double opacity)
{
    // Written as a negation so that NaN is turned away as well.
    if (!(opacity > 0) || !image.hasBitmap())
        return;
    PainterModeScope scope(painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (opacity >= 1) {
        drawImage(painter, canvas.height(), image, canvas);
        return;
    }
    // The painter's own opacity works in steps of 1/256 and rounds its own
    // way; scaling a copy of the source by the exact fraction and drawing it
    // fully opaque gives the same source-over result without that error.
    QImage faded = toWorkingFormat(image.bitmap);
    // QImage shares its pixels between copies; detaching keeps the scaling below out of
    // image.bitmap.
    faded.detach();
    std::array<std::uint8_t, 256> scaled{};
    for (int v = 0; v < 256; ++v)
        scaled[std::size_t(v)] = PixelMath::byteFromScaled(v * opacity);
    for (int y = 0; y < faded.height(); ++y) {
        std::uint8_t* p = faded.scanLine(y);
        for (int i = 0; i < 4 * faded.width(); ++i)
            p[i] = scaled[p[i]];
    }
    drawImage(painter, canvas.height(), PlatformImage(image.size, std::move(faded)), canvas);
}

} // namespace nilt::ImageEditorDrawingSteps
