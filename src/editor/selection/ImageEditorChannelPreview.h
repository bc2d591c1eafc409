#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The colour channel the canvas shows: the composite or one channel of it.
// The case name keys the channel preview and thumbnail caches.
enum class ImageEditorChannelPreview {
    composite,
    red,
    green,
    blue,
    alpha,
};

template <>
struct EnumNames<ImageEditorChannelPreview> {
    static constexpr std::array<std::string_view, 5> names{"composite", "red", "green", "blue", "alpha"};
};

} // namespace nilt
