/*
 * Checks the text rules on their own, and then that the names of several document records go
 * through them. The first test covers trimming, control characters and counting by visible
 * character. The second gives one broken name to a slice, a hotspot, a saved path, a brush preset
 * and a style preset, and expects the same cleaned name from each.
 */
#include "document/DocumentTestSupport.h"
#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorSlice.h"
#include "document/vector/ImageEditorSavedPath.h"
#include "editor/paint/ImageEditorBrushPreset.h"
#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "platform/TextRules.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(TextRules, WhitespaceSetAndGraphemes)
{
    struct Case {
        const char16_t* text;
        const char16_t* trimmed;
    };
    // Only the ends are trimmed; the space between a and b stays.
    const Case cases[] = {
        {u"\u0085\u3000 a b \t\r\n", u"a b"},
        {u"\u200Ba\u200B", u"\u200Ba\u200B"}, // zero-width space is a format character, not whitespace
        {u"\u2029\u2028", u""},
        {u"\U0001F600 ", u"\U0001F600"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRules::trimmedWhitespaceAndNewlines(QStringView(c.text)), QStringView(c.trimmed));

    // The zero-width joiner is a format character, yet it counts as a control character here.
    EXPECT_TRUE(TextRules::isControlCharacter(0x200D));
    EXPECT_TRUE(TextRules::isControlCharacter(0x7F));
    EXPECT_FALSE(TextRules::isControlCharacter(U'a'));

    // Three letters, each with a combining accent: six UTF-16 units but three characters, so the
    // first two take four units.
    const QString combining = QStringLiteral("e\u0301e\u0301e\u0301");
    EXPECT_EQ(TextRules::characterCount(combining), 3);
    EXPECT_EQ(TextRules::firstCharacters(combining, 2), QStringLiteral("e\u0301e\u0301"));
    EXPECT_EQ(TextRules::firstCharacters(combining, 9), combining);
    EXPECT_EQ(TextRules::firstCharacters(u"", 3), QString());
}

// Names of the records with limits of their own keep one printable line
// too: a control or line separator, or a run of them, becomes a space.
TEST(TextRules, RecordNamesKeepPrintableTextOnly)
{
    const QString broken = QStringLiteral("\r\nTop") + QChar(0) + QStringLiteral("left\nnav") + QChar(0x2029);
    const QString kept = QStringLiteral("Top left nav");
    const QSizeF canvas(100, 100);
    // The leading \r\n becomes one space, not two. This rule leaves spaces at the ends, while the
    // record names below must also lose them.
    EXPECT_EQ(TextRules::printableLine(broken), QStringLiteral(" Top left nav "));

    // The frame lies inside the canvas, so the slice is kept and only its name changes.
    const auto slice =
        ImageEditorSlice(QUuid::createUuid(), broken, QRectF(0, 0, 10, 10), std::nullopt).sanitized(canvas);
    ASSERT_TRUE(slice);
    EXPECT_EQ(slice->name, kept) << "a slice";
    ImageEditorHotspot hotspot;
    hotspot.name = broken;
    hotspot.frame = QRectF(0, 0, 10, 10);
    const auto spot = hotspot.sanitized(canvas);
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->name, kept) << "a hotspot";
    ImageEditorSavedPath path;
    path.name = broken;
    path.subpaths = {{{QPointF(1, 1), std::nullopt, std::nullopt}, {QPointF(9, 9), std::nullopt, std::nullopt}}};
    const auto saved = path.sanitized(canvas);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, kept) << "a saved path";
    EXPECT_EQ(ImageEditorBrushPreset::sanitizedName(broken), kept) << "a brush preset";
    ImageEditorLayerStylePreset style;
    style.name = broken;
    EXPECT_EQ(style.sanitized().name, kept) << "a style preset";
}

} // namespace
} // namespace nilt
