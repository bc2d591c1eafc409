#pragma once

#include "document/ImageEditorCanvasOrthogonalTransform.h"
#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorSlice.h"

#include <QSizeF>

#include <expected>
#include <optional>
#include <variant>

namespace nilt {

// Carrying one slice or hotspot through a change of the canvas. Only the
// frame changes; any error refuses the whole canvas operation. Callers only
// learn that a function failed; the cases tell which rule refused.
enum class ImageEditorSliceImageSizeScalingError { invalidGeometry, invalidExportPreset };
enum class ImageEditorSliceCanvasResizeError { invalidGeometry, invalidExportPreset };
enum class ImageEditorSliceOrthogonalTransformError { invalidGeometry, invalidExportPreset };
enum class ImageEditorHotspotImageSizeScalingError { invalidGeometry };
enum class ImageEditorHotspotCanvasResizeError { invalidGeometry };

// A slice's orthogonal transform fails with its own error, or with the
// canvas-size step's.
using ImageEditorSliceOrthogonalTransformFailure =
    std::variant<ImageEditorSliceOrthogonalTransformError, ImageEditorHotspotOrthogonalTransformError>;

// Image resize: every edge scaled by (sx, sy). A slice is never removed here;
// a preset that the new size breaks counts as a geometry failure.
std::expected<ImageEditorSlice, ImageEditorSliceImageSizeScalingError>
scaledForImageResize(const ImageEditorSlice& slice, double sx, double sy, QSizeF oldCanvasSize, QSizeF newCanvasSize);

// Canvas resize, crop or reveal-all: the frame moved by (dx, dy) and clipped
// to the new canvas. Nothing when the slice no longer meets the canvas.
std::expected<std::optional<ImageEditorSlice>, ImageEditorSliceCanvasResizeError>
resizedForCanvas(const ImageEditorSlice& slice, double dx, double dy, QSizeF oldCanvasSize, QSizeF newCanvasSize);

std::expected<ImageEditorSlice, ImageEditorSliceOrthogonalTransformFailure>
orthogonallyTransformed(const ImageEditorSlice& slice, ImageEditorCanvasOrthogonalTransform transform,
                        QSizeF canvasSize);

// A hotspot need not meet the old canvas for the resizes; for an orthogonal
// transform it must lie wholly inside it, and it is never clipped there.
std::expected<ImageEditorHotspot, ImageEditorHotspotImageSizeScalingError>
scaledForImageResize(const ImageEditorHotspot& hotspot, double sx, double sy, QSizeF newCanvasSize);

std::expected<std::optional<ImageEditorHotspot>, ImageEditorHotspotCanvasResizeError>
resizedForCanvas(const ImageEditorHotspot& hotspot, double dx, double dy, QSizeF newCanvasSize);

std::expected<ImageEditorHotspot, ImageEditorHotspotOrthogonalTransformError>
orthogonallyTransformed(const ImageEditorHotspot& hotspot, ImageEditorCanvasOrthogonalTransform transform,
                        QSizeF canvasSize);

} // namespace nilt
