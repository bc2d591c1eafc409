// The eye, show and hide, isolation with its Option-click memory, and the
// lock row toggles.
#include "StackFixture.h"

#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerLabelClippingCommands.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"

#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using test::StackFixture;

// The names of the visible layers, bottom first.
QStringList visibleNames(const StackFixture& f)
{
    QStringList result;
    for (const ImageEditorLayer& layer : f.layers()) {
        if (layer.isVisible)
            result << layer.name;
    }
    return result;
}

// base, a hidden group holding a and b, a clipping layer on top, and c.
struct IsolationStack : StackFixture {
    IsolationStack()
    {
        stack.add("base");
        stack.add("a", "G");
        stack.add("b", "G").isVisible = false;
        stack.group("G").isVisible = false;
        stack.add("clip").isClippingMask = true;
        stack.add("c");
    }
};

TEST(Visibility, TheEyeOnAMultiSelectionCountsEveryRowTarget)
{
    StackFixture f;
    f.stack.add("A");
    f.stack.add("B").isVisible = false;
    f.stack.add("C");
    f.install({"A", "B", "C"});
    toggleLayerVisibility(f.vm, f.stack.id("A"), true);
    EXPECT_EQ(visibleNames(f), QStringList());
    EXPECT_EQ(f.status(), L10n::format(QStringLiteral("imageEditor.status.layerHideSelected"), 3));
    EXPECT_EQ(f.lastHistoryTitle(), StackFixture::text("imageEditor.history.layerHideSelected"));

    // One layer: its own history entry and the ready status.
    f.install({"A"});
    toggleLayerVisibility(f.vm, f.stack.id("A"), true);
    EXPECT_EQ(visibleNames(f), QStringList({"C"}));
    EXPECT_EQ(f.status(), f.readyStatus());
    EXPECT_EQ(f.lastHistoryTitle(), StackFixture::text("imageEditor.history.layerVisibility"));
}

TEST(Visibility, ShowAndHideSelectedCountWhatChangedAndRefuseNothingToDo)
{
    StackFixture f;
    f.stack.add("A").isVisible = false;
    f.stack.add("B");
    f.stack.add("C").isVisible = false;
    f.install({"A", "B"});
    EXPECT_TRUE(canShowSelectedLayers(f.vm));
    showSelectedLayers(f.vm);
    EXPECT_EQ(visibleNames(f), QStringList({"A", "B"}));
    EXPECT_EQ(f.status(), L10n::format(QStringLiteral("imageEditor.status.layerShowSelected"), 1));

    const size_t undoDepth = f.vm.undoStack.size();
    EXPECT_FALSE(canShowSelectedLayers(f.vm));
    showSelectedLayers(f.vm);
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.operationFailed"));

    ASSERT_TRUE(hasHiddenLayers(f.vm));
    showAllLayers(f.vm);
    EXPECT_EQ(visibleNames(f), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(hasHiddenLayers(f.vm));
    showAllLayers(f.vm);
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.operationFailed"));
}

TEST(Isolation, ShowsWhatTheSelectionNeedsAndKeepsAGroupsInsides)
{
    struct Case {
        QStringList selected;
        QStringList visibleAfter;
    };
    const Case cases[] = {
        // A layer in a hidden group shows the group.
        {{"a"}, {"a", "G"}},
        // A clipping layer shows its base; its own group of one has none.
        {{"clip"}, {"base", "clip"}},
        // A group keeps its members' visibility as it was.
        {{"G"}, {"a", "G"}},
    };
    for (const Case& c : cases) {
        IsolationStack f;
        f.install(c.selected);
        ASSERT_TRUE(canIsolateSelectedLayers(f.vm)) << c.selected.join(',').toStdString();
        isolateSelectedLayers(f.vm);
        EXPECT_EQ(visibleNames(f), c.visibleAfter) << c.selected.join(',').toStdString();
        EXPECT_EQ(f.status(), L10n::format(QStringLiteral("imageEditor.status.layerIsolateSelected"), 1));
    }
    // Nothing would change: not available, and refused.
    StackFixture f;
    f.stack.add("only");
    f.stack.add("hidden").isVisible = false;
    f.install({"only"});
    EXPECT_FALSE(canIsolateSelectedLayers(f.vm));
    isolateSelectedLayers(f.vm);
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.operationFailed"));
}

TEST(Isolation, ASecondOptionClickRestoresWhatTheFirstSaw)
{
    IsolationStack f;
    f.install({"c"});
    const QStringList original = visibleNames(f);
    const QUuid a = f.stack.id("a");
    const QUuid c = f.stack.id("c");

    // A, then A again: back to the start in one restore entry.
    EXPECT_TRUE(toggleLayerIsolation(f.vm, a));
    EXPECT_EQ(visibleNames(f), QStringList({"a", "G"}));
    EXPECT_TRUE(toggleLayerIsolation(f.vm, a));
    EXPECT_EQ(visibleNames(f), original);
    EXPECT_EQ(f.lastHistoryTitle(), StackFixture::text("imageEditor.history.layerVisibilityRestore"));

    // A, then C, then C: the restore brings back the state from before A.
    EXPECT_TRUE(toggleLayerIsolation(f.vm, a));
    EXPECT_TRUE(toggleLayerIsolation(f.vm, c));
    EXPECT_EQ(visibleNames(f), QStringList({"c"}));
    EXPECT_TRUE(toggleLayerIsolation(f.vm, c));
    EXPECT_EQ(visibleNames(f), original);

    // A changed layer set starts afresh: the second click isolates again.
    EXPECT_TRUE(toggleLayerIsolation(f.vm, a));
    ImageEditorDocument document = f.vm.document.get();
    document.layers.push_back(ImageEditorLayer::make(QStringLiteral("new"), QSizeF(4, 4)));
    f.vm.document = std::move(document);
    EXPECT_FALSE(isLayerIsolationRestorable(f.vm));
    EXPECT_TRUE(toggleLayerIsolation(f.vm, a));
    EXPECT_EQ(visibleNames(f), QStringList({"a", "G"}));

    // Any other visibility command forgets the snapshot.
    showAllLayers(f.vm);
    EXPECT_FALSE(f.vm.optionClickLayerIsolationSnapshot.has_value());
}

TEST(LockToggles, TheClickedLayerDecidesTheDirectionForTheWholeSelection)
{
    StackFixture f;
    f.stack.add("A");
    f.stack.add("B").locksPosition = true;
    f.stack.add("C");
    f.install({"A", "B", "C"});
    toggleLayerPositionLock(f.vm, f.stack.id("A"), true);
    for (const char* name : {"A", "B", "C"})
        EXPECT_TRUE(f.layer(name).locksPosition) << name;
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.layerPositionLockSelected"));
    EXPECT_EQ(f.lastHistoryTitle(), StackFixture::text("imageEditor.history.layerPositionLockSelected"));

    // A single layer: its own entry and the ready status. A row toggle
    // flips one flag only, so unlocking keeps the partial locks.
    f.stack["A"].locksPosition = true;
    f.install({"A"});
    toggleLayerLock(f.vm, f.stack.id("A"), true);
    EXPECT_TRUE(f.layer("A").isLocked);
    EXPECT_EQ(f.lastHistoryTitle(), StackFixture::text("imageEditor.history.layerLock"));
    EXPECT_EQ(f.status(), f.readyStatus());
    toggleLayerLock(f.vm, f.stack.id("A"), true);
    EXPECT_FALSE(f.layer("A").isLocked);
    EXPECT_TRUE(f.layer("A").locksPosition);
}

TEST(LockToggles, KindsThatCannotCarryALockAreLeftOutOrRefused)
{
    StackFixture f;
    f.stack.add("pixels");
    f.stack.group("G");
    ImageEditorLayer adjustment = ImageEditorLayer::adjustmentLayer(
        QStringLiteral("adjust"), ImageEditorAdjustment::brightness, {}, QSizeF(4, 4), 1);
    adjustment.id = f.stack.id("adjust");
    f.stack.layers.push_back(adjustment);
    f.install({"pixels", "G", "adjust"});

    // The selection command locks pixels only where a layer has pixels.
    setLockOfSelectedLayers(f.vm, ImageEditorLayerLockKind::pixels, true);
    EXPECT_TRUE(f.layer("pixels").locksPixels);
    EXPECT_FALSE(f.layer("adjust").locksPixels);
    // Transparent pixels: a group cannot carry it, by either road.
    setLockOfSelectedLayers(f.vm, ImageEditorLayerLockKind::transparentPixels, true);
    EXPECT_FALSE(f.layer("G").locksTransparentPixels);
    const size_t undoDepth = f.vm.undoStack.size();
    toggleLayerTransparentPixelsLock(f.vm, f.stack.id("G"), false);
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.operationFailed"));
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);

    // Fully locking the active layer ends editing its mask.
    f.vm.readouts.isEditingLayerMask = true;
    toggleLayerLock(f.vm, f.stack.id("adjust"), true);
    EXPECT_FALSE(f.vm.readouts.isEditingLayerMask.get());
}

TEST(LockCommands, UnlockClearsEveryFlagAndLockSetsOnlyTheFullLock)
{
    StackFixture f;
    f.stack.add("a");
    f.install({"a"});
    EXPECT_FALSE(canUnlockSelectedLayers(f.vm));
    lockPositionOfSelectedLayers(f.vm);
    ASSERT_TRUE(canLockSelectedLayers(f.vm));
    lockSelectedLayers(f.vm);
    EXPECT_TRUE(f.layer("a").isLocked);
    EXPECT_TRUE(f.layer("a").locksPosition);
    EXPECT_FALSE(f.layer("a").locksPixels);
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.layerLockSelected"));
    EXPECT_FALSE(canLockSelectedLayers(f.vm));

    unlockSelectedLayers(f.vm);
    EXPECT_FALSE(f.layer("a").isLocked);
    EXPECT_FALSE(f.layer("a").locksPosition) << "the full unlock clears the partial locks too";
    EXPECT_EQ(f.status(), StackFixture::text("imageEditor.status.layerUnlockSelected"));
    EXPECT_FALSE(canUnlockSelectedLayers(f.vm));
}

// A command on the selection writes the selected layers it changes and
// leaves every other layer's record shared with the history, so a large
// document's undo step holds what changed.
TEST(LockCommands, SelectionCommandsWriteOnlyTheLayersTheyChange)
{
    struct Case {
        const char* what;
        std::function<void(ImageEditorViewModel&)> run;
        std::function<bool(const ImageEditorLayer&)> changed;
    };
    const Case cases[] = {
        {"lock", [](ImageEditorViewModel& vm) { lockSelectedLayers(vm); },
         [](const ImageEditorLayer& layer) { return layer.isLocked; }},
        {"label colour",
         [](ImageEditorViewModel& vm) { setSelectedLayersLabelColor(vm, ImageEditorLayerLabelColor::green); },
         [](const ImageEditorLayer& layer) { return layer.labelColor == ImageEditorLayerLabelColor::green; }},
    };
    for (const Case& c : cases) {
        StackFixture f;
        for (const char* name : {"a", "b", "c", "d", "e"})
            f.stack.add(name);
        f.stack["b"].isLocked = true;
        f.stack["b"].labelColor = ImageEditorLayerLabelColor::green;
        f.install({"b", "d"});
        const ImageEditorDocumentLayers before = f.layers();
        c.run(f.vm);
        ASSERT_EQ(f.layers().size(), before.size()) << c.what;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const bool written = f.layers()[i].name == QStringLiteral("d");
            EXPECT_EQ(f.layers().record(i) == before.record(i), !written) << c.what << " " << i;
            EXPECT_EQ(c.changed(f.layers()[i]), written || f.layers()[i].name == QStringLiteral("b")) << c.what;
        }
    }
}

} // namespace
} // namespace nilt
