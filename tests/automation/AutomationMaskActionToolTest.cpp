/*
 * Sends JSON calls to the mask tool and checks both sides of each: the error or state it answers,
 * and the masks and history of the document behind it. An action the tool does not know is an
 * error, while a known one that finds nothing to work on answers normally and adds no history
 * entry. The history checks count from initialHistoryCount, so they hold whatever number of
 * entries the document starts with.
 */
#include "automation/vector/AutomationVectorToolTestSupport.h"

#include "selection/ImageEditorWholeSelectionCommands.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationVectorToolTest;
using test::number;
using test::text;

using MaskActionTool = AutomationVectorToolTest;

TEST_F(MaskActionTool, ActionNamesAreExact)
{
    EXPECT_EQ(error(u"nilt.mask.action"_s, "{}"), u"Invalid argument: Missing string argument: action"_s);
    // Names match by exact case and untrimmed: this differs from the accepted addRevealAll only in
    // its first letter, and the next from delete only by a leading space.
    EXPECT_EQ(error(u"nilt.mask.action"_s, R"({"action":"AddRevealAll"})"), u"Invalid argument: Unknown mask action"_s);
    EXPECT_EQ(error(u"nilt.mask.action"_s, R"({"action":" delete"})"), u"Invalid argument: Unknown mask action"_s);
    EXPECT_EQ(document().history.size(), initialHistoryCount);
}

TEST_F(MaskActionTool, CommandsRunAsFromTheLayerMenu)
{
    const NiltJSONObject added = object(u"nilt.mask.action"_s, R"({"action":"addRevealAll"})");
    EXPECT_EQ(number(added, u"historyCount"_s), double(initialHistoryCount + 1));
    ASSERT_TRUE(document().selectedLayer()->mask);

    ASSERT_TRUE(call(u"nilt.mask.action"_s, R"({"action":"toggleEnabled"})"));
    EXPECT_FALSE(document().selectedLayer()->isMaskEnabled);
    ASSERT_TRUE(call(u"nilt.mask.action"_s, R"({"action":"toggleEnabled"})"));
    EXPECT_TRUE(document().selectedLayer()->isMaskEnabled);

    // addVectorFromSelection needs a selection to build from. The mask added above is still on the
    // layer, so it carries both kinds until each is deleted by its own action.
    selectAll(*viewModel);
    ASSERT_TRUE(call(u"nilt.mask.action"_s, R"({"action":"addVectorFromSelection"})"));
    EXPECT_TRUE(document().selectedLayer()->vectorMask);
    ASSERT_TRUE(call(u"nilt.mask.action"_s, R"({"action":"deleteVector"})"));
    EXPECT_FALSE(document().selectedLayer()->vectorMask);
    ASSERT_TRUE(call(u"nilt.mask.action"_s, R"({"action":"delete"})"));
    EXPECT_FALSE(document().selectedLayer()->mask);
}

// A command that can do nothing is no tool error: the status says why.
TEST_F(MaskActionTool, RefusalsShowInTheStatus)
{
    const NiltJSONObject withoutSelection = object(u"nilt.mask.action"_s, R"({"action":"addFromSelection"})");
    EXPECT_EQ(text(withoutSelection, u"status"_s), L10n::string(u"imageEditor.status.noSelection"_s));
    EXPECT_EQ(number(withoutSelection, u"historyCount"_s), double(initialHistoryCount));

    const NiltJSONObject withoutVectorMask = object(u"nilt.mask.action"_s, R"({"action":"deleteVector"})");
    EXPECT_EQ(number(withoutVectorMask, u"historyCount"_s), double(initialHistoryCount));
    EXPECT_FALSE(document().selectedLayer()->vectorMask);
}

} // namespace
} // namespace nilt
