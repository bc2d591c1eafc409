/*
 * Builds small selections by hand and checks the outlines that
 * ImageEditorSelectionEdgeGeometry::make draws from them. Raster cases go through rasterSelection
 * or a mask filled byte by byte, then make, and the resulting contours are compared by count, by
 * exact corners, by signed area or by filling them and reading the pixels back. Further cases
 * cover the selection's point list, which is used when there is no raster mask or when the mask's
 * byte count does not fit its size. The last test works on geometry values directly: moving them,
 * splitting them into segments and comparing them.
 */
#include "document/ImageEditorSelection.h"
#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <string>

namespace nilt {
namespace {

using Contour = std::vector<QPointF>;

// A mask from rows of '#' (255) and '.' (0), top row first.
ImageEditorSelection rasterSelection(const std::vector<std::string>& rows, bool inverted = false)
{
    // The width comes from the first row, so there must be at least one row and all must be
    // equally long. Otherwise the byte count differs from width times height, and make falls back
    // to the points, which are empty here.
    ImageEditorSelectionMask mask;
    mask.height = qint64(rows.size());
    mask.width = qint64(rows.front().size());
    for (const std::string& row : rows) {
        for (char c : row)
            mask.alpha.push_back(c == '#' ? 255 : 0);
    }
    ImageEditorSelection selection;
    selection.isInverted = inverted;
    selection.rasterMask = std::move(mask);
    return selection;
}

// Writes contours as text such as [(1,1)(2,1)(2,2)] so that a failed expectation shows the corners
// that were traced.
std::string describe(const ImageEditorSelectionEdgeGeometry& geometry)
{
    QString text;
    for (const Contour& contour : geometry.contours) {
        text += u'[';
        for (const QPointF& p : contour)
            text += QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
        text += u']';
    }
    return text.toStdString();
}

// A closed contour repeats its first point at the end. A lone point equals itself, hence the
// demand for at least two.
bool isClosed(const Contour& contour) { return contour.size() >= 2 && contour.front() == contour.back(); }

// The point counts include the repeated closing point: a rectangle has 4 corners and counts 5, the
// L shape has 6 and counts 7. Points along a straight edge would raise the count, so the rectangle
// case also shows that collinear points are left out.
TEST(SelectionEdgeGeometry, RasterMasksTraceToCornerContours)
{
    const struct {
        const char* name;
        std::vector<std::string> rows;
        bool inverted;
        std::size_t contourCount;
        // One entry per expected contour, in the order the geometry lists them; the loop below
        // indexes it up to contourCount.
        std::vector<std::size_t> pointCounts;
    } cases[] = {
        {"empty mask", {"...", "..."}, false, 0, {}},
        {"empty mask, inverted", {"...", "..."}, true, 1, {5}},
        {"one pixel", {"...", ".#.", "..."}, false, 1, {5}},
        {"rectangle", {"......", ".####.", ".####.", "......"}, false, 1, {5}},
        {"diagonal pixels stay apart", {"#.", ".#"}, false, 2, {5, 5}},
        {"ring: outer loop and hole", {"###", "#.#", "###"}, false, 2, {5, 5}},
        {"L shape", {"#.", "##"}, false, 1, {7}},
    };
    for (const auto& c : cases) {
        const QSizeF canvas(double(c.rows[0].size()), double(c.rows.size()));
        const auto geometry = ImageEditorSelectionEdgeGeometry::make(rasterSelection(c.rows, c.inverted), canvas);
        // An assertion that stops the test, because the loop after it indexes contours up to the
        // expected count.
        ASSERT_EQ(geometry.contours.size(), c.contourCount) << c.name << " " << describe(geometry);
        for (std::size_t i = 0; i < c.contourCount; ++i) {
            EXPECT_EQ(geometry.contours[i].size(), c.pointCounts[i]) << c.name << " " << describe(geometry);
            EXPECT_TRUE(isClosed(geometry.contours[i])) << c.name;
        }
    }
}

// Masks wider than the runs of alike pixels the trace passes over at once,
// with shapes that start and end on either side of where those runs end,
// holes, noise and the canvas edges: filled even-odd, the contours cover
// exactly the pixels at or above half coverage (below it, inverted).
TEST(SelectionEdgeGeometry, ContoursOfLargeMasksCoverExactlyTheSelectedPixels)
{
    // 101 is three times 32 plus 5, so a row does not divide evenly into stretches of 32 columns.
    constexpr int width = 101;
    constexpr int height = 37;
    struct Case {
        const char* name;
        // A plain function pointer, which lambdas without captures convert to. It is called once
        // to fill the mask and again to check the result, so it must depend on x and y alone.
        std::uint8_t (*value)(int x, int y);
    };
    // In the bands case, columns 0, 31, 33, 63, 66, 95 and 99 are cleared from row 3 down, while
    // rows 0 to 2 stay selected and join the bands into one shape.
    const Case cases[] = {
        {"everything", [](int, int) -> std::uint8_t { return 255; }},
        {"nothing", [](int, int) -> std::uint8_t { return 0; }},
        {"bands ending about every 32nd column",
         [](int x, int y) -> std::uint8_t { return (x % 32 == 31 || x % 33 == 0) && y > 2 ? 0 : 200; }},
        {"a block with a one-pixel hole at a run's end",
         [](int x, int y) -> std::uint8_t {
             // 128 and 127 lie on either side of the threshold, so the block is 96 by 29 pixels
             // less the hole at (32, 5).
             return x >= 1 && x < 97 && y >= 1 && y < 30 && !(x == 32 && y == 5) ? 128 : 127;
         }},
        {"noise",
         [](int x, int y) -> std::uint8_t { return std::uint8_t((x * 7919 + y * 104729 + x * y * 31) % 251); }},
        {"a diagonal", [](int x, int y) -> std::uint8_t { return x > y * 2 ? 255 : 0; }},
    };
    for (const Case& c : cases) {
        for (const bool inverted : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (inverted ? ", inverted" : ""));
            ImageEditorSelection selection;
            selection.isInverted = inverted;
            ImageEditorSelectionMask mask{width, height, {}};
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    mask.alpha.push_back(c.value(x, y));
            selection.rasterMask = mask;
            const auto geometry = ImageEditorSelectionEdgeGeometry::make(selection, QSizeF(width, height));
            QPainterPath path;
            // With even-odd filling a hole's contour cuts out of the outer one whichever way
            // either of them runs; direction has its own tests below.
            path.setFillRule(Qt::OddEvenFill);
            for (const Contour& contour : geometry.contours) {
                EXPECT_TRUE(isClosed(contour));
                path.addPolygon(QPolygonF(QList<QPointF>(contour.begin(), contour.end())));
            }
            QImage filled(width, height, QImage::Format_ARGB32);
            filled.fill(Qt::transparent);
            // Antialiasing is off by default, so a pixel is either painted with alpha 255 or left
            // at 0.
            QPainter painter(&filled);
            painter.fillPath(path, Qt::black);
            painter.end();
            // Counting gives one failure per case instead of up to 3737, one for each pixel.
            int wrong = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    wrong += (qAlpha(filled.pixel(x, y)) == 255) != ((c.value(x, y) >= 128) != inverted);
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Fixes the starting corner and direction too. Going right from (1, 1) to (2, 1) with y pointing
// down, the pixel lies below the edge, which is on the right hand.
TEST(SelectionEdgeGeometry, OnePixelGivesItsCornersWithTheSelectionOnTheRight)
{
    const auto geometry = ImageEditorSelectionEdgeGeometry::make(rasterSelection({"...", ".#.", "..."}), QSizeF(3, 3));
    const Contour expected{{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}; // clockwise on screen
    EXPECT_EQ(geometry, (ImageEditorSelectionEdgeGeometry{{expected}})) << describe(geometry);
}

TEST(SelectionEdgeGeometry, AHoleRunsTheOtherWayRoundAndTheCanvasScaleApplies)
{
    const auto ring = ImageEditorSelectionEdgeGeometry::make(rasterSelection({"###", "#.#", "###"}), QSizeF(6, 3));
    ASSERT_EQ(ring.contours.size(), 2u);
    // Signed area (shoelace, y down): positive for clockwise on screen.
    const auto area = [](const Contour& c) {
        double sum = 0;
        // The closing point repeats the first, so pairs of neighbours already cover the whole
        // loop.
        for (std::size_t i = 0; i + 1 < c.size(); ++i)
            sum += c[i].x() * c[i + 1].y() - c[i + 1].x() * c[i].y();
        return sum / 2;
    };
    EXPECT_DOUBLE_EQ(std::abs(area(ring.contours[0])), 18); // 3 x 3 pixels, doubled in x
    EXPECT_DOUBLE_EQ(std::abs(area(ring.contours[1])), 2);
    // A negative product means opposite signs, so the two loops run in opposite directions.
    EXPECT_LT(area(ring.contours[0]) * area(ring.contours[1]), 0);
}

TEST(SelectionEdgeGeometry, TheSelectionThresholdIsHalfCoverage)
{
    // 127 of 255 is just under one half and 128 just over, so the two bytes bracket the threshold.
    for (const auto& [byte, selected] : {std::pair{127, false}, std::pair{128, true}}) {
        ImageEditorSelection selection;
        selection.rasterMask = ImageEditorSelectionMask{1, 1, {std::uint8_t(byte)}};
        EXPECT_EQ(ImageEditorSelectionEdgeGeometry::make(selection, QSizeF(1, 1)).contours.size(), selected ? 1u : 0u)
            << byte;
    }
}

TEST(SelectionEdgeGeometry, PointSelectionsAndMalformedMasksUseThePoints)
{
    const auto points = [](std::initializer_list<QPointF> list, bool polygon, bool inverted) {
        ImageEditorSelection selection;
        selection.points = list;
        selection.isPolygon = polygon;
        selection.isInverted = inverted;
        return selection;
    };
    const Contour canvas{{0, 0}, {10, 0}, {10, 8}, {0, 8}, {0, 0}};
    const struct {
        const char* name;
        ImageEditorSelection selection;
        std::vector<Contour> expected;
    } cases[] = {
        {"one point", points({{1, 1}}, true, true), {}},
        {"three points stay open", points({{1, 1}, {5, 1}, {5, 5}}, false, false), {{{1, 1}, {5, 1}, {5, 5}}}},
        {"four points close",
         points({{1, 1}, {5, 1}, {5, 5}, {1, 5}}, false, false),
         {{{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}}}},
        {"polygon closes", points({{1, 1}, {5, 1}, {5, 5}}, true, false), {{{1, 1}, {5, 1}, {5, 5}, {1, 1}}}},
        {"already closed", points({{1, 1}, {5, 1}, {5, 5}, {1, 1}}, true, false), {{{1, 1}, {5, 1}, {5, 5}, {1, 1}}}},
        {"inverted puts the canvas first", points({{1, 1}, {5, 1}}, false, true), {canvas, {{1, 1}, {5, 1}}}},
    };
    // Equality covers the order of the contours and of their points, so the canvas must come first
    // in the inverted case.
    for (const auto& c : cases)
        EXPECT_EQ(ImageEditorSelectionEdgeGeometry::make(c.selection, QSizeF(10, 8)),
                  ImageEditorSelectionEdgeGeometry{c.expected})
            << c.name;

    ImageEditorSelection malformed = points({{1, 1}, {5, 1}}, false, false);
    // Three bytes cannot fill a 2 by 2 mask, so the two points are used and stay an open line.
    malformed.rasterMask = ImageEditorSelectionMask{2, 2, {255, 255, 255}};
    EXPECT_EQ(ImageEditorSelectionEdgeGeometry::make(malformed, QSizeF(10, 8)).contours,
              (std::vector<Contour>{{{1, 1}, {5, 1}}}));
}

TEST(SelectionEdgeGeometry, TranslationSegmentsAndExactEquality)
{
    const ImageEditorSelectionEdgeGeometry geometry{{{{0, 0}, {2, 0}, {2, 2}}, {{5, 5}, {6, 6}}}};
    EXPECT_EQ(geometry.translated(1, -1),
              (ImageEditorSelectionEdgeGeometry{{{{1, -1}, {3, -1}, {3, 1}}, {{6, 4}, {7, 5}}}}));
    // Segments join neighbours within one contour. Nothing links (2, 2) to (5, 5), so 3 points and
    // 2 points give 2 + 1 segments.
    const std::vector<ImageEditorSelectionEdgeSegment> expected{{{0, 0}, {2, 0}}, {{2, 0}, {2, 2}}, {{5, 5}, {6, 6}}};
    EXPECT_EQ(geometry.segments(), expected);

    // QPointF's own == is approximate and would take 2 and 2.000000000001 as equal, so the
    // geometry has to compare the coordinates themselves.
    EXPECT_NE(geometry, (ImageEditorSelectionEdgeGeometry{{{{0, 0}, {2, 0}, {2, 2.000000000001}}, {{5, 5}, {6, 6}}}}));
    EXPECT_NE(geometry, (ImageEditorSelectionEdgeGeometry{{{{5, 5}, {6, 6}}, {{0, 0}, {2, 0}, {2, 2}}}}));
    // NaN differs from itself, so a geometry holding one is unequal even to the same object; a
    // shortcut on identity would break this.
    const ImageEditorSelectionEdgeGeometry withNaN{{{{std::nan(""), 0}}}};
    EXPECT_NE(withNaN, withNaN);
}

} // namespace
} // namespace nilt
