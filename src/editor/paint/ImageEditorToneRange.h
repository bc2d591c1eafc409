#pragma once

#include "platform/EnumNames.h"

#include <algorithm>
#include <cmath>

namespace nilt {

// The tones dodge and burn work on.
enum class ImageEditorToneRange {
    shadows,
    midtones,
    highlights,
};

template <>
struct EnumNames<ImageEditorToneRange> {
    static constexpr std::array<std::string_view, 3> names{"shadows", "midtones", "highlights"};
    static constexpr std::string_view titlePrefix = "imageEditor.toneRange.";
};

// How strongly dodge and burn act on a pixel of luminance 0...1 (clamped,
// NaN counting as 0): fully on the range's own tones, fading to nothing on
// the opposite ones.
inline double weight(ImageEditorToneRange range, double luminance)
{
    const double l = luminance > 0 ? std::min(luminance, 1.0) : 0.0;
    switch (range) {
    case ImageEditorToneRange::shadows:
        return (1 - l) * (1 - l);
    case ImageEditorToneRange::midtones: {
        const double m = std::max(0.0, 1 - 2 * std::abs(l - 0.5));
        return m * m;
    }
    case ImageEditorToneRange::highlights:
        return l * l;
    }
    return 0;
}

} // namespace nilt
