// SVG path data to editable anchors: the number grammar, each command kind
// reduced to cubic segments, closing, and everything that gives no result.
#include "formats/svg/NiltSVGPathParser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

using Anchor = ImageEditorPathAnchor;
namespace Parser = NiltSVGPathParser;

Anchor svgPathParserAt(double x, double y) { return {QPointF(x, y), std::nullopt, std::nullopt}; }

std::vector<Anchor> onlySubpath(const char* data)
{
    const std::optional<NiltSVGPathParseResult> result = Parser::parse(QString::fromUtf8(data));
    if (!result || result->subpaths.size() != 1) {
        ADD_FAILURE() << data << " gives no single subpath";
        return {};
    }
    return result->subpaths.front();
}

TEST(SVGPathParser, NumbersFollowTheGrammarAndASignStartsANewOne)
{
    const std::pair<const char*, QPointF> points[] = {{"M1.5.5 L0 0", {1.5, 0.5}},
                                                      {"M-1-2 L0 0", {-1, -2}},
                                                      {"M 1e2 .5 L0 0", {100, 0.5}},
                                                      {"M5.,+6 L0 0", {5, 6}},
                                                      {"M1E-1 1e+1 L0 0", {0.1, 10}}};
    for (const auto& [data, point] : points) {
        const std::vector<Anchor> anchors = onlySubpath(data);
        ASSERT_FALSE(anchors.empty()) << data;
        EXPECT_EQ(anchors.front(), svgPathParserAt(point.x(), point.y())) << data;
    }
    EXPECT_EQ(onlySubpath("M10-5L0 0").front(), svgPathParserAt(10, -5));
    for (const char* refused : {"M 1e 2 L0 0", "M 5 . L0 0", "M - 1 L0 0", "M 1 2 L 3 #4", "M 1 2 L 3 x", "M ١ 2 L0 0",
                                "M 1e999 0 L0 0", "M 0 0 L 1 2 e"})
        EXPECT_FALSE(Parser::parse(QString::fromUtf8(refused)).has_value()) << refused;
}

TEST(SVGPathParser, LinesMovesAndClosing)
{
    const std::optional<NiltSVGPathParseResult> triangle = Parser::parse(u"M0,0L10,0L10,10Z");
    ASSERT_TRUE(triangle);
    EXPECT_EQ(triangle->subpaths, (std::vector<std::vector<Anchor>>{
                                      {svgPathParserAt(0, 0), svgPathParserAt(10, 0), svgPathParserAt(10, 10)}}));
    EXPECT_TRUE(triangle->isClosed);
    // A drawn segment back to the start merges into the first anchor, but
    // only from four anchors on.
    EXPECT_EQ(Parser::parse(u"M0 0 L10 0 L10 10 L0 0 Z"), triangle);
    EXPECT_EQ(onlySubpath("M0 0 L10 0 L0 0 Z").size(), 3u);

    EXPECT_EQ(onlySubpath("M 10 20 30 40"), (std::vector{svgPathParserAt(10, 20), svgPathParserAt(30, 40)}));
    EXPECT_EQ(onlySubpath("m 10 20 5 5").back(), svgPathParserAt(15, 25));
    EXPECT_EQ(onlySubpath("M1 1 h 4 v 2 H 0 V 0"),
              (std::vector{svgPathParserAt(1, 1), svgPathParserAt(5, 1), svgPathParserAt(5, 3), svgPathParserAt(0, 3),
                           svgPathParserAt(0, 0)}));
    EXPECT_EQ(onlySubpath("L 10 10 L 20 20"), (std::vector{svgPathParserAt(10, 10), svgPathParserAt(20, 20)}))
        << "lines need no move-to";

    const auto reopened = Parser::parse(u"M0 0 L10 0 L10 10 Z L 20 20");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->subpaths.front().size(), 4u);
    EXPECT_EQ(reopened->subpathClosedStates, std::vector<bool>{true});

    const auto mixed = Parser::parse(u"M0 0 L1 1 Z M 5 5 L 6 6 M 9 9");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->subpathClosedStates, (std::vector<bool>{true, false})) << "the lone move-to is dropped";
    EXPECT_FALSE(mixed->isClosed);
    EXPECT_EQ(mixed->subpaths[1].front(), svgPathParserAt(5, 5));
}

TEST(SVGPathParser, CurvesBecomeCubicsWithReflectedControls)
{
    const std::vector<Anchor> smooth = onlySubpath("M0 0 C 1 1 2 2 3 3 S 5 5 6 6");
    ASSERT_EQ(smooth.size(), 3u);
    EXPECT_EQ(smooth[0].outControl, QPointF(1, 1));
    EXPECT_EQ(smooth[1].inControl, QPointF(2, 2));
    EXPECT_EQ(smooth[1].outControl, QPointF(4, 4)) << "2 × (3, 3) − (2, 2)";
    EXPECT_EQ(smooth[2], (Anchor{QPointF(6, 6), QPointF(5, 5), std::nullopt}));
    EXPECT_EQ(onlySubpath("M0 0 L 3 3 S 5 5 6 6")[1].outControl, QPointF(3, 3)) << "after a line, the pen itself";

    const std::vector<Anchor> quadratic = onlySubpath("M0 0 Q 3 3 6 0 T 12 0");
    ASSERT_EQ(quadratic.size(), 3u);
    EXPECT_EQ(quadratic[0].outControl, QPointF(2, 2));
    EXPECT_EQ(quadratic[1].inControl, QPointF(4, 2));
    // The T control is (9, −3), raised to cubic controls two thirds of the way.
    EXPECT_EQ(quadratic[1].outControl, QPointF(8, -2));
    EXPECT_EQ(quadratic[2].inControl, QPointF(10, -2));

    // A curve with no anchor to leave from is dropped; the pen stays.
    EXPECT_EQ(onlySubpath("C 1 1 2 2 3 3 L 4 4 L 5 5"), (std::vector{svgPathParserAt(4, 4), svgPathParserAt(5, 5)}));
}

TEST(SVGPathParser, ArcsBecomeQuarterTurnPiecesEndingExactly)
{
    const std::vector<Anchor> half = onlySubpath("M0 0 A 10 10 0 0 1 20 0");
    ASSERT_EQ(half.size(), 3u) << "a half circle is two pieces";
    EXPECT_EQ(half.back().point, QPointF(20, 0));
    // Sweep 1 runs clockwise on screen (y down): from the left over the top.
    EXPECT_NEAR(half[1].point.x(), 10, 1e-9);
    EXPECT_NEAR(half[1].point.y(), -10, 1e-9);
    EXPECT_NEAR(half[0].outControl->y(), -10 * 4.0 / 3 * std::tan(M_PI / 8), 1e-9);
    EXPECT_NEAR(onlySubpath("M0 0 A 10 10 0 0 0 20 0")[1].point.y(), 10, 1e-9) << "sweep 0 under the bottom";

    const std::vector<Anchor> scaled = onlySubpath("M0 0 A 1 1 0 0 1 20 0");
    EXPECT_EQ(scaled.back().point, QPointF(20, 0)) << "radii too small are scaled up";
    EXPECT_NEAR(scaled[1].point.y(), -10, 1e-9);

    EXPECT_EQ(onlySubpath("M0 0 A 0 10 0 0 1 20 0"), (std::vector{svgPathParserAt(0, 0), svgPathParserAt(20, 0)}));
    EXPECT_EQ(onlySubpath("M0 0 A 1e-200 1e-200 0 0 1 20 0"),
              (std::vector{svgPathParserAt(0, 0), svgPathParserAt(20, 0)}))
        << "radii that vanish when squared draw a straight segment";
    EXPECT_FALSE(Parser::parse(u"M0 0 A 10 10 0 2 1 20 0"));
}

TEST(SVGPathParser, ArcFlagsNeedNoSeparator)
{
    // A flag is one character: whatever follows it begins the next number.
    const std::pair<const char16_t*, const char16_t*> same[] = {
        {u"M0 0 a7 7 0 100 14", u"M0 0 a7 7 0 1 0 0 14"},
        {u"M0 0 A10 10 0 0120 0", u"M0 0 A10 10 0 0 1 20 0"},
        {u"M0 0 A10 10 0 01-20 0", u"M0 0 A10 10 0 0 1 -20 0"},
        {u"M0 0 A10 10 0 0 1.5 0", u"M0 0 A10 10 0 0 1 .5 0"},
        // Repeated sets keep their places: the second set's flags run on too.
        {u"M0 0 a5 5 0 0110 0 5 5 0 0110 0", u"M0 0 a5 5 0 0 1 10 0 5 5 0 0 1 10 0"},
        // Outside an arc digits run on as ever.
        {u"M0 0 A10 10 0 0 1 20 0 L100 100", u"M0 0 A10 10 0 0 1 20 0 L 100 100"},
    };
    for (const auto& [joined, spaced] : same) {
        const auto parsed = Parser::parse(joined);
        ASSERT_TRUE(parsed) << QString::fromUtf16(joined).toStdString();
        EXPECT_EQ(parsed, Parser::parse(spaced)) << QString::fromUtf16(joined).toStdString();
    }
    const std::vector<Anchor> arc = onlySubpath("M0 0 a7 7 0 100 14");
    EXPECT_EQ(arc.back().point, QPointF(0, 14));
    // Refused: a flag that is no single 0 or 1 ("1.0" is the flag 1 and
    // the number .0, which leaves no flag for the sweep), or a set cut short.
    for (const char16_t* refused :
         {u"M0 0 A10 10 0 2 1 20 0", u"M0 0 A10 10 0 0 +2 20 0", u"M0 0 A10 10 0 01 20", u"M0 0 A10 10 0 1.0 1 20 0",
          u"M0 0 A10 10 0 1e0 1 20 0", u"M0 0 A10 10 0 0 1.0 20 0"})
        EXPECT_FALSE(Parser::parse(refused)) << QString::fromUtf16(refused).toStdString();
}

// Relative steps add up to the start only within rounding; the closing
// anchor is still the first one, not a second anchor beside it.
TEST(SVGPathParser, ARelativePathClosingWithinRoundingMergesIntoItsStart)
{
    const std::vector<Anchor> anchors = onlySubpath("m0.1 0.1 l0.2 0 l0 0.3 l-0.2 0 l0 -0.3 z");
    ASSERT_EQ(anchors.size(), 4u);
    EXPECT_NE(0.1 + 0.2 - 0.2, 0.1) << "the sum really misses the start";
    EXPECT_EQ(anchors.front().point, QPointF(0.1, 0.1));
    const std::vector<Anchor> curved = onlySubpath("m0.1 0.1 c0 -1 1 -1 1 0 s-1 1 -1 0.7 l0 -0.7 z");
    EXPECT_EQ(curved.size(), 3u);
    // A point that is really beside the start stays an anchor.
    EXPECT_EQ(onlySubpath("m0.1 0.1 l0.2 0 l0 0.3 l-0.2 -0.299999 z").size(), 4u);
}

TEST(SVGPathParser, IncompleteOrMisplacedDataGivesNoResult)
{
    for (const char16_t* refused : {u"M 1 2 3", u"M 1 2 L", u"M 1 2 Z 3 4", u"Z", u"", u"M 5 5", u"M 5 5 Z", u"10 10",
                                    u"M0 0 C 1 1 2 2 3", u"M0 0 L 1 2 3", u"M0 0 A 1 1 0 0 1 5"})
        EXPECT_FALSE(Parser::parse(refused).has_value()) << QString::fromUtf16(refused).toStdString();
}

} // namespace
} // namespace nilt
