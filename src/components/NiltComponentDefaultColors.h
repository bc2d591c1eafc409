#pragma once

#include "components/NiltComponentThemeTokens.h"
#include "platform/RGBAColor.h"

#include <QString>

#include <span>

namespace nilt {

// The colour space a role colour was made in. Role colours are compared by
// space and components together, so a grey of the same level made in another
// space is a different colour (and resolves to the secondary text).
enum class NiltComponentColorSpace {
    deviceRGB,
    deviceWhite,
    // The platform's plain white lives in its own (generic) white space.
    genericWhite,
    calibratedWhite,
    calibratedRGB,
};

// A colour that marks the role of a template text. It is resolved to a
// theme colour before anything is stored; documents never hold it.
struct NiltComponentRoleColor {
    NiltComponentColorSpace colorSpace = NiltComponentColorSpace::deviceRGB;
    // For the white spaces red, green and blue all hold the white level.
    RGBAColor components;

    friend bool operator==(const NiltComponentRoleColor&, const NiltComponentRoleColor&) = default;
};

// A colour of the device white space at `white` with alpha 1.
NiltComponentRoleColor makeDeviceWhiteColor(double white);

// The three fixed role colours, each made once on first use.
const NiltComponentRoleColor& niltComponentAccentColor();
const NiltComponentRoleColor& niltComponentPrimaryTextColor();
const NiltComponentRoleColor& niltComponentSecondaryTextColor();
// The fourth role: the platform's plain white, which stands for text on the
// accent colour.
NiltComponentRoleColor platformWhiteColor();

// The theme colour a role colour stands for: white gives onAccent, the
// primary text colour primaryText, the accent colour accent, and anything
// else (the secondary grey included) secondaryText.
RGBAColor themedColor(const NiltComponentRoleColor& roleColor, const NiltComponentThemeTokens& tokens);

// Which role colour each themed template text carries, by the localisation
// key of its layer name. The tab bar's items share one key and differ by item
// number (1 to 3); the other rows have item number 0.
struct NiltComponentTemplateTextRole {
    const char* layerNameKey;
    int itemNumber;
    enum class Role { primaryText, secondaryText, accent, onAccent } role;
};

std::span<const NiltComponentTemplateTextRole> niltComponentTemplateTextRoles();

// The role colour of a role.
NiltComponentRoleColor roleColor(NiltComponentTemplateTextRole::Role role);

} // namespace nilt
