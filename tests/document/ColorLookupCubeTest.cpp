/*
 * Feeds table texts, number lists and JSON objects to the colour lookup cube and checks what comes
 * back. The text tests build on identityRows, whose eight rows need just a size line to parse, so
 * one small change to that text tests one rule. The other two ways in are checked apart because
 * they treat bad data differently: make empties a table it can't use, while fromJson returns an
 * invalid table as it was stored.
 */
#include "document/ImageEditorColorLookupCube.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

constexpr double colorLookupCubeNan = std::numeric_limits<double>::quiet_NaN();

// The eight rows of an identity table of size 2, red fastest.
QString identityRows(const QString& lineEnd = QStringLiteral("\n"))
{
    // The last row ends with lineEnd too, so callers can append another line directly.
    QString rows;
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                rows += QStringLiteral("%1 %2 %3").arg(r).arg(g).arg(b) + lineEnd;
    return rows;
}

TEST(ColorLookupCube, ParsesTablesAndRejectsWrongRowCounts)
{
    struct Case {
        const char* label;
        QString text;
        bool valid;
    };
    const QString rows = identityRows();
    // A table passes when its usable rows number the size cubed, here 2 * 2 * 2 = 8. A line of two
    // numbers isn't counted as a row, so eight rows plus "0.5 0.25" still pass, while a ninth full
    // row fails. A size of 1 is refused even though its single row is present.
    const Case cases[] = {
        {"eight rows", "LUT_3D_SIZE 2\n" + rows, true},
        {"seven rows", "LUT_3D_SIZE 2\n" + rows.section('\n', 0, 6) + "\n", false},
        {"nine rows", "LUT_3D_SIZE 2\n" + rows + "0 0 0\n", false},
        {"size after data, lower case", rows + "lut_3d_size 2\n", true},
        {"decimal size", "LUT_3D_SIZE 33.0\n" + rows, false},
        {"no size", rows, false},
        {"size 1", "LUT_3D_SIZE 1\n0 0 0\n", false},
        {"domain lines ignored", "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 255 255 255\nLUT_3D_SIZE 2\n" + rows, true},
        {"comment after row", "LUT_3D_SIZE 2 # size\n" + QString(rows).replace("1 1 1\n", "1 1 1 # white\n"), true},
        {"two-number row skipped", "LUT_3D_SIZE 2\n" + rows + "0.5 0.25\n", true},
        {"CR line ends", "LUT_3D_SIZE 2\r" + identityRows("\r"), true},
        {"CRLF line ends", "LUT_3D_SIZE 2\r\n" + identityRows("\r\n"), true},
        {"1D table only", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n", false},
        {"tabs between tokens", "LUT_3D_SIZE\t2\n" + identityRows().replace(' ', '\t'), true},
    };
    for (const Case& c : cases) {
        const auto cube = ImageEditorColorLookupCube::parse(c.text, "file");
        EXPECT_EQ(cube.has_value(), c.valid) << c.label;
        if (cube) {
            EXPECT_EQ(cube->dimension, 2) << c.label;
            // Eight rows of three channels give 24 numbers.
            EXPECT_EQ(cube->values.size(), 24) << c.label;
            EXPECT_TRUE(cube->isValid()) << c.label;
        }
    }
}

TEST(ColorLookupCube, KeepsRowOrderAndClampsValues)
{
    // In the first row 1.2 becomes 1, -0.1 becomes 0 and nan becomes 1. In the second, hexadecimal
    // 0x1p-2 is 0.25 and INF becomes 1. The fourth number of the third row is dropped. These three
    // rows and the five that section('\n', 3) leaves make the required eight.
    const QString text =
        "LUT_3D_SIZE 2\n1.2 -0.1 nan\n0x1p-2 1e-1 INF\n0.5 0.25 1.0 7\n" + identityRows().section('\n', 3);
    const auto cube = ImageEditorColorLookupCube::parse(text, "file");
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->values.first(9), (QList<double>{1, 0, 1, 0.25, 0.1, 1, 0.5, 0.25, 1}));
    // Tokens that only begin like numbers are not numbers.
    EXPECT_FALSE(ImageEditorColorLookupCube::parse("LUT_3D_SIZE 2\n0.5x 0 0\n" + identityRows().section('\n', 1), ""));
}

TEST(ColorLookupCube, NameComesFromTheLastTitleOrTheDefault)
{
    const QString rows = "LUT_3D_SIZE 2\n" + identityRows();
    struct Case {
        QString prefix;
        QString defaultName;
        QString name;
    };
    // A # cuts the line even inside quotes, and the quote left open is removed as well, so "with #
    // hash" gives with. A bare TITLE still counts as a title: it yields an empty name, not the
    // default. The default is trimmed like a title.
    const Case cases[] = {
        {"title \"Warm Look\"\n", "file", "Warm Look"},
        {"TITLE Cold Look  \n", "file", "Cold Look"},
        {"TITLE \"first\"\nTITLE \"second\"\n", "file", "second"},
        {"TITLE \"with # hash\"\n", "file", "with"},
        {"TITLE\n", "file", ""},
        {"", "  file name \n", "file name"},
    };
    for (const Case& c : cases) {
        const auto cube = ImageEditorColorLookupCube::parse(c.prefix + rows, c.defaultName);
        ASSERT_TRUE(cube) << qPrintable(c.prefix);
        EXPECT_EQ(cube->name, c.name) << qPrintable(c.prefix);
    }
}

TEST(ColorLookupCube, RefusesOversizedInputWithoutReadingIt)
{
    // A declared size above 256 fails at once, even when rows follow.
    EXPECT_FALSE(ImageEditorColorLookupCube::parse("LUT_3D_SIZE 257\n" + identityRows(), ""));
    // Cubing the largest signed 64-bit number would overflow, so this size can't be tested by
    // working out its row count.
    EXPECT_FALSE(ImageEditorColorLookupCube::parse("LUT_3D_SIZE 9223372036854775807\n" + identityRows(), ""));
    // A text over the length limit fails before any line is read.
    QString huge = "LUT_3D_SIZE 2\n" + identityRows();
    // The padding alone is as long as the limit, so the valid table in front of it pushes the text
    // over.
    huge += QString(ImageEditorColorLookupCube::maximumTextLength, QLatin1Char(' '));
    EXPECT_FALSE(ImageEditorColorLookupCube::parse(huge, ""));
    // More rows than any valid table can hold fail too.
    QString rows = "LUT_3D_SIZE 64\n";
    // 64 * 64 * 64 is 262144, so the loop writes one row too many. Eight characters reserved for
    // each six-character row keep the string from growing in steps.
    rows.reserve(8 * 262145 + 20);
    for (int i = 0; i < 262145; ++i)
        rows += QStringLiteral("0 0 0\n");
    EXPECT_FALSE(ImageEditorColorLookupCube::parse(rows, ""));
}

TEST(ColorLookupCube, MangledFilesNeverYieldInvalidTables)
{
    // A cheap stand-in for fuzzing: deterministic byte mutations of a good file.
    const QString good = "TITLE \"t\"\nLUT_3D_SIZE 2\nDOMAIN_MAX 1 1 1\n" + identityRows("\r\n");
    const char16_t replacements[] = {u'#', u' ', u'\t', u'\n', u'"', u'-', u'e', u'x', u'9', u'.', u'\u2028', u'\0'};
    // The fixed seed makes each run produce the same texts, so a failure can be repeated.
    quint32 state = 12345;
    for (int round = 0; round < 3000; ++round) {
        QString text = good;
        for (int edit = 0; edit < 1 + round % 4; ++edit) {
            // Unsigned arithmetic wraps at 32 bits by definition, which this generator relies on.
            state = state * 1664525u + 1013904223u;
            const qsizetype at = qsizetype(state % quint32(text.size()));
            // The high bits pick the character because the low bits of such a generator repeat
            // after short cycles. Characters are replaced in place, so the text keeps its length.
            text[at] = QChar(replacements[(state >> 16) % std::size(replacements)]);
        }
        const auto cube = ImageEditorColorLookupCube::parse(text, "d");
        if (cube) {
            ASSERT_TRUE(cube->isValid()) << qPrintable(text);
            // Both comparisons are false for NaN, so this refuses NaN as well as numbers out of
            // range.
            for (const double v : cube->values)
                ASSERT_TRUE(v >= 0 && v <= 1) << qPrintable(text);
        }
    }
}

TEST(ColorLookupCube, SizesAbove64ReadAs64)
{
    // The text has 64 cubed rows, not the million that 100 cubed would need, so it parses only if
    // the row count is checked against the reduced size.
    QString text = "LUT_3D_SIZE 100\n";
    text.reserve(8 * 262144 + 20);
    for (int i = 0; i < 262144; ++i)
        text += QStringLiteral("1 0 0\n");
    const auto cube = ImageEditorColorLookupCube::parse(text, "");
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->dimension, 64);
}

TEST(ColorLookupCube, NormalisingConstructorAndValidity)
{
    const QList<double> values24(24, 0.5);
    QList<double> outOfRange = values24;
    outOfRange[0] = 1.5;
    outOfRange[1] = -2;
    outOfRange[2] = colorLookupCubeNan;
    const auto made = ImageEditorColorLookupCube::make("  Look \n", 2, outOfRange);
    EXPECT_EQ(made.name, "Look");
    EXPECT_EQ(made.dimension, 2);
    EXPECT_EQ(made.values[0], 1);
    EXPECT_EQ(made.values[1], 0);
    EXPECT_EQ(made.values[2], 1);

    // One number short of 24: the result loses its size and values, but keeps the name untrimmed.
    const auto wrongCount = ImageEditorColorLookupCube::make("  Look ", 2, QList<double>(23, 0.5));
    EXPECT_EQ(wrongCount, (ImageEditorColorLookupCube{"  Look ", 0, {}}));
    EXPECT_FALSE(wrongCount.isValid());
    // The number count does match a size of 70, so it is the size that is refused. Unlike parse,
    // make doesn't reduce it to 64.
    const auto tooBig = ImageEditorColorLookupCube::make("x", 70, QList<double>(70 * 70 * 70 * 3, 0.5));
    EXPECT_EQ(tooBig.dimension, 0);
    EXPECT_TRUE(tooBig.values.empty());

    // Normalising an in-range table (every render does) shares its numbers.
    const ImageEditorColorLookupCube inRange{"s", 2, QList<double>(24, 0.5)};
    // Equal data pointers show that no copy of the list was made.
    EXPECT_EQ(normalized(inRange).values.constData(), inRange.values.constData());

    EXPECT_FALSE(ImageEditorColorLookupCube::empty().isValid());
    EXPECT_FALSE((ImageEditorColorLookupCube{"", std::numeric_limits<qint64>::max(), {}}.isValid()));
    // 3000000 cubed is 2.7e19, beyond the signed 64-bit range, so a plain product of the sizes
    // couldn't be compared with the list length.
    EXPECT_FALSE((ImageEditorColorLookupCube{"", 3000000, values24}.isValid()));
    // Values compare as doubles, not as bits: NaN differs from itself, and 0.0 equals -0.0.
    EXPECT_NE((ImageEditorColorLookupCube{"", 0, {colorLookupCubeNan}}),
              (ImageEditorColorLookupCube{"", 0, {colorLookupCubeNan}}));
    EXPECT_EQ((ImageEditorColorLookupCube{"", 0, {0.0}}), (ImageEditorColorLookupCube{"", 0, {-0.0}}));
}

TEST(ColorLookupCube, StoredFormKeepsInvalidTablesAndRequiresEveryKey)
{
    // Invalid in two ways: size 3 needs 81 numbers, and 2 is out of range. The round trip must
    // also keep the spaces in the name, so neither direction may normalise.
    const ImageEditorColorLookupCube invalid{" odd ", 3, {0.25, 2}};
    EXPECT_EQ(fromJson<ImageEditorColorLookupCube>(toJson(invalid)), invalid);
    EXPECT_EQ(fromJson<ImageEditorColorLookupCube>(toJson(ImageEditorColorLookupCube::empty())),
              ImageEditorColorLookupCube::empty());
    for (const char* key : {"name", "dimension", "values"}) {
        QJsonObject object = toJson(invalid);
        object.remove(QLatin1String(key));
        EXPECT_FALSE(fromJson<ImageEditorColorLookupCube>(object)) << key;
    }
    QJsonObject fractional = toJson(invalid);
    fractional["dimension"] = 2.5;
    EXPECT_FALSE(fromJson<ImageEditorColorLookupCube>(fractional));
}

} // namespace
} // namespace nilt
