// Paths of vector masks and shapes as the format places and fills them:
// against the document, reaching past a layer's pixels, each subpath with
// its own fill rule.
#include "PSDTestFiles.h"
#include "PSDWrittenLayers.h"

#include "document/ImageEditorDocument.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "formats/psd/PSDCompatibilityScan.h"
#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nilt {
namespace {

using test::psd::largestDifference;
using test::psd::solidPixelLayer;
using namespace PSDByteWriting;

// Values of the fill rule field in a subpath's length record.
constexpr std::uint16_t evenOdd = 1;
constexpr std::uint16_t nonZero = 2;

// One closed subpath of straight sides: its length record (operation -1
// continues the subpath before) and its knots, as fractions of `canvas`.
QByteArray subpathRecords(const std::vector<QPointF>& points, std::int16_t operation, std::uint16_t rule, QSizeF canvas)
{
    // Selector 0 starts a closed subpath; four 16-bit fields and 18 bytes of filler make up the 26
    // bytes of a record.
    QByteArray out;
    appendUInt16(out, 0);
    appendUInt16(out, std::uint16_t(points.size()));
    appendUInt16(out, std::uint16_t(operation));
    appendUInt16(out, rule);
    out.append(18, '\0');
    for (const QPointF& point : points) {
        // Selector 2 is a knot of a closed subpath with unlinked handles. Its three points are the
        // same, so the sides are straight, and y goes before x.
        appendUInt16(out, 2);
        for (int i = 0; i < 3; ++i) {
            // Fixed point with 24 fraction bits: 20 on a canvas of 40 is 0.5, stored as 8388608.
            // Points off the canvas give values below 0 or above 16777216, and rounding to nearest
            // treats both sides alike.
            appendInt32(out, std::int32_t(std::lround(point.y() / canvas.height() * 16777216.0)));
            appendInt32(out, std::int32_t(std::lround(point.x() / canvas.width() * 16777216.0)));
        }
    }
    return out;
}

// Version 3 and no flags come before the records.
QByteArray vectorMaskBlock(const QByteArray& records)
{
    QByteArray out;
    appendUInt32(out, 3);
    appendUInt32(out, 0);
    return out + records;
}

// A five-pointed star drawn as one subpath crossing itself.
std::vector<QPointF> star(QPointF centre, double radius)
{
    std::vector<QPointF> points;
    // Steps of 144 degrees, two fifths of a turn, join every second tip, which is what makes the
    // outline cross itself. It then winds twice around the centre: the non-zero rule fills that
    // part and even-odd leaves it empty. Starting at -90 puts the first tip at the top, as y grows
    // downwards.
    for (int k = 0; k < 5; ++k) {
        const double angle = (-90 + k * 144) * std::numbers::pi / 180;
        points.push_back(centre + QPointF(std::cos(angle), std::sin(angle)) * radius);
    }
    return points;
}

// The corners always run the same way round, so where two squares overlap the winding adds up to 2
// and does not cancel out.
std::vector<QPointF> square(double left, double top, double side)
{
    return {{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}};
}

// What a reader that honours each subpath's rule draws: the subpaths of
// one component filled together by `rule`, in black on white.
QImage drawnByRule(QSize size, const std::vector<std::vector<QPointF>>& subpaths, Qt::FillRule rule)
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    // White stands for the paper layer under the shape in the built file.
    image.fill(Qt::white);
    QPainterPath path;
    path.setFillRule(rule);
    // All subpaths go into one path so that the rule sees them together; filled one by one,
    // overlapping squares would never leave a hole. Filling closes each polygon by itself.
    for (const auto& points : subpaths)
        path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    return image;
}

// Checks the count first, because the loop indexes both lists by the expected size.
void expectSameAnchors(const ImageEditorSubpath& actual, const ImageEditorSubpath& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    const auto near = [](QPointF a, QPointF b) {
        // Fixed point moves a coordinate very little, on a canvas 80 wide at most half of 80 /
        // 16777216, or about 0.0000024. The tolerance is well above that, yet far below the 4
        // units that pulling an anchor to the border would cost.
        return std::abs(a.x() - b.x()) < 1e-4 && std::abs(a.y() - b.y()) < 1e-4;
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(near(actual[i].point, expected[i].point))
            << i << ": " << actual[i].point.x() << ", " << actual[i].point.y();
    }
}

TEST(PSDVectorPaths, AVectorMaskPastItsLayerKeepsItsAnchorsWrittenAndReopened)
{
    // The layer is the canvas, so the diamond's knots are fractions below
    // 0 and past 1; pulled onto the layer's border its edges would move in.
    ImageEditorDocument document;
    document.canvasSize = QSizeF(80, 60);
    ImageEditorLayer layer = solidPixelLayer(QStringLiteral("masked"), {0, 0, 80, 60}, QColor(200, 40, 20));
    ImageEditorShapeContent diamond;
    diamond.kind = ImageEditorShapeKind::path;
    diamond.isPathClosed = true;
    diamond.fillColor = RGBAColor::white();
    // On a canvas of 80 by 60 the right-hand knot is stored as 86 / 80 = 1.075 and the top one as
    // -4 / 60, about -0.067.
    diamond.pathAnchors = {
        {QPointF(40, -4), {}, {}}, {QPointF(86, 30), {}, {}}, {QPointF(40, 64), {}, {}}, {QPointF(-6, 30), {}, {}}};
    layer.vectorMask = diamond;
    // The white paper makes the mask's slanted edges show against the coloured layer, so moved
    // edges would change the rendered picture.
    document.layers = {solidPixelLayer(QStringLiteral("paper"), {0, 0, 80, 60}, Qt::white), layer};

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const auto opened = PSDDocumentBuilder::openDocument(*bytes, QStringLiteral("diamond.psd"));
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->layers.size(), 2u);
    ASSERT_TRUE(opened->layers[1].vectorMask);
    expectSameAnchors(opened->layers[1].vectorMask->pathAnchors, diamond.pathAnchors);
    // Matching anchors do not prove a matching look, so the two renderings are compared too, with
    // one level of rounding allowed.
    EXPECT_LE(largestDifference(renderedImage(document).bitmap, renderedImage(*opened).bitmap), 1);
}

TEST(PSDVectorPaths, ShapesDrawnByTheNonZeroRuleKeepTheirLookAndAreReported)
{
    const QSize size(40, 40);
    const QSizeF canvas(size);
    // `redrawn` says whether the non-zero rule makes a visible difference, and so whether the
    // report must name the shape.
    struct Case {
        const char* what;
        std::vector<std::vector<QPointF>> subpaths;
        std::uint16_t rule;
        bool redrawn;
    };
    // With this centre and radius the tips reach from 3 down to about 35.6 and stay within the
    // 40-pixel canvas, so no part is cut off.
    const std::vector<QPointF> starPoints = star({20, 21}, 18);
    // The star and the squares are given under both rules with the same points, so only the rule
    // can change the result. The lone square winds once everywhere inside, looks the same either
    // way and must not be reported.
    const Case cases[] = {
        {"a star of one subpath, non-zero", {starPoints}, nonZero, true},
        {"a star of one subpath, even-odd", {starPoints}, evenOdd, false},
        {"squares overlapping in one direction, non-zero", {square(4, 4, 20), square(14, 14, 20)}, nonZero, true},
        {"squares overlapping in one direction, even-odd", {square(4, 4, 20), square(14, 14, 20)}, evenOdd, false},
        {"a square alone, non-zero", {square(4, 4, 20)}, nonZero, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray records;
        // Only the first subpath starts a component; the others carry -1 and join it, so they are
        // filled together as in `drawnByRule`.
        for (size_t i = 0; i < c.subpaths.size(); ++i)
            records += subpathRecords(c.subpaths[i], i == 0 ? 1 : -1, c.rule, canvas);
        // The shape has no channels and an empty rectangle, so its look must come from the fill
        // and the vector mask alone.
        test::psd::Layer shape;
        shape.name = QStringLiteral("shape");
        shape.blocks = {{QStringLiteral("SoCo"), PSDDescriptors::solidColorDescriptor(0, 0, 0)},
                        {QStringLiteral("vmsk"), vectorMaskBlock(records)}};
        test::psd::Layer paper;
        paper.name = QStringLiteral("paper");
        paper.right = size.width();
        paper.bottom = size.height();
        // Three colour planes of 255 and no transparency channel: an opaque white sheet over the
        // whole canvas.
        for (const std::int16_t id : {0, 1, 2})
            paper.channels.push_back({id, test::psd::plane(size.width() * size.height(), 255)});
        test::psd::File file;
        file.width = std::uint32_t(size.width());
        file.height = std::uint32_t(size.height());
        // Bottom-most first, which puts the shape at index 1 of the opened document.
        file.layers = std::vector<test::psd::Layer>{paper, shape};
        const QByteArray bytes = test::psd::build(file);

        const auto document = PSDDocumentBuilder::openDocument(bytes, QStringLiteral("rules.psd"));
        ASSERT_TRUE(document);
        ASSERT_EQ(document->layers.size(), 2u);
        ASSERT_TRUE(document->layers[1].shapeContent());
        const QImage expected = drawnByRule(size, c.subpaths, c.rule == nonZero ? Qt::WindingFill : Qt::OddEvenFill);
        // The outline meets the star's tips a hair off Qt's own fill of it;
        // a hole would leave the centre white.
        EXPECT_EQ(test::psd::differingPixels(renderedImage(*document).bitmap, expected, 64), 0);

        // The scan works from the file's bytes, not from the opened document, so the two must come
        // to the same view of the fill rule.
        const auto report = ImageEditorPSDCodec::scanCompatibility(bytes);
        ASSERT_TRUE(report);
        const bool named = std::ranges::any_of(report->issues, [](const ImageEditorPSDCompatibilityIssue& issue) {
            // One shape layer counts once, even when its path has two subpaths.
            return issue.kind == ImageEditorPSDCompatibilityIssueKind::nonZeroFillOutlined && issue.count == 1;
        });
        // Compared both ways: a report that names a shape whose look did not depend on the rule
        // fails as well.
        EXPECT_EQ(named, c.redrawn);
    }
}

} // namespace
} // namespace nilt
