#pragma once

#include "platform/EnumNames.h"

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

} // namespace nilt
