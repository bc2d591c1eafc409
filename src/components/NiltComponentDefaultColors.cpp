/*
 * Links template texts to theme colours by way of marker colours. The table gives a text's role,
 * roleColor turns the role into its marker, and themedColor recognises the marker by exact
 * equality and picks the theme token. Both functions take the markers from the same accessors, so
 * a changed marker value stays consistent between them.
 */
#include "components/NiltComponentDefaultColors.h"

#include <array>

namespace nilt {

NiltComponentRoleColor makeDeviceWhiteColor(double white)
{
    return {NiltComponentColorSpace::deviceWhite, RGBAColor::gray(white, 1.0)};
}

const NiltComponentRoleColor& niltComponentAccentColor()
{
    // A function-local static, so the returned reference stays valid until the program shuts down.
    static const NiltComponentRoleColor color{NiltComponentColorSpace::deviceRGB, {0.2, 0.48, 0.95, 1.0}};
    return color;
}

const NiltComponentRoleColor& niltComponentPrimaryTextColor()
{
    static const NiltComponentRoleColor color = makeDeviceWhiteColor(0.16);
    return color;
}

const NiltComponentRoleColor& niltComponentSecondaryTextColor()
{
    static const NiltComponentRoleColor color = makeDeviceWhiteColor(0.45);
    return color;
}

// Not equal to makeDeviceWhiteColor(1.0), because the colour space takes part in the comparison.
NiltComponentRoleColor platformWhiteColor() { return {NiltComponentColorSpace::genericWhite, RGBAColor::white()}; }

RGBAColor themedColor(const NiltComponentRoleColor& roleColor, const NiltComponentThemeTokens& tokens)
{
    // The tests are exact, with no tolerance: a device white of 0.16 gives primaryText, while 0.17
    // matches no marker and ends at secondaryText.
    if (roleColor == platformWhiteColor())
        return tokens.onAccent;
    if (roleColor == niltComponentPrimaryTextColor())
        return tokens.primaryText;
    if (roleColor == niltComponentAccentColor())
        return tokens.accent;
    return tokens.secondaryText;
}

std::span<const NiltComponentTemplateTextRole> niltComponentTemplateTextRoles()
{
    using Role = NiltComponentTemplateTextRole::Role;
    // Static, because the returned span merely points at it. The array size has to follow the
    // number of rows: too small does not compile, too large leaves trailing rows with a null key.
    static constexpr std::array<NiltComponentTemplateTextRole, 14> roles{{
        {"nilt.component.listRow.titleLayer", 0, Role::primaryText},
        {"nilt.component.listRow.detailLayer", 0, Role::secondaryText},
        {"nilt.component.topNavigation.brandLayer", 0, Role::primaryText},
        {"nilt.component.topNavigation.firstItemLayer", 0, Role::secondaryText},
        {"nilt.component.topNavigation.secondItemLayer", 0, Role::secondaryText},
        {"nilt.component.sideNavigation.titleLayer", 0, Role::primaryText},
        // Sits on the accent-filled selected item background.
        {"nilt.component.sideNavigation.firstItemLayer", 0, Role::onAccent},
        {"nilt.component.sideNavigation.secondItemLayer", 0, Role::secondaryText},
        {"nilt.component.tabBar.itemLayer", 1, Role::accent},
        {"nilt.component.tabBar.itemLayer", 2, Role::secondaryText},
        {"nilt.component.tabBar.itemLayer", 3, Role::secondaryText},
        {"nilt.component.carouselCard.titleLayer", 0, Role::primaryText},
        {"nilt.component.emptyState.titleLayer", 0, Role::primaryText},
        {"nilt.component.emptyState.bodyLayer", 0, Role::secondaryText},
    }};
    return roles;
}

NiltComponentRoleColor roleColor(NiltComponentTemplateTextRole::Role role)
{
    switch (role) {
    case NiltComponentTemplateTextRole::Role::primaryText:
        return niltComponentPrimaryTextColor();
    case NiltComponentTemplateTextRole::Role::secondaryText:
        return niltComponentSecondaryTextColor();
    case NiltComponentTemplateTextRole::Role::accent:
        return niltComponentAccentColor();
    case NiltComponentTemplateTextRole::Role::onAccent:
        return platformWhiteColor();
    }
    // Reached just for a value outside the enum. It agrees with themedColor, which also falls back
    // to the secondary text.
    return niltComponentSecondaryTextColor();
}

} // namespace nilt
