/*
 * Works out where the fill gradient of a shape lies on the canvas: the two ends of a linear
 * gradient's line, or the centre, radius point and boundary box of a radial one. Both geometry
 * methods first get a normalised gradient of their own style and a standardised frame, then
 * calculate in the layer's image pixels and map the results to the canvas at the end. The
 * functions that take a view model feed them the single selected shape layer and pass on an empty
 * result when there is none. Nothing here changes the document.
 */
#include "vector/ImageEditorShapeGradientGeometry.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/RectMath.h"

#include <cmath>
#include <numbers>

namespace nilt {
namespace {

// A shape's normalised gradient with the standardised frame it reaches the
// canvas through.
struct PlacedGradient {
    ImageEditorGradientFillContent gradient;
    QRectF frame;
};

// Nothing for another style, or an empty image or frame.
std::optional<PlacedGradient> availableGradient(const ImageEditorShapeContent& shape,
                                                ImageEditorGradientFillStyle style, QSizeF imageSize,
                                                const QRectF& frame)
{
    const QRectF f = RectMath::standardized(frame);
    // The negated comparisons turn away NaN sizes as well as zero and negative ones. toCanvas
    // divides by the image size and relies on this check.
    if (!shape.fillGradient || !(imageSize.width() > 0) || !(imageSize.height() > 0) || !(f.width() > 0)
        || !(f.height() > 0))
        return std::nullopt;
    ImageEditorGradientFillContent gradient = normalized(*shape.fillGradient);
    if (gradient.style != style)
        return std::nullopt;
    return PlacedGradient{gradient, f};
}

// Scales each axis by itself and does not clamp, so points outside the image map to points outside
// the frame. With a 200 × 100 image in a frame at (10, 20) sized 400 × 100, the point (100, 50)
// lands on (210, 70).
QPointF toCanvas(QPointF p, QSizeF imageSize, const QRectF& frame)
{
    return QPointF(frame.x() + frame.width() * p.x() / imageSize.width(),
                   frame.y() + frame.height() * p.y() / imageSize.height());
}

// `geometry` of the single selected shape layer.
template <typename Geometry>
std::optional<Geometry> ofSingleSelectedShape(const ImageEditorViewModel& viewModel,
                                              std::optional<Geometry> (*geometry)(const ImageEditorShapeContent&,
                                                                                  QSizeF, const QRectF&))
{
    const ImageEditorLayer* layer = singleSelectedShapeLayer(viewModel);
    if (!layer)
        return std::nullopt;
    return geometry(*layer->shapeContent(), layer->image.pixelSize(), layer->frame);
}

} // namespace

// The result points into the view model's document, so it must be used before the layers change.
const ImageEditorLayer* singleSelectedShapeLayer(const ImageEditorViewModel& viewModel)
{
    if (viewModel.readouts.isEditingLayerMask.get())
        return nullptr;
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1)
        return nullptr;
    const std::optional<std::size_t> index = document.layers.indexOf(*document.selectedLayerIDs.begin());
    if (!index || !document.layers[*index].isShapeLayer())
        return nullptr;
    return &document.layers[*index];
}

std::pair<QPointF, QPointF>
ImageEditorShapeGradientGeometry::linearLayerEndpoints(const ImageEditorGradientFillContent& gradient, QPointF center,
                                                       double width, double height)
{
    const double a = gradient.angle * std::numbers::pi / 180;
    // The image's extent along the gradient direction, which makes the line reach as far as the
    // corners at scale 1. For 200 × 100 pixels about the centre (0.5, 0.5), angle 0 gives (0, 50)
    // to (200, 50) and angle 90 gives (100, 0) to (100, 100).
    const double extent = width * std::abs(std::cos(a)) + height * std::abs(std::sin(a));
    const double length = std::max(extent, 1.0) * gradient.scale;
    const QPointF c(center.x() * width, center.y() * height);
    const QPointF half(std::cos(a) * length / 2, std::sin(a) * length / 2);
    return {c - half, c + half};
}

std::optional<ImageEditorShapeGradientHandlePoints>
ImageEditorShapeGradientGeometry::linearHandlePoints(const ImageEditorShapeContent& shape, QSizeF imageSize,
                                                     const QRectF& frame)
{
    const auto placed = availableGradient(shape, ImageEditorGradientFillStyle::linear, imageSize, frame);
    if (!placed)
        return std::nullopt;
    const QRectF& f = placed->frame;
    const auto [start, end] =
        linearLayerEndpoints(placed->gradient, shape.fillGradientCenter, imageSize.width(), imageSize.height());
    return ImageEditorShapeGradientHandlePoints{toCanvas(start, imageSize, f), toCanvas(end, imageSize, f)};
}

std::optional<ImageEditorShapeRadialGradientCanvasGeometry>
ImageEditorShapeGradientGeometry::radialCanvasGeometry(const ImageEditorShapeContent& shape, QSizeF imageSize,
                                                       const QRectF& frame)
{
    const auto placed = availableGradient(shape, ImageEditorGradientFillStyle::radial, imageSize, frame);
    if (!placed)
        return std::nullopt;
    const QRectF& f = placed->frame;
    const double w = imageSize.width();
    const double h = imageSize.height();
    // Half the image diagonal times the scale: 300 × 400 pixels at scale 1 give 250.
    const double r = std::max(std::hypot(w / 2, h / 2), 1.0) * placed->gradient.scale;
    const QPointF c(shape.fillGradientCenter.x() * w, shape.fillGradientCenter.y() * h);
    ImageEditorShapeRadialGradientCanvasGeometry geometry;
    geometry.center = toCanvas(c, imageSize, f);
    geometry.radius = toCanvas(QPointF(c.x() + r, c.y()), imageSize, f);
    // The radius is one length in image pixels, but a stretched frame scales the axes differently,
    // so the vertical reach needs a point of its own and the circle becomes an ellipse.
    const QPointF below = toCanvas(QPointF(c.x(), c.y() + r), imageSize, f);
    const QSizeF extent(std::abs(geometry.radius.x() - geometry.center.x()), std::abs(below.y() - geometry.center.y()));
    geometry.boundaryRect = QRectF(geometry.center - QPointF(extent.width(), extent.height()), extent * 2);
    return geometry;
}

std::optional<ImageEditorShapeGradientHandlePoints> shapeGradientHandlePoints(const ImageEditorViewModel& viewModel)
{
    return ofSingleSelectedShape(viewModel, ImageEditorShapeGradientGeometry::linearHandlePoints);
}

std::optional<ImageEditorShapeRadialGradientCanvasGeometry>
shapeRadialGradientCanvasGeometry(const ImageEditorViewModel& viewModel)
{
    return ofSingleSelectedShape(viewModel, ImageEditorShapeGradientGeometry::radialCanvasGeometry);
}

} // namespace nilt
