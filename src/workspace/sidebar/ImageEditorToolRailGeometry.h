#pragma once

#include "document/ImageEditorTool.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace nilt {

// The tool rail's grid: two columns of 36-point tiles 2 points apart,
// filled row by row in the tools' declaration order. The click surface lies
// over the whole grid and finds the tile under a point itself.
namespace ImageEditorToolRailGeometry {

inline constexpr double tileSize = 36;
inline constexpr double gap = 2;
inline constexpr double pitch = tileSize + gap;
inline constexpr int columns = 2;
inline constexpr double width = tileSize * columns + gap * (columns - 1);
// The marquee tile's lower right corner, from this point inside the tile
// on, opens the shape menu instead of picking the tool.
inline constexpr double marqueeMenuCornerStart = 25;

[[nodiscard]] int rowCount(int toolCount);
[[nodiscard]] double height(int toolCount);
// The tile's frame in the grid, top left origin.
[[nodiscard]] QRectF tileRect(int index);

struct Hit {
    int index = 0;
    QPointF pointInTile;
    friend bool operator==(const Hit&, const Hit&) = default;
};
// None outside the grid's `bounds`, in a gap between tiles, or past the
// last tool.
[[nodiscard]] std::optional<Hit> toolHit(QPointF point, QSizeF bounds, int toolCount);

// What a primary click on the grid does.
struct ClickResult {
    enum class Kind { none, activate, toggleMarqueeMenu };
    Kind kind = Kind::none;
    int index = -1;
    friend bool operator==(const ClickResult&, const ClickResult&) = default;
};
[[nodiscard]] ClickResult click(QPointF point, QSizeF bounds, int toolCount, std::optional<int> marqueeToolIndex);

// The tools of the rail, in tile order, and a tool's tile index.
[[nodiscard]] const std::vector<ImageEditorTool>& tools();
[[nodiscard]] std::optional<int> toolIndex(ImageEditorTool tool);

} // namespace ImageEditorToolRailGeometry

} // namespace nilt
