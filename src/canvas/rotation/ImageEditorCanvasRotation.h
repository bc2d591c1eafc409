#pragma once

#include "document/ImageEditorCanvasOrthogonalTransform.h"
#include "platform/PlatformImage.h"

#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// One layer image (or mask) carried through a quarter or half turn or a
// flip within its own size, pixel for pixel. Nothing when a side of the
// image is not above 0.
[[nodiscard]] std::optional<PlatformImage> orthogonallyTransformedImage(const PlatformImage& image,
                                                                        ImageEditorCanvasOrthogonalTransform transform);

// The whole document turned or mirrored: the canvas, every layer's image,
// frame and raster mask, the slices and hotspots, as one undo step titled
// `historyTitle`. Anything that cannot follow (an invalid canvas, a slice or
// hotspot, a layer image with an empty side, an invalid frame) reports
// "imageEditor.status.operationFailed", a layer image there is no memory to
// turn "canvasTransformOutOfMemory", and changes nothing. The selection,
// whose outline would no longer meet the pixels it was drawn around, is
// dropped.
bool applyCanvasOrthogonalTransform(ImageEditorViewModel& viewModel, ImageEditorCanvasOrthogonalTransform transform,
                                    const QString& historyTitle);
bool rotateCanvasClockwise(ImageEditorViewModel& viewModel);
bool rotateCanvasCounterclockwise(ImageEditorViewModel& viewModel);
bool rotateCanvas180(ImageEditorViewModel& viewModel);
bool flipCanvasHorizontal(ImageEditorViewModel& viewModel);
bool flipCanvasVertical(ImageEditorViewModel& viewModel);

} // namespace nilt
