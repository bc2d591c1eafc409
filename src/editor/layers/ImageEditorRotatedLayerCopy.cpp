#include "editor/layers/ImageEditorRotatedLayerCopy.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorShapePointMapping.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "platform/ImageLimits.h"
#include "platform/RectMath.h"
#include "render/layers/ImageEditorFractionalPixelMove.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nilt {
namespace {

bool sameSize(QSizeF a, QSizeF b) { return a.width() == b.width() && a.height() == b.height(); }

// The image at the working size (as it is when it already has it), turned.
std::optional<PlatformImage> turned(const PlatformImage& image, QSizeF working, double theta)
{
    std::optional<PlatformImage> source = sameSize(image.size, working) ? std::optional(image)
                                                                        : resizedImage(image, working);
    if (!source)
        return std::nullopt;
    return ImageEditorImageProcessing::rotatedImage(-theta, *source);
}

} // namespace

bool isValidLayerPixelSize(double width, double height)
{
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0))
        return false;
    const double w = std::max(1.0, std::round(width));
    const double h = std::max(1.0, std::round(height));
    return w <= double(ImageLimits::maximumSide) && h <= double(ImageLimits::maximumSide) &&
           w * h <= double(ImageLimits::maximumPixelCount);
}

ImageEditorShapeContent rotatedVectorMask(const ImageEditorShapeContent& mask, QSizeF sourceSize, QSizeF workingSize,
                                          QSizeF rotatedSize, double cosine, double sine)
{
    const auto map = [&](QPointF p) {
        const double qx = p.x() * workingSize.width() / sourceSize.width() - workingSize.width() / 2;
        const double qy = p.y() * workingSize.height() / sourceSize.height() - workingSize.height() / 2;
        return QPointF(qx * cosine - qy * sine + rotatedSize.width() / 2, qx * sine + qy * cosine + rotatedSize.height() / 2);
    };
    ImageEditorShapeContent result = mask;
    mapShapePoints(result, map);
    return result;
}

std::optional<ImageEditorLayer> rotatedPixelLayer(const ImageEditorLayer& layer, double degrees, QPointF pivot)
{
    const QRectF frame = RectMath::standardized(layer.frame);
    const QSizeF image = layer.image.size;
    if (!std::isfinite(pivot.x()) || !std::isfinite(pivot.y()) || !std::isfinite(degrees) || !(frame.width() > 0) ||
        !(frame.height() > 0) || !(image.width() > 0) || !(image.height() > 0))
        return std::nullopt;
    const double scale = std::max(image.width() / frame.width(), image.height() / frame.height());
    if (!std::isfinite(scale))
        return std::nullopt;
    const double theta = std::fmod(degrees, 360.0);
    const double radians = theta * std::numbers::pi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const QSizeF working(frame.width() * scale, frame.height() * scale);
    if (!isValidLayerPixelSize(working.width(), working.height()))
        return std::nullopt;
    const double boundsWidth = std::abs(s) * working.height() + std::abs(c) * working.width();
    const double boundsHeight = std::abs(c) * working.height() + std::abs(s) * working.width();
    if (!isValidLayerPixelSize(boundsWidth, boundsHeight))
        return std::nullopt;

    std::optional<PlatformImage> rotated = turned(layer.image, working, theta);
    if (!rotated)
        return std::nullopt;
    ImageEditorLayer copy = layer;
    copy.image = *rotated;
    const QPointF d = frame.center() - pivot;
    const QPointF centre(pivot.x() + d.x() * c - d.y() * s, pivot.y() + d.x() * s + d.y() * c);
    const QSizeF size(rotated->size.width() / scale, rotated->size.height() / scale);
    copy.frame = QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);

    if (layer.isMaskLinked) {
        if (layer.mask) {
            std::optional<PlatformImage> mask = turned(*layer.mask, working, theta);
            if (!mask)
                return std::nullopt;
            copy.setMask(std::move(mask));
        }
        if (layer.vectorMask)
            copy.vectorMask = rotatedVectorMask(*layer.vectorMask, image, working, rotated->size, c, s);
    } else if (!ImageEditorFractionalPixelMove::apply(layer, copy)) {
        return std::nullopt;
    }
    if (layer.postFilterCutoutMask) {
        std::optional<PlatformImage> cutout = turned(*layer.postFilterCutoutMask, working, theta);
        if (!cutout)
            return std::nullopt;
        copy.postFilterCutoutMask = std::move(cutout);
    }
    return copy;
}

} // namespace nilt
