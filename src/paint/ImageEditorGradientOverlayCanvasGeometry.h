#pragma once

#include "document/ImageEditorLayer.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"

#include <QPointF>
#include <QRectF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// A layer's Gradient Overlay effect as it is edited on the canvas, in image
// coordinates: its centre and the axis its handles run along.
struct ImageEditorGradientOverlayCanvasGeometry {
    QPointF center;
    QPointF axisStart;
    QPointF axisEndpoint;
};

namespace ImageEditorGradientOverlayAxisGeometry {

// In -180...180, both ends included.
double normalizedAngle(double degrees);
// The axis of an overlay over a layer frame: from the centre along the
// overlay's angle (along +x for a radial overlay) for a length set by the
// frame and the scale (held to 0.25...4); a linear axis runs through the
// centre, the others start at it. Nothing for a frame without area.
std::optional<ImageEditorGradientOverlayCanvasGeometry>
canvasGeometry(ImageEditorGradientFillStyle style, QPointF center, double angle, double scale, const QRectF& frame);

} // namespace ImageEditorGradientOverlayAxisGeometry

// The one selected layer whose Gradient Overlay the canvas edits: not a
// group, adjustment or filter layer, effects and the overlay on, and not a
// shape whose own fill is a gradient (that one has its own handles).
[[nodiscard]] std::optional<ImageEditorLayer> gradientOverlayCanvasTargetLayer(const ImageEditorViewModel& viewModel);
// Nothing while a layer mask is edited or without a target.
[[nodiscard]] std::optional<ImageEditorGradientOverlayCanvasGeometry>
gradientOverlayCanvasGeometry(const ImageEditorViewModel& viewModel);

} // namespace nilt
