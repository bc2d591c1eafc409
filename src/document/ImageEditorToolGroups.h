#pragma once

#include "document/ImageEditorTool.h"

namespace nilt::ImageEditorToolGroups {

// The groups that paint under the pointer. Ranges follow the tools'
// declaration order.
constexpr bool isToolBetween(ImageEditorTool tool, ImageEditorTool first, ImageEditorTool last)
{
    return static_cast<int>(tool) >= static_cast<int>(first) && static_cast<int>(tool) <= static_cast<int>(last);
}

// Brush, pencil, history brush, eraser.
constexpr bool isBrushToolFamily(ImageEditorTool tool)
{
    return isToolBetween(tool, ImageEditorTool::brush, ImageEditorTool::eraser);
}

// Dodge ... smudge.
constexpr bool isToneOrFocusTool(ImageEditorTool tool)
{
    return isToolBetween(tool, ImageEditorTool::dodge, ImageEditorTool::smudge);
}

// Clone stamp ... healing brush.
constexpr bool isRetouchTool(ImageEditorTool tool)
{
    return isToolBetween(tool, ImageEditorTool::cloneStamp, ImageEditorTool::healingBrush);
}

constexpr bool isPaintOrRetouchTool(ImageEditorTool tool)
{
    return isToolBetween(tool, ImageEditorTool::brush, ImageEditorTool::healingBrush);
}

static_assert(isBrushToolFamily(ImageEditorTool::historyBrush) && !isBrushToolFamily(ImageEditorTool::cloneStamp));
static_assert(isRetouchTool(ImageEditorTool::smudge) && !isRetouchTool(ImageEditorTool::patchTool));

} // namespace nilt::ImageEditorToolGroups
