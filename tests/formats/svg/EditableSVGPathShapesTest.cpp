// An SVG file of one path, line, polyline or polygon opens as an editable
// path shape in a frame of its own; rectangle corners and stroke styles.
#include "formats/svg/NiltEditableSVGDocumentImport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Anchor = ImageEditorPathAnchor;

// Wraps one drawing element in a root tag and imports it as UTF-8, so a test states only the
// element it is about. An empty result means the file was refused. Pass another root to put a
// viewport scale on the same body.
std::optional<NiltEditableSVGImport> svgPathShapesImport(const QString& body,
                                                         const QString& root = QStringLiteral("<svg>"))
{
    return NiltEditableSVGImporter::importDocument((root + body + QStringLiteral("</svg>")).toUtf8());
}

// An anchor with its point alone and both optional members empty, the form expected where straight
// segments meet.
Anchor at(double x, double y) { return {QPointF(x, y), std::nullopt, std::nullopt}; }

TEST(EditableSVGPathShapes, AClosedPathKeepsItsAnchorsInItsOwnFrame)
{
    // The second pass adds pathLength, which must neither refuse the undashed path nor change its
    // result.
    for (const char* extra : {"", " pathLength='3'"}) {
        const auto triangle =
            svgPathShapesImport(QStringLiteral("<path d='M20 30 L30 30 L30 40 Z'%1/>").arg(QLatin1String(extra)));
        ASSERT_TRUE(triangle) << extra;
        EXPECT_EQ(triangle->size, QSizeF(10, 10));
        EXPECT_EQ(triangle->content.kind, ImageEditorShapeKind::path);
        EXPECT_TRUE(triangle->content.isPathClosed);
        // Anchors are relative to the shape's own top left, (20, 30) in the file: (30, 40) becomes
        // (10, 10).
        EXPECT_EQ(triangle->content.pathAnchors, (std::vector{at(0, 0), at(10, 0), at(10, 10)}));
        // The plain points must agree with the anchors, so a change to how one list is shifted has
        // to reach the other.
        EXPECT_EQ(triangle->content.pathPoints, (std::vector<QPointF>{{0, 0}, {10, 0}, {10, 10}}));
        EXPECT_EQ(triangle->content.fillOpacity, 1);
    }
    // Two closed subpaths: the second goes to the further subpaths; a
    // viewport scale of 2 doubles everything.
    const auto two = svgPathShapesImport(QStringLiteral("<path d='M0 0H4V4H0Z M6 0H8V2Z' fill-rule='evenodd'/>"),
                                         QStringLiteral("<svg viewBox='0 0 10 10' width='20' height='20'>"));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->size, QSizeF(16, 8));
    // Only the second subpath is counted here, as the first stays in pathAnchors. The assertion
    // stops the test before the index below could run past an empty list.
    ASSERT_EQ(two->content.pathSubpaths.size(), 1u);
    // The second subpath starts at x = 6, which the scale of 2 turns into 12. Both subpaths share
    // one frame, so it is not moved back to 0.
    EXPECT_EQ(two->content.pathSubpaths[0].front(), at(12, 0));
    EXPECT_FALSE(svgPathShapesImport(QStringLiteral("<path d='M0 0H4V4H0Z M6 0H8V2Z'/>")))
        << "non-zero fill over two subpaths";

    // An icon as optimisers write it, the arc flags run together: a ring.
    const auto ring = svgPathShapesImport(QStringLiteral(
        "<path fill-rule='evenodd' d='M12 2a10 10 0 100 20 10 10 0 000-20zm0 4a6 6 0 110 12A6 6 0 0112 6z'/>"));
    ASSERT_TRUE(ring);
    // Run together, "100 20" reads as the flags 1 and 0, then x = 0 and y = 20. The outer circle
    // of radius 10 alone sets the size, the inner one lies within it.
    EXPECT_EQ(ring->size, QSizeF(20, 20));
    EXPECT_EQ(ring->content.pathSubpaths.size(), 1u);
}

// An arc flag is one character: "1.0" is the flag 1 and the number .0, so
// the path is in error and the drawing is refused, where it was once drawn
// as a half disc.
TEST(EditableSVGPathShapes, AnArcFlagWrittenAsANumberRefusesThePath)
{
    // After the flag 1 the next flag has to be 0 or 1, but a "." or an "e" follows. In the last
    // case a complete square comes before the error, and the file is still refused rather than cut
    // down to that square.
    for (const char* refused :
         {"<path d='M0 0 A10 10 0 1.0 1 20 0Z'/>", "<path d='M0 0 A10 10 0 1.0 1.0 20 0Z'/>",
          "<path d='M20 0 a10 10 0 1e0 1 0 20z'/>", "<path d='M0 0H8V8H0Z M10 0 A4 4 0 1.0 1 18 0'/>"})
        EXPECT_FALSE(svgPathShapesImport(QString::fromLatin1(refused))) << refused;
}

TEST(EditableSVGPathShapes, OpenPathsNeedAStrokeAndGrowByItsReach)
{
    EXPECT_FALSE(svgPathShapesImport(QStringLiteral("<path d='M0 0 L10 0 L10 10'/>")))
        << "an open path filled by default";
    // The fill is off and a stroke is set, so here it is the mixture that refuses the path and not
    // an open outline being filled.
    EXPECT_FALSE(
        svgPathShapesImport(QStringLiteral("<path d='M0 0 L10 0 L10 10 Z M 20 20 L 30 30' fill='none' stroke='red'/>")))
        << "open and closed subpaths mixed";
    const auto open =
        svgPathShapesImport(QStringLiteral("<path d='M0 0 L10 0 L10 10' fill='none' stroke='red' stroke-width='2'/>"));
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->content.isPathClosed);
    EXPECT_EQ(open->content.fillOpacity, 0);
    EXPECT_EQ(open->size, QSizeF(11, 11)) << "the miter corner reaches out, the butt ends do not";
    // The stroke of 2 reaches 1 above the top segment, so the frame starts at y = -1 and the first
    // anchor (0, 0) lands at (0, 1).
    EXPECT_EQ(open->content.pathAnchors.front(), at(0, 1));

    // A segment of no length still paints a disc under round caps, 6 across. Both equal anchors
    // must be kept, since the pair is what carries the dot.
    const auto dot =
        svgPathShapesImport(QStringLiteral("<path d='M10 10 L10 10' fill='none' stroke='red' stroke-width='6' "
                                           "stroke-linecap='round'/>"));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->size, QSizeF(6, 6));
    EXPECT_EQ(dot->content.pathAnchors, (std::vector{at(3, 3), at(3, 3)}));
    EXPECT_EQ(dot->content.strokeCap, ImageEditorStrokeCap::round);
    // The same dot with the default butt caps paints nothing, so there is no shape to import.
    EXPECT_FALSE(
        svgPathShapesImport(QStringLiteral("<path d='M10 10 L10 10' fill='none' stroke='red' stroke-width='6'/>")));
}

TEST(EditableSVGPathShapes, LinesPolylinesAndPolygons)
{
    // A line encloses no area, so unlike the polyline below it needs no fill='none'. The stroke
    // covers y = 4 to 6, which puts the anchors at y = 1.
    const auto line =
        svgPathShapesImport(QStringLiteral("<line x1='0' y1='5' x2='20' y2='5' stroke='black' stroke-width='2'/>"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->size, QSizeF(20, 2));
    EXPECT_EQ(line->content.pathAnchors, (std::vector{at(0, 1), at(20, 1)}));
    EXPECT_FALSE(line->content.isPathClosed);
    EXPECT_FALSE(svgPathShapesImport(QStringLiteral("<line x1='3' y1='3' x2='3' y2='3' stroke='black'/>")));
    // On a line pathLength refuses the file, although the path in the first test took it.
    EXPECT_FALSE(svgPathShapesImport(QStringLiteral("<line x2='3' stroke='black' pathLength='9'/>")));

    EXPECT_FALSE(svgPathShapesImport(QStringLiteral("<polyline points='0,0 10,0 10,10' stroke='black'/>")))
        << "filled around an area";
    const auto polyline =
        svgPathShapesImport(QStringLiteral("<polyline points='0,0 10,0 10,10' fill='none' stroke='black'/>"));
    ASSERT_TRUE(polyline);
    EXPECT_EQ(polyline->content.pathAnchors.size(), 3u);

    // Commas and spaces may be mixed around a separator, and a polygon is closed without repeating
    // its first point.
    const auto polygon = svgPathShapesImport(QStringLiteral("<polygon points='0 0, 10 0 ,0 10'/>"));
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(polygon->content.isPathClosed);
    EXPECT_EQ(polygon->size, QSizeF(10, 10));
    EXPECT_FALSE(svgPathShapesImport(QStringLiteral("<polygon points='0,0 10,0 0,0'/>"))) << "a fill with no area";
    EXPECT_FALSE(svgPathShapesImport(QStringLiteral("<polygon points='0,0 10,10 10,0 0,10'/>")))
        << "a bow tie under non-zero";
    // The same crossing outline is accepted under the even-odd rule, here in its hyphenated
    // spelling.
    EXPECT_TRUE(svgPathShapesImport(QStringLiteral("<polygon points='0,0 10,10 10,0 0,10' fill-rule='even-odd'/>")));

    // Malformed lists refuse the file instead of being read up to the error: a trailing or doubled
    // comma, an odd count, a single point, a stray letter. "10-5" is refused too, though path data
    // such as "000-20" above lets a minus sign start the next number.
    for (const char* points : {"0,0 10,0,", "0 0 10", "0 0", "10-5 0 0", "0,,0 1 1", "0 0 1 1 x"})
        EXPECT_FALSE(svgPathShapesImport(
            QStringLiteral("<polyline points='%1' fill='none' stroke='black'/>").arg(QLatin1String(points))))
            << points;
}

TEST(EditableSVGPathShapes, RectangleCornersAndStrokeStyles)
{
    // Each radius is what the import must report, and an empty one means refusal. SVG limits rx to
    // half the width, 50, and ry to half the height, 25. So rx='80' would give corners of 50 by
    // 25, which one radius cannot hold, while 20 by 20 fits.
    const std::pair<const char*, std::optional<double>> corners[] = {{"rx='10'", 10},
                                                                     {"rx='80'", std::nullopt},
                                                                     {"rx='30' ry='30'", std::nullopt},
                                                                     {"rx='20' ry='20'", 20},
                                                                     {"rx='-1'", std::nullopt}};
    for (const auto& [attributes, radius] : corners) {
        const auto rect =
            svgPathShapesImport(QStringLiteral("<rect width='100' height='50' %1/>").arg(QLatin1String(attributes)));
        EXPECT_EQ(rect.has_value(), radius.has_value()) << attributes;
        if (rect && radius) {
            EXPECT_EQ(rect->content.cornerRadius, *radius) << attributes;
        }
    }
    EXPECT_FALSE(svgPathShapesImport(QStringLiteral("<rect width='100' height='50' stroke='red' stroke-width='60'/>")))
        << "a stroke wider than the short side";
    // A radius attribute that belongs to the other element refuses the file rather than being
    // ignored.
    EXPECT_FALSE(svgPathShapesImport(QStringLiteral("<circle r='10' rx='2'/>")));
    EXPECT_FALSE(svgPathShapesImport(QStringLiteral("<ellipse rx='10' ry='5' r='2'/>")));

    const auto styled =
        svgPathShapesImport(QStringLiteral("<rect width='100' height='50' fill='none' stroke='red' stroke-width='4' "
                                           "stroke-linejoin='round' stroke-miterlimit='8' stroke-dasharray='3' "
                                           "stroke-dashoffset='1px'/>"));
    ASSERT_TRUE(styled);
    // The centred stroke of 4 adds 2 on each side: 100 by 50 becomes 104 by 54.
    EXPECT_EQ(styled->size, QSizeF(104, 54));
    EXPECT_EQ(styled->content.strokeJoin, ImageEditorStrokeJoin::round);
    EXPECT_EQ(styled->content.strokeMiterLimit, 8);
    // A dash list of odd length is repeated to make pairs of dash and gap, so "3" becomes 3 on, 3
    // off.
    EXPECT_EQ(styled->content.strokeDashPattern, (std::vector<double>{3, 3}));
    EXPECT_EQ(styled->content.strokeDashOffset, 1);
    // One attribute at a time is added to a stroked rectangle. A style value the shape does not
    // take must refuse the file, not fall back to a default that would draw a different picture.
    for (const char* refused : {"stroke-linejoin='arcs'", "stroke-miterlimit='0.5'", "stroke-dasharray='0 2'",
                                "stroke-width='200'", "stroke-dashoffset='3000'"})
        EXPECT_FALSE(svgPathShapesImport(
            QStringLiteral("<rect width='100' height='50' stroke='red' %1/>").arg(QLatin1String(refused))))
            << refused;
}

} // namespace
} // namespace nilt
