#include "PSDTestFiles.h"

#include "formats/psd/PSDCompatibilityScan.h"
#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "formats/psd/PSDReader.h"
#include "formats/psd/PSDTextEngineData.h"
#include "render/ImageEditorDocumentCompositor.h"

#include "support/SourcePaths.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QTransform>

#include <bit>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

// Layer data in the forms other writers store it, where those differ from
// what this editor writes.
namespace nilt {
namespace {

using namespace test::psd;
using namespace PSDByteWriting;

QByteArray utf16(const QString& text)
{
    QByteArray out("(\xfe\xff", 3);
    for (const QChar unit : text) {
        out.append(char(unit.unicode() >> 8));
        out.append(char(unit.unicode() & 0xff));
    }
    return out + ")";
}

// Engine data as other writers lay it out: the paragraph run first, its
// properties holding a leading type and the auto leading factor; the style
// run naming the second font of a set that opens with the placeholder.
QByteArray foreignEngineData(const QByteArray& leading)
{
    return "\n\n<<\n\t/EngineDict\n\t<<\n\t\t/Editor\n\t\t<<\n\t\t\t/Text " + utf16(QStringLiteral("Hi\r"))
           + "\n\t\t>>\n\t\t/ParagraphRun\n\t\t<<\n\t\t\t/RunArray [ << /ParagraphSheet << /DefaultStyleSheet 0 "
             "/Properties << /Justification 2 /FirstLineIndent 0.0 /StartIndent 3.0 /EndIndent 1.0 /AutoLeading 1.25 "
             "/LeadingType 0 /Hanging false >> >> >> ]\n\t\t\t/RunLengthArray [ 3 ]\n\t\t>>\n"
             "\t\t/StyleRun\n\t\t<<\n\t\t\t/RunArray [ << /StyleSheet << /StyleSheetData << /Font 1 /FontSize 12.0 "
             "/FauxBold false "
           + leading
           + " /Tracking 50 /FillColor << /Type 1 /Values [ 1.0 0.0 0.5 1.0 ] >> >> >> >> ]\n\t\t\t/RunLengthArray [ 3 "
             "]\n\t\t>>\n\t>>\n\t/ResourceDict\n\t<<\n\t\t/FontSet [ << /Name "
           + utf16(QStringLiteral("AdobeInvisFont")) + " /Script 0 /FontType 0 >> << /Name "
           + utf16(QStringLiteral("Arial")) + " /Script 0 /FontType 1 >> ]\n\t>>\n>>";
}

// How a type tool block's four bounds are stored.
enum class BoundsForm { integers, floats };

// A type tool block as other writers end it: the plain text with its zero
// unit, and four 32-bit bounds (left, top, right, bottom) after the warp,
// integers from most writers and floats from some.
QByteArray foreignTypeTool(const QByteArray& engineData, QPointF origin, QRect bounds,
                           BoundsForm form = BoundsForm::integers, const QString& text = QStringLiteral("Hi"),
                           const QTransform& turn = QTransform())
{
    QByteArray out;
    appendUInt16(out, 1);
    for (const double value : {turn.m11(), turn.m12(), turn.m21(), turn.m22(), origin.x(), origin.y()})
        appendDouble(out, value);
    appendUInt16(out, 50);
    PSDDescriptors::appendVersionedDescriptor(
        out, u"TxLr",
        {PSDDescriptors::item(u"Txt ", u"TEXT", PSDDescriptors::textValue(text + QChar(0))),
         PSDDescriptors::item(u"EngineData", u"tdta", PSDDescriptors::rawValue(engineData))});
    appendUInt16(out, 1);
    PSDDescriptors::appendVersionedDescriptor(out, u"warp", {});
    for (const int value :
         {bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()}) {
        if (form == BoundsForm::floats)
            appendUInt32(out, std::bit_cast<std::uint32_t>(float(value)));
        else
            appendInt32(out, value);
    }
    return out;
}

// A text layer record of a type tool block: with pixels over `rect`, or
// with none (the empty rectangle other writers give such layers).
Layer textRecord(const QString& name, const QByteArray& block, std::optional<QRect> rect)
{
    Layer layer;
    layer.name = name;
    if (rect) {
        layer.top = rect->top();
        layer.left = rect->left();
        layer.bottom = rect->top() + rect->height();
        layer.right = rect->left() + rect->width();
        const int count = rect->width() * rect->height();
        layer.channels = {{-1, plane(count, 255)}, {0, plane(count, 0)}, {1, plane(count, 0)}, {2, plane(count, 0)}};
    } else {
        layer.channels = {{-1, {}}, {0, {}}, {1, {}}, {2, {}}};
    }
    layer.blocks = {{QStringLiteral("TySh"), block}};
    return layer;
}

TEST(PSDWrittenElsewhere, TextTakesTheRunsFontTheStylesLeadingAndNoTerminator)
{
    struct Case {
        const char* what;
        QByteArray leading;
        double distance;
    };
    const Case cases[] = {
        {"a set leading", "/AutoLeading false /Leading 15.0", 15},
        {"auto leading by the paragraph's factor", "/AutoLeading true /Leading 99.0", 1.25 * 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PSDTextLayerInfo> info = ImageEditorPSDCodec::readTypeToolObject(
            foreignTypeTool(foreignEngineData(c.leading), {5, 6}, {0, -2, 30, 14}));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->text, QStringLiteral("Hi"));
        EXPECT_EQ(info->fontFamilyName, QStringLiteral("Arial"));
        EXPECT_EQ(info->fontSize, 12);
        EXPECT_EQ(info->leading, c.distance);
        EXPECT_DOUBLE_EQ(info->characterSpacing, 0.6);
        EXPECT_EQ(info->alignment, ImageEditorTextAlignment::center);
        EXPECT_EQ(std::tuple(info->leftIndent, info->rightIndent), std::tuple(3.0, 1.0));
        EXPECT_EQ(info->color, (RGBAColor{0, 0.5, 1, 1}));
        EXPECT_EQ(info->canvasBounds, QRectF(5, 4, 34, 18)) << "with the padding after the block";
    }
    // Engine data alone: its closing carriage return is no character.
    const auto bare = ImageEditorPSDCodec::readTextEngineBlock(foreignEngineData("/Leading 15.0"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->text, QStringLiteral("Hi"));
}

TEST(PSDWrittenElsewhere, TextLayersOpenAsTextWithOrWithoutPixels)
{
    // Bounds from the origin down: the origin is the block's corner.
    const QByteArray block = foreignTypeTool(foreignEngineData("/AutoLeading true"), {5, 4}, {0, 0, 30, 14});
    const Layer drawn = textRecord(QStringLiteral("drawn"), block, QRect(5, 4, 30, 14));
    const Layer bare = textRecord(QStringLiteral("bare"), block, std::nullopt);
    File file;
    file.width = 20;
    file.height = 20;
    file.layers = std::vector<Layer>{drawn, bare};
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("text.psd"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->layers.size(), 2u);
    for (const ImageEditorLayer& layer : document->layers) {
        SCOPED_TRACE(layer.name.toStdString());
        ASSERT_TRUE(layer.textContent());
        EXPECT_EQ(layer.textContent()->text, QStringLiteral("Hi"));
        // The whole text, past the canvas's right edge too: the pixels'
        // rectangle, which starts at the block, or the block with room for
        // the layout's padding after it.
        EXPECT_EQ(layer.frame, layer.name == QStringLiteral("drawn") ? QRectF(5, 4, 30, 14) : QRectF(5, 4, 34, 18));
    }
    const auto report = ImageEditorPSDCodec::scanCompatibility(build(file));
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->hasIssues());
}

// Point text as other writers store it: the transform's origin on the
// first baseline, the bounds above it by their font's ascent, and the
// pixels' rectangle fitted to their glyphs, narrower than our lines.
TEST(PSDWrittenElsewhere, PointTextSitsOnItsOriginAndNeverWraps)
{
    const QByteArray block = foreignTypeTool(foreignEngineData("/AutoLeading true"), {20, 40}, {0, -20, 50, 10},
                                             BoundsForm::integers, QStringLiteral("Erste Zeile\rZweite Zeile \u00fc"));
    File file;
    file.width = 200;
    file.height = 100;
    file.layers = std::vector<Layer>{textRecord(QStringLiteral("drawn"), block, QRect(20, 25, 50, 20)),
                                     textRecord(QStringLiteral("bare"), block, std::nullopt)};
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("point.psd"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->layers.size(), 2u);
    for (const ImageEditorLayer& layer : document->layers) {
        SCOPED_TRACE(layer.name.toStdString());
        ASSERT_TRUE(layer.textContent());
        const ImageEditorTextContent content = *layer.textContent();
        EXPECT_EQ(content.text, QStringLiteral("Erste Zeile\nZweite Zeile \u00fc"));
        EXPECT_EQ(content.boxWidth, 0);
        const AttributedString lines = content.attributedString();
        const QRectF layout = content.layoutRect(layer.frame.size());
        const double unwrapped = lines.size().height();
        EXPECT_EQ(lines.boundingRect(QSizeF(layout.width(), 1e9), content.drawingOptions()).height(), unwrapped)
            << "two lines, the second not wrapped";
        EXPECT_NEAR(layer.frame.top() + layout.top() + lines.firstBaseline(), 40, 1e-6)
            << "the first baseline on the origin";
        EXPECT_GE(layer.frame.bottom(), layer.frame.top() + layout.top() + unwrapped) << "every line in the layer";
    }
}

// Box text as other writers store it, its bounds as integers or floats,
// with pixels or without: a 160 × 58 box whose two 22 px lines are 26 px
// apart, baseline to baseline, both fitting the box.
TEST(PSDWrittenElsewhere, BoxTextKeepsItsBoxAndLeadingInEitherBoundsForm)
{
    QByteArray engine = foreignEngineData("/AutoLeading false /Leading 26.0");
    engine.replace("/FontSize 12.0", "/FontSize 22.0");
    engine.replace(utf16(QStringLiteral("Hi\r")), utf16(QStringLiteral("Two\rlines\r")));
    engine.replace("/RunLengthArray [ 3 ]", "/RunLengthArray [ 10 ] /ShapeType 1");
    for (const BoundsForm form : {BoundsForm::integers, BoundsForm::floats}) {
        const QByteArray block = foreignTypeTool(engine, {12, 20}, {0, 0, 160, 58}, form, QStringLiteral("Two\rlines"));
        const std::optional<PSDTextLayerInfo> info = ImageEditorPSDCodec::readTypeToolObject(block);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->paragraphBoxSize, QSizeF(160, 58)) << int(form);
        EXPECT_EQ(info->canvasBounds, QRectF(12, 20, 164, 62)) << int(form);
        EXPECT_EQ(info->leading, 26.0);

        File file;
        file.width = 200;
        file.height = 100;
        file.layers = std::vector<Layer>{textRecord(QStringLiteral("drawn"), block, QRect(14, 22, 120, 50)),
                                         textRecord(QStringLiteral("bare"), block, std::nullopt)};
        const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("box.psd"));
        ASSERT_TRUE(document);
        ASSERT_EQ(document->layers.size(), 2u) << "the text without pixels is made from its block";
        for (const ImageEditorLayer& layer : document->layers) {
            SCOPED_TRACE(layer.name.toStdString());
            ASSERT_TRUE(layer.textContent());
            const ImageEditorTextContent content = *layer.textContent();
            EXPECT_EQ(content.text, QStringLiteral("Two\nlines"));
            EXPECT_EQ(std::tuple(content.boxWidth, content.boxHeight), std::tuple(160.0, 58.0));
            // Our lines stack by their own height and the spacing: that
            // is the file's distance between baselines.
            EXPECT_NEAR(ImageEditorPSDCodec::naturalLineHeight(content) + content.lineSpacing, 26, 1e-9);
            // Both lines fit where the layer lays the text out, so both
            // are drawn, from the block's corner.
            EXPECT_LE(content.measuredHeight(), content.layoutRect(layer.frame.size()).height());
            EXPECT_EQ(layer.frame.topLeft() + content.point, QPointF(12, 20));
        }
        EXPECT_EQ(document->layers[1].frame, QRectF(12, 20, 164, 62)) << "placed by its bounds";
        const auto report = ImageEditorPSDCodec::scanCompatibility(build(file));
        ASSERT_TRUE(report);
        EXPECT_FALSE(report->hasIssues());
    }
}

// A text layer without pixels whose block gives no bounds at all is made
// from its transform, as large as its lines measure: box text from its
// box's corner there, point text on its first baseline there.
TEST(PSDWrittenElsewhere, TextWithoutPixelsOrBoundsIsMadeAtItsOrigin)
{
    QByteArray point = foreignEngineData("/AutoLeading true");
    point.replace("/Justification 2", "/Justification 0");
    QByteArray box = point;
    box.replace("/RunLengthArray [ 3 ]", "/RunLengthArray [ 3 ] /ShapeType 1");
    File file;
    file.width = 100;
    file.height = 60;
    file.layers = std::vector<Layer>{
        textRecord(QStringLiteral("point"), foreignTypeTool(point, {30, 20}, {0, 0, 0, 0}), std::nullopt),
        textRecord(QStringLiteral("box"), foreignTypeTool(box, {30, 20}, {0, 0, 0, 0}), std::nullopt)};
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("bare.psd"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->layers.size(), 2u);
    for (const ImageEditorLayer& layer : document->layers) {
        SCOPED_TRACE(layer.name.toStdString());
        ASSERT_TRUE(layer.textContent());
        const ImageEditorTextContent content = *layer.textContent();
        const QPointF corner = layer.frame.topLeft() + content.point;
        if (layer.name == QStringLiteral("box")) {
            EXPECT_EQ(corner, QPointF(30, 20)) << "the lines start at the corner";
        } else {
            EXPECT_NEAR(corner.y() + content.attributedString().firstBaseline(), 20, 1e-6) << "on the baseline";
            EXPECT_NEAR(corner.x(), 30, 1e-6);
            EXPECT_EQ(layer.frame.size(), content.measuredSize());
        }
    }
}

// "Hello" as other writers store point text: a run of red "He", one of
// green "ll" and one of blue "o", at one size, aligned by `justification`.
QByteArray helloEngineData(double size, int justification)
{
    QByteArray runs;
    for (const char* rgb : {"1.0 0.0 0.0", "0.0 1.0 0.0", "0.0 0.0 1.0"})
        runs += "<< /StyleSheet << /StyleSheetData << /Font 1 /FontSize " + QByteArray::number(size, 'f', 1)
                + " /AutoLeading true /FillColor << /Type 1 /Values [ 1.0 " + rgb + " ] >> >> >> >> ";
    return "<< /EngineDict << /Editor << /Text " + utf16(QStringLiteral("Hello\r"))
           + " >> /ParagraphRun << /RunArray [ << /ParagraphSheet << /Properties << /Justification "
           + QByteArray::number(justification) + " >> >> >> ] /RunLengthArray [ 6 ] >> /StyleRun << /RunArray [ " + runs
           + "] /RunLengthArray [ 2 2 2 ] >> >> /ResourceDict << /FontSet [ << /Name "
           + utf16(QStringLiteral("AdobeInvisFont")) + " >> << /Name " + utf16(QStringLiteral("Arial")) + " >> ] >> >>";
}

struct Ink {
    int count = 0;
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min(); // past the last inked column
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min(); // past the last inked row
};

Ink inkOf(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
    Ink ink;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = pixels.pixel(x, y);
            if (qAlpha(pixel) < 128 || qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 600)
                continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    return ink;
}

// Point text from another writer, its record at the ink's box (or wider
// than its line), its bounds from that writer's font, which is not ours,
// or zero (some writers give none): every line is drawn whole, whatever
// its size, its glyphs standing on the transform's origin, and a centred
// or right-aligned line keeps its centre or end there, as a left-aligned
// one keeps its start. The glyphs' own side bearings keep the ink a little
// inside the line.
TEST(PSDWrittenElsewhere, PointTextIsDrawnWholeAndAlignedOnItsOrigin)
{
    enum class Record { ink, wide };
    const QPointF origin(350, 200);
    for (const double size : {13.0, 30.0, 60.0, 120.0, 200.0}) {
        for (const auto& [justification, fraction] : {std::pair{0, 0.0}, {2, 0.5}, {1, 1.0}}) {
            for (const Record kind : {Record::ink, Record::wide}) {
                for (const bool zeroBounds : {false, true}) {
                    SCOPED_TRACE(testing::Message() << size << " px, justification " << justification
                                                    << (kind == Record::wide ? ", wide record" : ", ink's record")
                                                    << (zeroBounds ? ", zero bounds" : ""));
                    // Their line is 2.3 em wide and 0.9 em above the baseline.
                    const int width = int(2.3 * size);
                    const QRect bounds = zeroBounds
                                             ? QRect(0, 0, 0, 0)
                                             : QRect(int(-fraction * width), int(-0.9 * size), width, int(1.1 * size));
                    const QRect ink(int(origin.x() - fraction * width + 0.07 * size), int(origin.y() - 0.72 * size),
                                    int(2.07 * size), int(0.72 * size));
                    const QRect record =
                        kind == Record::ink ? ink : QRect(ink.left() - 150, ink.top(), 400, ink.height());
                    File file;
                    file.width = 800;
                    file.height = 300;
                    file.layers = std::vector<Layer>{
                        textRecord(QStringLiteral("Hello"),
                                   foreignTypeTool(helloEngineData(size, justification), origin, bounds,
                                                   BoundsForm::integers, QStringLiteral("Hello")),
                                   record)};
                    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("hello.psd"));
                    ASSERT_TRUE(document);
                    ASSERT_EQ(document->layers.size(), 1u);
                    const ImageEditorLayer& layer = document->layers.front();
                    ASSERT_TRUE(layer.textContent());
                    EXPECT_EQ(layer.textContent()->color, (RGBAColor{1, 0, 0, 1})) << "the first run's colour";

                    const Ink drawn = inkOf(renderedImage(*document).bitmap);
                    ASSERT_GT(drawn.count, 0) << "the line is drawn";
                    // "Hello" has no descenders; its "H" and "l"s stand
                    // about three quarters of an em above the baseline.
                    EXPECT_NEAR(drawn.bottom, origin.y(), 0.03 * size + 1) << "standing on the origin";
                    EXPECT_LE(drawn.top, origin.y() - 0.68 * size) << "the tops drawn";
                    EXPECT_GE(drawn.top, origin.y() - 0.8 * size - 1);
                    const double inside = 0.12 * size + 1;
                    if (fraction == 0) {
                        EXPECT_GE(drawn.left, origin.x());
                        EXPECT_LE(drawn.left, origin.x() + inside);
                    } else if (fraction == 1) {
                        EXPECT_LE(drawn.right, origin.x());
                        EXPECT_GE(drawn.right, origin.x() - inside);
                    } else {
                        EXPECT_NEAR((drawn.left + drawn.right) / 2.0, origin.x(), 0.05 * size + 1);
                    }
                }
            }
        }
    }
}

// Text turned by other than quarter turns, or slanted, is more than the
// text model holds: it opens as the file's pixels, or, with none, as its
// upright text, and the report says which. Quarter turns and a scale alone
// stay text and cost nothing.
TEST(PSDWrittenElsewhere, TextTurnedBeyondQuarterTurnsOpensAsItsPixelsAndIsReported)
{
    struct Case {
        const char* what;
        QTransform turn;
        bool withPixels;
        std::optional<ImageEditorPSDCompatibilityIssueKind> reported;
    };
    const Case cases[] = {
        {"turned 30°", QTransform().rotate(-30), true, ImageEditorPSDCompatibilityIssueKind::textRasterized},
        {"slanted", QTransform(1, 0, 0.3, 1, 0, 0), true, ImageEditorPSDCompatibilityIssueKind::textRasterized},
        {"turned 30° without pixels", QTransform().rotate(-30), false,
         ImageEditorPSDCompatibilityIssueKind::textTurnDropped},
        {"turned -90°", QTransform().rotate(-90), true, std::nullopt},
        {"scaled", QTransform::fromScale(2, 2), true, std::nullopt},
    };
    const QRect ink(40, 30, 12, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        File file;
        file.width = 100;
        file.height = 80;
        const QByteArray block = foreignTypeTool(foreignEngineData("/AutoLeading true"), {40, 40}, {0, -10, 20, 4},
                                                 BoundsForm::integers, QStringLiteral("Hi"), c.turn);
        Layer layer = textRecord(QStringLiteral("turned"), block,
                                 c.withPixels ? std::optional<QRect>(ink) : std::optional<QRect>());
        if (c.withPixels)
            layer.channels[1].plane = plane(ink.width() * ink.height(), 200);
        file.layers = std::vector<Layer>{layer};
        const QByteArray bytes = build(file);
        const auto document = PSDDocumentBuilder::openDocument(bytes, QStringLiteral("turned.psd"));
        ASSERT_TRUE(document);
        ASSERT_EQ(document->layers.size(), 1u);
        const ImageEditorLayer& opened = document->layers.front();
        const bool asPixels = c.reported == ImageEditorPSDCompatibilityIssueKind::textRasterized;
        EXPECT_EQ(opened.textContent().has_value(), !asPixels);
        if (asPixels) {
            EXPECT_EQ(opened.frame, QRectF(ink));
            EXPECT_EQ(opened.image.bitmap.pixelColor(3, 2), QColor(200, 0, 0)) << "the file's pixels";
        }
        const auto report = ImageEditorPSDCodec::scanCompatibility(bytes);
        ASSERT_TRUE(report);
        if (c.reported) {
            ASSERT_EQ(report->issues.size(), 1u);
            EXPECT_EQ(report->issues.front().kind, *c.reported);
        } else {
            EXPECT_FALSE(report->hasIssues());
        }
    }
}

// A text whose style runs differ is opened in its first run's style, and
// the report says so; runs that style alike, or style only the closing
// carriage return, lose nothing.
TEST(PSDWrittenElsewhere, TextStyleRunsTheTextCannotHoldAreReported)
{
    QByteArray alike = helloEngineData(30, 0);
    alike.replace("0.0 1.0 0.0", "1.0 0.0 0.0").replace("0.0 0.0 1.0", "1.0 0.0 0.0");
    QByteArray closing = helloEngineData(30, 0);
    closing.replace("/RunLengthArray [ 2 2 2 ]", "/RunLengthArray [ 5 0 1 ]");
    QByteArray sized = alike;
    sized.replace(sized.lastIndexOf("/FontSize 30.0"), 14, "/FontSize 31.0");
    struct Case {
        const char* what;
        QByteArray engineData;
        bool merged;
    };
    const Case cases[] = {
        {"three colours", helloEngineData(30, 0), true},
        {"a run of another size", sized, true},
        {"three runs alike", alike, false},
        {"runs past the first over no character or the closing return", closing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        File file;
        file.width = 200;
        file.height = 100;
        file.layers = std::vector<Layer>{textRecord(
            QStringLiteral("Hello"),
            foreignTypeTool(c.engineData, {20, 60}, {0, -27, 69, 6}, BoundsForm::integers, QStringLiteral("Hello")),
            QRect(22, 38, 62, 22))};
        const auto report = ImageEditorPSDCodec::scanCompatibility(build(file));
        ASSERT_TRUE(report);
        if (c.merged) {
            ASSERT_EQ(report->issues.size(), 1u);
            EXPECT_EQ(report->issues.front().kind, ImageEditorPSDCompatibilityIssueKind::textStylesMerged);
            EXPECT_EQ(report->issues.front().count, 1);
        } else {
            EXPECT_FALSE(report->hasIssues());
        }
    }
}

QByteArray maskData(std::uint8_t flags, const QByteArray& real, const QByteArray& parameters)
{
    QByteArray out;
    for (const std::int32_t edge : {0, 0, 2, 2})
        appendInt32(out, edge);
    out.append(char(0));
    out.append(char(flags));
    out.append(real);
    out.append(parameters);
    while (out.size() < 20 || out.size() % 4 != 0)
        out.append('\0');
    return out;
}

TEST(PSDWrittenElsewhere, LockAllAndMaskParametersAreKeptOrReported)
{
    QByteArray parameters;
    appendUInt8(parameters, 0x01 | 0x02 | 0x04);
    appendUInt8(parameters, 128);
    appendDouble(parameters, 2.5);
    appendUInt8(parameters, 64);
    QByteArray real;
    appendUInt8(real, 0);
    appendUInt8(real, 255);
    for (const std::int32_t edge : {0, 0, 2, 2})
        appendInt32(real, edge);
    QByteArray lockAll;
    appendUInt32(lockAll, 0x80000000u);
    struct Case {
        const char* what;
        QByteArray mask;
    };
    const Case cases[] = {
        {"parameters after the flags", maskData(0x10, {}, parameters)},
        {"parameters after the real mask", maskData(0x10, real, parameters)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layer layer;
        layer.bottom = layer.right = 2;
        layer.channels = {
            {-1, plane(4, 255)}, {0, plane(4, 9)}, {1, plane(4, 9)}, {2, plane(4, 9)}, {-2, plane(4, 200)}};
        layer.maskData = c.mask;
        layer.blocks = {{QStringLiteral("lspf"), lockAll}};
        File file;
        file.layers = std::vector<Layer>{layer};
        const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("m.psd"));
        ASSERT_TRUE(document);
        const ImageEditorLayer& opened = document->layers.front();
        EXPECT_TRUE(opened.isLocked);
        ASSERT_TRUE(opened.mask);
        EXPECT_DOUBLE_EQ(opened.maskDensity, 128 / 255.0);
        EXPECT_EQ(opened.maskFeather, 2.5);
        // The model has no vector mask density: the report says so.
        const auto report = ImageEditorPSDCodec::scanCompatibility(build(file));
        ASSERT_TRUE(report);
        ASSERT_EQ(report->issues.size(), 1u);
        EXPECT_EQ(report->issues.front().kind, ImageEditorPSDCompatibilityIssueKind::vectorMaskSettingsIgnored);
    }
}

// A layer with a pixel and a vector mask as other writers store it: mask
// data of 36 bytes, the user mask's rectangle, colour and flags, then the
// real mask's flags, colour and a rectangle of its own, which sizes the
// real mask's channel (-3); and beside it a layer whose channel data cannot
// be decoded.
TEST(PSDWrittenElsewhere, ASecondUserMaskIsReadByItsOwnRectangleAndABrokenLayerCostsOnlyItself)
{
    QByteArray masks;
    for (const std::int32_t edge : {0, 0, 4, 4})
        appendInt32(masks, edge);
    appendUInt8(masks, 0);
    appendUInt8(masks, 0);
    appendUInt8(masks, 0); // real flags
    appendUInt8(masks, 255); // real background
    for (const std::int32_t edge : {1, 1, 3, 3})
        appendInt32(masks, edge);
    ASSERT_EQ(masks.size(), 36);
    // Two PackBits rows of two bytes: each one run.
    QByteArray real;
    appendUInt16(real, 1);
    appendUInt16(real, 2);
    appendUInt16(real, 2);
    real.append("\xff\x64\xff\x64", 4);

    const auto pixels = [](const QString& name, std::uint8_t value) {
        Layer layer;
        layer.name = name;
        layer.bottom = layer.right = 4;
        layer.channels = {{-1, plane(16, 255)}, {0, plane(16, value)}, {1, plane(16, value)}, {2, plane(16, value)}};
        return layer;
    };
    Layer masked = pixels(QStringLiteral("Masked"), 40);
    masked.channels.push_back({-2, plane(16, 200)});
    masked.channels.push_back({-3, real, true});
    masked.maskData = masks;
    Layer broken = pixels(QStringLiteral("Broken"), 90);
    // Row counts far past the channel's data.
    QByteArray cut;
    appendUInt16(cut, 1);
    for (int row = 0; row < 4; ++row)
        appendUInt16(cut, 500);
    broken.channels[1] = {0, cut, true};
    File file;
    file.width = file.height = 4;
    file.layers = std::vector<Layer>{pixels(QStringLiteral("Below"), 10), masked, broken};
    const QByteArray bytes = build(file);

    const auto parsed = PSDReader::parse(bytes);
    ASSERT_TRUE(parsed) << int(parsed.error());
    ASSERT_EQ(parsed->layers.size(), 3u);
    const PSDLayerMaskRecord& mask = *parsed->layers[1].record.mask;
    ASSERT_TRUE(mask.realMask);
    EXPECT_EQ(std::tuple(mask.realMask->top, mask.realMask->left, mask.realMask->bottom, mask.realMask->right),
              std::tuple(1, 1, 3, 3));
    EXPECT_EQ(mask.realMask->defaultColor, 255);
    EXPECT_EQ(parsed->layers[1].channels.realUserMask, QByteArray(4, char(100)));
    EXPECT_TRUE(parsed->layers[2].isUnreadable);

    const auto result = PSDDocumentBuilder::open(bytes, QStringLiteral("masks.psd"));
    ASSERT_TRUE(result) << int(result.error());
    EXPECT_EQ(result->findings.unreadableLayerCount, 1) << "only decoding finds what it left out";
    const ImageEditorDocument* document = &result->document;
    ASSERT_EQ(document->layers.size(), 2u) << "the layers but the broken one";
    EXPECT_EQ(document->layers[0].name, QStringLiteral("Below"));
    const ImageEditorLayer& opened = document->layers[1];
    EXPECT_EQ(opened.name, QStringLiteral("Masked"));
    ASSERT_TRUE(opened.mask);
    EXPECT_EQ(qAlpha(opened.mask->bitmap.pixel(0, 0)), 200) << "the user mask, not the real one";
    EXPECT_EQ(qAlpha(opened.mask->bitmap.pixel(2, 2)), 200);
}

// A mask whose channel cannot be decoded costs the mask only: the group or
// layer opens without it and is counted, where the pixels opened stand
// unhidden. A mask the open would not use (the real user mask beside a
// user mask) is no loss. The file made here and its copy in the fuzz
// corpus open alike.
TEST(PSDWrittenElsewhere, AMaskThatCannotBeDecodedCostsOnlyTheMaskAndIsCounted)
{
    QFile corpus(test::sourcePath(QStringLiteral("fuzz/corpus/psd/masks-that-cannot-be-read.psd")));
    ASSERT_TRUE(corpus.open(QIODevice::ReadOnly));
    const std::pair<const char*, QByteArray> sources[] = {{"made", build(masksThatCannotBeReadFile())},
                                                          {"corpus", corpus.readAll()}};
    for (const auto& [what, bytes] : sources) {
        SCOPED_TRACE(what);
        const auto opened = PSDDocumentBuilder::open(bytes, QStringLiteral("masks.psd"));
        ASSERT_TRUE(opened) << int(opened.error());
        EXPECT_EQ(opened->findings, (ImageEditorPSDDecodingFindings{1, 2}));
        QStringList names;
        for (const ImageEditorLayer& layer : opened->document.layers)
            names << layer.name;
        EXPECT_EQ(names, (QStringList{"Below", "Inside", "Masked group", "Masked layer", "User mask kept"}));
        const auto named = [&](const QString& name) -> const ImageEditorLayer& {
            return opened->document.layers[size_t(names.indexOf(name))];
        };
        EXPECT_TRUE(named(QStringLiteral("Masked group")).isGroup());
        EXPECT_FALSE(named(QStringLiteral("Masked group")).mask);
        EXPECT_EQ(named(QStringLiteral("Inside")).groupID, named(QStringLiteral("Masked group")).id);
        const ImageEditorLayer& unmasked = named(QStringLiteral("Masked layer"));
        EXPECT_FALSE(unmasked.mask);
        EXPECT_EQ(unmasked.image.bitmap.pixel(4, 4), qRgb(30, 0, 0)) << "its pixels are kept";
        const ImageEditorLayer& kept = named(QStringLiteral("User mask kept"));
        ASSERT_TRUE(kept.mask);
        EXPECT_EQ(qAlpha(kept.mask->bitmap.pixel(4, 4)), 200);
    }
}

// A version 2 monitor profile of the grey model with a gamma curve.
QByteArray greyProfile()
{
    QByteArray tags;
    QByteArray white("XYZ \0\0\0\0", 8);
    for (const std::int32_t value : {0xf6d6, 0x10000, 0xd32d})
        appendInt32(white, value);
    QByteArray curve("curv\0\0\0\0", 8);
    appendUInt32(curve, 1);
    appendUInt16(curve, 0x0233);
    curve.append(2, '\0');
    QByteArray description("desc\0\0\0\0", 8);
    appendUInt32(description, 5);
    description.append("Grey", 5);
    description.append(QByteArray(4 + 4 + 2 + 1 + 67, '\0'));
    while (description.size() % 4 != 0)
        description.append('\0');
    const std::vector<std::pair<QByteArray, QByteArray>> entries{
        {"desc", description}, {"wtpt", white}, {"kTRC", curve}};
    const qsizetype tableSize = 4 + 12 * qsizetype(entries.size());
    QByteArray table;
    appendUInt32(table, std::uint32_t(entries.size()));
    QByteArray data;
    for (const auto& [signature, body] : entries) {
        table.append(signature);
        appendUInt32(table, std::uint32_t(128 + tableSize + data.size()));
        appendUInt32(table, std::uint32_t(body.size()));
        data.append(body);
    }
    QByteArray header;
    appendUInt32(header, std::uint32_t(128 + tableSize + data.size()));
    header.append("none");
    appendUInt32(header, 0x02100000);
    header.append("mntrGRAYXYZ ");
    header.append(QByteArray(12, '\0'));
    header.append("acsp");
    header.append(QByteArray(24, '\0'));
    appendUInt32(header, 0); // perceptual
    for (const std::int32_t value : {0xf6d6, 0x10000, 0xd32d})
        appendInt32(header, value);
    header.append(QByteArray(128 - header.size(), '\0'));
    return header + table + data;
}

TEST(PSDWrittenElsewhere, AGreyProfileInAnRGBFileIsIgnoredAsReported)
{
    Layer layer;
    layer.bottom = layer.right = 1;
    layer.channels = {{-1, plane(1, 255)}, {0, plane(1, 65)}, {1, plane(1, 175)}, {2, plane(1, 120)}};
    File file;
    file.resources = resource(1039, greyProfile());
    file.layers = std::vector<Layer>{layer};
    const auto parsed = PSDReader::parse(build(file));
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->colorSpace);
    EXPECT_TRUE(parsed->ignoredColorProfile);
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("grey.psd"));
    ASSERT_TRUE(document);
    const QColor pixel = document->layers.front().image.bitmap.pixelColor(0, 0);
    EXPECT_EQ(std::tuple(pixel.red(), pixel.green(), pixel.blue()), std::tuple(65, 175, 120));
    const auto report = ImageEditorPSDCodec::scanCompatibility(build(file));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->issues.size(), 1u);
    EXPECT_EQ(report->issues.front().kind, ImageEditorPSDCompatibilityIssueKind::colorProfileIgnored);
}

// The paragraph settings of engine data laid out whole, as writers that
// emit every dictionary do: those of the paragraph run's default run data,
// of its one run and of each paragraph sheet of the resource dictionaries,
// the run naming its sheet by `sheetReference` (or none).
struct WholeParagraphs {
    QByteArray defaults;
    QByteArray run;
    std::vector<QByteArray> sheets;
    QByteArray sheetReference = "/DefaultStyleSheet 0";
    int normalSheet = 0;
};

// The rest of the layout those writers give it: a box of `box`, a style run
// of DejaVu Sans at `size`, grid settings and the rendered shape, and the
// resource dictionary twice (the layer's and the document's).
QByteArray wholeEngineData(const QString& text, double size, QSizeF box, const WholeParagraphs& paragraphs)
{
    const QByteArray length = QByteArray::number(text.size() + 1);
    QByteArray sheets;
    for (const QByteArray& sheet : paragraphs.sheets)
        sheets += "<<\n\t/Name " + utf16(QStringLiteral("Normal RGB"))
                  + "\n\t/DefaultStyleSheet 0\n\t/Properties\n\t<<\n" + sheet + "\n\t>>\n>>\n";
    const QByteArray resources =
        "<<\n/KinsokuSet [\n<<\n/Name " + utf16(QStringLiteral("PhotoshopKinsokuHard")) + " /NoStart "
        + utf16(QStringLiteral("\u3001)]}")) + "\n>>\n]\n/TheNormalStyleSheet 0\n/TheNormalParagraphSheet "
        + QByteArray::number(paragraphs.normalSheet) + "\n/ParagraphSheetSet [\n" + sheets
        + "]\n/StyleSheetSet [\n<<\n/Name " + utf16(QStringLiteral("Normal RGB"))
        + "\n/StyleSheetData\n<<\n/Font 1\n/FontSize 12.0\n/AutoLeading true\n/Leading 0.0\n>>\n>>\n]\n/FontSet [\n<<\n"
          "/Name "
        + utf16(QStringLiteral("AdobeInvisFont")) + "\n/Script 0\n>>\n<<\n/Name " + utf16(QStringLiteral("DejaVuSans"))
        + "\n/Script 0\n>>\n]\n/SuperscriptSize .583\n>>\n";
    return "\n\n<<\n/EngineDict\n<<\n/Editor\n<<\n/Text " + utf16(text + u'\r')
           + "\n>>\n/ParagraphRun\n<<\n/DefaultRunData\n<<\n/ParagraphSheet\n<<\n/DefaultStyleSheet "
             "0\n/Properties\n<<\n"
           + paragraphs.defaults
           + "\n>>\n>>\n/Adjustments\n<<\n/Axis [ 1.0 0.0 1.0 ]\n/XY [ 0.0 0.0 ]\n>>\n>>\n/RunArray "
             "[\n<<\n/ParagraphSheet\n"
             "<<\n"
           + paragraphs.sheetReference + "\n/Properties\n<<\n" + paragraphs.run
           + "\n>>\n>>\n/Adjustments\n<<\n/Axis [ 1.0 0.0 1.0 ]\n/XY [ 0.0 0.0 ]\n>>\n>>\n]\n/RunLengthArray [ "
           + length
           + " ]\n/IsJoinable "
             "1\n>>\n/StyleRun\n<<\n/DefaultRunData\n<<\n/StyleSheet\n<<\n/StyleSheetData\n<<\n>>\n>>\n>>\n"
             "/RunArray [\n<<\n/StyleSheet\n<<\n/StyleSheetData\n<<\n/Font 1\n/FontSize "
           + QByteArray::number(size, 'f', 1)
           + "\n/AutoKerning true\n/FillColor\n<<\n/Type 1\n/Values [ 1.0 0.0 0.0 0.0 ]\n>>\n>>\n>>\n>>\n]\n"
             "/RunLengthArray [ "
           + length
           + " ]\n/IsJoinable 2\n>>\n/GridInfo\n<<\n/GridIsOn false\n/GridSize 18.0\n>>\n/AntiAlias 4\n/Rendered\n<<\n"
             "/Version 1\n/Shapes\n<<\n/WritingDirection 0\n/Children [\n<<\n/ShapeType 1\n/Procession 0\n/Lines\n<<\n"
             "/WritingDirection 0\n/Children [ ]\n>>\n/Cookie\n<<\n/Photoshop\n<<\n/ShapeType 1\n/BoxBounds [ 0.0 0.0 "
           + QByteArray::number(box.width(), 'f', 1) + " " + QByteArray::number(box.height(), 'f', 1)
           + " ]\n/Base\n<<\n/ShapeType 1\n/TransformPoint0 [ 1.0 0.0 ]\n/TransformPoint1 [ 0.0 1.0 ]\n"
             "/TransformPoint2 [ 0.0 0.0 ]\n>>\n>>\n>>\n>>\n]\n>>\n>>\n>>\n/ResourceDict\n"
           + resources + "/DocumentResources\n" + resources + ">>";
}

// A type tool block as those writers end it: four float bounds, and a
// plain text without a terminator.
QByteArray wholeTypeTool(const QByteArray& engineData, const QString& text, const QTransform& transform, QRectF bounds)
{
    QByteArray out;
    appendUInt16(out, 1);
    for (const double value :
         {transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(), transform.dy()})
        appendDouble(out, value);
    appendUInt16(out, 50);
    PSDDescriptors::appendVersionedDescriptor(
        out, u"TxLr",
        {PSDDescriptors::item(u"Txt ", u"TEXT", PSDDescriptors::textValue(text)),
         PSDDescriptors::item(u"EngineData", u"tdta", PSDDescriptors::rawValue(engineData))});
    appendUInt16(out, 1);
    PSDDescriptors::appendVersionedDescriptor(out, u"warp", {});
    for (const double value : {bounds.left(), bounds.top(), bounds.right(), bounds.bottom()})
        appendUInt32(out, std::bit_cast<std::uint32_t>(float(value)));
    return out;
}

const QString loremIpsum = QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
                                          "tempor incididunt ut labore et dolore magna aliqua.");

// The ink of the one text layer of a file, drawn without its pixels.
Ink drawnTextInk(const QByteArray& block, QSize canvas)
{
    File file;
    file.width = canvas.width();
    file.height = canvas.height();
    file.layers = std::vector<Layer>{textRecord(QStringLiteral("text"), block, std::nullopt)};
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("text.psd"));
    if (!document || document->layers.size() != 1 || !document->layers.front().textContent())
        return {};
    return inkOf(renderedImage(*document).bitmap);
}

// A justified paragraph box, its justification where writers put it: in
// the run's own properties (its default run data saying left), only in the
// paragraph sheet the run names or in the normal one, which the run leaves
// it to; every case draws its wrapped lines across the box, as the run
// left-aligned by the same means does not.
TEST(PSDWrittenElsewhere, AJustifiedBoxIsReadAsJustifiedWhereverItsRunLeavesIt)
{
    const QByteArray rest = "/FirstLineIndent 0.0\n/StartIndent 0.0\n/AutoLeading 1.2\n/LeadingType 0";
    const auto justified = [&](int value) { return "/Justification " + QByteArray::number(value) + "\n" + rest; };
    struct Case {
        const char* what;
        WholeParagraphs paragraphs;
        ImageEditorTextAlignment alignment;
    };
    const Case cases[] = {
        {"in the run, the default run data left",
         {justified(0), justified(3), {justified(0)}},
         ImageEditorTextAlignment::justified},
        {"justified to the last line too", {{}, justified(6), {justified(0)}}, ImageEditorTextAlignment::justified},
        {"only in the sheet the run names",
         {{}, rest, {justified(0), justified(3)}, "/DefaultStyleSheet 1"},
         ImageEditorTextAlignment::justified},
        {"only in the normal sheet",
         {{}, rest, {justified(0), justified(4)}, {}, 1},
         ImageEditorTextAlignment::justified},
        {"left in the sheet the run names",
         {{}, rest, {justified(3), justified(0)}, "/DefaultStyleSheet 1"},
         ImageEditorTextAlignment::left},
    };
    const QRectF box(20, 20, 300, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray block =
            wholeTypeTool(wholeEngineData(loremIpsum, 20, box.size(), c.paragraphs), loremIpsum,
                          QTransform::fromTranslate(box.left(), box.top()), QRectF(QPointF(0, 0), box.size()));
        const std::optional<PSDTextLayerInfo> info = ImageEditorPSDCodec::readTypeToolObject(block);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->alignment, c.alignment);
        EXPECT_TRUE(info->isParagraph);
        EXPECT_EQ(info->paragraphBoxSize, box.size());
        EXPECT_EQ(info->fontSize, 20);

        File file;
        file.width = 400;
        file.height = 300;
        file.layers = std::vector<Layer>{textRecord(QStringLiteral("box"), block, std::nullopt)};
        const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("box.psd"));
        ASSERT_TRUE(document);
        ASSERT_EQ(document->layers.size(), 1u);
        const QImage drawn = renderedImage(*document).bitmap;
        // The first line, wrapped: justified it ends at the box's end.
        const Ink firstLine = inkOf(drawn.copy(0, int(box.top()), drawn.width(), 22));
        ASSERT_GT(firstLine.count, 0);
        if (c.alignment == ImageEditorTextAlignment::justified) {
            EXPECT_GE(firstLine.right, box.right() - 3);
        } else {
            EXPECT_LT(firstLine.right, box.right() - 12);
        }
        EXPECT_LE(inkOf(drawn).right, box.right() + 1) << "wrapped in the box";
    }
}

// Text sized by its transform: a uniform scale draws it as large as the
// same text written unscaled at the scaled size, point text and box text,
// upright or turned a quarter; its sizes hold the scale.
TEST(PSDWrittenElsewhere, UniformlyScaledTextIsDrawnAtItsScaledSize)
{
    const WholeParagraphs paragraphs{{}, "/Justification 3\n/StartIndent 4.0\n/AutoLeading 1.2", {}};
    struct Case {
        const char* what;
        QTransform turn;
        QPointF origin;
        bool box;
    };
    const Case cases[] = {
        {"box text", QTransform(), {40, 20}, true},
        {"box text turned a quarter", QTransform(0, 1, -1, 0, 0, 0), {200, 40}, true},
        {"point text", QTransform(), {40, 100}, false},
    };
    for (const Case& c : cases) {
        for (const double scale : {2.0, 0.5}) {
            SCOPED_TRACE(testing::Message() << c.what << " ×" << scale);
            const double size = 20;
            const QSizeF box(300, 160);
            const QString text = c.box ? loremIpsum : QStringLiteral("Lorem ipsum dolor");
            const auto block = [&](double written, double transformScale) {
                const QSizeF writtenBox = box / transformScale;
                QByteArray engine = wholeEngineData(text, written, writtenBox, paragraphs);
                if (!c.box)
                    engine.replace("/ShapeType 1", "/ShapeType 0");
                const QRectF bounds =
                    c.box ? QRectF(QPointF(0, 0), writtenBox) : QRectF(0, -0.9 * written, 9 * written, 1.2 * written);
                const QTransform transform = QTransform::fromScale(transformScale, transformScale) * c.turn
                                             * QTransform::fromTranslate(c.origin.x(), c.origin.y());
                return wholeTypeTool(engine, text, transform, bounds);
            };
            const std::optional<PSDTextLayerInfo> scaled =
                ImageEditorPSDCodec::readTypeToolObject(block(size / scale, scale));
            ASSERT_TRUE(scaled);
            EXPECT_NEAR(scaled->fontSize, size, 1e-9);
            EXPECT_NEAR(scaled->leftIndent, 4 * scale, 1e-9) << "the indent the file gives, scaled";
            EXPECT_FALSE(scaled->isTurnedBeyondQuarterTurns);
            if (c.box) {
                EXPECT_EQ(scaled->paragraphBoxSize, box);
            }

            const QSize canvas(420, 420);
            const Ink drawn = drawnTextInk(block(size / scale, scale), canvas);
            QByteArray unscaledBlock = block(size, 1);
            // The same text written at the drawn size, its indent too.
            unscaledBlock.replace("/StartIndent 4.0", "/StartIndent " + QByteArray::number(4 * scale, 'f', 1));
            const Ink expected = drawnTextInk(unscaledBlock, canvas);
            ASSERT_GT(expected.count, 0);
            EXPECT_NEAR(drawn.left, expected.left, 1);
            EXPECT_NEAR(drawn.right, expected.right, 1);
            EXPECT_NEAR(drawn.top, expected.top, 1);
            EXPECT_NEAR(drawn.bottom, expected.bottom, 1);
            EXPECT_NEAR(drawn.count, expected.count, expected.count / 50 + 4);
        }
    }
}

} // namespace
} // namespace nilt
