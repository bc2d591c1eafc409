#include "platform/JsonParsing.h"
#include "support/AddressSpaceCap.h"

#include <QByteArray>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace nilt {
namespace {

// In a process of its own, capped so that a text of 24 MiB fits but its
// parse (some 200 MiB with Qt's parser, refused memory as it goes) does not:
// the parse is refused as a shortage the caller can report, where Qt's
// parser alone ended the program. A small document still parses.
[[noreturn]] void parseLargeTextWithLittleRoom()
{
    QByteArray text(1 + 2 * (12 << 20), '0');
    text[0] = '[';
    for (qsizetype i = 2; i < text.size(); i += 2)
        text[i] = ',';
    text.back() = ']';
    if (!test::capAddressSpace(std::size_t(64) << 20))
        std::_Exit(3);
    try {
        (void)JsonParsing::parse(text);
        std::_Exit(4);
    } catch (const std::bad_alloc&) {}
    QJsonParseError error;
    const QJsonDocument small = JsonParsing::parse(QByteArrayLiteral("[1,{\"a\":[2]}]"), &error);
    std::_Exit(error.error == QJsonParseError::NoError && small.array().size() == 2 ? 0 : 5);
}

TEST(JsonParsing, TextWhoseParseHasNoRoomIsRefusedAsAShortage)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(parseLargeTextWithLittleRoom(), testing::ExitedWithCode(0), "");
}

// The room asked grows with what the parse makes, not with the text alone:
// a text of nested containers asks for more than one of the same length
// that is one string.
TEST(JsonParsing, RoomGrowsWithTheValuesAndContainersTheTextHolds)
{
    const QByteArray string = '"' + QByteArray(4000, 'x') + '"';
    QByteArray containers;
    for (int i = 0; i < 1000; ++i)
        containers += "[{}]";
    ASSERT_EQ(string.size(), containers.size() + 2);
    EXPECT_GT(JsonParsing::roomToParse(containers), JsonParsing::roomToParse(string) + 1000 * 128);
    EXPECT_GE(JsonParsing::roomToParse(string), std::size_t(string.size()) * 2);
}

} // namespace
} // namespace nilt
