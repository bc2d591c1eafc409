#pragma once

#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorTextContent.h"
#include "pixels/CoveragePathFill.h"
#include "platform/PlatformImage.h"

#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Bitmaps of shapes and text already drawn, kept for the next composite
// that draws the same content at the same size and place. Every composite
// draws every shape and text layer again, and an edit elsewhere leaves them
// as they were: with three hundred shapes on one core the drawing was most
// of the composite, and a kept bitmap carries the row spans the compositor
// found in it too. Such a bitmap depends on its content and placement
// alone (text on the thread kind too); they are kept to a budget of bytes
// in all.
namespace nilt::ImageEditorDrawnImages {

// A shape drawn at `size` over its whole bitmap, or (`betweenPixels`) at its
// own size shifted by `fraction` in a bitmap of whole pixels; `asRows`, its
// fill kept as runs rather than a bitmap.
struct ShapeDrawing {
    ImageEditorShapeContent content; // sanitised
    QSizeF size;
    QPointF fraction;
    bool betweenPixels = false;
    bool asRows = false;
};

// Text laid out in a layer bitmap of `size`. Qt draws text on the window's
// thread otherwise (to within a level) than on others.
struct TextDrawing {
    ImageEditorTextContent content;
    QSizeF size;
    bool onTheWindowsThread = false;
};

using Draw = std::function<std::optional<PlatformImage>()>;

// The bitmap kept for the drawing, or else the one `draw` makes, kept when
// the same drawing was made before (not kept) and it fits the budget. A
// bitmap found is shared with the kept one: writing to it copies it first,
// as with any shared image.
[[nodiscard]] std::optional<PlatformImage> drawnOnce(const ShapeDrawing& drawing, const Draw& draw);
[[nodiscard]] std::optional<PlatformImage> drawnOnce(const TextDrawing& drawing, const Draw& draw);
// The same for a fill kept as runs (`drawing.asRows`): null where `draw`
// makes none.
using DrawRows = std::function<std::optional<CoveragePathFill::CoverageRows>()>;
[[nodiscard]] std::shared_ptr<const CoveragePathFill::CoverageRows> rowsDrawnOnce(const ShapeDrawing& drawing,
                                                                                  const DrawRows& draw);

// Whether the calling thread is the one the window answers on.
[[nodiscard]] bool onTheWindowsThread();

// What every kept bitmap holds together, and the most it may.
[[nodiscard]] std::int64_t heldBytes();
inline constexpr std::int64_t budgetBytes = std::int64_t(64) << 20;

// Lets every kept bitmap go: for a benchmark of drawing from nothing, and
// for tests.
void forgetAll();

} // namespace nilt::ImageEditorDrawnImages
