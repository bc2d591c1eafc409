/*
 * Checks the helpers that turn identifiers, enum cases, tools and stroke points into the texts and
 * JSON values of the automation layer. Expected counts and the first and last names tie the lists
 * to the order of the enums, so a case added or moved at either end shows up as a failure.
 */
#include "automation/NiltAutomationConversions.h"
#include "document/filters/ImageEditorFilter.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

TEST(AutomationConversions, IdentifiersAreUpperCaseTextsInSetOrder)
{
    const QUuid low = QUuid::fromString(u"00000000-0000-0000-0000-0000000000ab"_s);
    const QUuid high = QUuid::fromString(u"ffffffff-0000-0000-0000-000000000001"_s);
    // Built high first, yet low is expected first: the order is the set's own, not that of
    // insertion.
    const std::set<QUuid> ids{high, low};
    EXPECT_EQ(uuidStrings(ids),
              (QStringList{u"00000000-0000-0000-0000-0000000000AB"_s, u"FFFFFFFF-0000-0000-0000-000000000001"_s}));
    EXPECT_EQ(uuidStringValues(ids),
              (NiltJSONArray{u"00000000-0000-0000-0000-0000000000AB"_s, u"FFFFFFFF-0000-0000-0000-000000000001"_s}));
    EXPECT_TRUE(uuidStringValues({}).empty());
}

TEST(AutomationConversions, CasesToolsAndStrokes)
{
    const NiltJSONArray filters = caseNameValues<ImageEditorFilter>();
    // Asserted, since front() and back() below need a list that is not empty.
    ASSERT_EQ(filters.size(), 23u);
    EXPECT_EQ(filters.front(), NiltJSONValue(u"gaussianBlur"_s));
    EXPECT_EQ(filters.back(), NiltJSONValue(u"liquifyPuckerBloat"_s));
    // The names follow the span as given, pinch and then median.
    const std::array picked{ImageEditorFilter::pinch, ImageEditorFilter::median};
    EXPECT_EQ(caseNames(std::span<const ImageEditorFilter>(picked), [](ImageEditorFilter f) { return toString(f); }),
              (QStringList{u"pinch"_s, u"median"_s}));

    static constexpr auto tools = allCases<ImageEditorTool>();
    const NiltJSONArray list = toolListValue(tools);
    ASSERT_EQ(list.size(), 32u);
    const NiltJSONObject& move = *list.front().objectValue();
    EXPECT_EQ(move.size(), 2u);
    EXPECT_EQ(move.at(u"id"_s), NiltJSONValue(u"move"_s));
    // The title is the localised name, never its key.
    const QString moveTitle = move.at(u"title"_s).stringValue().value_or(QString());
    EXPECT_FALSE(moveTitle.isEmpty());
    EXPECT_FALSE(moveTitle.startsWith(u"imageEditor."_s)) << moveTitle.toStdString();
    EXPECT_EQ(list.back().objectValue()->at(u"id"_s), NiltJSONValue(u"zoom"_s));

    const std::vector<QPointF> points{{1.5, 2}, {-3, 4.25}};
    const auto samples = strokeSamples(points);
    ASSERT_EQ(samples.size(), 2u);
    // Plain points carry neither pressure nor tilt, so both stay unset, and the way back to points
    // loses nothing.
    EXPECT_FALSE(samples[1].pressure);
    EXPECT_FALSE(samples[1].tilt);
    EXPECT_EQ(strokePoints(samples), points);
}

} // namespace
} // namespace nilt
