#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "vector/ImageEditorShapeGradientHandle.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// An inner colour stop of the selected shape's gradient where it lies on
// the canvas (document coordinates).
struct ImageEditorShapeGradientStopHandlePoint {
    int index = 0;
    ImageEditorGradientColorStop stop;
    QPointF canvasPoint;

    friend bool operator==(const ImageEditorShapeGradientStopHandlePoint&,
                           const ImageEditorShapeGradientStopHandlePoint&) = default;
};

// The midpoint between stop `lowerStopIndex` and the next one.
struct ImageEditorShapeGradientMidpointHandlePoint {
    int lowerStopIndex = 0;
    double midpoint = ImageEditorGradientColorStop::neutralMidpoint;
    QPointF canvasPoint;

    friend bool operator==(const ImageEditorShapeGradientMidpointHandlePoint&,
                           const ImageEditorShapeGradientMidpointHandlePoint&) = default;
};

// --- queries of the single selected shape's gradient fill ----------------
// One unlocked shape selected alone whose fill is a gradient of `style`.
[[nodiscard]] bool canEditShapeGradientStyle(const ImageEditorViewModel& viewModel, ImageEditorGradientFillStyle style);
[[nodiscard]] bool canEditShapeLinearGradient(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canEditShapeRadialGradient(const ImageEditorViewModel& viewModel);
// Any gradient style.
[[nodiscard]] bool canEditShapeGradient(const ImageEditorViewModel& viewModel);
// Inner stops only (the end handles stand for the first and the last), on
// the axis from start to end (centre to radius point), mirrored when the
// fill is reversed.
[[nodiscard]] std::vector<ImageEditorShapeGradientStopHandlePoint>
shapeGradientStopHandlePoints(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<ImageEditorShapeGradientMidpointHandlePoint>
shapeGradientMidpointHandlePoints(const ImageEditorViewModel& viewModel);

// --- the on-canvas drag: one undo step from begin to commit ---------------
// Opens the edit when none is open and the shape can be edited with that
// style; else "layerLocked" and false.
bool beginShapeGradientEdit(ImageEditorViewModel& viewModel, ImageEditorGradientFillStyle style);
bool beginShapeGradientHandleDrag(ImageEditorViewModel& viewModel, ImageEditorShapeGradientHandle handle);
bool beginShapeRadialGradientHandleDrag(ImageEditorViewModel& viewModel, ImageEditorShapeRadialGradientHandle handle);
// Inner stops only.
bool beginShapeGradientStopDrag(ImageEditorViewModel& viewModel, int index);
bool beginShapeGradientMidpointDrag(ImageEditorViewModel& viewModel, int lowerStopIndex);

// Each recomputes from the content the drag began with, so nothing drifts;
// nothing without an open edit of its kind.
void updateShapeGradientHandleDrag(ImageEditorViewModel& viewModel, ImageEditorShapeGradientHandle handle,
                                   bool constrained, QPointF point);
void updateShapeRadialGradientHandleDrag(ImageEditorViewModel& viewModel, ImageEditorShapeRadialGradientHandle handle,
                                         QPointF point);
void updateShapeGradientStopDrag(ImageEditorViewModel& viewModel, QPointF point);
void updateShapeGradientMidpointDrag(ImageEditorViewModel& viewModel, QPointF point);
// The stop track's variants: a stop position (kept 0.01 inside its
// neighbours) and a midpoint value (0...1) instead of a canvas point.
void updateShapeGradientStopPosition(ImageEditorViewModel& viewModel, double position);
void updateShapeGradientMidpointValue(ImageEditorViewModel& viewModel, double midpoint);

// A stop where the canvas point projects on the axis, through
// insertShapeGradientStopAt; nothing for a too short axis or nothing to
// edit.
std::optional<int> insertShapeGradientStop(ImageEditorViewModel& viewModel, QPointF point);

} // namespace nilt
