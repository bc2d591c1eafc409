/*
 * Checks how styled text becomes a font, a paragraph style, a measured size, a layout rectangle
 * and finally pixels. Stored fields are limited or replaced as they are turned into attributes,
 * the attributed string carries them, and measuring and drawing both work from it. Text comes in
 * three forms, chosen by the box fields: point text without a box, a box of fixed width that grows
 * in height, and a box fixed both ways. Sizes include a padding of 4 points on each side, which
 * explains the 4 and 8 found throughout. Expected values are mostly derived from measured text,
 * because font metrics differ between machines.
 */
#include "document/ImageEditorTextContent.h"

#include "vector/VectorTestSupport.h"
#include "platform/L10n.h"
#include "platform/PlatformImage.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using test::inkBounds;

// Leaving the box width unset makes this point text, which breaks only at the line breaks in the
// string.
ImageEditorTextContent pointText(const QString& text, double fontSize = 20)
{
    ImageEditorTextContent content;
    content.text = text;
    content.fontSize = fontSize;
    content.point = QPointF(4, 4);
    return content;
}

// A height of 0 means the box grows with its text, while a positive one fixes it.
ImageEditorTextContent boxText(const QString& text, double boxWidth, double boxHeight = 0)
{
    ImageEditorTextContent content = pointText(text);
    content.boxWidth = boxWidth;
    content.boxHeight = boxHeight;
    return content;
}

// The text drawn the way the layer render draws it, in a bitmap of `size`.
QImage drawn(const ImageEditorTextContent& content, QSizeF size)
{
    QImage image = *makeWorkingBitmap(size);
    QPainter painter(&image);
    content.attributedString().draw(painter, content.layoutRect(size), content.drawingOptions());
    // The painter has to finish before the image is handed out, since a QPainter must not stay
    // active on a device that goes away.
    painter.end();
    return image;
}

// Draws a string straight into a given rectangle, bypassing the text content's padding and
// alignment, so that the string's own layout rules can be tested alone.
QImage drawnString(const AttributedString& string, const QRectF& rect, StringDrawingOptions options, QSize size)
{
    QImage image = *makeWorkingBitmap(size);
    QPainter painter(&image);
    string.draw(painter, rect, options);
    painter.end();
    return image;
}

TEST(TextContent, EnumerationsHaveStoredNamesAndTitles)
{
    EXPECT_EQ(toString(ImageEditorTextAlignment::justified), u"justified");
    EXPECT_EQ(fromString<ImageEditorTextCase>(u"titleCase"), ImageEditorTextCase::titleCase);
    // Stored names are matched by case, and an unknown one yields nothing instead of a default.
    EXPECT_EQ(fromString<ImageEditorTextCase>(u"TitleCase"), std::nullopt);
    EXPECT_EQ(fromString<ImageEditorTextVerticalAlignment>(u"bottom"), ImageEditorTextVerticalAlignment::bottom);
    EXPECT_EQ(titleKey(ImageEditorTextVerticalAlignment::center), u"imageEditor.textVerticalAlignment.center");
    // A title equal to its key would mean that no readable text was found for it, so a newly added
    // case without a title fails here.
    for (const auto c : allCases<ImageEditorTextAlignment>())
        EXPECT_NE(title(c), titleKey(c)) << titleKey(c).toStdString();
    for (const auto c : allCases<ImageEditorTextCase>())
        EXPECT_NE(title(c), titleKey(c)) << titleKey(c).toStdString();
    for (const auto c : allCases<ImageEditorTextVerticalAlignment>())
        EXPECT_NE(title(c), titleKey(c)) << titleKey(c).toStdString();
    EXPECT_EQ(paragraphAlignment(ImageEditorTextAlignment::justified), Qt::AlignJustify);
}

TEST(TextContent, CaseTransformations)
{
    struct Case {
        ImageEditorTextCase textCase;
        QString text;
        QString expected;
    };
    // Upper-casing may lengthen the text, as the sharp s becomes two letters. Title case also
    // lowers the rest of a word and starts a new word after a line break. Small capitals give
    // plain capitals, since their smaller size comes from the font and not from the string.
    const Case cases[] = {
        {ImageEditorTextCase::original, u"Hello wORLD"_qs, u"Hello wORLD"_qs},
        {ImageEditorTextCase::uppercase, u"straße"_qs, u"STRASSE"_qs}, // full case mapping
        {ImageEditorTextCase::lowercase, u"ÀB"_qs, u"àb"_qs},
        {ImageEditorTextCase::titleCase, u"hello wORLD\nnew line"_qs, u"Hello World\nNew Line"_qs},
        {ImageEditorTextCase::smallCaps, u"Ab1"_qs, u"AB1"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(transform(c.textCase, c.text), c.expected) << toString(c.textCase).toStdString();
        ImageEditorTextContent content = pointText(c.text);
        content.textCase = c.textCase;
        EXPECT_EQ(content.casedText(), c.expected);
    }
}

TEST(TextContent, FontSizeIsLimitedAndFamiliesFallBack)
{
    struct Case {
        double size;
        double expected;
    };
    // Sizes are limited to 6 to 240 points. NaN ends at the upper limit, which depends on how the
    // comparisons in the clamp are arranged, so rewriting the clamp can change it.
    for (const Case c : {Case{300, 240}, Case{2, 6}, Case{std::nan(""), 240}, Case{18, 18}}) {
        ImageEditorTextContent content = pointText(u"x"_qs, c.size);
        EXPECT_EQ(content.font().pointSizeF(), c.expected) << c.size;
    }

    ImageEditorTextContent unknown = pointText(u"x"_qs);
    unknown.fontFamilyName = u"No Such Family 1234"_qs;
    unknown.isBold = true;
    unknown.isItalic = true;
    // Only the family falls back to the system font; bold and italic still apply.
    const QFont fallback = unknown.font();
    EXPECT_EQ(fallback.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(fallback.weight(), QFont::Bold);
    EXPECT_TRUE(fallback.italic());

    const QStringList families = QFontDatabase::families();
    // Tries the first installed family that is not the default and then stops. On a machine with
    // no other family the loop checks nothing.
    for (const QString& family : families) {
        if (family == ImageEditorTextContent::defaultFontFamilyName())
            continue;
        ImageEditorTextContent known = pointText(u"x"_qs);
        known.fontFamilyName = family;
        EXPECT_EQ(known.font().family(), family);
        EXPECT_EQ(known.font().weight(), QFont::Normal);
        break;
    }
    EXPECT_FALSE(ImageEditorTextContent::defaultFontFamilyName().isEmpty());
}

// Files written elsewhere name fonts by their PostScript or full names:
// each finds the installed face fontconfig knows by it, with its weight
// and slant, in any case, as a family name does.
TEST(TextContent, FontsAreFoundByTheirPostScriptFullAndFamilyNames)
{
    // The names below belong to one particular font, so the test can only run where it is
    // installed.
    if (!QFontDatabase::hasFamily(u"DejaVu Serif"_qs))
        GTEST_SKIP() << "DejaVu Serif is not installed";
    struct Case {
        QString name;
        bool isBold;
    };
    // The content's own bold flag stays unset, so a bold weight can only come from the name. The
    // last name shows that case does not matter.
    for (const Case& c : {Case{u"DejaVuSerif"_qs, false}, Case{u"DejaVuSerif-Bold"_qs, true},
                          Case{u"DejaVu Serif Bold"_qs, true}, Case{u"dejavu serif"_qs, false}}) {
        ImageEditorTextContent content = pointText(u"x"_qs);
        content.fontFamilyName = c.name;
        const QFont font = content.font();
        EXPECT_EQ(font.weight(), c.isBold ? QFont::Bold : QFont::Normal) << c.name.toStdString();
        // QFont::family() returns the name that was asked for, whereas QFontInfo reports the font
        // that was really matched.
        EXPECT_EQ(QFontInfo(font).family(), u"DejaVu Serif"_qs) << c.name.toStdString();
    }
}

TEST(TextContent, ParagraphStyleClampsIndentsAndSpacings)
{
    struct Case {
        double left, right, first, lineSpacing, paragraphSpacing;
        TextParagraphStyle expected;
    };
    const double nan = std::nan("");
    // The expected numbers are line spacing, head indent, first-line indent, tail indent and
    // paragraph spacing. The first line's indent is added to the left one before clamping: -3 + 10
    // gives 7 although the head indent itself becomes 0, and 12 - 4 gives 8. A right indent of 20
    // turns into a tail indent of -20, measured back from the far edge. Negative spacings and NaN
    // end as 0.
    const Case cases[] = {
        {0, -5, 0, 0, 0, {Qt::AlignLeft, 0, 0, 0, 0, 0}},        {-3, 0, 10, 0, 0, {Qt::AlignLeft, 0, 0, 7, 0, 0}},
        {12, 20, -4, 3, 9, {Qt::AlignLeft, 3, 12, 8, -20, 9}},   {0, 0, 0, -2, -6, {Qt::AlignLeft, 0, 0, 0, 0, 0}},
        {nan, nan, 0, nan, nan, {Qt::AlignLeft, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ImageEditorTextContent content = pointText(u"x"_qs);
        content.leftIndent = c.left;
        content.rightIndent = c.right;
        content.firstLineIndent = c.first;
        content.lineSpacing = c.lineSpacing;
        content.paragraphSpacing = c.paragraphSpacing;
        EXPECT_EQ(content.paragraphStyle(), c.expected) << c.left << " " << c.right << " " << c.first;
    }
}

TEST(TextContent, AttributesAndDrawingOptions)
{
    ImageEditorTextContent content = pointText(u"x"_qs);
    content.characterSpacing = 100; // applied as stored, outside the editor's range
    content.color = {0.2, 0.4, 0.6, 0.8};
    content.isUnderlined = true;
    const TextAttributes attributes = content.attributes();
    EXPECT_EQ(attributes.kern, 100);
    EXPECT_EQ(attributes.foregroundColor, content.color);
    EXPECT_TRUE(attributes.underline);
    EXPECT_FALSE(attributes.strikethrough);
    EXPECT_EQ(attributes.font, content.font());

    // The options are bit flags: truncation adds 32 to the base value of 3 and leaves the other
    // bits alone.
    EXPECT_EQ(content.drawingOptions(), 3u);
    content.truncatesOverflow = true;
    EXPECT_EQ(content.drawingOptions(), 35u);
}

TEST(TextContent, SmallCapsDrawLowerCaseLettersAsSmallerCapitals)
{
    ImageEditorTextContent content = pointText(u"Ab1"_qs, 20);
    content.textCase = ImageEditorTextCase::smallCaps;
    const AttributedString string = content.attributedString();
    // The string splits where the font size changes. The capital and the digit keep 20 points,
    // while the former lower-case letter is drawn at 80 percent, 16 points.
    ASSERT_EQ(string.runs().size(), 3u);
    EXPECT_EQ(string.string(), u"AB1");
    EXPECT_EQ(string.runs()[0].attributes.font.pointSizeF(), 20);
    EXPECT_EQ(string.runs()[1].attributes.font.pointSizeF(), 16);
    EXPECT_EQ(string.runs()[2].attributes.font.pointSizeF(), 20);

    // Never below 6 points: at 6 the smaller capitals are full size, one run.
    content.fontSize = 6;
    // 80 percent of 6 would be 4.8, which is raised to 6. All characters then share the same
    // attributes and merge into one run.
    ASSERT_EQ(content.attributedString().runs().size(), 1u);
    EXPECT_EQ(content.attributedString().runs()[0].attributes.font.pointSizeF(), 6);

    ImageEditorTextContent empty = pointText(QString());
    empty.textCase = ImageEditorTextCase::smallCaps;
    EXPECT_TRUE(empty.attributedString().isEmpty());

    // Measuring sees the capitals at full size.
    ImageEditorTextContent smallCaps = pointText(u"Ab1"_qs);
    smallCaps.textCase = ImageEditorTextCase::smallCaps;
    // The measured size is that of plain capitals, so it leaves room to spare for the smaller
    // letters.
    EXPECT_EQ(smallCaps.measuredSize(), pointText(u"AB1"_qs).measuredSize());
}

TEST(TextContent, PointTextMeasuresLinesWithPadding)
{
    const ImageEditorTextContent empty = pointText(QString());
    // Empty text is measured as a single space, so it still has the height of a line. Both sides
    // are rounded up before the padding of 8 is added.
    const QSizeF space = AttributedString(u" "_qs, empty.attributes()).size();
    EXPECT_EQ(empty.measuredSize(), QSizeF(std::ceil(space.width()) + 8, std::ceil(space.height()) + 8));

    // CR LF is two breaks: the letters with an empty line (a space) between them.
    EXPECT_EQ(pointText(u"a\r\nb"_qs).measuredSize(), pointText(u"a\n \nb"_qs).measuredSize());

    const QSizeF one = pointText(u"Hg"_qs).measuredSize();
    const QSizeF three = pointText(u"Hg\nHg\nHg"_qs).measuredSize();
    EXPECT_EQ(three.width(), one.width());
    // The padding is taken off first because it is counted once per text, not once per line.
    EXPECT_EQ(three.height() - 8, 3 * (one.height() - 8));

    ImageEditorTextContent spaced = pointText(u"Hg\nHg\nHg"_qs);
    spaced.lineSpacing = 10;
    spaced.paragraphSpacing = 2.5;
    // Three lines have two gaps between them. Each adds 10 of line spacing and 2.5 of paragraph
    // spacing, 25 in all.
    EXPECT_EQ(spaced.measuredSize().height(), three.height() + 2 * 10 + 5);

    // Character spacing widens every character.
    ImageEditorTextContent kerned = pointText(u"Hg"_qs);
    kerned.characterSpacing = 10;
    // Two characters gain 10 points each. Asking for 19 instead of 20 leaves one point for
    // rounding.
    EXPECT_GE(kerned.measuredSize().width(), one.width() + 19);

    const QSizeF measured = pointText(u"Hello"_qs, 37).measuredSize();
    EXPECT_EQ(measured.width(), std::ceil(measured.width()));
    EXPECT_EQ(measured.height(), std::ceil(measured.height()));
}

// The measured height belongs to the text alone, without padding, and is 0 for point text, which
// has no box to wrap in.
TEST(TextContent, BoxTextMeasuresAtTheBoxWidth)
{
    const QString words = u"word word word word word word"_qs;
    const double oneLine = boxText(u"word"_qs, 1000).measuredHeight();
    EXPECT_GT(oneLine, 0);
    EXPECT_EQ(boxText(words, 1000).measuredHeight(), oneLine);
    EXPECT_GE(boxText(words, 60).measuredHeight(), 3 * oneLine); // wraps
    EXPECT_EQ(pointText(words).measuredHeight(), 0); // point text
    // Box widths below 1 are treated as 1, so the layout always has some width to work with.
    EXPECT_EQ(boxText(words, 0.5).measuredHeight(), boxText(words, 1).measuredHeight());
    // Empty text in a box still measures 1, which keeps it apart from the 0 that stands for point
    // text.
    EXPECT_EQ(boxText(QString(), 100).measuredHeight(), 1);

    // The width comes from the box, not from the words: 60 + 8 = 68, and 60.5 is rounded up to 61
    // before adding 8. A fixed height of 30 gives 38 however tall the text is.
    EXPECT_EQ(boxText(words, 60).measuredSize(), QSizeF(68, boxText(words, 60).measuredHeight() + 8));
    EXPECT_EQ(boxText(words, 60.5, 30).measuredSize(), QSizeF(69, 38));
}

TEST(TextContent, FixedBoxOverflowAndVerticalOffset)
{
    ImageEditorTextContent content = boxText(u"one\ntwo"_qs, 200, 100);
    const double h = content.measuredHeight();
    // The text must be lower than the box, or there would be no slack for the alignments below to
    // divide.
    ASSERT_LT(h, 100);
    const QSizeF bitmap = content.measuredSize();
    ASSERT_EQ(bitmap, QSizeF(208, 108));

    struct Case {
        ImageEditorTextVerticalAlignment alignment;
        double offset;
    };
    for (const Case c : {Case{ImageEditorTextVerticalAlignment::top, 0},
                         Case{ImageEditorTextVerticalAlignment::center, (100 - h) * 0.5},
                         Case{ImageEditorTextVerticalAlignment::bottom, 100 - h}}) {
        content.verticalAlignment = c.alignment;
        // The offset moves the top down and shortens the rectangle by the same amount, so its
        // bottom stays at 104 for all three alignments.
        EXPECT_EQ(content.layoutRect(bitmap), QRectF(4, 4 + c.offset, 200, 100 - c.offset))
            << toString(c.alignment).toStdString();
    }
    // Point text and auto-height boxes ignore the vertical alignment.
    ImageEditorTextContent autoHeight = boxText(u"one"_qs, 200);
    autoHeight.verticalAlignment = ImageEditorTextVerticalAlignment::bottom;
    // The height is the layer's 50 less the padding of 8, with no shift towards the bottom.
    EXPECT_EQ(autoHeight.layoutRect(QSizeF(208, 50)), QRectF(4, 4, 200, 42));

    EXPECT_EQ(content.boxOverflow(), (ImageEditorTextContent::BoxOverflow{h, false}));
    content.boxHeight = h; // measured heights are whole: exactly fitting text does not overflow
    EXPECT_FALSE(content.boxOverflow().overflows);
    content.boxHeight = h - 1;
    EXPECT_TRUE(content.boxOverflow().overflows);
    // The box is now 20 points lower than its text. Without a floor at 0, bottom alignment would
    // push the first line up above the padding.
    content.boxHeight = h - 20;
    content.verticalAlignment = ImageEditorTextVerticalAlignment::bottom;
    EXPECT_EQ(content.layoutRect(content.measuredSize()).y(), 4); // no slack, no offset
    EXPECT_EQ(pointText(u"x"_qs).boxOverflow(), (ImageEditorTextContent::BoxOverflow{0, false}));
}

TEST(TextContent, LayoutRectKeepsPaddingFreeAndIsAtLeastOnePoint)
{
    const ImageEditorTextContent content = pointText(u"x"_qs);
    // The size of the line alone, used below as the smallest rectangle point text may get.
    const QSizeF line = content.measuredSize() - QSizeF(8, 8);
    EXPECT_EQ(content.layoutRect(QSizeF(50, 40)), QRectF(4, 4, 42, 32));
    // Point text is never cut: a layer narrower or lower than its line
    // lays it out whole.
    EXPECT_EQ(content.layoutRect(QSizeF(6, 5)), QRectF(QPointF(4, 4), line));
    // Less the padding, the layer is half a point lower than the line, so only the height is
    // raised to the line's while the width stays 42.
    EXPECT_EQ(content.layoutRect(QSizeF(50, line.height() + 7.5)), QRectF(4, 4, 42, line.height()));
    ImageEditorTextContent box = content;
    box.boxWidth = 10;
    // Taking 8 off 6 by 5 would leave negative sides. Box text is held at 1 by 1 instead of
    // growing to its line as point text does.
    EXPECT_EQ(box.layoutRect(QSizeF(6, 5)), QRectF(4, 4, 1, 1));
}

TEST(TextContent, DrawnTextStaysInsideItsPaddingFromTheTop)
{
    const ImageEditorTextContent content = pointText(u"HHHH"_qs, 30);
    const QSizeF size = content.measuredSize();
    const QImage image = drawn(content, size);
    const auto ink = inkBounds(image);
    ASSERT_TRUE(ink);
    // Rows run from the top: the capitals sit below the top padding and
    // above the bottom one, within the width measured for them.
    EXPECT_GE(ink->top(), 4);
    EXPECT_LT(ink->bottom(), size.height() - 4);
    EXPECT_GE(ink->left(), 4);
    EXPECT_LT(ink->right(), size.width() - 4);
    // Guards against a stray mark passing for text: capitals at 30 points must leave ink more than
    // 15 pixels high.
    EXPECT_GT(ink->height(), 15);
}

TEST(TextContent, AlignmentPlacesLinesInTheBox)
{
    struct Case {
        ImageEditorTextAlignment alignment;
        double expectedCenter;
    };
    const double boxWidth = 300;
    ImageEditorTextContent content = boxText(u"HH"_qs, boxWidth);
    const QImage left = drawn(content, content.measuredSize());
    // The ink is narrower than the advance width of the letters, so the expected centres are
    // worked out from the pixels drawn with left alignment.
    const int inkWidth = inkBounds(left)->width();
    for (const Case c : {Case{ImageEditorTextAlignment::left, 4 + inkWidth / 2.0},
                         Case{ImageEditorTextAlignment::center, 4 + boxWidth / 2},
                         Case{ImageEditorTextAlignment::right, 4 + boxWidth - inkWidth / 2.0}}) {
        content.alignment = c.alignment;
        const auto ink = inkBounds(drawn(content, content.measuredSize()));
        ASSERT_TRUE(ink);
        // The right bound is the last inked pixel, so 1 is added before halving to get the true
        // centre. The tolerance of 3 covers the blank space fonts leave beside a letter.
        EXPECT_NEAR((ink->left() + ink->right() + 1) / 2.0, c.expectedCenter, 3) << toString(c.alignment).toStdString();
    }
}

// A justified paragraph's wrapped lines reach across the box, its last line
// stays at the start as a left-aligned one.
TEST(TextContent, JustifiedLinesSpanTheBoxButTheLast)
{
    const double boxWidth = 200;
    ImageEditorTextContent content = boxText(u"a bb cccccccccccccc dd"_qs, boxWidth);
    const QImage left = drawn(content, content.measuredSize());
    content.alignment = ImageEditorTextAlignment::justified;
    const QImage justified = drawn(content, content.measuredSize());
    // Looks at the top 22 rows only, the padding of 4 and 18 more, so that the lower lines do not
    // affect the result.
    const auto firstLineRight = [](const QImage& image) {
        const QImage top = image.copy(0, 0, image.width(), 4 + 18);
        return inkBounds(top)->right();
    };
    ASSERT_TRUE(inkBounds(left) && inkBounds(justified));
    // The box ends at 204. Left-aligned, the first line must stop before 192, which proves there
    // is a gap for justification to fill; justified, it must reach at least 201.
    EXPECT_LT(firstLineRight(left), 4 + boxWidth - 12) << "a ragged first line, left-aligned";
    EXPECT_GE(firstLineRight(justified), 4 + boxWidth - 3) << "justified to the box's end";
    // Starts a strip of 16 rows that ends just above the bottom padding, where the last line sits.
    const int bottom = justified.height() - 4 - 16;
    EXPECT_EQ(inkBounds(left.copy(0, bottom, left.width(), 16)),
              inkBounds(justified.copy(0, bottom, justified.width(), 16)))
        << "the last line as it is";
}

TEST(TextContent, TextIsDrawnInItsColour)
{
    ImageEditorTextContent content = pointText(u"HHH"_qs, 30);
    content.color = {1, 0, 0, 1};
    const QImage image = drawn(content, content.measuredSize());
    const auto ink = inkBounds(image);
    ASSERT_TRUE(ink);
    int opaque = 0;
    for (int y = ink->top(); y <= ink->bottom(); ++y) {
        for (int x = ink->left(); x <= ink->right(); ++x) {
            // Pixels take four bytes, red first and alpha last. The colours are premultiplied, so
            // a half-covered edge pixel of pure red holds 128 in both red and alpha, and the
            // comparison holds for smooth edges too.
            const uchar* p = image.constScanLine(y) + 4 * x;
            EXPECT_EQ(p[0], p[3]); // red equals alpha, premultiplied
            EXPECT_EQ(p[1], 0);
            opaque += p[3] == 255;
        }
    }
    // Without this, a drawing of faint edges alone would satisfy the checks in the loop.
    EXPECT_GT(opaque, 50);
}

TEST(AttributedString, LinesThatDoNotFitAreNotDrawnAndTheLastVisibleOneIsTruncated)
{
    TextAttributes attributes;
    attributes.font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    attributes.font.setPointSizeF(20);
    const AttributedString text(u"HHHHHHHHHHHH"_qs, attributes);
    // The expected result spelled out by hand: as many capitals as fit together with the ellipsis.
    const AttributedString cut(u"HHHH\u2026"_qs, attributes);
    const QSizeF cutSize = cut.size();
    const StringDrawingOptions base =
        StringDrawingOption::usesLineFragmentOrigin | StringDrawingOption::usesFontLeading;
    // One line high, wide enough for four capitals and an ellipsis.
    const QRectF rect(2, 3, cutSize.width() + 0.5, cutSize.height());
    const QSize bitmap(int(rect.right()) + 10, int(rect.bottom()) + 10);

    const QImage truncated = drawnString(text, rect, base | StringDrawingOption::truncatesLastVisibleLine, bitmap);
    // The images are compared pixel by pixel, so the shortened text must match in position as well
    // as in letters.
    EXPECT_EQ(truncated, drawnString(cut, rect, base, bitmap));

    // Without truncation only the first line is drawn, cut by wrapping.
    const QRectF wide(rect.x(), rect.y(), rect.width(), 1000);
    const QRectF laidOut = text.boundingRect(wide.size(), base);
    EXPECT_GT(laidOut.height(), cutSize.height()); // it does wrap
    const QImage plain = drawnString(text, rect, base, bitmap);
    EXPECT_NE(plain, truncated);
    EXPECT_TRUE(inkBounds(plain));

    // A rectangle lower than one line draws nothing.
    EXPECT_FALSE(inkBounds(drawnString(text, QRectF(2, 3, 400, cutSize.height() - 1), base, bitmap)));
    // Text that fits is not touched by the truncation option.
    EXPECT_EQ(drawnString(cut, rect, base | StringDrawingOption::truncatesLastVisibleLine, bitmap),
              drawnString(cut, rect, base, bitmap));
}

TEST(AttributedString, ParagraphsLineSpacingAndIndents)
{
    TextAttributes attributes;
    attributes.font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    attributes.font.setPointSizeF(16);
    const StringDrawingOptions options =
        StringDrawingOption::usesLineFragmentOrigin | StringDrawingOption::usesFontLeading;
    // The width is ample for these short strings and the height has no limit, so only the breaks
    // in the text start new lines.
    const QSizeF unbounded(1000, std::numeric_limits<double>::max());
    const double line = AttributedString(u"H"_qs, attributes).boundingRect(unbounded, options).height();

    struct Case {
        QString text;
        double lineSpacing, paragraphSpacing;
        double expected;
    };
    // Line spacing is added between all lines, paragraph spacing only after a paragraph break. The
    // trailing break in the fourth case opens an empty third line, giving two gaps of 5 + 7. Empty
    // text has no height at all, unlike empty point text, which is measured as a space.
    const Case cases[] = {
        {u"H\nH"_qs, 0, 0, 2 * line},
        {u"H\r\nH"_qs, 0, 0, 2 * line}, // CR LF is one paragraph break in layout
        {u"H\u2028H"_qs, 5, 7, 2 * line + 5}, // a line separator is no paragraph break
        {u"H\nH\n"_qs, 5, 7, 3 * line + 2 * 5 + 2 * 7},
        {QString(), 5, 7, 0},
    };
    for (const auto& c : cases) {
        TextAttributes spaced = attributes;
        spaced.paragraphStyle.lineSpacing = c.lineSpacing;
        spaced.paragraphStyle.paragraphSpacing = c.paragraphSpacing;
        EXPECT_EQ(AttributedString(c.text, spaced).boundingRect(unbounded, options).height(), c.expected)
            << c.text.toStdString();
    }

    TextAttributes indented = attributes;
    indented.paragraphStyle.firstLineHeadIndent = 30;
    const double plainWidth = AttributedString(u"HH"_qs, attributes).size().width();
    // With a single line the first-line indent simply adds to the width.
    EXPECT_NEAR(AttributedString(u"HH"_qs, indented).size().width(), plainWidth + 30, 1e-9);
    // A tail indent narrows the lines, so the same words wrap into more lines.
    TextAttributes tail = attributes;
    // Negative values count back from the far edge. Of a width of six words this leaves three, too
    // little for four words, while the text without the indent has all six.
    tail.paragraphStyle.tailIndent = -(plainWidth * 3);
    const QString words = u"HH HH HH HH"_qs;
    EXPECT_GT(AttributedString(words, tail).boundingRect(QSizeF(plainWidth * 6, 1e9), options).height(),
              AttributedString(words, attributes).boundingRect(QSizeF(plainWidth * 6, 1e9), options).height());
}

TEST(TextContent, EqualityIsExact)
{
    ImageEditorTextContent a = pointText(u"x"_qs);
    ImageEditorTextContent b = a;
    EXPECT_EQ(a, b);
    // Near 4 a double can tell apart far smaller steps than this, so the two points really do hold
    // different values.
    b.point = QPointF(4, 4.000000000001); // QPointF's own comparison would call these equal
    EXPECT_NE(a, b);
}

} // namespace
} // namespace nilt
