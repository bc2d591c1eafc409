#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

// When a text-tool drag makes a paragraph box instead of point text.
namespace ImageEditorTextBoxGeometry {

inline constexpr double inset = 4;
inline constexpr double minimumBoxSide = 2 * inset + 1; // document pixels
inline constexpr double minimumDragTranslation = 6;     // view points, on both axes

// The standardized rect of the two points when both exist, the drag went at
// least 6 view points along both axes and the rect is at least the minimum
// side both ways; nothing (point text) otherwise.
[[nodiscard]] std::optional<QRectF> dragResult(std::optional<QPointF> start, std::optional<QPointF> end,
                                               QSizeF viewTranslation);
// The text box size a dragged rect gives.
[[nodiscard]] QSizeF boxSize(const QRectF& rect);

} // namespace ImageEditorTextBoxGeometry

} // namespace nilt
