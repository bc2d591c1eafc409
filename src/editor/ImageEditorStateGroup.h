#pragma once

namespace nilt {

// The groups of published editor state, as views subscribe to them. A write
// of any published value marks its group; views redraw once per turn for
// the groups they draw from.
enum class ImageEditorStateGroup : int {
    document,
    caches,
    tool,
    brush,
    selectionSettings,
    colors,
    workspace,
    textTool,
    adjustmentControls,
    fillControls,
    filterControls,
    readouts,
    documentLevel,
    liveEdit,
    history,
};

constexpr int groupIndex(ImageEditorStateGroup group) { return static_cast<int>(group); }

} // namespace nilt
