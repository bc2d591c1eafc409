#pragma once

#include "document/ImageEditorShapeContent.h"
#include "pixels/CoveragePathFill.h"
#include "platform/PlatformImage.h"

#include <QPointF>
#include <QSizeF>

#include <memory>
#include <optional>

namespace nilt {

// The shape's bitmap at `size` drawn `fraction` of a pixel right and down
// (each 0 ≤ f < 1) in the bitmap of whole pixels that holds it: a layer
// whose frame starts between pixels, drawn where it lies rather than moved
// to a whole pixel or resampled. Nothing for a fraction out of range or a
// fill that is drawn through an image.
[[nodiscard]] std::optional<PlatformImage> shapeImageBetweenPixels(const ImageEditorShapeContent& content, QSizeF size,
                                                                   QPointF fraction);

// The rows of the bitmap renderedImage(size) draws (or, `betweenPixels`,
// shapeImageBetweenPixels(size, fraction)), as runs: the same bytes, row
// by row, kept for the next composite as bitmaps are. Null for a shape
// that draws more than its outline filled with one colour (a stroke, a
// gradient, a fill through an image), or where the bitmap would be drawn
// otherwise.
[[nodiscard]] std::shared_ptr<const CoveragePathFill::CoverageRows>
shapeFillRows(const ImageEditorShapeContent& content, QSizeF size, std::optional<QPointF> betweenPixels = std::nullopt);

} // namespace nilt
