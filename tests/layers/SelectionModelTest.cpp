/*
 * Checks how the set of selected layer ids, the single active id, the range anchor and the mask
 * and path readouts change together as layers are selected, toggled and created. A test builds its
 * own editor, brings it to a known selection, calls a selection function or a layer command, then
 * reads back the document or the view model. The set and the active id are separate state: the set
 * may be empty, or leave out the active layer, so many tests assert both.
 */
#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "adjustments/ImageEditorFillLayerOperations.h"
#include "document/ImageEditorShapeContent.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "filters/ImageEditorFilterLayers.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/SelectFixture.h"
#include "vector/ImageEditorShapeLayers.h"
#include "vector/ImageEditorTextLayerEdits.h"

#include <functional>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::SelectEditor;

// Bottom A, B, C; C on top.
struct ThreeLayers : SelectEditor {
    ThreeLayers()
    {
        // The order of these calls fixes the stack indices A = 0, B = 1, C = 2, which the
        // insertion test counts on. Nothing is in the selection set until a test puts it there.
        add("A");
        add("B");
        add("C");
    }
};

// Builds a shape layer whose content is marked as a path and takes over the given subpaths, so a
// test can choose exactly how many anchors there are to select.
ImageEditorLayer pathLayer(const QString& name, std::vector<ImageEditorSubpath> subpaths)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.pathSubpaths = std::move(subpaths);
    ImageEditorLayer layer = ImageEditorLayer::shape(name, content, QRectF(0, 0, 40, 40));
    return layer;
}

TEST(LayerSelectionModel, CountsAndMembershipIgnoreIdsNamingNoLayer)
{
    ThreeLayers e;
    EXPECT_FALSE(hasSelectedLayers(e.vm));
    EXPECT_TRUE(hasUnselectedLayers(e.vm));
    e.select({"A", "C"}, "C");
    // The set now holds three ids but only A and C name layers, so the count below is 2, not 3.
    e.edit([](ImageEditorDocument& d) { d.selectedLayerIDs.insert(QUuid::createUuid()); });
    EXPECT_EQ(selectedLayerCount(e.vm), 2);
    EXPECT_TRUE(hasMultipleSelectedLayers(e.vm));
    EXPECT_TRUE(isLayerSelected(e.vm, e.id("A")));
    EXPECT_FALSE(isActiveLayer(e.vm, e.id("A")));
    EXPECT_TRUE(isActiveLayer(e.vm, e.id("C")));
    EXPECT_FALSE(layerExists(e.vm, QUuid::createUuid()));

    // A selection set may be empty while a layer is active.
    e.select({}, "B");
    EXPECT_TRUE(hasActiveLayer(e.vm));
    EXPECT_FALSE(hasSelectedLayers(e.vm));
}

TEST(LayerSelectionModel, ToggleKeepsALoneLayerAndHandsActiveToTheTopmostLeft)
{
    ThreeLayers e;
    e.select({"B"}, "B");
    // The toggle works on this local copy, so the view model keeps its own selection and the next
    // case has to select and copy again.
    ImageEditorDocument document = e.vm.document.get();
    // B is the only member, so taking it out would leave nothing selected; the toggle keeps it and
    // it stays active.
    toggleLayerInSelection(document, e.id("B"));
    EXPECT_EQ(document.selectedLayerIDs, e.ids({"B"}));
    EXPECT_EQ(document.selectedLayerID, e.id("B"));

    e.select({"A", "B", "C"}, "B");
    document = e.vm.document.get();
    // Taking the active B out of {A, B, C} leaves A at index 0 and C at index 2; the higher one,
    // C, becomes active.
    toggleLayerInSelection(document, e.id("B"));
    EXPECT_EQ(document.selectedLayerIDs, e.ids({"A", "C"}));
    EXPECT_EQ(document.selectedLayerID, e.id("C"));

    // Toggling off a member that is not active keeps the active layer.
    toggleLayerInSelection(document, e.id("A"));
    EXPECT_EQ(document.selectedLayerIDs, e.ids({"C"}));
    EXPECT_EQ(document.selectedLayerID, e.id("C"));
}

TEST(LayerSelectionModel, ContextActionLayers)
{
    ThreeLayers e;
    // An id that names no layer yields an empty set, so an action on it has nothing to work on.
    EXPECT_TRUE(contextActionLayerIDs(e.vm, QUuid::createUuid()).empty());
    e.select({}, "A");
    EXPECT_EQ(contextActionLayerIDs(e.vm, e.id("A")), e.ids({"A"}));
    // A layer outside the selection is acted on alone, and one inside it brings the whole set:
    // with {A, B} selected, B gives {A, B} and C gives {C}.
    EXPECT_EQ(contextActionLayerIDs(e.vm, e.id("B")), e.ids({"B"}));
    e.select({"A", "B"}, "A");
    EXPECT_EQ(contextActionLayerIDs(e.vm, e.id("B")), e.ids({"A", "B"}));
    EXPECT_EQ(contextActionLayerIDs(e.vm, e.id("C")), e.ids({"C"}));
}

TEST(LayerSelectionModel, SelectIfNeededLeavesAMemberOfTheSetAlone)
{
    ThreeLayers e;
    e.select({"A", "B"}, "B");
    // A is already in the set, so neither the set nor the active layer changes: B stays active
    // although A was asked for.
    selectLayerIfNeeded(e.vm, e.id("A"));
    EXPECT_EQ(e.selected(), QStringList({"A", "B"}));
    EXPECT_EQ(e.active(), "B");

    // C is outside the set, so it replaces the set, becomes active and also becomes the range
    // anchor.
    selectLayerIfNeeded(e.vm, e.id("C"));
    EXPECT_EQ(e.selected(), QStringList({"C"}));
    EXPECT_EQ(e.active(), "C");
    EXPECT_EQ(e.vm.documentLevel.layerSelectionAnchorID, e.id("C"));
}

TEST(LayerSelectionModel, SelectLayerPlainToggleAndMask)
{
    ThreeLayers e;
    // Only B gets a mask, which lets the mask part below compare a layer that has one with C,
    // which has none.
    e.change("B", [](ImageEditorLayer& layer) { layer.setMask(ImageEditorViewModel::makeClearImage(QSizeF(4, 4))); });
    selectLayer(e.vm, e.id("A"));
    EXPECT_EQ(e.selected(), QStringList({"A"}));

    // The third argument asks for the mask and the fourth toggles membership, so this adds C to
    // {A} instead of replacing it.
    selectLayer(e.vm, e.id("C"), false, true);
    EXPECT_EQ(e.selected(), QStringList({"A", "C"}));
    EXPECT_EQ(e.active(), "C");
    EXPECT_EQ(e.vm.documentLevel.layerSelectionAnchorID, e.id("C"));
    // Toggled off: the anchor follows the new active layer.
    selectLayer(e.vm, e.id("C"), false, true);
    EXPECT_EQ(e.selected(), QStringList({"A"}));
    EXPECT_EQ(e.vm.documentLevel.layerSelectionAnchorID, e.id("A"));

    // Selecting the mask edits it only where a mask exists.
    selectLayer(e.vm, e.id("B"), true);
    EXPECT_TRUE(e.vm.readouts.isEditingLayerMask.get());
    // The flag is still true from B here, so the check shows that asking for a missing mask turns
    // mask editing off while C is still selected.
    selectLayer(e.vm, e.id("C"), true);
    EXPECT_FALSE(e.vm.readouts.isEditingLayerMask.get());
    EXPECT_EQ(e.selected(), QStringList({"C"}));

    // An unknown id changes nothing.
    selectLayer(e.vm, QUuid::createUuid());
    EXPECT_EQ(e.selected(), QStringList({"C"}));
}

// Every command that makes a layer of its own kind puts it where the active
// layer is, or on top, and selects it alone.
TEST(LayerSelectionModel, NewLayersGoDirectlyAboveTheActiveLayer)
{
    const std::pair<const char*, std::function<void(ImageEditorViewModel&)>> commands[] = {
        {"adjustment", newAdjustmentLayer},
        {"filter", newFilterLayer},
        {"solid fill", [](ImageEditorViewModel& vm) { newSolidColorFillLayer(vm, 1, 0, 0); }},
        {"text",
         [](ImageEditorViewModel& vm) {
             vm.textTool.textValue = QStringLiteral("T");
             EXPECT_TRUE(addTextLayer(vm));
         }},
        {"shape",
         [](ImageEditorViewModel& vm) {
             EXPECT_TRUE(addShapeLayer(vm, ImageEditorShapeKind::rectangle, {0, 0}, {20, 20}));
         }},
    };
    // Here at is the expected index of the new layer, counted from the bottom: above A (0) is 1,
    // above C (2) is 3. The empty name stands for no active layer, where the new one goes on top,
    // also 3.
    const struct {
        const char* active;
        qsizetype at;
    } cases[] = {{"A", 1}, {"B", 2}, {"C", 3}, {"", 3}};
    for (const auto& [what, command] : commands) {
        for (const auto& c : cases) {
            ThreeLayers e;
            // The set stays {A, C} even when B is active, so landing at index 2 shows that the
            // place comes from the active layer and not from the set.
            e.select({"A", "C"}, c.active);
            // Switched on first so that the last check can see the command switch it off.
            e.vm.readouts.isEditingLayerMask = true;
            command(e.vm);
            const ImageEditorDocument& document = e.vm.document.get();
            // Stops the test unless exactly one layer was added, which also keeps the lookup at
            // index 3 in range.
            ASSERT_EQ(document.layers.size(), 4u) << what;
            const QUuid made = document.layers[std::size_t(c.at)].id;
            EXPECT_EQ(document.selectedLayerID, made) << what << " above " << c.active;
            EXPECT_EQ(document.selectedLayerIDs, std::set<QUuid>{made}) << what << " above " << c.active;
            EXPECT_FALSE(e.vm.readouts.isEditingLayerMask.get()) << what;
        }
    }
}

TEST(LayerSelectionModel, SelectLayerKeepsTheCompositeCache)
{
    ThreeLayers e;
    (void)e.vm.currentImage();
    // Without a filled cache to begin with, the last check would say nothing about selection
    // keeping it.
    ASSERT_TRUE(e.vm.cachedCurrentImage.has_value());
    selectLayer(e.vm, e.id("B"));
    selectLayer(e.vm, e.id("C"), false, true);
    EXPECT_TRUE(e.vm.cachedCurrentImage.has_value());
}

TEST(LayerSelectionModel, ReselectingTheSoleActiveLayerOnlyClearsThePreviews)
{
    ThreeLayers e;
    selectLayer(e.vm, e.id("B"));
    // The anchor is set to A, not the active B, so that any write of it by the second selection
    // would show.
    e.vm.documentLevel.layerSelectionAnchorID = e.id("A");
    e.vm.readouts.previewedSmartFilterMaskID = QUuid::createUuid();
    e.vm.readouts.previewedLayerMaskID = e.id("B");
    const size_t undoDepth = e.vm.undoStack.size();
    selectLayer(e.vm, e.id("B"));
    EXPECT_FALSE(e.vm.readouts.previewedSmartFilterMaskID.get().has_value());
    EXPECT_FALSE(e.vm.readouts.previewedLayerMaskID.get().has_value());
    // The early return leaves the range anchor alone.
    EXPECT_EQ(e.vm.documentLevel.layerSelectionAnchorID, e.id("A"));
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth);
}

TEST(LayerSelectionModel, PathSelectionFollowsTheActiveLayer)
{
    SelectEditor e;
    e.add("Pixels");
    e.push(ImageEditorLayer::shape("Rect", ImageEditorShapeContent{}, QRectF(0, 0, 10, 10)));
    const ImageEditorPathAnchor a{QPointF(1, 1)};
    e.push(pathLayer("Path", {{}, {a, a}}));

    auto& readouts = e.vm.readouts;
    for (const char* name : {"Pixels", "Rect"}) {
        // Stale values are written again before each layer, so the reset to subpath 0, no anchor
        // and the anchor role is checked for both names.
        readouts.selectedPathSubpathIndex = 3;
        readouts.selectedPathAnchorIndex = std::optional<qint64>(2);
        readouts.selectedPathControlRole = ImageEditorPathControlRole::outHandle;
        selectLayer(e.vm, e.id(name));
        EXPECT_EQ(readouts.selectedPathSubpathIndex.get(), 0) << name;
        EXPECT_EQ(readouts.selectedPathAnchorIndex.get(), std::nullopt) << name;
        EXPECT_EQ(readouts.selectedPathControlRole.get(), ImageEditorPathControlRole::anchor) << name;
    }

    // An anchor out of range moves to the first anchor of a subpath that has one.
    readouts.selectedPathAnchorIndex = std::optional<qint64>(7);
    // The path has two anchors in one subpath, so 7 is past the end and falls back to 0.
    selectLayer(e.vm, e.id("Path"));
    EXPECT_EQ(readouts.selectedPathSubpathIndex.get(), 0);
    EXPECT_EQ(readouts.selectedPathAnchorIndex.get(), std::optional<qint64>(0));

    // A valid one is kept, with its role.
    readouts.selectedPathAnchorIndex = std::optional<qint64>(1);
    readouts.selectedPathControlRole = ImageEditorPathControlRole::inHandle;
    // Path is already active, so the sync is called directly; 1 is the last valid index of two
    // anchors and survives along with its handle role.
    syncPathSelectionWithActiveLayer(e.vm);
    EXPECT_EQ(readouts.selectedPathAnchorIndex.get(), std::optional<qint64>(1));
    EXPECT_EQ(readouts.selectedPathControlRole.get(), ImageEditorPathControlRole::inHandle);
}

} // namespace
} // namespace nilt
