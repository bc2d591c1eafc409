#include "formats/svg/NiltEditableSVGDocumentImport.h"
#include "formats/svg/NiltEditableSVGImporter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

std::optional<NiltEditableSVGImport> import(const char* text)
{
    return NiltEditableSVGImporter::importDocument(QByteArrayView(text));
}

TEST(EditableSVGDocumentImport, OnePlainRectangleOrEllipseIsImported)
{
    const auto rect = import(R"(<svg xmlns="http://www.w3.org/2000/svg"><rect x="5" y="5" width="120" height="80" fill="#ff0000"/></svg>)");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->size, QSizeF(120, 80));
    EXPECT_EQ(rect->content.kind, ImageEditorShapeKind::rectangle);
    EXPECT_EQ(rect->content.fillColor, (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(rect->content.fillOpacity, 1);
    EXPECT_EQ(rect->content.strokeOpacity, 0);

    const auto circle = import(R"(<SVG><circle cx="0" cy="0" r="10" fill="none" stroke="navy" stroke-width="2"/></SVG>)");
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->content.kind, ImageEditorShapeKind::ellipse);
    EXPECT_EQ(circle->size, QSizeF(22, 22)); // the centred stroke widens the box
    EXPECT_EQ(circle->content.fillOpacity, 0);
    EXPECT_EQ(circle->content.strokeOpacity, 1);

    // A uniform viewport scale applies to the geometry.
    const auto scaled = import(R"(<svg viewBox="0,0,100,50" width="200px" height="100"><ellipse rx="10" ry="5"/></svg>)");
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size, QSizeF(40, 20));
}

TEST(EditableSVGDocumentImport, AnythingTheShapeCannotHoldRefusesTheFile)
{
    const char* refused[] = {
        "",
        "<svg><rect width='1' height='1'/>",                                              // not well formed
        "<!DOCTYPE svg><svg><rect width='1' height='1'/></svg>",                           // declarations
        "<svg><!-- <!doctype x> --><rect width='1' height='1'/></svg>",
        "<html><svg><rect width='1' height='1'/></svg></html>",                           // not an svg root
        "<svg><rect width='1' height='1'/><animate/></svg>",                               // animation anywhere
        "<svg><script>alert(1)</script><rect width='1' height='1'/></svg>",
        "<svg><rect width='1' height='1'/><text>a</text></svg>",                           // two drawables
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
        "<svg><rect width='1' height='1' fill='none'/></svg>",                             // invisible
        "<svg><rect width='10' height='10' rx='1' ry='2'/></svg>",                         // elliptical corners
        "<svg><rect width='1' height='1' fill='url(#g)'/></svg>",
        "<svg><path d='M0 0L1 1'/></svg>",                                                 // open, filled by default
        "<svg><rect width='20000' height='20000'/></svg>",                                 // no bitmap holds it
        "<svg viewBox='0 0 10 10' width='40000' height='40000'><rect width='10' height='10'/></svg>",
    };
    for (const char* text : refused)
        EXPECT_FALSE(import(text)) << text;

    // Non-UTF-8 bytes are refused even when XML could read them otherwise.
    EXPECT_FALSE(NiltEditableSVGImporter::importDocument(
        QByteArrayView("<?xml version='1.0' encoding='ISO-8859-1'?><svg><rect width='1' height='1' id='\xe9'/></svg>")));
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
    // A non-number piece of the viewBox is skipped; the origin does not count.
    const auto shifted = import("<svg viewBox='10 x 20 100 50' width='200' height='100'><rect width='3' height='2'/></svg>");
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->size, QSizeF(6, 4));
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

} // namespace
} // namespace nilt
