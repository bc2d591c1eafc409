#pragma once

#include "styles/ImageEditorLayerResizeHandle.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

// When a text-tool drag makes a paragraph box instead of point text.
namespace ImageEditorTextBoxGeometry {

inline constexpr double inset = 4;
inline constexpr double minimumBoxSide = 2 * inset + 1; // document pixels
inline constexpr double maximumFrameSide = 12008; // the largest box with its padding
inline constexpr double minimumDragTranslation = 6; // view points, on both axes

// The standardized rect of the two points when both exist, the drag went at
// least 6 view points along both axes and the rect is at least the minimum
// side both ways; nothing (point text) otherwise.
[[nodiscard]] std::optional<QRectF> dragResult(std::optional<QPointF> start, std::optional<QPointF> end,
                                               QSizeF viewTranslation);
// The text box a layer frame holds: each side less the padding on both
// sides, at least 1.
[[nodiscard]] QSizeF boxSize(const QRectF& rect);
// The frame of a paragraph text layer whose box is resized by a handle
// (named y-up, as the layer resize names them): the proposed size rounded
// up to whole points within the frame limits, placed about the start
// frame's centre or against its edges opposite the handle.
[[nodiscard]] QRectF resizedFrame(ImageEditorLayerResizeHandle handle, bool fromCenter, const QRectF& proposed,
                                  const QRectF& start);

} // namespace ImageEditorTextBoxGeometry

} // namespace nilt
