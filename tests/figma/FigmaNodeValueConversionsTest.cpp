// The small conversions a Figma node goes through on its way into an import
// plan: vector path data, gradient stops, font weight and the name sets.
#include "figma/NiltFigmaNodeImportMapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

namespace Mapper = NiltFigmaNodeImportMapper;

// Wraps each string as a path without checking it, so a test can pass data that does not parse.
// Latin-1 is enough, as the strings are plain ASCII.
std::vector<NiltFigmaPath> paths(std::initializer_list<const char*> data)
{
    std::vector<NiltFigmaPath> out;
    for (const char* d : data)
        out.push_back({QString::fromLatin1(d)});
    return out;
}

TEST(FigmaNodeValueConversions, AVectorIsUnsupportedWhenAnyOfItsPathsDoesNotParse)
{
    // One bad path is enough wherever it stands, so it is tried both first and second. An empty
    // list has nothing that fails to parse and is not refused.
    const struct {
        const char* name;
        std::vector<NiltFigmaPath> paths;
        bool unparsable;
    } cases[] = {
        {"none", {}, false},
        {"all parse", paths({"M 0 0 L 10 10 Z", "M0 0C 1 1 2 2 3 3"}), false},
        {"second refused", paths({"M 0 0 L 10 10 Z", "M 0 0 Q"}), true},
        {"first refused", paths({"banana", "M 0 0 L 10 10"}), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mapper::containsUnparsableVectorPath(c.paths), c.unparsable) << c.name;
}

TEST(FigmaNodeValueConversions, PathDataIsKeptAsSentInOrder)
{
    // The outer spaces stay and the second string is passed on although it is no path: parsing is
    // left to containsUnparsableVectorPath.
    EXPECT_EQ(Mapper::vectorPathData(paths({" M 0 0 L 1 1 ", "not parsed here"})),
              (QStringList{QStringLiteral(" M 0 0 L 1 1 "), QStringLiteral("not parsed here")}));
    EXPECT_TRUE(Mapper::vectorPathData({}).isEmpty());
}

TEST(FigmaNodeValueConversions, GradientStopsPairPositionsAndColoursUpToTheShorterList)
{
    const NiltFigmaPlanColor red{1, 0, 0, 1};
    const NiltFigmaPlanColor clearBlue{0, 0, 1, 0.5};
    // Three positions meet two colours, so the position 1 has no partner and is dropped. The next
    // check has the colours as the longer list and drops clearBlue.
    EXPECT_EQ(Mapper::planGradientStops({0, 0.4, 1}, {red, clearBlue}),
              (std::vector<NiltFigmaPlanGradientStop>{{0, red}, {0.4, clearBlue}}));
    EXPECT_EQ(Mapper::planGradientStops({0.25}, {red, clearBlue}),
              (std::vector<NiltFigmaPlanGradientStop>{{0.25, red}}));
    EXPECT_TRUE(Mapper::planGradientStops({}, {red}).empty());
}

TEST(FigmaNodeValueConversions, BoldStartsAtSixHundred)
{
    // The limit is inclusive: 599.9 is not bold, 600 is. A missing weight and NaN are not bold
    // either; since comparisons with NaN are false, writing the test as "not below 600" would turn
    // NaN bold.
    const struct {
        std::optional<double> weight;
        bool bold;
    } cases[] = {
        {std::nullopt, false}, {400, false}, {599.9, false},
        {600, true},           {700, true},  {std::numeric_limits<double>::quiet_NaN(), false},
    };
    // A missing weight is printed as -1 in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(Mapper::isBoldFontWeight(c.weight), c.bold) << c.weight.value_or(-1);
}

TEST(FigmaNodeValueConversions, NameSetsMatchExactly)
{
    // The size together with the five lookups pins the whole set: a mode added or removed breaks
    // one or the other.
    EXPECT_EQ(Mapper::supportedImageScaleModes().size(), 5);
    for (const char* mode : {"FILL", "FIT", "TILE", "STRETCH", "CROP"})
        EXPECT_TRUE(Mapper::supportedImageScaleModes().contains(QString::fromLatin1(mode))) << mode;
    // Lookups are case-sensitive; nothing folds the names on the way in.
    EXPECT_FALSE(Mapper::supportedImageScaleModes().contains(QStringLiteral("fill")));

    EXPECT_EQ(Mapper::gradientPaintTypes().size(), 4);
    for (const char* type : {"GRADIENT_LINEAR", "GRADIENT_RADIAL", "GRADIENT_DIAMOND", "GRADIENT_ANGULAR"})
        EXPECT_TRUE(Mapper::gradientPaintTypes().contains(QString::fromLatin1(type))) << type;
    // SOLID is a paint type but not a gradient, so it must stay out of this set.
    EXPECT_FALSE(Mapper::gradientPaintTypes().contains(QStringLiteral("SOLID")));
    EXPECT_FALSE(Mapper::gradientPaintTypes().contains(QStringLiteral("gradient_linear")));
}

} // namespace
} // namespace nilt
