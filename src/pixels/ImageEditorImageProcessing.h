#pragma once

#include "pixels/NiltCanvasBackground.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

namespace nilt {

// Helpers that make new working images by drawing. Each one is renderedImage
// with a fixed drawing step.
//
// Geometry arguments (rects, sizes, shifts, angles) are in the drawing space
// the editor's operations reason in: points, origin at the bottom left, y up,
// a positive angle turning counter-clockwise on screen. A rect (x, y, w, h)
// of a canvas of height H therefore covers bitmap rows from H − y − h down to
// H − y. The conversion happens here, once; drawing steps handed to
// renderedImage get a painter with the bitmap's own top-left origin.
namespace ImageEditorImageProcessing {

// A drawing step: the painter (top-left origin, point units, source-over)
// and the rect (0, 0, width, height).
using DrawingStep = std::function<void(QPainter&, const QRectF&)>;

// A fresh transparent working image of `size` points (pixels: each side
// rounded half away from zero, at least 1) after running `step` on it.
// Nothing when a side is not above 0 or the bitmap cannot be made.
std::optional<PlatformImage> renderedImage(QSizeF size, const DrawingStep& step);

// Runs `draw` with the painter's state saved and restored. Our painters
// already have a top-left origin, so unlike a y-up context nothing is flipped.
void drawVerticallyFlipped(QPainter& painter, double height, const std::function<void()>& draw);

// `image` drawn into `rect` of the bottom-left drawing space of a canvas of
// height `canvasHeight`, from `sourceRect` of the image (its own points, also
// bottom-left based; the whole image when null), with the painter's current
// operation and opacity. For drawing steps that follow the editor's geometry.
void drawImage(QPainter& painter, double canvasHeight, const PlatformImage& image, const QRectF& rect,
               const QRectF& sourceRect = {});

std::optional<PlatformImage> filledImage(const RGBAColor& color, QSizeF canvasSize);
std::optional<PlatformImage> colorFilledImage(const RGBAColor& color, QSizeF canvasSize);
std::optional<PlatformImage> canvasBackgroundImage(NiltCanvasBackground background, QSizeF canvasSize);
std::optional<PlatformImage> redrawnImage(const PlatformImage& image, QSizeF canvasSize, QSizeF drawSize);
// `image` drawn unsmoothed into `rect` of the drawing space of a fresh
// canvas of `canvasSize`, replacing what lies beneath (redrawnImage draws
// at the origin).
std::optional<PlatformImage> redrawnImageInRect(const PlatformImage& image, QSizeF canvasSize, const QRectF& rect);
// The image turned about its centre by `degrees` (counter-clockwise on
// screen for a positive angle) onto a canvas sized to the turned bounding
// box, at least 1 x 1.
std::optional<PlatformImage> rotatedImage(double degrees, const PlatformImage& image);
// The size rotatedImage gives an image of `size`.
QSizeF rotatedImageSize(double degrees, QSizeF size);
std::optional<PlatformImage> regionImage(const PlatformImage& image, QSizeF canvasSize, QSizeF targetSize,
                                         const QRectF& sourceRect);
std::optional<PlatformImage> offsetImage(const PlatformImage& image, QSizeF canvasSize, const QRectF& rect);
std::optional<PlatformImage> placedImage(const PlatformImage& image, QSizeF canvasSize, const QRectF& rect);
std::optional<PlatformImage> centeredImage(const PlatformImage& image, QSizeF canvasSize, QSizeF boxSize,
                                           QSizeF drawSize);
std::optional<PlatformImage> compositedImage(const PlatformImage& base, const PlatformImage& overlay, QSizeF canvasSize,
                                             double fraction);
std::optional<PlatformImage> overlaidImage(const PlatformImage& base, const PlatformImage& overlay, QSizeF canvasSize);
std::optional<PlatformImage> maskedImage(const PlatformImage& image, const PlatformImage& reference,
                                         const PlatformImage& mask, QSizeF canvasSize);
std::optional<PlatformImage> maskedImageToSize(const PlatformImage& image, const PlatformImage& mask,
                                               const PlatformImage& reference, QSizeF canvasSize);
// The colour wherever the image has alpha, with that alpha.
std::optional<PlatformImage> colorSilhouette(const RGBAColor& color, const PlatformImage& image, QSizeF canvasSize);
std::optional<PlatformImage> quarterTurnedImage(const PlatformImage& image, QSizeF canvasSize, double shift);
std::optional<PlatformImage> imageRotatedAboutCenter(const PlatformImage& image, QSizeF canvasSize, QSizeF boxSize,
                                                     double angle);

enum class FlipDirection { horizontal, vertical };
std::optional<PlatformImage> flippedImage(FlipDirection direction, const PlatformImage& image, QSizeF canvasSize);

// colorSilhouette at the image's own size, or an empty image of that size.
PlatformImage colorSilhouetteOrBlank(const RGBAColor& color, const PlatformImage& image);

// A Gaussian blur with sigma = radius, edges clamped, cropped back to the
// input; the image itself for a radius not above 0. Nothing when the image
// has no bitmap or the blur cannot be made.
std::optional<PlatformImage> gaussianBlurredImage(double radius, const PlatformImage& image);

} // namespace ImageEditorImageProcessing

} // namespace nilt
