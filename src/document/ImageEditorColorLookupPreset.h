#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The look of the colour lookup adjustment: five built-in looks computed per
// pixel, or the loaded table of the settings (`customCube`).
enum class ImageEditorColorLookupPreset { filmStock, crispWarm, tealOrange, bleachBypass, moonlight, customCube };

template <>
struct EnumNames<ImageEditorColorLookupPreset> {
    static constexpr std::array<std::string_view, 6> names{"filmStock",    "crispWarm", "tealOrange",
                                                           "bleachBypass", "moonlight", "customCube"};
    static constexpr std::string_view titlePrefix = "imageEditor.colorLookup.preset.";
};

} // namespace nilt
