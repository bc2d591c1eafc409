#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The motifs of the pattern overlay, pattern strokes and pattern fills.
enum class ImageEditorPatternOverlayKind { checkerboard, diagonalStripes, dots };

template <>
struct EnumNames<ImageEditorPatternOverlayKind> {
    static constexpr std::array<std::string_view, 3> names{"checkerboard", "diagonalStripes", "dots"};
    static constexpr std::string_view titlePrefix = "imageEditor.patternOverlay.";
};

} // namespace nilt
