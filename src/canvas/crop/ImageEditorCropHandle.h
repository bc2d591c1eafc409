#pragma once

#include "platform/EnumNames.h"

#include <QPointF>
#include <QRectF>

#include <array>

namespace nilt {

// The nine parts of the crop box a pointer can grab.
enum class ImageEditorCropHandle { move, topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };

template <>
struct EnumNames<ImageEditorCropHandle> {
    static constexpr std::array<std::string_view, 9> names{"move",        "topLeft", "top",        "topRight", "right",
                                                           "bottomRight", "bottom",  "bottomLeft", "left"};
};

// The handle's point on `rect` (y down, so top is the minimum y); `move` is
// the centre.
QPointF cropHandlePoint(ImageEditorCropHandle handle, const QRectF& rect);

constexpr bool isResizeHandle(ImageEditorCropHandle handle) { return handle != ImageEditorCropHandle::move; }

// Every case but `move`, in case order: the grips the overlay draws and the
// order the hit test tries them in.
constexpr std::array<ImageEditorCropHandle, 8> cropResizeHandles{
    ImageEditorCropHandle::topLeft,    ImageEditorCropHandle::top,         ImageEditorCropHandle::topRight,
    ImageEditorCropHandle::right,      ImageEditorCropHandle::bottomRight, ImageEditorCropHandle::bottom,
    ImageEditorCropHandle::bottomLeft, ImageEditorCropHandle::left,
};

} // namespace nilt
