/*
 * Checks the text engine data of a type layer in both directions. Content written by
 * `textEngineData` is read back through `parseEngineData`, and its bytes are also searched for the
 * exact forms other readers depend on. Strings and numbers are tested on their own, and short
 * handmade fragments fix the reader's rounding, limits and defaults. Most of the literals hold
 * UTF-16 text with zero bytes, so they are passed with an explicit length.
 */
#include "formats/psd/PSDTextEngineData.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace ImageEditorPSDCodec;

// The values are picked to show mix-ups: the four colour components all differ, the first-line
// indent is negative, and the text has parentheses, a backslash and a character with the byte of a
// closing parenthesis in it.
ImageEditorTextContent sampleContent()
{
    ImageEditorTextContent content;
    content.text = QStringLiteral("Hi (there) \\ \u2901 end\nline two");
    content.color = RGBAColor{1, 0.5, 0, 0.25};
    content.fontSize = 20;
    content.fontFamilyName = QStringLiteral("DejaVu Sans");
    content.isBold = true;
    content.isUnderlined = true;
    content.characterSpacing = 2;
    content.lineSpacing = 6;
    content.alignment = ImageEditorTextAlignment::center;
    content.leftIndent = 3;
    content.firstLineIndent = -4;
    content.boxWidth = 200;
    return content;
}

TEST(PSDTextEngineData, WrittenDataReadsBackTheContent)
{
    const ImageEditorTextContent content = sampleContent();
    const QByteArray data = textEngineData(content);
    const std::optional<PSDTextLayerStyle> style = parseEngineData(data);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->text, content.text) << "parentheses, backslash and U+2901 survive";
    EXPECT_EQ(style->fontFamilyName, content.fontFamilyName);
    EXPECT_EQ(style->fontSize, 20.0);
    ASSERT_TRUE(style->color);
    EXPECT_EQ(*style->color, (RGBAColor{1, 0.5, 0, 0.25}));
    EXPECT_EQ(style->alignment, ImageEditorTextAlignment::center);
    // Follows from the box width of 200 in the content.
    EXPECT_EQ(style->isParagraph, true);
    EXPECT_TRUE(style->isBold);
    EXPECT_FALSE(style->isItalic);
    EXPECT_TRUE(style->isUnderlined);
    EXPECT_FALSE(style->isStruckThrough);
    // Spacing is stored as thousandths of the font size: 2 at size 20 is written as a tracking of
    // 100, and 100 × 20 / 1000 gives 2 again.
    EXPECT_DOUBLE_EQ(style->characterSpacing, 2);
    // The leading is the distance between baselines: the lines' own
    // height and the spacing.
    const double leading = naturalLineHeight(content) + 6;
    // 26 is the font size plus the spacing, so the lines' own height must be more than the bare
    // font size.
    EXPECT_GT(leading, 26);
    EXPECT_EQ(style->leading, leading);
    EXPECT_EQ(style->leftIndent, 3);
    EXPECT_EQ(style->firstLineIndent, -4);

    EXPECT_TRUE(data.contains("/FillColor << /Type 1 /Values [ 0.25 1.0 0.5 0.0 ]")) << "colours are A, R, G, B";
    EXPECT_TRUE(data.contains("/Tracking 100.0\n")) << "fixed decimals";
    EXPECT_TRUE(data.contains(QByteArrayView("/FontStyle (\xfe\xff\0B\0o\0l\0d)", 23)));
    EXPECT_TRUE(data.contains("/AutoLeading false\n"));
    EXPECT_TRUE(data.contains("/Leading " + engineDataNumberValue(leading) + "\n"));
    // Arrays open on their key's line, as readers that go by lines expect.
    EXPECT_TRUE(data.contains("/RunArray [\n"));
    // No array may open on a line of its own after the indent.
    EXPECT_FALSE(data.contains("\t[\n"));
}

TEST(PSDTextEngineData, WrittenDataHoldsTheRunsAndTheDocumentResources)
{
    const QByteArray data = textEngineData(sampleContent());
    // Other readers look these up by path; each must be there once in the
    // engine dictionary and in the resources.
    qsizetype at = 0;
    // Each search starts from the last key found, so the list also fixes their order. /RunArray
    // and the run length come twice, once for the paragraph run and once for the style run. The
    // length of 28 is the 27 characters of the sample text and its closing carriage return.
    for (const char* key : {"/EngineDict",
                            "/Editor",
                            "/Text",
                            "/ParagraphRun",
                            "/RunArray",
                            "/ParagraphSheet",
                            "/Properties",
                            "/Justification 2",
                            "/RunLengthArray [ 28 ]",
                            "/StyleRun",
                            "/RunArray",
                            "/StyleSheet",
                            "/StyleSheetData",
                            "/Font 0",
                            "/RunLengthArray [ 28 ]",
                            "/ResourceDict",
                            "/ParagraphSheetSet",
                            "/StyleSheetSet",
                            "/FontSet",
                            "/DocumentResources"}) {
        const qsizetype found = data.indexOf(key, at);
        EXPECT_GE(found, 0) << key << " after " << at;
        if (found >= 0)
            at = found;
    }
    // Each dictionary that is opened must be closed; the sample text has no angle brackets to
    // upset the count.
    EXPECT_EQ(data.count("<<"), data.count(">>"));
    // The text ends with the carriage return that closes its last
    // paragraph, and line feeds are carriage returns.
    EXPECT_TRUE(data.contains(QByteArrayView("\0t\0w\0o\0\r)", 9)));
    // A line feed as UTF-16 is looked for with its zero byte, because the plain line breaks
    // between keys are allowed.
    EXPECT_FALSE(data.contains(QByteArrayView("\0\n", 2)));
}

// Escaping goes by bytes of the big-endian UTF-16, not by characters. U+285C is 28 5C, and each
// byte gets a backslash, giving 5C 28 5C 5C. Left bare, such a byte could end the string early or
// take the next one as escaped. Comparing as hex keeps a failure readable.
TEST(PSDTextEngineData, StringsEscapeEveryParenthesisAndBackslashByte)
{
    // U+2901 has the byte 29 in it, U+285C has 28 and 5C.
    EXPECT_EQ(engineDataStringValue(QStringLiteral("(\u2901\u285c")).toHex(' '),
              QByteArray("(\xfe\xff\0\\(\\)\x01\\(\\\\)", 14).toHex(' '));
    // The byte order mark is written even when there is no text.
    EXPECT_EQ(engineDataStringValue(QString()), QByteArray("(\xfe\xff)"));
}

TEST(PSDTextEngineData, NumbersAreFixedDecimalsAndReadInEitherForm)
{
    // No value may use an exponent, however large or small, and whole numbers keep a ".0".
    // Negative zero loses its sign, yet still compares equal when read back.
    const std::pair<double, const char*> written[] = {
        {12, "12.0"},
        {0.5, "0.5"},
        {-0.00001, "-0.00001"},
        {1e-9, "0.000000001"},
        {-0.0, "0.0"},
        {1234567.25, "1234567.25"},
        {1000.0 / 12, "83.33333333333333"},
        {1e21, "1000000000000000000000.0"},
    };
    for (const auto& [value, text] : written) {
        EXPECT_EQ(engineDataNumberValue(value), QByteArray(text)) << value;
        // What is written reads back as the same double.
        EXPECT_EQ(engineDataNumber("/Tracking " + engineDataNumberValue(value), "/Tracking"), value) << text;
    }

    // The reader takes a number without a leading zero or without decimals. It stops at the "e" of
    // an exponent, so 1e-05 reads as 1, while a second decimal point gives no value at all.
    const std::pair<const char*, std::optional<double>> read[] = {
        {"/Leading .5 ", 0.5},   {"/Leading -.25", -0.25},   {"/Leading 12", 12.0}, {"/Leading 1.2.3", std::nullopt},
        {"/Leading 1e-05", 1.0}, {"/Other 3", std::nullopt},
    };
    for (const auto& [data, expected] : read)
        EXPECT_EQ(engineDataNumber(data, "/Leading"), expected) << data;
}

TEST(PSDTextEngineData, ReadingAppliesItsRulesAndDefaults)
{
    struct Case {
        const char* name;
        QByteArray data;
        // Each case looks only at the fields its fragment sets, and runs only once the fragment
        // has parsed.
        std::function<void(const PSDTextLayerStyle&)> check;
    };
    // Put before most fragments because data with neither text nor a font name does not parse at
    // all, as the end of this test shows.
    const QByteArray text("/Text (\xfe\xff\0H\0i) ", 15);
    // Justification is rounded before it is looked up, so 2.5 becomes 3, justified, and a number
    // with no alignment falls back to left. Tracking needs a font size: without one, 500 × 12 /
    // 1000 gives a spacing of 6.
    const Case cases[] = {
        {"half justification rounds up", text + "/Justification 2.5",
         [](const auto& s) { EXPECT_EQ(s.alignment, ImageEditorTextAlignment::justified); }},
        {"justification 8 is left", text + "/Justification 8",
         [](const auto& s) { EXPECT_EQ(s.alignment, ImageEditorTextAlignment::left); }},
        {"font size at least 1", text + "/FontSize 0.5", [](const auto& s) { EXPECT_EQ(s.fontSize, 1.0); }},
        {"three colour values are RGB", text + "/FillColor << /Values [ 1 0 0 ] >>",
         [](const auto& s) {
             // With three values the alpha is taken as 1.
             EXPECT_EQ(s.color, (RGBAColor{1, 0, 0, 1}));
         }},
        {"two colour values are none", text + "/FillColor << /Values [ 1 0 ] >>",
         [](const auto& s) { EXPECT_FALSE(s.color); }},
        {"negative leading and indents are 0", text + "/Leading -3 /LeftIndent -2 /FirstLineIndent -5",
         [](const auto& s) {
             EXPECT_EQ(s.lineSpacing, 0);
             EXPECT_EQ(s.leftIndent, 0);
             // Only the first-line indent keeps its sign, as it may reach out to the left of the
             // paragraph.
             EXPECT_EQ(s.firstLineIndent, -5);
         }},
        {"tracking without size uses 12", text + "/Tracking 500",
         [](const auto& s) { EXPECT_EQ(s.characterSpacing, 6); }},
        {"ASCII font name fallback", "/FontSet [ << /Name (Arial) >> ]",
         [](const auto& s) {
             // A name without a byte order mark is read as plain ASCII.
             EXPECT_EQ(s.fontFamilyName, QStringLiteral("Arial"));
             // The font name alone is enough for a result, and the text is then absent rather than
             // empty.
             EXPECT_FALSE(s.text);
         }},
    };
    for (const Case& c : cases) {
        const std::optional<PSDTextLayerStyle> style = parseEngineData(c.data);
        ASSERT_TRUE(style) << c.name;
        // Names the case when a check inside its function fails, since the line number there does
        // not tell the input.
        SCOPED_TRACE(c.name);
        c.check(*style);
    }
    EXPECT_FALSE(parseEngineData("/FontSize 12")) << "neither text nor font";
    // The literal stops after the "H" with no closing parenthesis, and with no font either the
    // whole parse fails.
    EXPECT_FALSE(parseEngineData(QByteArray("/Text (\xfe\xff\0H", 11))) << "an unclosed string is no text";
}

TEST(PSDTextEngineData, Txt2BlocksReadWithDefaultsAndLineFeeds)
{
    // The carriage return between "a" and "b" comes back as a line feed, the reverse of what the
    // writer does.
    const std::optional<PSDTextLayerInfo> info = readTextEngineBlock(QByteArray("/Text (\xfe\xff\0a\0\r\0b)", 16));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text, QStringLiteral("a\nb"));
    // Here absent values are filled in with defaults, so a caller gets a usable style from text
    // alone.
    EXPECT_EQ(info->fontFamilyName, ImageEditorTextContent::defaultFontFamilyName());
    EXPECT_EQ(info->fontSize, 12);
    EXPECT_EQ(info->color, RGBAColor::black());
    EXPECT_FALSE(info->paragraphBoxSize);
    // A string of nothing but the byte order mark is empty text, and this reader then returns
    // nothing.
    EXPECT_FALSE(readTextEngineBlock(QByteArray("/Text (\xfe\xff)")));
}

} // namespace
} // namespace nilt
