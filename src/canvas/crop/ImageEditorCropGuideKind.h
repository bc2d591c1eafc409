#pragma once

#include "platform/EnumNames.h"

#include <span>

namespace nilt {

// The guide lines drawn inside the crop box.
enum class ImageEditorCropGuideKind { ruleOfThirds, grid, diagonal, goldenRatio, none };

template <>
struct EnumNames<ImageEditorCropGuideKind> {
    static constexpr std::array<std::string_view, 5> names{"ruleOfThirds", "grid", "diagonal", "goldenRatio", "none"};
    static constexpr std::string_view titlePrefix = "imageEditor.cropGuide.";
};

// The following case, `none` wrapping round to `ruleOfThirds`: the guide
// cycling command.
ImageEditorCropGuideKind next(ImageEditorCropGuideKind kind);

// Where the kind draws its vertical and horizontal lines, as fractions of
// the box; empty for `diagonal` and `none`.
std::span<const double> cropGuideFractions(ImageEditorCropGuideKind kind);

} // namespace nilt
