/*
 * Builds small layered files in memory from hand-made blocks, opens them through
 * PSDDocumentBuilder::openDocument and checks what kind of layer comes out, with which paint,
 * geometry and frame. The first helpers write path records and layers, and later ones write
 * gradient descriptors piece by piece, so that a test can set forms and values the exporting
 * descriptor functions are not asked for. Nearly all tests share one geometry: a 16 × 8 canvas
 * whose path from 0.25 to 0.75 covers exactly the rectangle that fillLayer gives its layers. The
 * gradient angle tests instead compare rendered pixels with a separate calculation, or write a
 * descriptor and read it back. Where a paint cannot be kept, the compatibility report is checked
 * beside the opened document.
 */
#include "PSDTestFiles.h"

#include "document/vector/ImageEditorShapeOutline.h"
#include "formats/psd/PSDCompatibilityScan.h"
#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "formats/psd/PSDFillDescriptors.h"
#include "formats/psd/PSDVectorOrigination.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace test::psd;
using namespace PSDByteWriting;

// One path knot of 26 bytes: a two-byte selector, then three points of eight bytes each. All three
// points are the same, so the handles lie on the anchor and the edges are straight. Each point is
// written y first, then x, as fixed point with 24 fraction bits: 0.25 becomes 4194304.
QByteArray knotRecord(double x, double y)
{
    QByteArray out;
    appendUInt16(out, 1);
    for (int i = 0; i < 3; ++i) {
        appendInt32(out, std::int32_t(y * 16777216.0));
        appendInt32(out, std::int32_t(x * 16777216.0));
    }
    return out;
}

// A closed rectangle path from (x0, y0) to (x1, y1), in canvas fractions.
QByteArray rectangleMask(std::uint32_t flags, double x0, double y0, double x1, double y1)
{
    // Eight bytes of header, then records of 26 bytes each: one that opens the subpath and four
    // knots, 138 bytes in all. In the flags, 1 marks the mask as inverted and 0 leaves it plain.
    QByteArray out;
    appendUInt32(out, 3);
    appendUInt32(out, flags);
    appendUInt16(out, 0);
    // The number of knots that follow; it must match the knotRecord calls below.
    appendUInt16(out, 4);
    appendUInt16(out, 1);
    // Two-byte selector, count and operation make six bytes, so twenty zeros fill this record up
    // to the 26 bytes of a knot.
    out.append(QByteArray(20, '\0'));
    // The knots run top left, top right, bottom right, bottom left. Tests rely on this order when
    // they take anchor 0 as the near corner and anchor 2 as the one opposite.
    out += knotRecord(x0, y0) + knotRecord(x1, y0) + knotRecord(x1, y1) + knotRecord(x0, y1);
    return out;
}

// Gives the layer a rectangle of 8 × 4 pixels at (4, 2), which is where rectangleMask from 0.25 to
// 0.75 falls on a 16 × 8 canvas. No channels are set here; a test that needs pixels, or needs the
// rectangle empty, changes the layer afterwards.
Layer fillLayer(const QString& name, std::vector<Block> blocks)
{
    Layer layer;
    layer.name = name;
    layer.top = 2;
    layer.left = 4;
    layer.bottom = 6;
    layer.right = 12;
    layer.blocks = std::move(blocks);
    return layer;
}

// One file holds a layer for each combination of blocks, and the checks below go by index, so the
// order of the list and the indices must change together.
TEST(PSDFillLayers, KindFollowsTheFillAndTheVectorMask)
{
    const QByteArray solid = PSDDescriptors::solidColorDescriptor(1, 0.5, 0);
    ImageEditorGradientFillContent gradient;
    gradient.preset = ImageEditorGradientFillPreset::custom;
    const QByteArray gradientBlock = PSDDescriptors::gradientFillDescriptor(gradient, std::nullopt);
    PSDExportVectorStroke stroke;
    stroke.width = 3;
    // A disabled fill is expected back as opacity 0 with its colour kept, not as a missing colour;
    // the shape layer checks both.
    stroke.fillEnabled = false;
    const QByteArray vstk = PSDDescriptors::vectorStrokeDescriptor(stroke);
    // On the 16 × 8 canvas the path covers x 4...12, y 2...6: the layer.
    const QByteArray mask = rectangleMask(0, 0.25, 0.25, 0.75, 0.75);

    File file;
    file.width = 16;
    file.height = 8;
    file.layers = std::vector<Layer>{
        fillLayer(QStringLiteral("solid"), {{QStringLiteral("SoCo"), solid}}),
        fillLayer(QStringLiteral("both"), {{QStringLiteral("SoCo"), solid}, {QStringLiteral("GdFl"), gradientBlock}}),
        fillLayer(QStringLiteral("gradient"), {{QStringLiteral("GdFl"), gradientBlock}}),
        fillLayer(QStringLiteral("shape"),
                  {{QStringLiteral("SoCo"), solid}, {QStringLiteral("vmsk"), mask}, {QStringLiteral("vstk"), vstk}}),
        fillLayer(QStringLiteral("inverted"), {{QStringLiteral("SoCo"), solid},
                                               {QStringLiteral("vmsk"), rectangleMask(1, 0.25, 0.25, 0.75, 0.75)}}),
        fillLayer(QStringLiteral("smart"), {{QStringLiteral("PlLd"), QByteArray(4, '\0')}}),
    };
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("fills.psd"));
    ASSERT_TRUE(document);
    // An assertion and not an expectation, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(document->layers.size(), 6u);
    const auto& layers = document->layers;

    // The second layer carries both a SoCo and a GdFl block, and the solid colour is the one that
    // decides its kind.
    EXPECT_EQ(layers[0].solidColorFill(), ImageEditorSolidColorFillContent(1, 0.5, 0));
    EXPECT_TRUE(layers[1].isSolidColorFillLayer());
    EXPECT_TRUE(layers[2].isGradientFillLayer());

    // A fill with an ordinary vector mask becomes a shape, and the path moves into it: the layer
    // keeps no vector mask of its own beside it.
    const auto shape = layers[3].shapeContent();
    ASSERT_TRUE(shape);
    EXPECT_EQ(layers[3].frame, QRectF(4, 2, 8, 4));
    // Knots are canvas fractions, held in the layer's own pixels.
    EXPECT_EQ(shape->pathAnchors.front().point, QPointF(0, 0));
    // The corner at 0.75 of the canvas is (12, 6) in pixels; less the layer's origin (4, 2) that
    // leaves (8, 4).
    EXPECT_EQ(shape->pathAnchors[2].point, QPointF(8, 4));
    EXPECT_EQ(shape->fillColor, (RGBAColor{1, 0.5, 0, 1}));
    EXPECT_EQ(shape->strokeWidth, 3);
    EXPECT_EQ(shape->fillOpacity, 0);
    EXPECT_FALSE(layers[3].vectorMask);

    // An inverted mask does not make a shape. The layer stays a solid fill and keeps the path as
    // its vector mask, with the inversion noted beside it.
    EXPECT_TRUE(layers[4].isSolidColorFillLayer());
    ASSERT_TRUE(layers[4].vectorMask);
    EXPECT_TRUE(layers[4].isVectorMaskInverted);

    // Four zero bytes are no readable placement, yet the presence of the PlLd block is enough to
    // settle the kind.
    EXPECT_TRUE(layers[5].isSmartObjectLayer());
}

// The counterpart of the test above for layers without stored pixels: the kinds stay the same, but
// the frame can no longer come from the layer's rectangle.
TEST(PSDFillLayers, FillsWithoutPixelsAreMadeFromTheirDescriptors)
{
    // Files written elsewhere give fill layers an empty rectangle and no
    // pixels: the fill covers the canvas.
    const QByteArray solid = PSDDescriptors::solidColorDescriptor(0, 1, 0);
    ImageEditorGradientFillContent gradient;
    gradient.preset = ImageEditorGradientFillPreset::custom;
    const QByteArray gradientBlock = PSDDescriptors::gradientFillDescriptor(gradient, std::nullopt);
    // Takes the rectangle and pixel data away from a fill layer but still lists its four channels,
    // transparency as -1 and the colours as 0 to 2, each without bytes.
    const auto empty = [](const QString& name, std::vector<Block> blocks) {
        Layer layer = fillLayer(name, std::move(blocks));
        layer.top = layer.left = layer.bottom = layer.right = 0;
        layer.channels = {{-1, {}}, {0, {}}, {1, {}}, {2, {}}};
        return layer;
    };
    File file;
    file.width = 16;
    file.height = 8;
    file.layers = std::vector<Layer>{
        empty(QStringLiteral("solid"), {{QStringLiteral("SoCo"), solid}}),
        empty(QStringLiteral("gradient"), {{QStringLiteral("GdFl"), gradientBlock}}),
        empty(QStringLiteral("shape"),
              {{QStringLiteral("SoCo"), solid}, {QStringLiteral("vmsk"), rectangleMask(0, 0.25, 0.25, 0.75, 0.75)}}),
    };
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("fills.psd"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->layers.size(), 3u);
    const auto& layers = document->layers;
    EXPECT_EQ(layers[0].solidColorFill(), ImageEditorSolidColorFillContent(0, 1, 0));
    EXPECT_TRUE(layers[1].isGradientFillLayer());
    for (const ImageEditorLayer& layer : {layers[0], layers[1]})
        EXPECT_EQ(layer.frame, QRectF(0, 0, 16, 8)) << layer.name.toStdString();
    const auto shape = layers[2].shapeContent();
    ASSERT_TRUE(shape) << "the outline places the shape";
    // With no rectangle to go by, the shape's frame is the whole canvas, so its anchors are canvas
    // pixels: 0.25 of 16 × 8 gives (4, 2), where the layer with a rectangle has (0, 0).
    EXPECT_EQ(layers[2].frame, QRectF(0, 0, 16, 8));
    EXPECT_EQ(shape->pathAnchors.front().point, QPointF(4, 2));
}

// Writes one shape for each stroke position and expects the same position and width back, so the
// exporting descriptor and the reader are checked against each other.
TEST(PSDFillLayers, ShapesKeepTheStrokeAlignmentOfTheFile)
{
    const QByteArray solid = PSDDescriptors::solidColorDescriptor(1, 0, 0);
    const QByteArray mask = rectangleMask(0, 0.25, 0.25, 0.75, 0.75);
    // A vscg block starts with the four-character key of its paint, and the descriptor follows
    // directly. These layers have no SoCo block, so their fill has to come from here.
    QByteArray content("SoCo");
    content.append(solid);
    std::vector<Layer> layers;
    // The loop that builds the layers and the one that checks them both index by this order.
    const ImageEditorStrokePosition positions[] = {
        ImageEditorStrokePosition::inside, ImageEditorStrokePosition::outside, ImageEditorStrokePosition::center};
    for (const ImageEditorStrokePosition position : positions) {
        PSDExportVectorStroke stroke;
        stroke.width = 3;
        stroke.position = position;
        layers.push_back(fillLayer(QStringLiteral("shape"),
                                   {{QStringLiteral("vmsk"), mask},
                                    {QStringLiteral("vscg"), content},
                                    {QStringLiteral("vstk"), PSDDescriptors::vectorStrokeDescriptor(stroke)}}));
    }
    File file;
    file.width = 16;
    file.height = 8;
    file.layers = layers;
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("strokes.psd"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->layers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto shape = document->layers[i].shapeContent();
        ASSERT_TRUE(shape) << i;
        EXPECT_EQ(shape->strokePosition, positions[i]) << i;
        EXPECT_EQ(shape->strokeWidth, 3) << i;
    }
}

// A live shape block beside the outline makes the layer that rectangle or
// ellipse again, placed by its own bounds; one the outline no longer spans,
// one marked invalidated and a damaged one leave the path.
TEST(PSDFillLayers, LiveShapesComeBackAsTheirKindWhileTheOutlineStillSpansThem)
{
    using namespace PSDDescriptors;
    // Wraps kind, bounds and corner radii into a vogk block by way of the exporter. The bounds are
    // canvas pixels, unlike the mask's fractions, and the radii default to square corners.
    const auto live = [](PSDVectorOrigin::Kind kind, QRectF bounds, ImageEditorRectangleCornerRadii radii = {}) {
        return PSDVectorOrigination::data(PSDVectorOrigin{kind, bounds, radii});
    };
    const auto pixels = [](double value) { return unitFloatValue(u"#Pxl", value); };
    // Built by hand to carry the invalidated flag. Its bounds are the same 4 to 12 by 2 to 6 that
    // the outline spans, so only the flag can turn this layer into a path.
    QByteArray invalidated;
    appendUInt32(invalidated, 1);
    appendVersionedDescriptor(
        invalidated, u"null",
        {item(u"keyDescriptorList", u"VlLs",
              listValue(u"Objc", {descriptorObject(u"", u"null",
                                                   {item(u"keyOriginType", u"long", integerValue(1)),
                                                    item(u"keyShapeInvalidated", u"bool", booleanValue(true)),
                                                    item(u"keyOriginShapeBBox", u"Objc",
                                                         descriptorObject(u"", u"unitRect",
                                                                          {item(u"Top ", u"UntF", pixels(2)),
                                                                           item(u"Left", u"UntF", pixels(4)),
                                                                           item(u"Btom", u"UntF", pixels(6)),
                                                                           item(u"Rght", u"UntF", pixels(12))}))})}))});
    // What the mask from 0.25 to 0.75 spans on the 16 × 8 canvas, in pixels; a live shape has to
    // agree with it to be taken up.
    const QRectF outline(4, 2, 8, 4);
    const QByteArray rectangle = live(PSDVectorOrigin::Kind::rectangle, outline);
    struct Case {
        const char* name;
        QByteArray block;
        ImageEditorShapeKind kind;
    };
    // The first three agree with the outline and come back as their kind, a rounded rectangle
    // being a rectangle with a radius. The other four each fail in one way: bounds elsewhere, the
    // flag, a block cut in half, and an infinite width. They must still open as shapes, but as
    // paths.
    const Case cases[] = {
        {"rectangle", rectangle, ImageEditorShapeKind::rectangle},
        {"rounded",
         live(PSDVectorOrigin::Kind::roundedRectangle, outline, ImageEditorRectangleCornerRadii::uniform(1.5)),
         ImageEditorShapeKind::rectangle},
        {"ellipse", live(PSDVectorOrigin::Kind::ellipse, outline), ImageEditorShapeKind::ellipse},
        {"stale", live(PSDVectorOrigin::Kind::rectangle, QRectF(0, 0, 8, 8)), ImageEditorShapeKind::path},
        {"invalidated", invalidated, ImageEditorShapeKind::path},
        {"damaged", rectangle.left(rectangle.size() / 2), ImageEditorShapeKind::path},
        {"infinite", live(PSDVectorOrigin::Kind::rectangle, QRectF(4, 2, qInf(), 4)), ImageEditorShapeKind::path},
    };
    QByteArray content("SoCo");
    content.append(solidColorDescriptor(1, 0, 0));
    PSDExportVectorStroke stroke;
    // Two pixels outside the outline of 4 to 12 by 2 to 6 reach 2 to 14 by 0 to 8, which is the
    // rectangle the layers get below. A change of width has to be carried over to that rectangle
    // and to the expected frame.
    stroke.width = 2;
    stroke.position = ImageEditorStrokePosition::outside;
    std::vector<Layer> layers;
    for (const Case& c : cases) {
        Layer layer =
            fillLayer(QString::fromLatin1(c.name), {{QStringLiteral("vmsk"), rectangleMask(0, 0.25, 0.25, 0.75, 0.75)},
                                                    {QStringLiteral("vogk"), c.block},
                                                    {QStringLiteral("vscg"), content},
                                                    {QStringLiteral("vstk"), vectorStrokeDescriptor(stroke)}});
        // The pixels reach past the outline, as an outside stroke's do.
        layer.top = 0;
        layer.left = 2;
        layer.bottom = 8;
        layer.right = 14;
        layers.push_back(layer);
    }
    File file;
    file.width = 16;
    file.height = 8;
    file.layers = layers;
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("live.psd"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->layers.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ImageEditorLayer& layer = document->layers[i];
        const auto shape = layer.shapeContent();
        ASSERT_TRUE(shape) << cases[i].name;
        EXPECT_EQ(shape->kind, cases[i].kind) << cases[i].name;
        EXPECT_EQ(shape->strokePosition, ImageEditorStrokePosition::outside) << cases[i].name;
        EXPECT_EQ(shape->fillColor, (RGBAColor{1, 0, 0, 1})) << cases[i].name;
        // Frame and outline are compared only for live shapes; for the path cases the kind, stroke
        // and fill above are what is checked.
        if (shape->kind != ImageEditorShapeKind::path) {
            // The layer holds the outside stroke around the outline.
            EXPECT_EQ(layer.frame, outline.adjusted(-2, -2, 2, 2)) << cases[i].name;
            // The outline is worked out inside the layer, whose frame includes the stroke, and
            // then moved back to the canvas. For a frame at (2, 0) of 12 × 8, taking two pixels
            // off each side has to give (4, 2, 8, 4) again.
            EXPECT_EQ(outlineRect(*shape, QRectF(QPointF(0, 0), layer.frame.size())).translated(layer.frame.topLeft()),
                      outline)
                << cases[i].name;
            // A live shape is described by its kind and frame, so it must not carry a second
            // description as anchors.
            EXPECT_TRUE(shape->pathAnchors.empty()) << cases[i].name;
        }
    }
    EXPECT_EQ(document->layers[1].shapeContent()->cornerRadius, 1.5);
}

// Descriptor pieces of gradients as other writers give them.
QByteArray colorObject(QStringView classID, std::vector<std::pair<QStringView, double>> numbers)
{
    // Writes each number as a double under its own key and leaves the scale to the caller: RGB may
    // be given as 0 to 255 or, under other keys, as fractions.
    std::vector<QByteArray> items;
    for (const auto& [key, value] : numbers)
        items.push_back(PSDDescriptors::item(key, u"doub", PSDDescriptors::doubleValue(value)));
    return PSDDescriptors::descriptorObject(u"", classID, items);
}

// Locations run from 0 to 4096 along the gradient, so 2048 is the middle. The midpoint of 50
// percent keeps the blend between two stops even.
QByteArray colorStop(const QByteArray& color, int location)
{
    using namespace PSDDescriptors;
    return descriptorObject(u"", u"Clrt",
                            {item(u"Clr ", u"Objc", color), item(u"Type", u"enum", enumerationValue(u"Clry", u"UsrS")),
                             item(u"Lctn", u"long", integerValue(location)), item(u"Mdpn", u"long", integerValue(50))});
}

// Opacity is a percentage from 0 to 100, on the same scale of locations as the colour stops; the
// two lists are independent and need not have stops in the same places.
QByteArray transparencyStop(double opacity, int location)
{
    using namespace PSDDescriptors;
    return descriptorObject(u"", u"TrnS",
                            {item(u"Opct", u"UntF", unitFloatValue(u"#Prc", opacity)),
                             item(u"Lctn", u"long", integerValue(location)), item(u"Mdpn", u"long", integerValue(50))});
}

// The items of a gradient fill of `style` through the stops.
std::vector<QByteArray> gradientItems(QStringView style, const std::vector<QByteArray>& stops,
                                      const std::vector<QByteArray>& transparency)
{
    using namespace PSDDescriptors;
    const QByteArray gradient = descriptorObject(
        u"", u"Grdn",
        {item(u"GrdF", u"enum", enumerationValue(u"GrdF", u"CstS")), item(u"Intr", u"doub", doubleValue(4096)),
         item(u"Clrs", u"VlLs", listValue(u"Objc", stops)), item(u"Trns", u"VlLs", listValue(u"Objc", transparency))});
    // angledGradientFill replaces the style, angle and reversal by index, 1, 2 and 3, so these
    // items must keep their places.
    return {item(u"Grad", u"Objc", gradient), item(u"Type", u"enum", enumerationValue(u"GrdT", style)),
            item(u"Angl", u"UntF", unitFloatValue(u"#Ang", 0)), item(u"Rvrs", u"bool", booleanValue(false)),
            item(u"Dthr", u"bool", booleanValue(false))};
}

// Gives the bytes of a GdFl block. With the four-character key put in front, the same bytes serve
// as the content of a vscg block.
QByteArray gradientFill(QStringView style, const std::vector<QByteArray>& stops,
                        const std::vector<QByteArray>& transparency)
{
    QByteArray out;
    PSDDescriptors::appendVersionedDescriptor(out, u"GdFl", gradientItems(style, stops, transparency));
    return out;
}

const QByteArray red = colorObject(u"RGBC", {{u"Rd  ", 255}, {u"Grn ", 0}, {u"Bl  ", 0}});
const QByteArray darkRed = colorObject(u"RGBC", {{u"Rd  ", 110}, {u"Grn ", 0}, {u"Bl  ", 0}});
// Full opacity at both ends, for gradients where only the colours matter.
const std::vector<QByteArray> opaque{transparencyStop(100, 0), transparencyStop(100, 4096)};

// A file's pixels for a layer of `fillLayer`'s rectangle: one colour.
void givePixels(Layer& layer, QColor color)
{
    // The channel size is taken from the layer's rectangle, so that must be set first: fillLayer's
    // 8 × 4 gives 32 bytes for each channel.
    const int count = (layer.right - layer.left) * (layer.bottom - layer.top);
    layer.channels = {{-1, plane(count, 255)},
                      {0, plane(count, std::uint8_t(color.red()))},
                      {1, plane(count, std::uint8_t(color.green()))},
                      {2, plane(count, std::uint8_t(color.blue()))}};
}

// True when the scan finds at least one issue of this kind. A scan that gives no report counts as
// false.
bool reports(const QByteArray& bytes, ImageEditorPSDCompatibilityIssueKind kind)
{
    const auto report = ImageEditorPSDCodec::scanCompatibility(bytes);
    return report && std::ranges::any_of(report->issues, [&](const auto& issue) { return issue.kind == kind; });
}

TEST(PSDFillLayers, GradientStopsKeepTheirColoursInEveryColourModelAndTheirFadesElsewhere)
{
    struct Case {
        const char* what;
        QByteArray green;
        std::vector<QByteArray> transparency;
    };
    // The first four cases say the same green in different colour models. The last has plain
    // colours but a transparency stop at 2048, where there is no colour stop, so the two lists
    // have to be merged.
    const Case cases[] = {
        {"RGB", colorObject(u"RGBC", {{u"Rd  ", 0}, {u"Grn ", 255}, {u"Bl  ", 0}}), opaque},
        {"RGB fractions", colorObject(u"RGBC", {{u"redFloat", 0}, {u"greenFloat", 1}, {u"blueFloat", 0}}), opaque},
        {"HSB", colorObject(u"HSBC", {{u"H   ", 120}, {u"Strt", 100}, {u"Brgh", 100}}), opaque},
        {"Lab", colorObject(u"LbCl", {{u"Lmnc", 87.8}, {u"A   ", -79.3}, {u"B   ", 80.99}}), opaque},
        {"transparency stops between the colour stops",
         colorObject(u"RGBC", {{u"Rd  ", 0}, {u"Grn ", 255}, {u"Bl  ", 0}}),
         {transparencyStop(100, 0), transparencyStop(100, 2048), transparencyStop(40, 4096)}},
    };
    std::vector<Layer> layers;
    for (const Case& c : cases) {
        layers.push_back(
            fillLayer(QString::fromLatin1(c.what),
                      {{QStringLiteral("GdFl"),
                        gradientFill(u"Rdl ", {colorStop(red, 0), colorStop(c.green, 4096)}, c.transparency)},
                       {QStringLiteral("vmsk"), rectangleMask(0, 0.25, 0.25, 0.75, 0.75)}}));
    }
    File file;
    file.width = 16;
    file.height = 8;
    file.layers = layers;
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("gradients.psd"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->layers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const auto shape = document->layers[i].shapeContent();
        ASSERT_TRUE(shape);
        ASSERT_TRUE(shape->fillGradient && shape->fillGradient->colorStops);
        EXPECT_EQ(shape->fillGradient->style, ImageEditorGradientFillStyle::radial);
        const auto& stops = *shape->fillGradient->colorStops;
        EXPECT_EQ(stops.front().red, 1);
        EXPECT_EQ(stops.front().green, 0);
        // Bounds and not exact values, because the Lab numbers are rounded and reach RGB only
        // through a conversion. Red at the start is given directly and is compared exactly.
        EXPECT_LT(stops.back().red, 0.2);
        EXPECT_GT(stops.back().green, 0.95);
        EXPECT_LT(stops.back().blue, 0.2);
    }
    const auto fadedShape = document->layers[4].shapeContent();
    ASSERT_TRUE(fadedShape && fadedShape->fillGradient && fadedShape->fillGradient->colorStops);
    const auto& faded = *fadedShape->fillGradient->colorStops;
    // Colour stops at 0 and 4096 and transparency stops at 0, 2048 and 4096 merge into three
    // stops, at 0, 0.5 and 1.
    ASSERT_EQ(faded.size(), 3u);
    EXPECT_EQ(faded[1].position, 0.5);
    EXPECT_EQ(faded[1].alpha, 1);
    // The added stop must not change the colours, so it takes the blend at its place: halfway from
    // red to green is 0.5 of each. The opacity there is still full and falls to 0.4 only at the
    // end.
    EXPECT_NEAR(faded[1].red, 0.5, 1e-9);
    EXPECT_NEAR(faded[1].green, 0.5, 1e-9);
    EXPECT_NEAR(faded[2].alpha, 0.4, 1e-9);
}

// A gradient fill layer of `style` at `angle` from opaque red to clear, as
// other writers store it: the angle counter-clockwise with y up.
QByteArray angledGradientFill(QStringView style, double angle, bool reverse)
{
    using namespace PSDDescriptors;
    // The same red as the first stop, so that the colour stays constant and the alpha of a drawn
    // pixel alone tells how far along the gradient it lies.
    const QByteArray clearRed = colorObject(u"RGBC", {{u"Rd  ", 255}, {u"Grn ", 0}, {u"Bl  ", 0}});
    std::vector<QByteArray> items = gradientItems(u"Lnr ", {colorStop(red, 0), colorStop(clearRed, 4096)},
                                                  {transparencyStop(100, 0), transparencyStop(0, 4096)});
    // The style passed to gradientItems above is replaced here, together with the angle and the
    // reversal, at the positions that function gives them.
    items[1] = item(u"Type", u"enum", enumerationValue(u"GrdT", style));
    items[2] = item(u"Angl", u"UntF", unitFloatValue(u"#Ang", angle));
    items[3] = item(u"Rvrs", u"bool", booleanValue(reverse));
    QByteArray out;
    appendVersionedDescriptor(out, u"GdFl", items);
    return out;
}

// Where along a gradient of the file's sense a pixel lies (0 at the first
// stop), worked out from the format's own geometry: the angle turns
// counter-clockwise on the screen (y up), an angle gradient sweeps
// counter-clockwise from it, and the middle of the layer is the centre.
double gradientHalfWidth(QSize size) { return (size.width() - 1) / 2.0; }
// Pixels are counted by their index, so the centre lies at half of size less one: for 16 × 12 that
// is (7.5, 5.5), between the middle pixels.
double gradientHalfHeight(QSize size) { return (size.height() - 1) / 2.0; }

double fileGradientPlace(QStringView style, double degrees, int x, int y, QSize size)
{
    const double pi = std::acos(-1.0);
    const double a = degrees * pi / 180;
    const double dx = x - gradientHalfWidth(size);
    // Image rows count downwards while the file's angles are meant with y up, hence the
    // subtraction the other way round.
    const double up = gradientHalfHeight(size) - y;
    // Distance from the centre along the gradient's direction, and below it the distance at right
    // angles to that.
    const double along = dx * std::cos(a) + up * std::sin(a);
    const double across = -dx * std::sin(a) + up * std::cos(a);
    // The extent of the layer along the gradient's direction: 16 at 0° and 12 at 90° for a 16 × 12
    // layer, about 19.9 at 30°. A linear ramp therefore just reaches the corners.
    const double length = size.width() * std::abs(std::cos(a)) + size.height() * std::abs(std::sin(a));
    if (style == u"Lnr ")
        return std::clamp(along / length + 0.5, 0.0, 1.0);
    // Starts at the centre line and reaches its end at half the length on both sides, hence the
    // factor of two and no offset.
    if (style == u"Rflc")
        return std::clamp(2 * std::abs(along) / length, 0.0, 1.0);
    // The sum of the two distances is constant along the edges of a diamond. It reaches 1 at half
    // the diagonal, about 9.3 for 16 × 12, and stays there beyond it.
    if (style == u"Dmnd")
        return std::min(
            (std::abs(along) + std::abs(across)) / std::hypot(gradientHalfWidth(size), gradientHalfHeight(size)), 1.0);
    // What is left is the angle gradient: the turn from its angle to the pixel, as a fraction of a
    // full circle. Taking off the floor wraps negative turns, so a quarter turn clockwise, -0.25,
    // becomes 0.75.
    const double k = (std::atan2(up, dx) - a) / (2 * pi);
    return k - std::floor(k);
}

// A gradient's angle means what the file means by it, for every kind: a
// 90° ramp runs bottom to top, a 30° one turns up to the right, an angle
// gradient sweeps counter-clockwise. Each is drawn as the file's geometry
// gives it.
TEST(PSDFillLayers, GradientAnglesAreReadInTheFilesSense)
{
    struct Case {
        QStringView style;
        double angle;
        bool reverse = false;
    };
    const Case cases[] = {
        {u"Lnr ", 0},  {u"Lnr ", 30}, {u"Lnr ", 90}, {u"Lnr ", 270},        {u"Lnr ", 135, true},
        {u"Rflc", 30}, {u"Dmnd", 30}, {u"Angl", 30}, {u"Angl", -120, true},
    };
    // Not square, so that width and height taken for each other would show in the slanted cases.
    const QSize size(16, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style.toString().toStdString() << " " << c.angle
                                        << (c.reverse ? " reversed" : ""));
        Layer layer = fillLayer(QStringLiteral("gradient"),
                                {{QStringLiteral("GdFl"), angledGradientFill(c.style, c.angle, c.reverse)}});
        // The empty rectangle makes the fill cover the whole canvas, so pixel positions in the
        // drawing are also positions in the layer.
        layer.top = layer.left = layer.bottom = layer.right = 0;
        File file;
        file.width = size.width();
        file.height = size.height();
        file.layers = std::vector<Layer>{layer};
        const QByteArray bytes = build(file);
        const auto document = PSDDocumentBuilder::openDocument(bytes, QStringLiteral("angled.psd"));
        ASSERT_TRUE(document);
        ASSERT_EQ(document->layers.size(), 1u);
        ASSERT_TRUE(document->layers.front().isGradientFillLayer());
        const QImage drawn = renderedImage(*document).bitmap.convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(drawn.size(), size);
        int off = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                double place = fileGradientPlace(c.style, c.angle, x, y, size);
                // An angle gradient's seam, where either side is right.
                if (c.style == u"Angl" && (place < 0.04 || place > 0.96))
                    continue;
                // Reversal swaps the ends of the ramp, not its direction of measure, so it is
                // applied after the place is known. The band skipped around the seam is the same
                // at both ends and suits either case.
                if (c.reverse)
                    place = 1 - place;
                // The gradient runs from opaque to clear: a pixel a quarter of the way along
                // should have an alpha of about 191. Six levels of difference are allowed for
                // sampling and rounding.
                const double expected = 255 * (1 - place);
                if (std::abs(qAlpha(drawn.pixel(x, y)) - expected) > 6)
                    ++off;
            }
        }
        EXPECT_EQ(off, 0) << "pixels off the file's gradient";
        EXPECT_FALSE(reports(bytes, ImageEditorPSDCompatibilityIssueKind::fillLayerRasterized));
    }
}

// Our gradients are written in the file's sense and read back as they were.
TEST(PSDFillLayers, GradientAnglesAreWrittenInTheFilesSenseAndReadBack)
{
    for (const auto style : {ImageEditorGradientFillStyle::linear, ImageEditorGradientFillStyle::reflected,
                             ImageEditorGradientFillStyle::angle, ImageEditorGradientFillStyle::diamond}) {
        for (const double angle : {0.0, 30.0, 90.0, -150.0, 180.0}) {
            SCOPED_TRACE(testing::Message() << int(style) << " at " << angle);
            ImageEditorGradientFillContent gradient;
            gradient.preset = ImageEditorGradientFillPreset::custom;
            gradient.style = style;
            gradient.angle = angle;
            const QByteArray block = PSDDescriptors::gradientFillDescriptor(gradient, std::nullopt);
            const auto descriptor = PSDDescriptors::readVersionedDescriptor(block);
            ASSERT_TRUE(descriptor);
            const auto written = PSDDescriptors::numberAt(*descriptor, "Angl");
            ASSERT_TRUE(written);
            // The written angle is the negative of ours, give or take full turns. The remainder
            // accepts both forms of a half turn: for 180, either -180 or 180 in the file passes.
            EXPECT_NEAR(std::remainder(*written + angle, 360), 0, 1e-9) << "turned the file's way";
            const auto* reverse = PSDDescriptors::find(*descriptor, "Rvrs");
            ASSERT_TRUE(reverse && reverse->boolean());
            // Turning the angle round is enough for the other styles, but a sweep also has a
            // direction, so the angle style alone is written with the reversal set.
            EXPECT_EQ(*reverse->boolean(), style == ImageEditorGradientFillStyle::angle)
                << "an angle gradient sweeps the file's way";
            const auto read = PSDFillDescriptors::readGradientFill(block);
            ASSERT_TRUE(read);
            // Compared with the normalized angle, since one direction can be given by several
            // numbers. The reversal written for the file's sake must be gone again after reading,
            // or a second save would start from a different gradient.
            EXPECT_EQ(read->content.angle, normalized(gradient).angle);
            EXPECT_FALSE(read->content.reverse);
        }
    }
}

// A fill or stroke paint the shape model cannot hold, or the reader cannot
// follow, opens as the file's pixels, and the report says so; nothing
// stands in with another paint.
TEST(PSDFillLayers, PaintsBeyondTheShapeModelOpenAsTheFilesPixelsAndAreReported)
{
    using namespace PSDDescriptors;
    const QByteArray solid = solidColorDescriptor(1, 1, 1);
    const QByteArray mask = rectangleMask(0, 0.25, 0.25, 0.75, 0.75);
    // A stroke whose content is a gradient, written item by item. It is enabled and fully opaque,
    // so its paint is the only thing the shape cannot hold.
    QByteArray gradientStroke;
    appendVersionedDescriptor(
        gradientStroke, u"strokeStyle",
        {item(u"strokeEnabled", u"bool", booleanValue(true)),
         item(u"strokeStyleLineWidth", u"UntF", unitFloatValue(u"#Pxl", 2)),
         item(u"strokeStyleOpacity", u"UntF", unitFloatValue(u"#Prc", 100)),
         item(u"strokeStyleContent", u"Objc",
              descriptorObject(u"", u"gradientLayer",
                               gradientItems(u"Lnr ", {colorStop(red, 0), colorStop(darkRed, 4096)}, opaque)))});
    // A gradient that can be read, placed in the vscg block beside the unreadable GdFl one. It
    // must not be taken in place of that one, which is why the layer is expected to be neither a
    // shape nor a gradient.
    QByteArray standIn("GdFl");
    standIn.append(gradientFill(u"Rdl ", {colorStop(red, 0), colorStop(darkRed, 4096)}, opaque));
    // A book colour gives no colour of its own to read.
    const QByteArray book = descriptorObject(
        u"", u"BkCl",
        {item(u"Bk  ", u"TEXT", textValue(u"A colour book")), item(u"Nm  ", u"TEXT", textValue(u"A colour"))});
    const QByteArray unreadable = gradientFill(u"Rdl ", {colorStop(red, 0), colorStop(book, 4096)}, opaque);

    // Unlike the white and the reds of the paints, so a pixel of this colour can only have come
    // from the layer's channels.
    const QColor filePixels(40, 200, 90);
    // A 16 x 8 file of `layer` alone.
    const auto fileOf = [](const Layer& layer) {
        File file;
        file.width = 16;
        file.height = 8;
        file.layers = std::vector<Layer>{layer};
        return build(file);
    };
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        ImageEditorPSDCompatibilityIssueKind reported;
    };
    const Case cases[] = {
        {"gradient stroke",
         {{QStringLiteral("SoCo"), solid}, {QStringLiteral("vmsk"), mask}, {QStringLiteral("vstk"), gradientStroke}},
         ImageEditorPSDCompatibilityIssueKind::vectorRasterized},
        {"unreadable gradient fill beside vector content",
         {{QStringLiteral("vscg"), standIn}, {QStringLiteral("GdFl"), unreadable}, {QStringLiteral("vmsk"), mask}},
         ImageEditorPSDCompatibilityIssueKind::fillLayerRasterized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer layer = fillLayer(QStringLiteral("shape"), c.blocks);
        givePixels(layer, filePixels);
        const QByteArray bytes = fileOf(layer);
        const auto document = PSDDocumentBuilder::openDocument(bytes, QStringLiteral("paints.psd"));
        ASSERT_TRUE(document);
        ASSERT_EQ(document->layers.size(), 1u);
        const ImageEditorLayer& opened = document->layers.front();
        EXPECT_FALSE(opened.shapeContent());
        EXPECT_FALSE(opened.isGradientFillLayer());
        // The position is inside the layer's own 8 × 4 bitmap, not on the canvas.
        EXPECT_EQ(opened.image.bitmap.pixelColor(3, 1), filePixels);
        EXPECT_TRUE(reports(bytes, c.reported));
    }

    // Without pixels to open, the shape stays, its stroke in the colour its
    // gradient starts with, and the report says that.
    Layer empty = fillLayer(QStringLiteral("shape"), cases[0].blocks);
    empty.top = empty.left = empty.bottom = empty.right = 0;
    empty.channels = {{-1, {}}, {0, {}}, {1, {}}, {2, {}}};
    const QByteArray bytes = fileOf(empty);
    const auto document = PSDDocumentBuilder::openDocument(bytes, QStringLiteral("paints.psd"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->layers.size(), 1u);
    const auto shape = document->layers.front().shapeContent();
    ASSERT_TRUE(shape);
    // The stroke's gradient runs from red to dark red, so its first stop gives the plain colour,
    // 255 read as 1. The loss is reported as a simplified stroke here and not as a rasterized
    // vector, because the shape itself survives.
    EXPECT_EQ(shape->strokeColor, (RGBAColor{1, 0, 0, 1}));
    EXPECT_TRUE(reports(bytes, ImageEditorPSDCompatibilityIssueKind::strokePaintSimplified));
}

} // namespace
} // namespace nilt
