#pragma once

#include "editor/canvas/ImageEditorCanvasGeometry.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The canvas view's mappings, read from the view model's document canvas
// size, zoom and pan offset for the canvas view's current size. Overlays,
// drops and gestures use these rather than holding a displayed rect.

QRectF displayedCanvasRect(const ImageEditorViewModel& viewModel, QSizeF viewSize);
// Drops, hover and similar: the image point under a view point, or nothing
// outside the displayed canvas.
std::optional<QPointF> imagePointInsideCanvas(const ImageEditorViewModel& viewModel, QPointF viewPoint,
                                              QSizeF viewSize);
// `mapping` is viewPoint, imagePoint or clampedImagePoint.
QPointF mapPointThroughCanvasRect(const ImageEditorViewModel& viewModel,
                                  ImageEditorCanvasGeometry::PointMapping mapping, QPointF point, QSizeF viewSize);
QRectF mapRectThroughCanvasRect(const ImageEditorViewModel& viewModel, const QRectF& imageRect, QSizeF viewSize);

} // namespace nilt
