/*
 * Makes new images by drawing existing ones, or a plain colour, onto a fresh transparent canvas.
 * Most functions go through renderedInDrawingSpace, which has renderedImage create the bitmap and
 * scale points to pixels, then flips the painter to a bottom-left origin and runs the given step;
 * drawInDrawingSpace flips back locally so that bitmaps stay upright. redrawnImageInRect and
 * rotatedImage first try a direct path with the same transform and fall back to the painter when
 * it yields nothing. Failure travels up as an empty optional.
 */
#include "pixels/ImageEditorImageProcessing.h"

#include "pixels/GaussianBlur.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "platform/ImageLimits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nilt::ImageEditorImageProcessing {

namespace {

// Switches the painter (top-left origin) to the bottom-left drawing space of
// a canvas of height `height`.
void flipToDrawingSpace(QPainter& painter, double height)
{
    // The later call applies to a point first: y becomes -y, then height - y, so y 10 on a canvas
    // 100 high lands at 90. Swapping the two calls would move the content off the canvas.
    painter.translate(0, height);
    painter.scale(1, -1);
}

// The pixel rect of the bitmap behind a bottom-left based rect of the image's
// points; the whole bitmap for a null rect.
QRectF bitmapSourceRect(const PlatformImage& image, const QRectF& sourceRect)
{
    const QRectF whole(image.bitmap.rect());
    if (sourceRect.isNull() || !(image.size.width() > 0) || !(image.size.height() > 0))
        return whole;
    // The bitmap may hold more or fewer pixels than the image has points. For 100 x 50 points on
    // 200 x 100 pixels, the rect (10, 5, 20, 10) has its top at 50 - 5 - 10 = 35 and becomes (20,
    // 70, 40, 20).
    const double sx = whole.width() / image.size.width();
    const double sy = whole.height() / image.size.height();
    const double top = image.size.height() - sourceRect.y() - sourceRect.height();
    return {sourceRect.x() * sx, top * sy, sourceRect.width() * sx, sourceRect.height() * sy};
}

// Draws an image upright into a rect of the painter's current bottom-left
// based space.
void drawInDrawingSpace(QPainter& painter, const PlatformImage& image, const QRectF& rect,
                        const QRectF& sourceRect = {})
{
    // An image without a bitmap leaves the canvas as it was.
    if (!image.hasBitmap())
        return;
    painter.save();
    // Moves the origin to the rect's top-left corner and turns y downward again, so the bitmap's
    // first row ends up at the top of the rect. The enclosing save and restore let a step draw
    // several images in the same space.
    painter.translate(rect.x(), rect.y() + rect.height());
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), image.bitmap, bitmapSourceRect(image, sourceRect));
    painter.restore();
}

QRectF rectAtOrigin(QSizeF size) { return {QPointF(0, 0), size}; }

// renderedImage with the painter already in the bottom-left drawing space.
std::optional<PlatformImage> renderedInDrawingSpace(QSizeF size, const std::function<void(QPainter&)>& step)
{
    return renderedImage(size, [&](QPainter& painter, const QRectF& rect) {
        flipToDrawingSpace(painter, rect.height());
        step(painter);
    });
}

// `image` drawn at `imageSize`, kept where `mask` drawn at `maskSize` covers
// it.
std::optional<PlatformImage> imageMaskedInDrawingSpace(const PlatformImage& image, QSizeF imageSize,
                                                       const PlatformImage& mask, QSizeF maskSize, QSizeF canvasSize)
{
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) {
        // Source mode lays the image down with its own alpha; destination-in then multiplies that
        // by the mask's alpha. Both are anchored at the bottom-left corner, so they line up when
        // their sizes agree.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawInDrawingSpace(painter, image, rectAtOrigin(imageSize));
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        drawInDrawingSpace(painter, mask, rectAtOrigin(maskSize));
    });
}

} // namespace

std::optional<PlatformImage> renderedImage(QSizeF size, const DrawingStep& step)
{
    // The negated comparisons also turn away NaN sides.
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    auto image = makeWorkingImage(size);
    if (!image)
        return std::nullopt;
    QPainter painter(&image->bitmap);
    // Pixel counts are whole while point sizes need not be. A width of 10.4 points gives 10 pixels
    // and a scale of 10 / 10.4, so a step that fills its rect still reaches the bitmap's edges
    // exactly.
    painter.scale(image->bitmap.width() / size.width(), image->bitmap.height() / size.height());
    step(painter, rectAtOrigin(size));
    // Painting has to be finished before the bitmap is handed to the caller.
    painter.end();
    return image;
}

void drawVerticallyFlipped(QPainter& painter, double, const std::function<void()>& draw)
{
    painter.save();
    draw();
    painter.restore();
}

// Expects a painter that still has its top-left origin. Inside a renderedInDrawingSpace step the
// flip is already applied and this would apply it a second time; those steps call
// drawInDrawingSpace instead.
void drawImage(QPainter& painter, double canvasHeight, const PlatformImage& image, const QRectF& rect,
               const QRectF& sourceRect)
{
    painter.save();
    flipToDrawingSpace(painter, canvasHeight);
    drawInDrawingSpace(painter, image, rect, sourceRect);
    painter.restore();
}

std::optional<PlatformImage> filledImage(const RGBAColor& color, QSizeF canvasSize)
{
    return colorFilledImage(color, canvasSize);
}

std::optional<PlatformImage> colorFilledImage(const RGBAColor& color, QSizeF canvasSize)
{
    // The canvas starts out transparent, so a translucent colour keeps its own alpha.
    return renderedImage(canvasSize,
                         [&](QPainter& painter, const QRectF& rect) { painter.fillRect(rect, color.toQColor()); });
}

std::optional<PlatformImage> canvasBackgroundImage(NiltCanvasBackground background, QSizeF canvasSize)
{
    return colorFilledImage(color(background), canvasSize);
}

std::optional<PlatformImage> redrawnImage(const PlatformImage& image, QSizeF canvasSize, QSizeF drawSize)
{
    return redrawnImageInRect(image, canvasSize, rectAtOrigin(drawSize));
}

std::optional<PlatformImage> redrawnImageInRect(const PlatformImage& image, QSizeF canvasSize, const QRectF& rect)
{
    // The painter's transform below, built the same way, so that the draw
    // laid by our own helpers (a layer's pixels resized, a mask carried to
    // a moved frame) lays the bytes it would.
    if (image.hasBitmap() && canvasSize.width() > 0 && canvasSize.height() > 0) {
        if (std::optional<PlatformImage> made = makeWorkingImage(canvasSize)) {
            // Repeats the steps of renderedImage, flipToDrawingSpace and drawInDrawingSpace in
            // their order; a change to one of them has to be made here too. At one pixel per point
            // on a canvas 100 high, the rect (10, 20, 30, 40) puts the local origin at (10, 40)
            // from the top left.
            QTransform world;
            world.scale(made->bitmap.width() / canvasSize.width(), made->bitmap.height() / canvasSize.height());
            world.translate(0, canvasSize.height());
            world.scale(1, -1);
            world.translate(rect.x(), rect.y() + rect.height());
            world.scale(1, -1);
            // The transform already carries the rect's position, so the target starts at (0, 0).
            // On false the image made here is dropped and the painter below starts on a new one.
            if (drewTransformedInto(made->bitmap, image.bitmap, world, QRectF(0, 0, rect.width(), rect.height()),
                                    false))
                return made;
        }
    }
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawInDrawingSpace(painter, image, rect);
    });
}

QSizeF rotatedImageSize(double degrees, QSizeF size)
{
    const double radians = degrees * std::numbers::pi / 180;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    const double w = size.width();
    const double h = size.height();
    return {std::max(1.0, w * c + h * s), std::max(1.0, w * s + h * c)};
}

std::optional<PlatformImage> rotatedImage(double degrees, const PlatformImage& image)
{
    // An infinite or NaN angle has no usable sine or cosine, and the size computed below would be
    // meaningless.
    if (!std::isfinite(degrees))
        return std::nullopt;
    const double w = image.size.width();
    const double h = image.size.height();
    // Centred on the origin, so that rotating about the origin turns the image about its own
    // centre.
    const QRectF target(-w / 2, -h / 2, w, h);
    const QSizeF size = rotatedImageSize(degrees, image.size);
    // The painter's transform below, built the same way, so that the turn
    // laid in bands of our own lays the bytes it would.
    if (const std::optional<QSize> pixels = pixelSizeForPoints(size);
        pixels && image.hasBitmap() && ImageLimits::allows(pixels->width(), pixels->height())) {
        QTransform world;
        world.scale(pixels->width() / size.width(), pixels->height() / size.height());
        world.translate(size.width() / 2, size.height() / 2);
        world.rotate(-degrees);
        if (std::optional<QImage> turned = smoothlyTurnedBitmap(image.bitmap, *pixels, world, target))
            return PlatformImage(size, std::move(*turned));
    }
    // Reached when no pixel size is available, the limits refuse it, or the direct turn gives
    // nothing. This step stays in the painter's top-left space.
    return renderedImage(size, [&](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(rect.center());
        // Our painter's y points down, so counter-clockwise on screen is a
        // negative turn here.
        painter.rotate(-degrees);
        painter.drawImage(target, image.bitmap);
    });
}

std::optional<PlatformImage> regionImage(const PlatformImage& image, QSizeF canvasSize, QSizeF targetSize,
                                         const QRectF& sourceRect)
{
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The chosen part of the image is stretched to targetSize at the canvas's bottom-left
        // corner; a null sourceRect takes the whole image.
        drawInDrawingSpace(painter, image, rectAtOrigin(targetSize), sourceRect);
    });
}

std::optional<PlatformImage> offsetImage(const PlatformImage& image, QSizeF canvasSize, const QRectF& rect)
{
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Crops by sliding the image the other way: a rect at (30, 20) brings the image's point
        // (30, 20) to the canvas's bottom-left corner. Only the rect's origin counts, while
        // canvasSize decides how much is kept.
        drawInDrawingSpace(painter, image, QRectF(QPointF(-rect.x(), -rect.y()), image.size));
    });
}

std::optional<PlatformImage> placedImage(const PlatformImage& image, QSizeF canvasSize, const QRectF& rect)
{
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) { drawInDrawingSpace(painter, image, rect); });
}

std::optional<PlatformImage> centeredImage(const PlatformImage& image, QSizeF canvasSize, QSizeF boxSize,
                                           QSizeF drawSize)
{
    // The box sits at the bottom-left corner of the canvas, and the image is centred in the box,
    // not in the canvas. A 100 x 50 drawing in a 100 x 100 box starts at (0, 25).
    const QPointF origin((boxSize.width() - drawSize.width()) / 2, (boxSize.height() - drawSize.height()) / 2);
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) {
        // A fitted image seldom lands on whole pixels: the rows and columns
        // it covers in part take their share instead of all or nothing.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawInDrawingSpace(painter, image, QRectF(origin, drawSize));
    });
}

std::optional<PlatformImage> compositedImage(const PlatformImage& base, const PlatformImage& overlay, QSizeF canvasSize,
                                             double fraction)
{
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawInDrawingSpace(painter, base, rectAtOrigin(base.size));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Set only after the base is drawn, so the base keeps its full strength and the fraction
        // weakens the overlay alone. The overlay is stretched to the base's size.
        painter.setOpacity(fraction);
        drawInDrawingSpace(painter, overlay, rectAtOrigin(base.size));
    });
}

std::optional<PlatformImage> overlaidImage(const PlatformImage& base, const PlatformImage& overlay, QSizeF canvasSize)
{
    return compositedImage(base, overlay, canvasSize, 1);
}

std::optional<PlatformImage> maskedImage(const PlatformImage& image, const PlatformImage& reference,
                                         const PlatformImage& mask, QSizeF canvasSize)
{
    // The image's own size plays no part here: image and mask are both stretched to the
    // reference's size. maskedImageToSize differs in drawing the image at its own size.
    return imageMaskedInDrawingSpace(image, reference.size, mask, reference.size, canvasSize);
}

std::optional<PlatformImage> maskedImageToSize(const PlatformImage& image, const PlatformImage& mask,
                                               const PlatformImage& reference, QSizeF canvasSize)
{
    return imageMaskedInDrawingSpace(image, image.size, mask, reference.size, canvasSize);
}

std::optional<PlatformImage> colorSilhouette(const RGBAColor& color, const PlatformImage& image, QSizeF canvasSize)
{
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) {
        painter.fillRect(rectAtOrigin(canvasSize), color.toQColor());
        // The colour's alpha is multiplied by the image's: 128 under an image alpha of 128 leaves
        // about 64.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        drawInDrawingSpace(painter, image, rectAtOrigin(image.size));
    });
}

std::optional<PlatformImage> quarterTurnedImage(const PlatformImage& image, QSizeF canvasSize, double shift)
{
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) {
        // In the y-up space the turn takes a point (x, y) to (shift - y, x), so the image covers x
        // from shift minus its height up to shift. A 200 x 100 image with shift 100 fills 0 to 100
        // across and 0 to 200 up.
        painter.translate(shift, 0);
        painter.rotate(90);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawInDrawingSpace(painter, image, rectAtOrigin(image.size));
    });
}

std::optional<PlatformImage> imageRotatedAboutCenter(const PlatformImage& image, QSizeF canvasSize, QSizeF boxSize,
                                                     double angle)
{
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) {
        painter.translate(boxSize.width() / 2, boxSize.height() / 2);
        // The angle comes in radians, unlike in rotatedImage, and keeps its sign because y already
        // points up here.
        painter.rotate(angle * 180 / std::numbers::pi);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QSizeF size = image.size;
        drawInDrawingSpace(painter, image, QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
    });
}

std::optional<PlatformImage> flippedImage(FlipDirection direction, const PlatformImage& image, QSizeF canvasSize)
{
    return renderedInDrawingSpace(canvasSize, [&](QPainter& painter) {
        if (direction == FlipDirection::horizontal) {
            // Mirroring alone would send the image to negative coordinates; the shift brings it
            // back, taking x to width - x. At a width of 100, x 10 goes to 90. The other branch
            // does the same for y.
            painter.translate(image.size.width(), 0);
            painter.scale(-1, 1);
        } else {
            painter.translate(0, image.size.height());
            painter.scale(1, -1);
        }
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        drawInDrawingSpace(painter, image, rectAtOrigin(image.size));
    });
}

PlatformImage colorSilhouetteOrBlank(const RGBAColor& color, const PlatformImage& image)
{
    if (auto silhouette = colorSilhouette(color, image, image.size))
        return *silhouette;
    // Keeps the size without a bitmap, so callers can go on with the geometry and need no
    // optional.
    return PlatformImage(image.size, QImage());
}

std::optional<PlatformImage> gaussianBlurredImage(double radius, const PlatformImage& image)
{
    // Tested before the bitmap, so an image without one is still returned unchanged at radius 0.
    if (!(radius > 0))
        return image;
    if (!image.hasBitmap())
        return std::nullopt;
    auto blurred = gaussianBlurred(toWorkingFormat(image.bitmap), radius);
    if (!blurred)
        return std::nullopt;
    return PlatformImage(image.size, std::move(*blurred));
}

} // namespace nilt::ImageEditorImageProcessing
