// The SVG writer's texts: numbers, colours, escaping, the layer tree, shapes,
// gradients, markers and text.
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "formats/svg/ImageEditorSVGWriter.h"
#include "platform/AttributedString.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using namespace ImageEditorSVGWriter;

// A shape layer whose image is `imageSize` and whose frame is `frame`.
ImageEditorLayer shapeLayer(const ImageEditorShapeContent& content, const QRectF& frame, QSizeF imageSize)
{
    // The layer is made at the image's size and only then given its frame, so the two can differ.
    // Their ratio is the scale the writer has to apply: a 100 × 100 image in a 10 × 100 frame is
    // squeezed to a tenth across.
    ImageEditorLayer layer = ImageEditorLayer::shape(QStringLiteral("Shape"), content, QRectF(QPointF(), imageSize));
    layer.frame = frame;
    return layer;
}

ImageEditorShapeContent path(std::vector<ImageEditorPathAnchor> anchors, bool closed)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.pathAnchors = std::move(anchors);
    content.isPathClosed = closed;
    return content;
}

ImageEditorTextContent text(const QString& value)
{
    ImageEditorTextContent content;
    content.text = value;
    content.fontSize = 20;
    content.fontFamilyName = QStringLiteral("DejaVu Sans");
    return content;
}

ImageEditorLayer textLayer(const ImageEditorTextContent& content)
{
    // The 200 × 100 size matters to the callers, which pass the same size to layoutRect to work
    // out the positions they expect.
    return ImageEditorLayer::textLayer(QStringLiteral("Text"), content, QSizeF(200, 100));
}

// Every element's attributes by element name, in document order; fails the
// test when the text is not well-formed XML.
std::vector<std::pair<QString, QXmlStreamAttributes>> elements(const QString& xml)
{
    std::vector<std::pair<QString, QXmlStreamAttributes>> found;
    // A fragment may have several top-level elements, such as a defs block followed by a rect,
    // which XML allows only inside a single root.
    QXmlStreamReader reader(QStringLiteral("<root xmlns:x=\"x\">") + xml + QStringLiteral("</root>"));
    reader.readNextStartElement(); // the wrapper
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            found.emplace_back(reader.name().toString(), reader.attributes());
    }
    // atEnd() also turns true on a parse error, so the loop stops at malformed text and the error
    // is reported here. The elements found before it are still returned.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml.toStdString();
    return found;
}

// Returns the attribute of the first element with that name, so a later element of the same name
// has to be looked up through elements(). An element without the attribute gives an empty string,
// while a missing element gives the marker text below.
QString attributeOf(const QString& xml, const QString& element, const char* name)
{
    for (const auto& [tag, attributes] : elements(xml)) {
        if (tag == element)
            return attributes.value(QLatin1String(name)).toString();
    }
    return QStringLiteral("<missing>");
}

TEST(SVGWriterFormatting, NumbersColoursAndEscaping)
{
    // Whole numbers are written bare and others with three decimals. A value that rounds to zero
    // loses its decimals but keeps its sign, hence "-0". NaN and infinity become "0", since
    // neither is a number an SVG attribute can hold.
    const struct {
        double value;
        const char* text;
    } numbers[] = {{2, "2"},
                   {2.25, "2.250"},
                   {12.5, "12.500"},
                   {0.0001, "0"},
                   {-0.0001, "-0"},
                   {1440, "1440"},
                   {-3.1415, "-3.142"},
                   {std::numeric_limits<double>::quiet_NaN(), "0"},
                   {std::numeric_limits<double>::infinity(), "0"}};
    for (const auto& c : numbers)
        EXPECT_EQ(svgNumber(c.value), QLatin1String(c.text)) << c.value;

    // 0.5 × 255 is 127.5, which rounds up to 128, or 80 in hex. Alpha is not part of the colour
    // text but comes back beside it, for the caller to write as an opacity.
    EXPECT_EQ(svgColor({1, 0.5, 0, 0.25}), std::pair(QStringLiteral("#FF8000"), 0.25));
    // 0.0627 × 255 is just under 16, so green is 10 in hex, and the zero red component still takes
    // two digits.
    EXPECT_EQ(svgColor({0, 0.0627, 1, 1}).first, QStringLiteral("#0010FF"));
    // Out-of-range components stay a valid colour text.
    EXPECT_EQ(svgColor({2, -1, 0, 1}).first, QStringLiteral("#FF0000"));

    // An attribute value may stand in either kind of quotes, so both are escaped; in element text
    // they are harmless and stay as they are.
    EXPECT_EQ(svgAttributeEscaped(QStringLiteral("a&b<c>\"d'")), QStringLiteral("a&amp;b&lt;c&gt;&quot;d&apos;"));
    EXPECT_EQ(svgTextEscaped(QStringLiteral("a&b<c>\"d'")), QStringLiteral("a&amp;b&lt;c&gt;\"d'"));
    // Characters XML cannot carry are dropped rather than breaking the file.
    EXPECT_EQ(svgTextEscaped(QStringLiteral("a\x01"
                                            "b\tc")),
              QStringLiteral("ab\tc"));
    // 0xD800 is half of a surrogate pair and no character by itself, so it is dropped. The emoji
    // below is stored as a complete pair and must survive, which rules out dropping every
    // surrogate.
    EXPECT_EQ(svgAttributeEscaped(QString(QChar(0xD800)) + u'x'), QStringLiteral("x"));
    EXPECT_EQ(svgTextEscaped(QStringLiteral("😀")), QStringLiteral("😀"));
}

TEST(SVGWriterDocument, RootRectAndEmptyBody)
{
    ImageEditorDocument document;
    // No layers and no groups is not a failure: the root element is still written, with an empty
    // body.
    const auto empty = svgDocumentData(document, {}, {}, QRectF(0, 0, 1440, 900));
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1440\" height=\"900\" "
                                 "viewBox=\"0 0 1440 900\">\n\n</svg>"));
    // A negative width is turned round first: starting at 10 and running 4 to the left is the
    // rectangle from 6 that is 4 wide.
    const auto standardized = svgDocumentData(document, {}, {}, QRectF(10, 5, -4, 2.5));
    ASSERT_TRUE(standardized);
    EXPECT_TRUE(standardized->contains("viewBox=\"6 5 4 2.500\""));
    // A rectangle without area, or with a coordinate that is not finite, gives no data at all
    // instead of a root element with a meaningless viewBox.
    const double inf = std::numeric_limits<double>::infinity();
    for (const QRectF& bad :
         {QRectF(0, 0, 0, 10), QRectF(0, 0, 10, 0), QRectF(inf, 0, 10, 10), QRectF(0, std::nan(""), 10, 10)})
        EXPECT_FALSE(svgDocumentData(document, {}, {}, bad)) << bad.x() << " " << bad.width();
}

// A shape at 0.5 in a pass-through group at 0.5 in a normal group at 0.8:
// the pass-through opacity is pushed into the shape, the normal group keeps
// its own as an isolated unit. Names are user text and come out escaped.
TEST(SVGWriterDocument, GroupsPushPassThroughOpacityDownAndEscapeNames)
{
    ImageEditorDocument document;
    ImageEditorLayer outer = ImageEditorLayer::group(QStringLiteral("Outer <&>"), QSizeF(100, 100));
    outer.blendMode = ImageEditorBlendMode::normal;
    outer.opacity = 0.8;
    ImageEditorLayer inner = ImageEditorLayer::group(QStringLiteral("Inner"), QSizeF(100, 100));
    inner.blendMode = ImageEditorBlendMode::passThrough;
    inner.opacity = 0.5;
    inner.groupID = outer.id;
    ImageEditorShapeContent rect;
    rect.fillColor = {1, 0, 0, 1};
    ImageEditorLayer shape = shapeLayer(rect, QRectF(0, 0, 10, 10), QSizeF(10, 10));
    shape.name = QStringLiteral("\"><script>alert('x')</script>");
    // The shape's written opacity should be 0.5 × 0.5 = 0.25: its own times that of the
    // pass-through group. The outer 0.8 must not be multiplied in, because the outer group's
    // element already applies it to everything inside.
    shape.opacity = 0.5;
    shape.groupID = inner.id;
    ImageEditorLayer stray = shapeLayer(rect, QRectF(0, 0, 10, 10), QSizeF(10, 10));
    stray.groupID = QUuid::createUuid(); // a group that is not in the set
    document.layers = {outer, inner, shape, stray};

    // The layers and the groups to write are passed separately; the document supplies the tree
    // that links them.
    const auto data = svgDocumentData(document, {shape, stray}, {outer.id, inner.id}, QRectF(0, 0, 100, 100));
    ASSERT_TRUE(data);
    const QString svg = QString::fromUtf8(*data);
    QXmlStreamReader reader(svg);
    std::vector<QXmlStreamAttributes> groups;
    QStringList titles;
    QString rectOpacity;
    // readElementText() moves the reader to the end of the title, so the loop goes on with the
    // element after it. The three kinds are collected in document order, which the indexes below
    // rely on: outer group, inner group, shape.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"g")
            groups.push_back(reader.attributes());
        else if (reader.name() == u"title")
            titles.append(reader.readElementText());
        else if (reader.name() == u"rect")
            rectOpacity = reader.attributes().value(QLatin1String("fill-opacity")).toString();
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    ASSERT_EQ(groups.size(), 3U); // the stray layer is not written
    // The reader undoes the escaping, so getting the original name back shows that it was escaped
    // once and not twice.
    EXPECT_EQ(groups[0].value(QLatin1String("data-name")), QStringLiteral("Outer <&>"));
    EXPECT_EQ(groups[0].value(QLatin1String("opacity")), QStringLiteral("0.800"));
    EXPECT_EQ(groups[0].value(QLatin1String("style")), QStringLiteral("isolation:isolate"));
    // The pass-through group records its mode and opacity only in data attributes. A real opacity
    // attribute would fade the shape a second time, on top of the 0.25 already written on it.
    EXPECT_EQ(groups[1].value(QLatin1String("data-nilt-blend-mode")), QStringLiteral("passThrough"));
    EXPECT_EQ(groups[1].value(QLatin1String("data-nilt-opacity")), QStringLiteral("0.500"));
    EXPECT_FALSE(groups[1].hasAttribute(QLatin1String("opacity")));
    EXPECT_EQ(groups[2].value(QLatin1String("data-name")), shape.name);
    // The id is the layer's UUID in upper case without braces, behind a fixed prefix, so it starts
    // with a letter whatever the UUID begins with.
    EXPECT_EQ(groups[2].value(QLatin1String("id")),
              QStringLiteral("nilt-layer-") + shape.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(groups[2].value(QLatin1String("data-nilt-layer-kind")), QStringLiteral("shape"));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Outer <&>"), QStringLiteral("Inner"), shape.name}));
    // The shape's own group fades it as a whole; its paint keeps the fill's
    // own opacity.
    EXPECT_EQ(groups[2].value(QLatin1String("opacity")), QStringLiteral("0.250"));
    EXPECT_EQ(rectOpacity, QStringLiteral("1"));
    // Both the name attribute and the title hold the hostile name, so this one search covers the
    // two places where it could open an element.
    EXPECT_FALSE(svg.contains(QStringLiteral("<script")));

    // A normal group below a pass-through group takes the outer opacity too.
    outer.blendMode = ImageEditorBlendMode::passThrough;
    // Here the expected opacity is 0.5 × 0.8 = 0.4. Only the inner group is handed to the call, so
    // the outer factor has to be found through the document, which is why its layers are set again
    // after the change.
    outer.opacity = 0.5;
    inner.blendMode = ImageEditorBlendMode::normal;
    inner.opacity = 0.8;
    document.layers = {outer, inner, shape};
    const QString nested = svgGroupElement(document, {}, inner);
    EXPECT_EQ(attributeOf(nested, QStringLiteral("g"), "opacity"), QStringLiteral("0.400"));
}

TEST(SVGWriterDocument, AGroupCycleEndsTheWalk)
{
    ImageEditorDocument document;
    ImageEditorLayer a = ImageEditorLayer::group(QStringLiteral("A"), QSizeF(10, 10));
    ImageEditorLayer b = ImageEditorLayer::group(QStringLiteral("B"), QSizeF(10, 10));
    // Each group names the other as its parent, so following parents upwards from the shape never
    // reaches a layer without one.
    a.groupID = b.id;
    b.groupID = a.id;
    ImageEditorLayer shape = shapeLayer({}, QRectF(0, 0, 10, 10), QSizeF(10, 10));
    shape.groupID = a.id;
    document.layers = {a, b, shape};
    // Neither group is at the top, so nothing is reachable and nothing loops.
    const auto data = svgDocumentData(document, {shape}, {a.id, b.id}, QRectF(0, 0, 10, 10));
    // The cycle does not fail the export: a valid document comes back, just without the shape and
    // the two groups.
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->contains("<g"));
}

TEST(SVGWriterShapes, RectangleEllipseAndRoundedRectangle)
{
    ImageEditorShapeContent rect;
    rect.strokeWidth = 4;
    rect.strokeOpacity = 1;
    // Image and frame have the same size here, so nothing is scaled and the numbers in the element
    // can be read straight from the frame.
    const QString plain = svgShapeElement(rect, shapeLayer(rect, QRectF(10, 20, 100, 50), QSizeF(100, 50)));
    // The default position is inside: the outline is the frame, the stroke
    // twice the width clipped to it.
    EXPECT_TRUE(plain.contains(QStringLiteral("<rect x=\"10\" y=\"20\" width=\"100\" height=\"50\" fill=\"#000000\"")))
        << plain.toStdString();
    // A stroke is drawn half on each side of its outline. Writing 8 for a width of 4 puts 4
    // inside, and the clip removes the 4 outside.
    EXPECT_TRUE(plain.contains(QStringLiteral("stroke-width=\"8\"")));
    EXPECT_TRUE(plain.contains(QStringLiteral("<clipPath id=\"nilt-stroke-clip-")));
    EXPECT_FALSE(plain.contains(QStringLiteral("fill-rule")));

    // Smoothing alone keeps the plain rect.
    rect.cornerSmoothing = 0.6;
    // Smoothing shapes the rounding of a corner, so with no radius set it has nothing to act on
    // and no path is needed.
    const QString smoothed = svgShapeElement(rect, shapeLayer(rect, QRectF(0, 0, 100, 50), QSizeF(100, 50)));
    EXPECT_TRUE(smoothed.contains(u"<rect") && !smoothed.contains(u"<path"));

    // A radius above half the inset side is written clamped.
    rect.cornerRadii = ImageEditorRectangleCornerRadii{100, 0, 0, 0};
    rect.cornerSmoothing = 0;
    const QString rounded = svgShapeElement(rect, shapeLayer(rect, QRectF(0, 0, 100, 50), QSizeF(100, 50)));
    // The frame is 50 high, so the radius of 100 is cut to 25. The attribute lists all four
    // corners, including the zero ones.
    EXPECT_EQ(attributeOf(rounded, QStringLiteral("path"), "data-nilt-corner-radii"), QStringLiteral("25 0 0 0"));
    const QString d = attributeOf(rounded, QStringLiteral("path"), "d");
    // A rect element cannot round its corners one by one, so the outline is written as a closed
    // path with cubic curves.
    EXPECT_TRUE(d.startsWith(u"M ") && d.endsWith(u" Z") && d.contains(u" C ")) << d.toStdString();

    // A centred stroke insets the outline by half its width in image space,
    // which a squeezed frame squeezes along.
    ImageEditorShapeContent ellipse;
    ellipse.kind = ImageEditorShapeKind::ellipse;
    ellipse.strokeWidth = 20;
    ellipse.strokeOpacity = 1;
    ellipse.strokePosition = ImageEditorStrokePosition::center;
    // Half the stroke is 10, which leaves radii of 40 in the 100 × 100 image. The frame is a tenth
    // as wide and equally high, so rx becomes 4 and ry stays 40. The stroke width is written
    // unscaled as 20.
    const QString oval = svgShapeElement(ellipse, shapeLayer(ellipse, QRectF(0, 0, 10, 100), QSizeF(100, 100)));
    EXPECT_EQ(attributeOf(oval, QStringLiteral("ellipse"), "rx"), QStringLiteral("4"));
    EXPECT_EQ(attributeOf(oval, QStringLiteral("ellipse"), "ry"), QStringLiteral("40"));
    EXPECT_EQ(attributeOf(oval, QStringLiteral("ellipse"), "cx"), QStringLiteral("5"));
    EXPECT_EQ(attributeOf(oval, QStringLiteral("ellipse"), "stroke-width"), QStringLiteral("20"));
    // A centred stroke is what SVG draws by itself, so it needs neither a doubled width nor a
    // clip.
    EXPECT_FALSE(oval.contains(u"clip-path"));

    // An invisible stroke takes no room, so the rectangle keeps its size.
    ImageEditorShapeContent unstroked;
    unstroked.strokeWidth = 6;
    unstroked.strokePosition = ImageEditorStrokePosition::center;
    // strokeOpacity is left at its default here, which is what makes the stroke invisible despite
    // its width of 6.
    const QString whole = svgShapeElement(unstroked, shapeLayer(unstroked, QRectF(10, 20, 100, 50), QSizeF(100, 50)));
    EXPECT_TRUE(whole.startsWith(QStringLiteral("<rect x=\"10\" y=\"20\" width=\"100\" height=\"50\"")))
        << whole.toStdString();

    // An outside stroke: the fill alone on the outline, then the doubled
    // stroke masked off the outline's inside.
    ImageEditorShapeContent outside = unstroked;
    outside.strokeOpacity = 1;
    outside.strokePosition = ImageEditorStrokePosition::outside;
    // The outline moves in by the full width of 6 on each side, so that the stroke outside it ends
    // at the frame: x is 10 + 6 = 16, the width 100 - 12 = 88 and the height 50 - 12 = 38.
    const QString ring = svgShapeElement(outside, shapeLayer(outside, QRectF(10, 20, 100, 50), QSizeF(100, 50)));
    EXPECT_TRUE(ring.contains(QStringLiteral(
        "<rect x=\"16\" y=\"26\" width=\"88\" height=\"38\" fill=\"#000000\" fill-opacity=\"1\" stroke=\"none\"")))
        << ring.toStdString();
    // The doubled width of 12 reaches 6 to each side; the mask takes away the inner 6, which would
    // otherwise cover the fill.
    EXPECT_TRUE(
        ring.contains(QStringLiteral("fill=\"none\" stroke=\"#000000\" stroke-opacity=\"1\" stroke-width=\"12\"")));
    EXPECT_TRUE(ring.contains(u"mask=\"url(#nilt-stroke-mask-"));
}

TEST(SVGWriterShapes, PathDataAndMarkers)
{
    const ImageEditorPathAnchor a{QPointF(0, 0), std::nullopt, std::nullopt};
    const ImageEditorPathAnchor b{QPointF(10, 0), std::nullopt, std::nullopt};
    const ImageEditorPathAnchor c{QPointF(10, 10), std::nullopt, std::nullopt};
    const ImageEditorPathAnchor curved{QPointF(0, 0), QPointF(0, 5), std::nullopt};
    // Two anchors marked closed get no Z, while three do. A straight closing edge is left to the
    // Z, but a curved one is written out: the last anchor has no out control, so its own point
    // (10, 10) stands in, followed by the first anchor's in control (0, 5). No anchors give an
    // empty d on an element that is still written.
    const struct {
        std::vector<ImageEditorPathAnchor> anchors;
        bool closed;
        const char* d;
    } cases[] = {
        {{a, b}, true, "M 0 0 L 10 0"},
        {{a, b, c}, true, "M 0 0 L 10 0 L 10 10 Z"},
        {{curved, b, c}, true, "M 0 0 L 10 0 L 10 10 C 10 10 0 5 0 0 Z"},
        {{a, b, c}, false, "M 0 0 L 10 0 L 10 10"},
        {{}, true, ""},
    };
    for (const auto& t : cases) {
        const ImageEditorShapeContent content = path(t.anchors, t.closed);
        const QString element = svgShapeElement(content, shapeLayer(content, QRectF(0, 0, 10, 10), QSizeF(10, 10)));
        EXPECT_EQ(attributeOf(element, QStringLiteral("path"), "d"), QLatin1String(t.d)) << t.d;
        EXPECT_EQ(attributeOf(element, QStringLiteral("path"), "fill-rule"), QStringLiteral("evenodd"));
    }

    // An open path with a start decoration: one marker and "marker-start".
    ImageEditorShapeContent open = path({a, b, c}, false);
    open.strokeWidth = 1;
    open.strokeOpacity = 1;
    open.strokeStartDecoration = ImageEditorStrokeDecoration::filledArrow;
    const ImageEditorLayer layer = shapeLayer(open, QRectF(0, 0, 10, 10), QSizeF(10, 10));
    const QString withStart = svgShapeElement(open, layer);
    EXPECT_TRUE(withStart.startsWith(u"<defs>\n<marker"));
    EXPECT_EQ(withStart.count(QStringLiteral("<marker ")), 1);
    EXPECT_EQ(attributeOf(withStart, QStringLiteral("marker"), "markerWidth"), QStringLiteral("12"));
    EXPECT_EQ(attributeOf(withStart, QStringLiteral("marker"), "markerHeight"), QStringLiteral("6"));
    // This value turns the marker round at the start of a path, so the same arrow drawing can
    // serve either end.
    EXPECT_EQ(attributeOf(withStart, QStringLiteral("marker"), "orient"), QStringLiteral("auto-start-reverse"));
    const QString compact = layer.id.toString(QUuid::WithoutBraces).toUpper().remove(u'-');
    // The shape's element is the last path, after the marker's own.
    const QXmlStreamAttributes element = elements(withStart).back().second;
    // The reference uses the layer's UUID without hyphens, which keeps marker ids of different
    // layers apart within one file.
    EXPECT_EQ(element.value(QLatin1String("marker-start")), QStringLiteral("url(#nilt-marker-start-") + compact + u')');
    EXPECT_FALSE(withStart.contains(QStringLiteral("marker-end")));
    EXPECT_EQ(element.value(QLatin1String("fill")), QStringLiteral("none"));

    // Both decorations: two markers in one defs block; a closed path: none.
    open.strokeEndDecoration = ImageEditorStrokeDecoration::filledCircle;
    // The layer still holds the content it was made with. The changed copy passed as the first
    // argument is the one that decides which markers are written.
    EXPECT_EQ(svgShapeElement(open, layer).count(QStringLiteral("<marker ")), 2);
    open.isPathClosed = true;
    EXPECT_FALSE(svgShapeElement(open, layer).contains(QStringLiteral("<marker")));
}

TEST(SVGWriterGradients, StopsReflectionAndRefusals)
{
    ImageEditorShapeContent content;
    ImageEditorGradientFillContent gradient;
    gradient.colorStops = std::vector{ImageEditorGradientColorStop::fromColor(0, RGBAColor::black(), 0.25),
                                      ImageEditorGradientColorStop::fromColor(1, RGBAColor::white())};
    content.fillGradient = gradient;
    const ImageEditorLayer layer = shapeLayer(content, QRectF(0, 0, 200, 100), QSizeF(200, 100));

    // The line spans the 200 wide layer shifted by half a pixel, from -0.5 to 199.5, and y is the
    // middle, 50, less the same half pixel.
    const auto linear = svgFillGradient(content.sanitized(QSizeF(200, 100)), layer);
    ASSERT_TRUE(linear);
    EXPECT_EQ(attributeOf(linear->first, QStringLiteral("linearGradient"), "x1"), QStringLiteral("-0.500"));
    EXPECT_EQ(attributeOf(linear->first, QStringLiteral("linearGradient"), "x2"), QStringLiteral("199.500"));
    EXPECT_EQ(attributeOf(linear->first, QStringLiteral("linearGradient"), "y1"), QStringLiteral("49.500"));
    // The bent midpoint adds the even mix at 0.25.
    EXPECT_EQ(linear->first.count(QStringLiteral("<stop ")), 3);
    // Halfway between black and white is 127.5, which rounds to 128, or 80 in hex. The midpoint of
    // 0.25 moves that mix from the centre to a quarter of the way, which takes a stop of its own.
    EXPECT_TRUE(linear->first.contains(QStringLiteral("offset=\"0.250\" stop-color=\"#808080\"")));
    // The shape refers to it and ignores its fill colour's alpha.
    content.fillColor = {0, 0, 0, 0.5};
    const QString element = svgShapeElement(content, layer);
    EXPECT_TRUE(element.startsWith(u"<defs>\n<linearGradient"));
    // The gradient was built by an earlier, separate call, so equal references also show that its
    // id is the same each time for one layer.
    EXPECT_EQ(attributeOf(element, QStringLiteral("rect"), "fill"), linear->second);
    EXPECT_EQ(attributeOf(element, QStringLiteral("rect"), "fill-opacity"), QStringLiteral("1"));

    // Reflected: the ramp mirrored about its middle.
    gradient.colorStops = std::vector{ImageEditorGradientColorStop::fromColor(0, RGBAColor::black()),
                                      ImageEditorGradientColorStop::fromColor(1, RGBAColor::white())};
    gradient.style = ImageEditorGradientFillStyle::reflected;
    content.fillGradient = gradient;
    const auto reflected = svgFillGradient(content, layer);
    ASSERT_TRUE(reflected);
    const auto stops = elements(reflected->first);
    // One gradient element and three stops: mirroring two stops would give four, but the two that
    // meet in the middle are written as one. The ramp's end colour, white, therefore stands at
    // both 0 and 1, and its start lies at 0.5.
    ASSERT_EQ(stops.size(), 4U);
    EXPECT_EQ(stops[1].second.value(QLatin1String("offset")), QStringLiteral("0"));
    EXPECT_EQ(stops[1].second.value(QLatin1String("stop-color")), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(stops[2].second.value(QLatin1String("offset")), QStringLiteral("0.500"));
    EXPECT_EQ(stops[3].second.value(QLatin1String("offset")), QStringLiteral("1"));

    // Reversed black-to-white is written white-to-black.
    gradient.style = ImageEditorGradientFillStyle::radial;
    // Without the reversal the first stop would be black. On this 1 × 1 layer the radius is
    // written as 1.
    gradient.reverse = true;
    content.fillGradient = gradient;
    const auto reversed = svgFillGradient(content, shapeLayer(content, QRectF(0, 0, 1, 1), QSizeF(1, 1)));
    ASSERT_TRUE(reversed);
    EXPECT_EQ(attributeOf(reversed->first, QStringLiteral("radialGradient"), "r"), QStringLiteral("1"));
    EXPECT_EQ(attributeOf(reversed->first, QStringLiteral("stop"), "stop-color"), QStringLiteral("#FFFFFF"));

    // SVG has only linear and radial gradients, so these two styles give no result instead of an
    // approximation.
    for (const auto style : {ImageEditorGradientFillStyle::angle, ImageEditorGradientFillStyle::diamond}) {
        gradient.style = style;
        content.fillGradient = gradient;
        EXPECT_FALSE(svgFillGradient(content, layer));
    }
    // The style goes back to linear, which was accepted above, so that dither is the one reason
    // left for the refusal.
    gradient.style = ImageEditorGradientFillStyle::linear;
    gradient.dither = true;
    content.fillGradient = gradient;
    EXPECT_FALSE(svgFillGradient(content, layer));
    EXPECT_FALSE(svgFillGradient(path({}, false), layer)); // an open path never gets one
}

TEST(SVGWriterText, LinesIndentsSmallCapsAndEscaping)
{
    ImageEditorTextContent content = text(QStringLiteral("one\ntwo\nthree"));
    content.lineSpacing = 4;
    content.paragraphSpacing = -5;
    content.leftIndent = 10;
    content.firstLineIndent = -20;
    ImageEditorLayer layer = textLayer(content);
    layer.opacity = 0.5;
    content.color = {0, 0, 0, 0.5};
    const QString three = svgTextElement(content, layer);
    const auto spans = elements(three);
    // The text element comes first, followed by one tspan for each of the three lines.
    ASSERT_EQ(spans.size(), 4U);
    // Layer opacity 0.5 times colour alpha 0.5 gives 0.25: unlike a shape's paint, the text's fill
    // takes in the layer's opacity.
    EXPECT_EQ(spans[0].second.value(QLatin1String("fill-opacity")), QStringLiteral("0.250"));
    EXPECT_EQ(spans[0].second.value(QLatin1String("font-family")), QStringLiteral("DejaVu Sans"));
    const QRectF layout = content.layoutRect(QSizeF(200, 100));
    // Lines advance as the text layout stacks them: the height two lines
    // take less the height of one.
    const auto stacked = [](const ImageEditorTextContent& c, const QString& lines) {
        // Measuring with the content's own attributes makes the expected advance follow whichever
        // font is really used, so no font-dependent number is fixed here.
        return AttributedString(lines, c.attributes()).size().height();
    };
    const QString advance =
        svgNumber(stacked(content, QStringLiteral("one\ntwo")) - stacked(content, QStringLiteral("one")));
    // The advance must exceed the font size plus the line spacing of 4, so the negative paragraph
    // spacing does not pull the lines together.
    EXPECT_GT(advance.toDouble(), 4 + content.fontSize);
    EXPECT_EQ(spans[1].second.value(QLatin1String("dy")), QStringLiteral("0"));
    // The indents add up to 10 - 20 = -10, which would start the line outside the block, so it is
    // held at the left edge. The next line takes the left indent of 10 alone.
    EXPECT_EQ(spans[1].second.value(QLatin1String("x")), svgNumber(layout.left()));
    EXPECT_EQ(spans[2].second.value(QLatin1String("dy")), advance);
    EXPECT_EQ(spans[2].second.value(QLatin1String("x")), svgNumber(layout.left() + 10));
    EXPECT_EQ(spans[3].second.value(QLatin1String("dy")), advance);

    content = text(QStringLiteral("a\r\nb"));
    content.alignment = ImageEditorTextAlignment::right;
    content.rightIndent = 3;
    const QString crlf = svgTextElement(content, textLayer(content));
    // CR and LF each end a line here, so there is an empty line between a and b. Its tspan still
    // carries a dy, without which b would move up by one line.
    EXPECT_EQ(crlf.count(QStringLiteral("<tspan")), 3);
    const QString lineHeight =
        svgNumber(stacked(content, QStringLiteral("a\nb")) - stacked(content, QStringLiteral("a")));
    EXPECT_TRUE(crlf.contains(QStringLiteral("dy=\"") + lineHeight + QStringLiteral("\"></tspan>")))
        << crlf.toStdString();
    EXPECT_EQ(attributeOf(crlf, QStringLiteral("text"), "text-anchor"), QStringLiteral("end"));
    // With the anchor at the end, x is where the line finishes: the right edge of the layout less
    // the right indent of 3.
    EXPECT_EQ(attributeOf(crlf, QStringLiteral("tspan"), "x"),
              svgNumber(content.layoutRect(QSizeF(200, 100)).right() - 3));

    content = text(QStringLiteral("Hi there"));
    content.textCase = ImageEditorTextCase::smallCaps;
    // Lowercase letters become capitals at 0.8 of the size, 20 × 0.8 = 16. Neighbouring small
    // letters share one tspan, while the real capital and the space stay at full size outside it.
    EXPECT_TRUE(
        svgTextElement(content, textLayer(content))
            .contains(QStringLiteral(">H<tspan font-size=\"16\">I</tspan> <tspan font-size=\"16\">THERE</tspan>")));
    // 5 × 0.8 would be 4, but small capitals are not written smaller than 6, even where that
    // exceeds the font size itself.
    content.fontSize = 5;
    EXPECT_TRUE(
        svgTextElement(content, textLayer(content)).contains(QStringLiteral("<tspan font-size=\"6\">I</tspan>")));

    content = text(QStringLiteral("<b>"));
    content.fontFamilyName = QStringLiteral("Evil\" onload=\"x");
    content.isUnderlined = true;
    content.isStruckThrough = true;
    const QString escaped = svgTextElement(content, textLayer(content));
    EXPECT_TRUE(escaped.contains(QStringLiteral(">&lt;b&gt;</tspan>")));
    // The whole name comes back as one attribute value, so its quote did not end the attribute and
    // start another.
    EXPECT_EQ(attributeOf(escaped, QStringLiteral("text"), "font-family"), content.fontFamilyName);
    EXPECT_EQ(attributeOf(escaped, QStringLiteral("text"), "text-decoration"),
              QStringLiteral("underline line-through"));

    // Empty text still counts as one line and gives a single empty tspan.
    EXPECT_TRUE(svgTextElement(text({}), textLayer(text({}))).contains(QStringLiteral("dy=\"0\"></tspan></text>")));
}

TEST(SVGWriterText, TurnedTextIsWrittenUprightAndTurnedByItsTransform)
{
    ImageEditorTextContent content = text(QStringLiteral("Hello wide text"));
    const QString upright = svgTextElement(content, textLayer(content));
    EXPECT_EQ(attributeOf(upright, QStringLiteral("text"), "transform"), QStringLiteral("matrix(1 0 0 1 0 0)"));

    content.quarterTurns = 1;
    // A quarter turn swaps the sides, so the layer is 100 × 200 for a block that is 200 × 100 when
    // upright.
    ImageEditorLayer layer = ImageEditorLayer::textLayer(QStringLiteral("Text"), content, QSizeF(100, 200));
    layer.frame = QRectF(10, 20, 100, 200);
    const QString turned = svgTextElement(content, layer);
    // The matrix sends (x, y) to (110 - y, 20 + x). The upright block's top left corner lands on
    // the frame's top right, (110, 20), and its bottom right corner (200, 100) on the frame's
    // bottom left, (10, 220).
    EXPECT_EQ(attributeOf(turned, QStringLiteral("text"), "transform"), QStringLiteral("matrix(0 1 -1 0 110 20)"));
    // Laid out as the upright 200 x 100 block, so the line is not wrapped.
    EXPECT_EQ(attributeOf(turned, QStringLiteral("tspan"), "x"), attributeOf(upright, QStringLiteral("tspan"), "x"));
    EXPECT_EQ(turned.count(QStringLiteral("<tspan")), 1);

    content.quarterTurns = 0;
    content.isMirrored = true;
    layer = textLayer(content);
    // Mirroring sends x to 200 - x; without the shift by the block's width the text would lie to
    // the left of its frame.
    EXPECT_EQ(attributeOf(svgTextElement(content, layer), QStringLiteral("text"), "transform"),
              QStringLiteral("matrix(-1 0 0 1 200 0)"));
}

} // namespace
} // namespace nilt
