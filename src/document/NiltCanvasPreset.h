#pragma once

#include "platform/EnumNames.h"

namespace nilt {

// The screen and social-media sizes a new canvas can start from, stored by
// case name (the design canvas metadata keeps the one a canvas was made
// from).
enum class NiltCanvasPreset {
    phonePortrait,
    phoneLandscape,
    tabletPortrait,
    tabletLandscape,
    webDesktop,
    webLaptop,
    webWide,
    desktopStandard,
    desktopWide,
    socialSquare,
    socialPortrait,
    socialBanner,
};

template <>
struct EnumNames<NiltCanvasPreset> {
    static constexpr std::array<std::string_view, 12> names{
        "phonePortrait", "phoneLandscape",  "tabletPortrait", "tabletLandscape", "webDesktop",     "webLaptop",
        "webWide",       "desktopStandard", "desktopWide",    "socialSquare",    "socialPortrait", "socialBanner",
    };
};

} // namespace nilt
