/*
 * Runs the layer mask commands (add, delete, edit, apply and enable) on small stacks and checks
 * the masks, the mask settings, the status text and what is recorded. The commands act on the
 * selected layers, or on the active layer when none is selected, and pass over targets that are
 * locked or do not qualify. One command over several layers makes one history entry, and the
 * status and history keys differ between one target and several. Entering mask editing only
 * changes a mode, so it leaves the undo stack alone.
 */
#include "MaskEditor.h"

#include "layers/ImageEditorLayerTargetQueries.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::MaskEditor;

QString layerMaskCommandsText(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// QColor built from three channels is opaque, so alpha is 255 at any gray level. A mask that
// should hide something needs its alpha changed as well.
QImage grayMask(int width, int height, int gray)
{
    QImage mask(width, height, workingFormat);
    mask.fill(QColor(gray, gray, gray));
    return mask;
}

// Compares alpha along with colour, so a transparent white pixel fails. A null bitmap never enters
// the loops, and the last line makes it fail instead of passing unchecked.
bool isWhite(const PlatformImage& image)
{
    const QImage bitmap = image.bitmap.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.pixel(x, y) != qRgba(255, 255, 255, 255))
                return false;
        }
    }
    return !bitmap.isNull();
}

TEST(LayerMasks, AddGivesAWhiteMaskOfTheContentSizeAndCleanSettings)
{
    MaskEditor e;
    // The layer has no mask yet but carries leftover mask settings, each away from its default.
    // Adding the mask must reset them, or the new white mask would start at density 0.4 with a
    // feather of 5.
    e.push([] {
        ImageEditorLayer small = ImageEditorLayer::make("Small", QSizeF(3, 2));
        small.maskDensity = 0.4;
        small.maskFeather = 5;
        small.isMaskLinked = false;
        small.isVectorMaskEnabled = false;
        return small;
    }());
    e.add("m", "G");
    e.group("G");
    e.select({"Small", "G"}, "G");
    const size_t history = e.historyCount();

    addLayerMasks(e.vm);
    ASSERT_TRUE(e["Small"].mask && e["G"].mask);
    EXPECT_EQ(e["Small"].mask->size, QSizeF(3, 2));
    EXPECT_EQ(e["G"].mask->size, QSizeF(8, 8)); // a group's mask covers the canvas
    EXPECT_TRUE(isWhite(*e["Small"].mask));
    EXPECT_EQ(e["Small"].maskDensity, 1);
    EXPECT_EQ(e["Small"].maskFeather, 0);
    EXPECT_TRUE(e["Small"].isMaskLinked);
    EXPECT_TRUE(e["Small"].isVectorMaskEnabled);
    // Only the selected group gets a mask. Its member m is not selected and stays as it was.
    EXPECT_FALSE(e["m"].mask);
    EXPECT_TRUE(e.vm.readouts.isEditingLayerMask.get()); // the active group is a target
    EXPECT_EQ(e.historyCount(), history + 1);
    EXPECT_EQ(e.vm.document.get().history.back().title,
              layerMaskCommandsText("imageEditor.history.layerMaskAddSelected"));
    EXPECT_EQ(e.status(), L10n::format(QStringLiteral("imageEditor.status.layerMaskAddedSelected"), 2));

    // Every candidate masked already: said so, nothing recorded.
    const size_t undo = e.vm.undoStack.size();
    addLayerMasks(e.vm);
    EXPECT_EQ(e.status(), layerMaskCommandsText("imageEditor.status.layerMaskAlreadyThere"));
    EXPECT_EQ(e.vm.undoStack.size(), undo);
}

TEST(LayerMasks, TargetsFallBackToTheActiveLayerAndSkipLockedOnes)
{
    MaskEditor e;
    e.add("A");
    e.add("m", "G");
    e.group("G");
    // The selection is empty but A is active, so A alone is the target and the singular history
    // and status keys apply.
    e.select({}, "A");
    EXPECT_TRUE(canAddLayerMasks(e.vm));
    e.vm.workspace.statusText = QStringLiteral("busy");
    addLayerMasks(e.vm);
    EXPECT_TRUE(e["A"].mask);
    EXPECT_EQ(e.vm.document.get().history.back().title, layerMaskCommandsText("imageEditor.history.layerMaskAdd"));
    EXPECT_EQ(e.status(), layerMaskCommandsText("imageEditor.status.layerMaskAdded"));

    // The lock sits on the group and not on m, so this checks that a member is refused because of
    // a locked parent.
    e.change("G", [](ImageEditorLayer& layer) { layer.isLocked = true; });
    e.select({"m"}, "m");
    EXPECT_FALSE(canAddLayerMasks(e.vm));
    addLayerMasks(e.vm);
    EXPECT_EQ(e.status(), layerMaskCommandsText("imageEditor.status.layerMaskTargetsLocked"));
    EXPECT_FALSE(e["m"].mask);
}

TEST(LayerMasks, DeleteLeavesCleanSettingsAndEndsMaskEditing)
{
    MaskEditor e;
    e.add("A");
    e.add("B");
    e.select({"A", "B"}, "A");
    addLayerMasks(e.vm);
    // Moves each mask setting off its default, so the checks after the delete can tell a reset
    // from a value that was never touched.
    e.change("A", [](ImageEditorLayer& layer) {
        layer.isMaskEnabled = false;
        layer.isMaskLinked = false;
        layer.maskDensity = 0.5;
        layer.maskFeather = 3;
        layer.maskFeatherSamplingScale = 2;
    });
    e.select({"A"}, "A");
    deleteLayerMasks(e.vm);
    const ImageEditorLayer& a = e["A"];
    EXPECT_FALSE(a.mask);
    EXPECT_TRUE(a.isMaskEnabled);
    EXPECT_TRUE(a.isMaskLinked);
    EXPECT_EQ(a.maskDensity, 1);
    EXPECT_EQ(a.maskFeather, 0);
    EXPECT_FALSE(a.maskFeatherSamplingScale);
    EXPECT_TRUE(e["B"].mask);
    EXPECT_FALSE(e.vm.readouts.isEditingLayerMask.get());
    EXPECT_EQ(e.status(), layerMaskCommandsText("imageEditor.status.layerMaskDeleted"));

    // No mask left among the targets: silent.
    const size_t undo = e.vm.undoStack.size();
    e.vm.workspace.statusText = QStringLiteral("ready");
    // Deleting with no mask left is a quiet no-op: the status stays at ready, whereas adding to
    // layers that are already masked reports it.
    deleteLayerMasks(e.vm);
    EXPECT_EQ(e.vm.undoStack.size(), undo);
    EXPECT_EQ(e.status(), QStringLiteral("ready"));
}

TEST(LayerMasks, EditMaskSwitchesOnlyWhenASelectedLayerHasAMask)
{
    MaskEditor e;
    e.add("A");
    e.add("B");
    e.select({"A", "B"}, "A");
    // Random ids stand for a smart filter mask being previewed and edited. The command clears both
    // even though it then finds no layer mask to edit.
    e.vm.readouts.previewedSmartFilterMaskID = QUuid::createUuid();
    e.vm.readouts.editingSmartFilterMaskID = QUuid::createUuid();
    editLayerMask(e.vm);
    EXPECT_EQ(e.status(), layerMaskCommandsText("imageEditor.status.noLayerMask"));
    EXPECT_FALSE(e.vm.readouts.isEditingLayerMask.get());
    EXPECT_FALSE(e.vm.readouts.previewedSmartFilterMaskID.get());
    EXPECT_FALSE(e.vm.readouts.editingSmartFilterMaskID.get());

    // The mask goes on B while A is the active layer. One masked layer anywhere in the selection
    // is enough to switch.
    e.change("B", [](ImageEditorLayer& layer) { layer.setMask(PlatformImage(grayMask(8, 8, 255))); });
    const size_t undo = e.vm.undoStack.size();
    editLayerMask(e.vm);
    EXPECT_TRUE(e.vm.readouts.isEditingLayerMask.get());
    EXPECT_EQ(e.status(), layerMaskCommandsText("imageEditor.status.editingMask"));
    EXPECT_EQ(e.vm.undoStack.size(), undo);
}

TEST(LayerMasks, ApplyBakesTheMaskIntoThePixels)
{
    MaskEditor e;
    e.add("A", nullptr, QColor(255, 0, 0));
    // Masks hide by their alpha, as the compositor reads them.
    QImage mask = grayMask(8, 8, 255);
    for (int y = 0; y < 8; ++y) {
        for (int x = 4; x < 8; ++x)
            mask.setPixelColor(x, y, Qt::transparent);
    }
    e.change("A", [&](ImageEditorLayer& layer) { layer.setMask(PlatformImage(mask)); });
    e.select({"A"}, "A");
    ASSERT_TRUE(canApplyLayerMasks(e.vm));
    applyLayerMasks(e.vm);
    const ImageEditorLayer& a = e["A"];
    EXPECT_FALSE(a.mask);
    const QImage pixels = a.image.bitmap.convertToFormat(QImage::Format_RGBA8888);
    // Columns 0 to 3 of the mask are opaque and 4 to 7 transparent, so x = 1 keeps its red and x =
    // 6 ends with alpha 0.
    EXPECT_EQ(pixels.pixel(1, 1), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(pixels.pixel(6, 1)), 0);
    EXPECT_EQ(e.status(), layerMaskCommandsText("imageEditor.status.layerMaskApplied"));

    // A pixel lock keeps the mask where it is.
    e.change("A", [&](ImageEditorLayer& layer) {
        layer.setMask(PlatformImage(mask));
        layer.locksPixels = true;
    });
    EXPECT_FALSE(canApplyLayerMasks(e.vm));
}

TEST(LayerMasks, ToggleSwitchesAMixedSetOffFirst)
{
    MaskEditor e;
    for (const char* name : {"A", "B", "C"})
        e.add(name);
    e.select({"A", "B", "C"}, "A");
    addLayerMasks(e.vm);
    e.change("A", [](ImageEditorLayer& layer) { layer.isMaskEnabled = false; });
    e.change("C", [](ImageEditorLayer& layer) { layer.isMaskEnabled = false; });
    // Only B is enabled here. One enabled mask makes the whole set switch off, and just B changes,
    // so the count is 1. The next toggle finds all three off and enables them, which counts 3.
    toggleLayerMasksEnabled(e.vm);
    EXPECT_FALSE(e["B"].isMaskEnabled);
    EXPECT_EQ(e.status(), L10n::format(QStringLiteral("imageEditor.status.layerMaskDisabledSelected"), 1));
    toggleLayerMasksEnabled(e.vm);
    for (const char* name : {"A", "B", "C"})
        EXPECT_TRUE(e[name].isMaskEnabled) << name;
    EXPECT_EQ(e.status(), L10n::format(QStringLiteral("imageEditor.status.layerMaskEnabledSelected"), 3));
}

} // namespace
} // namespace nilt
