/*
 * Checks how shape content is named, read from Figma texts, compared, stored as JSON and, above
 * all, sanitized to fit a bitmap size. Most tests fill a few fields, leave the rest at their
 * defaults and compare the result with a table of expected values. sanitized() returns a new value
 * and leaves its source as it was, so several tests go on changing one content object and sanitize
 * it again. The tests share only the two constants and the two builders at the top.
 */
#include "document/ImageEditorShapeContent.h"

#include "platform/L10n.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using Operation = ImageEditorPathComponentOperation;

// NaN never compares equal, not even to itself, so it can serve as input in the tables but not as
// an expected value under EXPECT_EQ.
constexpr double shapeContentNan = std::numeric_limits<double>::quiet_NaN();
constexpr double shapeContentInf = std::numeric_limits<double>::infinity();

ImageEditorShapeContent shape(ImageEditorShapeKind kind)
{
    ImageEditorShapeContent content;
    content.kind = kind;
    return content;
}

// Lays the anchors in a row without handles: three of them from x = 1 are (1, 1), (2, 1) and (3,
// 1). A count of zero gives an empty subpath.
ImageEditorSubpath straightSubpath(int anchors, double x = 1)
{
    ImageEditorSubpath subpath;
    for (int i = 0; i < anchors; ++i)
        subpath.push_back({QPointF(x + i, x), {}, {}});
    return subpath;
}

TEST(ShapeContent, EnumerationsAndFigmaTexts)
{
    EXPECT_EQ(toString(ImageEditorShapeKind::ellipse), u"ellipse");
    EXPECT_EQ(titleKey(ImageEditorShapeKind::path), u"imageEditor.shape.path");
    // A title that merely echoes its key fails, and this runs over every kind that allCases lists.
    for (const auto kind : allCases<ImageEditorShapeKind>())
        EXPECT_NE(title(kind), titleKey(kind));
    EXPECT_EQ(fromString<ImageEditorStrokeDecoration>(u"filledDiamond"), ImageEditorStrokeDecoration::filledDiamond);
    EXPECT_EQ(fromString<ImageEditorPathComponentOperation>(u"continuePrevious"), Operation::continuePrevious);
    // Stored names are matched by exact case, unlike the Figma texts below, where "square" and
    // "arrow_lines" are accepted in lower case.
    EXPECT_EQ(fromString<ImageEditorStrokeCap>(u"Round"), std::nullopt);

    struct Case {
        std::optional<QString> text;
        ImageEditorStrokeCap cap;
        ImageEditorStrokeDecoration decoration;
    };
    using Cap = ImageEditorStrokeCap;
    using Mark = ImageEditorStrokeDecoration;
    // An absent text and "NONE" differ: the first gives a round cap, the second a butt one. Texts
    // that name an arrow or marker give a round cap plus the decoration, and an unknown text is
    // treated like an absent one.
    const Case cases[] = {
        {std::nullopt, Cap::round, Mark::none},
        {u"NONE"_qs, Cap::butt, Mark::none},
        {u"ROUND"_qs, Cap::round, Mark::none},
        {u"square"_qs, Cap::square, Mark::none},
        {u"arrow_lines"_qs, Cap::round, Mark::openArrow},
        {u"ARROW_EQUILATERAL"_qs, Cap::round, Mark::filledArrow},
        {u"TRIANGLE_FILLED"_qs, Cap::round, Mark::filledTriangle},
        {u"DIAMOND_FILLED"_qs, Cap::round, Mark::filledDiamond},
        {u"CIRCLE_FILLED"_qs, Cap::round, Mark::filledCircle},
        {u"SOMETHING"_qs, Cap::round, Mark::none},
    };
    // Each text goes through both functions, since one Figma value carries the cap and the
    // decoration together.
    for (const auto& c : cases) {
        EXPECT_EQ(strokeCapFromFigma(c.text), c.cap) << c.text.value_or(u"(absent)"_qs).toStdString();
        EXPECT_EQ(strokeDecorationFromFigma(c.text), c.decoration) << c.text.value_or(u"(absent)"_qs).toStdString();
    }
    EXPECT_EQ(strokeJoinFromFigma(u"MITER"_qs), ImageEditorStrokeJoin::miter);
    EXPECT_EQ(strokeJoinFromFigma(u"bevel"_qs), ImageEditorStrokeJoin::bevel);
    // Anything but miter and bevel ends as round, including an absent or unknown text.
    EXPECT_EQ(strokeJoinFromFigma(u"ROUND"_qs), ImageEditorStrokeJoin::round);
    EXPECT_EQ(strokeJoinFromFigma(std::nullopt), ImageEditorStrokeJoin::round);
    EXPECT_EQ(strokeJoinFromFigma(u"x"_qs), ImageEditorStrokeJoin::round);
}

TEST(PathAnchor, EqualityIsExactAndNaNIsNeverEqual)
{
    const ImageEditorPathAnchor a{QPointF(1, 2), QPointF(3, 4), std::nullopt};
    EXPECT_EQ(a, a);
    // An absent handle differs from a present one, even where the present one equals the other
    // handle.
    EXPECT_NE(a, (ImageEditorPathAnchor{QPointF(1, 2), QPointF(3, 4), QPointF(3, 4)}));
    EXPECT_NE(a, (ImageEditorPathAnchor{QPointF(1, 2.0000000001), QPointF(3, 4), std::nullopt}));
    const ImageEditorPathAnchor withNaN{QPointF(shapeContentNan, 2), {}, {}};
    // Holds even for one and the same object, so a comparison cannot be used to tell that an
    // anchor holding NaN is unchanged.
    EXPECT_NE(withNaN, withNaN);
}

TEST(PathAnchor, ClampingPullsPointsOntoTheBitmap)
{
    const ImageEditorPathAnchor anchor{QPointF(-5, 2000), QPointF(1200, -1), std::nullopt};
    // Each coordinate is clamped by itself, for the point and its handles alike: -5 becomes 0,
    // 2000 becomes the height 800, 1200 the width 1000. An absent handle stays absent.
    const auto clamped = anchor.clamped(QSizeF(1000, 800));
    EXPECT_EQ(clamped, (ImageEditorPathAnchor{QPointF(0, 800), QPointF(1000, 0), std::nullopt}));
    // NaN lands on the upper bound, here 10 and 20, just as positive infinity does; negative
    // infinity lands on 0.
    EXPECT_EQ((ImageEditorPathAnchor{
                  QPointF(shapeContentNan, shapeContentNan), {}, QPointF(shapeContentInf, -shapeContentInf)}
                   .clamped(QSizeF(10, 20))),
              (ImageEditorPathAnchor{QPointF(10, 20), {}, QPointF(10, 0)}));
}

TEST(PathAnchor, StoredForm)
{
    const ImageEditorPathAnchor plain{QPointF(1.5, -2), {}, {}};
    // Absent handles are left out of the object rather than written as null.
    EXPECT_EQ(QJsonDocument(toJson(plain)).toJson(QJsonDocument::Compact), R"({"point":[1.5,-2]})");
    const ImageEditorPathAnchor curved{QPointF(1, 2), QPointF(0, 1), QPointF(3, 4)};
    EXPECT_EQ(fromJson<ImageEditorPathAnchor>(toJson(curved)), curved);
    EXPECT_EQ(fromJson<ImageEditorPathAnchor>(toJson(plain)), plain);

    // In turn: no point, a single coordinate, text in place of an array, and a handle with a
    // coordinate that is no number. The last shows that a malformed handle rejects the whole
    // anchor instead of being dropped.
    for (const char* bad : {R"({"inControl":[1,2]})", R"({"point":[1]})", R"({"point":"1,2"})",
                            R"({"point":[1,2],"outControl":[1,"x"]})"}) {
        const auto decoded = fromJson<ImageEditorPathAnchor>(QJsonDocument::fromJson(bad).object());
        EXPECT_FALSE(decoded) << bad;
    }
}

TEST(ShapeContent, SubpathsResolveFromPointsAndSkipEmptyOnes)
{
    ImageEditorShapeContent content = shape(ImageEditorShapeKind::path);
    content.pathPoints = {QPointF(1, 1), QPointF(5, 5)};
    // The main path comes from pathPoints while pathAnchors is empty, each point becoming an
    // anchor without handles. pathSubpaths holds the further ones, and its empty first entry must
    // vanish from the results.
    content.pathSubpaths = {{}, straightSubpath(2)};
    const std::vector<ImageEditorPathAnchor> fromPoints{{QPointF(1, 1), {}, {}}, {QPointF(5, 5), {}, {}}};
    EXPECT_EQ(content.resolvedPathAnchors(), fromPoints);
    EXPECT_EQ(content.nonEmptySubpaths(), std::vector<ImageEditorSubpath>{straightSubpath(2)});
    EXPECT_EQ(content.allSubpaths(), (std::vector<ImageEditorSubpath>{fromPoints, straightSubpath(2)}));

    // Once anchors are set they win over the points, which still hold two entries here.
    content.pathAnchors = straightSubpath(3);
    EXPECT_EQ(content.resolvedPathAnchors(), straightSubpath(3));
    content.pathAnchors.clear();
    content.pathPoints.clear();
    // With neither points nor anchors the main path is left out altogether, rather than leading
    // the list as an empty subpath.
    EXPECT_EQ(content.allSubpaths(), std::vector<ImageEditorSubpath>{straightSubpath(2)});
}

TEST(ShapeContent, SanitizingFitsStrokeWidthAndCornersByKind)
{
    struct Case {
        const char* name;
        ImageEditorShapeKind kind;
        double strokeWidth;
        QSizeF size;
        double expected;
    };
    using Kind = ImageEditorShapeKind;
    // Rectangles and ellipses allow at most half the shorter side, itself kept within 0.1 and 96:
    // a size of 10 by 4 allows 2, while 0.1 by 0.1 would give 0.05 and is raised to 0.1. Widths
    // that are not finite take that limit. Paths use only the fixed range.
    const Case cases[] = {
        {"half the shorter side", Kind::rectangle, 5, {10, 4}, 2},
        {"never thinner than 0.1", Kind::rectangle, 5, {0.1, 0.1}, 0.1},
        {"NaN becomes half", Kind::ellipse, shapeContentNan, {30, 40}, 15},
        {"thickest 96", Kind::ellipse, 500, {1000, 1000}, 96},
        {"infinite becomes half", Kind::rectangle, shapeContentInf, {20, 40}, 10},
        {"paths ignore the size", Kind::path, 200, {10, 10}, 96},
        {"path NaN is 96", Kind::path, shapeContentNan, {10, 10}, 96},
        {"path thinnest", Kind::path, 0, {10, 10}, 0.1},
    };
    for (const auto& c : cases) {
        ImageEditorShapeContent content = shape(c.kind);
        content.strokeWidth = c.strokeWidth;
        EXPECT_EQ(content.sanitized(c.size).strokeWidth, c.expected) << c.name;
    }

    ImageEditorShapeContent rectangle = shape(Kind::rectangle);
    rectangle.cornerRadii = ImageEditorRectangleCornerRadii{30, 5, 5, 5};
    rectangle.cornerRadius = 3;
    rectangle.cornerSmoothing = shapeContentInf;
    // The shorter side of 20 allows a radius of 10, so 30 is cut and the 5s stay. cornerRadius
    // comes out as 10 and not the stored 3, since it follows the fitted corner radii when those
    // are present. Infinite smoothing becomes 0, not the upper bound.
    const auto fitted = rectangle.sanitized(QSizeF(20, 40));
    EXPECT_EQ(fitted.cornerRadii, (ImageEditorRectangleCornerRadii{10, 5, 5, 5}));
    EXPECT_EQ(fitted.cornerRadius, 10);
    EXPECT_EQ(fitted.cornerSmoothing, 0);
    // Without separate radii the single one is fitted itself, 50 becoming 10, and a finite
    // smoothing of 3 is cut to 1.
    rectangle.cornerRadii.reset();
    rectangle.cornerRadius = 50;
    rectangle.cornerSmoothing = 3;
    EXPECT_EQ(rectangle.sanitized(QSizeF(20, 40)).cornerRadius, 10);
    EXPECT_EQ(rectangle.sanitized(QSizeF(20, 40)).cornerSmoothing, 1);

    // All three values would fit a rectangle of this size; they are cleared because an ellipse has
    // no corners.
    ImageEditorShapeContent ellipse = shape(Kind::ellipse);
    ellipse.cornerRadius = 12;
    ellipse.cornerRadii = ImageEditorRectangleCornerRadii::uniform(4);
    ellipse.cornerSmoothing = 0.5;
    const auto round = ellipse.sanitized(QSizeF(100, 100));
    EXPECT_EQ(round.cornerRadius, 0);
    EXPECT_EQ(round.cornerRadii, std::nullopt);
    EXPECT_EQ(round.cornerSmoothing, 0);
}

TEST(ShapeContent, SanitizingDashesMiterOpacitiesAndGradientCentre)
{
    struct DashCase {
        std::vector<double> stored;
        std::vector<double> expected;
    };
    // Entries that are not positive or not finite are dropped and long ones cut to 2048. If fewer
    // than two remain the pattern is emptied: {4, 0} is first reduced to {4} and then to nothing.
    const DashCase dashes[] = {
        {{4, 0, -2, 6}, {4, 6}},
        {{4}, {}},
        {{4, 0}, {}},
        {{5000, 3}, {2048, 3}},
        {{shapeContentNan, 2, shapeContentInf, 3}, {2, 3}},
    };
    for (const auto& c : dashes) {
        ImageEditorShapeContent content;
        content.strokeDashPattern = c.stored;
        EXPECT_EQ(content.sanitized(QSizeF(10, 10)).strokeDashPattern, c.expected);
    }

    struct ValueCase {
        double stored;
        double expected;
    };
    // Takes a pointer to a member, so one helper serves each number field while all the others
    // keep their defaults.
    const auto sanitizedValue = [](auto field, double stored) {
        ImageEditorShapeContent content;
        content.*field = stored;
        return content.sanitized(QSizeF(10, 10)).*field;
    };
    for (const auto c :
         {ValueCase{shapeContentNan, 0}, ValueCase{3000, 2048}, ValueCase{-3000, -2048}, ValueCase{-7, -7}})
        EXPECT_EQ(sanitizedValue(&ImageEditorShapeContent::strokeDashOffset, c.stored), c.expected) << c.stored;
    // Infinity takes the fallback of 10, as NaN does, while a finite 5000 is cut to the upper
    // bound of 1000.
    for (const auto c :
         {ValueCase{shapeContentInf, 10}, ValueCase{shapeContentNan, 10}, ValueCase{0.5, 1}, ValueCase{5000, 1000}})
        EXPECT_EQ(sanitizedValue(&ImageEditorShapeContent::strokeMiterLimit, c.stored), c.expected) << c.stored;
    // Opacities are kept within 0 and 1, and NaN becomes fully opaque.
    for (const auto c : {ValueCase{shapeContentNan, 1}, ValueCase{-1, 0}, ValueCase{2, 1}, ValueCase{0.25, 0.25}}) {
        EXPECT_EQ(sanitizedValue(&ImageEditorShapeContent::fillOpacity, c.stored), c.expected) << c.stored;
        EXPECT_EQ(sanitizedValue(&ImageEditorShapeContent::strokeOpacity, c.stored), c.expected) << c.stored;
    }

    ImageEditorShapeContent content;
    // Each axis is treated by itself: one that is not finite becomes 0.5, and a finite one is held
    // between -4 and 5. The centre may thus lie outside the 0 to 1 range.
    content.fillGradientCenter = QPointF(shapeContentNan, 9);
    EXPECT_EQ(content.sanitized(QSizeF(10, 10)).fillGradientCenter, QPointF(0.5, 5));
    content.fillGradientCenter = QPointF(-shapeContentInf, -6);
    EXPECT_EQ(content.sanitized(QSizeF(10, 10)).fillGradientCenter, QPointF(0.5, -4));

    ImageEditorGradientFillContent gradient;
    gradient.angle = 500;
    content.fillGradient = gradient;
    // The expected value comes from normalized() itself, so this checks that sanitizing applies
    // it, not what an angle of 500 turns into.
    EXPECT_EQ(content.sanitized(QSizeF(10, 10)).fillGradient, normalized(gradient));
}

TEST(ShapeContent, SanitizingKeepsPathPointsAndAnchorsInStep)
{
    ImageEditorShapeContent content = shape(ImageEditorShapeKind::path);
    content.pathPoints = {QPointF(1, 1), QPointF(5, 5)};
    const auto fromPoints = content.sanitized(QSizeF(10, 10));
    EXPECT_EQ(fromPoints.pathAnchors,
              (std::vector<ImageEditorPathAnchor>{{QPointF(1, 1), {}, {}}, {QPointF(5, 5), {}, {}}}));

    // The points (1, 1) and (5, 5) are still set, but the anchors win, and pathPoints is rewritten
    // from them after clamping. Handles are clamped too: 30 becomes 10.
    content.pathAnchors = {{QPointF(-3, 4), std::nullopt, QPointF(30, 2)}, {QPointF(8, 40), QPointF(2, 2), {}}};
    const auto fromAnchors = content.sanitized(QSizeF(10, 10));
    EXPECT_EQ(fromAnchors.pathAnchors,
              (std::vector<ImageEditorPathAnchor>{{QPointF(0, 4), std::nullopt, QPointF(10, 2)},
                                                  {QPointF(8, 10), QPointF(2, 2), std::nullopt}}));
    EXPECT_EQ(fromAnchors.pathPoints, (std::vector<QPointF>{QPointF(0, 4), QPointF(8, 10)}));
}

TEST(ShapeContent, SanitizingDropsShortSubpathsWithTheirOperations)
{
    struct Case {
        std::vector<int> lengths;
        std::vector<Operation> operations;
        std::vector<int> expectedLengths;
        std::vector<Operation> expectedOperations;
    };
    // The first operation belongs to the main path and the following ones to the subpaths in
    // order. In the first case the subpath of one anchor goes and takes intersect, the third
    // operation, with it. In the second, a list too short for three paths is filled up with
    // exclude. An empty list stays empty. Two anchors are the fewest a subpath may have.
    const Case cases[] = {
        {{3, 1, 2},
         {Operation::combine, Operation::subtract, Operation::intersect, Operation::exclude},
         {3, 2},
         {Operation::combine, Operation::subtract, Operation::exclude}},
        {{2, 2}, {Operation::combine}, {2, 2}, {Operation::combine, Operation::exclude, Operation::exclude}},
        {{2, 0}, {}, {2}, {}},
    };
    for (const auto& c : cases) {
        ImageEditorShapeContent content = shape(ImageEditorShapeKind::path);
        content.pathAnchors = straightSubpath(3);
        for (const int length : c.lengths)
            content.pathSubpaths.push_back(straightSubpath(length));
        content.pathComponentOperations = c.operations;
        // The size is large enough that no anchor is clamped, so only the lengths and operations
        // can change.
        const auto s = content.sanitized(QSizeF(100, 100));
        std::vector<int> lengths;
        for (const auto& subpath : s.pathSubpaths)
            lengths.push_back(int(subpath.size()));
        EXPECT_EQ(lengths, c.expectedLengths);
        EXPECT_EQ(s.pathComponentOperations, c.expectedOperations);
    }
}

TEST(ShapeContent, SanitizingKeepsWhatItDoesNotFit)
{
    ImageEditorShapeContent content = shape(ImageEditorShapeKind::path);
    content.fillColor = {2, -1, 0.5, 0.3}; // colours are kept as stored
    content.strokePosition = ImageEditorStrokePosition::outside;
    content.strokeCap = ImageEditorStrokeCap::square;
    content.strokeStartDecoration = ImageEditorStrokeDecoration::filledCircle;
    content.strokeJoin = ImageEditorStrokeJoin::bevel;
    content.pathStartsWithAllPixels = true;
    content.isPathClosed = true;
    // Within the range for paths, so sanitizing has nothing to fit and the whole content must come
    // back equal.
    content.strokeWidth = 3;
    const auto s = content.sanitized(QSizeF(10, 10));
    EXPECT_EQ(s, content);
    // Sanitizing a second time changes nothing.
    EXPECT_EQ(s.sanitized(QSizeF(10, 10)), s);
}

} // namespace
} // namespace nilt
