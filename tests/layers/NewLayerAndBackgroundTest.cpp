// New layer, the background conversions and the stack operations they share.
#include "StackFixture.h"

#include "editor/Published.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerMergeCommands.h"
#include "layers/ImageEditorLayerStackCommands.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::StackFixture;

TEST(NewLayer, GoesAboveTheActiveLayerNumberedByCountingAsOneUndoStep)
{
    // The starter document: the background and the active edit layer.
    StackFixture f;
    // A copy of the whole document, so the layers after the undo can be compared by value with
    // what was there before.
    const ImageEditorDocument before = f.vm.document.get();
    const size_t undoDepth = f.vm.undoStack.size();
    // Mask editing is switched on first to show that adding a layer ends it: the new layer has to
    // be edited by its pixels.
    f.vm.readouts.isEditingLayerMask = true;
    newLayer(f.vm);
    ASSERT_EQ(f.layers().size(), 3u);
    const ImageEditorLayer& added = f.layers()[2];
    // The number is the count of layers before the insertion: the starter document has two, so the
    // third layer is named "Layer 2".
    EXPECT_EQ(added.name, QStringLiteral("Layer 2"));
    EXPECT_EQ(added.frame, QRectF(0, 0, 4, 4));
    EXPECT_EQ(added.image.pixelSize(), QSize(4, 4));
    EXPECT_EQ(f.vm.document.get().selectedLayerIDs, std::set<QUuid>{added.id});
    EXPECT_EQ(f.activeName(), added.name);
    EXPECT_FALSE(f.vm.readouts.isEditingLayerMask.get());
    EXPECT_EQ(f.lastHistoryTitle(), StackFixture::text("imageEditor.history.layerNew"));
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth + 1);
    f.vm.undo();
    EXPECT_EQ(f.vm.document.get().layers, before.layers);
}

TEST(NewLayer, InsertionFollowsTheActiveLayerAndOpensItsGroup)
{
    struct Case {
        const char* active; // nullptr: no active layer
        QStringList expected;
        QString parent;
    };
    // The expected names run bottom first. With m1 active the new layer lands between m1 and m2,
    // and with G active it lands above m2, just under the row of G itself.
    const Case cases[] = {
        // A member of a collapsed group: directly above it, in the group.
        {"m1", {"base", "m1", "Layer 5", "m2", "G", "top"}, "G"},
        // A group: its topmost member.
        {"G", {"base", "m1", "m2", "Layer 5", "G", "top"}, "G"},
        // Nothing active: the top of the root level.
        {nullptr, {"base", "m1", "m2", "G", "top", "Layer 5"}, ""},
    };
    for (const Case& c : cases) {
        StackFixture f;
        f.stack.add("base");
        f.stack.add("m1", "G");
        f.stack.add("m2", "G");
        f.stack.group("G").isGroupExpanded = false;
        f.stack.add("top");
        f.install(c.active ? QStringList{c.active} : QStringList{});
        newLayer(f.vm);
        // Named by the count before the insertion, groups included.
        EXPECT_EQ(f.names(), c.expected) << (c.active ? c.active : "none");
        // An empty parent name stands for the root level, as in the last case.
        EXPECT_EQ(test::LayerStack::parentName(f.layers(), QStringLiteral("Layer 5")), c.parent);
        // G starts collapsed and is opened when the new layer goes into it, so that the active
        // layer has a visible row. With nothing active the layer goes to the root and G stays
        // collapsed.
        EXPECT_EQ(f.layer("G").isGroupExpanded, c.active != nullptr);
        EXPECT_EQ(f.activeName(), QStringLiteral("Layer 5"));
    }
}

TEST(NewLayer, ACanvasBeyondThePixelLimitsIsRefusedBeforeAnythingIsMade)
{
    for (const auto make : {newLayer, newGroup}) {
        // The first canvas has one long side and few pixels. The second has shorter sides but 400
        // million pixels, so a test of the sides alone at the first one's length would let it
        // through. The third does not fit an int, so it has to be refused before its size is
        // converted.
        for (const QSizeF canvas : {QSizeF(30001, 1), QSizeF(20000, 20000), QSizeF(1e300, 1e300)}) {
            StackFixture f;
            ImageEditorDocument document = f.vm.document.get();
            document.canvasSize = canvas;
            f.vm.document = std::move(document);
            // Taken after the canvas is changed, so the comparison below covers the edit of the
            // command and not the test's own setup.
            const ImageEditorDocument before = f.vm.document.get();
            const size_t undoDepth = f.vm.undoStack.size();
            make(f.vm);
            EXPECT_EQ(f.vm.document.get(), before);
            EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
            EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.operationFailed"));
        }
    }
}

TEST(BackgroundLayer, IsRecognisedByPlaceLockAndLocalisedName)
{
    const QString name = StackFixture::text("imageEditor.layer.background");
    struct Case {
        const char* what;
        std::function<void(ImageEditorDocumentLayers&)> change;
        bool isBackground;
    };
    const Case cases[] = {
        {"as made", [](auto&) {}, true},
        {"renamed", [](auto& layers) { layers.edit(0).name = QStringLiteral("Paper"); }, false},
        {"unlocked", [](auto& layers) { layers.edit(0).isLocked = false; }, false},
        {"in a group", [](auto& layers) { layers.edit(0).groupID = layers[2].id; }, false},
        {"moved up", [](auto& layers) { std::swap(layers.edit(0), layers.edit(1)); }, false},
    };
    // The added group has index 2, after the two starter layers, which is where the "in a group"
    // case takes its id from. Every change but the first breaks a single condition, so one
    // condition missing from the check shows up as one failing case.
    for (const Case& c : cases) {
        StackFixture f;
        ImageEditorDocument document = f.vm.document.get();
        document.layers.push_back(ImageEditorLayer::group(QStringLiteral("G"), QSizeF(4, 4)));
        c.change(document.layers);
        f.vm.document = std::move(document);
        EXPECT_EQ(hasBackgroundLayer(f.vm), c.isBackground) << c.what;
    }
    StackFixture f;
    EXPECT_FALSE(isBackgroundLayer(f.vm, 1));
    // The document has two layers here. An index past the end is answered with false, so callers
    // need not check the range first.
    EXPECT_FALSE(isBackgroundLayer(f.vm, 7));
    EXPECT_FALSE(isActiveLayerBackground(f.vm));
    // A background exists, so no other layer may become one.
    EXPECT_FALSE(canMakeBackgroundFromLayer(f.vm));
    EXPECT_EQ(f.layers()[0].name, name);
}

TEST(BackgroundLayer, LayerFromBackgroundUnlocksAndRenamesInPlace)
{
    StackFixture f;
    const QUuid id = f.layers()[0].id;
    ImageEditorDocument document = f.vm.document.get();
    document.selectedLayerID = id;
    document.selectedLayerIDs = {id};
    // A second kind of lock is set besides the background's own, so the check on the four locks
    // below shows that more than isLocked is cleared.
    document.layers.edit(0).locksPixels = true;
    f.vm.document = std::move(document);
    EXPECT_TRUE(isActiveLayerBackground(f.vm));
    EXPECT_FALSE(canMakeBackgroundFromLayer(f.vm));

    layerFromBackground(f.vm);
    const ImageEditorLayer& layer = f.layers()[0];
    // The layer is changed in place and keeps its id, so the selection that refers to it still
    // holds.
    EXPECT_EQ(layer.id, id);
    EXPECT_EQ(layer.name, StackFixture::text("imageEditor.layer.unlockedBackground"));
    EXPECT_FALSE(layer.isLocked || layer.locksPixels || layer.locksPosition || layer.locksTransparentPixels);
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.layerFromBackground"));
    EXPECT_TRUE(canMakeBackgroundFromLayer(f.vm));

    // Now there is none to convert: refused, nothing recorded.
    const size_t undoDepth = f.vm.undoStack.size();
    layerFromBackground(f.vm);
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.operationFailed"));
}

TEST(BackgroundLayer, BackgroundFromLayerBakesTheLayerOverTheBackgroundColour)
{
    StackFixture f;
    f.stack.add("plain");
    // The reference is used up before the next add, so it does not have to outlast the growth of
    // the stack.
    ImageEditorLayer& source = f.stack.add("source", "G");
    source.image.bitmap.fill(QColor(0, 0, 255, 128)); // premultiplied: half-transparent blue
    source.opacity = 0.5;
    // A hidden source is baked all the same, and the background made from it stays hidden.
    source.isVisible = false;
    source.linkedLayerIDs = f.stack.ids({"plain", "top"});
    // This layer clips to source, the one directly below it in G. Once source has moved to the
    // bottom of the root level, clip is the lowest member of G with nothing under it to clip to.
    f.stack.add("clip", "G").isClippingMask = true;
    f.stack.group("G");
    f.stack["plain"].linkedLayerIDs = f.stack.ids({"source"});
    f.stack.add("top").linkedLayerIDs = f.stack.ids({"source"});
    f.install({"source"});
    f.vm.colors.backgroundColor = RGBAColor::white();
    ASSERT_TRUE(canMakeBackgroundFromLayer(f.vm));
    int writes = -1; // the subscription hears the value it starts from
    const PublishedSubscription counting = f.vm.document.subscribe([&](const ImageEditorDocument&) { ++writes; });

    backgroundFromLayer(f.vm);
    // The new stack, its released clipping, the selection and the history
    // entry land in one write.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(f.names(),
              QStringList({StackFixture::text("imageEditor.layer.background"), "plain", "clip", "G", "top"}));
    const ImageEditorLayer& background = f.layers()[0];
    EXPECT_EQ(background.id, f.stack.id("source"));
    EXPECT_FALSE(background.groupID.has_value());
    EXPECT_TRUE(background.isLocked);
    EXPECT_FALSE(background.isVisible);
    // The source's 0.5 is already in the baked pixels. Left on the layer it would be applied a
    // second time.
    EXPECT_EQ(background.opacity, 1.0);
    EXPECT_TRUE(hasBackgroundLayer(f.vm));
    // Links are gone on both sides; the clipping layer lost its base.
    EXPECT_TRUE(background.linkedLayerIDs.empty());
    EXPECT_TRUE(f.layer("plain").linkedLayerIDs.empty());
    EXPECT_TRUE(f.layer("top").linkedLayerIDs.empty());
    EXPECT_FALSE(f.layer("clip").isClippingMask);
    // Quarter-strength blue over white, opaque.
    const QColor pixel = background.image.bitmap.pixelColor(1, 1);
    // Alpha 128 of 255 times the layer opacity 0.5 gives about 0.25. White then keeps 255 x 0.75,
    // about 191, in red and green, while blue is 255 in both colours and stays there.
    EXPECT_EQ(pixel.alpha(), 255);
    EXPECT_NEAR(pixel.red(), 191, 1);
    EXPECT_NEAR(pixel.green(), 191, 1);
    EXPECT_EQ(pixel.blue(), 255);
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.backgroundFromLayer"));
}

// At the root level low lies directly above the group G, which does not serve as its base, so it
// is released. That makes it an ordinary layer and a base for high, which therefore keeps its
// clipping. Judging both layers by the stack as it was would release one too many.
TEST(ClippingMasks, OnlyTheLowestOfAnOrphanedChainIsReleased)
{
    StackFixture f;
    f.stack.add("member", "G");
    f.stack.group("G");
    f.stack.add("low").isClippingMask = true;
    f.stack.add("high").isClippingMask = true;
    f.install();
    releaseOrphanedClippingMasks(f.vm);
    EXPECT_FALSE(f.layer("low").isClippingMask);
    EXPECT_TRUE(f.layer("high").isClippingMask);
}

} // namespace
} // namespace nilt
