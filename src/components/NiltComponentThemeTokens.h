#pragma once

#include "platform/RGBAColor.h"

namespace nilt {

// One resolved set of a component theme's design tokens: the colours the
// component templates paint with and two lengths in points.
struct NiltComponentThemeTokens {
    RGBAColor accent;
    RGBAColor accentBorder;
    RGBAColor surface;
    RGBAColor subtleSurface;
    RGBAColor border;
    RGBAColor primaryText;
    RGBAColor secondaryText;
    RGBAColor onAccent;
    double cornerRadius = 0;
    double spacing = 0;

    friend bool operator==(const NiltComponentThemeTokens&, const NiltComponentThemeTokens&) = default;
};

} // namespace nilt
