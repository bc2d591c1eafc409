#include "MaskEditor.h"

#include "layers/ImageEditorLayerLabelClippingCommands.h"
#include "layers/ImageEditorLayerTargetQueries.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::MaskEditor;
using Label = ImageEditorLayerLabelColor;

QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

TEST(LayerLabelColor, SetsClearsAndStaysSilentWhenNothingChanges)
{
    MaskEditor e;
    e.add("A");
    e.add("B");
    e.add("C");
    e.select({"A", "B"}, "B");
    const size_t history = e.historyCount();

    ASSERT_TRUE(setSelectedLayersLabelColor(e.vm, Label::blue));
    EXPECT_EQ(e["A"].labelColor, Label::blue);
    EXPECT_EQ(e["B"].labelColor, Label::blue);
    EXPECT_EQ(e["C"].labelColor, std::nullopt);
    EXPECT_EQ(e.historyCount(), history + 1);
    EXPECT_EQ(e.status(), L10n::format(QStringLiteral("imageEditor.status.layerLabelColor"), title(Label::blue)));

    // Every selected layer already blue: no history, no undo step.
    const size_t undo = e.vm.undoStack.size();
    EXPECT_FALSE(setSelectedLayersLabelColor(e.vm, Label::blue));
    EXPECT_EQ(e.vm.undoStack.size(), undo);
    EXPECT_EQ(e.historyCount(), history + 1);

    // Labels are tags: a locked layer takes one too.
    e.change("A", [](ImageEditorLayer& layer) { layer.isLocked = true; });
    ASSERT_TRUE(setSelectedLayersLabelColor(e.vm, std::nullopt));
    EXPECT_EQ(e["A"].labelColor, std::nullopt);
    EXPECT_EQ(e.status(), text("imageEditor.status.layerLabelColorCleared"));

    e.vm.undo();
    EXPECT_EQ(e["A"].labelColor, Label::blue);

    e.select({}, "");
    EXPECT_FALSE(setSelectedLayersLabelColor(e.vm, Label::red));
}

TEST(LayerLabelColor, ContextEntrySelectsTheClickedRowOnlyWhenItWouldChange)
{
    MaskEditor e;
    e.add("A");
    e.add("B");
    e.change("B", [](ImageEditorLayer& layer) { layer.labelColor = Label::red; });
    e.select({"A"}, "A");

    EXPECT_FALSE(contextLabelColorWouldChange(e.vm, e.id("B"), Label::red));
    EXPECT_FALSE(setContextLayerLabelColor(e.vm, e.id("B"), Label::red));
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, std::set{e.id("A")});

    ASSERT_TRUE(setContextLayerLabelColor(e.vm, e.id("B"), Label::green));
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, std::set{e.id("B")});
    EXPECT_EQ(e["B"].labelColor, Label::green);
    EXPECT_EQ(e["A"].labelColor, std::nullopt);
}

// bg, A, then group G holding m1 (its bottom member) and m2, then Top above
// the group, and Adj (an adjustment) with P above it inside group H, which
// also holds an adjustment at its bottom.
struct ClippingStack : MaskEditor {
    ClippingStack()
    {
        add("bg");
        add("A");
        add("m1", "G");
        add("m2", "G");
        group("G");
        add("Top");
        push(ImageEditorLayer::adjustmentLayer("HAdj", ImageEditorAdjustment::invert, {}, QSizeF(8, 8), 1), "H");
        add("HP", "H");
        group("H");
        push(ImageEditorLayer::adjustmentLayer("Adj", ImageEditorAdjustment::invert, {}, QSizeF(8, 8), 1));
    }
};

TEST(LayerClippingTargets, ABaseIsASuitableLayerBelowInTheSameParent)
{
    ClippingStack s;
    struct Case {
        const char* layer;
        bool clippable;
    };
    const Case cases[] = {
        {"bg", false}, // nothing below
        {"m1", false}, // the bottom member of its group
        {"m2", true}, // m1 below in the same group
        {"Top", true}, // the group G is passed over, A lies further down
        {"HP", false}, // only an adjustment below it in H
        {"Adj", true}, // an adjustment may clip; it only cannot be a base
        {"G", false}, // groups never clip
    };
    for (const Case& c : cases) {
        s.select({c.layer}, c.layer);
        EXPECT_EQ(canToggleClippingMask(s.vm), c.clippable) << c.layer;
        EXPECT_EQ(canCreateClippingMasksForSelectedLayers(s.vm), c.clippable) << c.layer;
    }

    // A clipping mask inside a locked group is neither created nor released.
    s.change("m2", [](ImageEditorLayer& layer) { layer.isClippingMask = true; });
    s.change("G", [](ImageEditorLayer& layer) { layer.isLocked = true; });
    s.select({"m2"}, "m2");
    EXPECT_FALSE(canToggleClippingMask(s.vm));
    EXPECT_FALSE(canReleaseClippingMasksOfSelectedLayers(s.vm));
    // A pixel lock does not stop clipping.
    s.change("G", [](ImageEditorLayer& layer) {
        layer.isLocked = false;
        layer.locksPixels = true;
    });
    EXPECT_TRUE(canReleaseClippingMasksOfSelectedLayers(s.vm));
}

TEST(LayerClippingMasks, CreateSetsOnlyTheEligibleLayersAndReleaseClearsThem)
{
    ClippingStack s;
    s.select({"bg", "A", "m1", "m2", "Top", "G"}, "Top");
    const size_t history = s.historyCount();
    createClippingMasksForSelectedLayers(s.vm);
    EXPECT_EQ(s.status(), L10n::format(QStringLiteral("imageEditor.status.layerClippingMaskCreatedSelected"), 3));
    for (const char* name : {"A", "m2", "Top"})
        EXPECT_TRUE(s[name].isClippingMask) << name;
    for (const char* name : {"bg", "m1", "G"})
        EXPECT_FALSE(s[name].isClippingMask) << name;
    EXPECT_EQ(s.historyCount(), history + 1);
    EXPECT_EQ(clippingMaskContextAction(s.vm, s.id("A")), ImageEditorLayerClippingMaskContextAction::release);

    s.select({"A", "m2"}, "A");
    releaseClippingMasksOfSelectedLayers(s.vm);
    EXPECT_EQ(s.status(), L10n::format(QStringLiteral("imageEditor.status.layerClippingMaskReleasedSelected"), 2));
    EXPECT_FALSE(s["A"].isClippingMask);
    EXPECT_TRUE(s["Top"].isClippingMask); // now clips to A
    EXPECT_FALSE(s["m2"].isClippingMask);

    // Nothing eligible: failure, nothing recorded.
    s.select({"bg"}, "bg");
    const size_t undo = s.vm.undoStack.size();
    createClippingMasksForSelectedLayers(s.vm);
    EXPECT_EQ(s.status(), text("imageEditor.status.operationFailed"));
    releaseClippingMasksOfSelectedLayers(s.vm);
    EXPECT_EQ(s.vm.undoStack.size(), undo);
}

TEST(LayerClippingMasks, ToggleFlipsTheActiveLayerAsOneUndoStep)
{
    ClippingStack s;
    s.select({}, "Top");
    const ImageEditorDocument before = s.vm.document.get();
    toggleClippingMask(s.vm);
    EXPECT_TRUE(s["Top"].isClippingMask);
    EXPECT_EQ(s.vm.document.get().history.back().title, text("imageEditor.history.layerClippingMask"));
    toggleClippingMask(s.vm);
    EXPECT_FALSE(s["Top"].isClippingMask);
    s.vm.undo();
    s.vm.undo();
    EXPECT_EQ(s.vm.document.get().layers, before.layers);

    s.select({"m1"}, "m1");
    s.vm.workspace.statusText = QString();
    toggleClippingMask(s.vm);
    EXPECT_EQ(s.status(), text("imageEditor.status.operationFailed"));
    EXPECT_FALSE(s["m1"].isClippingMask);
}

TEST(LayerClippingMasks, ContextEntryCreatesForAnUnselectedRow)
{
    ClippingStack s;
    s.select({"A"}, "A");
    ASSERT_TRUE(applyContextClippingMask(s.vm, s.id("m2")));
    EXPECT_EQ(s.vm.document.get().selectedLayerIDs, std::set{s.id("m2")});
    EXPECT_TRUE(s["m2"].isClippingMask);
    EXPECT_FALSE(applyContextClippingMask(s.vm, s.id("bg")));
}

} // namespace
} // namespace nilt
