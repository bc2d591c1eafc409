#pragma once

#include <QSizeF>

#include <array>
#include <expected>

namespace nilt {

// The quarter and half turns and the flips of the whole canvas. No stored
// form.
enum class ImageEditorCanvasOrthogonalTransform {
    clockwise90,
    counterclockwise90,
    rotate180,
    flipHorizontal,
    flipVertical,
};

inline constexpr std::array<ImageEditorCanvasOrthogonalTransform, 5> allCanvasOrthogonalTransforms{
    ImageEditorCanvasOrthogonalTransform::clockwise90, ImageEditorCanvasOrthogonalTransform::counterclockwise90,
    ImageEditorCanvasOrthogonalTransform::rotate180, ImageEditorCanvasOrthogonalTransform::flipHorizontal,
    ImageEditorCanvasOrthogonalTransform::flipVertical};

// The error of hotspot transforms, and of the canvas-size step also when
// slices are being transformed.
enum class ImageEditorHotspotOrthogonalTransformError { invalidGeometry };

// The canvas size after the transform: width and height swap for the quarter
// turns. Fails when a side is not finite or not positive.
std::expected<QSizeF, ImageEditorHotspotOrthogonalTransformError>
transformedCanvasSize(ImageEditorCanvasOrthogonalTransform transform, QSizeF canvasSize);

} // namespace nilt
