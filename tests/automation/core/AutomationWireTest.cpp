/*
 * Checks the JSON text codec, the request, response and endpoint records built on it, and the
 * basic schema builders. Values are compared as exact bytes where the written form matters, and
 * are decoded again where the round trip matters. Encoding and decoding report failure through an
 * empty result, so many checks simply test for its presence. Expected object texts list their keys
 * in alphabetical order, whatever order the members were given in.
 */
#include "automation/NiltAutomationSchema.h"
#include "automation/NiltAutomationWireRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Encodes a value that is expected to succeed. A failure is recorded against the running test and
// empty bytes are returned, so the caller's comparison fails too instead of reading an empty
// optional.
QByteArray encoded(const NiltJSONValue& value)
{
    const auto text = encodeJSONText(value);
    EXPECT_TRUE(text.has_value());
    return text.value_or(QByteArray());
}

TEST(AutomationJSON, NumbersAreShortestAndWholeValuesHaveNoFraction)
{
    // Exponents keep their sign and at least two digits, as in "1e+300" and "2.5e-07", and
    // negative zero keeps its minus sign.
    const std::pair<double, const char*> cases[] = {{146, "146"},      {0.5, "0.5"}, {-3, "-3"},         {0.1, "0.1"},
                                                    {1e300, "1e+300"}, {-0.0, "-0"}, {2.5e-7, "2.5e-07"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(encoded(number), QByteArray(text)) << number;
        // Reading the text back must give the same double, so the short form may not lose
        // precision. For -0.0 this check cannot see a lost sign, because both zeros compare equal;
        // the byte comparison above covers that.
        EXPECT_EQ(decodeJSONText("[" + encoded(number) + "]")->arrayValue()->front(), NiltJSONValue(number));
    }
}

TEST(AutomationJSON, NonFiniteNumbersAnywhereFailTheWholeText)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // JSON has no notation for NaN or infinity. One such number two levels down leaves no text at
    // all, not a partial one.
    EXPECT_FALSE(encodeJSONText(NiltJSONObject{{u"a"_s, NiltJSONArray{1, nan}}}));
    EXPECT_FALSE(encodeJSONText(std::numeric_limits<double>::infinity()));
}

TEST(AutomationJSON, StringsEscapeSlashesAndControlsAndKeepOtherCharacters)
{
    EXPECT_EQ(encoded(QStringLiteral("a/b\"c\\\n\x01")), QByteArray(R"("a\/b\"c\\\n\u0001")"));
    // The emoji lies outside the basic plane and takes two UTF-16 units in a QString, so this also
    // shows that the pair survives the round trip.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80 é");
    EXPECT_EQ(*decodeJSONText("[" + encoded(emoji) + "]")->arrayValue()->front().stringValue(), emoji);
}

TEST(AutomationJSON, DecodingKeepsCasesApartAndAccessorsNeverConvert)
{
    const auto value = decodeJSONText(R"({"a":true,"b":1,"c":"1","d":null,"e":[1,"x"],"f":{}})");
    ASSERT_TRUE(value.has_value());
    const NiltJSONObject& object = *value->objectValue();
    EXPECT_EQ(object.at(u"a"_s).kind(), NiltJSONValue::Case::boolean);
    // Each accessor answers only for its own kind: true is not read as 1, and the string "1" is
    // not read as a number.
    EXPECT_FALSE(object.at(u"a"_s).numberValue());
    EXPECT_EQ(object.at(u"b"_s).numberValue(), 1.0);
    EXPECT_FALSE(object.at(u"b"_s).boolValue());
    EXPECT_FALSE(object.at(u"c"_s).numberValue());
    // A null member stays in the object as a value, so it can be told apart from a missing key.
    EXPECT_TRUE(object.at(u"d"_s).isNull());
    EXPECT_EQ(object.at(u"e"_s), NiltJSONValue(NiltJSONArray{1, u"x"_s}));
    EXPECT_EQ(object.at(u"f"_s), NiltJSONValue(NiltJSONObject{}));
    // Decoding is strict: a trailing comma or a comment makes the whole text fail.
    EXPECT_FALSE(decodeJSONText("{\"a\":1,}"));
    EXPECT_FALSE(decodeJSONText("{/* no */}"));
}

TEST(AutomationJSON, Equality)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Numbers follow floating-point rules, so the two zeros are equal and NaN differs even from
    // itself. Kinds never mix, which keeps true apart from 1 and an empty object apart from an
    // empty array.
    EXPECT_EQ(NiltJSONValue(0.0), NiltJSONValue(-0.0));
    EXPECT_NE(NiltJSONValue(nan), NiltJSONValue(nan));
    EXPECT_NE(NiltJSONValue(NiltJSONObject{}), NiltJSONValue(NiltJSONArray{}));
    EXPECT_NE(NiltJSONValue(true), NiltJSONValue(1));
    // "é" precomposed and decomposed are one text.
    EXPECT_EQ(NiltJSONValue(QString(QChar(0xE9))), NiltJSONValue(QStringLiteral("e") + QChar(0x301)));
}

TEST(AutomationWire, RequestOptionalMembersMayBeMissingOrNullAndExtraKeysAreIgnored)
{
    const auto plain = NiltAutomationWireRequest::decode(R"({"token":"t","operation":"status"})");
    const auto nulls =
        NiltAutomationWireRequest::decode(R"({"token":"t","operation":"status","name":null,"arguments":null,"id":7})");
    // Has to be an ASSERT, because the lines below dereference both requests.
    ASSERT_TRUE(plain && nulls);
    EXPECT_EQ(*plain, *nulls);
    EXPECT_FALSE(plain->name);
    EXPECT_FALSE(plain->arguments);

    // Null is accepted for name and arguments, but a value of the wrong type fails the whole
    // request. The token must be present and must be a string.
    for (const char* bad : {R"([1])", R"({"operation":"status"})", R"({"token":1,"operation":"status"})",
                            R"({"token":"t","operation":"call","name":3})",
                            R"({"token":"t","operation":"call","arguments":[]})", "not json"})
        EXPECT_FALSE(NiltAutomationWireRequest::decode(bad)) << bad;
}

TEST(AutomationWire, ResponsesWriteOnlyTheirMembers)
{
    EXPECT_EQ(*NiltAutomationWireResponse::failure(u"Missing tool name"_s).encode(),
              QByteArray(R"({"error":"Missing tool name","ok":false})"));
    // A success with a null value still writes the result key, so the reply has the same members
    // as any other success.
    EXPECT_EQ(*NiltAutomationWireResponse::success(nullptr).encode(), QByteArray(R"({"ok":true,"result":null})"));
    // Read back, a null result is no result.
    EXPECT_FALSE(NiltAutomationWireResponse::decode(R"({"ok":true,"result":null})")->result);
    // A result that cannot be written as JSON gives no reply text, so the sender has to handle an
    // empty encode.
    EXPECT_FALSE(NiltAutomationWireResponse::success(std::numeric_limits<double>::infinity()).encode());
}

TEST(AutomationWire, EndpointNeedsEveryFieldInRange)
{
    const NiltAutomationEndpoint endpoint{u"127.0.0.1"_s, 50123, u"abc"_s, 4242, u"1.0"_s};
    EXPECT_EQ(NiltAutomationEndpoint::decode(*endpoint.encode()), endpoint);
    // In turn these lack the pid, exceed the highest port number of 65535, and give a port that is
    // not whole.
    EXPECT_FALSE(NiltAutomationEndpoint::decode(R"({"host":"h","port":1,"token":"t","version":"v"})"));
    EXPECT_FALSE(NiltAutomationEndpoint::decode(R"({"host":"h","port":70000,"token":"t","pid":1,"version":"v"})"));
    EXPECT_FALSE(NiltAutomationEndpoint::decode(R"({"host":"h","port":1.5,"token":"t","pid":1,"version":"v"})"));
}

TEST(AutomationSchema, BuildersWriteOnlyTheKeysTheyAreGiven)
{
    // Properties are written even when empty, while an empty required list is left out.
    EXPECT_EQ(encoded(NiltAutomationSchema::object({})),
              QByteArray(R"({"additionalProperties":false,"properties":{},"type":"object"})"));
    EXPECT_EQ(encoded(NiltAutomationSchema::object({{u"id"_s, NiltAutomationSchema::boolean(u"B"_s)}}, {u"id"_s})),
              QByteArray(R"({"additionalProperties":false,"properties":{"id":{"description":"B","type":"boolean"}},)"
                         R"("required":["id"],"type":"object"})"));
    EXPECT_EQ(encoded(NiltAutomationSchema::string(u"S"_s)), QByteArray(R"({"description":"S","type":"string"})"));
    EXPECT_EQ(encoded(NiltAutomationSchema::string(u"S"_s, {u"get"_s, u"set"_s})),
              QByteArray(R"({"description":"S","enum":["get","set"],"type":"string"})"));
    // A bound passed as nullopt leaves its key out instead of writing null.
    EXPECT_EQ(encoded(NiltAutomationSchema::number(u"N"_s, std::nullopt, 2.5)),
              QByteArray(R"({"description":"N","maximum":2.5,"type":"number"})"));
    EXPECT_EQ(encoded(NiltAutomationSchema::integer(u"I"_s, 1, 16)),
              QByteArray(R"({"description":"I","maximum":16,"minimum":1,"type":"integer"})"));
}

} // namespace
} // namespace nilt
