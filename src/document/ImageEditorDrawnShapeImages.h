#pragma once

#include "document/ImageEditorShapeContent.h"
#include "platform/PlatformImage.h"

#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <optional>

// Shape bitmaps already drawn, kept for the next composite that draws the
// same content at the same size and place. Every composite draws every
// shape layer again, and an edit elsewhere leaves them as they were: with
// three hundred shapes on one core the drawing was most of the composite,
// and a kept bitmap carries the row spans the compositor found in it too.
// A shape's bitmap depends on its content and placement alone; they are
// kept to a budget of bytes in all.
namespace nilt::ImageEditorDrawnShapeImages {

// Where in its bitmap a content was drawn: at `size` over the whole bitmap,
// or (`betweenPixels`) at its own size shifted by `fraction` in a bitmap of
// whole pixels.
struct Placement {
    QSizeF size;
    QPointF fraction;
    bool betweenPixels = false;
};

// The bitmap kept for the sanitised content at that placement, or else the
// one `draw` makes, kept when it fits the budget. A bitmap found is shared
// with the kept one: writing to it copies it first, as with any shared
// image.
[[nodiscard]] std::optional<PlatformImage> drawnOnce(const ImageEditorShapeContent& sanitized,
                                                     const Placement& placement,
                                                     const std::function<std::optional<PlatformImage>()>& draw);

// What every kept bitmap holds together, and the most it may.
[[nodiscard]] std::int64_t heldBytes();
inline constexpr std::int64_t budgetBytes = std::int64_t(64) << 20;

// Lets every kept bitmap go: for a benchmark of drawing from nothing, and
// for tests.
void forgetAll();

} // namespace nilt::ImageEditorDrawnShapeImages
