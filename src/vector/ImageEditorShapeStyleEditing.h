#pragma once

#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeDecoration.h"
#include "document/ImageEditorStrokeJoin.h"
#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "document/vector/ImageEditorRectangleCornerRadii.h"
#include "platform/RGBAColor.h"
#include "vector/ImageEditorShapeFillKind.h"
#include "vector/ImageEditorStrokeDashPreset.h"

#include <QPointF>

#include <functional>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;
struct ImageEditorShapeContent;

// --- read-outs of the primary selected layer (fallbacks when it is no shape)
[[nodiscard]] double selectedShapeFillOpacity(const ImageEditorViewModel& viewModel);
[[nodiscard]] RGBAColor selectedShapeStrokeColor(const ImageEditorViewModel& viewModel);
[[nodiscard]] double selectedShapeStrokeOpacity(const ImageEditorViewModel& viewModel);
[[nodiscard]] double selectedShapeStrokeWidth(const ImageEditorViewModel& viewModel);
[[nodiscard]] ImageEditorStrokeCap selectedShapeStrokeCap(const ImageEditorViewModel& viewModel);
[[nodiscard]] ImageEditorStrokeDecoration selectedShapeStrokeStartDecoration(const ImageEditorViewModel& viewModel);
[[nodiscard]] ImageEditorStrokeDecoration selectedShapeStrokeEndDecoration(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isSelectedShapeOpenPath(const ImageEditorViewModel& viewModel);
[[nodiscard]] ImageEditorStrokePosition selectedShapeStrokePosition(const ImageEditorViewModel& viewModel);
[[nodiscard]] ImageEditorStrokeJoin selectedShapeStrokeJoin(const ImageEditorViewModel& viewModel);
[[nodiscard]] double selectedShapeStrokeMiterLimit(const ImageEditorViewModel& viewModel);
[[nodiscard]] ImageEditorStrokeDashPreset selectedShapeStrokeDashPreset(const ImageEditorViewModel& viewModel);
[[nodiscard]] double selectedShapeStrokeDashOffset(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<double> selectedShapeStrokeDashPattern(const ImageEditorViewModel& viewModel);

// The preset whose lengths all lie within 0.001 of the pattern's; `solid`
// for no lengths, `custom` when none matches.
[[nodiscard]] ImageEditorStrokeDashPreset strokeDashPreset(const std::vector<double>& pattern);

[[nodiscard]] ImageEditorShapeFillKind selectedShapeFillKind(const ImageEditorViewModel& viewModel);
// Clear when the primary selected layer is no shape.
[[nodiscard]] RGBAColor selectedShapeFillColor(const ImageEditorViewModel& viewModel);
// The shape's own gradient normalised, else a custom linear gradient from
// its fill colour to the background colour.
[[nodiscard]] ImageEditorGradientFillContent selectedShapeGradientFill(const ImageEditorViewModel& viewModel);
[[nodiscard]] double selectedShapeGradientAngle(const ImageEditorViewModel& viewModel);
[[nodiscard]] double selectedShapeGradientScale(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool selectedShapeGradientDither(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<ImageEditorGradientColorStop>
selectedShapeGradientColorStops(const ImageEditorViewModel& viewModel);

// --- the shape-style setter every style control goes through -------------
// Applies `edit` to a copy of each selected, unlocked shape layer's content
// (bottom first), sanitises it for the layer and keeps the layers whose
// style changed: one undo step, the history entry and the status with their
// count. The number of changed layers; 0 records nothing.
int editSelectedShapeStyles(ImageEditorViewModel& viewModel, const std::function<void(ImageEditorShapeContent&)>& edit);

// The shape layer with `edited` (sanitised) for its content, its bitmap
// resized so it holds the whole stroke: a rectangle's or ellipse's outline
// stays where it was under `before` as the part of the stroke outside it
// changes, and a path's bitmap grows (never shrinks) to take in a stroke
// the bitmap would cut. A layer whose masks or filters are laid out on its
// pixels keeps its bitmap.
[[nodiscard]] ImageEditorLayer layerHoldingStroke(const ImageEditorLayer& layer, const ImageEditorShapeContent& before,
                                                  ImageEditorShapeContent edited);

void setShapeFillColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
// Every target gets the primary shape's gradient in the kind's style (or
// loses its gradient for `solid`).
void setShapeFillKind(ImageEditorViewModel& viewModel, ImageEditorShapeFillKind kind);

// --- stops of the primary shape's gradient, given to every target ---------
void setShapeGradientStopColor(ImageEditorViewModel& viewModel, int index, const RGBAColor& color);
void setShapeGradientStartColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
void setShapeGradientEndColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
void setShapeGradientStopOpacity(ImageEditorViewModel& viewModel, int index, double opacity);
// Inner stops only, kept 0.01 inside their neighbours.
void setShapeGradientStopPosition(ImageEditorViewModel& viewModel, int index, double position);
void setShapeGradientStopMidpoint(ImageEditorViewModel& viewModel, int index, double midpoint);
// A stop at `position` (0...1) with the gradient's colour there, given to
// the targets. Its index even when no target took it (the stop editor
// selects it either way); nothing for a non-finite position, a full list
// or no room beside the neighbours.
[[nodiscard]] std::optional<int> insertShapeGradientStopAt(ImageEditorViewModel& viewModel, double position);
// Halfway across the widest gap (the lowest on a tie). The new stop's index
// only when a layer took it.
std::optional<int> addShapeGradientStopInWidestGap(ImageEditorViewModel& viewModel);
// An inner stop of a list longer than two; the index to select next.
std::optional<int> removeShapeGradientStop(ImageEditorViewModel& viewModel, int index);

// --- many fields at once, as automation restyles shapes ------------------
struct ImageEditorShapeStyleChange {
    std::optional<RGBAColor> fillColor;
    std::optional<ImageEditorGradientFillContent> fillGradient;
    std::optional<QPointF> fillGradientCenter;
    bool clearsFillGradient = false;
    std::optional<double> fillOpacity;
    std::optional<RGBAColor> strokeColor;
    std::optional<double> strokeOpacity;
    std::optional<double> strokeWidth;
    std::optional<ImageEditorStrokePosition> strokePosition;
    std::optional<ImageEditorStrokeCap> strokeCap;
    std::optional<ImageEditorStrokeDecoration> strokeStartDecoration; // open paths only
    std::optional<ImageEditorStrokeDecoration> strokeEndDecoration; // open paths only
    std::optional<ImageEditorStrokeJoin> strokeJoin;
    std::optional<double> strokeMiterLimit;
    std::optional<std::vector<double>> strokeDashPattern;
    std::optional<double> strokeDashOffset;
    std::optional<double> cornerRadius; // rectangles only
    std::optional<ImageEditorRectangleCornerRadii> cornerRadii; // rectangles, when no radius applied
    std::optional<double> cornerSmoothing; // rectangles only
};

// The given fields on every target (non-finite numbers ignored); the number
// of layers changed.
int applyShapeStyle(ImageEditorViewModel& viewModel, const ImageEditorShapeStyleChange& change);

} // namespace nilt
