// Vector masks from the selection, their flags, loading, copying, applying
// and rasterizing.
#include "MasksFixture.h"

#include "platform/L10n.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "layers/masks/ImageEditorPathMasks.h"
#include "layers/masks/ImageEditorVectorMaskOperations.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace VectorMaskOps = ImageEditorVectorMaskOperations;
using test::MasksFixture;

// Commands report success and failure through this one text, so read it before the next command
// replaces it.
QString vectorMaskOperationsStatus(const ImageEditorViewModel& vm) { return vm.workspace.statusText.get(); }
// Expected texts are looked up by key, which keeps the checks independent of the wording.
QString vectorMaskOperationsText(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// Two layers with pixels on a 16 x 16 canvas, both selected, and a square
// selection over the top-left quarter.
struct VectorFixture : MasksFixture {
    VectorFixture() : MasksFixture(QSizeF(16, 16))
    {
        add("a", QSizeF(16, 16), {}, Qt::red);
        add("b", QSizeF(16, 16), {}, Qt::blue);
        select({"a", "b"}, "a");
        // The square covers pixels 0 to 7 both ways. The tests below sample (2, 2) as a point
        // inside it and (12, 12) as one outside.
        edit([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 8, 8)); });
    }
};

TEST(VectorMasks, FromTheSelectionThenFlagsAndDeleteAsUndoSteps)
{
    VectorFixture f;
    VectorMaskOps::addVectorMasksFromSelection(f.vm);
    // A single call gives a mask to both selected layers, hence the 2 in the status.
    ASSERT_TRUE(f["a"].vectorMask && f["b"].vectorMask);
    EXPECT_EQ(vectorMaskOperationsStatus(f.vm),
              L10n::format(QStringLiteral("imageEditor.status.vectorMaskFromSelectionSelected"), 2));
    // Again: every target has one already.
    VectorMaskOps::addVectorMasksFromSelection(f.vm);
    EXPECT_EQ(vectorMaskOperationsStatus(f.vm),
              vectorMaskOperationsText("imageEditor.status.vectorMaskFromSelectionFailed"));

    // The layers start with opposite flags. A command that set one common value would leave them
    // equal, while flipping each one swaps them.
    f.change("b", [](ImageEditorLayer& l) { l.isVectorMaskInverted = true; });
    VectorMaskOps::invertVectorMasks(f.vm); // each flips on its own
    EXPECT_TRUE(f["a"].isVectorMaskInverted);
    EXPECT_FALSE(f["b"].isVectorMaskInverted);

    // Leaves one mask enabled and one disabled before the toggle; flipping each by itself would
    // switch b on again and count two changes.
    f.change("b", [](ImageEditorLayer& l) { l.isVectorMaskEnabled = false; });
    VectorMaskOps::toggleVectorMasksEnabled(f.vm); // mixed: all off, one changed
    EXPECT_FALSE(f["a"].isVectorMaskEnabled);
    EXPECT_EQ(vectorMaskOperationsStatus(f.vm),
              L10n::format(QStringLiteral("imageEditor.status.vectorMaskDisabledSelected"), 1));

    VectorMaskOps::deleteVectorMasks(f.vm);
    EXPECT_FALSE(f["a"].vectorMask);
    // The mask of this layer was disabled and inverted when it was deleted. Both flags return to
    // their defaults, so a later mask does not inherit them.
    EXPECT_TRUE(f["a"].isVectorMaskEnabled);
    EXPECT_FALSE(f["a"].isVectorMaskInverted);
    f.vm.undo();
    EXPECT_TRUE(f["a"].vectorMask);
}

TEST(VectorMasks, LoadingApplyingAndRasterizingFollowThePath)
{
    VectorFixture f;
    VectorMaskOps::addVectorMasksFromSelection(f.vm);
    // Without a selection in the document, the one checked below has to come from the path of the
    // vector mask.
    f.edit([](ImageEditorDocument& d) { d.selection.reset(); });
    ASSERT_TRUE(VectorMaskOps::loadVectorMaskAsSelection(f.vm, f.id("a"), ImageEditorSelectionMode::replace));
    // Refers into the current document, so it is read before the next command changes that
    // document.
    const std::optional<ImageEditorSelection>& loaded = f.vm.document.get().selection;
    ASSERT_TRUE(loaded && loaded->rasterMask);
    // The mask stores one byte per pixel, row after row, so (x, y) is at y * 16 + x. Index 34 is
    // (2, 2) inside the square and index 204 is (12, 12) outside it.
    EXPECT_EQ(loaded->rasterMask->alpha[2 * 16 + 2], 255);
    EXPECT_EQ(loaded->rasterMask->alpha[12 * 16 + 12], 0);

    // Turns the path into a raster mask: the vector mask goes away, the coverage stays the same
    // and mask editing begins.
    VectorMaskOps::rasterizeVectorMasks(f.vm);
    ASSERT_TRUE(f["a"].mask);
    EXPECT_FALSE(f["a"].vectorMask);
    EXPECT_EQ(qAlpha(f["a"].mask->bitmap.pixel(2, 2)), 255);
    EXPECT_EQ(qAlpha(f["a"].mask->bitmap.pixel(12, 12)), 0);
    EXPECT_TRUE(f.vm.readouts.isEditingLayerMask.get());
    // Brings the vector masks back, which the apply step below needs.
    f.vm.undo();

    VectorMaskOps::applyVectorMasks(f.vm);
    EXPECT_FALSE(f["a"].vectorMask);
    // Applying cuts the pixels of the layer itself: outside the path they become clear, inside
    // they keep their opaque red.
    EXPECT_EQ(qAlpha(f["a"].image.bitmap.pixel(12, 12)), 0);
    EXPECT_EQ(f["a"].image.bitmap.pixel(2, 2), qRgb(255, 0, 0));
}

// Raster and vector masks are applied and loaded by one path: each cuts
// the pixels by the layer's post-filter cutout too, and each names its own
// failure and success.
TEST(VectorMasks, ApplyingAndLoadingMatchTheRasterMasks)
{
    VectorFixture f;
    VectorMaskOps::addVectorMasksFromSelection(f.vm);
    QImage cutout(16, 16, workingFormat);
    cutout.fill(Qt::white);
    // The cutout keeps rows 0 to 3 and clears everything from row 4 down. On a it meets the 8 by 8
    // path, which leaves columns 0 to 7 of those rows; on b, whose raster mask hides nothing, the
    // rows survive in full width.
    for (int y = 4; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            cutout.setPixelColor(x, y, Qt::transparent);
    }
    for (const char* name : {"a", "b"})
        f.change(name, [&](ImageEditorLayer& l) { l.postFilterCutoutMask = PlatformImage(cutout); });
    // Swaps the vector mask of b for a raster mask, so that the two layers go through different
    // commands and can be compared at the end.
    f.change("b", [](ImageEditorLayer& l) {
        l.vectorMask.reset();
        l.setMask(test::coverageImage(16, 16, 255));
    });

    f.select({"b"}, "b");
    ASSERT_TRUE(
        ImageEditorLayerMaskOperations::loadLayerMaskAsSelection(f.vm, f.id("b"), ImageEditorSelectionMode::replace));
    EXPECT_EQ(vectorMaskOperationsStatus(f.vm), vectorMaskOperationsText("imageEditor.status.layerMaskSelection"));
    // At this point a has only a vector mask and b only a raster mask. Each loader has to refuse
    // the layer with the other kind and report that with its own text.
    EXPECT_FALSE(
        ImageEditorLayerMaskOperations::loadLayerMaskAsSelection(f.vm, f.id("a"), ImageEditorSelectionMode::replace));
    EXPECT_EQ(vectorMaskOperationsStatus(f.vm),
              vectorMaskOperationsText("imageEditor.status.layerMaskSelectionFailed"));
    EXPECT_FALSE(VectorMaskOps::loadVectorMaskAsSelection(f.vm, f.id("b"), ImageEditorSelectionMode::replace));
    EXPECT_EQ(vectorMaskOperationsStatus(f.vm),
              vectorMaskOperationsText("imageEditor.status.vectorMaskSelectionFailed"));

    // Applying a raster mask ends mask editing; applying a vector mask keeps
    // it on a layer that still has a raster mask.
    f.vm.readouts.isEditingLayerMask = true;
    applyLayerMasks(f.vm);
    EXPECT_FALSE(f.vm.readouts.isEditingLayerMask.get());
    // Puts a raster mask beside the vector mask of a, so there is still a mask to edit once the
    // vector mask has been applied.
    f.change("a", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(16, 16, 255)); });
    f.select({"a"}, "a");
    f.vm.readouts.isEditingLayerMask = true;
    VectorMaskOps::applyVectorMasks(f.vm);
    EXPECT_TRUE(f.vm.readouts.isEditingLayerMask.get());
    EXPECT_TRUE(f["a"].mask);
    EXPECT_FALSE(f["b"].mask);
    for (const auto& [name, color] : {std::pair("a", qRgb(255, 0, 0)), std::pair("b", qRgb(0, 0, 255))}) {
        const ImageEditorLayer& layer = f[name];
        EXPECT_FALSE(layer.vectorMask || layer.postFilterCutoutMask) << name;
        EXPECT_EQ(layer.image.bitmap.pixel(2, 2), color) << name;
        // (2, 6) lies inside the square path but below row 3, so only the cutout can have cleared
        // it.
        EXPECT_EQ(qAlpha(layer.image.bitmap.pixel(2, 6)), 0) << name;
    }
    // (12, 2) is in the rows the cutout keeps but to the right of the path. It therefore survives
    // on b and is cleared on a.
    EXPECT_EQ(f["b"].image.bitmap.pixel(12, 2), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(f["a"].image.bitmap.pixel(12, 2)), 0);
}

TEST(VectorMasks, CopyToSelectedScalesAndThenReportsUnchanged)
{
    MasksFixture f(QSizeF(40, 40));
    f.add("src", QSizeF(10, 10));
    f.add("dst", QSizeF(20, 40));
    // The active layer is the source of the copy and the other selected layers are its targets.
    f.select({"src", "dst"}, "src");
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.isPathClosed = true;
    content.pathPoints = {QPointF(0, 0), QPointF(10, 0), QPointF(0, 10)};
    f.change("src", [&](ImageEditorLayer& l) { l.vectorMask = content; });
    VectorMaskOps::copyVectorMaskToSelectedLayers(f.vm);
    ASSERT_TRUE(f["dst"].vectorMask);
    // Points scale with the layer size, from 10 by 10 to 20 by 40: x doubles and y is multiplied
    // by 4. So (10, 0) becomes (20, 0) and (0, 10) becomes (0, 40).
    EXPECT_EQ(f["dst"].vectorMask->pathPoints[1], QPointF(20, 0));
    EXPECT_EQ(f["dst"].vectorMask->pathPoints[2], QPointF(0, 40));
    // Counts changed targets only, so the source does not add to the number although it is
    // selected.
    EXPECT_EQ(vectorMaskOperationsStatus(f.vm), L10n::format(QStringLiteral("imageEditor.status.vectorMaskCopied"), 1));
    // The target already holds the scaled path, so a second copy has nothing to change and says so
    // instead of counting a layer.
    VectorMaskOps::copyVectorMaskToSelectedLayers(f.vm);
    EXPECT_EQ(vectorMaskOperationsStatus(f.vm), vectorMaskOperationsText("imageEditor.status.vectorMaskCopyUnchanged"));
}

// A closed square path above a pixel layer; both commands mask the layer
// below with it, and refuse an open path with their own status.
TEST(PathMasks, APathMasksTheLayerBelowAsAVectorOrALayerMask)
{
    const auto squarePath = [](bool closed) {
        ImageEditorShapeContent content;
        content.kind = ImageEditorShapeKind::path;
        content.isPathClosed = closed;
        for (QPointF p : {QPointF(2, 2), QPointF(10, 2), QPointF(10, 10), QPointF(2, 10)})
            content.pathAnchors.push_back({p, std::nullopt, std::nullopt});
        return ImageEditorLayer::shape(QStringLiteral("path"), content, QRectF(0, 0, 16, 16));
    };
    const struct {
        const char* what;
        void (*make)(ImageEditorViewModel&);
        const char* failure;
        // Whether a successful command leaves the path layer in place. Making a vector mask
        // removes it, so one layer remains; making a layer mask keeps it, so there are two.
        bool pathLayerStays;
    } commands[] = {
        {"vector mask", makeVectorMaskFromPath, "imageEditor.status.pathVectorMaskFailed", false},
        {"layer mask", makeLayerMaskFromPath, "imageEditor.status.pathLayerMaskFailed", true},
    };
    for (const auto& c : commands) {
        for (const bool closed : {true, false}) {
            // Every combination starts from a new document, since a command that succeeds changes
            // the layers.
            MasksFixture f(QSizeF(16, 16));
            f.add("a");
            ImageEditorLayer path = squarePath(closed);
            // The path layer is made outside the fixture, so it takes over the id for its name
            // here; otherwise select() would point at no layer.
            path.id = f.id("path");
            f.edit([&](ImageEditorDocument& d) { d.layers.push_back(path); });
            f.select({"path"}, "path");
            c.make(f.vm);
            // An open path is refused before anything changes: the status names the command's own
            // failure and both layers are still there.
            if (!closed) {
                EXPECT_EQ(vectorMaskOperationsStatus(f.vm), vectorMaskOperationsText(c.failure)) << c.what;
                EXPECT_EQ(f.vm.document.get().layers.size(), 2u) << c.what;
                continue;
            }
            EXPECT_TRUE(c.pathLayerStays ? f["a"].mask.has_value() : f["a"].vectorMask.has_value()) << c.what;
            EXPECT_EQ(f.vm.document.get().layers.size(), c.pathLayerStays ? 2u : 1u) << c.what;
        }
    }
}

TEST(VectorMaskContextActions, AvailabilityFollowsTheContextLayers)
{
    VectorFixture f;
    using V = ImageEditorVectorMaskContextAction;
    // While no layer has a vector mask, one can be created but there is nothing to toggle.
    EXPECT_TRUE(canPerformVectorMaskContextAction(f.vm, f.id("a"), V::createFromSelection));
    EXPECT_FALSE(canPerformVectorMaskContextAction(f.vm, f.id("a"), V::toggleEnabled));
    ASSERT_TRUE(performVectorMaskContextAction(f.vm, f.id("a"), V::createFromSelection));
    // The action was started on a, but b is selected too and received a mask as well, so
    // rasterizing is now offered there.
    EXPECT_TRUE(canPerformVectorMaskContextAction(f.vm, f.id("b"), V::rasterize));
    EXPECT_FALSE(canPerformVectorMaskContextAction(f.vm, f.id("b"), V::editPath));
    // The text form is not always the enumerator's name: deleteMask is written as delete.
    EXPECT_EQ(toString(V::deleteMask), QStringLiteral("delete"));
}

} // namespace
} // namespace nilt
