#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The image the histogram panel is asked to summarise.
enum class ImageEditorHistogramSource {
    composite,
    selectedLayer,
    selection,
};

template <>
struct EnumNames<ImageEditorHistogramSource> {
    static constexpr std::array<std::string_view, 3> names{"composite", "selectedLayer", "selection"};
};

} // namespace nilt
