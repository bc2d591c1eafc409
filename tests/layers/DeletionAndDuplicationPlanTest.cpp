/*
 * Checks the plans for deleting and duplicating layers, and the upkeep of links between them, on
 * stacks built by name from the bottom up. A plan holds the resulting layers and the selection to
 * show with them, while the stack it was made from can still be compared afterwards; makePlan
 * gives nothing when there is nothing to do. Group members are added before their group, so a
 * group lies directly above its contents. Some tests also read running counters before and after a
 * call, to bound the work it does by the difference.
 */
#include "LayerStack.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyDeletion.h"
#include "layers/ImageEditorLayerHierarchyDuplication.h"
#include "layers/ImageEditorLayerHierarchyGrouping.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nilt {
namespace {

using test::LayerStack;
namespace Deletion = ImageEditorLayerHierarchyDeletion;
namespace Duplication = ImageEditorLayerHierarchyDuplication;
namespace Composite = ImageEditorLayerCompositeHierarchy;

// The rows of a fully expanded panel: top first.
std::vector<QUuid> rows(const ImageEditorDocumentLayers& layers)
{
    // The stack is kept bottom first, so it is walked backwards: A, B, C gives the rows C, B, A.
    std::vector<QUuid> result;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        result.push_back(it->id);
    return result;
}

TEST(DeletionPlan, TheSelectionMovesToTheRowBelow)
{
    struct Case {
        QStringList selected;
        const char* primary;
        QStringList kept;
        const char* expected;
    };
    // The rows are C, B, A. Deleting B selects A below it. Deleting A and B leaves nothing below,
    // so the choice turns upwards to C, as it does to B when A alone goes. Deleting all three
    // still gives a plan, with no layers and no selection.
    const Case cases[] = {
        {{"B"}, "B", {"A", "C"}, "A"},
        {{"A", "B"}, "B", {"C"}, "C"},
        {{"A"}, "A", {"B", "C"}, "B"},
        {{"A", "B", "C"}, "C", {}, nullptr},
    };
    for (const Case& c : cases) {
        LayerStack s;
        s.add("A");
        s.add("B");
        s.add("C");
        const auto plan =
            Deletion::makePlan(s.layers, s.ids(c.selected), s.id(c.primary), rows(s.layers), test::lockTest(s.layers));
        ASSERT_TRUE(plan);
        EXPECT_EQ(LayerStack::names(plan->layers), c.kept);
        if (c.expected) {
            EXPECT_EQ(plan->primarySelectionID, s.id(c.expected)) << c.selected.join(',').toStdString();
            EXPECT_EQ(plan->selectedLayerIDs, s.ids({c.expected}));
        } else {
            EXPECT_FALSE(plan->primarySelectionID);
            EXPECT_TRUE(plan->selectedLayerIDs.empty());
        }
    }
}

// What stays selected is the selection kept, among the rows the panel shows
// (a filtered panel shows fewer); with nothing kept, the row below the
// deleted ones that is left, passing rows of no layer.
TEST(DeletionPlan, TheSelectionLeftIsTheKeptSelectionAmongTheRows)
{
    struct Case {
        const char* name;
        QStringList selected;
        const char* primary;
        QStringList rows; // top first; "ghost" names no layer
        QStringList expectedSelected;
        const char* expectedPrimary;
    };
    // In the third case C and A are locked and stay while the primary, B, goes; read from the top,
    // C is the first kept row and becomes primary. In the last case the primary is in no row, so
    // the search starts from B, the lower of the deleted D and B, and finds A.
    const Case cases[] = {
        {"locked kept, primary deleted", {"A", "B"}, "B", {"D", "C", "B", "A"}, {"A"}, "A"},
        {"kept primary stays primary", {"A", "C", "B"}, "A", {"D", "C", "B", "A"}, {"A", "C"}, "A"},
        {"first kept row becomes primary", {"A", "C", "B"}, "B", {"D", "C", "B", "A"}, {"A", "C"}, "C"},
        {"a kept layer not shown stays unselected", {"A", "B"}, "B", {"D", "C", "B"}, {"C"}, "C"},
        {"rows of no layer are passed", {"B"}, "B", {"D", "B", "ghost", "A"}, {"A"}, "A"},
        {"ids of no layer select nothing", {"B", "ghost"}, "B", {"D", "C", "B", "A"}, {"A"}, "A"},
        {"nothing below: the nearest above", {"A", "B"}, "B", {"D", "C", "B", "ghost"}, {"C"}, "C"},
        {"primary not shown: the lowest deleted row anchors", {"B", "D"}, "ghost", {"D", "C", "B", "A"}, {"A"}, "A"},
    };
    for (const Case& c : cases) {
        LayerStack s;
        // A and C are locked in each case, so a selection holding them keeps them; only B and D
        // can be deleted.
        s.add("A").isLocked = true;
        s.add("B");
        s.add("C").isLocked = true;
        s.add("D");
        std::vector<QUuid> rows;
        for (const QString& name : c.rows)
            rows.push_back(s.id(name));
        const auto plan =
            Deletion::makePlan(s.layers, s.ids(c.selected), s.id(c.primary), rows, test::lockTest(s.layers));
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(LayerStack::names(plan->layers, plan->selectedLayerIDs), c.expectedSelected) << c.name;
        EXPECT_EQ(plan->primarySelectionID, s.id(c.expectedPrimary)) << c.name;
    }
}

TEST(DeletionPlan, GroupsTakeTheirLockedDescendantsAndLockedSelectionsStay)
{
    LayerStack s;
    s.add("bg").isLocked = true;
    s.add("c1", "G").isLocked = true;
    s.add("c2", "Inner");
    s.group("Inner", "G").isGroupExpanded = false;
    s.group("G");
    s.add("T");
    const auto locks = test::lockTest(s.layers);
    // A lock protects a layer that is selected itself, as bg is, but not one inside a deleted
    // group: c1 goes with G. Inner and c2 follow through the nesting, collapsed or not, and c2
    // being selected as well changes nothing.
    EXPECT_EQ(Deletion::deletedLayerIDs(s.layers, s.ids({"G", "c2", "bg"}), locks), s.ids({"G", "c1", "Inner", "c2"}));
    // With only a locked layer selected nothing would go, so there is no plan at all, not a plan
    // equal to the stack.
    EXPECT_FALSE(Deletion::makePlan(s.layers, s.ids({"bg"}), s.id("bg"), rows(s.layers), locks));

    // G was primary and goes; bg is selected, locked and kept, so it takes over as primary in
    // place of a neighbouring row.
    const auto plan = Deletion::makePlan(s.layers, s.ids({"G", "bg"}), s.id("G"), rows(s.layers), locks);
    ASSERT_TRUE(plan);
    EXPECT_EQ(LayerStack::names(plan->layers), QStringList({"bg", "T"}));
    EXPECT_EQ(plan->selectedLayerIDs, s.ids({"bg"}));
    EXPECT_EQ(plan->primarySelectionID, s.id("bg"));
}

// Whether a selection deletes anything is told from the selected layers
// alone: the same answer as the layers it would delete, without gathering a
// group's members.
TEST(DeletionPlan, WhetherAnythingGoesNeedsNoGroupsMembers)
{
    LayerStack s;
    s.add("bg").isLocked = true;
    s.add("c1", "G").isLocked = true;
    s.add("c2", "Inner");
    s.group("Inner", "G");
    s.group("G");
    // An unlocked layer in a locked group, the reverse of c1 in G. The loop asks only that both
    // functions agree on it, whatever the lock test says.
    s.add("L", "Shut").isLocked = false;
    s.group("Shut").isLocked = true;
    s.add("T");
    const auto locks = test::lockTest(s.layers);
    const char* const selections[] = {"G",    "G,c2,bg", "Inner",  "c1", "bg", "bg,c1",
                                      "Shut", "L",       "Shut,L", "T",  "",   "G,Inner"};
    for (const char* const selection : selections) {
        // Splitting an empty string in Qt gives one empty name, not none, so the empty selection
        // is made separately.
        const QString names = QString::fromLatin1(selection);
        const std::set<QUuid> ids = s.ids(names.isEmpty() ? QStringList() : names.split(u','));
        const std::int64_t walks = ImageEditorLayerHierarchyGrouping::descendantWalks();
        const bool any = Deletion::deletesAnyLayer(s.layers, ids, locks);
        // Compared before deletedLayerIDs is called, so that any walk made there cannot be counted
        // against deletesAnyLayer.
        EXPECT_EQ(ImageEditorLayerHierarchyGrouping::descendantWalks(), walks) << selection;
        EXPECT_EQ(any, !Deletion::deletedLayerIDs(s.layers, ids, locks).empty()) << selection;
    }
    // These two fix the answers themselves; the loop alone would pass if both functions were wrong
    // in the same way.
    EXPECT_TRUE(Deletion::deletesAnyLayer(s.layers, s.ids({"G"}), locks));
    EXPECT_FALSE(Deletion::deletesAnyLayer(s.layers, s.ids({"bg", "c1"}), locks));
}

TEST(DeletionPlan, ClippingAndLinksAreRepaired)
{
    LayerStack s;
    // A name has its id before its layer is added, so links can point at layers further up the
    // stack.
    s.add("base").linkedLayerIDs = {s.id("gone"), s.id("clipsBase")};
    s.add("clipsBase").isClippingMask = true;
    s.add("gone");
    s.add("clipsGone").isClippingMask = true; // would fall through to "base" if not released
    const auto plan =
        Deletion::makePlan(s.layers, s.ids({"gone"}), s.id("gone"), rows(s.layers), test::lockTest(s.layers));
    ASSERT_TRUE(plan);
    EXPECT_EQ(LayerStack::names(plan->layers), QStringList({"base", "clipsBase", "clipsGone"}));
    EXPECT_TRUE(LayerStack::find(plan->layers, "clipsBase").isClippingMask);
    EXPECT_FALSE(LayerStack::find(plan->layers, "clipsGone").isClippingMask);
    // The link to the deleted layer is dropped and the other kept. It was set on base alone, so
    // clipsBase gains the link back in the plan.
    EXPECT_EQ(LayerStack::find(plan->layers, "base").linkedLayerIDs, s.ids({"clipsBase"}));
    EXPECT_EQ(LayerStack::find(plan->layers, "clipsBase").linkedLayerIDs, s.ids({"base"}));
}

// Deleting a layer of a long stack looks at the layers of the span it and
// the clipping masks on it lie in, found through the stack's id table, and
// shares every record outside it, at the top level and in a group alike.
TEST(DeletionPlan, ReadsOnlyTheDeletedLayersAndTheClippingMasksOnThem)
{
    // Of the layers 1000 to 1003: which are clipping masks, and which of
    // them lose their base when 1000 goes.
    for (const bool grouped : {false, true}) {
        LayerStack s;
        for (std::size_t i = 0; i < 2000; ++i) {
            const QByteArray name = "L" + QByteArray::number(qulonglong(i));
            // When grouped, L999 to L1004 are the members and G is added right after the last of
            // them, which keeps the group in one run. The deleted layer then has a neighbour on
            // each side inside the group.
            ImageEditorLayer& layer = s.add(name.constData(), grouped && i >= 999 && i <= 1004 ? "G" : nullptr);
            // 1001 and 1002 clip to 1000 and lose their base with it; 1003 is no mask and is the
            // base of 1004, so the release must stop there.
            layer.isClippingMask = i == 1001 || i == 1002 || i == 1004;
            if (grouped && i == 1004)
                s.group("G");
        }
        // Done before the counters are read, so these lookups are not part of what is measured.
        for (int i = 0; i < 3; ++i)
            (void)s.layers.indexOf(s.id("L1000"));
        // The stack as an edit before this one left it, its links normalized.
        Composite::normalizeLinks(s.layers);
        // The counters are running totals, so only the difference across makePlan means anything,
        // and nothing else that plans or normalizes may come between.
        const std::int64_t visits = ImageEditorLayerHierarchyGrouping::plannedLayerVisits();
        const std::int64_t linksRead = Composite::linkNormalizationLayersRead();
        const auto plan = Deletion::makePlan(s.layers, s.ids({"L1000"}), s.id("L1000"), {}, test::lockTest(s.layers));
        // The limits stay the same for a stack of 2000 layers, so a pass over the whole stack
        // would fail them.
        EXPECT_LE(ImageEditorLayerHierarchyGrouping::plannedLayerVisits() - visits, 12) << grouped;
        EXPECT_LE(Composite::linkNormalizationLayersRead() - linksRead, 4) << grouped;
        ASSERT_TRUE(plan);
        ASSERT_EQ(plan->layers.size(), s.layers.size() - 1);
        for (std::size_t i = 0; i < plan->layers.size(); ++i) {
            // Layers above the deleted one move down by one: index 999 is still L999, index 1000
            // is the former 1001, and index 1003 is the former 1004.
            const std::size_t was = i < 1000 ? i : i + 1;
            const ImageEditorLayer& layer = plan->layers[i];
            ASSERT_EQ(layer.id, s.layers[was].id) << grouped << " " << i;
            // Their clipping flag was cleared, so they cannot share the old record and are left
            // out of the comparison below.
            if (was == 1001 || was == 1002) {
                EXPECT_FALSE(layer.isClippingMask) << grouped << " " << was;
                continue;
            }
            EXPECT_EQ(plan->layers.record(i), s.layers.record(was)) << grouped << " " << was;
        }
        // 1004 keeps its base, 1003.
        EXPECT_TRUE(plan->layers[1003].isClippingMask) << grouped;
    }
}

TEST(DuplicationPlan, CopiesGoAboveTheTopmostSelectedLayerOfEachParent)
{
    LayerStack s;
    s.add("c1", "G");
    s.add("c2", "G");
    s.group("G");
    s.add("A");
    s.add("B");
    s.add("C");
    const auto copyName = [](const QString& name) { return name + "'"; };
    // c1 is selected but also lies in G, so it is copied once, with the group. The three copies
    // form one block above G, at indexes 3 to 5.
    const auto grouped = Duplication::makePlan(s.layers, s.ids({"G", "c1"}), std::nullopt, copyName);
    ASSERT_TRUE(grouped);
    // Only the copied group gets the new name; the copies of its members keep theirs.
    EXPECT_EQ(LayerStack::names(grouped->layers), QStringList({"c1", "c2", "G", "c1", "c2", "G'", "A", "B", "C"}));
    // The copied member must point at the copied group, or it would still belong to the original
    // G.
    EXPECT_EQ(grouped->layers[3].groupID, grouped->layers[5].id);
    // The selection is carried over layer by layer: c1 and G were selected, so their copies are,
    // and the copy of c2 is not.
    EXPECT_EQ(grouped->selectedLayerIDs, std::set<QUuid>({grouped->layers[3].id, grouped->layers[5].id}));
    EXPECT_EQ(grouped->primarySelectionID, grouped->layers[5].id);

    const auto spread = Duplication::makePlan(s.layers, s.ids({"A", "C"}), s.id("A"), copyName);
    ASSERT_TRUE(spread);
    // Both copies go above C, the topmost one selected, in stack order, although B between the
    // originals is not copied. The first three names, c1, c2 and G, are skipped.
    EXPECT_EQ(LayerStack::names(spread->layers).mid(3), QStringList({"A", "B", "C", "A'", "C'"}));
    EXPECT_EQ(spread->primarySelectionID, spread->duplicatedIDBySourceID.at(s.id("A")));

    // The copies' ids are random ids of their own, none another's.
    std::set<QUuid> seen;
    for (const ImageEditorLayer& layer : s.layers)
        seen.insert(layer.id);
    // The set already holds the source ids and is shared by both plans, so an insert fails if a
    // copy repeats a source's id or that of any other copy.
    for (const auto& plan : {grouped, spread}) {
        for (const auto& [source, copy] : plan->duplicatedIDBySourceID) {
            EXPECT_TRUE(seen.insert(copy).second) << source.toString().toStdString();
            EXPECT_EQ(copy.version(), QUuid::Random);
            EXPECT_EQ(copy.variant(), QUuid::DCE);
        }
    }
}

TEST(DuplicationPlan, ClippingLayersKeepTheirBaseAndLinksStayAmongCopies)
{
    LayerStack s;
    s.add("base").linkedLayerIDs = {s.id("partner"), s.id("stranger")};
    s.add("clip").isClippingMask = true;
    s.add("partner").linkedLayerIDs = {s.id("base")};
    s.add("stranger");
    s.add("orphan", "G").isClippingMask = true; // lowest of its group: no base
    s.group("G");
    const auto same = [](const QString& name) { return name; };
    // base and partner share a parent, so their copies go above partner, at 3 and 4. Placed right
    // above base, the copy would come between base and clip and become what clip clips to. orphan
    // has its own parent and is copied within G.
    const auto plan = Duplication::makePlan(s.layers, s.ids({"base", "partner", "orphan"}), std::nullopt, same);
    ASSERT_TRUE(plan);
    EXPECT_EQ(LayerStack::names(plan->layers),
              QStringList({"base", "clip", "partner", "base", "partner", "stranger", "orphan", "orphan", "G"}));
    const ImageEditorLayer& baseCopy = plan->layers[3];
    const ImageEditorLayer& partnerCopy = plan->layers[4];
    // The link to partner now names partner's copy; the one to stranger is dropped, as stranger
    // was not copied.
    EXPECT_EQ(baseCopy.linkedLayerIDs, std::set<QUuid>{partnerCopy.id});
    EXPECT_EQ(partnerCopy.linkedLayerIDs, std::set<QUuid>{baseCopy.id});
    // The copy lies directly above orphan and would start clipping to it if the flag were kept.
    EXPECT_FALSE(plan->layers[7].isClippingMask);
    EXPECT_EQ(plan->layers[7].groupID, s.id("G"));
    // An id that names no layer leaves nothing to copy, so no plan is made.
    EXPECT_FALSE(Duplication::makePlan(s.layers, {QUuid::createUuid()}, std::nullopt, same));
}

TEST(CompositeHierarchy, NormalizingLinksDropsSelfAndMissingAndMakesLinksMutual)
{
    LayerStack s;
    s.add("A").linkedLayerIDs = {s.id("A"), QUuid::createUuid()};
    // Set on one side only; normalizing has to add the link back on C.
    s.add("B").linkedLayerIDs = {s.id("C")};
    s.add("C");
    Composite::normalizeLinks(s.layers);
    EXPECT_TRUE(s["A"].linkedLayerIDs.empty());
    EXPECT_EQ(s["C"].linkedLayerIDs, s.ids({"B"}));
}

// Whether a selection has a root is the same answer as the roots gathered,
// nested, spread, with a missing layer's id and with a member's group id
// naming a layer the stack does not hold.
TEST(DuplicationPlan, WhetherAnyRootIsSelectedMatchesTheRoots)
{
    LayerStack s;
    s.add("bg");
    s.add("c1", "G");
    s.add("c2", "Inner");
    s.group("Inner", "G");
    s.group("G");
    // Gone is never added as a layer, so orphan's group id leads nowhere and orphan counts as a
    // root.
    s.add("orphan", "Gone");
    s.add("T");
    const QUuid gone = s.id("Gone");
    const char* const selections[] = {"G", "G,c2", "Inner,c2", "c1", "bg,T", "", "orphan", "orphan,Gone", "Gone"};
    for (const char* const selection : selections) {
        const QString names = QString::fromLatin1(selection);
        const std::set<QUuid> ids = s.ids(names.isEmpty() ? QStringList() : names.split(u','));
        // For example, G,c2 has the one root G, since c2 lies in it through Inner, while c1 alone
        // is a root because its group is not selected.
        EXPECT_EQ(Duplication::hasSelectedRootLayer(s.layers, ids),
                  !Duplication::selectedRootLayerIDs(s.layers, ids).empty())
            << selection;
    }
    EXPECT_FALSE(Duplication::hasSelectedRootLayer(s.layers, {gone}));
    // Selecting the missing group's id along with orphan does not make orphan a mere member: a
    // group that is not in the stack cannot stand for it.
    EXPECT_TRUE(Duplication::hasSelectedRootLayer(s.layers, s.ids({"orphan", "Gone"})));
}

} // namespace
} // namespace nilt
