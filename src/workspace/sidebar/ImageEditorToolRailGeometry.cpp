/*
 * Turns tool positions into rectangles and points back into tools, using the same pitch both ways
 * so that drawing and clicking agree. click builds on toolHit, and an index means a place in the
 * list from tools(), which toolIndex searches.
 */
#include "workspace/sidebar/ImageEditorToolRailGeometry.h"

#include "platform/EnumNames.h"

#include <cmath>

namespace nilt::ImageEditorToolRailGeometry {

// Rounds up, so 5 tools in two columns give (5 + 1) / 2 = 3 rows.
int rowCount(int toolCount) { return toolCount <= 0 ? 0 : (toolCount + columns - 1) / columns; }

double height(int toolCount)
{
    // Five tools take 36 * 3 + 2 * 2 = 112. Without the zero case an empty rail would be -2 high.
    const int rows = rowCount(toolCount);
    return rows == 0 ? 0 : tileSize * rows + gap * (rows - 1);
}

QRectF tileRect(int index)
{
    const int column = index % columns;
    // Index 3 is column 1, row 1, so its tile starts at (38, 38).
    const int row = index / columns;
    return {column * pitch, row * pitch, tileSize, tileSize};
}

std::optional<Hit> toolHit(QPointF point, QSizeF bounds, int toolCount)
{
    const double x = point.x();
    const double y = point.y();
    // Written as a negated test so that a NaN coordinate is rejected too.
    if (!(x >= 0 && y >= 0 && x < bounds.width() && y < bounds.height()))
        return std::nullopt;
    const double column = std::trunc(x / pitch);
    const double row = std::trunc(y / pitch);
    // The row limit keeps the cast to int below in range.
    if (column < 0 || column >= columns || row < 0 || row > 1e6)
        return std::nullopt;
    const QPointF inside(x - pitch * column, y - pitch * row);
    // An x of 37 falls in the gap, as tiles end before 36.
    if (inside.x() < 0 || inside.x() >= tileSize || inside.y() < 0 || inside.y() >= tileSize)
        return std::nullopt;
    const int index = static_cast<int>(column) + columns * static_cast<int>(row);
    // With 5 tools, the last row's empty second place has index 5.
    if (index >= toolCount)
        return std::nullopt;
    return Hit{index, inside};
}

ClickResult click(QPointF point, QSizeF bounds, int toolCount, std::optional<int> marqueeToolIndex)
{
    const std::optional<Hit> hit = toolHit(point, bounds, toolCount);
    if (!hit)
        return {};
    // Both coordinates must reach the corner; (30, 10) still activates the tool.
    if (marqueeToolIndex && hit->index == *marqueeToolIndex && hit->pointInTile.x() >= marqueeMenuCornerStart
        && hit->pointInTile.y() >= marqueeMenuCornerStart)
        return {ClickResult::Kind::toggleMarqueeMenu, hit->index};
    return {ClickResult::Kind::activate, hit->index};
}

const std::vector<ImageEditorTool>& tools()
{
    // Built on the first call and kept, so the returned reference stays usable.
    static const std::vector<ImageEditorTool> list = [] {
        const auto all = allCases<ImageEditorTool>();
        return std::vector<ImageEditorTool>(all.begin(), all.end());
    }();
    return list;
}

std::optional<int> toolIndex(ImageEditorTool tool)
{
    const std::vector<ImageEditorTool>& list = tools();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == tool)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

} // namespace nilt::ImageEditorToolRailGeometry
