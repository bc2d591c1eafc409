#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// How a subpath of a path shape combines with the components before it.
enum class ImageEditorPathComponentOperation {
    exclude,
    combine,
    subtract,
    intersect,
    continuePrevious, // joins the component before it instead of starting one
};

template <>
struct EnumNames<ImageEditorPathComponentOperation> {
    static constexpr std::array<std::string_view, 5> names{"exclude", "combine", "subtract", "intersect",
                                                           "continuePrevious"};
};

} // namespace nilt
