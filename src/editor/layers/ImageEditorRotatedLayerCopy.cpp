/*
 * Turns a layer about a canvas point by building a new layer from resampled pixels, mapped vector
 * points and a new frame. One geometry step checks the input and works out density, angle and
 * working size; the frame-only query and the full turn both start from it, so they use the same
 * numbers. The full turn then resamples the bitmaps in parallel and gives up as a whole if one
 * fails. Linked vector masks and shape content follow the same turn as the pixels, which keeps
 * them in line.
 */
#include "editor/layers/ImageEditorRotatedLayerCopy.h"

#include "document/vector/ImageEditorShapeOutline.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorShapePointMapping.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "platform/ImageLimits.h"
#include "platform/ParallelRows.h"
#include "platform/RectMath.h"
#include "render/layers/ImageEditorFractionalPixelMove.h"

#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <numbers>

namespace nilt {
namespace {

bool sameSize(QSizeF a, QSizeF b) { return a.width() == b.width() && a.height() == b.height(); }

// The image at the working size (as it is when it already has it), turned.
std::optional<PlatformImage> turned(const PlatformImage& image, QSizeF working, double theta)
{
    std::optional<PlatformImage> source =
        sameSize(image.size, working) ? std::optional(image) : resizedImage(image, working);
    if (!source)
        return std::nullopt;
    // The angle is negated here and in rotatedPixelLayerFrame alike; changing one alone would part
    // the predicted frame from the turned image.
    return ImageEditorImageProcessing::rotatedImage(-theta, *source);
}

// The anchors of a closed outline as QPainterPath builds it: lines become
// plain anchors, cubics put their controls on the anchors at either end, and
// a last anchor that lands on the first one is folded into it.
std::vector<ImageEditorPathAnchor> outlineAnchors(const QPainterPath& path)
{
    std::vector<ImageEditorPathAnchor> anchors;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (!anchors.empty())
                break; // one closed outline only
            anchors.push_back({QPointF(e), std::nullopt, std::nullopt});
        } else if (e.isLineTo()) {
            anchors.push_back({QPointF(e), std::nullopt, std::nullopt});
        } else if (e.isCurveTo() && i + 2 < path.elementCount() && !anchors.empty()) {
            // A cubic takes three path elements: the first control goes to the previous anchor,
            // the second control and the end point make the new one, and the two extra elements
            // are then skipped.
            anchors.back().outControl = QPointF(e);
            anchors.push_back({QPointF(path.elementAt(i + 2)), QPointF(path.elementAt(i + 1)), std::nullopt});
            i += 2;
        }
    }
    // A move and four cubics ending where they began give five anchors. The last is dropped to
    // leave four, and its incoming control goes to the first so the closing curve keeps its form.
    if (anchors.size() > 1) {
        const QPointF a = anchors.front().point;
        const QPointF b = anchors.back().point;
        if (std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9) {
            anchors.front().inControl = anchors.back().inControl;
            anchors.pop_back();
        }
    }
    return anchors;
}

// A rectangle or ellipse as the closed path of its outline in a bitmap of
// `size`, keeping its stroke position; a path comes back as it is.
ImageEditorShapeContent outlinePathContent(const ImageEditorShapeContent& content, QSizeF size)
{
    if (content.kind == ImageEditorShapeKind::path)
        return content;
    const ImageEditorShapeContent s = content.sanitized(size);
    const QPainterPath outline = outlinePath(s, QRectF(QPointF(0, 0), size));
    ImageEditorShapeContent result = s;
    result.kind = ImageEditorShapeKind::path;
    result.pathAnchors = outlineAnchors(outline);
    // The plain points are rebuilt from the anchors, and the fields of the former shape below are
    // cleared, so that the anchors alone describe the outline.
    result.pathPoints.clear();
    for (const ImageEditorPathAnchor& anchor : result.pathAnchors)
        result.pathPoints.push_back(anchor.point);
    result.pathSubpaths.clear();
    result.pathComponentOperations.clear();
    result.pathStartsWithAllPixels = false;
    result.isPathClosed = true;
    result.cornerRadius = 0;
    result.cornerRadii.reset();
    result.cornerSmoothing = 0;
    return result;
}

} // namespace

ImageEditorShapeContent rotatedShapeContent(const ImageEditorShapeContent& content, QSizeF sourceSize,
                                            QSizeF workingSize, QSizeF rotatedSize, double cosine, double sine)
{
    return rotatedVectorMask(outlinePathContent(content, sourceSize), sourceSize, workingSize, rotatedSize, cosine,
                             sine);
}

bool isValidLayerPixelSize(double width, double height)
{
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0))
        return false;
    // A side of 0.3 counts as 1 and 99.6 as 100, so the limits are tested against whole pixels.
    const double w = std::max(1.0, std::round(width));
    const double h = std::max(1.0, std::round(height));
    return w <= double(ImageLimits::maximumSide) && h <= double(ImageLimits::maximumSide)
           && w * h <= double(ImageLimits::maximumPixelCount);
}

ImageEditorShapeContent rotatedVectorMask(const ImageEditorShapeContent& mask, QSizeF sourceSize, QSizeF workingSize,
                                          QSizeF rotatedSize, double cosine, double sine)
{
    // Scales to the working size, turns about its centre, then places the point in the turned
    // image. With source 100 x 50, working 200 x 100, a quarter turn and a turned size of 100 x
    // 200, the top right corner (100, 0) becomes (100, -50) from the centre and lands at (100,
    // 200), the bottom right.
    const auto map = [&](QPointF p) {
        const double qx = p.x() * workingSize.width() / sourceSize.width() - workingSize.width() / 2;
        const double qy = p.y() * workingSize.height() / sourceSize.height() - workingSize.height() / 2;
        return QPointF(qx * cosine - qy * sine + rotatedSize.width() / 2,
                       qx * sine + qy * cosine + rotatedSize.height() / 2);
    };
    ImageEditorShapeContent result = mask;
    mapShapePoints(result, map);
    return result;
}

namespace {

std::atomic<std::int64_t> rotatedPixelLayersMadeCount{0};

// How rotatedPixelLayer turns a layer: at its pixel density `scale`, the
// image at the `working` size turned by `theta` degrees.
struct LayerTurnGeometry {
    QRectF frame;
    double scale = 1;
    double theta = 0;
    double cosine = 1;
    double sine = 0;
    QSizeF working;

    // The turned frame of an image of `turnedSize` pixels.
    QRectF turnedFrame(QPointF pivot, QSizeF turnedSize) const
    {
        // The frame's centre circles the pivot while the frame itself stays upright. About (0, 0)
        // by 90 degrees, a centre at (10, 0) goes to (0, 10), which is clockwise as y runs down.
        const QPointF d = frame.center() - pivot;
        const QPointF centre(pivot.x() + d.x() * cosine - d.y() * sine, pivot.y() + d.x() * sine + d.y() * cosine);
        const QSizeF size(turnedSize.width() / scale, turnedSize.height() / scale);
        return {centre - QPointF(size.width() / 2, size.height() / 2), size};
    }
};

std::optional<LayerTurnGeometry> layerTurnGeometry(const ImageEditorLayer& layer, double degrees, QPointF pivot)
{
    const QRectF frame = RectMath::standardized(layer.frame);
    const QSizeF image = layer.image.size;
    if (!std::isfinite(pivot.x()) || !std::isfinite(pivot.y()) || !std::isfinite(degrees) || !(frame.width() > 0)
        || !(frame.height() > 0) || !(image.width() > 0) || !(image.height() > 0))
        return std::nullopt;
    // The denser axis sets one density for both, as uneven pixels would skew the picture when
    // turned: a 200 x 100 image in a 100 x 100 frame has densities 2 and 1, which gives 2 and a
    // working size of 200 x 200.
    const double scale = std::max(image.width() / frame.width(), image.height() / frame.height());
    if (!std::isfinite(scale))
        return std::nullopt;
    // The remainder keeps its sign: 450 becomes 90 and -450 becomes -90.
    const double theta = std::fmod(degrees, 360.0);
    const double radians = theta * std::numbers::pi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const QSizeF working(frame.width() * scale, frame.height() * scale);
    if (!isValidLayerPixelSize(working.width(), working.height()))
        return std::nullopt;
    // The turned bounds can pass the limits though the working size does not: 100 x 100 at 45
    // degrees needs about 141.4 on each side.
    const double boundsWidth = std::abs(s) * working.height() + std::abs(c) * working.width();
    const double boundsHeight = std::abs(c) * working.height() + std::abs(s) * working.width();
    if (!isValidLayerPixelSize(boundsWidth, boundsHeight))
        return std::nullopt;
    return LayerTurnGeometry{frame, scale, theta, c, s, working};
}

} // namespace

std::optional<QRectF> rotatedPixelLayerFrame(const ImageEditorLayer& layer, double degrees, QPointF pivot)
{
    const std::optional<LayerTurnGeometry> turn = layerTurnGeometry(layer, degrees, pivot);
    if (!turn)
        return std::nullopt;
    return turn->turnedFrame(pivot, ImageEditorImageProcessing::rotatedImageSize(-turn->theta, turn->working));
}

std::int64_t rotatedPixelLayersMade() { return rotatedPixelLayersMadeCount.load(std::memory_order_relaxed); }

std::optional<ImageEditorLayer> rotatedPixelLayer(const ImageEditorLayer& layer, double degrees, QPointF pivot)
{
    const std::optional<LayerTurnGeometry> turn = layerTurnGeometry(layer, degrees, pivot);
    if (!turn)
        return std::nullopt;
    rotatedPixelLayersMadeCount.fetch_add(1, std::memory_order_relaxed);
    const QSizeF image = layer.image.size;
    const double theta = turn->theta;
    const double c = turn->cosine;
    const double s = turn->sine;
    const QSizeF working = turn->working;

    // The image, a linked mask and the cutout turned at once, each in bands
    // of its own on the same helpers: a stroke released on the turned layer
    // or its mask waits for all of them.
    const PlatformImage* const sources[] = {&layer.image, layer.isMaskLinked && layer.mask ? &*layer.mask : nullptr,
                                            layer.postFilterCutoutMask ? &*layer.postFilterCutoutMask : nullptr};
    // Slot 0 is the image, 1 the linked mask, 2 the cutout; each task writes its own slot only, so
    // they need no lock.
    std::optional<PlatformImage> made[std::size(sources)];
    parallelItems(int(std::size(sources)), [&](int i) {
        if (sources[i])
            made[i] = turned(*sources[i], working, theta);
    });
    // An absent mask or cutout is no failure; a bitmap that could not be made is.
    for (std::size_t i = 0; i < std::size(sources); ++i)
        if (sources[i] && !made[i])
            return std::nullopt;
    std::optional<PlatformImage>& rotated = made[0];
    ImageEditorLayer copy = layer;
    // Copied, not moved, since the turned size is read again for the frame, the vector mask and
    // the shape.
    copy.image = *rotated;
    copy.frame = turn->turnedFrame(pivot, rotated->size);

    // An unlinked mask takes the other branch, which is handed the old layer and the copy, so the
    // copy's image and frame must already be set. If that step fails, the turn is dropped.
    if (layer.isMaskLinked) {
        if (layer.mask)
            copy.setMask(std::move(made[1]));
        if (layer.vectorMask)
            copy.vectorMask = rotatedVectorMask(*layer.vectorMask, image, working, rotated->size, c, s);
    } else if (!ImageEditorFractionalPixelMove::apply(layer, copy)) {
        return std::nullopt;
    }
    if (const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>())
        copy.kind =
            ImageEditorLayerKind::Shape{rotatedShapeContent(shape->content, image, working, rotated->size, c, s)};
    if (layer.postFilterCutoutMask)
        copy.postFilterCutoutMask = std::move(made[2]);
    return copy;
}

} // namespace nilt
