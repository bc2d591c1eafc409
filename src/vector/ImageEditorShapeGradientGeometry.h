#pragma once

#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <utility>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// The one selected layer when it is a shape and no layer mask is being
// edited: the layer whose gradient the canvas handles edit.
[[nodiscard]] const ImageEditorLayer* singleSelectedShapeLayer(const ImageEditorViewModel& viewModel);

// The two ends of a shape's linear gradient on the canvas.
struct ImageEditorShapeGradientHandlePoints {
    QPointF start;
    QPointF end;

    friend bool operator==(const ImageEditorShapeGradientHandlePoints& a, const ImageEditorShapeGradientHandlePoints& b)
    {
        return exactlyEqual(a.start, b.start) && exactlyEqual(a.end, b.end);
    }
};

// A shape's radial gradient on the canvas: its centre, the radius handle
// (a position, to the right of the centre) and the box of its boundary
// ellipse.
struct ImageEditorShapeRadialGradientCanvasGeometry {
    QPointF center;
    QPointF radius;
    QRectF boundaryRect;
};

// Where a shape's fill gradient lies on the canvas. Points of the layer's
// image (w × h pixels) reach the canvas through the standardised frame F:
// (F.x + F.width · x / w, F.y + F.height · y / h). Only linear and radial
// gradients have on-canvas geometry.
namespace ImageEditorShapeGradientGeometry {

// The gradient line of a normalised gradient about a centre in unit
// coordinates, in layer space.
std::pair<QPointF, QPointF> linearLayerEndpoints(const ImageEditorGradientFillContent& gradient, QPointF center,
                                                 double width, double height);
std::optional<ImageEditorShapeGradientHandlePoints> linearHandlePoints(const ImageEditorShapeContent& shape,
                                                                       QSizeF imageSize, const QRectF& frame);
std::optional<ImageEditorShapeRadialGradientCanvasGeometry> radialCanvasGeometry(const ImageEditorShapeContent& shape,
                                                                                 QSizeF imageSize, const QRectF& frame);

} // namespace ImageEditorShapeGradientGeometry

// Of the single selected shape layer; nothing while a layer mask is edited.
[[nodiscard]] std::optional<ImageEditorShapeGradientHandlePoints>
shapeGradientHandlePoints(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<ImageEditorShapeRadialGradientCanvasGeometry>
shapeRadialGradientCanvasGeometry(const ImageEditorViewModel& viewModel);

} // namespace nilt
