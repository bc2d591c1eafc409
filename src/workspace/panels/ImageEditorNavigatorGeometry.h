#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

// Where the navigator preview draws the canvas and the visible part of it.
namespace ImageEditorNavigatorGeometry {

// The canvas fitted into the preview, centred; empty when either has no area.
[[nodiscard]] QRectF previewRect(QSizeF canvasSize, QSizeF previewSize);
// The visible part of the canvas in preview coordinates, at least 1 × 1;
// nothing when the canvas is out of sight or either rectangle is empty.
[[nodiscard]] std::optional<QRectF> viewportRect(QSizeF canvasSize, QSizeF viewportSize, double zoom,
                                                 QSizeF canvasOffset, const QRectF& previewRect);
// The canvas point under a preview point; nothing outside the drawn canvas
// (half-open), so clicks in the letterbox bars do nothing.
[[nodiscard]] std::optional<QPointF> canvasPoint(QPointF previewPoint, const QRectF& previewRect, QSizeF canvasSize);

} // namespace ImageEditorNavigatorGeometry

} // namespace nilt
