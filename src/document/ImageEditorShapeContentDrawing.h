#pragma once

#include "document/ImageEditorShapeContent.h"
#include "platform/PlatformImage.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace nilt {

// The shape's bitmap at `size` drawn `fraction` of a pixel right and down
// (each 0 ≤ f < 1) in the bitmap of whole pixels that holds it: a layer
// whose frame starts between pixels, drawn where it lies rather than moved
// to a whole pixel or resampled. Nothing for a fraction out of range or a
// fill that is drawn through an image.
[[nodiscard]] std::optional<PlatformImage> shapeImageBetweenPixels(const ImageEditorShapeContent& content, QSizeF size,
                                                                   QPointF fraction);

} // namespace nilt
