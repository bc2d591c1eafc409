#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The eight handles of a layer's transform box. View and transform state
// only; never stored.
enum class ImageEditorLayerResizeHandle { topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight };

template <>
struct EnumNames<ImageEditorLayerResizeHandle> {
    static constexpr std::array<std::string_view, 8> names{"topLeft", "top",        "topRight", "left",
                                                           "right",   "bottomLeft", "bottom",   "bottomRight"};
};

constexpr bool changesWidth(ImageEditorLayerResizeHandle handle)
{
    return handle != ImageEditorLayerResizeHandle::top && handle != ImageEditorLayerResizeHandle::bottom;
}

constexpr bool changesHeight(ImageEditorLayerResizeHandle handle)
{
    return handle != ImageEditorLayerResizeHandle::left && handle != ImageEditorLayerResizeHandle::right;
}

} // namespace nilt
