/*
 * Runs the layer selection commands on small stacks of named layers and compares the selected
 * names, the active layer and the status text with what is expected. Each test builds its own
 * editor, so nothing carries over between tests. Within a test the steps do depend on their order,
 * because the selection, the range anchor and the status left by one command are the starting
 * point of the next. Names are listed bottom first, while the rows given to the range command run
 * top first. Where a command must leave the status alone, the text is first set to "kept" and then
 * looked for again.
 */
#include "document/ImageEditorLayerKindFilter.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "layers/SelectFixture.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::SelectEditor;

// Bottom A ... E; rows list them top first.
struct FiveLayers : SelectEditor {
    FiveLayers()
    {
        // Each add() puts the layer on top of the stack, so this order makes A the bottom and E
        // the top.
        for (const char* name : {"A", "B", "C", "D", "E"})
            add(name);
    }
    std::vector<QUuid> rows() { return {id("E"), id("D"), id("C"), id("B"), id("A")}; }
    // Range click on a named row with all five rows listed. `extending` joins the new range to the
    // selection instead of replacing it.
    void range(const char* target, bool extending = false) { selectLayerRange(vm, id(target), rows(), extending); }
};

TEST(LayerSelectionCommands, RangeAnchorsAndTargets)
{
    FiveLayers e;
    // No anchor, no active layer: the target alone, and it becomes the anchor.
    e.range("C");
    EXPECT_EQ(e.selected(), QStringList({"C"}));
    EXPECT_EQ(e.vm.documentLevel.layerSelectionAnchorID, e.id("C"));
    EXPECT_EQ(e.status(), L10n::format("imageEditor.status.layerRangeSelected", 1));

    // Repeated range clicks extend from the same anchor and replace.
    e.range("A");
    EXPECT_EQ(e.selected(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(e.active(), "A");
    e.range("B");
    // The range runs from the anchor C, not from A, which was clicked last. A drops out because
    // the click replaces the selection.
    EXPECT_EQ(e.selected(), QStringList({"B", "C"}));
    e.range("E", true);
    // The range from C to E adds D and E, and B stays because this click extends. A replacing
    // click would have left C, D and E.
    EXPECT_EQ(e.selected(), QStringList({"B", "C", "D", "E"}));
    EXPECT_EQ(e.active(), "E");

    // A target missing from the list changes nothing, status included.
    const QString before = e.status();
    selectLayerRange(e.vm, e.id("A"), {e.id("E"), e.id("D")}, false);
    EXPECT_EQ(e.selected(), QStringList({"B", "C", "D", "E"}));
    EXPECT_EQ(e.status(), before);
}

TEST(LayerSelectionCommands, RangeFallsBackToTheActiveLayerAndDropsStaleIds)
{
    FiveLayers e;
    e.select({"D"}, "D");
    e.vm.documentLevel.layerSelectionAnchorID = QUuid::createUuid(); // not in the list
    std::vector<QUuid> rows = e.rows();
    // The rows are now E, D, the unknown id, C, B, A, so the range from D down to B runs across an
    // id that no layer holds.
    rows.insert(rows.begin() + 2, QUuid::createUuid()); // a removed layer between D and C
    selectLayerRange(e.vm, e.id("B"), rows, false);
    EXPECT_EQ(e.selected(), QStringList({"B", "C", "D"}));
    // The layer that stood in for the unusable anchor becomes the anchor itself, so the next range
    // click starts from D as well.
    EXPECT_EQ(e.vm.documentLevel.layerSelectionAnchorID, e.id("D"));
}

// A shift-click over thousands of rows checks each row against the
// document once, not by a walk of the stack per row.
TEST(LayerSelectionCommands, RangeOverManyRowsReadsTheStackOnce)
{
    SelectEditor e;
    std::vector<QUuid> rows;
    e.edit([&](ImageEditorDocument& d) {
        for (int i = 0; i < 3000; ++i) {
            d.layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(4, 4)));
            // Inserted at the front to keep the rows top first. The ids are taken from the layers
            // because make() assigns them; the fixture's id() would invent others for these names.
            rows.insert(rows.begin(), d.layers.back().id);
        }
    });
    const std::size_t stack = e.vm.document.get().layers.size();
    const std::int64_t before = layerRangeSelectionEntriesRead();
    // With no anchor this first click selects the top row alone and anchors there. The second one
    // then spans all 3000 rows.
    selectLayerRange(e.vm, rows.front(), rows, false);
    selectLayerRange(e.vm, rows.back(), rows, false);
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs.size(), rows.size());
    // Each click may read the stack and the rows once: 2 * (3000 + 3000) = 12000 entries. Walking
    // the stack for each row would come to millions.
    EXPECT_LE(layerRangeSelectionEntriesRead() - before, 2 * std::int64_t(stack + rows.size()));
}

TEST(LayerSelectionCommands, RangeKeepsTheCompositeAndRecordsNoUndo)
{
    FiveLayers e;
    (void)e.vm.currentImage();
    // Taken after the fixture has made its own document writes, so that the range clicks alone are
    // measured.
    const size_t undoDepth = e.vm.undoStack.size();
    e.range("B");
    e.range("D");
    // The image was asked for above so that there is a composite to lose. Selecting changes no
    // pixels, and dropping it would force a needless redraw.
    EXPECT_TRUE(e.vm.cachedCurrentImage.has_value());
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth);
}

TEST(LayerSelectionCommands, AllClearAndInvert)
{
    FiveLayers e;
    e.select({"B"}, "B");
    // Switched on to show that selecting all layers also leaves mask editing.
    e.vm.readouts.isEditingLayerMask = true;
    selectAllLayers(e.vm);
    EXPECT_EQ(e.selected().size(), 5);
    // The topmost layer becomes active, although B was active before and is still selected.
    EXPECT_EQ(e.active(), "E");
    EXPECT_FALSE(e.vm.readouts.isEditingLayerMask.get());
    EXPECT_EQ(e.status(), L10n::format("imageEditor.status.layerSelectAll", 5));

    // Everything already selected: no status of its own.
    e.vm.workspace.statusText = QStringLiteral("kept");
    selectAllLayers(e.vm);
    EXPECT_EQ(e.status(), "kept");

    // Inverting a full selection leaves nothing, so there is no active layer either, and the
    // status is the one for clearing, not the one for inverting with a count of 0.
    invertLayerSelection(e.vm);
    EXPECT_TRUE(e.selected().isEmpty());
    EXPECT_EQ(e.active(), QString());
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.layerSelectionCleared"));

    e.select({"A", "C"}, "A");
    invertLayerSelection(e.vm);
    EXPECT_EQ(e.selected(), QStringList({"B", "D", "E"}));
    EXPECT_EQ(e.active(), "E");
    EXPECT_EQ(e.status(), L10n::format("imageEditor.status.layerSelectionInverted", 3));

    // The anchor is set by hand to show that clearing forgets it too. A later range would
    // otherwise start from a layer the user had let go.
    e.vm.documentLevel.layerSelectionAnchorID = e.id("B");
    clearLayerSelection(e.vm);
    EXPECT_TRUE(e.selected().isEmpty());
    EXPECT_FALSE(e.vm.document.get().selectedLayerID.has_value());
    EXPECT_FALSE(e.vm.documentLevel.layerSelectionAnchorID.has_value());
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.layerSelectionCleared"));
    e.vm.workspace.statusText = QStringLiteral("kept");
    clearLayerSelection(e.vm);
    EXPECT_EQ(e.status(), "kept");

    // With no layers at all, both commands must do nothing and leave the status the editor started
    // with.
    SelectEditor empty;
    const QString ready = empty.status();
    selectAllLayers(empty.vm);
    invertLayerSelection(empty.vm);
    EXPECT_EQ(empty.status(), ready);
}

TEST(LayerSelectionCommands, StateAndAttributeSelections)
{
    SelectEditor e;
    e.add("Member", "Group");
    e.group("Group");
    e.add("Masked");
    e.add("Locked");
    // Just the group's own flag is cleared. Member is still expected among the hidden layers and
    // missing from the visible ones, because its group hides it.
    e.change("Group", [](ImageEditorLayer& l) { l.isVisible = false; });
    // A vector mask is enough to count as masked; this layer is given no pixel mask.
    e.change("Masked", [](ImageEditorLayer& l) { l.vectorMask = ImageEditorShapeContent{}; });
    e.change("Locked", [](ImageEditorLayer& l) { l.isLocked = true; });

    struct Case {
        void (*command)(ImageEditorViewModel&);
        QStringList expected;
        const char* key;
    };
    const Case cases[] = {
        {selectHiddenLayers, {"Member", "Group"}, "imageEditor.status.layerSelectHidden"},
        {selectVisibleLayers, {"Masked", "Locked"}, "imageEditor.status.layerSelectVisible"},
        {selectLockedLayers, {"Locked"}, "imageEditor.status.layerSelectLocked"},
        {selectUnlockedLayers, {"Member", "Group", "Masked"}, "imageEditor.status.layerSelectUnlocked"},
        {selectMaskedLayers, {"Masked"}, "imageEditor.status.layerSelectMasked"},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty selection with no active layer, so that a command that
        // did nothing could not pass on the result of the case before.
        e.select({}, {});
        c.command(e.vm);
        EXPECT_EQ(e.selected(), c.expected) << c.key;
        // The expected names run bottom first, so the last one is the topmost match, which has to
        // become active.
        EXPECT_EQ(e.active(), c.expected.back()) << c.key;
        EXPECT_EQ(e.status(), L10n::format(c.key, qlonglong(c.expected.size()))) << c.key;
    }

    // Nothing matches: the selection and the status stay.
    e.vm.workspace.statusText = QStringLiteral("kept");
    selectClippingLayers(e.vm);
    // Masked is left from the last case above, so the order of the cases matters here.
    EXPECT_EQ(e.selected(), QStringList({"Masked"}));
    EXPECT_EQ(e.status(), "kept");
}

TEST(LayerSelectionCommands, LikenessToAReferenceLayer)
{
    SelectEditor e;
    e.add("Red multiply");
    e.add("Plain");
    e.group("Group");
    e.add("Red multiply 2");
    e.add("Blue multiply");
    e.change("Red multiply", [](ImageEditorLayer& l) {
        l.labelColor = ImageEditorLayerLabelColor::red;
        l.blendMode = ImageEditorBlendMode::multiply;
    });
    e.change("Red multiply 2", [](ImageEditorLayer& l) {
        l.labelColor = ImageEditorLayerLabelColor::red;
        l.blendMode = ImageEditorBlendMode::multiply;
    });
    e.change("Blue multiply", [](ImageEditorLayer& l) {
        l.labelColor = ImageEditorLayerLabelColor::blue;
        l.blendMode = ImageEditorBlendMode::multiply;
    });

    EXPECT_TRUE(selectLayersOfSameKindForLayerID(e.vm, e.id("Plain")));
    // Group is left out as it is not a pixel layer. Label and blend mode play no part, so all four
    // others match.
    EXPECT_EQ(e.selected(), QStringList({"Red multiply", "Plain", "Red multiply 2", "Blue multiply"}));
    EXPECT_EQ(e.status(),
              L10n::format("imageEditor.status.layerSelectSameKind", 4, title(ImageEditorLayerKindFilter::pixel)));

    EXPECT_TRUE(selectSimilarLayersForLayerID(e.vm, e.id("Red multiply")));
    // Blue multiply shares the blend mode but not the label, and so does not count as similar.
    EXPECT_EQ(e.selected(), QStringList({"Red multiply", "Red multiply 2"}));

    EXPECT_TRUE(selectLayersWithSameBlendModeForLayerID(e.vm, e.id("Blue multiply")));
    EXPECT_EQ(e.selected(), QStringList({"Red multiply", "Red multiply 2", "Blue multiply"}));

    EXPECT_TRUE(selectLayersWithSameLabelColorForLayerID(e.vm, e.id("Red multiply 2")));
    EXPECT_EQ(e.selected(), QStringList({"Red multiply", "Red multiply 2"}));
    EXPECT_EQ(e.active(), "Red multiply 2");

    // An unlabelled reference fails from a row, and quietly from the active layer.
    EXPECT_FALSE(selectLayersWithSameLabelColorForLayerID(e.vm, e.id("Plain")));
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.operationFailed"));
    e.vm.workspace.statusText = QStringLiteral("kept");
    // Makes Plain the active layer for the command below, which takes its reference from there.
    // Plain has no label, so there is nothing to match.
    e.select({"Plain"}, "Plain");
    selectLayersWithSameLabelColorForActiveLayer(e.vm);
    EXPECT_EQ(e.selected(), QStringList({"Plain"}));
    EXPECT_EQ(e.status(), "kept");

    EXPECT_FALSE(selectSimilarLayersForLayerID(e.vm, QUuid::createUuid()));
    EXPECT_EQ(e.status(), L10n::string("imageEditor.status.operationFailed"));

    selectLayersOfSameKindForActiveLayer(e.vm);
    // Plain is still active after the failed call above, so this finds the same four pixel layers
    // as the first search by kind.
    EXPECT_EQ(e.selected().size(), 4);
}

TEST(LayerSelectionCommands, DragLayersDoNotFallBackToTheActiveLayer)
{
    FiveLayers e;
    e.select({}, "A");
    EXPECT_EQ(dragLayerIDs(e.vm, e.id("A")), e.ids({"A"}));
    e.select({"A", "B"}, "A");
    // Dragging a selected row takes the whole selection along, while dragging C, which is outside
    // it, takes C alone.
    EXPECT_EQ(dragLayerIDs(e.vm, e.id("B")), e.ids({"A", "B"}));
    EXPECT_EQ(dragLayerIDs(e.vm, e.id("C")), e.ids({"C"}));
    // A row whose layer is gone gives an empty set, not a set holding the unknown id.
    EXPECT_TRUE(dragLayerIDs(e.vm, QUuid::createUuid()).empty());
}

} // namespace
} // namespace nilt
