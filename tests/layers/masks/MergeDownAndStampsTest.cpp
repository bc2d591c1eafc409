/*
 * Checks merging a layer down, the merge offered for a single layer row, and the stamps that
 * render several layers into a new one. The tests run a command on a view model and then compare
 * layer names from the bottom up, rendered pixels, history length or status text with what they
 * were or should be. PairEditor supplies two partly transparent layers over white; the other tests
 * build their own stacks in a MaskEditor. Merge down and the selected stamp work on the current
 * selection, so the tests set it first, while the context merge is given a layer id.
 */
#include "MaskEditor.h"

#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::MaskEditor;

// Looks the expected text up by its key, so the tests do not depend on the wording.
QString mergeDownText(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// Comparing two QImages also compares their formats, so both sides are brought to the same one
// first.
QImage bytes(const PlatformImage& image) { return image.bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied); }

// Opaque red on the left half of L, half-transparent blue on the top half of
// U, over a white background.
struct PairEditor : MaskEditor {
    // The quarters of the canvas all differ: blue over red at the top left, blue alone at the top
    // right, red alone at the bottom left and nothing at the bottom right. A mistake in blending
    // or in alpha therefore shows in at least one of them.
    PairEditor()
    {
        add("bg", nullptr, Qt::white);
        QImage lower(8, 8, workingFormat);
        lower.fill(Qt::transparent);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 4; ++x)
                lower.setPixelColor(x, y, Qt::red);
        }
        ImageEditorLayer l = ImageEditorLayer::make("L", QSizeF(8, 8));
        l.image = PlatformImage(lower);
        push(l);
        QImage upper(8, 8, workingFormat);
        upper.fill(Qt::transparent);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x)
                upper.setPixelColor(x, y, QColor(0, 0, 255, 128));
        }
        ImageEditorLayer u = ImageEditorLayer::make("U", QSizeF(8, 8));
        u.image = PlatformImage(upper);
        push(u);
        // Only the upper layer is selected; merge down finds L by itself as the layer beneath it.
        select({"U"}, "U");
    }
};

TEST(MergeDown, KeepsTheCompositeAndIsOneUndoStep)
{
    PairEditor e;
    const QImage before = bytes(e.vm.currentImage());
    // A copy of the whole document, needed at the end to compare the layers after undo.
    const ImageEditorDocument document = e.vm.document.get();
    const size_t history = e.historyCount();
    e.vm.workspace.statusText = QStringLiteral("ready");

    ASSERT_TRUE(canMergeDown(e.vm));
    mergeDown(e.vm);
    // The new name is made from the name of the lower layer, although U was the selected one.
    EXPECT_EQ(e.names(), QStringList({"bg", L10n::format(QStringLiteral("imageEditor.layer.mergedName"), "L")}));
    EXPECT_EQ(bytes(e.vm.currentImage()), before);
    EXPECT_EQ(e.historyCount(), history + 1);
    EXPECT_EQ(e.vm.document.get().history.back().title, mergeDownText("imageEditor.history.layerMergeDown"));
    EXPECT_EQ(e.vm.document.get().selectedLayerID, e.vm.document.get().layers.back().id);

    e.vm.undo();
    // Compares the complete layer lists, so undo has to restore ids, order and fields, not just
    // the picture.
    EXPECT_EQ(e.vm.document.get().layers, document.layers);
}

TEST(MergeDown, TheMergedLayerKeepsSomeOfTheLowerLayersFieldsAndDropsOthers)
{
    PairEditor e;
    // The fields are set away from what a plain layer has, so the checks below can tell a kept
    // value from a reset one.
    e.change("L", [](ImageEditorLayer& layer) {
        layer.blendIfSourceBlack = 0.25;
        layer.labelColor = ImageEditorLayerLabelColor::purple;
        layer.locksTransparentPixels = true;
        layer.opacity = 0.5;
        layer.blendMode = ImageEditorBlendMode::multiply;
        layer.setMask(PlatformImage(QImage(8, 8, workingFormat)));
        layer.style.edit().shadowEnabled = true;
        layer.isClippingMask = false;
    });
    const QUuid lowerID = e.id("L");
    mergeDown(e.vm);
    const ImageEditorLayer& merged = e.vm.document.get().layers.back();
    // The result is a new layer rather than L changed in place, so the old id no longer leads to
    // it.
    EXPECT_NE(merged.id, lowerID);
    EXPECT_TRUE(merged.isVisible);
    EXPECT_EQ(merged.blendIfSourceBlack, 0.25);
    EXPECT_EQ(merged.labelColor, ImageEditorLayerLabelColor::purple);
    EXPECT_TRUE(merged.locksTransparentPixels);
    // Settings that shape how a layer is drawn go back to their defaults. Pixels already merged at
    // an opacity of 0.5 would be faded a second time, to 0.25, if the layer kept that value.
    EXPECT_EQ(merged.opacity, 1);
    EXPECT_EQ(merged.blendMode, ImageEditorBlendMode::normal);
    EXPECT_FALSE(merged.mask);
    EXPECT_EQ(merged.style, ImageEditorLayerStyle());
    EXPECT_EQ(merged.frame, QRectF(0, 0, 8, 8));
}

TEST(MergeDown, LayerNamesAreArgumentsOfTheMergedNameNeverItsFormat)
{
    PairEditor e;
    // The name consists mostly of format marks. Were it used as a part of the format, they would
    // be read as placeholders and the text would change.
    e.change("L", [](ImageEditorLayer& layer) { layer.name = QStringLiteral("100% %@ %d %lld"); });
    mergeDown(e.vm);
    const QString merged = e.vm.document.get().layers.back().name;
    EXPECT_EQ(merged, L10n::fill(mergeDownText("imageEditor.layer.mergedName"), {QStringLiteral("100% %@ %d %lld")}));
    EXPECT_TRUE(merged.contains(QStringLiteral("100% %@ %d %lld")));
}

TEST(MergeDown, AnAdjustmentMergesIntoThePixelsBelowWithDefaultSettings)
{
    PairEditor e;
    e.edit([](ImageEditorDocument& d) {
        ImageEditorLayer adjustment =
            ImageEditorLayer::adjustmentLayer("Inv", ImageEditorAdjustment::invert, {}, QSizeF(8, 8), 1);
        // The adjustment takes the place of U at index 2, above bg at 0 and L at 1. It also takes
        // over the id of U, so the selection still points at it.
        adjustment.id = d.layers[2].id;
        d.layers.edit(2) = adjustment;
        // Gives the pixel layer a setting of its own, so that finding default settings after the
        // merge proves they were reset.
        d.layers.edit(1).adjustmentSettings.edit().levelsGamma = 0.3;
    });
    ImageEditorDocument lowerOnly = e.vm.document.get();
    // Renders the pair without the background: first L onto a clear image, then the adjustment
    // onto that result. The order matters because the adjustment changes what already lies beneath
    // it.
    const PlatformImage expected = compositeLayer(
        lowerOnly, 2, compositeLayer(lowerOnly, 1, ImageEditorViewModel::makeClearImage(QSizeF(8, 8)), std::nullopt),
        std::nullopt);
    mergeDown(e.vm);
    const ImageEditorLayer& merged = e.vm.document.get().layers.back();
    EXPECT_EQ(merged.kind.kindCase(), ImageEditorLayerKind::Case::pixel);
    EXPECT_EQ(merged.adjustmentSettings, ImageEditorAdjustmentSettings());
    // The red half inverted to cyan; the clear half stays clear.
    const QImage pixels = bytes(merged.image);
    EXPECT_EQ(pixels, bytes(expected));
    EXPECT_EQ(pixels.pixelColor(1, 6), QColor(0, 255, 255));
}

TEST(MergeDown, AGroupMergesIntoOneLayerNamedLikeIt)
{
    MaskEditor e;
    e.add("bg", nullptr, Qt::white);
    e.add("a", "G%@", QColor(0, 128, 0));
    e.group("G%@");
    e.select({"G%@"}, "G%@");
    const QImage before = bytes(e.vm.currentImage());
    mergeDown(e.vm);
    // The group's name is used as it stands, with its format marks and without the merged-name
    // pattern.
    EXPECT_EQ(e.names(), QStringList({"bg", "G%@"}));
    // The new layer has the same name as the group had, so only this check tells the two apart.
    EXPECT_FALSE(e.vm.document.get().layers.back().isGroup());
    EXPECT_EQ(e.status(), mergeDownText("imageEditor.status.layerMergeGroup"));
    EXPECT_EQ(bytes(e.vm.currentImage()), before);
}

TEST(Stamps, VisibleStampAddsTheCompositeAboveTheTopmostSource)
{
    PairEditor e;
    const QImage before = bytes(e.vm.currentImage());
    // All three layers are visible and U is the topmost, so the stamp belongs at the very end of
    // the list.
    stampVisibleLayers(e.vm);
    ASSERT_EQ(e.names(), QStringList({"bg", "L", "U", mergeDownText("imageEditor.layer.visibleStampName")}));
    const ImageEditorLayer& stamp = e.vm.document.get().layers.back();
    EXPECT_EQ(bytes(stamp.image), before);
    // The stamp replaces the former selection instead of joining it.
    EXPECT_EQ(e.vm.document.get().selectedLayerIDs, std::set{stamp.id});
    EXPECT_FALSE(e.vm.readouts.isEditingLayerMask.get());

    // Nothing visible: nothing happens and nothing is written.
    MaskEditor hidden;
    hidden.add("A");
    hidden.change("A", [](ImageEditorLayer& layer) { layer.isVisible = false; });
    const size_t history = hidden.historyCount();
    stampVisibleLayers(hidden.vm);
    EXPECT_EQ(hidden.names(), QStringList({"A"}));
    EXPECT_EQ(hidden.historyCount(), history);
}

TEST(Stamps, SelectedStampLandsInTheSourcesGroupAndExpandsIt)
{
    MaskEditor e;
    e.add("bg", nullptr, Qt::white);
    e.add("a", "G", Qt::red);
    e.add("b", "G");
    e.group("G");
    // Collapsed beforehand, so that the open group found later is the work of the stamp.
    e.change("G", [](ImageEditorLayer& layer) { layer.isGroupExpanded = false; });
    e.select({"a", "b"}, "b");
    stampSelectedLayers(e.vm);
    const QString stampName = mergeDownText("imageEditor.layer.selectedStampName");
    // The stamp goes directly above b, the higher of the two sources. It stays below the entry of
    // G, which follows its members in the list.
    ASSERT_EQ(e.names(), QStringList({"bg", "a", "b", stampName, "G"}));
    EXPECT_EQ(e[stampName].groupID, e.id("G"));
    EXPECT_TRUE(e["G"].isGroupExpanded);
    EXPECT_EQ(e.status(), mergeDownText("imageEditor.status.layerStampSelected"));
    EXPECT_EQ(bytes(e[stampName].image).pixelColor(0, 0), QColor(Qt::red));

    // Only hidden layers selected: a failure that changes nothing.
    e.change("a", [](ImageEditorLayer& layer) { layer.isVisible = false; });
    e.change("b", [](ImageEditorLayer& layer) { layer.isVisible = false; });
    // Selected once more, because stamping may have moved the selection to the new layer.
    e.select({"a", "b"}, "b");
    const QStringList names = e.names();
    EXPECT_FALSE(canStampSelectedLayers(e.vm));
    // Called although the check has just refused it: the command has to guard itself, report the
    // failure and leave the layers as they are.
    stampSelectedLayers(e.vm);
    EXPECT_EQ(e.status(), mergeDownText("imageEditor.status.operationFailed"));
    EXPECT_EQ(e.names(), names);
}

TEST(ContextMerge, AnUnselectedRowMergesAloneAfterBeingSelected)
{
    MaskEditor e;
    for (const char* name : {"A", "B", "C", "D"})
        e.add(name);
    e.select({"C", "D"}, "D");
    // The answer depends on whether the row belongs to the selection. B does not, so it would
    // merge down alone; D does, so the whole selection of C and D would merge.
    EXPECT_EQ(contextMergeAction(e.vm, e.id("B")), ImageEditorLayerContextMergeAction::down);
    EXPECT_EQ(contextMergeAction(e.vm, e.id("D")), ImageEditorLayerContextMergeAction::selected);
    // A title exists even where no action does: the bottom row has nothing to merge into but still
    // gets the merge-down text.
    EXPECT_EQ(contextMergeActionTitleKey(e.vm, e.id("A")), QStringLiteral("imageEditor.action.layerMergeDown"));
    EXPECT_FALSE(contextMergeAction(e.vm, e.id("A"))); // nothing below A

    ASSERT_TRUE(performContextMerge(e.vm, e.id("B")));
    // B went into A beneath it, and C and D are untouched although they were the selected layers
    // when the command began.
    EXPECT_EQ(e.names(), QStringList({L10n::format(QStringLiteral("imageEditor.layer.mergedName"), "A"), "C", "D"}));
    EXPECT_FALSE(performContextMerge(e.vm, QUuid::createUuid()));
}

} // namespace
} // namespace nilt
