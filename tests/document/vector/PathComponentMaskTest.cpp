/*
 * Checks how a closed path's subpaths merge into one 8-bit alpha mask through an operation
 * attached to each subpath. Paths are built from plain squares and pass through normalising and
 * grouping of their operations, then through the mask renderer. The rendered mask is sampled at
 * chosen points and also compared, pixel by pixel, with the function that computes a single pixel.
 * The last test covers the inputs for which there is no mask.
 */
#include "document/vector/ImageEditorPathComponentMask.h"

#include "vector/VectorTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace nilt {
namespace {

using test::alphaAt;
using Operation = ImageEditorPathComponentOperation;

// Lists four corners with no control points, so the edges are straight. The first corner isn't
// repeated at the end; closing the outline is left to the path.
ImageEditorSubpath square(double x, double y, double side)
{
    return {{QPointF(x, y), {}, {}},
            {QPointF(x + side, y), {}, {}},
            {QPointF(x + side, y + side), {}, {}},
            {QPointF(x, y + side), {}, {}}};
}

// Splits the subpaths the way the content stores them: the first goes to pathAnchors, the rest to
// pathSubpaths. Operations are indexed over both, so entry 0 belongs to pathAnchors and entry 1 to
// pathSubpaths[0]. At least one subpath is required, because front() and begin() + 1 are undefined
// on an empty vector.
ImageEditorShapeContent closedPath(std::vector<ImageEditorSubpath> subpaths, std::vector<Operation> operations,
                                   bool startsWithAllPixels = false)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.isPathClosed = true;
    content.pathAnchors = subpaths.front();
    content.pathSubpaths.assign(subpaths.begin() + 1, subpaths.end());
    content.pathComponentOperations = std::move(operations);
    content.pathStartsWithAllPixels = startsWithAllPixels;
    return content;
}

TEST(PathComponents, OperationsNormaliseAndGroup)
{
    ImageEditorShapeContent content =
        closedPath({square(0, 0, 5), square(1, 1, 1), square(2, 2, 1)}, {Operation::combine});
    EXPECT_TRUE(hasPathComponents(content));
    // One operation is given for three subpaths; the two without an entry are filled in as
    // exclude.
    EXPECT_EQ(normalizedPathComponentOperations(content),
              (std::vector<Operation>{Operation::combine, Operation::exclude, Operation::exclude}));

    // Entry 0 has no predecessor and forms its own group, entry 1 opens a subtract group, and
    // entry 2 joins that one, which gives groups of 1 and 2 subpaths.
    content.pathComponentOperations = {Operation::continuePrevious, Operation::subtract, Operation::continuePrevious};
    const auto groups = pathComponentGroups(content);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].operation, Operation::exclude); // continuing nothing starts an exclude component
    EXPECT_EQ(groups[0].subpaths.size(), 1u);
    EXPECT_EQ(groups[1].operation, Operation::subtract);
    EXPECT_EQ(groups[1].subpaths.size(), 2u);

    // Without operations the path has no components, but starting from all pixels is enough on its
    // own to make it count as having them.
    content.pathComponentOperations.clear();
    EXPECT_FALSE(hasPathComponents(content));
    content.pathStartsWithAllPixels = true;
    EXPECT_TRUE(hasPathComponents(content));
}

TEST(PathComponents, MaskCombinesComponentsByTheirOperations)
{
    // Two 20-pixel squares overlapping in (20...30, 20...30).
    const auto a = square(10, 10, 20);
    const auto b = square(20, 20, 20);
    struct Case {
        const char* name;
        ImageEditorShapeContent content;
        // Expected alpha at the four sample points: (15, 15) lies only in a, (25, 25) in both
        // squares, (35, 35) only in b and (45, 5) in neither.
        int onlyA, overlap, onlyB, outside;
    };
    // A leading subtract starts from a full canvas, so in "subtract first" only the inside of a is
    // cleared, and the onlyB point is 255 because that path has no b. In "one component" both
    // squares are filled together by the even-odd rule, so their overlap is 0 even though the
    // component's operation is combine.
    const Case cases[] = {
        {"exclude", closedPath({a, b}, {Operation::exclude, Operation::exclude}), 255, 0, 255, 0},
        {"combine", closedPath({a, b}, {Operation::combine, Operation::combine}), 255, 255, 255, 0},
        {"subtract", closedPath({a, b}, {Operation::combine, Operation::subtract}), 255, 0, 0, 0},
        {"intersect", closedPath({a, b}, {Operation::combine, Operation::intersect}), 0, 255, 0, 0},
        {"subtract first", closedPath({a}, {Operation::subtract}), 0, 0, 255, 255},
        {"all pixels", closedPath({a, b}, {Operation::subtract, Operation::subtract}, true), 0, 0, 0, 255},
        {"one component", closedPath({a, b}, {Operation::combine, Operation::continuePrevious}), 255, 0, 255, 0},
    };
    for (const auto& c : cases) {
        const auto mask = pathComponentMaskImage(c.content, false, 50, 50);
        ASSERT_TRUE(mask) << c.name;
        EXPECT_EQ(alphaAt(*mask, 15, 15), c.onlyA) << c.name;
        EXPECT_EQ(alphaAt(*mask, 25, 25), c.overlap) << c.name;
        EXPECT_EQ(alphaAt(*mask, 35, 35), c.onlyB) << c.name;
        EXPECT_EQ(alphaAt(*mask, 45, 5), c.outside) << c.name;

        // Inversion covers the whole canvas, not just the path's bounds: the point outside both
        // squares flips as well.
        const auto inverted = pathComponentMaskImage(c.content, true, 50, 50);
        ASSERT_TRUE(inverted) << c.name;
        EXPECT_EQ(alphaAt(*inverted, 15, 15), 255 - c.onlyA) << c.name;
        EXPECT_EQ(alphaAt(*inverted, 45, 5), 255 - c.outside) << c.name;
    }
}

// A hover reads the mask's one pixel drawn alone: the same byte the whole
// mask holds there, through anti-aliased edges, every operation, inverted
// or not, and a size between whole pixels.
TEST(PathComponents, APixelDrawnAloneHoldsTheWholeMasksByte)
{
    // Fractional positions make the edges cut through pixels, and the control point bends an edge
    // of b, so coverage takes values between 0 and 255.
    const auto a = square(10.3, 10.6, 20);
    auto b = square(19.5, 20.2, 20);
    b[2].inControl = QPointF(45, 30);
    const struct {
        const char* name;
        ImageEditorShapeContent content;
    } cases[] = {
        {"exclude", closedPath({a, b}, {Operation::exclude, Operation::exclude})},
        {"subtract", closedPath({a, b}, {Operation::combine, Operation::subtract})},
        {"intersect", closedPath({a, b}, {Operation::combine, Operation::intersect})},
        {"all pixels", closedPath({a, b}, {Operation::subtract, Operation::combine}, true)},
    };
    const QSizeF size(44.6, 41.3);
    // The bitmap size is the canvas size rounded to the nearest pixel: 44.6 becomes 45 and 41.3
    // becomes 41. Rounding down would give 44 for the width, rounding up 42 for the height.
    const QSize pixels(45, 41);
    for (const auto& c : cases)
        for (const bool inverted : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inverted ? ", inverted" : ""));
            const auto mask = pathComponentMaskImage(c.content, inverted, size.width(), size.height());
            ASSERT_TRUE(mask);
            ASSERT_EQ(mask->bitmap.size(), pixels);
            int between = 0;
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x) {
                    const int whole = alphaAt(*mask, x, y);
                    between += whole > 0 && whole < 255;
                    EXPECT_EQ(pathComponentMaskAlphaAt(c.content, inverted, size, pixels, QPoint(x, y)), whole)
                        << x << ", " << y;
                }
            // Guards the comparison itself: without partly covered pixels the loop would only have
            // matched 0 and 255, and said nothing about anti-aliasing.
            EXPECT_GT(between, 0);
        }
    // Columns run from 0 to 44, so x = 45 is the first one outside the mask.
    EXPECT_FALSE(pathComponentMaskAlphaAt(cases[0].content, false, size, pixels, QPoint(pixels.width(), 0)));
}

TEST(PathComponents, ComponentSubpathsCloseWhateverTheirLength)
{
    // A two-anchor subpath in its own component closes into a line: no area.
    ImageEditorShapeContent content =
        closedPath({square(0, 0, 10), {{QPointF(20, 20), {}, {}}, {QPointF(30, 30), {}, {}}}},
                   {Operation::combine, Operation::combine});
    const auto mask = pathComponentMaskImage(content, false, 40, 40);
    ASSERT_TRUE(mask);
    EXPECT_EQ(alphaAt(*mask, 5, 5), 255);
    // The point (28, 22) is off the diagonal line but inside its bounding box, so a fill of the
    // box would show up here.
    EXPECT_EQ(alphaAt(*mask, 28, 22), 0);
}

TEST(PathComponents, NoMaskForOpenShortOrEmptyPaths)
{
    ImageEditorShapeContent content = closedPath({square(0, 0, 10)}, {Operation::combine});
    EXPECT_FALSE(pathComponentMaskImage(content, false, 0, 10));
    EXPECT_FALSE(pathComponentMaskImage(content, false, 10, -1));
    // Each copy below breaks one condition of a content that is otherwise a valid closed path.
    ImageEditorShapeContent open = content;
    open.isPathClosed = false;
    EXPECT_FALSE(pathComponentMaskImage(open, false, 10, 10));
    ImageEditorShapeContent rectangle = content;
    rectangle.kind = ImageEditorShapeKind::rectangle;
    EXPECT_FALSE(pathComponentMaskImage(rectangle, false, 10, 10));
    // The main subpath needs three anchors. With two there is no mask, even though the additional
    // subpath is a full square, and inverting doesn't turn the refusal into a filled mask.
    ImageEditorShapeContent shortMain = content;
    shortMain.pathAnchors.resize(2);
    shortMain.pathSubpaths = {square(0, 0, 5)};
    EXPECT_FALSE(pathComponentMaskImage(shortMain, true, 10, 10));
}

} // namespace
} // namespace nilt
