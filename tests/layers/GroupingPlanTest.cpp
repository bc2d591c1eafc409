#include "LayerStack.h"
#include "layers/ImageEditorLayerHierarchyGrouping.h"
#include "layers/ImageEditorLayerHierarchyMovement.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::LayerStack;
namespace Grouping = ImageEditorLayerHierarchyGrouping;
namespace Movement = ImageEditorLayerHierarchyMovement;

TEST(GroupingRules, GroupableWhenTheLiftedSelectionSharesOneParent)
{
    LayerStack s;
    s.add("A");
    s.add("B");
    s.add("c1", "G");
    s.group("G");
    s.add("d1", "H");
    s.group("H");
    struct Case {
        QStringList selected;
        bool groupable;
    };
    const Case cases[] = {
        {{"A", "B"}, true}, // both at top level
        {{"c1", "d1"}, false}, // two different groups
        {{"A", "c1"}, false}, // top level and inside G
        {{"G", "c1"}, true}, // c1 climbs through the selected G
        {{"A", "G", "d1"}, false}, // d1 stays in H
    };
    for (const Case& c : cases) {
        const auto result = Grouping::groupableLayerIDs(s.layers, s.ids(c.selected), test::lockTest(s.layers));
        EXPECT_EQ(result.has_value(), c.groupable) << c.selected.join(',').toStdString();
        if (result) {
            EXPECT_EQ(*result, s.ids(c.selected));
        }
    }
}

TEST(GroupingRules, LockedLayersNeitherTakePartNorBlock)
{
    LayerStack s;
    s.add("A");
    s.add("inner", "G");
    s.group("G").isLocked = true;
    s.add("B").isLocked = true;
    const auto locks = test::lockTest(s.layers);
    // inner is locked through its group.
    EXPECT_FALSE(Grouping::groupableLayerIDs(s.layers, s.ids({"inner"}), locks));
    EXPECT_EQ(*Grouping::groupableLayerIDs(s.layers, s.ids({"A", "B", "inner"}), locks), s.ids({"A"}));
    EXPECT_TRUE(Grouping::ungroupableGroupIDs(s.layers, s.ids({"G", "B"}), locks).empty());
}

TEST(GroupingRules, DescendantsAndReplacementParentsFollowNesting)
{
    LayerStack s;
    s.add("x", "G2");
    s.group("G2", "G1");
    s.add("y", "G1");
    s.group("G1", "G0");
    s.group("G0");
    s.group("Empty");
    EXPECT_EQ(Grouping::descendantLayerIDs(s.id("G1"), s.layers), s.ids({"x", "G2", "y"}));
    EXPECT_TRUE(Grouping::descendantLayerIDs(s.id("Empty"), s.layers).empty());

    const auto both = Grouping::replacementParentIDs(s.ids({"G1", "G2"}), s.layers);
    EXPECT_EQ(both.at(s.id("G1")), s.id("G0"));
    EXPECT_EQ(both.at(s.id("G2")), s.id("G0"));
    EXPECT_EQ(Grouping::replacementParentIDs(s.ids({"G2"}), s.layers).at(s.id("G2")), s.id("G1"));
    EXPECT_EQ(Grouping::replacementParentIDs(s.ids({"G0"}), s.layers).at(s.id("G0")), std::nullopt);
}

TEST(GroupingRules, CyclicGroupIDsEnd)
{
    LayerStack s;
    s.group("P");
    s.group("Q", "P");
    s["P"].groupID = s.id("Q");
    EXPECT_EQ(Grouping::descendantLayerIDs(s.id("P"), s.layers), s.ids({"P", "Q"}));
    // Each walk stops at its first repetition, on a different member of the cycle.
    EXPECT_FALSE(Grouping::groupableLayerIDs(s.layers, s.ids({"P", "Q"}), test::lockTest(s.layers)));
}

TEST(GroupPlan, TheGroupTakesThePlaceOfTheTopmostGroupedLayer)
{
    struct Case {
        QStringList stack;
        QStringList expected;
    };
    const Case cases[] = {
        {{"A", "X", "B"}, {"X", "A", "B", "Group"}},
        {{"A", "B", "X"}, {"A", "B", "Group", "X"}},
        // The layers outside the grouped ones keep their places and records.
        {{"U", "A", "X", "B", "V", "W"}, {"U", "X", "A", "B", "Group", "V", "W"}},
    };
    for (const Case& c : cases) {
        LayerStack s;
        for (const QString& name : c.stack)
            s.add(name.toUtf8().constData());
        const ImageEditorLayer group = ImageEditorLayer::group("Group", QSizeF(4, 4));
        const auto plan = Grouping::makeGroupPlan(s.layers, s.ids({"A", "B"}), group, test::lockTest(s.layers));
        ASSERT_TRUE(plan);
        EXPECT_EQ(LayerStack::names(plan->layers), c.expected);
        EXPECT_EQ(LayerStack::parentName(plan->layers, "A"), "Group");
        EXPECT_EQ(LayerStack::parentName(plan->layers, "B"), "Group");
        EXPECT_EQ(LayerStack::parentName(plan->layers, "X"), "");
        for (const ImageEditorLayer& layer : s.layers) {
            if (layer.name != "A" && layer.name != "B") {
                EXPECT_EQ(&LayerStack::find(plan->layers, layer.name), &layer) << layer.name.toStdString();
            }
        }
        EXPECT_EQ(plan->selectedLayerIDs, std::set<QUuid>{group.id});
        EXPECT_EQ(plan->primarySelectionID, group.id);
    }
}

TEST(GroupPlan, ASelectedMemberBecomesASiblingOfItsFormerGroupAndLockedStaySelected)
{
    LayerStack s;
    s.add("c1", "G");
    s.add("c2", "G");
    s.group("G", "P");
    s.add("L", "P").isLocked = true;
    s.group("P");
    ImageEditorLayer group = ImageEditorLayer::group("New", QSizeF(4, 4));
    group.isGroupExpanded = false;
    const auto plan = Grouping::makeGroupPlan(s.layers, s.ids({"G", "c1", "L"}), group, test::lockTest(s.layers));
    ASSERT_TRUE(plan);
    EXPECT_EQ(LayerStack::names(plan->layers), QStringList({"c1", "c2", "G", "New", "L", "P"}));
    EXPECT_EQ(LayerStack::parentName(plan->layers, "c1"), "New");
    EXPECT_EQ(LayerStack::parentName(plan->layers, "c2"), "G");
    EXPECT_EQ(LayerStack::parentName(plan->layers, "G"), "New");
    EXPECT_EQ(LayerStack::parentName(plan->layers, "New"), "P");
    EXPECT_TRUE(LayerStack::find(plan->layers, "New").isGroupExpanded);
    EXPECT_EQ(LayerStack::names(plan->layers, plan->selectedLayerIDs), QStringList({"New", "L"}));
}

// Half a long stack grouped: the selection is found once, and each member
// is told grouped in step with the walk, not searched for again.
TEST(GroupPlan, FindsTheSelectionInOneSearchOfTheStack)
{
    LayerStack s;
    std::set<QUuid> selected;
    for (std::size_t i = 0; i < 2000; ++i) {
        const QByteArray name = "L" + QByteArray::number(qulonglong(i));
        s.add(name.constData());
        if (i >= 500 && i < 1500 && i % 3 != 0)
            selected.insert(s.id(name.constData()));
    }
    const ImageEditorLayer group = ImageEditorLayer::group("Group", QSizeF(4, 4));
    const std::int64_t searched = ImageEditorDocumentLayers::entriesSearched();
    const auto plan = Grouping::makeGroupPlan(s.layers, selected, group, test::lockTest(s.layers));
    // One walk of the 2,000 layers; each search of the selection again cost
    // another.
    EXPECT_LE(ImageEditorDocumentLayers::entriesSearched() - searched, 2100);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->layers.size(), s.layers.size() + 1);
    // Below the span, the unselected of it, then the grouped under their
    // group, then above the span: each layer not grouped keeps its record.
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 2000; ++i) {
        if (!selected.contains(s.layers[i].id))
            expected.push_back("L" + std::to_string(i));
        if (i == 1498) {
            for (std::size_t j = 500; j < 1500; ++j) {
                if (selected.contains(s.layers[j].id))
                    expected.push_back("L" + std::to_string(j));
            }
            expected.push_back("Group");
        }
    }
    for (std::size_t i = 0; i < plan->layers.size(); ++i) {
        const ImageEditorLayer& layer = plan->layers[i];
        ASSERT_EQ(layer.name.toStdString(), expected[i]) << i;
        const bool grouped = selected.contains(layer.id);
        EXPECT_EQ(layer.groupID, grouped ? std::optional(group.id) : std::nullopt) << i;
        if (!grouped && layer.id != group.id) {
            EXPECT_EQ(plan->layers.record(i), s.layers.record(*s.layers.indexOf(layer.id))) << i;
        }
    }
}

TEST(UngroupPlan, ChildrenGoToTheNearestSurvivingAncestor)
{
    LayerStack s;
    s.add("x", "G2");
    s.group("G2", "G1");
    s.add("y", "G1");
    s.group("G1");
    s.add("T");
    const auto plan =
        Grouping::makeUngroupPlan(s.layers, s.ids({"G1", "G2", "T"}), s.id("G2"), test::lockTest(s.layers));
    ASSERT_TRUE(plan);
    EXPECT_EQ(LayerStack::names(plan->layers), QStringList({"x", "y", "T"}));
    EXPECT_EQ(LayerStack::parentName(plan->layers, "x"), "");
    EXPECT_EQ(LayerStack::names(plan->layers, plan->selectedLayerIDs), QStringList({"x", "y", "T"}));
    EXPECT_EQ(plan->primarySelectionID, s.id("T")); // the old active group is gone
    // Only the children of the dissolved groups are written; the others
    // share their records with the stack they came from.
    EXPECT_NE(plan->layers.record(0), s.layers.record(0)); // x
    EXPECT_EQ(plan->layers.record(2), s.layers.record(4)); // T

    s["G1"].isLocked = true;
    EXPECT_FALSE(Grouping::makeUngroupPlan(s.layers, s.ids({"G1", "G2"}), std::nullopt, test::lockTest(s.layers)));
}

// Ungrouping a group in a long stack looks at the span its members and it
// lie in, found through the stack's id table, and shares every record
// outside it; a member a crafted file keeps far from its group widens the
// span to it.
TEST(UngroupPlan, ReadsOnlyTheSpanOfTheDissolvedGroups)
{
    struct Case {
        const char* what;
        std::size_t farMember; // 0 for none
        std::int64_t mostVisits;
    };
    const Case cases[] = {{"members together", 0, 4}, {"a member far below", 100, 904}};
    for (const Case& c : cases) {
        LayerStack s;
        for (std::size_t i = 0; i < 2000; ++i) {
            const QByteArray name = "L" + QByteArray::number(qulonglong(i));
            s.add(name.constData(), (i == 998 || i == 999 || (c.farMember && i == c.farMember)) ? "G" : nullptr);
            if (i == 999)
                s.group("G");
        }
        for (int i = 0; i < 3; ++i)
            (void)s.layers.indexOf(s.id("G"));
        const std::int64_t visits = Grouping::plannedLayerVisits();
        const auto plan = Grouping::makeUngroupPlan(s.layers, s.ids({"G"}), s.id("G"), test::lockTest(s.layers));
        EXPECT_LE(Grouping::plannedLayerVisits() - visits, c.mostVisits) << c.what;
        ASSERT_TRUE(plan) << c.what;
        ASSERT_EQ(plan->layers.size(), s.layers.size() - 1) << c.what;
        const std::set<QString> lifted{"L998", "L999", c.farMember ? "L" + QString::number(c.farMember) : QString()};
        for (std::size_t i = 0; i < plan->layers.size(); ++i) {
            const ImageEditorLayer& layer = plan->layers[i];
            ASSERT_EQ(layer.name, "L" + QString::number(i)) << c.what;
            EXPECT_FALSE(layer.groupID) << c.what << " " << i;
            if (!lifted.contains(layer.name)) {
                EXPECT_EQ(plan->layers.record(i), s.layers.record(i < 1000 ? i : i + 1)) << c.what << " " << i;
            }
        }
        EXPECT_EQ(LayerStack::names(plan->layers, plan->selectedLayerIDs).size(), c.farMember ? 3 : 2) << c.what;
        EXPECT_EQ(plan->primarySelectionID, s.id("L999")) << c.what;
    }
}

TEST(MovementPlan, MoveIntoTheNearestUnlockedSiblingGroupAbove)
{
    LayerStack s;
    s.add("A");
    s.add("B");
    s.add("m", "G");
    s.group("G");
    s.group("Locked").isLocked = true;
    // G's member m lies between B and G: B lands below G, above m.
    const auto plan = Movement::moveIntoGroupPlan(s.layers, s.ids({"B"}), s.id("B"), test::lockTest(s.layers));
    ASSERT_TRUE(plan);
    EXPECT_EQ(LayerStack::names(plan->layers), QStringList({"A", "m", "B", "G", "Locked"}));
    EXPECT_EQ(LayerStack::parentName(plan->layers, "B"), "G");
    EXPECT_EQ(plan->targetGroupID, s.id("G"));
    EXPECT_EQ(plan->primarySelectionID, s.id("B"));

    // Above G only a locked sibling is left: nothing to move into.
    EXPECT_FALSE(Movement::moveIntoGroupPlan(s.layers, s.ids({"G"}), std::nullopt, test::lockTest(s.layers)));
}

TEST(MovementPlan, RefusalsOfMoveInto)
{
    LayerStack s;
    s.add("p1", "P");
    s.group("P");
    s.add("q1", "Q");
    s.group("Q");
    s.add("L").isLocked = true;
    s.group("Top");
    const auto locks = test::lockTest(s.layers);
    EXPECT_FALSE(Movement::moveIntoGroupPlan(s.layers, s.ids({"p1", "q1"}), std::nullopt, locks)); // two parents
    EXPECT_FALSE(Movement::moveIntoGroupPlan(s.layers, s.ids({"p1"}), std::nullopt, locks)); // no sibling group in P
    EXPECT_FALSE(Movement::moveIntoGroupPlan(s.layers, s.ids({"L"}), std::nullopt, locks)); // locked
}

TEST(MovementPlan, MoveOutLandsAboveEachGroupOneLevelUp)
{
    LayerStack s;
    s.add("x", "G2");
    s.add("z", "G2");
    s.group("G2", "G1");
    s.group("G1");
    s.add("p", "P");
    s.group("P");
    s.add("T");
    const auto plan = Movement::moveOutOfGroupPlan(s.layers, s.ids({"x", "p"}), std::nullopt, test::lockTest(s.layers));
    ASSERT_TRUE(plan);
    EXPECT_EQ(LayerStack::names(plan->layers), QStringList({"z", "G2", "x", "G1", "P", "p", "T"}));
    EXPECT_EQ(LayerStack::parentName(plan->layers, "x"), "G1");
    EXPECT_EQ(LayerStack::parentName(plan->layers, "p"), "");
    EXPECT_EQ(plan->primarySelectionID, s.id("p")); // no active layer: the topmost selected
    EXPECT_FALSE(Movement::moveOutOfGroupPlan(s.layers, s.ids({"x", "T"}), std::nullopt, test::lockTest(s.layers)));
}

} // namespace
} // namespace nilt
