#pragma once

#include "document/ImageEditorShapeKind.h"
#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeJoin.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "document/vector/ImageEditorRectangleCornerRadii.h"
#include "platform/RGBAColor.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What a caller may set on a new shape; each value left out (or a number
// that is not finite) comes from the tool settings or the shape defaults.
struct ImageEditorNewShapeStyle {
    std::optional<double> cornerRadius;
    std::optional<ImageEditorRectangleCornerRadii> cornerRadii;
    std::optional<double> cornerSmoothing;
    std::optional<RGBAColor> fillColor;
    std::optional<ImageEditorGradientFillContent> fillGradient;
    std::optional<QPointF> fillGradientCenter;
    std::optional<double> fillOpacity;
    std::optional<RGBAColor> strokeColor;
    std::optional<double> strokeOpacity;
    std::optional<double> strokeWidth;
    std::optional<ImageEditorStrokePosition> strokePosition;
    std::optional<ImageEditorStrokeCap> strokeCap;
    std::optional<ImageEditorStrokeJoin> strokeJoin;
    std::optional<double> strokeMiterLimit;
    std::optional<std::vector<double>> strokeDashPattern;
    std::optional<double> strokeDashOffset;
};

// A new rectangle or ellipse shape layer spanning two opposite corners
// (canvas pixels), directly above the active layer, in no group, and
// selected alone; one undo step. Unset style values follow the tools: the
// foreground colour, the tool opacity, a stroke 0.35 × the brush size.
// A rectangle of 3 pixels or less either way adds nothing.
bool addShapeLayer(ImageEditorViewModel& viewModel, ImageEditorShapeKind kind, QPointF corner, QPointF oppositeCorner,
                   const ImageEditorNewShapeStyle& style = {});

// Restyles the selected, unlocked shape layers from the tool settings (fill
// and stroke colour, their opacities and the stroke width) and names each
// after its kind again; rectangles also take the corner values given. One
// undo step; "operation failed" without a target.
void updateShapeLayers(ImageEditorViewModel& viewModel, std::optional<double> cornerRadius = std::nullopt,
                       std::optional<ImageEditorRectangleCornerRadii> cornerRadii = std::nullopt,
                       std::optional<double> cornerSmoothing = std::nullopt);

} // namespace nilt
