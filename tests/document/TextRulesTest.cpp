/*
 * Pins how text is trimmed, classed as control and cut to a length, mainly where counting UTF-16
 * units would give another answer.
 */
#include "DocumentTestSupport.h"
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
    const Case cases[] = {
        {u"\u0085\u3000 a b \t\r\n", u"a b"},
        {u"\u200Ba\u200B", u"\u200Ba\u200B"}, // zero-width space is a format character, not whitespace
        {u"\u2029\u2028", u""},
        {u"\U0001F600 ", u"\U0001F600"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRules::trimmedWhitespaceAndNewlines(QStringView(c.text)), QStringView(c.trimmed));

    EXPECT_TRUE(TextRules::isControlCharacter(0x200D));
    EXPECT_TRUE(TextRules::isControlCharacter(0x7F));
    EXPECT_FALSE(TextRules::isControlCharacter(U'a'));

    // Each e carries a combining accent, so six UTF-16 units count as 3 characters, and a cut at 2
    // keeps four units with both accents.
    const QString combining = QStringLiteral("e\u0301e\u0301e\u0301");
    EXPECT_EQ(TextRules::characterCount(combining), 3);
    EXPECT_EQ(TextRules::firstCharacters(combining, 2), QStringLiteral("e\u0301e\u0301"));
    // A limit above the count returns the text unchanged.
    EXPECT_EQ(TextRules::firstCharacters(combining, 9), combining);
    EXPECT_EQ(TextRules::firstCharacters(u"", 3), QString());
}

} // namespace
} // namespace nilt
