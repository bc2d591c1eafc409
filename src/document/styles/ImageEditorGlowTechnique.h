#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The falloff of outer and inner glows: Gaussian blur or distance-based.
enum class ImageEditorGlowTechnique { softer, precise };

template <>
struct EnumNames<ImageEditorGlowTechnique> {
    static constexpr std::array<std::string_view, 2> names{"softer", "precise"};
    static constexpr std::string_view titlePrefix = "imageEditor.glowTechnique.";
};

} // namespace nilt
