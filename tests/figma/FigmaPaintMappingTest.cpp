/*
 * Checks how the paints of a Figma node become plan colours, gradient records and image fields,
 * and when they raise unsupportedPaint. Small builders make valid paints and nodes, which the
 * tests then spoil one field at a time. The first test sends whole nodes through makeItem and
 * looks only at the issue, while the later ones mostly call the colour and gradient functions
 * directly. The two sides differ in strictness: a gradient can be flagged as unsupported and still
 * yield a clamped record.
 */
#include "figma/NiltFigmaNodeImportMapper.h"

#include <gtest/gtest.h>

using namespace nilt;
using Issue = NiltFigmaNodeMappingIssue;
namespace Mapper = NiltFigmaNodeImportMapper;

namespace {

// Alpha belongs to the colour and opacity to the paint, and the two multiply: 0.5 and 0.5 give
// 0.25. Either one left out counts as 1.
NiltFigmaPaint solid(double r, double g, double b, std::optional<double> a = std::nullopt,
                     std::optional<double> opacity = std::nullopt)
{
    NiltFigmaPaint paint;
    paint.type = u"SOLID"_qs;
    paint.color = NiltFigmaColor{r, g, b, a};
    paint.opacity = opacity;
    return paint;
}

// Handles are fractions of the node's box: the start, the end and a third point that sets the
// width. Stops alternate between blue at even indexes and magenta at odd ones, without alpha, so
// the first stop is always blue.
NiltFigmaPaint gradient(const QString& type, std::vector<NiltFigmaVector> handles, std::vector<double> positions)
{
    NiltFigmaPaint paint;
    paint.type = type;
    paint.gradientHandlePositions = std::move(handles);
    // The stop list is optional, so it has to be created before anything can be pushed into it.
    paint.gradientStops.emplace();
    for (std::size_t i = 0; i < positions.size(); ++i)
        paint.gradientStops->push_back({positions[i], NiltFigmaColor{double(i % 2), 0, 1, std::nullopt}});
    return paint;
}

// An image fill that passes every check, so each case below fails, or still passes, because of the
// field it changes.
NiltFigmaPaint image()
{
    NiltFigmaPaint paint;
    paint.type = u"IMAGE"_qs;
    paint.imageRef = u"ref"_qs;
    paint.scaleMode = u"FILL"_qs;
    return paint;
}

// The default box is twice as wide as it is high on purpose: equal handle fractions then mean
// different lengths along x and y, which the round and elliptic radial cases depend on.
NiltFigmaNode shape(const QString& type, std::vector<NiltFigmaPaint> fills, std::vector<NiltFigmaPaint> strokes = {},
                    double width = 200, double height = 100)
{
    NiltFigmaNode node;
    node.id = u"1"_qs;
    node.type = type;
    node.absoluteBoundingBox = NiltFigmaRectangle{0, 0, width, height};
    node.fills = std::move(fills);
    node.strokes = std::move(strokes);
    return node;
}

// Looks for this one issue only, so other issues on the item do not affect the table. The node
// serves as its own root.
bool unsupported(const NiltFigmaNode& node)
{
    return Mapper::makeItem(node, Mapper::rootContext(node)).hasIssue(Issue::unsupportedPaint);
}

// Runs from the middle of the left edge to the middle of the right edge, which should give angle
// 0, scale 1 and a centre at 0.5, 0.5.
const std::vector<NiltFigmaVector> horizontal{{0, 0.5}, {1, 0.5}, {0, 1}};

} // namespace

TEST(FigmaPaintMapping, DecidesWhichPaintsCanBeDrawnAsTheyAre)
{
    // A hidden paint still counts towards this issue, although solidPaintColor leaves it out when
    // it mixes colours.
    NiltFigmaPaint hidden = solid(0, 0, 1);
    hidden.visible = false;
    NiltFigmaPaint multiply = solid(0, 0, 1);
    multiply.blendMode = u"MULTIPLY"_qs;
    NiltFigmaPaint turned = image();
    // A quarter turn with a scaling factor can be drawn as it is; the 45 degrees of the next paint
    // cannot.
    turned.rotation = 90;
    turned.scalingFactor = 0.5;
    NiltFigmaPaint skewed = image();
    skewed.rotation = 45;
    NiltFigmaPaint faded = image();
    faded.opacity = 0.8;
    NiltFigmaPaint oddMode = image();
    // Scale modes are compared with their case, so this spelling is an unknown mode.
    oddMode.scaleMode = u"fill"_qs;
    NiltFigmaPaint strongFilter = image();
    strongFilter.filters = NiltFigmaImageFilters{.contrast = 1.5};

    struct Case {
        const char* label;
        NiltFigmaNode node;
        bool unsupported;
    };
    // In the 200 by 100 box the elliptic radial has radii of 0.25 × 200 = 50 and 0.3 × 100 = 30,
    // and the round one 50 and 50. The short linear handles span 0.05 × 200 = 10 units. Stops at
    // 0.0005 and 0.9995 count as reaching the ends, those at 0.1 and 0.9 do not.
    const std::vector<Case> cases{
        {"one solid fill", shape(u"RECTANGLE"_qs, {solid(1, 0, 0)}), false},
        {"no paints", shape(u"FRAME"_qs, {}), false},
        {"two solid fills", shape(u"RECTANGLE"_qs, {solid(1, 0, 0), solid(0, 1, 0)}), true},
        {"hidden fill", shape(u"RECTANGLE"_qs, {hidden, solid(0, 1, 0)}), true},
        {"out-of-range colour", shape(u"RECTANGLE"_qs, {solid(1.2, 0, 0)}), true},
        {"multiply fill", shape(u"RECTANGLE"_qs, {multiply}), true},
        {"solid stroke", shape(u"RECTANGLE"_qs, {solid(1, 0, 0)}, {solid(0, 0, 0)}), false},
        {"two strokes", shape(u"RECTANGLE"_qs, {}, {solid(0, 0, 0), solid(1, 1, 1)}), true},
        {"gradient stroke", shape(u"RECTANGLE"_qs, {}, {gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0, 1})}), true},
        {"linear gradient on a rectangle",
         shape(u"RECTANGLE"_qs, {gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0, 1})}), false},
        {"linear gradient on text", shape(u"TEXT"_qs, {gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0, 1})}), true},
        {"short linear handles",
         shape(u"RECTANGLE"_qs, {gradient(u"GRADIENT_LINEAR"_qs, {{0.5, 0.5}, {0.55, 0.5}, {0.5, 1}}, {0, 1})}), true},
        {"nearly pinned stops",
         shape(u"RECTANGLE"_qs, {gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0.0005, 0.4, 0.9995})}), false},
        {"stops short of the ends", shape(u"RECTANGLE"_qs, {gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0.1, 0.9})}),
         true},
        {"one stop", shape(u"RECTANGLE"_qs, {gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0})}), true},
        {"seventeen stops",
         shape(u"RECTANGLE"_qs, {gradient(u"GRADIENT_LINEAR"_qs, horizontal, std::vector<double>(17, 0.5))}), true},
        {"elliptic radial",
         shape(u"RECTANGLE"_qs, {gradient(u"GRADIENT_RADIAL"_qs, {{0.5, 0.5}, {0.75, 0.5}, {0.5, 0.8}}, {0, 1})}),
         true},
        {"round radial",
         shape(u"RECTANGLE"_qs, {gradient(u"GRADIENT_RADIAL"_qs, {{0.5, 0.5}, {0.75, 0.5}, {0.5, 1}}, {0, 1})}), false},
        {"unknown paint type", shape(u"RECTANGLE"_qs, {gradient(u"EMOJI"_qs, horizontal, {0, 1})}), true},
        {"turned image", shape(u"RECTANGLE"_qs, {turned}), false},
        {"image at 45 degrees", shape(u"RECTANGLE"_qs, {skewed}), true},
        {"image on an ellipse", shape(u"ELLIPSE"_qs, {image()}), true},
        {"faded image", shape(u"RECTANGLE"_qs, {faded}), true},
        {"lower-case scale mode", shape(u"RECTANGLE"_qs, {oddMode}), true},
        {"filter beyond 1", shape(u"RECTANGLE"_qs, {strongFilter}), true},
        {"image with a stroke", shape(u"RECTANGLE"_qs, {image()}, {solid(0, 0, 0)}), true},
        {"slices are never checked", shape(u"SLICE"_qs, {solid(1, 0, 0), solid(0, 1, 0)}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unsupported(c.node), c.unsupported) << c.label;
}

// Paints are blended in list order, each over the result so far. Half red over blue gives red 0.5,
// blue 1 × (1 - 0.5) = 0.5 and alpha 0.5 + 0.5 = 1. With the order turned round, opaque blue
// covers the red completely.
TEST(FigmaPaintMapping, CompositesSolidPaintsBottomFirstLastOnTop)
{
    NiltFigmaPaint hidden = solid(0, 1, 0);
    hidden.visible = false;
    struct Case {
        const char* label;
        std::vector<NiltFigmaPaint> paints;
        std::optional<NiltFigmaPlanColor> color;
    };
    // No paints give no colour, while two fully clear ones give a colour with every part 0. The
    // total alpha is then 0, so dividing by it to recover the colour has to be avoided.
    const std::vector<Case> cases{
        {"none", {}, std::nullopt},
        {"opaque red", {solid(1, 0, 0)}, NiltFigmaPlanColor{1, 0, 0, 1}},
        {"half alpha, half opacity", {solid(0.2, 0.4, 0.6, 0.5, 0.5)}, NiltFigmaPlanColor{0.2, 0.4, 0.6, 0.25}},
        {"half red over blue", {solid(0, 0, 1), solid(1, 0, 0, 0.5)}, NiltFigmaPlanColor{0.5, 0, 0.5, 1}},
        {"blue over half red", {solid(1, 0, 0, 0.5), solid(0, 0, 1)}, NiltFigmaPlanColor{0, 0, 1, 1}},
        {"hidden paints take no part", {hidden, solid(0, 0, 1)}, NiltFigmaPlanColor{0, 0, 1, 1}},
        {"clear over clear", {solid(1, 0, 0, 0), solid(0, 1, 0, 0)}, NiltFigmaPlanColor{0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto color = Mapper::solidPaintColor(c.paints);
        // Stops the test when only one side has a value, so past the check below both can be
        // dereferenced.
        ASSERT_EQ(color.has_value(), c.color.has_value()) << c.label;
        if (!color)
            continue;
        EXPECT_NEAR(color->red, c.color->red, 1e-9) << c.label;
        EXPECT_NEAR(color->green, c.color->green, 1e-9) << c.label;
        EXPECT_NEAR(color->blue, c.color->blue, 1e-9) << c.label;
        EXPECT_NEAR(color->alpha, c.color->alpha, 1e-9) << c.label;
    }
}

TEST(FigmaPaintMapping, BuildsGradientRecordsFromHandlesAndStops)
{
    const NiltFigmaRectangle bounds{0, 0, 200, 100};
    const auto linear =
        Mapper::linearGradient(std::vector{gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0.0005, 0.4, 0.9995})}, bounds);
    ASSERT_TRUE(linear);
    EXPECT_NEAR(linear->angle, 0, 1e-9);
    EXPECT_NEAR(linear->scale, 1, 1e-9);
    EXPECT_NEAR(linear->centerX, 0.5, 1e-9);
    EXPECT_NEAR(linear->centerY, 0.5, 1e-9);
    ASSERT_EQ(linear->colorStops.size(), 3u);
    // Exact comparisons, because the outer stops are snapped: 0.0005 becomes 0 and 0.9995 becomes
    // 1. The stop at 0.4 keeps its position.
    EXPECT_EQ(linear->colorStops[0].position, 0);
    EXPECT_EQ(linear->colorStops[1].position, 0.4);
    EXPECT_EQ(linear->colorStops[2].position, 1);
    // The start colour is that of the first stop, and its missing alpha is filled in as 1.
    EXPECT_EQ(linear->startColor, (NiltFigmaPlanColor{0, 0, 1, 1}));

    // Too short for an exact import, but the record still builds, clamped.
    const auto shortOne = Mapper::linearGradient(
        std::vector{gradient(u"GRADIENT_LINEAR"_qs, {{0.5, 0.5}, {0.55, 0.5}, {0.5, 1}}, {0.1, 0.9})}, bounds);
    ASSERT_TRUE(shortOne);
    // The handles cover 10 of 200 units, a scale of 0.05, which is raised to the lower limit of
    // 0.25. The outer stops are likewise moved from 0.1 and 0.9 to 0 and 1.
    EXPECT_EQ(shortOne->scale, 0.25);
    EXPECT_EQ(shortOne->colorStops.front().position, 0);
    EXPECT_EQ(shortOne->colorStops.back().position, 1);

    // Both sets have radii of 50 by 50 units, but the mirrored one puts its third handle above the
    // centre instead of below. That reverses the turning sense, which an angular gradient cannot
    // ignore, so only the round set builds one.
    const std::vector<NiltFigmaVector> round{{0.5, 0.5}, {0.75, 0.5}, {0.5, 1}};
    const std::vector<NiltFigmaVector> mirrored{{0.5, 0.5}, {0.75, 0.5}, {0.5, 0}};
    EXPECT_TRUE(Mapper::radialGradient(std::vector{gradient(u"GRADIENT_RADIAL"_qs, round, {0, 1})}, bounds));
    EXPECT_FALSE(Mapper::radialGradient(
        std::vector{gradient(u"GRADIENT_RADIAL"_qs, {{0.5, 0.5}, {0.75, 0.5}, {0.5, 0.8}}, {0, 1})}, bounds));
    EXPECT_TRUE(Mapper::angleGradient(std::vector{gradient(u"GRADIENT_ANGULAR"_qs, round, {0, 1})}, bounds));
    EXPECT_FALSE(Mapper::angleGradient(std::vector{gradient(u"GRADIENT_ANGULAR"_qs, mirrored, {0, 1})}, bounds));
    const auto diamond = Mapper::diamondGradient(std::vector{gradient(u"GRADIENT_DIAMOND"_qs, round, {0, 1})}, bounds);
    ASSERT_TRUE(diamond);
    // The scale is the 50 unit radius over the distance from the centre to a corner, hypot(100,
    // 50) ≈ 111.8, so about 0.447.
    EXPECT_NEAR(diamond->scale, 50 / std::hypot(100, 50), 1e-9);
    // Handles are fractions of the bounds, so without bounds no lengths can be worked out and no
    // record is built.
    EXPECT_FALSE(
        Mapper::linearGradient(std::vector{gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0, 1})}, std::nullopt));
    // Of two gradients the one listed last lies on top.
    const auto top = Mapper::linearGradient(std::vector{gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0, 1}),
                                                        gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0, 0.5, 1})},
                                            bounds);
    ASSERT_TRUE(top);
    // Three stops show that the second gradient was used; the first has two.
    EXPECT_EQ(top->colorStops.size(), 3u);

    // On an item: text never gets gradient records, rectangles do.
    NiltFigmaNode text = shape(u"TEXT"_qs, {gradient(u"GRADIENT_LINEAR"_qs, horizontal, {0, 1})});
    EXPECT_FALSE(Mapper::makeItem(text, Mapper::rootContext(text)).linearGradientFill);
    // Only the type changes on the copy, so the record that now appears is due to the type alone.
    NiltFigmaNode rect = text;
    rect.type = u"RECTANGLE"_qs;
    const NiltFigmaNodeImportItem item = Mapper::makeItem(rect, Mapper::rootContext(rect));
    EXPECT_TRUE(item.linearGradientFill);
    EXPECT_EQ(item.fidelity, NiltFigmaNodeMappingFidelity::exact);
}

TEST(FigmaPaintMapping, KeepsOnlySoundImageFillValues)
{
    // Faulty values meet two fates. A negative factor, an infinite rotation and a matrix with a
    // single row are dropped, whereas a filter out of range is clamped: exposure 3 becomes 1, and
    // tint -0.5 is in range and stays.
    NiltFigmaPaint paint = image();
    paint.scalingFactor = -1;
    paint.rotation = std::numeric_limits<double>::infinity();
    paint.imageTransform = std::vector<std::vector<double>>{{1, 0, 0}};
    paint.filters = NiltFigmaImageFilters{.exposure = 3, .tint = -0.5};
    const NiltFigmaNode node = shape(u"RECTANGLE"_qs, {paint});
    const NiltFigmaNodeImportItem item = Mapper::makeItem(node, Mapper::rootContext(node));
    // The reference and the scale mode survive even though the fields around them are dropped.
    EXPECT_EQ(item.imageReference, u"ref"_qs);
    EXPECT_EQ(item.imageScaleMode, u"FILL"_qs);
    EXPECT_EQ(item.imageScalingFactor, std::nullopt);
    EXPECT_EQ(item.imageRotation, std::nullopt);
    EXPECT_EQ(item.imageTransform, std::nullopt);
    EXPECT_EQ(item.imageFilters.exposure, 1);
    EXPECT_EQ(item.imageFilters.tint, -0.5);
    // Lists just the filters that are set, unclamped, so a check on these values can still see the
    // 3 that the item no longer shows.
    EXPECT_EQ(Mapper::presentFilterValues(*paint.filters), (std::vector<double>{3, -0.5}));
}
