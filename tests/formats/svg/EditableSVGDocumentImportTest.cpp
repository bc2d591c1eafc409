#include "app/NiltExternalDocumentFactories.h"
#include "document/ImageEditorDocument.h"
#include "formats/svg/ImageEditorSVGWriter.h"
#include "formats/svg/NiltEditableSVGDocumentImport.h"
#include "formats/svg/NiltEditableSVGImporter.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "support/AddressSpaceCap.h"
#include "support/RefusedBesideTheWindowsShare.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <new>

namespace nilt {
namespace {

std::optional<NiltEditableSVGImport> import(const char* text)
{
    return NiltEditableSVGImporter::importDocument(QByteArrayView(text));
}

TEST(EditableSVGDocumentImport, OnePlainRectangleOrEllipseIsImported)
{
    const auto rect = import(
        R"(<svg xmlns="http://www.w3.org/2000/svg"><rect x="5" y="5" width="120" height="80" fill="#ff0000"/></svg>)");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->size, QSizeF(120, 80));
    EXPECT_EQ(rect->content.kind, ImageEditorShapeKind::rectangle);
    EXPECT_EQ(rect->content.fillColor, (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(rect->content.fillOpacity, 1);
    EXPECT_EQ(rect->content.strokeOpacity, 0);

    const auto circle =
        import(R"(<SVG><circle cx="0" cy="0" r="10" fill="none" stroke="navy" stroke-width="2"/></SVG>)");
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->content.kind, ImageEditorShapeKind::ellipse);
    EXPECT_EQ(circle->size, QSizeF(22, 22)); // the centred stroke widens the box
    EXPECT_EQ(circle->content.fillOpacity, 0);
    EXPECT_EQ(circle->content.strokeOpacity, 1);

    // A uniform viewport scale applies to the geometry; the viewport shows
    // the quarter of the ellipse that lies in it.
    const auto scaled =
        import(R"(<svg viewBox="0,0,100,50" width="200px" height="100"><ellipse rx="10" ry="5"/></svg>)");
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size, QSizeF(20, 10));
    EXPECT_EQ(scaled->frame, QRectF(-20, -10, 40, 20));
}

TEST(EditableSVGDocumentImport, AnythingTheShapeCannotHoldRefusesTheFile)
{
    const char* refused[] = {
        "",
        "<svg><rect width='1' height='1'/>", // not well formed
        "<!DOCTYPE svg><svg><rect width='1' height='1'/></svg>", // declarations
        "<svg><!-- <!doctype x> --><rect width='1' height='1'/></svg>",
        "<html><svg><rect width='1' height='1'/></svg></html>", // not an svg root
        "<svg><rect width='1' height='1'/><animate/></svg>", // animation anywhere
        "<svg><script>alert(1)</script><rect width='1' height='1'/></svg>",
        "<svg><rect width='1' height='1'/><text>a</text></svg>", // two drawables
        "<svg><text>a</text></svg>",
        "<svg><defs><rect width='1' height='1'/></defs></svg>",
        "<svg><g transform=''><rect width='1' height='1'/></g></svg>",
        "<svg><rect display='inline' width='1' height='1'/></svg>",
        "<svg><rect class='a' width='1' height='1'/></svg>",
        "<svg><style media='print'>rect{fill:red}</style><rect width='1' height='1'/></svg>",
        "<svg viewBox='0 0 100 50' width='200' height='101'><rect width='1' height='1'/></svg>",
        "<svg viewBox='0 0 100 50' width='200'><rect width='1' height='1'/></svg>",
        "<svg viewBox='0 0 100 50' width='50%' height='25%'><rect width='1' height='1'/></svg>",
        "<svg viewBox='0 0 100' width='1' height='1'><rect width='1' height='1'/></svg>",
        "<svg><rect width='0' height='1'/></svg>",
        "<svg><rect width='nan' height='1'/></svg>",
        "<svg><rect width='1e400' height='1'/></svg>",
        "<svg><rect width='1' height='1' fill='none'/></svg>", // invisible
        "<svg><rect width='10' height='10' rx='1' ry='2'/></svg>", // elliptical corners
        "<svg><rect width='1' height='1' fill='url(#g)'/></svg>",
        "<svg><path d='M0 0L1 1'/></svg>", // open, filled by default
        "<svg><rect width='20000' height='20000'/></svg>", // no bitmap holds it
        "<svg viewBox='0 0 10 10' width='40000' height='40000'><rect width='10' height='10'/></svg>",
    };
    for (const char* text : refused)
        EXPECT_FALSE(import(text)) << text;

    // Non-UTF-8 bytes are refused even when XML could read them otherwise.
    EXPECT_FALSE(NiltEditableSVGImporter::importDocument(QByteArrayView(
        "<?xml version='1.0' encoding='ISO-8859-1'?><svg><rect width='1' height='1' id='\xe9'/></svg>")));
}

TEST(EditableSVGDocumentImport, InputSizeAndViewBoxEdges)
{
    QByteArray big = "<svg><rect width='1' height='1'/></svg>";
    big += QByteArray(NiltEditableSVGImporter::maximumInputByteCount - big.size(), ' ');
    EXPECT_TRUE(NiltEditableSVGImporter::importDocument(big));
    big += ' ';
    EXPECT_FALSE(NiltEditableSVGImporter::importDocument(big));

    // The largest layer any image may make is still a shape.
    EXPECT_TRUE(import("<svg><rect width='16384' height='16384'/></svg>"));

    // No viewBox: the width is not even read.
    EXPECT_TRUE(import("<svg width='wide'><rect width='1' height='1'/></svg>"));
    // A non-number piece of the viewBox is skipped; its origin is the
    // viewport's top left.
    const auto shifted = import(
        "<svg viewBox='10 x 20 100 50' width='200' height='100'><rect x='10' y='20' width='3' height='2'/></svg>");
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->size, QSizeF(6, 4));
    EXPECT_EQ(shifted->layerFrame(), QRectF(0, 0, 6, 4));
    EXPECT_FALSE(import("<svg viewBox='10 20 100 50' width='200' height='100'><rect width='3' height='2'/></svg>"));
    EXPECT_TRUE(import("<svg viewBox='0 0 10 10' width='10' height='10' preserveAspectRatio='  xMidYMid   meet '>"
                       "<rect width='1' height='1'/></svg>"));
    EXPECT_FALSE(import("<svg viewBox='0 0 10 10' width='10' height='10' preserveAspectRatio='xMidYMid'>"
                        "<rect width='1' height='1'/></svg>"));
}

TEST(EditableSVGDocumentImport, OnlyUTF8TextIsRead)
{
    const QString svg = QStringLiteral("<svg><rect width='1' height='1'/></svg>");
    EXPECT_TRUE(NiltEditableSVGImporter::importDocument(svg.toUtf8()));
    const auto utf16 = [&](bool withMark) {
        QByteArray bytes = withMark ? QByteArray("\xff\xfe", 2) : QByteArray();
        bytes.append(reinterpret_cast<const char*>(svg.utf16()), svg.size() * 2);
        return bytes;
    };
    EXPECT_FALSE(NiltEditableSVGImporter::importDocument(utf16(false))) << "UTF-16 without a byte-order mark";
    EXPECT_FALSE(NiltEditableSVGImporter::importDocument(utf16(true)));
    EXPECT_FALSE(NiltEditableSVGImporter::importDocument(QByteArray("<svg><rect width='1' height='1'/>\0</svg>", 40)));
}

// How many pixels of the opened document are painted (alpha above half).
int paintedPixels(const char* text)
{
    const auto document = NiltExternalSVGDocumentFactory::makeDocument(QStringLiteral("a.svg"), QByteArrayView(text));
    if (!document)
        return -1;
    const QImage image = renderedImage(*document).bitmap;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 127 ? 1 : 0;
    }
    return count;
}

TEST(EditableSVGDocumentImport, ViewportsShowOnlyWhatLiesInThem)
{
    // A circle of radius 50 at the origin: a quarter of its 7,854 px shows.
    EXPECT_NEAR(paintedPixels("<svg width='200' height='200'><circle r='50'/></svg>"), 1963, 40);
    EXPECT_NEAR(paintedPixels("<svg viewBox='0 0 200 200'><circle r='50'/></svg>"), 1963, 40);
    // A viewport of no size shows nothing; a shape wholly outside one neither.
    EXPECT_FALSE(import("<svg width='0'><rect width='10' height='10'/></svg>"));
    EXPECT_FALSE(import("<svg width='100' height='0'><rect width='10' height='10'/></svg>"));
    EXPECT_FALSE(import("<svg width='100' height='100'><rect x='120' width='10' height='10'/></svg>"));

    // A nested viewport moves, scales and clips what it holds: this one
    // sits at (20, 10), doubles its units and shows 40 × 40 of them, so the
    // 30 × 30 square at (5, 5) is cut to 15 × 15 from (10, 10) on.
    const auto nested =
        import("<svg width='200' height='200'><svg x='20' y='10' width='40' height='40' viewBox='0 0 20 20'>"
               "<rect x='5' y='5' width='30' height='30'/></svg></svg>");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->size, QSizeF(30, 30));
    EXPECT_EQ(nested->frame, QRectF(0, 0, 60, 60));
    EXPECT_EQ(nested->content.strokeOpacity, 0);
    // Without a viewBox only the place changes; stroke widths scale with
    // the units.
    const auto moved = import("<svg width='200' height='200'><svg x='50' y='60' width='100' height='100'>"
                              "<rect width='10' height='10'/></svg></svg>");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->size, QSizeF(10, 10));
    const auto widened = import("<svg width='200' height='200'><svg width='100' height='100' viewBox='0 0 50 50'>"
                                "<rect x='5' y='5' width='10' height='10' fill='none' stroke='red'/></svg></svg>");
    ASSERT_TRUE(widened);
    EXPECT_EQ(widened->content.strokeWidth, 2);
    EXPECT_EQ(widened->size, QSizeF(22, 22));
    EXPECT_FALSE(import("<svg><svg width='0' height='10'><rect width='1' height='1'/></svg></svg>"));
    EXPECT_FALSE(import("<svg><svg viewBox='0 0 10 10'><rect width='1' height='1'/></svg></svg>"));
    EXPECT_FALSE(
        import("<svg><svg width='10' height='20' viewBox='0 0 10 10'><rect width='1' height='1'/></svg></svg>"));
}

// Paint that other renderers leave out takes no room either.
TEST(EditableSVGDocumentImport, AnInvisibleStrokeLeavesTheFillWhole)
{
    EXPECT_EQ(paintedPixels("<svg><rect width='100' height='100' stroke='none' stroke-width='20'/></svg>"), 10000);
    EXPECT_EQ(
        paintedPixels("<svg><circle cx='50' cy='50' r='40' stroke='red' stroke-opacity='0' stroke-width='20'/></svg>"),
        paintedPixels("<svg><circle cx='50' cy='50' r='40'/></svg>"));
}

TEST(EditableSVGDocumentImport, ColourFunctionsTakeNumbersOrPercentagesNotBoth)
{
    EXPECT_TRUE(import("<svg><rect width='1' height='1' fill='rgb(0, 128, 0)'/></svg>"));
    EXPECT_TRUE(import("<svg><rect width='1' height='1' fill='rgb(0%, 50%, 0%)'/></svg>"));
    for (const char* mixed : {"rgb(0, 50%, 0)", "rgba(0%, 128, 0, 1)", "rgb(0 128 0%)", "rgba(0 50% 0% / 0.5)"}) {
        const QByteArray text = QByteArray("<svg><rect width='1' height='1' fill='") + mixed + "'/></svg>";
        EXPECT_FALSE(NiltEditableSVGImporter::importDocument(text)) << mixed;
    }
}

// What the writer writes comes back as the same picture at the same size.
TEST(EditableSVGDocumentImport, TheSVGWriterIsReadBack)
{
    const auto exported = [](const ImageEditorShapeContent& content, QSizeF size) {
        ImageEditorDocument document;
        document.canvasSize = size;
        document.layers.push_back(
            ImageEditorLayer::shape(QStringLiteral("Shape"), content, QRectF(QPointF(0, 0), size)));
        return *ImageEditorSVGWriter::svgDocumentData(document, document.layers, {}, QRectF(QPointF(0, 0), size));
    };
    ImageEditorShapeContent plain;
    plain.fillColor = {0, 0.5, 1, 1};
    plain.strokeOpacity = 0;
    const auto back = NiltEditableSVGImporter::importDocument(exported(plain, QSizeF(100, 60)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size, QSizeF(100, 60));
    EXPECT_EQ(back->content.kind, ImageEditorShapeKind::rectangle);

    ImageEditorShapeContent rounded = plain;
    rounded.cornerRadius = 12;
    rounded.strokeOpacity = 1;
    rounded.strokeWidth = 4;
    rounded.strokePosition = ImageEditorStrokePosition::center;
    const QByteArray svg = exported(rounded, QSizeF(100, 60));
    const auto curved = NiltEditableSVGImporter::importDocument(svg);
    ASSERT_TRUE(curved) << svg.constData();
    EXPECT_EQ(curved->size, QSizeF(100, 60));
    const auto original = NiltExternalSVGDocumentFactory::makeDocument(QStringLiteral("a.svg"), svg);
    ASSERT_TRUE(original);
    ImageEditorDocument source;
    source.canvasSize = QSizeF(100, 60);
    source.layers.push_back(ImageEditorLayer::shape(QStringLiteral("Shape"), rounded, QRectF(0, 0, 100, 60)));
    const QImage before = renderedImage(source).bitmap;
    const QImage after = renderedImage(*original).bitmap;
    ASSERT_EQ(before.size(), after.size());
    int differing = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x)
            differing += std::abs(qAlpha(before.pixel(x, y)) - qAlpha(after.pixel(x, y))) > 40 ? 1 : 0;
    }
    EXPECT_LE(differing, 30);

    // Strokes on either side of the outline come back on that side, at
    // their width, with the layer where it was.
    struct Case {
        ImageEditorShapeKind kind;
        ImageEditorStrokePosition position;
    };
    const Case cases[] = {
        {ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::inside},
        {ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::outside},
        {ImageEditorShapeKind::ellipse, ImageEditorStrokePosition::inside},
        {ImageEditorShapeKind::ellipse, ImageEditorStrokePosition::outside},
        {ImageEditorShapeKind::path, ImageEditorStrokePosition::inside},
        {ImageEditorShapeKind::path, ImageEditorStrokePosition::outside},
    };
    for (const Case& c : cases) {
        ImageEditorShapeContent stroked = plain;
        stroked.kind = c.kind;
        stroked.strokeOpacity = 0.5;
        stroked.strokeColor = {1, 0, 0, 1};
        stroked.strokeWidth = 6;
        stroked.strokePosition = c.position;
        if (c.kind == ImageEditorShapeKind::path) {
            stroked.pathAnchors = {{QPointF(20, 12), {}, {}}, {QPointF(80, 20), {}, {}}, {QPointF(40, 48), {}, {}}};
            stroked.isPathClosed = true;
        }
        const QByteArray file = exported(stroked, QSizeF(100, 60));
        const auto read = NiltEditableSVGImporter::importDocument(file);
        ASSERT_TRUE(read) << file.constData();
        EXPECT_EQ(read->content.kind, c.kind) << file.constData();
        EXPECT_EQ(read->content.strokePosition, c.position);
        EXPECT_NEAR(read->content.strokeWidth, 6, 1e-9);
        ImageEditorDocument written;
        written.canvasSize = QSizeF(100, 60);
        written.layers.push_back(ImageEditorLayer::shape(QStringLiteral("Shape"), stroked, QRectF(0, 0, 100, 60)));
        const auto opened = NiltExternalSVGDocumentFactory::makeDocument(QStringLiteral("a.svg"), file);
        ASSERT_TRUE(opened);
        const QImage drawn = renderedImage(written).bitmap;
        const QImage reread = renderedImage(*opened).bitmap;
        // The drawing is the shape's painted part, which may start between
        // pixels: compare how much of each paint there is.
        const auto amounts = [](const QImage& image) {
            std::array<double, 3> sums{};
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor colour = image.pixelColor(x, y);
                    sums[0] += colour.alphaF();
                    sums[1] += colour.redF() * colour.alphaF();
                    sums[2] += colour.blueF() * colour.alphaF();
                }
            }
            return sums;
        };
        const auto before = amounts(drawn);
        const auto after = amounts(reread);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(after[k], before[k], before[k] * 0.02)
                << toString(c.kind).toStdString() << ' ' << toString(c.position).toStdString() << " paint " << k;
    }
}

// The drawing is as large as its paint: a side lying a rounding error past a
// whole pixel (our own 0.200 of a minimum stroke, 99.8 + 0.1 + 0.1) stays on
// it, and a curve's handles reaching past the curve add no empty rows.
TEST(EditableSVGDocumentImport, TheDrawingIsAsLargeAsItsPaint)
{
    // The editor's stroke keeps within the layer's frame on every side.
    for (const ImageEditorStrokePosition position :
         {ImageEditorStrokePosition::inside, ImageEditorStrokePosition::center, ImageEditorStrokePosition::outside}) {
        ImageEditorShapeContent thin;
        thin.strokeOpacity = 1;
        thin.strokeWidth = ImageEditorShapeContent::minimumStrokeWidth;
        thin.strokePosition = position;
        ImageEditorDocument document;
        document.canvasSize = QSizeF(120, 70);
        document.layers.push_back(ImageEditorLayer::shape(QStringLiteral("Shape"), thin, QRectF(7, 3, 100, 50)));
        const QByteArray file =
            *ImageEditorSVGWriter::svgDocumentData(document, document.layers, {}, QRectF(0, 0, 120, 70));
        const auto read = NiltEditableSVGImporter::importDocument(file);
        ASSERT_TRUE(read) << file.constData();
        EXPECT_EQ(read->size, QSizeF(100, 50)) << file.constData();
    }
    const std::pair<const char*, QSizeF> cases[] = {
        {"<rect x='0.1' y='0.1' width='99.8' height='49.8' fill='none' stroke='black' stroke-width='0.2'/>",
         QSizeF(100, 50)},
        {"<rect x='2.0000001' y='3' width='9.9999998' height='4' fill='red'/>", QSizeF(10, 4)},
        {"<rect x='2.01' y='3' width='10' height='4' fill='red'/>", QSizeF(11, 4)},
        // A lens of two curves whose handles reach a unit above and below
        // what they draw: 16 by 10 of paint.
        {"<path d='M0 8 C4 1.33333 12 1.33333 16 8 C12 14.66667 4 14.66667 0 8Z' fill='black'/>", QSizeF(16, 10)},
    };
    for (const auto& [body, size] : cases) {
        const QByteArray file = QByteArray("<svg xmlns='http://www.w3.org/2000/svg'>") + body + "</svg>";
        const auto read = NiltEditableSVGImporter::importDocument(file);
        ASSERT_TRUE(read) << body;
        EXPECT_EQ(read->size, size) << body;
    }
}

// Each kind of shape the writer writes comes back as that kind: a rounded
// rectangle as a rounded rectangle with its radius, a rectangle's or
// ellipse's layer at its own frame, whichever side its stroke lies on; the
// layer's opacity as the layer's.
TEST(EditableSVGDocumentImport, EachShapeKindComesBackAsItself)
{
    ImageEditorShapeContent rect;
    rect.fillColor = {0.2, 0.4, 0.8, 1};
    rect.strokeColor = {0.9, 0.1, 0.1, 1};
    rect.strokeOpacity = 0.8;
    rect.strokeWidth = 8;
    ImageEditorShapeContent rounded = rect;
    rounded.cornerRadius = 12;
    ImageEditorShapeContent ellipse = rect;
    ellipse.kind = ImageEditorShapeKind::ellipse;
    ImageEditorShapeContent path = rect;
    path.kind = ImageEditorShapeKind::path;
    path.isPathClosed = true;
    path.pathAnchors = {{QPointF(10, 10), {}, {}}, {QPointF(90, 20), {}, {}}, {QPointF(40, 60), {}, {}}};
    const struct {
        const char* name;
        ImageEditorShapeContent content;
    } shapes[] = {{"rectangle", rect}, {"rounded rectangle", rounded}, {"ellipse", ellipse}, {"path", path}};
    const QRectF frame(20, 10, 100, 70);
    for (const auto& shape : shapes) {
        for (const ImageEditorStrokePosition position :
             {ImageEditorStrokePosition::inside, ImageEditorStrokePosition::center,
              ImageEditorStrokePosition::outside}) {
            ImageEditorShapeContent content = shape.content;
            content.strokePosition = position;
            ImageEditorDocument document;
            document.canvasSize = QSizeF(140, 90);
            ImageEditorLayer layer = ImageEditorLayer::shape(QStringLiteral("Shape"), content, frame);
            layer.opacity = 0.6;
            document.layers.push_back(layer);
            const QByteArray file = *ImageEditorSVGWriter::svgDocumentData(document, document.layers, {},
                                                                           QRectF(QPointF(0, 0), document.canvasSize));
            const auto read = NiltEditableSVGImporter::importDocument(file);
            const std::string what = std::string(shape.name) + ", " + toString(position).toStdString();
            ASSERT_TRUE(read) << what << '\n' << file.constData();
            EXPECT_EQ(read->content.kind, content.kind) << what;
            EXPECT_EQ(read->content.strokePosition, position) << what;
            EXPECT_DOUBLE_EQ(read->content.cornerRadius, content.cornerRadius) << what;
            EXPECT_DOUBLE_EQ(read->opacity, 0.6) << what;
            EXPECT_DOUBLE_EQ(read->content.fillOpacity, 1) << what;
            EXPECT_DOUBLE_EQ(read->content.strokeOpacity, 0.8) << what;
            // A path's frame holds its whole stroke, which the original's
            // may not; the other kinds' frame is their outline's.
            if (content.kind != ImageEditorShapeKind::path) {
                EXPECT_EQ(read->layerFrame().size(), frame.size()) << what;
            }
        }
    }
}

TEST(EditableSVGDocumentImport, NumbersAndLengths)
{
    EXPECT_EQ(NiltEditableSVGImporter::parseNumber(u" -1.5e2 "), -150);
    EXPECT_EQ(NiltEditableSVGImporter::parseNumber(u".5"), 0.5);
    EXPECT_FALSE(NiltEditableSVGImporter::parseNumber(u"1.2.3"));
    EXPECT_FALSE(NiltEditableSVGImporter::parseNumber(u"inf"));
    EXPECT_FALSE(NiltEditableSVGImporter::parseNumber(u"0x10"));
    EXPECT_FALSE(NiltEditableSVGImporter::parseNumber(u""));
    EXPECT_EQ(NiltEditableSVGImporter::parseLength(u"12PX"), 12);
    EXPECT_FALSE(NiltEditableSVGImporter::parseLength(u"2in"));
    EXPECT_FALSE(NiltEditableSVGImporter::parseLength(u"50%"));
}

// In the test's own process: each outcome its exit code.
[[noreturn]] void importManyElementsBesideTheWindowsShare()
{
    QByteArray text = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("<g id=\"g%1\" opacity=\"0.5\"></g>").arg(i).toUtf8();
    text += "<rect width=\"10\" height=\"10\" fill=\"red\"/></svg>";
    // Once with room: the groups hold nothing, so the rectangle imports.
    if (!NiltEditableSVGImporter::importDocument(text))
        std::_Exit(3);
    test::exitRefusedBesideTheWindowsShare([&] { (void)NiltEditableSVGImporter::importDocument(text); });
}

// The element tree parsed on the open's worker leaves the window its share:
// a file of thousands of elements took the memory a little at a time.
TEST(EditableSVGDocumentImport, ManyElementsAreRefusedBeforeTheyTakeTheWindowsShare)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(importManyElementsBesideTheWindowsShare(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
