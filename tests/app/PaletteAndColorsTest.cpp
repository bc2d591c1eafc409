// The editor palette and the component templates' role colours.
#include "components/NiltComponentDefaultColors.h"
#include "workspace/ImageEditorTheme.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(ImageEditorTheme, EveryConstantHasItsExactComponentsOpaqueAndOneIdentity)
{
    // The row holds the accessor rather than its colour, so that the loop can call it repeatedly
    // and compare the addresses it returns.
    struct Case {
        const char* name;
        const RGBAColor& (*read)();
        RGBAColor expected;
    };
    // The components are spelled out here as literals, so a deliberate change to a palette colour
    // has to be made in this table too.
    const Case cases[] = {
        {"canvasBackground", ImageEditorTheme::canvasBackground, {0.11, 0.11, 0.11, 1}},
        {"sidebarBackground", ImageEditorTheme::sidebarBackground, {0.105, 0.118, 0.145, 1}},
        {"panelBackground", ImageEditorTheme::panelBackground, {0.23, 0.23, 0.23, 1}},
        {"controlBackground", ImageEditorTheme::controlBackground, {0.29, 0.29, 0.29, 1}},
        {"border", ImageEditorTheme::border, {0.38, 0.38, 0.38, 1}},
        {"accent", ImageEditorTheme::accent, {0.25, 0.48, 0.78, 1}},
        {"primaryText", ImageEditorTheme::primaryText, {0.92, 0.92, 0.92, 1}},
        {"secondaryText", ImageEditorTheme::secondaryText, {0.68, 0.68, 0.68, 1}},
        {"menuText", ImageEditorTheme::menuText, {0.84, 0.88, 0.94, 1}},
        {"mutedText", ImageEditorTheme::mutedText, {0.63, 0.68, 0.77, 1}},
        {"brightAccent", ImageEditorTheme::brightAccent, {0.18, 0.66, 0.95, 1}},
        {"brightAccentBorder", ImageEditorTheme::brightAccentBorder, {0.12, 0.49, 0.79, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.read(), c.expected) << c.name;
        EXPECT_EQ(c.read().alpha, 1.0) << c.name;
        // Two calls must return the same object, which an accessor that built a new colour on each
        // call would not do.
        EXPECT_EQ(&c.read(), &c.read()) << c.name;
    }
}

TEST(ImageEditorTheme, WidgetColourAppliesTheOpacityOfThePlaceOfUse)
{
    // Border is opaque, so the opacity passed in becomes the whole alpha. Red stays 0.38 because
    // the colour is not premultiplied, which would give about 0.25. The tolerance is needed
    // because QColor stores its channels as 16-bit integers.
    const QColor faded = ImageEditorTheme::qColor(ImageEditorTheme::border(), 0.65);
    EXPECT_NEAR(faded.alphaF(), 0.65, 1e-4);
    EXPECT_NEAR(faded.redF(), 0.38, 1e-4);
}

// The four tokens differ from one another, so a colour resolved to the wrong token cannot pass by
// coincidence.
NiltComponentThemeTokens distinctTokens()
{
    NiltComponentThemeTokens tokens;
    tokens.accent = {0.9, 0.1, 0.1, 1};
    tokens.primaryText = {0.1, 0.9, 0.1, 1};
    tokens.secondaryText = {0.1, 0.1, 0.9, 1};
    tokens.onAccent = {0.5, 0.5, 0.0, 1};
    return tokens;
}

TEST(NiltComponentDefaultColors, RoleColoursHaveTheirSpacesAndComponents)
{
    // A role colour is its colour space together with its components; the two greys are in the
    // device white space yet still carry equal red, green and blue values.
    EXPECT_EQ(niltComponentAccentColor(),
              (NiltComponentRoleColor{NiltComponentColorSpace::deviceRGB, {0.2, 0.48, 0.95, 1}}));
    EXPECT_EQ(niltComponentPrimaryTextColor(),
              (NiltComponentRoleColor{NiltComponentColorSpace::deviceWhite, {0.16, 0.16, 0.16, 1}}));
    EXPECT_EQ(niltComponentSecondaryTextColor(),
              (NiltComponentRoleColor{NiltComponentColorSpace::deviceWhite, {0.45, 0.45, 0.45, 1}}));
    EXPECT_EQ(&niltComponentAccentColor(), &niltComponentAccentColor());
}

TEST(NiltComponentDefaultColors, ThemedColourResolvesByColourEqualityIncludingTheSpace)
{
    const NiltComponentThemeTokens tokens = distinctTokens();
    struct Case {
        const char* name;
        NiltComponentRoleColor role;
        RGBAColor expected;
    };
    // A role matches only if both space and components are equal; whatever matches nothing falls
    // back to secondaryText. Calibrated grey 0.16 has the same components as the primary text
    // colour but another space, so it falls back. Device white 1 likewise does not count as the
    // platform white that gives onAccent.
    const Case cases[] = {
        {"platform white", platformWhiteColor(), tokens.onAccent},
        {"primary text", niltComponentPrimaryTextColor(), tokens.primaryText},
        {"accent", niltComponentAccentColor(), tokens.accent},
        {"secondary grey", niltComponentSecondaryTextColor(), tokens.secondaryText},
        {"calibrated 0.16 grey",
         {NiltComponentColorSpace::calibratedWhite, RGBAColor::gray(0.16)},
         tokens.secondaryText},
        {"device white 1", makeDeviceWhiteColor(1.0), tokens.secondaryText},
        {"accent in calibrated RGB",
         {NiltComponentColorSpace::calibratedRGB, {0.2, 0.48, 0.95, 1}},
         tokens.secondaryText},
        {"other colour", {NiltComponentColorSpace::deviceRGB, {0.3, 0.3, 0.3, 1}}, tokens.secondaryText},
    };
    for (const Case& c : cases)
        EXPECT_EQ(themedColor(c.role, tokens), c.expected) << c.name;
}

TEST(NiltComponentDefaultColors, TemplateTextsGetTheirThemeColours)
{
    const NiltComponentThemeTokens tokens = distinctTokens();
    // Follows the path from a template layer to its final colour: find the entry by key and item
    // number, turn its role into a role colour, then resolve that against the tokens.
    auto resolved = [&](const char* key, int item) -> std::optional<RGBAColor> {
        // Wrapping both keys in QLatin1String compares their characters; comparing the bare
        // pointers would test only whether they are the same literal in memory.
        for (const NiltComponentTemplateTextRole& role : niltComponentTemplateTextRoles())
            if (QLatin1String(role.layerNameKey) == QLatin1String(key) && role.itemNumber == item)
                return themedColor(roleColor(role.role), tokens);
        // A missing entry gives nullopt, which equals no token, so the expectations below fail
        // instead of passing on a default colour.
        return std::nullopt;
    };
    // These titles are looked up with item number 0, and all of them take the primary text colour.
    for (const char* title : {"nilt.component.listRow.titleLayer", "nilt.component.sideNavigation.titleLayer",
                              "nilt.component.carouselCard.titleLayer", "nilt.component.emptyState.titleLayer",
                              "nilt.component.topNavigation.brandLayer"})
        EXPECT_EQ(resolved(title, 0), tokens.primaryText) << title;
    EXPECT_EQ(resolved("nilt.component.sideNavigation.firstItemLayer", 0), tokens.onAccent);
    EXPECT_EQ(resolved("nilt.component.emptyState.bodyLayer", 0), tokens.secondaryText);
    // The tab bar's items share one key and are told apart by item number, counted from 1: the
    // first takes the accent, the other two the secondary text colour.
    EXPECT_EQ(resolved("nilt.component.tabBar.itemLayer", 1), tokens.accent);
    EXPECT_EQ(resolved("nilt.component.tabBar.itemLayer", 2), tokens.secondaryText);
    EXPECT_EQ(resolved("nilt.component.tabBar.itemLayer", 3), tokens.secondaryText);
    // The lookups above reach ten entries, so the total is what reveals one added or removed among
    // the rest.
    EXPECT_EQ(niltComponentTemplateTextRoles().size(), 14u);
}

} // namespace
} // namespace nilt
