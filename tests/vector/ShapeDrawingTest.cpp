#include "document/ImageEditorShapeContent.h"
#include "pixels/ImageRowSpans.h"
#include "platform/WorkingFormat.h"

#include "VectorTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

using test::alphaAt;
using test::inkBounds;

ImageEditorShapeContent rectangle(double strokeWidth, ImageEditorStrokePosition position, double fillOpacity,
                                  double strokeOpacity)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::rectangle;
    content.fillColor = {1, 0, 0, 1};
    content.fillOpacity = fillOpacity;
    content.strokeColor = {0, 0, 1, 1};
    content.strokeWidth = strokeWidth;
    content.strokeOpacity = strokeOpacity;
    content.strokePosition = position;
    return content;
}

ImageEditorShapeContent openPath(std::vector<ImageEditorPathAnchor> anchors, double strokeWidth = 2)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.pathAnchors = std::move(anchors);
    content.strokeWidth = strokeWidth;
    content.strokeOpacity = 1;
    content.strokeColor = {0, 0, 0, 1};
    content.fillOpacity = 1;
    return content;
}

ImageEditorPathAnchor at(double x, double y) { return {QPointF(x, y), {}, {}}; }

// Alpha along one row, as a string of '#' (opaque), '.' (clear) and '+' (partial).
std::string rowPattern(const QImage& image, int y, int from, int to)
{
    std::string pattern;
    for (int x = from; x < to; ++x) {
        const int a = alphaAt(image, x, y);
        pattern += a == 255 ? '#' : a == 0 ? '.' : '+';
    }
    return pattern;
}

// One pixel of a red fill under a half-opaque blue stroke: 'S' the stroke
// alone, 'M' the stroke over the fill, 'F' the fill alone, '.' nothing.
char paintAt(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    if (c.alpha() == 0)
        return '.';
    if (c.blue() > 0 && c.red() > 0)
        return 'M';
    return c.blue() > 0 ? 'S' : c.red() > 0 ? 'F' : '?';
}

std::string paintPattern(const QImage& image, int y, int from, int to)
{
    std::string pattern;
    for (int x = from; x < to; ++x)
        pattern += paintAt(image, x, y);
    return pattern;
}

TEST(ShapeDrawing, AnInvisibleStrokeLeavesTheFillWhole)
{
    for (const auto position :
         {ImageEditorStrokePosition::inside, ImageEditorStrokePosition::center, ImageEditorStrokePosition::outside}) {
        const auto image = rectangle(20, position, 1, 0).renderedImage(QSizeF(100, 60));
        ASSERT_EQ(image.bitmap.size(), QSize(100, 60));
        EXPECT_EQ(rowPattern(image.bitmap, 30, 0, 100), std::string(100, '#')) << toString(position).toStdString();
        EXPECT_EQ(alphaAt(image, 50, 0), 255);
        const uchar* red = image.bitmap.constScanLine(30) + 4 * 50;
        EXPECT_EQ((std::array<int, 4>{red[0], red[1], red[2], red[3]}), (std::array<int, 4>{255, 0, 0, 255}));
    }
}

// The bitmap holds the whole stroke at its full width; the position says
// where the outline (the fill's edge) lies within it: under the stroke's
// outer edge, its middle or its inner edge.
TEST(ShapeDrawing, StrokeLiesAtFullWidthOnTheSideThePositionSays)
{
    struct Case {
        ImageEditorShapeKind kind;
        ImageEditorStrokePosition position;
        std::string leftEdge; // row 30, x 0..15
    };
    const Case cases[] = {
        {ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::inside, "MMMMMMMMMMFFFFFF"},
        {ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::center, "SSSSSMMMMMFFFFFF"},
        {ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::outside, "SSSSSSSSSSFFFFFF"},
        // The ellipse's curve leaves one mixed pixel at the stroke's inner edge.
        {ImageEditorShapeKind::ellipse, ImageEditorStrokePosition::inside, "MMMMMMMMMM?FFFFF"},
        {ImageEditorShapeKind::ellipse, ImageEditorStrokePosition::center, "SSSSSMMMMM?FFFFF"},
        {ImageEditorShapeKind::ellipse, ImageEditorStrokePosition::outside, "SSSSSSSSSS?FFFFF"},
    };
    for (const auto& c : cases) {
        ImageEditorShapeContent content = rectangle(10, c.position, 1, 0.5);
        content.kind = c.kind;
        const auto image = content.renderedImage(QSizeF(100, 60));
        std::string pattern = paintPattern(image.bitmap, 30, 0, 16);
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (c.leftEdge[i] == '?')
                pattern[i] = '?';
        }
        EXPECT_EQ(pattern, c.leftEdge) << toString(c.kind).toStdString() << ' ' << toString(c.position).toStdString();
    }
}

// An outside stroke meets the fill: no clear ring between them, only the
// anti-aliased seam where both edges are partial.
TEST(ShapeDrawing, AnOutsideStrokedEllipseMeetsItsFill)
{
    ImageEditorShapeContent content = rectangle(12, ImageEditorStrokePosition::outside, 1, 1);
    content.kind = ImageEditorShapeKind::ellipse;
    const auto image = content.renderedImage(QSizeF(100, 100));
    for (int x = 1; x < 50; ++x)
        EXPECT_GE(alphaAt(image, x, 50), 150) << x;
    for (const double degrees : {0.0, 30.0, 45.0, 100.0, 200.0}) {
        const double a = degrees * M_PI / 180;
        for (double r = 34; r <= 43; r += 0.5) {
            const int x = int(std::floor(50 + r * std::cos(a)));
            const int y = int(std::floor(50 + r * std::sin(a)));
            EXPECT_GE(alphaAt(image, x, y), 150) << degrees << " deg, radius " << r;
        }
    }
}

// A closed path's stroke takes the position too, at its full width.
TEST(ShapeDrawing, ClosedPathStrokeTakesItsPosition)
{
    struct Case {
        ImageEditorStrokePosition position;
        std::string leftEdge; // row 30, x 4..16; the outline's left edge is x 10
    };
    const Case cases[] = {
        {ImageEditorStrokePosition::inside, "......###..."},
        {ImageEditorStrokePosition::center, ".....###...."},
        {ImageEditorStrokePosition::outside, "...###......"},
    };
    for (const auto& c : cases) {
        ImageEditorShapeContent square = openPath({at(10, 10), at(50, 10), at(50, 50), at(10, 50)}, 3);
        square.isPathClosed = true;
        square.fillOpacity = 0;
        square.strokePosition = c.position;
        const auto image = square.renderedImage(QSizeF(60, 60));
        std::string pattern;
        for (int x = 4; x < 16; ++x) {
            const int alpha = alphaAt(image, x, 30);
            pattern += alpha > 200 ? '#' : alpha < 60 ? '.' : '+';
        }
        // A 3 px stroke on a centre line at x 10 has partial edges.
        if (c.position == ImageEditorStrokePosition::center)
            EXPECT_EQ(pattern.substr(0, 4), "....") << pattern;
        else
            EXPECT_EQ(pattern, c.leftEdge) << toString(c.position).toStdString();
        int ink = 0;
        for (int x = 0; x < 30; ++x)
            ink += alphaAt(image, x, 30);
        EXPECT_NEAR(ink / 255.0, 3, 0.05) << toString(c.position).toStdString();
    }
}

// Dashes on an ellipse start at its rightmost point and run downward, as in
// SVG, so a dash just below that point is drawn and the gap above it is not.
TEST(ShapeDrawing, EllipseDashesStartAtTheRightmostPointHeadingDown)
{
    ImageEditorShapeContent circle = rectangle(4, ImageEditorStrokePosition::center, 0, 1);
    circle.kind = ImageEditorShapeKind::ellipse;
    circle.strokeDashPattern = {20, 200};
    const auto image = circle.renderedImage(QSizeF(104, 104));
    // The centre line has radius 50 around (52, 52); 20 px of it is 23 degrees.
    const auto alphaAtAngle = [&](double degrees) {
        const double a = degrees * M_PI / 180;
        return alphaAt(image, int(52 + 50 * std::cos(a)), int(52 + 50 * std::sin(a)));
    };
    EXPECT_GT(alphaAtAngle(5), 200);
    EXPECT_GT(alphaAtAngle(18), 200);
    EXPECT_EQ(alphaAtAngle(-10), 0);
    EXPECT_EQ(alphaAtAngle(40), 0);
}

TEST(ShapeDrawing, ColourAlphaIsReplacedByTheOpacity)
{
    ImageEditorShapeContent content = rectangle(1, ImageEditorStrokePosition::inside, 1, 0);
    content.fillColor = {0, 1, 0, 0.5};
    EXPECT_EQ(alphaAt(content.renderedImage(QSizeF(20, 20)), 10, 10), 255);
    content.fillOpacity = 0.5;
    content.fillColor.alpha = 1;
    EXPECT_EQ(alphaAt(content.renderedImage(QSizeF(20, 20)), 10, 10), 128);
}

TEST(ShapeDrawing, ShapeCoordinatesRunFromTheTopLeft)
{
    ImageEditorShapeContent triangle = openPath({at(0, 0), at(20, 0), at(0, 20)});
    triangle.isPathClosed = true;
    triangle.strokeOpacity = 0;
    const auto image = triangle.renderedImage(QSizeF(40, 60));
    EXPECT_EQ(alphaAt(image, 2, 2), 255); // near the top-left corner
    EXPECT_EQ(alphaAt(image, 2, 57), 0); // not mirrored to the bottom
    EXPECT_EQ(alphaAt(image, 37, 2), 0);
    EXPECT_EQ(inkBounds(image.bitmap), QRect(0, 0, 20, 20));
}

TEST(ShapeDrawing, EllipseAndRoundedRectangleLeaveTheirCornersClear)
{
    ImageEditorShapeContent ellipse = rectangle(0.1, ImageEditorStrokePosition::inside, 1, 0);
    ellipse.kind = ImageEditorShapeKind::ellipse;
    const auto round = ellipse.renderedImage(QSizeF(40, 20));
    EXPECT_EQ(alphaAt(round, 1, 1), 0);
    EXPECT_EQ(alphaAt(round, 20, 10), 255);
    EXPECT_EQ(alphaAt(round, 1, 10), 255);

    ImageEditorShapeContent rounded = rectangle(0.1, ImageEditorStrokePosition::inside, 1, 0);
    rounded.cornerRadius = 10;
    const auto image = rounded.renderedImage(QSizeF(100, 40));
    EXPECT_EQ(alphaAt(image, 0, 0), 0);
    EXPECT_EQ(alphaAt(image, 1, 1), 0);
    EXPECT_EQ(alphaAt(image, 10, 10), 255);
    EXPECT_EQ(alphaAt(image, 50, 1), 255);
}

TEST(ShapeDrawing, DashLengthsArePixelsWhateverTheWidth)
{
    struct Case {
        std::vector<double> pattern;
        double offset;
        std::string expected; // row 5 from x 0
    };
    const Case cases[] = {
        {{4, 4}, 0, "####....####....####"},  {{4, 4}, 2, "##....####....####.."},
        {{4, 4}, -2, "..####....####....##"}, {{4, 2, 2}, 0, "####..##....##..####"}, // an odd pattern repeats
        {{}, 0, "####################"},      {{4}, 0, "####################"}, // sanitised to a solid stroke
    };
    for (const auto& c : cases) {
        ImageEditorShapeContent line = openPath({at(0, 5), at(100, 5)}, 2);
        line.strokeCap = ImageEditorStrokeCap::butt;
        line.strokeDashPattern = c.pattern;
        line.strokeDashOffset = c.offset;
        const auto image = line.renderedImage(QSizeF(100, 10));
        EXPECT_EQ(rowPattern(image.bitmap, 4, 0, 20), c.expected) << "offset " << c.offset;
        EXPECT_EQ(rowPattern(image.bitmap, 5, 0, 20), c.expected) << "offset " << c.offset;
    }
}

TEST(ShapeDrawing, AbsurdlyFineDashesStillDraw)
{
    ImageEditorShapeContent line = openPath({at(0, 50), at(4000, 50), at(4000, 60), at(0, 60)}, 96);
    line.strokeDashPattern = {1e-9, 1e-9};
    const auto image = line.renderedImage(QSizeF(4000, 100));
    EXPECT_GT(alphaAt(image, 2000, 50), 0);
}

TEST(ShapeDrawing, MiterJoinsFallBackToBevelsPastTheLimit)
{
    // A 30-degree spike pointing up; its miter tip would rise to about y 12.
    ImageEditorShapeContent spike = openPath({at(30, 70), at(40, 32.68), at(50, 70)}, 6);
    const auto tipAlpha = [&](double limit) {
        spike.strokeMiterLimit = limit;
        return alphaAt(spike.renderedImage(QSizeF(80, 80)), 40, 25);
    };
    EXPECT_EQ(tipAlpha(1000), 255);
    EXPECT_EQ(tipAlpha(2), 0);
}

TEST(ShapeDrawing, TwoAnchorClosedPathIsALineWithoutFillOrMarks)
{
    ImageEditorShapeContent line = openPath({at(10, 10), at(90, 10)}, 2);
    line.isPathClosed = true;
    line.strokeEndDecoration = ImageEditorStrokeDecoration::filledCircle;
    const auto image = line.renderedImage(QSizeF(100, 20));
    EXPECT_EQ(inkBounds(image.bitmap), QRect(QPoint(10, 9), QPoint(89, 10)));
}

TEST(ShapeDrawing, ClosedPathsCloseWithACurveWhenAControlIsPresent)
{
    ImageEditorShapeContent straight = openPath({at(10, 10), at(50, 10), at(50, 50)});
    straight.isPathClosed = true;
    QPainterPath path = straight.bezierPath();
    EXPECT_EQ(path.fillRule(), Qt::OddEvenFill);
    ASSERT_GE(path.elementCount(), 4);
    EXPECT_TRUE(path.elementAt(path.elementCount() - 1).isLineTo());
    EXPECT_EQ(QPointF(path.elementAt(path.elementCount() - 1)), QPointF(10, 10));

    ImageEditorShapeContent curved = straight;
    curved.pathAnchors.front().inControl = QPointF(0, 30);
    path = curved.bezierPath();
    bool hasClosingCurve = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).type == QPainterPath::CurveToDataElement && QPointF(path.elementAt(i)) == QPointF(0, 30))
            hasClosingCurve = true;
    }
    EXPECT_TRUE(hasClosingCurve);

    // Every subpath shares the closed flag; those of fewer than 3 anchors stay open.
    ImageEditorShapeContent two = straight;
    two.pathSubpaths = {{at(60, 60), at(70, 60)}, {at(1, 1), at(2, 1), at(2, 2)}};
    path = two.bezierPath();
    EXPECT_EQ(path.toSubpathPolygons().size(), 3);
    EXPECT_TRUE(path.toSubpathPolygons()[2].isClosed());
    EXPECT_FALSE(path.toSubpathPolygons()[1].isClosed());
}

TEST(ShapeDrawing, EndMarksSitAtTheEndsOfOpenSubpaths)
{
    ImageEditorShapeContent line = openPath({at(20, 30), at(80, 30)}, 1);
    line.strokeOpacity = 1;
    struct Case {
        ImageEditorStrokeDecoration decoration;
        QPoint inside;
        QPoint outside;
    };
    using Mark = ImageEditorStrokeDecoration;
    const Case cases[] = {
        // Width 1: r = 3, L = 6, base at x 74.
        {Mark::filledTriangle, QPoint(78, 28), QPoint(73, 27)}, {Mark::filledCircle, QPoint(77, 28), QPoint(81, 30)},
        {Mark::filledArrow, QPoint(76, 28), QPoint(70, 27)},    {Mark::filledDiamond, QPoint(77, 29), QPoint(80, 27)},
        {Mark::openArrow, QPoint(77, 28), QPoint(76, 26)},
    };
    for (const auto& c : cases) {
        line.strokeEndDecoration = c.decoration;
        const auto image = line.renderedImage(QSizeF(100, 60));
        EXPECT_GT(alphaAt(image, c.inside.x(), c.inside.y()), 100) << toString(c.decoration).toStdString();
        EXPECT_EQ(alphaAt(image, c.outside.x(), c.outside.y()), 0) << toString(c.decoration).toStdString();
        EXPECT_EQ(alphaAt(image, 21, 28), 0) << "no start mark";
    }

    // Width 10: 40 long and 7.5 wide on each side; the start mark points left.
    ImageEditorShapeContent thick = openPath({at(60, 50), at(140, 50)}, 10);
    thick.strokeCap = ImageEditorStrokeCap::butt;
    thick.strokeStartDecoration = Mark::filledTriangle;
    const auto image = thick.renderedImage(QSizeF(200, 100));
    EXPECT_EQ(inkBounds(image.bitmap), QRect(QPoint(60, 42), QPoint(139, 57)));
    EXPECT_GT(alphaAt(image, 61, 43), 0);
    EXPECT_GT(alphaAt(image, 98, 50), 0);

    // A first control on the first point gives no start direction; the
    // second anchor is not consulted then.
    ImageEditorShapeContent degenerate = openPath({{QPointF(20, 30), {}, QPointF(20, 30)}, at(80, 30)}, 1);
    degenerate.strokeStartDecoration = Mark::filledCircle;
    EXPECT_EQ(alphaAt(degenerate.renderedImage(QSizeF(100, 60)), 17, 30), 0);

    // Every open subpath of two or more anchors gets its own marks.
    ImageEditorShapeContent several = openPath({at(20, 10), at(80, 10)}, 1);
    several.pathSubpaths = {{at(20, 40), at(80, 40)}, {at(50, 55)}};
    several.strokeEndDecoration = Mark::filledCircle;
    const auto marks = several.renderedImage(QSizeF(100, 60));
    EXPECT_GT(alphaAt(marks, 77, 8), 100);
    EXPECT_GT(alphaAt(marks, 77, 38), 100);
    // No marks at all once the stroke is invisible.
    several.strokeOpacity = 0;
    EXPECT_FALSE(inkBounds(several.renderedImage(QSizeF(100, 60)).bitmap));
}

// A shape's image is drawn in another byte order and swapped into ours;
// its pixels drawn straight into ours, a part at a time, are the same bytes
// for every kind of fill, stroke and mark, at whole sizes and at others.
TEST(ShapeDrawing, TheImageIsThePixelsDrawnInTheWorkingFormat)
{
    using Position = ImageEditorStrokePosition;
    ImageEditorShapeContent ellipse = rectangle(3.5, Position::outside, 0.6, 0.8);
    ellipse.kind = ImageEditorShapeKind::ellipse;
    ImageEditorShapeContent dashed = rectangle(4, Position::center, 1, 0.5);
    dashed.cornerRadius = 12;
    dashed.strokeDashPattern = {6, 3};
    ImageEditorShapeContent marked = openPath({at(5.5, 7.25), {QPointF(70, 40), QPointF(40, 5), {}}, at(90, 50)}, 3);
    marked.strokeStartDecoration = ImageEditorStrokeDecoration::filledCircle;
    marked.strokeEndDecoration = ImageEditorStrokeDecoration::openArrow;
    marked.strokeColor = {0.2, 0.7, 0.4, 0.9};
    // Filled alone, a shape's bitmap is written whole by its fill, which
    // tells the spans of its rows as well.
    ImageEditorShapeContent filledEllipse = rectangle(0, Position::center, 0.7, 0);
    filledEllipse.kind = ImageEditorShapeKind::ellipse;
    filledEllipse.fillColor = {0.1, 0.8, 0.3, 1};
    ImageEditorShapeContent filledRounded = rectangle(0, Position::center, 1, 0);
    filledRounded.cornerRadius = 14;
    const ImageEditorShapeContent contents[] = {
        rectangle(2, Position::inside, 1, 1), ellipse, dashed, marked, filledEllipse, filledRounded};
    for (const ImageEditorShapeContent& content : contents) {
        for (const QSizeF size : {QSizeF(100, 60), QSizeF(97.5, 61.3)}) {
            SCOPED_TRACE(testing::Message() << int(content.kind) << ", " << size.width() << " x " << size.height());
            const QImage image = content.renderedImage(size).bitmap;
            ASSERT_EQ(image.format(), workingFormat);
            const QRect lower(0, 25, image.width(), image.height() - 25);
            EXPECT_TRUE(content.renderedPixelsIn(size, QRect(0, 0, image.width(), 25))
                        == image.copy(0, 0, image.width(), 25));
            EXPECT_TRUE(content.renderedPixelsIn(size, lower) == image.copy(lower));
            if (const auto spans = ImageRowSpans::cached(image, true)) {
                ASSERT_EQ(spans->size(), std::size_t(image.height()));
                for (int y = 0; y < image.height(); ++y) {
                    const ImageRowSpans::Span found = ImageRowSpans::ofRow(image.constScanLine(y), image.width(), true);
                    const ImageRowSpans::Span& told = (*spans)[std::size_t(y)];
                    EXPECT_TRUE(told.first == found.first && told.end == found.end
                                && told.opaqueFirst == found.opaqueFirst && told.opaqueEnd == found.opaqueEnd)
                        << "row " << y;
                }
            }
        }
    }
}

TEST(ShapeDrawing, UnusableSizesGiveAClearImageOfTheSize)
{
    const ImageEditorShapeContent content = rectangle(1, ImageEditorStrokePosition::inside, 1, 1);
    const auto empty = content.renderedImage(QSizeF(0, 10));
    EXPECT_EQ(empty.size, QSizeF(0, 10));
    EXPECT_FALSE(empty.hasBitmap());
    const auto fractional = content.renderedImage(QSizeF(10.5, 4.4));
    EXPECT_EQ(fractional.size, QSizeF(10.5, 4.4));
    EXPECT_EQ(fractional.bitmap.size(), QSize(11, 4));
}

TEST(ShapeDrawing, GradientFillIsClippedToTheShapeAndUpright)
{
    ImageEditorGradientFillContent gradient;
    gradient.preset = ImageEditorGradientFillPreset::custom;
    gradient.colorStops = std::vector<ImageEditorGradientColorStop>{{0, 0, 0, 0, 1, 0.5}, {1, 1, 1, 1, 0, 0.5}};
    gradient.angle = 90; // top to bottom: opaque at the top, clear at the bottom

    ImageEditorShapeContent plain = rectangle(0.1, ImageEditorStrokePosition::inside, 1, 0);
    plain.cornerRadius = 20;
    plain.fillGradient = gradient;
    const auto image = plain.renderedImage(QSizeF(80, 80));
    EXPECT_EQ(alphaAt(image, 0, 0), 0); // clipped to the rounded outline
    EXPECT_GT(alphaAt(image, 40, 3), 240);
    EXPECT_LT(alphaAt(image, 40, 76), 15);

    // Through a component mask the gradient lies the same way up.
    ImageEditorShapeContent masked = openPath({at(0, 0), at(80, 0), at(80, 80), at(0, 80)});
    masked.isPathClosed = true;
    masked.strokeOpacity = 0;
    masked.pathComponentOperations = {ImageEditorPathComponentOperation::combine};
    masked.fillGradient = gradient;
    const auto throughMask = masked.renderedImage(QSizeF(80, 80));
    EXPECT_GT(alphaAt(throughMask, 40, 3), 240);
    EXPECT_LT(alphaAt(throughMask, 40, 76), 15);
}

TEST(ShapeDrawing, ComponentOperationsShapeTheFill)
{
    // An outer square with a subtracted inner square: a frame.
    ImageEditorShapeContent frame = openPath({at(10, 10), at(90, 10), at(90, 90), at(10, 90)});
    frame.isPathClosed = true;
    frame.strokeOpacity = 0;
    frame.pathSubpaths = {{at(30, 30), at(70, 30), at(70, 70), at(30, 70)}};
    frame.pathComponentOperations = {ImageEditorPathComponentOperation::combine,
                                     ImageEditorPathComponentOperation::subtract};
    const auto image = frame.renderedImage(QSizeF(100, 100));
    EXPECT_EQ(alphaAt(image, 20, 50), 255);
    EXPECT_EQ(alphaAt(image, 50, 50), 0);
    EXPECT_EQ(alphaAt(image, 5, 5), 0);
}

TEST(VectorMask, OnlyClosedPathsOfThreeAnchorsMakeAMask)
{
    ImageEditorShapeContent square = openPath({at(10, 10), at(30, 10), at(30, 30), at(10, 30)});
    square.isPathClosed = true;
    const auto mask = square.vectorMaskImage(false, QSizeF(40, 40));
    ASSERT_TRUE(mask);
    EXPECT_EQ(alphaAt(*mask, 20, 20), 255);
    EXPECT_EQ(alphaAt(*mask, 5, 5), 0);
    const uchar* white = mask->bitmap.constScanLine(20) + 4 * 20;
    EXPECT_EQ(white[0], 255);
    const auto inverted = square.vectorMaskImage(true, QSizeF(40, 40));
    ASSERT_TRUE(inverted);
    EXPECT_EQ(alphaAt(*inverted, 20, 20), 0);
    EXPECT_EQ(alphaAt(*inverted, 5, 5), 255);

    ImageEditorShapeContent ellipse = square;
    ellipse.kind = ImageEditorShapeKind::ellipse;
    ImageEditorShapeContent open = square;
    open.isPathClosed = false;
    ImageEditorShapeContent two = square;
    two.pathAnchors.resize(2);
    for (const auto& content : {ellipse, open, two}) {
        EXPECT_FALSE(content.vectorMaskImage(false, QSizeF(40, 40)));
        EXPECT_FALSE(content.vectorMaskImage(true, QSizeF(40, 40)));
    }
    EXPECT_FALSE(square.vectorMaskImage(false, QSizeF(0, 40)));

    // The mask uses the content as stored: anchors beyond the size are not pulled in.
    ImageEditorShapeContent beyond = openPath({at(-1e15, -1e15), at(1e15, -1e15), at(1e15, 1e15), at(-1e15, 1e15)});
    beyond.isPathClosed = true;
    EXPECT_EQ(alphaAt(*beyond.vectorMaskImage(false, QSizeF(40, 40)), 0, 0), 255);

    // Stored coordinates far beyond the bitmap still draw.
    ImageEditorShapeContent wild = openPath({at(-1e15, -1e15), at(1e15, -1e15), at(1e15, 1e15), at(-1e15, 1e15)});
    wild.isPathClosed = true;
    const auto covered = wild.vectorMaskImage(false, QSizeF(40, 40));
    ASSERT_TRUE(covered);
    EXPECT_EQ(alphaAt(*covered, 20, 20), 255);
}

} // namespace
} // namespace nilt
