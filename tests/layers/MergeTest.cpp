/*
 * Exercises layer merging at two levels. The planner tests build a bare layer list in a
 * LayerStack, pass it with ID sets to functions that return an optional plan, and check indices,
 * sources and the resulting order without rendering. The command tests run the same kinds of
 * operation on a real view model and look at the document, status text, undo depth and, in one
 * test, the composited pixels. Lists run bottom to top, so index 0 is the lowest layer, and a
 * group's own entry comes directly after its members.
 */
#include "LayerStack.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyMerge.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::LayerStack;
namespace Merge = ImageEditorLayerHierarchyMerge;
namespace Composite = ImageEditorLayerCompositeHierarchy;

// The planners ask about visibility and locking through callbacks, so each test can choose its own
// rule. These three read only the layer's own flags and ignore any group around it.
const auto visible = [](const ImageEditorLayer& layer) { return layer.isVisible; };
const auto noLock = [](const ImageEditorLayer&) { return false; };
const auto ownLock = [](const ImageEditorLayer& layer) { return layer.isLocked; };

TEST(MergePlanners, MergeDownOnlyIntoAVisiblePixelSiblingBelow)
{
    // The indices become bg 0, A 1, m 2, G 3, Top 4, T 5 and OnText 6. What counts is the next
    // sibling within the same parent, so m at 2 has nothing to merge into even though A lies at 1.
    LayerStack s;
    s.add("bg").isLocked = true;
    s.add("A");
    s.add("m", "G");
    s.group("G");
    s.add("Top");
    ImageEditorLayer text = ImageEditorLayer::textLayer("T", {}, QSizeF(4, 4));
    s.layers.push_back(text);
    s.add("OnText");
    struct Case {
        const char* active;
        bool plan;
    };
    const Case cases[] = {
        {"A", true}, // onto the locked background
        {"bg", false}, // nothing below
        {"m", false}, // lowest member of its group
        {"Top", false}, // the sibling below is a group
        {"OnText", false} // only pixel layers receive
    };
    for (const Case& c : cases) {
        // Two lock rules are passed separately. ownLock reports bg as locked, yet A still merges
        // onto it because noLock, the second rule, raises no objection; a lock on the receiving
        // layer is therefore not taken from the first rule.
        const auto plan =
            Merge::mergeDownSourcePlan(s.layers, s.ids({c.active}), s.id(c.active), ownLock, noLock, visible);
        EXPECT_EQ(plan.has_value(), c.plan) << c.active;
    }
    const auto plan = *Merge::mergeDownSourcePlan(s.layers, s.ids({"A"}), s.id("A"), ownLock, noLock, visible);
    EXPECT_EQ(plan.kind, ImageEditorLayerHierarchyMergeKind::down);
    // The result takes the slot of the lower source, here bg at 0.
    EXPECT_EQ(plan.insertionIndex, 0);
    EXPECT_EQ(plan.lowerSourceLayerID, s.id("bg"));
    // A second selected layer rules out merging down, even though A alone has a valid target.
    EXPECT_FALSE(Merge::mergeDownSourcePlan(s.layers, s.ids({"A", "Top"}), s.id("A"), ownLock, noLock, visible));
}

TEST(MergePlanners, MergeSelectedLeavesHiddenAndLockedRootsSelected)
{
    LayerStack s;
    s.add("bg").isLocked = true;
    s.add("A");
    s.add("Hidden").isVisible = false;
    s.add("B");
    // Of the four selected roots, only A at 1 and B at 3 qualify. The other two are not dropped
    // but returned as retained selection, so that the result can keep them selected.
    const auto plan =
        Merge::mergeSelectedSourcePlan(s.layers, s.ids({"bg", "A", "Hidden", "B"}), s.id("B"), ownLock, visible);
    // A fatal assertion, because the lines below dereference the optional.
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->kind, ImageEditorLayerHierarchyMergeKind::selected);
    EXPECT_EQ(plan->sourceLayerIDs, s.ids({"A", "B"}));
    EXPECT_EQ(plan->retainedSelectionIDs, s.ids({"bg", "Hidden"}));
    // The merged layer goes to the slot of the lowest source, not the highest. Removing A and B
    // leaves bg and Hidden, and inserting at 1 puts M between them, so M ends up below Hidden
    // although B was above it.
    EXPECT_EQ(plan->insertionIndex, 1);

    ImageEditorLayer merged = ImageEditorLayer::make("M", QSizeF(4, 4));
    const auto result = Merge::resultPlan(*plan, merged, s.layers);
    EXPECT_EQ(LayerStack::names(result.layers), QStringList({"bg", "M", "Hidden"}));
    EXPECT_EQ(result.selectedLayerIDs, std::set<QUuid>({s.id("bg"), s.id("Hidden"), merged.id}));
    EXPECT_EQ(result.primarySelectionID, merged.id);

    // A single source gives no plan, since there is nothing to combine it with.
    EXPECT_FALSE(Merge::mergeSelectedSourcePlan(s.layers, s.ids({"A"}), s.id("A"), ownLock, visible));
}

TEST(MergePlanners, ClippingAndLinksFollowTheMergedLayer)
{
    LayerStack s;
    s.add("base");
    s.add("c1").isClippingMask = true;
    s.add("c2").isClippingMask = true;
    s.add("above").isClippingMask = true;
    s.add("friend").linkedLayerIDs = {s.id("c1"), s.id("c2")};
    // No primary layer is given, and the plan is still made from the selection. Both sources clip
    // to base, so the merged layer must stay clipped to it; otherwise "above" would clip to M
    // instead of base.
    const auto plan = Merge::mergeSelectedSourcePlan(s.layers, s.ids({"c1", "c2"}), std::nullopt, noLock, visible);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->clippingBaseID, s.id("base"));
    ImageEditorLayer merged = ImageEditorLayer::make("M", QSizeF(4, 4));
    const auto result = Merge::resultPlan(*plan, merged, s.layers);
    EXPECT_EQ(LayerStack::names(result.layers), QStringList({"base", "M", "above", "friend"}));
    EXPECT_TRUE(LayerStack::find(result.layers, "M").isClippingMask);
    EXPECT_TRUE(LayerStack::find(result.layers, "above").isClippingMask);
    // Two links to removed layers collapse into one link to M. The next check covers the other
    // direction: M links back to friend, so neither side is left with a stale ID.
    EXPECT_EQ(LayerStack::find(result.layers, "friend").linkedLayerIDs, std::set<QUuid>{merged.id});
    EXPECT_EQ(LayerStack::find(result.layers, "M").linkedLayerIDs, s.ids({"friend"}));
}

TEST(CompositeHierarchy, MergeVisibleKeepsGroupsHoldingHiddenLayersAndAbsorbsCoveredOnes)
{
    LayerStack s;
    s.add("A");
    s.add("shown", "Mixed");
    s.add("hidden", "Mixed").isVisible = false;
    s.group("Mixed");
    s.add("inner", "Covered");
    s.group("Covered");
    s.group("Empty");
    s.add("Top");
    const ImageEditorLayer merged = ImageEditorLayer::make("M", QSizeF(4, 4));
    // Mixed survives because hidden is not a source and still needs its parent. Covered loses its
    // only member and Empty never had one, so both disappear, and M lands on top at the root
    // level.
    const auto plan =
        Composite::makeCompositeResultPlan(s.layers, s.ids({"A", "shown", "inner", "Top"}), merged, visible);
    ASSERT_TRUE(plan);
    EXPECT_EQ(LayerStack::names(plan->layers), QStringList({"hidden", "Mixed", "M"}));
    EXPECT_FALSE(Composite::makeCompositeResultPlan(s.layers, s.ids({"A"}), merged, visible));
}

TEST(CompositeHierarchy, StampPlansSitAboveTheirSources)
{
    LayerStack s;
    s.add("A");
    s.add("g1", "G");
    s.add("g2", "G");
    s.group("G");
    s.add("Top");
    // A stamp adds a layer and keeps its sources, so its index refers to the unchanged list: A 0,
    // g1 1, g2 2, G 3, Top 4. The highest source, g1, is inside G, and the stamp must clear the
    // whole group.
    const auto visibleStamp = Composite::makeVisibleStampPlan(s.layers, s.ids({"A", "g1"}));
    ASSERT_TRUE(visibleStamp);
    EXPECT_EQ(visibleStamp->insertionIndex, 4); // above G, at top level
    // Sources sharing a parent keep the stamp inside it: index 3 is just above g2 and still before
    // G's own entry. Sources with different parents, as in the next case, send it to the top
    // level.
    const auto siblings = Composite::makeSelectedStampPlan(s.layers, s.ids({"g1", "g2"}));
    ASSERT_TRUE(siblings);
    EXPECT_EQ(siblings->parentGroupID, s.id("G"));
    EXPECT_EQ(siblings->insertionIndex, 3);
    const auto mixed = Composite::makeSelectedStampPlan(s.layers, s.ids({"A", "g1"}));
    ASSERT_TRUE(mixed);
    EXPECT_FALSE(mixed->parentGroupID);
    EXPECT_EQ(mixed->insertionIndex, 4);
    // Selecting a group pulls in its members, so g2 becomes a source without being selected, and
    // g1 is not counted twice.
    const auto withGroup = Composite::makeSelectedStampPlan(s.layers, s.ids({"G", "g1"}));
    EXPECT_EQ(withGroup->sourceLayerIDs, s.ids({"G", "g1", "g2"}));
    EXPECT_FALSE(Composite::makeVisibleStampPlan(s.layers, {}));
}

// A view model over a white background with two half-transparent coloured
// layers, one of them under a group, and a hidden layer.
struct MergeEditor {
    // Must stay declared before vm, because members are initialised in declaration order and the
    // reference is bound by dereferencing this pointer.
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(6, 5));
    ImageEditorViewModel& vm = *viewModel;

    MergeEditor()
    {
        // The edits go into a copy that is assigned back in one step at the end of the
        // constructor.
        ImageEditorDocument document = vm.document.get();
        QImage white(6, 5, workingFormat);
        // A newly constructed QImage has uninitialised pixels, so the fill is needed for a
        // repeatable comparison.
        white.fill(Qt::white);
        document.layers.editFront().image = PlatformImage(white);
        const auto painted = [&](const char* name, QColor color, QRectF frame) {
            ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
            QImage pixels(frame.size().toSize(), workingFormat);
            pixels.fill(color);
            layer.image = PlatformImage(pixels);
            layer.frame = frame;
            return layer;
        };
        ImageEditorLayer group = ImageEditorLayer::group("G", document.canvasSize);
        // Layer opacity multiplies pixel alpha, so red covers about 128/255 × 0.7 = 0.35. Its
        // frame overlaps blue's in x 2 to 4 and y 1 to 4, which gives the composite areas with
        // neither, one or both colours.
        ImageEditorLayer red = painted("red", QColor(255, 0, 0, 128), QRectF(1, 1, 3, 3));
        red.groupID = group.id;
        red.opacity = 0.7;
        document.layers.push_back(red);
        // The group is pushed after red to keep members below their group's entry.
        document.layers.push_back(group);
        ImageEditorLayer hidden = painted("hidden", Qt::black, QRectF(0, 0, 6, 5));
        hidden.isVisible = false;
        document.layers.push_back(hidden);
        document.layers.push_back(painted("blue", QColor(0, 0, 255, 100), QRectF(2, 0, 4, 4)));
        vm.document = std::move(document);
    }
};

TEST(MergeCommands, MergeVisibleAndFlattenKeepTheCompositeByteForByte)
{
    // A new editor for each pass, since either command replaces the layers the other would need.
    for (const bool flatten : {false, true}) {
        MergeEditor e;
        // Both images are converted to one format because QImage equality also compares the
        // format.
        const QImage before = e.vm.currentImage().bitmap.convertToFormat(workingFormat);
        const size_t undoDepth = e.vm.undoStack.size();
        if (flatten)
            flattenImage(e.vm);
        else
            mergeVisibleLayers(e.vm);
        const QImage after = e.vm.currentImage().bitmap.convertToFormat(workingFormat);
        EXPECT_EQ(after, before) << (flatten ? "flatten" : "merge visible");
        EXPECT_EQ(e.vm.undoStack.size(), undoDepth + 1);
        const ImageEditorDocument& document = e.vm.document.get();
        // Whatever was selected before, the selection shrinks to the one resulting layer, which is
        // also the primary one.
        EXPECT_EQ(document.selectedLayerIDs, std::set<QUuid>{*document.selectedLayerID});
        EXPECT_FALSE(e.vm.readouts.isEditingLayerMask.get());
        if (flatten) {
            ASSERT_EQ(document.layers.size(), 1u); // the hidden layer is discarded
            EXPECT_TRUE(document.layers.front().isLocked);
            EXPECT_EQ(e.vm.workspace.statusText.get(), L10n::string("imageEditor.status.layerFlattened"));
        } else {
            // The hidden layer stays; the group, wholly merged, goes.
            EXPECT_EQ(document.layers.size(), 2u);
            EXPECT_EQ(document.layers.back().name, L10n::string("imageEditor.layer.visibleMergedName"));
            EXPECT_FALSE(document.layers.back().isLocked);
        }
    }
}

TEST(MergeCommands, TooLittleToMergeFailsWithoutAnUndoStep)
{
    auto viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    ImageEditorDocument document = vm.document.get();
    // One visible layer is too few for a visible merge, so the command must report failure and
    // leave the undo stack alone.
    document.layers.editBack().isVisible = false; // only the background is visible
    vm.document = std::move(document);
    const size_t undoDepth = vm.undoStack.size();
    mergeVisibleLayers(vm);
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::string("imageEditor.status.operationFailed"));
    mergeSelectedLayers(vm);
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::string("imageEditor.status.operationFailed"));
    EXPECT_EQ(vm.undoStack.size(), undoDepth);
    // The availability query has to agree with the command, which has just refused the same
    // document.
    EXPECT_FALSE(canMergeVisibleLayers(vm));
    EXPECT_EQ(mergeDownActionTitleKey(vm), "imageEditor.action.layerMergeDown");
}

TEST(MergeCommands, MergeDownTargetsTheRecognisedBackground)
{
    auto viewModel = test::makeViewModel();
    ImageEditorViewModel& vm = *viewModel;
    const QUuid background = vm.document.get().layers.front().id;
    EXPECT_TRUE(isBackgroundLayer(vm, 0));
    // The background is exempt from the pixel lock as a merge target, which is what allows the
    // plan on the next line.
    EXPECT_FALSE(isMergeTargetPixelLocked(vm, background));
    EXPECT_TRUE(mergeDownSourcePlan(vm));
    ImageEditorDocument document = vm.document.get();
    // Only the name changes, so the reversed results below show that recognition depends on it.
    // Without that recognition the layer's lock applies and merging down has no valid target.
    document.layers.editFront().name = QStringLiteral("Backdrop"); // a locked layer, no longer the background
    vm.document = std::move(document);
    EXPECT_TRUE(isMergeTargetPixelLocked(vm, background));
    EXPECT_FALSE(mergeDownSourcePlan(vm));
}

} // namespace
} // namespace nilt
