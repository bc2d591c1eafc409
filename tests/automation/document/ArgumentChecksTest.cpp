/*
 * Checks how tool arguments are read for brush preset indexes, clone source slots and clone
 * scales, including the exact error text. Each reader takes an argument object and answers a
 * result that holds either an error or an optional value. An absent argument is therefore a
 * success with nothing in it.
 */
#include "automation/NiltAutomationBrushPresetTool.h"
#include "automation/NiltAutomationComponentAndSpecialPaintTools.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Gives the error text, or an empty string on success, so an argument accepted by mistake shows up
// as a mismatch with the expected message.
template <typename T>
QString errorOf(const NiltAutomationResult<T>& result)
{
    return result ? QString() : result.error().errorDescription();
}

TEST(BrushPresetIndexes, AnswersAnAscendingSetAndNamesTheFirstFault)
{
    const auto indexes = [](NiltJSONValue value) { return brushPresetIndexes({{u"presetIndexes"_s, value}}); };
    ASSERT_TRUE(brushPresetIndexes({}));
    EXPECT_FALSE(*brushPresetIndexes({}));
    const auto set = indexes(NiltJSONArray{2, 0});
    ASSERT_TRUE(set && *set);
    // The first dereference opens the result and the second the optional inside it. The input 2, 0
    // comes back as 0, 2.
    EXPECT_EQ(**set, (std::vector<qint64>{0, 2}));
    EXPECT_EQ(errorOf(indexes(u"1"_s)), u"Invalid argument: Brush preset indexes must be a nonempty array"_s);
    // -1 comes before the repeated 0.
    EXPECT_EQ(errorOf(indexes(NiltJSONArray{0, -1, 0})),
              u"Invalid argument: Brush preset indexes must contain zero-based integers"_s);
}

TEST(CloneArguments, SlotsCountFromOneAndScalesStayInTheirLimits)
{
    const auto slot = [](NiltJSONValue value) { return cloneSourceSlotArgument({{u"sourceSlot"_s, value}}); };
    // Callers count slots from 1 and the code from 0, so 1 through 5 become 0 through 4.
    EXPECT_EQ(slot(1).value(), 0);
    EXPECT_EQ(slot(5).value(), 4);
    // A string counts as no slot given and is not an error, unlike the preset indexes, where a
    // string is refused.
    EXPECT_EQ(slot(u"2"_s).value(), std::nullopt);
    // The values just outside each end, and one inside the range that is not whole.
    for (const double bad : {0.0, 6.0, 2.5})
        EXPECT_EQ(errorOf(slot(bad)), u"Invalid argument: Clone sourceSlot must be an integer from 1 through 5"_s)
            << bad;

    const auto percent = [](const QString& key, double value) {
        return cloneScalePercentArgument(key, {{key, value}});
    };
    // Both limits are included and fractions are allowed between them, so 25 and 400 pass while
    // 24.9 and 400.5 fail.
    EXPECT_EQ(percent(u"scalePercent"_s, 25).value(), 25.0);
    EXPECT_EQ(percent(u"scalePercent"_s, 400).value(), 400.0);
    EXPECT_EQ(percent(u"scalePercent"_s, 150.5).value(), 150.5);
    EXPECT_EQ(cloneScalePercentArgument(u"scalePercent"_s, {}).value(), std::nullopt);
    // The message names the key that was passed in, so the X and Y scales can be told apart.
    EXPECT_EQ(errorOf(percent(u"scaleXPercent"_s, 24.9)),
              u"Invalid argument: Clone scaleXPercent must be from 25 through 400"_s);
    EXPECT_EQ(errorOf(percent(u"scaleYPercent"_s, 400.5)),
              u"Invalid argument: Clone scaleYPercent must be from 25 through 400"_s);
}

} // namespace
} // namespace nilt
