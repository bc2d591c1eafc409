// One planned node becoming one layer: text metrics, strokes, gradients,
// vector paths, images, masks, effects and the attributes every layer keeps.
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "figma/NiltFigmaLayerBuilders.h"
#include "figma/NiltFigmaNodeImportMapper.h"
#include "render/figma/NiltFigmaNodeMaterializer.h"

#include "pixels/ImageEditorImageProcessing.h"
#include "support/HeldThreadPool.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace NiltFigmaNodeMaterializer;

// Fills in just what the builders need to start, leaving the other fields at their defaults so
// that a test sets what it is about. The id 7:1 matters, since a later test expects it back as the
// layer's source id.
NiltFigmaNodeImportItem itemOf(NiltFigmaNodeTargetKind kind, NiltFigmaPlanRect frame = {0, 0, 100, 40})
{
    NiltFigmaNodeImportItem item;
    item.sourceID = u"7:1"_qs;
    item.sourceName = u"Node"_qs;
    item.sourceType = u"RECTANGLE"_qs;
    item.targetKind = kind;
    item.frame = frame;
    return item;
}

// Both points are zero, so a plan coordinate times s is the canvas coordinate and the expected
// numbers can be worked out by hand.
NiltFigmaPlacement scaled(double s) { return {QPointF(0, 0), QPointF(0, 0), s}; }

// Makes a layer with neither a given id nor a parent, on a 400 by 400 canvas. A gtest ASSERT
// cannot be used in a function that returns a value, so a missing layer is recorded as a failure
// and a blank layer is returned, which lets the calling test go on without reading an empty
// optional. Tests that expect no layer call makeLayer directly.
ImageEditorLayer build(const NiltFigmaNodeImportItem& item, double s = 1,
                       const std::map<QString, NiltFigmaImageAsset>& assets = {})
{
    std::optional<ImageEditorLayer> layer =
        makeLayer(item, scaled(s), std::nullopt, std::nullopt, assets, QSizeF(400, 400));
    EXPECT_TRUE(layer);
    return layer.value_or(ImageEditorLayer{});
}

// A layer that is not text gives default content, so the comparisons in the test fail normally and
// no null pointer is read.
ImageEditorTextContent textOf(const ImageEditorLayer& layer)
{
    const auto* text = layer.kind.get<ImageEditorLayerKind::Text>();
    return text ? text->content : ImageEditorTextContent{};
}

TEST(FigmaLayerBuilders, ScalesAndClampsTextMetrics)
{
    struct Case {
        std::optional<double> fontSize;
        std::optional<double> lineHeight;
        double s;
        double expectedSize;
        double expectedLineSpacing;
    };
    // A missing size counts as 12. 400 at scale 0.5 becomes 200, and 2 is raised to the lower
    // limit of 6. Line spacing is the part of the line height above the font size, scaled: (24 -
    // 16) * 0.5 = 4. Without a line height it is 0.
    for (const Case& c : std::vector<Case>{{std::nullopt, std::nullopt, 1, 12, 0},
                                           {400, std::nullopt, 0.5, 200, 0},
                                           {2, std::nullopt, 1, 6, 0},
                                           {16, 24, 0.5, 8, 4}}) {
        auto item = itemOf(NiltFigmaNodeTargetKind::text);
        item.text = NiltFigmaPlanText{.characters = u"Hello"_qs, .fontSize = c.fontSize, .lineHeight = c.lineHeight};
        const ImageEditorTextContent content = textOf(build(item, c.s));
        EXPECT_DOUBLE_EQ(content.fontSize, c.expectedSize);
        EXPECT_DOUBLE_EQ(content.lineSpacing, c.expectedLineSpacing);
    }

    auto item = itemOf(NiltFigmaNodeTargetKind::text);
    item.text = NiltFigmaPlanText{.characters = u"Box"_qs, .fontWeight = 700, .horizontalAlignment = u"center"_qs};
    const ImageEditorLayer boxed = build(item);
    ImageEditorTextContent content = textOf(boxed);
    // The Figma box is the text box; the layer's padding lies around it.
    EXPECT_EQ(content.boxWidth, 100);
    EXPECT_EQ(content.boxHeight, 40);
    // The padding is 4 on each side: the 100 by 40 box at the origin becomes a frame from (-4, -4)
    // with size 108 by 48. The content's point (4, 4) moves the text back by the same amount, so
    // it still starts at the node's corner.
    EXPECT_EQ(boxed.frame, QRectF(-4, -4, 108, 48));
    EXPECT_TRUE(content.isBold);
    EXPECT_EQ(content.alignment, ImageEditorTextAlignment::center);
    EXPECT_EQ(content.point, QPointF(4, 4));
    // Two changes are checked with one build. Automatic height is stored as a box height of 0, and
    // the alignment name is case sensitive: "center" was taken above, while "CENTER" falls back to
    // left.
    item.text->usesAutoHeight = true;
    item.text->horizontalAlignment = u"CENTER"_qs;
    content = textOf(build(item));
    EXPECT_EQ(content.boxHeight, 0);
    EXPECT_EQ(content.alignment, ImageEditorTextAlignment::left);

    // A text item without its text plan gives no layer at all, not an empty text layer.
    item.text.reset();
    EXPECT_FALSE(makeLayer(item, scaled(1), std::nullopt, std::nullopt, {}, QSizeF(400, 400)));
}

// A fixed box as Figma measures a line (19 px for 16 px type) has room for
// that line here too; one too short for its text at these fonts is grown,
// and the plan says so.
TEST(FigmaLayerBuilders, FixedTextBoxesHoldTheirText)
{
    struct Case {
        const char* label;
        NiltFigmaPlanRect frame;
        bool truncates;
        bool enlarged;
    };
    const Case cases[] = {
        {"one line of 16 px in 19 px", {0, 0, 120, 19}, false, false},
        {"roomy", {0, 0, 120, 80}, false, false},
        {"one line in 6 px", {0, 0, 120, 6}, false, true},
        {"truncated text keeps its box", {0, 0, 120, 6}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto item = itemOf(NiltFigmaNodeTargetKind::text, c.frame);
        item.text = NiltFigmaPlanText{.characters = u"Buy now"_qs, .fontSize = 16, .lineHeight = 16};
        item.text->truncatesOverflow = c.truncates;
        const ImageEditorTextContent content = textOf(build(item));
        EXPECT_EQ(content.boxWidth, c.frame.width);
        // Overflow is accepted only in the truncating case; the other boxes must have been grown
        // far enough to hold their line.
        EXPECT_FALSE(content.boxOverflow().overflows && !c.truncates) << "a line that does not fit is not drawn";
        // The width stays as planned in every case, so a box that is too short can grow in height
        // only. The 6 px box must come out taller, the 19 px and 80 px boxes must not.
        EXPECT_EQ(content.boxHeight > c.frame.height, c.enlarged);

        // The same box now goes through the mapper as a raw node. Builder and mapper have to
        // agree: where the builder grows a box, the mapped item carries the textBoxEnlarged issue
        // and no longer counts as exact. If just one of them changed its rule, this half or the
        // half above would fail.
        NiltFigmaNode node;
        node.id = u"1"_qs;
        node.name = u"Label"_qs;
        node.type = u"TEXT"_qs;
        node.characters = u"Buy now"_qs;
        node.absoluteBoundingBox = NiltFigmaRectangle{0, 0, c.frame.width, c.frame.height};
        node.style = NiltFigmaTypeStyle{.fontSize = 16, .textAutoResize = c.truncates ? u"TRUNCATE"_qs : u"NONE"_qs};
        const NiltFigmaNodeImportItem mapped =
            NiltFigmaNodeImportMapper::makeItem(node, NiltFigmaNodeImportMapper::rootContext(node));
        EXPECT_EQ(mapped.hasIssue(NiltFigmaNodeMappingIssue::textBoxEnlarged), c.enlarged);
        EXPECT_EQ(mapped.fidelity == NiltFigmaNodeMappingFidelity::exact, !c.enlarged);
    }
}

TEST(FigmaLayerBuilders, MapsStrokesGradientsAndCorners)
{
    auto item = itemOf(NiltFigmaNodeTargetKind::rectangle);
    // No stroke weight is set yet, so a weight of 1 is assumed and scaled: 1 * 0.5 = 0.5.
    EXPECT_DOUBLE_EQ(makeShapeContent(item, ImageEditorShapeKind::rectangle, 0.5).strokeWidth, 0.5);
    item.strokeWeight = 500;
    item.strokeCap = u"arrow_lines"_qs;
    item.strokeJoin = u"BEVEL"_qs;
    item.strokeAlign = u"OUTSIDE"_qs;
    item.strokeDashes = std::vector<double>{4, -2};
    item.cornerRadius = 8;
    item.cornerSmoothing = 3;
    ImageEditorShapeContent content = makeShapeContent(item, ImageEditorShapeKind::rectangle, 0.5);
    // 500 * 0.5 would be 250, and the result stops at 96. The limit applies to the scaled width;
    // clamping to 96 before scaling would give 48.
    EXPECT_DOUBLE_EQ(content.strokeWidth, 96);
    // The arrow cap is split into two settings: a round cap for the line and an open arrow at both
    // ends. The lower-case spelling is accepted here, unlike the upper-case alignment name in the
    // text test.
    EXPECT_EQ(content.strokeCap, ImageEditorStrokeCap::round);
    EXPECT_EQ(content.strokeStartDecoration, ImageEditorStrokeDecoration::openArrow);
    EXPECT_EQ(content.strokeEndDecoration, ImageEditorStrokeDecoration::openArrow);
    EXPECT_EQ(content.strokeJoin, ImageEditorStrokeJoin::bevel);
    EXPECT_EQ(content.strokePosition, ImageEditorStrokePosition::outside);
    // Dash lengths are scaled and then held at zero or above: 4 becomes 2 and -2 becomes 0. The
    // negative entry is kept as 0 and not dropped, so the pattern still has its two entries.
    EXPECT_EQ(content.strokeDashPattern, (std::vector<double>{2, 0}));
    EXPECT_DOUBLE_EQ(content.cornerRadius, 4);
    // Smoothing is a proportion, not a length: it is clamped to 1 and does not follow the scale,
    // whereas the corner radius beside it goes from 8 to 4.
    EXPECT_DOUBLE_EQ(content.cornerSmoothing, 1);
    // The item has a stroke but no fill, which must give a clear colour with opacity 0 and not a
    // default fill.
    EXPECT_EQ(content.fillColor, RGBAColor::clear());
    EXPECT_DOUBLE_EQ(content.fillOpacity, 0);

    // With two gradients planned at once the linear one wins, and the centre and opacity must come
    // from that same gradient: (0.25, 0.75) and 0.6, not the radial one's 0.1 and 0.3. Once the
    // linear gradient is removed below, the radial one is used.
    item.radialGradientFill = NiltFigmaPlanGradient{.centerX = 0.1, .opacity = 0.3};
    item.linearGradientFill = NiltFigmaPlanGradient{.angle = 90,
                                                    .centerX = 0.25,
                                                    .centerY = 0.75,
                                                    .opacity = 0.6,
                                                    .colorStops = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}};
    content = makeShapeContent(item, ImageEditorShapeKind::rectangle, 1);
    ASSERT_TRUE(content.fillGradient);
    EXPECT_EQ(content.fillGradient->style, ImageEditorGradientFillStyle::linear);
    EXPECT_EQ(content.fillGradientCenter, QPointF(0.25, 0.75));
    EXPECT_DOUBLE_EQ(content.fillOpacity, 0.6);
    item.linearGradientFill.reset();
    content = makeShapeContent(item, ImageEditorShapeKind::rectangle, 1);
    EXPECT_EQ(content.fillGradient->style, ImageEditorGradientFillStyle::radial);
}

// Every gradient kind lands in its own style with the angle, scale, centre
// and opacity it was planned with.
TEST(FigmaLayerBuilders, EachGradientKindKeepsItsStyleAndGeometry)
{
    using Style = ImageEditorGradientFillStyle;
    // Each case names the plan field to fill by a pointer to member, so one loop body serves the
    // four fields. The angles include a negative one and the scales lie on both sides of 1, so a
    // value that was clamped or replaced by a default would show up.
    const struct {
        std::optional<NiltFigmaPlanGradient> NiltFigmaNodeImportItem::*field;
        Style style;
        double angle;
        double scale;
    } cases[] = {
        {&NiltFigmaNodeImportItem::linearGradientFill, Style::linear, 30, 2},
        {&NiltFigmaNodeImportItem::radialGradientFill, Style::radial, 0, 0.5},
        {&NiltFigmaNodeImportItem::diamondGradientFill, Style::diamond, -45, 3},
        {&NiltFigmaNodeImportItem::angleGradientFill, Style::angle, 120, 1},
    };
    for (const auto& c : cases) {
        auto item = itemOf(NiltFigmaNodeTargetKind::rectangle);
        item.*c.field = NiltFigmaPlanGradient{.angle = c.angle,
                                              .scale = c.scale,
                                              .centerX = 0.2,
                                              .centerY = 0.9,
                                              .opacity = 0.4,
                                              .colorStops = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}};
        const ImageEditorShapeContent content = makeShapeContent(item, ImageEditorShapeKind::rectangle, 1);
        ASSERT_TRUE(content.fillGradient);
        EXPECT_EQ(content.fillGradient->style, c.style);
        EXPECT_DOUBLE_EQ(content.fillGradient->angle, c.angle);
        EXPECT_DOUBLE_EQ(content.fillGradient->scale, c.scale);
        EXPECT_EQ(content.fillGradientCenter, QPointF(0.2, 0.9));
        EXPECT_DOUBLE_EQ(content.fillOpacity, 0.4);
    }
}

// The node's box is the outline: a stroke across or outside it widens the
// layer so it is drawn whole.
TEST(FigmaLayerBuilders, RectanglesAndEllipsesHoldTheirStrokeAroundTheNodeBox)
{
    // With a weight of 4 an inside stroke stays within the box, a centred one reaches half its
    // width, 2, beyond it, and an outside one its full 4. The frame is widened by that amount on
    // all four sides.
    const struct {
        const char* align;
        double grow;
    } cases[] = {{"INSIDE", 0}, {"CENTER", 2}, {"OUTSIDE", 4}};
    for (const auto& c : cases) {
        auto item = itemOf(NiltFigmaNodeTargetKind::ellipse, {10, 10, 100, 50});
        item.solidStroke = NiltFigmaPlanColor{0, 0, 0, 1};
        item.strokeWeight = 4;
        item.strokeAlign = QString::fromLatin1(c.align);
        const ImageEditorLayer layer = build(item);
        EXPECT_EQ(layer.frame, QRectF(10, 10, 100, 50).adjusted(-c.grow, -c.grow, c.grow, c.grow)) << c.align;
    }
}

TEST(FigmaLayerBuilders, BuildsVectorPathsIntoTheirFrame)
{
    auto item = itemOf(NiltFigmaNodeTargetKind::vector, {10, 10, 100, 50});
    item.vectorPaths = {u"M0 0 L20 10"_qs};
    // The path's own size is 20 by 10 and the frame is 100 by 50, so the path is stretched by 5
    // both ways. Its end (20, 10) becomes (100, 50), which from the frame's corner at (10, 10)
    // lies at (110, 60) on the canvas.
    item.geometrySize = NiltFigmaPlanSize{20, 10};
    item.solidStroke = NiltFigmaPlanColor{0, 0, 0, 1};
    item.strokeWeight = 4;
    // Where an anchor lies on the canvas (the frames here are unscaled).
    const auto onCanvas = [](const ImageEditorLayer& layer, QPointF point) { return layer.frame.topLeft() + point; };
    ImageEditorLayer layer = build(item);
    auto shape = layer.kind.get<ImageEditorLayerKind::Shape>();
    ASSERT_TRUE(shape);
    EXPECT_EQ(onCanvas(layer, shape->content.pathAnchors.front().point), QPointF(10, 10));
    EXPECT_EQ(onCanvas(layer, shape->content.pathAnchors.back().point), QPointF(110, 60));
    // The node box is the outline; the frame holds the 4-pixel stroke's butt
    // ends too, which reach 2 pixels to either side of the line's ends.
    const QRectF stroke(QPointF(10 - 0.9, 10 - 1.8), QPointF(110 + 0.9, 60 + 1.8));
    // The line runs in the direction (100, 50), so half the stroke width, 2, laid across it is
    // about (0.9, 1.8). Those are the margins in the rectangle above.
    EXPECT_TRUE(layer.frame.contains(stroke));
    // The upper bound: room for the stroke may be added, but at most 10 pixels on any side.
    EXPECT_TRUE(QRectF(0, 0, 120, 70).contains(layer.frame));

    // Arrowheads on an open path get room beyond the path's ends.
    item.strokeCap = u"ARROW_LINES"_qs;
    layer = build(item);
    shape = layer.kind.get<ImageEditorLayerKind::Shape>();
    // At least 5 pixels of room on each side are required now. The anchors must stay where they
    // were, since only the frame grows and not the outline.
    EXPECT_TRUE(layer.frame.contains(QRectF(5, 5, 110, 60)));
    EXPECT_EQ(onCanvas(layer, shape->content.pathAnchors.front().point), QPointF(10, 10));

    // A quarter turn: the turned outline fills the placed frame.
    item.strokeCap = u"ROUND"_qs;
    // This transform takes (x, y) to (-y, x), so the end (20, 10) goes to (-10, 20) and the start
    // stays at (0, 0). The turned outline is 10 wide and 20 high and is stretched to fill 100 by
    // 50. The start now lies at its right edge, canvas (110, 10), and the end at the lower left,
    // (10, 60).
    item.relativeTransform = NiltFigmaPlanTransform{.m11 = 0, .m12 = -1, .m21 = 1, .m22 = 0};
    layer = build(item);
    shape = layer.kind.get<ImageEditorLayerKind::Shape>();
    EXPECT_EQ(onCanvas(layer, shape->content.pathAnchors.front().point), QPointF(110, 10));
    EXPECT_EQ(onCanvas(layer, shape->content.pathAnchors.back().point), QPointF(10, 60));

    // A transform within the tolerance of the identity is not applied.
    item.strokeCap = u"ROUND"_qs;
    item.relativeTransform = NiltFigmaPlanTransform{.m12 = 1e-7};
    layer = build(item);
    EXPECT_TRUE(layer.frame.contains(stroke));
    EXPECT_EQ(onCanvas(layer, layer.kind.get<ImageEditorLayerKind::Shape>()->content.pathAnchors.front().point),
              QPointF(10, 10));

    // One path that cannot be read rejects the whole item, even next to a good one, so no partly
    // drawn shape is made. A lone move draws nothing and counts as no path, as does an empty list.
    for (const QStringList& paths :
         {QStringList{u"M0 0 L20 10"_qs, u"not a path"_qs}, QStringList{u"M0 0"_qs}, QStringList{}}) {
        item.vectorPaths = paths;
        EXPECT_FALSE(makeLayer(item, scaled(1), std::nullopt, std::nullopt, {}, QSizeF(400, 400)))
            << paths.join(u'|').toStdString();
    }
}

// Encodes a real PNG in memory, so the tests go through the image decoder as an import does. The
// buffer writes straight into the byte array, which is therefore complete when it is returned.
QByteArray pngOf(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

TEST(FigmaLayerBuilders, DrawsImagesAndPlaceholdersAndKeepsTheFill)
{
    auto item = itemOf(NiltFigmaNodeTargetKind::image, {0, 0, 20, 10});
    item.imageReference = u"ref"_qs;
    item.imageScaleMode = u"FILL"_qs;
    // The 4 by 2 asset has the same 2:1 shape as the 20 by 10 frame, so filling it crops nothing
    // and any pixel inside must be red.
    std::map<QString, NiltFigmaImageAsset> assets{{u"ref"_qs, {pngOf(QSize(4, 2), Qt::red), {4, 2}}}};
    ImageEditorLayer layer = build(item, 0.5, assets);
    EXPECT_EQ(layer.frame, QRectF(0, 0, 10, 5));
    EXPECT_EQ(layer.image.bitmap.pixelColor(5, 2), QColor(Qt::red));
    // The fill's description and its source image are kept next to the drawn pixels. The size
    // recorded is that of the asset, 4 by 2, not that of the 10 by 5 layer.
    ASSERT_TRUE(layer.niltFigma->niltFigmaImageFill);
    EXPECT_EQ(layer.niltFigma->niltFigmaImageFill->sourcePixelSize, (NiltFigmaPlanSize{4, 2}));
    EXPECT_DOUBLE_EQ(layer.niltFigma->niltFigmaImageFill->importScale, 0.5);
    EXPECT_TRUE(layer.niltFigma->niltFigmaImageFillSourceImage);

    // Bytes that are no image give clear pixels, not a missing layer.
    assets[u"ref"_qs].data = "not an image";
    // Scale 1 here makes the layer 20 by 10, so the pixel (5, 5) lies inside it; at the earlier
    // scale of 0.5 the layer was 5 pixels high and the row would not exist.
    layer = build(item, 1, assets);
    EXPECT_EQ(layer.image.bitmap.pixelColor(5, 5).alpha(), 0);
    // Without its asset the image item makes nothing.
    EXPECT_FALSE(makeLayer(item, scaled(1), std::nullopt, std::nullopt, {}, QSizeF(400, 400)));

    // A side of 0.3 would leave no pixel to draw on, so each side is raised to 1.
    auto placeholder = itemOf(NiltFigmaNodeTargetKind::imagePlaceholder, {0, 0, 0.3, 0.3});
    layer = build(placeholder);
    EXPECT_EQ(layer.frame.size(), QSizeF(1, 1));
    placeholder.frame = NiltFigmaPlanRect{0, 0, 30, 13};
    layer = build(placeholder);
    // Cell (0, 0) is the darker grey, cell (1, 0) the lighter.
    ASSERT_EQ(layer.image.bitmap.size(), QSize(30, 13));
    // The two points lie away from the picture's diagonals: from corner to corner of 30 by 13
    // these pass x = 8 near y = 3.5 and 9.5, and x = 18 near y = 5.2 and 7.8. A point moved onto a
    // line would test the line's colour instead of the cell's.
    EXPECT_NEAR(qGray(layer.image.bitmap.pixel(8, 7)), 199, 1);
    EXPECT_NEAR(qGray(layer.image.bitmap.pixel(18, 2)), 230, 1);
}

// A tall placeholder is drawn in bands the drawing thread keeps, each pixel
// as one draw of the whole lays it: it ends while every thread of Qt's pool
// is held, where its frame and diagonals drawn whole would wait for them.
TEST(FigmaLayerBuilders, ATallPlaceholderIsDrawnWithoutQtsPool)
{
    for (const QSizeF size : {QSizeF(300, 500), QSizeF(640.5, 301.25), QSizeF(97, 1000), QSizeF(1000, 97)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        // The reference is drawn in one go and must be finished before the pool is held, because
        // drawing it whole may itself wait for the pool's threads.
        const std::optional<PlatformImage> whole = ImageEditorImageProcessing::renderedImage(
            size, [](QPainter& painter, const QRectF& rect) { drawImagePlaceholder(painter, rect); });
        ASSERT_TRUE(whole);
        test::HeldThreadPool held(*QThreadPool::globalInstance());
        // Without this check the test could pass for the wrong reason: with one thread free,
        // drawing that does need the pool would finish too.
        ASSERT_TRUE(held.holdsEveryThread());
        PlatformImage banded;
        EXPECT_TRUE(held.endsWhileHeld([size] { return imagePlaceholderPicture(size); }, banded))
            << "it waited for Qt's global pool";
        // Finishing is not enough; the size and every pixel must match the single draw, so a seam
        // between bands would be caught. The fractional sizes above check that both ways round to
        // the same bitmap.
        EXPECT_EQ(banded.size, whole->size);
        EXPECT_TRUE(banded.bitmap == whole->bitmap) << "the bands lay other pixels";
    }
}

TEST(FigmaLayerBuilders, AppliesMasksEffectsAndTheKeptAttributes)
{
    auto group = itemOf(NiltFigmaNodeTargetKind::group, {10, 10, 50, 50});
    group.clipsContent = true;
    group.blendMode = u"noSuchMode"_qs;
    const QUuid groupID = QUuid::createUuid();
    // The third argument becomes the layer's own id, and the fourth, empty here, would be its
    // parent. A group with an unknown blend mode falls back to pass-through; the rectangle further
    // down, with the same unknown name, falls back to normal.
    ImageEditorLayer layer = *makeLayer(group, scaled(1), groupID, std::nullopt, {}, QSizeF(100, 100));
    EXPECT_EQ(layer.id, groupID);
    EXPECT_EQ(layer.blendMode, ImageEditorBlendMode::passThrough);
    // The clip is a path drawn at the group's (canvas) size.
    EXPECT_FALSE(layer.mask);
    ASSERT_TRUE(layer.vectorMask);
    const auto clip = layer.vectorMask->vectorMaskImage(false, layer.image.size);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->bitmap.size(), QSize(100, 100));
    EXPECT_EQ(qGray(clip->bitmap.pixel(30, 30)), 255);
    EXPECT_EQ(qAlpha(clip->bitmap.pixel(5, 5)), 0);
    // So is an ellipse mask sibling's shape on a group that does not clip.
    group.clipsContent = false;
    group.siblingMaskFrame = NiltFigmaPlanRect{20, 20, 60, 40};
    // The ellipse has its centre at (50, 40) with radii 30 and 20. For (78, 40) the sum (28/30)²
    // is about 0.87, inside; for (22, 22) it is (28/30)² + (18/20)², about 1.68, outside although
    // within the bounding box.
    group.siblingMaskShape = NiltFigmaPlanMaskShape::ellipse;
    layer = *makeLayer(group, scaled(1), groupID, std::nullopt, {}, QSizeF(100, 100));
    EXPECT_FALSE(layer.mask);
    ASSERT_TRUE(layer.vectorMask);
    const auto ellipse = layer.vectorMask->vectorMaskImage(false, layer.image.size);
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(qAlpha(ellipse->bitmap.pixel(50, 40)), 255);
    EXPECT_EQ(qAlpha(ellipse->bitmap.pixel(78, 40)), 255);
    EXPECT_EQ(qAlpha(ellipse->bitmap.pixel(22, 22)), 0) << "the bounding box's corner lies outside";
    // A group that clips and sits under the mask keeps both as one path:
    // the overlap of its frame (10...60) and the ellipse (20...80, 20...60).
    group.clipsContent = true;
    layer = *makeLayer(group, scaled(1), groupID, std::nullopt, {}, QSizeF(100, 100));
    EXPECT_FALSE(layer.mask) << "no canvas-sized bitmap";
    ASSERT_TRUE(layer.vectorMask);
    const auto both = layer.vectorMask->vectorMaskImage(false, layer.image.size);
    ASSERT_TRUE(both);
    EXPECT_EQ(qAlpha(both->bitmap.pixel(45, 40)), 255) << "inside both";
    EXPECT_EQ(qAlpha(both->bitmap.pixel(70, 40)), 0) << "inside the ellipse, outside the frame";
    EXPECT_EQ(qAlpha(both->bitmap.pixel(15, 40)), 0) << "inside the frame, outside the ellipse";
    EXPECT_EQ(qAlpha(both->bitmap.pixel(22, 22)), 0) << "inside the frame, past the ellipse's curve";

    auto shape = itemOf(NiltFigmaNodeTargetKind::rectangle, {10, 10, 40, 40});
    // In layer coordinates the mask starts at 30 - 10 = 20 and ends at 40. Pixel (30, 30) is
    // therefore inside and (10, 10) outside. Unlike the groups above, this layer gets a bitmap
    // mask.
    shape.siblingMaskFrame = NiltFigmaPlanRect{30, 30, 20, 20};
    shape.siblingMaskShape = NiltFigmaPlanMaskShape::rectangle;
    shape.isMask = true;
    shape.opacity = 3;
    shape.blendMode = u"noSuchMode"_qs;
    // The values after the colour are the x and y offset, the blur radius and the spread. Of two
    // drop shadows the style keeps the later one: offset (0, 10) gives distance 10 at 90 degrees,
    // where the first would have given distance 5.
    shape.effects = {{NiltFigmaPlanEffectKind::dropShadow, {0, 0, 0, 0.5}, 3, 4, 2, 0},
                     {NiltFigmaPlanEffectKind::dropShadow, {1, 0, 0, 0.25}, 0, 10, 6, 1},
                     {NiltFigmaPlanEffectKind::layerBlur, {}, 0, 0, 36, 0},
                     {NiltFigmaPlanEffectKind::backgroundBlur, {}, 0, 0, 9, 0}};
    const QUuid parent = QUuid::createUuid();
    layer = *makeLayer(shape, scaled(1), std::nullopt, parent, {}, QSizeF(100, 100));
    // The mask rectangle moves into the layer's own coordinates.
    ASSERT_TRUE(layer.mask);
    EXPECT_EQ(qAlpha(layer.mask->bitmap.pixel(30, 30)), 255);
    EXPECT_EQ(qAlpha(layer.mask->bitmap.pixel(10, 10)), 0);
    // A layer that serves as a mask for its siblings is hidden itself. The opacity of 3 is brought
    // down to 1.
    EXPECT_FALSE(layer.isVisible);
    EXPECT_EQ(layer.opacity, 1);
    EXPECT_EQ(layer.blendMode, ImageEditorBlendMode::normal);
    EXPECT_EQ(layer.groupID, parent);
    EXPECT_EQ(layer.style->shadowColor, (RGBAColor{1, 0, 0, 0.25}));
    EXPECT_DOUBLE_EQ(layer.style->shadowDistance, 10);
    EXPECT_DOUBLE_EQ(layer.style->shadowAngle, 90);
    EXPECT_FALSE(layer.style->shadowUsesGlobalLight);
    // The two blurs become filters in the order they were planned: radius 36 gives intensity 1 and
    // radius 9 gives 0.5. Only the background blur acts on the backdrop.
    ASSERT_EQ(layer.smartFilters.size(), 2u);
    EXPECT_DOUBLE_EQ(layer.smartFilters[0].intensity, 1);
    EXPECT_FALSE(layer.smartFilters[0].appliesToBackdrop);
    EXPECT_DOUBLE_EQ(layer.smartFilters[1].intensity, 0.5);
    EXPECT_TRUE(layer.smartFilters[1].appliesToBackdrop);
    // An item without constraints still records a default, "unconstrained", while the constraints
    // proper stay empty.
    EXPECT_EQ(layer.niltFigma->niltFigmaSizeConstraintDefaults, NiltFigmaSizeConstraints::unconstrained());
    EXPECT_FALSE(layer.niltFigma->niltFigmaSizeConstraints);
    EXPECT_EQ(layer.niltFigma->niltFigmaSourceID, u"7:1"_qs);

    shape.sizeConstraints = NiltFigmaSizeConstraints{.minWidth = 10, .maxHeight = 40};
    layer = *makeLayer(shape, scaled(0.5), std::nullopt, parent, {}, QSizeF(100, 100));
    // Constraints are lengths and follow the import scale: 10 becomes 5 and 40 becomes 20. The
    // defaults are the scaled values too.
    EXPECT_EQ(layer.niltFigma->niltFigmaSizeConstraints, (NiltFigmaSizeConstraints{.minWidth = 5, .maxHeight = 20}));
    EXPECT_EQ(layer.niltFigma->niltFigmaSizeConstraintDefaults, layer.niltFigma->niltFigmaSizeConstraints);
}

// Both shadows map alike, sizes by the import's scale, the inner shadow's
// spread as its choke; neither follows the global light.
TEST(FigmaLayerBuilders, ShadowEffectsMapOntoTheirOwnStyleFields)
{
    auto shape = itemOf(NiltFigmaNodeTargetKind::rectangle, {0, 0, 40, 40});
    shape.effects = {{NiltFigmaPlanEffectKind::dropShadow, {0, 0, 1, 0.5}, 3, 4, 2, 1},
                     {NiltFigmaPlanEffectKind::innerShadow, {0, 1, 0, 0.25}, 0, -6, 5, 3}};
    // Scale 2 doubles every length: offset (3, 4) becomes (6, 8), so the distance is 10, and blur
    // 2 and spread 1 become 4 and 2. The inner shadow's (0, -6) gives distance 12 at -90 degrees,
    // its blur 10 and its choke 6. Colours and opacities do not scale.
    const ImageEditorLayerStyle style = build(shape, 2).style;

    ImageEditorLayerStyle expected;
    expected.shadowEnabled = true;
    expected.shadowColor = {0, 0, 1, 0.5};
    expected.shadowOpacity = 0.5;
    expected.shadowBlur = 4;
    expected.shadowSpread = 2;
    expected.shadowDistance = 10;
    expected.shadowAngle = ImageEditorLayerStyle::vectorAngleDegrees(6, 8);
    expected.shadowUsesGlobalLight = false;
    expected.innerShadowEnabled = true;
    expected.innerShadowColor = {0, 1, 0, 0.25};
    expected.innerShadowOpacity = 0.25;
    expected.innerShadowBlur = 10;
    expected.innerShadowChoke = 6;
    expected.innerShadowDistance = 12;
    expected.innerShadowAngle = -90;
    expected.innerShadowUsesGlobalLight = false;
    // Comparing the project form of both styles covers the other fields it carries as well, so a
    // shadow that changed a setting not listed above would fail here.
    EXPECT_EQ(ImageEditorProjectLayerStyle::make(style), ImageEditorProjectLayerStyle::make(expected));
    EXPECT_NEAR(style.shadowOffset.width(), 6, 1e-12);
    EXPECT_NEAR(style.shadowOffset.height(), 8, 1e-12);
}

} // namespace
} // namespace nilt
