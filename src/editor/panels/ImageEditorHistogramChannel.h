#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The channel a histogram is read in; `rgb` reads the luminance data except
// for bar heights.
enum class ImageEditorHistogramChannel {
    rgb,
    luminance,
    red,
    green,
    blue,
};

template <>
struct EnumNames<ImageEditorHistogramChannel> {
    static constexpr std::array<std::string_view, 5> names{"rgb", "luminance", "red", "green", "blue"};
};

} // namespace nilt
