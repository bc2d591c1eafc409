/*
 * Checks how JSON values become identifiers, whole numbers and reader fields, and which inputs are
 * refused. The identifier and integer helpers report a refusal through their own empty result,
 * whereas JsonFieldReader keeps its error as state that later reads on the same reader meet, so
 * the order of calls matters there.
 */
#include "platform/JsonFields.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace nilt {
namespace {

TEST(JsonFields, IdentifiersAreStrictUpperCaseText)
{
    const QUuid id = QUuid::fromString(u"6f1c2a34-5b6d-4e7f-8a9b-0c1d2e3f4a5b");
    EXPECT_EQ(uuidToJson(id), "6F1C2A34-5B6D-4E7F-8A9B-0C1D2E3F4A5B");
    EXPECT_EQ(uuidFromText(u"6F1C2A34-5B6D-4E7F-8A9B-0C1D2E3F4A5B"), id);
    EXPECT_EQ(uuidFromText(u"6f1c2a34-5b6d-4e7f-8a9b-0c1d2e3f4a5b"), id);
    EXPECT_EQ(uuidFromText(u"00000000-0000-0000-0000-000000000000"), QUuid());
    // Each text breaks the dashed form in one way: braces, no dashes, a leading space, a non-hex
    // G, an underscore for a dash, nothing at all.
    for (const char16_t* bad : {u"{6F1C2A34-5B6D-4E7F-8A9B-0C1D2E3F4A5B}", u"6F1C2A345B6D4E7F8A9B0C1D2E3F4A5B",
                                u" 6F1C2A34-5B6D-4E7F-8A9B-0C1D2E3F4A5B", u"6G1C2A34-5B6D-4E7F-8A9B-0C1D2E3F4A5B",
                                u"6F1C2A34_5B6D-4E7F-8A9B-0C1D2E3F4A5B", u""})
        EXPECT_FALSE(uuidFromText(bad)) << QString::fromUtf16(bad).toStdString();
}

TEST(JsonFields, IntegersMustBeWholeAndInRange)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: read through one, it would come
    // back as 9007199254740992.
    const QJsonObject parsed =
        QJsonDocument::fromJson(R"({"a": 9007199254740993, "b": 2.0, "c": 2.5, "d": 1e300, "e": "3"})").object();
    EXPECT_EQ(integerFromJson(parsed["a"]), 9007199254740993LL);
    EXPECT_EQ(integerFromJson(parsed["b"]), 2);
    EXPECT_FALSE(integerFromJson(parsed["c"]));
    EXPECT_FALSE(integerFromJson(parsed["d"]));
    EXPECT_FALSE(integerFromJson(parsed["e"]));
}

TEST(JsonFields, ReaderKeepsTheFirstErrorAndNamesTheKey)
{
    JsonFieldReader reader(QJsonObject{{"n", "x"}, {"b", true}, {"nullKey", QJsonValue::Null}});
    // Starting values that differ from what a read would store, so an unchanged variable proves
    // nothing was written.
    double number = 7;
    bool flag = false;
    double untouched = 3;
    reader.optional(QLatin1String("missing"), untouched);
    reader.optional(QLatin1String("nullKey"), untouched);
    EXPECT_FALSE(reader.hasError());
    EXPECT_EQ(untouched, 3);
    reader.required(QLatin1String("n"), number);
    reader.required(QLatin1String("b"), flag);
    ASSERT_TRUE(reader.hasError());
    EXPECT_TRUE(reader.error()->contains(u"n:"));
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(flag); // skipped after the first failure

    // Needs a new reader, since the first already holds its error. A null that optional() passes
    // over fails required().
    JsonFieldReader nulls(QJsonObject{{"nullKey", QJsonValue::Null}});
    nulls.required(QLatin1String("nullKey"), number);
    ASSERT_TRUE(nulls.hasError());
    EXPECT_TRUE(nulls.error()->contains(u"nullKey"));
}

} // namespace
} // namespace nilt
