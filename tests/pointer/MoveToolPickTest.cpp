// What the move tool finds and selects under the pointer: content hits,
// click and Shift-click selection, the layer chooser, double clicks, group
// entry and Escape.
#include "PointerHitTestSupport.h"

#include "document/ImageEditorLayerRecordShapes.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerNudge.h"
#include "layers/ImageEditorLayerRename.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorLayerHierarchyIndex.h"
#include "pointer/ImageEditorMoveToolHitTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

namespace nilt {
namespace {

using test::HitFixture;

QString rangeStatus(qlonglong count)
{
    return L10n::format(QStringLiteral("imageEditor.status.layerRangeSelected"), count);
}

// Bottom to top: Back (0..50 square), then group G holding Inner (40..90)
// and Locked (60..100, 0..20, position-locked), then a Hole layer on top
// that is transparent everywhere.
class MoveToolPickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImageEditorLayer back = HitFixture::filled(QStringLiteral("Back"), {0, 0, 50, 50});
        ImageEditorLayer g = HitFixture::group(QStringLiteral("G"));
        ImageEditorLayer inner = HitFixture::filled(QStringLiteral("Inner"), {40, 40, 50, 50});
        inner.groupID = g.id;
        ImageEditorLayer locked = HitFixture::filled(QStringLiteral("Locked"), {60, 0, 40, 20});
        locked.groupID = g.id;
        locked.locksPosition = true;
        ImageEditorLayer hole = HitFixture::filled(QStringLiteral("Hole"), {0, 0, 100, 100}, Qt::transparent);
        backID = back.id;
        groupID = g.id;
        innerID = inner.id;
        lockedID = locked.id;
        f.add({back, inner, locked, g, hole});
    }

    HitFixture f;
    ImageEditorViewModel& vm = f.vm;
    QUuid backID, groupID, innerID, lockedID;
};

TEST_F(MoveToolPickTest, PicksFallThroughTransparencyToTheTopmostVisiblePixel)
{
    EXPECT_EQ(topmostVisibleLayerAtPoint(vm, {10, 10})->id, backID);
    EXPECT_EQ(topmostVisibleLayerAtPoint(vm, {45, 45})->id, innerID); // Inner is above Back
    EXPECT_FALSE(topmostVisibleLayerAtPoint(vm, {95, 50}));
    // Hiding the group hides its content from picks at once.
    f.change(groupID, [](ImageEditorLayer& l) { l.isVisible = false; });
    EXPECT_EQ(topmostVisibleLayerAtPoint(vm, {45, 45})->id, backID);
    EXPECT_FALSE(topmostVisibleLayerAtPoint(vm, {70, 70}));
}

// The tree the hover's hit tests resolve is made again only when a write
// changes the tree: a click that only selects keeps it, and so do a move, a
// rename and a group made and undone (in a large document each making
// walks every layer); a lock makes it again, and counts at once.
TEST_F(MoveToolPickTest, TheHoverKeepsItsLayerTreeUntilAWriteChangesTheTree)
{
    EXPECT_EQ(canvasContentHit(vm, {10, 10}), NiltCanvasContentHit::movable);
    const std::int64_t made = ImageEditorLayerHierarchyIndex::made();
    const std::pair<const char*, std::function<void()>> keeping[] = {
        {"a selection", [&] { f.select({innerID}); }},
        {"a move", [&] { f.change(backID, [](ImageEditorLayer& l) { l.frame.translate(1, 0); }); }},
        {"a rename", [&] { f.change(backID, [](ImageEditorLayer& l) { l.name = QStringLiteral("Renamed"); }); }},
        {"a group made and undone",
         [&] {
             f.select({backID}, backID);
             ASSERT_TRUE(groupSelectedLayers(vm));
             vm.undo();
         }},
    };
    for (const auto& [what, run] : keeping) {
        run();
        EXPECT_EQ(canvasContentHit(vm, {10, 10}), NiltCanvasContentHit::movable) << what;
        EXPECT_EQ(ImageEditorLayerHierarchyIndex::made(), made) << what;
    }
    f.change(backID, [](ImageEditorLayer& l) { l.locksPosition = true; });
    EXPECT_EQ(canvasContentHit(vm, {10, 10}), NiltCanvasContentHit::blocked);
    EXPECT_EQ(ImageEditorLayerHierarchyIndex::made(), made + 1) << "a lock";
}

// A burst of edits and their undos (keys pressed while the pointer rests)
// names many lists between two hovers: the next hover still finds how the
// live list came from the one its tree was checked against, and reads only
// the records written in the middle, however long the stack.
TEST(MoveToolHoverAfterEdits, ReadsTheSameFewSerialsAtAThousandAndTenThousandLayers)
{
    std::vector<std::int64_t> readByCount;
    for (const int count : {1000, 10000}) {
        test::HitFixture f;
        ImageEditorViewModel& vm = f.vm;
        f.edit([&](ImageEditorDocument& d) {
            for (int i = 0; i < count; ++i)
                d.layers.push_back(test::HitFixture::filled(QStringLiteral("Layer %1").arg(i),
                                                            QRectF(i % 100, (i / 100) % 100, 1, 1)));
        });
        const ImageEditorDocumentLayers& layers = vm.document.get().layers;
        const QUuid middle = layers[layers.size() / 2].id;
        const QUuid next = layers[layers.size() / 2 + 1].id;
        const QPointF point = layers[layers.size() / 2].frame.center();
        const auto hover = [&] {
            (void)moveToolHoverTarget(vm, Qt::NoModifier, point);
            (void)canvasContentHit(vm, point);
        };
        selectLayer(vm, middle, false, false);
        hover();
        ASSERT_TRUE(renameLayer(vm, middle, QStringLiteral("Renamed")));
        vm.undo();
        ASSERT_TRUE(reorderLayers(
            vm, {middle},
            ImageEditorLayerDropTarget{.layerID = next, .placement = ImageEditorLayerDropPlacement::above}));
        vm.undo();
        ASSERT_TRUE(nudgeSelectedLayers(vm, 1, 0));
        vm.undo();
        ASSERT_TRUE(groupSelectedLayers(vm));
        ASSERT_TRUE(ungroupSelectedLayers(vm));
        vm.undo();
        vm.undo();
        ASSERT_TRUE(deleteSelectedLayers(vm));
        vm.undo();
        const std::int64_t before = layerRecordShapeSerialsRead();
        hover();
        readByCount.push_back(layerRecordShapeSerialsRead() - before);
        EXPECT_LT(readByCount.back(), 64) << count << " layers";
    }
    EXPECT_EQ(readByCount.front(), readByCount.back());
}

TEST_F(MoveToolPickTest, ContentHitFollowsTheAutoSelectTargetAndItsLocks)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The group is the target: its locked member blocks the whole group.
    EXPECT_EQ(canvasContentHit(vm, {70, 70}), NiltCanvasContentHit::blocked);
    EXPECT_EQ(canvasContentHit(vm, {10, 10}), NiltCanvasContentHit::movable);
    EXPECT_EQ(canvasContentHit(vm, {95, 50}), NiltCanvasContentHit::none);
    EXPECT_EQ(canvasContentHit(vm, {inf, 10}), NiltCanvasContentHit::none);
    // With the layer target only the layer's own locks count.
    vm.tool.moveToolAutoSelectTarget = ImageEditorMoveAutoSelectTarget::layer;
    EXPECT_EQ(canvasContentHit(vm, {70, 70}), NiltCanvasContentHit::movable);
    EXPECT_EQ(canvasContentHit(vm, {70, 10}), NiltCanvasContentHit::blocked);

    // Without auto-select the selection moves wherever the press lands.
    vm.tool.isMoveToolAutoSelectEnabled = false;
    EXPECT_EQ(canvasContentHit(vm, {95, 95}), NiltCanvasContentHit::none);
    f.select({backID});
    EXPECT_EQ(canvasContentHit(vm, {95, 95}), NiltCanvasContentHit::movable);
    EXPECT_EQ(canvasContentHit(vm, {inf, 95}), NiltCanvasContentHit::none);
}

TEST_F(MoveToolPickTest, ClicksSelectTheTargetAndShiftTogglesIt)
{
    ASSERT_TRUE(clickSelectObject(vm, false, {70, 70}));
    EXPECT_EQ(f.selected(), std::set<QUuid>{groupID});
    EXPECT_EQ(vm.workspace.statusText.get(), rangeStatus(1));
    // Shift on the only selected layer keeps it.
    ASSERT_TRUE(clickSelectObject(vm, true, {70, 70}));
    EXPECT_EQ(f.selected(), std::set<QUuid>{groupID});
    ASSERT_TRUE(clickSelectObject(vm, true, {10, 10}));
    EXPECT_EQ(f.selected(), (std::set<QUuid>{groupID, backID}));
    EXPECT_EQ(vm.document.get().selectedLayerID, backID);
    EXPECT_EQ(vm.workspace.statusText.get(), rangeStatus(2));
    ASSERT_TRUE(clickSelectObject(vm, true, {70, 70}));
    EXPECT_EQ(f.selected(), std::set<QUuid>{backID});
    // Empty canvas: nothing changes, not even the status.
    vm.workspace.statusText = QStringLiteral("before");
    EXPECT_FALSE(clickSelectObject(vm, false, {95, 50}));
    EXPECT_EQ(f.selected(), std::set<QUuid>{backID});
    EXPECT_EQ(vm.workspace.statusText.get(), QStringLiteral("before"));
    const auto undoDepth = vm.undoStack.size();
    EXPECT_EQ(vm.undoStack.size(), undoDepth);
}

TEST_F(MoveToolPickTest, APressOnAMemberOfTheSelectionKeepsItForTheMove)
{
    f.select({groupID, backID});
    ASSERT_TRUE(prepareObjectMoveSelection(vm, {70, 70}));
    EXPECT_EQ(f.selected(), (std::set<QUuid>{groupID, backID}));
    // The selected layer's own content inside a group is kept, not widened
    // to the group.
    vm.tool.moveToolAutoSelectTarget = ImageEditorMoveAutoSelectTarget::group;
    f.select({innerID});
    EXPECT_TRUE(isPointOnSelectedLayerContent(vm, {70, 70}));
    ASSERT_TRUE(prepareObjectMoveSelection(vm, {70, 70}));
    EXPECT_EQ(f.selected(), std::set<QUuid>{innerID});
    // A press elsewhere picks again.
    ASSERT_TRUE(prepareObjectMoveSelection(vm, {10, 10}));
    EXPECT_EQ(f.selected(), std::set<QUuid>{backID});
}

TEST_F(MoveToolPickTest, TheChooserListsEachTargetOnceAndRefusesStalePicks)
{
    f.select({backID});
    // Inner and Back overlap at (45, 45): the group once, named as the group.
    const std::vector<ImageEditorCanvasLayerChoice> expected{{groupID, QStringLiteral("G"), false},
                                                             {backID, QStringLiteral("Back"), true}};
    EXPECT_EQ(canvasLayerChoices(vm, {45, 45}), expected);
    EXPECT_TRUE(canvasLayerChoices(vm, {std::nan(""), 45}).empty());
    vm.tool.moveToolAutoSelectTarget = ImageEditorMoveAutoSelectTarget::layer;
    EXPECT_EQ(canvasLayerChoices(vm, {45, 45}).front().id, innerID);

    ASSERT_TRUE(selectCanvasLayerChoice(vm, innerID));
    EXPECT_EQ(f.selected(), std::set<QUuid>{innerID});
    f.change(backID, [](ImageEditorLayer& l) { l.isVisible = false; });
    EXPECT_FALSE(selectCanvasLayerChoice(vm, backID));
    EXPECT_FALSE(selectCanvasLayerChoice(vm, QUuid::createUuid()));
    EXPECT_EQ(f.selected(), std::set<QUuid>{innerID});
}

TEST_F(MoveToolPickTest, DoubleClickReachesTheLayerAndTextBoxes)
{
    // A double click inside the group selects the layer, not the group.
    ASSERT_TRUE(selectMoveToolDoubleClickTarget(vm, {70, 70}));
    EXPECT_EQ(f.selected(), std::set<QUuid>{innerID});

    ImageEditorLayer text = ImageEditorLayer::textLayer(QStringLiteral("Title"), {}, QSizeF(20, 10));
    text.frame = QRectF(70, 80, 20, 10);
    const QUuid textID = text.id;
    f.add({text});
    using Target = ImageEditorMoveToolDoubleClickTarget;
    // The text box counts, glyphs or not, and 4 pixels around it.
    EXPECT_EQ(moveToolDoubleClickTarget(vm, {75, 85}), (Target{Target::EditableText{textID}}));
    EXPECT_EQ(moveToolDoubleClickTarget(vm, {93, 85}), (Target{Target::EditableText{textID}}));
    EXPECT_FALSE(moveToolDoubleClickTarget(vm, {93, 85}, -1));
    f.change(groupID, [](ImageEditorLayer&) {});
    f.change(textID, [](ImageEditorLayer& l) { l.locksPixels = true; });
    EXPECT_EQ(moveToolDoubleClickTarget(vm, {75, 85}), (Target{Target::Layer{textID}}));
    f.change(textID, [](ImageEditorLayer& l) { l.isVisible = false; });
    EXPECT_EQ(moveToolDoubleClickTarget(vm, {75, 85}), (Target{Target::Layer{innerID}}));
    EXPECT_FALSE(selectMoveToolDoubleClickTarget(vm, {95, 50}));
}

TEST_F(MoveToolPickTest, GroupEntryAndEscapeStepInAndOut)
{
    f.select({groupID});
    ASSERT_TRUE(canEnterSelectedGroup(vm));
    ASSERT_TRUE(enterSelectedGroup(vm));
    // The front-most visible child: Locked stands above Inner.
    EXPECT_EQ(f.selected(), std::set<QUuid>{lockedID});
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.layerChildSelected"), QStringLiteral("Locked")));
    EXPECT_FALSE(canEnterSelectedGroup(vm));

    ASSERT_TRUE(selectParentGroupOnEscape(vm));
    EXPECT_EQ(f.selected(), std::set<QUuid>{groupID});
    EXPECT_FALSE(selectParentGroupOnEscape(vm)); // a top-level group has no parent

    f.select({innerID, backID});
    EXPECT_FALSE(selectParentGroupOnEscape(vm));
    EXPECT_FALSE(enterSelectedGroup(vm));
    f.change(innerID, [](ImageEditorLayer& l) { l.isVisible = false; });
    f.change(lockedID, [](ImageEditorLayer& l) { l.isVisible = false; });
    f.select({groupID});
    EXPECT_FALSE(canEnterSelectedGroup(vm));
}

// Components: Card holds A; Plain stands on top of it at (30..40).
class ComponentPickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImageEditorLayer card = HitFixture::component(QString(), NiltComponentKind::card);
        ImageEditorLayer a = HitFixture::filled(QStringLiteral("A"), {0, 0, 40, 40});
        a.groupID = card.id;
        ImageEditorLayer plain = HitFixture::filled(QStringLiteral("Plain"), {30, 30, 10, 10});
        cardID = card.id;
        aID = a.id;
        plainID = plain.id;
        f.add({a, card, plain});
        f.useComponentsTab();
    }

    HitFixture f;
    ImageEditorViewModel& vm = f.vm;
    QUuid cardID, aID, plainID;
};

TEST_F(ComponentPickTest, ObjectsArePickedWhereNothingCoversThem)
{
    const auto object = canvasObjectAtPoint(vm, {10, 10});
    ASSERT_TRUE(object);
    EXPECT_EQ(object->groupID, cardID);
    EXPECT_EQ(object->frame, QRectF(0, 0, 40, 40));
    // Plain's pixels cover the card there.
    EXPECT_FALSE(canvasObjectAtPoint(vm, {35, 35}));
    EXPECT_EQ(topmostNonComponentLayerAtPoint(vm, {35, 35})->id, plainID);
    EXPECT_FALSE(topmostNonComponentLayerAtPoint(vm, {10, 10})); // the card's child is passed over

    // An unnamed component is labelled by its kind.
    const auto hover = moveToolHoverTarget(vm, Qt::NoModifier, {10, 10});
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->name, L10n::string(QStringLiteral("nilt.component.card.title")));
    EXPECT_FALSE(hover->isBlocked);
    f.change(aID, [](ImageEditorLayer& l) { l.locksPosition = true; });
    EXPECT_TRUE(moveToolHoverTarget(vm, Qt::NoModifier, {10, 10})->isBlocked);
}

TEST_F(ComponentPickTest, ClickSelectAllDeleteAndEscape)
{
    ASSERT_TRUE(clickSelectObject(vm, false, {10, 10}));
    EXPECT_EQ(f.selected(), std::set<QUuid>{cardID});
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::format(QStringLiteral("nilt.object.status.selected"),
                                                          L10n::string(QStringLiteral("nilt.component.card.title"))));
    // A plain layer outside components is picked too.
    ASSERT_TRUE(clickSelectObject(vm, false, {35, 35}));
    EXPECT_EQ(f.selected(), std::set<QUuid>{plainID});
    EXPECT_FALSE(deleteSelectedCanvasObject(vm));

    ASSERT_TRUE(selectAllObjects(vm));
    EXPECT_EQ(f.selected(), std::set<QUuid>{cardID});
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::format(QStringLiteral("nilt.object.status.selectAll"), 1LL));
    EXPECT_FALSE(canSelectAllObjects(vm));

    ASSERT_TRUE(deselectCanvasObjectOnEscape(vm));
    EXPECT_TRUE(f.selected().empty());

    f.select({cardID});
    const std::size_t undoDepth = vm.undoStack.size();
    ASSERT_TRUE(deleteSelectedCanvasObject(vm));
    EXPECT_EQ(vm.undoStack.size(), undoDepth + 1);
    for (const ImageEditorLayer& layer : vm.document.get().layers)
        EXPECT_NE(layer.id, cardID);
}

} // namespace
} // namespace nilt
