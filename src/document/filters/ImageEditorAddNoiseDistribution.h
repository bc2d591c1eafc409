#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The random distribution of the add-noise filter.
enum class ImageEditorAddNoiseDistribution { uniform, gaussian };

template <>
struct EnumNames<ImageEditorAddNoiseDistribution> {
    static constexpr std::array<std::string_view, 2> names{"uniform", "gaussian"};
    static constexpr std::string_view titlePrefix = "imageEditor.filter.addNoiseDistribution.";
};

} // namespace nilt
