/*
 * Pins the pure blend-mode functions to hand-computed values, with channels, hue, saturation and
 * lightness as fractions from 0 to 1. The tests go from the mode lists and their string forms,
 * through the QPainter mapping and the per-channel formulas, to whole pixels, where modes such as
 * hue need all three channels at once. They share no state and can run in any order.
 */
#include "platform/L10n.h"
#include "render/ImageEditorBlendModeMath.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using M = ImageEditorBlendMode;

TEST(BlendMode, CasesNamesAndLists)
{
    // The round trip through toString and fromString means that a new mode needs both directions,
    // an English title and a new count here.
    const auto cases = allCases<M>();
    ASSERT_EQ(cases.size(), 28u);
    for (const M mode : cases) {
        EXPECT_EQ(fromString<M>(toString(mode)), mode);
        EXPECT_NE(title(mode), titleKey(mode)) << "no English title for " << titleKey(mode).toStdString();
    }
    EXPECT_EQ(toString(M::linearDodge), QStringLiteral("linearDodge"));
    EXPECT_EQ(titleKey(M::hardMix), QStringLiteral("imageEditor.blend.hardMix"));
    // Lookup is case-sensitive, and an unknown name gives an empty result, not a default mode.
    EXPECT_FALSE(fromString<M>(u"Normal"));
    EXPECT_FALSE(fromString<M>(u"plusLighter"));

    const auto layers = layerBlendModes();
    // ASSERT, not EXPECT, because front() and back() on an empty list would be undefined
    // behaviour; the same holds for the indexing into paint below.
    ASSERT_EQ(layers.size(), 27u);
    EXPECT_EQ(layers.front(), M::normal);
    EXPECT_EQ(layers.back(), M::luminosity);
    EXPECT_EQ(gradientOverlayBlendModes(), layers);
    const auto paint = paintBlendModes();
    ASSERT_EQ(paint.size(), 26u);
    EXPECT_EQ(paint[0], M::normal);
    EXPECT_EQ(paint[1], M::multiply);
}

TEST(BlendMode, CompositingOperationTable)
{
    using C = QPainter::CompositionMode;
    // The mapping is many-to-one, so a mode cannot be recovered from its operation. Exclusion
    // expects SourceOver even though QPainter has an exclusion operation of its own.
    const std::pair<M, C> cases[] = {
        {M::passThrough, C::CompositionMode_SourceOver}, {M::dissolve, C::CompositionMode_SourceOver},
        {M::multiply, C::CompositionMode_Multiply},      {M::darkerColor, C::CompositionMode_Darken},
        {M::lighterColor, C::CompositionMode_Lighten},   {M::linearDodge, C::CompositionMode_Plus},
        {M::softLight, C::CompositionMode_SoftLight},    {M::difference, C::CompositionMode_Difference},
        {M::exclusion, C::CompositionMode_SourceOver},   {M::luminosity, C::CompositionMode_SourceOver},
        {M::linearBurn, C::CompositionMode_SourceOver},  {M::colorBurn, C::CompositionMode_ColorBurn},
    };
    for (const auto& [mode, operation] : cases)
        EXPECT_EQ(compositingOperation(mode), operation) << toString(mode).toStdString();
}

TEST(BlendMode, ChannelRulesAtTheirGuardsAndThresholds)
{
    struct Case {
        M mode;
        double cb;
        double cs;
        double expected;
    };
    // Rows sit on guards and branch points. With source 0, colorBurn gives 0 even over backdrop 1,
    // and divide gives 1 for 0 over 0. Overlay at backdrop 0.5 gives 0.3 from either branch:
    // 2*0.5*0.3, or 1 - 2*0.5*0.7. Soft light at 0.25 and 0.75 gives 0.25 + 0.5*(0.5 - 0.25) =
    // 0.375. Hue has no per-channel formula, so it yields the source.
    const Case cases[] = {
        {M::normal, 0.3, 0.8, 0.8},
        {M::dissolve, 0.3, 0.8, 0.8},
        {M::passThrough, 0.3, 0.8, 0.8},
        {M::multiply, 0.6, 1, 0.6},
        {M::screen, 0.6, 0, 0.6},
        {M::difference, 0.4, 0.4, 0},
        {M::colorDodge, 0, 1, 1},
        {M::colorDodge, 0.25, 0.5, 0.5},
        {M::colorDodge, 0.75, 0.5, 1},
        {M::colorBurn, 1, 0, 0},
        {M::colorBurn, 0.75, 0.5, 0.5},
        {M::colorBurn, 0.25, 0.5, 0},
        {M::divide, 0, 0, 1},
        {M::divide, 0.25, 0.5, 0.5},
        {M::divide, 0.75, 0.5, 1},
        {M::overlay, 0.5, 0.3, 0.3},
        {M::hardLight, 0.3, 0.5, 0.3},
        {M::overlay, 0.25, 0.5, 0.25},
        {M::linearDodge, 0.75, 0.5, 1},
        {M::linearBurn, 0.25, 0.5, 0},
        {M::subtract, 0.25, 0.5, 0},
        {M::linearLight, 0.5, 0.5, 0.5},
        {M::pinLight, 0.5, 0.25, 0.5},
        {M::pinLight, 0.25, 0.75, 0.5},
        {M::vividLight, 0.5, 0, 0},
        {M::vividLight, 0.5, 1, 1},
        {M::vividLight, 0.5, 0.5, 0.5},
        {M::hardMix, 0.5, 0.5, 1},
        {M::hardMix, 0.4, 0.5, 0},
        {M::exclusion, 0.5, 0.5, 0.5},
        {M::softLight, 0.25, 0.75, 0.375},
        {M::softLight, 0.5, 0, 0.25},
        {M::softLight, 0.36, 1, 0.6},
        {M::darken, 0.2, 0.7, 0.2},
        {M::lighten, 0.2, 0.7, 0.7},
        {M::hue, 0.2, 0.7, 0.7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(blendChannel(c.mode, c.cb, c.cs), c.expected)
            << toString(c.mode).toStdString() << " cb " << c.cb << " cs " << c.cs;
}

TEST(BlendMode, HardMixGivesOnlyZeroOrOne)
{
    // 255 is a multiple of 5, so both loops reach the end values 0 and 1.
    for (int b = 0; b <= 255; b += 5) {
        for (int s = 0; s <= 255; s += 5) {
            const double v = blendChannel(M::hardMix, b / 255.0, s / 255.0);
            EXPECT_TRUE(v == 0 || v == 1) << b << " " << s;
        }
    }
}

TEST(BlendMode, HslComponentsAndBack)
{
    EXPECT_EQ(hslComponents({1, 0, 0}), (BlendHSL{0, 1, 0.5}));
    // Grey has no defined hue; hue and saturation must both come back as 0.
    EXPECT_EQ(hslComponents({0.5, 0.5, 0.5}), (BlendHSL{0, 0, 0.5}));
    const BlendHSL blue = hslComponents({0, 0, 1});
    EXPECT_DOUBLE_EQ(blue.hue, 4.0 / 6);
    // Hue of red over red keeps red: the conversion back is exact there.
    EXPECT_EQ(blendPixel(M::hue, {1, 0, 0}, {1, 0, 0}), (BlendRGB{1, 0, 0}));
    // Hues outside 0 to 1 wrap by a whole turn: -0.25 acts as 0.75 and returns the low bound, 1.25
    // acts as 0.25 and returns the high one.
    EXPECT_DOUBLE_EQ(hueComponent(0, 1, -0.25), 0.0);
    EXPECT_DOUBLE_EQ(hueComponent(0, 1, 1.25), 1.0);
    EXPECT_DOUBLE_EQ(hueComponent(0.2, 0.6, 0.6), 0.2 + 0.4 * (2.0 / 3 - 0.6) * 6);
}

TEST(BlendMode, NonSeparableModes)
{
    const BlendRGB grey{0.4, 0.4, 0.4};
    const BlendRGB orange{1, 0.5, 0};
    // The grey backdrop supplies saturation 0, so the orange hue has no visible effect.
    EXPECT_EQ(blendPixel(M::hue, grey, orange), grey);
    const BlendRGB light = blendPixel(M::luminosity, grey, orange);
    // Lightness is the mean of the largest and smallest channel, so orange gives (1 + 0) / 2 =
    // 0.5.
    EXPECT_EQ(light, (BlendRGB{0.5, 0.5, 0.5}));
    EXPECT_EQ(blendPixel(M::color, orange, grey), (BlendRGB{0.5, 0.5, 0.5}));
    const BlendRGB red{1, 0, 0};
    // One whole pixel wins; a per-channel darken would give 0.4, 0, 0. HSL lightness cannot be the
    // measure, as red's 0.5 exceeds grey's 0.4.
    EXPECT_EQ(blendPixel(M::darkerColor, red, grey), red);
    EXPECT_EQ(blendPixel(M::lighterColor, red, grey), grey);
    EXPECT_EQ(blendPixel(M::multiply, orange, grey), (BlendRGB{0.4, 0.2, 0}));
}

} // namespace
} // namespace nilt
