// Component objects on the canvas, and the move tool's box selection over
// them and over plain layers.
#include "SnapSupport.h"

#include "layers/ImageEditorMoveToolSelection.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorCanvasObjects.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"
#include "pointer/ImageEditorObjectBoxSelection.h"
#include "pointer/ImageEditorObjectPicking.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nilt {
namespace {

using Mode = ImageEditorObjectBoxSelectionMode;
using Scope = ImageEditorObjectBoxSelectionScope;
using Inclusion = ImageEditorObjectBoxSelectionInclusion;
using test::SnapDocument;

// Returns an edit for addGroup that marks the new layer as a component of the given kind. Setups
// that need more than the mark call it inside their own lambda, as component()(l), and then hide
// the layer or put it in a group.
auto component(NiltComponentKind kind = NiltComponentKind::button)
{
    return [kind](ImageEditorLayer& layer) { layer.niltComponentInstance = NiltComponentInstance{.kind = kind}; };
}

// Sorts by front index, so comparisons do not depend on the order in which canvasObjects lists its
// results.
std::vector<NiltCanvasObject> sortedObjects(const ImageEditorViewModel& viewModel)
{
    std::vector<NiltCanvasObject> objects = canvasObjects(viewModel);
    std::ranges::sort(objects, {}, &NiltCanvasObject::frontIndex);
    return objects;
}

TEST(CanvasObjects, AComponentIsTheUnionOfItsVisibleDirectChildren)
{
    SnapDocument doc;
    const QUuid card = doc.addGroup(component(NiltComponentKind::card));
    // A group inside the card counts with its own frame, 50..60 on both axes. The 500 × 500 layer
    // inside it is a grandchild of the card; were it counted, the union would grow to 500 × 500.
    const QUuid nested = doc.addGroup([&](ImageEditorLayer& l) {
        l.groupID = card;
        l.frame = QRectF(50, 50, 10, 10);
    });
    doc.add(QRectF(0, 0, 500, 500), SnapDocument::inGroup(nested)); // deeper: counts through `nested`
    // The negative size runs back from (30, 40), so the layer covers 10..30 by 20..40. Joined with
    // 50..60 from the nested group, that gives x 10..60 and y 20..60, the expected QRectF(10, 20,
    // 50, 40). It was added fourth, hence front index 3.
    doc.add(QRectF(30, 40, -20, -20), SnapDocument::inGroup(card));
    // Added last and far out, this child would stretch the frame to 310 and raise the front index
    // to 4 if hidden layers counted.
    doc.add(QRectF(300, 300, 10, 10), [&](ImageEditorLayer& l) {
        l.groupID = card;
        l.isVisible = false;
    });
    // The group layer stands below its children here, so they decide the
    // front index.
    EXPECT_EQ(sortedObjects(*doc.viewModel),
              (std::vector<NiltCanvasObject>{{card, NiltComponentKind::card, QRectF(10, 20, 50, 40), 3}}));
}

// Four ways for a component to offer no object: it is hidden itself, it has no children, all its
// children are hidden, or a group around it is hidden.
TEST(CanvasObjects, HiddenOrEmptyComponentsAreNoObjects)
{
    SnapDocument doc;
    const QUuid hidden = doc.addGroup([](ImageEditorLayer& l) {
        component()(l);
        l.isVisible = false;
    });
    doc.add(QRectF(0, 0, 10, 10), SnapDocument::inGroup(hidden));
    doc.addGroup(component()); // no children
    const QUuid allHidden = doc.addGroup(component());
    doc.add(QRectF(0, 0, 10, 10), [&](ImageEditorLayer& l) {
        l.groupID = allHidden;
        l.isVisible = false;
    });
    // The component and its child are both visible in this case; only the flag on the enclosing
    // group takes them off the canvas, so visibility has to be checked up the chain of parents.
    const QUuid outer = doc.addGroup([](ImageEditorLayer& l) { l.isVisible = false; });
    const QUuid inside = doc.addGroup([&](ImageEditorLayer& l) {
        component()(l);
        l.groupID = outer;
    });
    doc.add(QRectF(0, 0, 10, 10), SnapDocument::inGroup(inside));
    EXPECT_TRUE(canvasObjects(*doc.viewModel).empty());
}

TEST(CanvasObjects, OnlyASelectedComponentGroupMayBeDeletedAsAnObject)
{
    SnapDocument doc;
    const QUuid plainGroup = doc.addGroup();
    doc.add(QRectF(0, 0, 10, 10), SnapDocument::inGroup(plainGroup));
    const QUuid button = doc.addGroup(component());
    doc.add(QRectF(20, 0, 10, 10), SnapDocument::inGroup(button));
    doc.select({plainGroup});
    EXPECT_FALSE(canDeleteSelectedCanvasObject(*doc.viewModel));
    doc.select({button});
    EXPECT_TRUE(canDeleteSelectedCanvasObject(*doc.viewModel));
    // The button is still the selection, but a move of it is now running, and that alone turns the
    // answer to false.
    doc.viewModel->liveEdit.movingLayerIDs = {button};
    EXPECT_FALSE(canDeleteSelectedCanvasObject(*doc.viewModel));
}

// The nested layer covers 0..40 and the top layer 30..70 on both axes. (10, 10) is therefore on
// the nested one alone, (35, 35) is on both with the later layer in front, and (50, 5) is on
// neither.
TEST(CanvasObjects, APressOnTheSelectedNestedLayersOwnPixelsKeepsIt)
{
    SnapDocument doc;
    const QUuid group = doc.addGroup();
    const QUuid nested = doc.add(QRectF(0, 0, 40, 40), SnapDocument::inGroup(group));
    const QUuid top = doc.add(QRectF(30, 30, 40, 40));
    doc.select({nested});
    EXPECT_TRUE(isPointOnSelectedLayerContent(*doc.viewModel, {10, 10}));
    EXPECT_FALSE(isPointOnSelectedLayerContent(*doc.viewModel, {35, 35})) << "covered by another layer";
    EXPECT_FALSE(isPointOnSelectedLayerContent(*doc.viewModel, {50, 5})) << "nothing of it there";
    doc.viewModel->workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    EXPECT_FALSE(isPointOnSelectedLayerContent(*doc.viewModel, {10, 10}));
    // Back to the tools tab, so that the remaining refusals come from the selection and not from
    // the tab.
    doc.viewModel->workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::tools;
    doc.select({top});
    EXPECT_FALSE(isPointOnSelectedLayerContent(*doc.viewModel, {50, 50})) << "a top-level layer";
    doc.select({nested, top});
    EXPECT_FALSE(isPointOnSelectedLayerContent(*doc.viewModel, {10, 10})) << "a multi-selection";
}

// Three plain layers side by side, a group of two nested layers below them,
// and a component; the box (0, 0, 1000, 1000) touches everything.
class BoxSelection : public ::testing::Test {
protected:
    // The members are initialised in the order they are declared, and that order is also the
    // stacking order: a is the lowest layer and c the top-most. The expected id lists and the
    // selected layer after a commit rely on it, so a new member belongs where its layer should
    // stand.
    SnapDocument doc{QSizeF(1000, 1000)};
    QUuid a = doc.add(QRectF(0, 0, 100, 100));
    QUuid b = doc.add(QRectF(200, 0, 100, 100));
    QUuid outer = doc.addGroup();
    QUuid inner = doc.addGroup(SnapDocument::inGroup(outer));
    QUuid deep1 = doc.add(QRectF(0, 300, 100, 100), SnapDocument::inGroup(inner));
    QUuid deep2 = doc.add(QRectF(400, 300, 100, 100), SnapDocument::inGroup(inner));
    QUuid widget = doc.addGroup(component());
    QUuid part = doc.add(QRectF(0, 600, 100, 100), SnapDocument::inGroup(widget));
    QUuid c = doc.add(QRectF(400, 0, 100, 100));

    std::vector<QUuid> ids(Scope scope, Inclusion inclusion, const QRectF& box)
    {
        return objectBoxSelectionTargetIDs(*doc.viewModel, scope, inclusion, box);
    }
    // Fixes scope and inclusion so that the commit tests vary only mode and box. The result tells
    // whether the commit changed the selection, not whether the box hit anything.
    bool commit(Mode mode, const QRectF& box)
    {
        return commitObjectBoxSelection(*doc.viewModel, mode, Scope::configured, Inclusion::touching, box);
    }
    const ImageEditorDocument& document() const { return doc.viewModel->document.get(); }
};

// The box covers 50..60 by 350..360 and so touches deep1 only. The target is still the outermost
// group, with the union of deep1 (x 0..100) and deep2 (x 400..500) as its frame: 500 wide and 100
// high.
TEST_F(BoxSelection, TouchingOneNestedLayerTakesTheOutermostGroupWithItsWholeBounds)
{
    const QRectF box(50, 350, 10, 10);
    std::vector<ImageEditorObjectBoxSelectionTarget> targets =
        objectBoxSelectionTargets(*doc.viewModel, Scope::configured, Inclusion::touching, box);
    EXPECT_EQ(targets, (std::vector<ImageEditorObjectBoxSelectionTarget>{{outer, QRectF(0, 300, 500, 100)}}));
    // Contained: the group's whole content must lie in the box.
    EXPECT_TRUE(ids(Scope::configured, Inclusion::contained, QRectF(-10, 290, 200, 200)).empty());
    // The box in the check above ends at x 190, which holds deep1 but not deep2, so the group is
    // left out. This one runs from -10 to 510 and holds both.
    EXPECT_EQ(ids(Scope::configured, Inclusion::contained, QRectF(-10, 290, 520, 120)), std::vector<QUuid>{outer});
    // Reaching in (Command), or with auto-select on layers, nested layers count alone.
    EXPECT_EQ(ids(Scope::deepLayers, Inclusion::touching, QRectF(0, 300, 1000, 50)),
              (std::vector<QUuid>{deep1, deep2}));
    doc.viewModel->tool.moveToolAutoSelectTarget = ImageEditorMoveAutoSelectTarget::layer;
    EXPECT_EQ(ids(Scope::configured, Inclusion::touching, box), std::vector<QUuid>{deep1});
}

TEST_F(BoxSelection, TheComponentsTabBoxesComponentsAsObjectsAndOtherLayersAlone)
{
    doc.viewModel->workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    // The widget comes first although it was added after deep2: components are listed ahead of the
    // other layers, which follow in stacking order. Its child `part` is missing because the widget
    // stands for it, and the plain groups give way to deep1 and deep2.
    EXPECT_EQ(ids(Scope::deepLayers, Inclusion::touching, QRectF(0, 0, 1000, 1000)),
              (std::vector<QUuid>{widget, a, b, deep1, deep2, c}));
    EXPECT_EQ(ids(Scope::configured, Inclusion::touching, QRectF(50, 650, 10, 10)), std::vector<QUuid>{widget});
}

TEST_F(BoxSelection, DegenerateOrNonFiniteBoxesSelectNothing)
{
    // The flat box runs through a, b and c at y 50, so it is the missing height that rejects it,
    // not a lack of layers in its way.
    EXPECT_TRUE(ids(Scope::configured, Inclusion::touching, QRectF(0, 50, 1000, 0)).empty());
    EXPECT_TRUE(ids(Scope::configured, Inclusion::touching, QRectF(0, 0, qInf(), 10)).empty());
    // With a hidden, nothing visible is left under the 50 × 50 box at the origin; b starts at x
    // 200 and the nested layers at y 300.
    doc.edit([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& l : d.layers.editAll())
            if (l.id == a)
                l.isVisible = false;
    });
    EXPECT_TRUE(ids(Scope::configured, Inclusion::touching, QRectF(0, 0, 50, 50)).empty());
}

TEST_F(BoxSelection, CommitCombinesByModeAndKeepsTheSelectedLayerWhereItStays)
{
    const QRectF topRow(0, 0, 1000, 100);
    ASSERT_TRUE(commit(Mode::replace, topRow));
    EXPECT_EQ(document().selectedLayerIDs, (std::set<QUuid>{a, b, c}));
    EXPECT_EQ(document().selectedLayerID, c) << "replace: the top-most";
    EXPECT_EQ(doc.viewModel->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.layerRangeSelected"), qlonglong(3)));

    doc.select({b});
    ASSERT_TRUE(commit(Mode::add, topRow));
    EXPECT_EQ(document().selectedLayerIDs, (std::set<QUuid>{a, b, c}));
    EXPECT_EQ(document().selectedLayerID, b) << "add: the selected layer stays";

    // The box spans x 150..250 and meets only b, since a ends at 100 and c starts at 400. As b was
    // the selected layer, the role passes to c, the top-most of those that remain.
    ASSERT_TRUE(commit(Mode::subtract, QRectF(150, 0, 100, 10)));
    EXPECT_EQ(document().selectedLayerIDs, (std::set<QUuid>{a, c}));
    EXPECT_EQ(document().selectedLayerID, c);

    // Only a lies under this box, so c leaves the selection and the selected layer has to change
    // once more.
    ASSERT_TRUE(commit(Mode::intersect, QRectF(0, 0, 50, 50)));
    EXPECT_EQ(document().selectedLayerIDs, std::set<QUuid>{a});
    EXPECT_EQ(document().selectedLayerID, a);
}

TEST_F(BoxSelection, ACommitThatChangesNothingLeavesTheStatusAlone)
{
    const QRectF topRow(0, 0, 1000, 100);
    ASSERT_TRUE(commit(Mode::replace, topRow));
    // A marker text: any status written by the two commits that follow would replace it. The first
    // finds the same set again, the second has a flat box and so nothing to add.
    doc.viewModel->workspace.statusText = QStringLiteral("before");
    EXPECT_FALSE(commit(Mode::replace, topRow));
    EXPECT_FALSE(commit(Mode::add, QRectF(0, 0, 1000, 0)));
    EXPECT_EQ(doc.viewModel->workspace.statusText.get(), QStringLiteral("before"));

    // A flat box selects nothing: replacing with it clears.
    EXPECT_TRUE(commit(Mode::replace, QRectF(0, 50, 1000, 0)));
    EXPECT_TRUE(document().selectedLayerIDs.empty());
    EXPECT_EQ(doc.viewModel->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.layerSelectionCleared")));
}

TEST_F(BoxSelection, SelectedIdsNamingNoLayerAreDroppedByACommit)
{
    // A fresh id that belongs to no layer. The box touches only b, and although the mode is add,
    // the result is {a, b}: the unknown id goes while a stays.
    const QUuid gone = QUuid::createUuid();
    doc.select({a, gone});
    ASSERT_TRUE(commit(Mode::add, QRectF(250, 0, 10, 10)));
    EXPECT_EQ(document().selectedLayerIDs, (std::set<QUuid>{a, b}));
}

} // namespace
} // namespace nilt
