/*
 * Checks the three fill contents, solid colour, pattern and gradient, for what each one repairs,
 * when it does so and which stored keys it insists on. They differ in timing: a solid colour
 * clamps in its constructor, a pattern is normalised as it is written, and a gradient is written
 * as stored and repaired by normalized. The gradient tests also follow colour stops from clamping
 * through sorting to the end colours, along with the interpolation and dithering arithmetic.
 */
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/adjustments/ImageEditorSolidColorFillContent.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <limits>

namespace nilt {
namespace {

constexpr double fillNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double fillInfinity = std::numeric_limits<double>::infinity();

using Stop = ImageEditorGradientColorStop;
using Gradient = ImageEditorGradientFillContent;
using Pattern = ImageEditorPatternFillContent;

// A decoded colour can hold numbers outside 0 to 1. The color() call clamps them on the way out,
// so readers of the raw fields must expect values such as 1.5.
TEST(SolidColorFillContent, InitialiserClampsButDecodingDoesNot)
{
    // NaN becomes 1 here, not 0.
    const ImageEditorSolidColorFillContent made(1.5, -0.2, fillNotANumber);
    EXPECT_EQ(made.red, 1);
    EXPECT_EQ(made.green, 0);
    EXPECT_EQ(made.blue, 1);
    const auto decoded =
        fromJson<ImageEditorSolidColorFillContent>(QJsonObject{{"red", 1.5}, {"green", 0}, {"blue", 0.5}});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->red, 1.5);
    EXPECT_EQ(decoded->color(), (RGBAColor{1, 0, 0.5, 1}));
    // All three channels are required; blue is missing.
    EXPECT_FALSE(fromJson<ImageEditorSolidColorFillContent>(QJsonObject{{"red", 1}, {"green", 0}}));
}

TEST(PatternFillContent, NormalisationClampsEveryNumber)
{
    struct Case {
        const char* label;
        double Pattern::*field;
        double stored;
        double normalised;
    };
    // Non-finite values do not share one rule. A NaN scale goes to 64, the upper limit, a NaN
    // angle goes to 0, and an infinite scaleY goes to 1 although 4 is the limit reached by scaleX
    // 10.
    const Case cases[] = {
        {"scale 3", &Pattern::scale, 3, 6},
        {"scale 100", &Pattern::scale, 100, 64},
        {"scale NaN", &Pattern::scale, fillNotANumber, 64},
        {"scaleX 0.1", &Pattern::scaleX, 0.1, 0.25},
        {"scaleX 10", &Pattern::scaleX, 10, 4},
        {"scaleY inf", &Pattern::scaleY, fillInfinity, 1},
        {"angle 270", &Pattern::angle, 270, 180},
        {"angle NaN", &Pattern::angle, fillNotANumber, 0},
        {"opacity 0", &Pattern::opacity, 0, 0.05},
        {"opacity NaN", &Pattern::opacity, fillNotANumber, 1},
        {"offsetY -500", &Pattern::offsetY, -500, -128},
        {"offsetX NaN", &Pattern::offsetX, fillNotANumber, 0},
        {"red NaN", &Pattern::red, fillNotANumber, 1},
        {"blue 2", &Pattern::blue, 2, 1},
    };
    for (const Case& c : cases) {
        Pattern content;
        content.*c.field = c.stored;
        // Compares the one field only, so the table says nothing about side effects on the others.
        EXPECT_EQ(normalized(content).*c.field, c.normalised) << c.label;
    }
    Pattern flags;
    flags.linksAxisScales = true;
    flags.flipsVertically = true;
    flags.repeatMode = ImageEditorPatternRepeatMode::halfDrop;
    // Flags and the repeat mode pass through, and the default numbers are already in range.
    EXPECT_EQ(normalized(flags), flags);
}

TEST(PatternFillContent, StoredFormWritesNormalisedAndRequiresCoreKeys)
{
    Pattern content;
    // Out of range, to show that toJson normalises a pattern: it is stored as 1. The round trip
    // below therefore yields the normalised content, not the original.
    content.opacity = 2;
    content.kind = ImageEditorPatternOverlayKind::dots;
    const QJsonObject stored = toJson(content);
    EXPECT_EQ(stored.size(), 15);
    EXPECT_EQ(stored["opacity"].toDouble(), 1);
    EXPECT_EQ(fromJson<Pattern>(stored), normalized(content));

    // The six required keys, carrying the default values. The other nine may be missing and then
    // take their defaults.
    QJsonObject minimal{{"kind", "checkerboard"}, {"red", 0.1},      {"green", 0.24},
                        {"blue", 0.95},           {"opacity", 0.55}, {"scale", 16}};
    EXPECT_EQ(fromJson<Pattern>(minimal), Pattern{});
    minimal.remove("kind");
    EXPECT_FALSE(fromJson<Pattern>(minimal));
    // repeatMode is optional, but a value that is present must be a known name.
    EXPECT_FALSE(fromJson<Pattern>(QJsonObject{{"kind", "checkerboard"},
                                               {"red", 0.1},
                                               {"green", 0.24},
                                               {"blue", 0.95},
                                               {"opacity", 0.55},
                                               {"scale", 16},
                                               {"repeatMode", "Tile"}}));
}

TEST(GradientColorStop, ClampingAndMidpointInterpolation)
{
    // Each member falls back differently: a NaN position gives 0, an infinite blue gives 0 and not
    // 1, a NaN midpoint gives 0.5, and the member before it gives 1.
    const Stop wild{fillNotANumber, 2, -1, fillInfinity, fillNotANumber, fillNotANumber};
    EXPECT_EQ(wild.clamped(), (Stop{0, 1, 0, 0, 1, 0.5}));

    struct Case {
        double leftMidpoint;
        double t;
        double fraction;
    };
    // The midpoint is where the mix reaches one half, with a straight line on either side. For
    // midpoint 0.25 and t 0.625, the second part gives 0.5 + 0.5 * (0.625 - 0.25) / 0.75 = 0.75.
    // Midpoints 0 and 1 leave one part with no width, and t beyond either end is held at 0 or 1.
    const Case cases[] = {
        {0.5, 0.3, 0.3},           {0.25, 0.25, 0.5}, {0.25, 0.625, 0.75}, {0.25, 0, 0}, {0, 0, 0},
        {0, 0.1, 0.5 + 0.5 * 0.1}, {1, 1, 0.5},       {1, 0.5, 0.25},      {0.5, -3, 0}, {0.5, 7, 1},
    };
    for (const Case& c : cases) {
        const Stop left{0.2, 0, 0, 0, 1, c.leftMidpoint};
        const Stop right{0.6, 1, 1, 1, 1, 0.5};
        // Turns t into a position in the span from 0.2 to 0.6, which costs some rounding, hence
        // the tolerant comparison.
        EXPECT_DOUBLE_EQ(left.interpolationFraction(right, 0.2 + 0.4 * c.t), c.fraction)
            << "midpoint " << c.leftMidpoint << " t " << c.t;
    }
    // Two stops at one position leave no span to divide by; the fraction is 1 on both sides, so
    // the right stop wins.
    const Stop a{0.4, 0, 0, 0};
    EXPECT_EQ(a.interpolationFraction(a, 0.1), 1);
    EXPECT_EQ(a.interpolationFraction(a, 0.9), 1);
}

TEST(GradientFillContent, NormalisationOfStopsAndEndpoints)
{
    Gradient one;
    // A single stop makes no gradient. The list is removed altogether, and the start and end
    // colours stay in charge with their own clamping.
    one.colorStops = std::vector<Stop>{{0.5, 0.2, 0.2, 0.2}};
    one.startRed = 4;
    one.endBlue = fillNotANumber;
    const Gradient n1 = normalized(one);
    EXPECT_FALSE(n1.colorStops);
    EXPECT_EQ(n1.startRed, 1);
    EXPECT_EQ(n1.endBlue, 1);

    Gradient many;
    many.colorStops = std::vector<Stop>{};
    // Positions run down from 1 to 0.05. The first sixteen as listed are kept and sorted
    // afterwards, so the lowest survivor is 0.25. Curve points are handled the other way round:
    // sorted first, then cut.
    for (int i = 0; i < 20; ++i)
        many.colorStops->push_back({1 - i / 20.0, i / 20.0, 0, 0});
    const Gradient n20 = normalized(many);
    ASSERT_EQ(n20.colorStops->size(), 16u);
    EXPECT_DOUBLE_EQ(n20.colorStops->front().position, 1 - 15 / 20.0); // the 17th, sorting first, is gone
    EXPECT_EQ(n20.colorStops->back().position, 1);
    // The start and end colours are overwritten from the outermost stops, here red 0.75 and red 0,
    // so both descriptions agree.
    EXPECT_EQ(n20.startRed, n20.colorStops->front().red);
    EXPECT_EQ(n20.endRed, n20.colorStops->back().red);

    Gradient ties;
    // The NaN position becomes 0 and sorts to the front. The two stops at 0.5 keep their listed
    // order, which decides the colour on each side of that hard edge.
    ties.colorStops =
        std::vector<Stop>{{0.5, 1, 0, 0}, {fillNotANumber, 0, 0, 1, fillNotANumber, fillNotANumber}, {0.5, 0, 1, 0}};
    const auto stops = *normalized(ties).colorStops;
    EXPECT_EQ(stops[0], (Stop{0, 0, 0, 1, 1, 0.5}));
    EXPECT_EQ(stops[1].red, 1);
    EXPECT_EQ(stops[2].green, 1);

    Gradient bounds;
    // A NaN angle becomes 180 here, whereas a pattern's becomes 0.
    bounds.angle = fillNotANumber;
    bounds.scale = fillNotANumber;
    EXPECT_EQ(normalized(bounds).angle, 180);
    EXPECT_EQ(normalized(bounds).scale, 4);
    bounds.angle = -400;
    bounds.scale = 0.1;
    EXPECT_EQ(normalized(bounds).angle, -180);
    EXPECT_EQ(normalized(bounds).scale, 0.25);
}

TEST(GradientFillContent, EndpointColorsByPresetOrStops)
{
    // Covers channel repair: NaN and 3 both become 1, and the alpha of 0.5 is replaced by 1. The
    // clear background likewise comes out as opaque black.
    const RGBAColor fg{0.2, fillNotANumber, 3, 0.5};
    const RGBAColor bg = RGBAColor::clear();
    struct Case {
        ImageEditorGradientFillPreset preset;
        ImageEditorGradientEndpointColors colors;
    };
    const Case cases[] = {
        {ImageEditorGradientFillPreset::blackWhite, {{0, 0, 0, 1}, {1, 1, 1, 1}}},
        {ImageEditorGradientFillPreset::sunset, {{0.15, 0.04, 0.35, 1}, {1, 0.55, 0.1, 1}}},
        {ImageEditorGradientFillPreset::blueOrange, {{0.1, 0.24, 0.95, 1}, {1, 0.5, 0.12, 1}}},
        {ImageEditorGradientFillPreset::purpleTeal, {{0.45, 0.16, 0.8, 1}, {0.05, 0.78, 0.72, 1}}},
        {ImageEditorGradientFillPreset::foregroundBackground, {{0.2, 1, 1, 1}, {0, 0, 0, 1}}},
        {ImageEditorGradientFillPreset::custom, {{0.12, 0.2, 0.95, 1}, {1, 0.5, 0.1, 1}}},
    };
    for (const Case& c : cases) {
        Gradient content;
        content.preset = c.preset;
        EXPECT_EQ(endpointColors(content, fg, bg), c.colors) << qPrintable(toString(c.preset));
    }
    // Stops take precedence over the preset. They are listed end first, and the red stop at
    // position 0 still becomes the start colour, so position decides and not list order.
    Gradient withStops;
    withStops.colorStops = std::vector<Stop>{{1, 0, 0, 1}, {0, 1, 0, 0}};
    EXPECT_EQ(endpointColors(withStops, fg, bg), (ImageEditorGradientEndpointColors{{1, 0, 0, 1}, {0, 0, 1, 1}}));
}

// The shift is ((cell + 0.5) / 16 - 0.5) / 96, with cells 0 to 15 of a 4 x 4 matrix. Cell 0 moves
// 0.5 down by about 0.0049 and cell 15 moves it up by the same amount.
TEST(GradientFillContent, DitherOffsetsFollowTheOrderedMatrix)
{
    EXPECT_DOUBLE_EQ(Gradient::ditheredPosition(0, 0, 0.5), 0.5 + (0.5 * 0.0625 - 0.5) / 96);
    EXPECT_DOUBLE_EQ(Gradient::ditheredPosition(1, 1, 0.5), 0.5 + (4.5 * 0.0625 - 0.5) / 96);
    // The matrix repeats every four columns, so x = 4 reads the same cell as x = 0.
    EXPECT_DOUBLE_EQ(Gradient::ditheredPosition(4, 3, 0.5), Gradient::ditheredPosition(0, 3, 0.5));
    EXPECT_DOUBLE_EQ(Gradient::ditheredPosition(0, 3, 0.5), 0.5 + (15.5 * 0.0625 - 0.5) / 96);
    // The shift would leave the range here and at the other end, so the result is clamped again.
    EXPECT_EQ(Gradient::ditheredPosition(0, 0, 0), 0);
    EXPECT_EQ(Gradient::ditheredPosition(0, 3, 1), 1);
    EXPECT_EQ(Gradient::ditheredPosition(2, 2, fillNotANumber), 1);
}

TEST(GradientFillContent, StoredForm)
{
    // No key is required, unlike a pattern with its six.
    EXPECT_EQ(fromJson<Gradient>(QJsonObject{}), Gradient{});
    const QJsonObject defaults = toJson(Gradient{});
    // Without stops the key is left out, which is how reading tells a gradient without stops from
    // one with a list.
    EXPECT_FALSE(defaults.contains("colorStops"));
    EXPECT_EQ(defaults.size(), 12);

    Gradient content;
    content.style = ImageEditorGradientFillStyle::diamond;
    content.angle = 999; // written as stored
    content.colorStops = std::vector<Stop>{{0, 1, 0, 0, 0.5, 0.3}, {1, 0, 0, 1}};
    EXPECT_EQ(toJson(content)["angle"].toDouble(), 999);
    EXPECT_EQ(fromJson<Gradient>(toJson(content)), content);

    // The last two members of a stop are optional and default to 1 and 0.5; position and the three
    // channels are not.
    EXPECT_EQ(fromJson<Stop>(QJsonObject{{"position", 0.5}, {"red", 1}, {"green", 0}, {"blue", 0}}),
              (Stop{0.5, 1, 0, 0, 1, 0.5}));
    EXPECT_FALSE(fromJson<Stop>(QJsonObject{{"position", 0.5}, {"red", 1}, {"green", 0}}));
    EXPECT_FALSE(fromJson<Gradient>(QJsonObject{{"style", "conic"}}));
    // One incomplete stop rejects the whole gradient instead of being skipped.
    EXPECT_FALSE(fromJson<Gradient>(QJsonObject{{"colorStops", QJsonArray{QJsonObject{{"position", 0}}}}}));
}

} // namespace
} // namespace nilt
