// Flip, fit and fill of the selected layers, and the frame mapping they share.
#include "XformTestSupport.h"

#include "editor/layers/ImageEditorLayerFrameMapping.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "layers/ImageEditorLayerFlipFit.h"
#include "layers/ImageEditorLayerScaling.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::expectRect;
using test::XformFixture;

// Layers are set up with known frames and pixels, a command runs on the selection, and the
// resulting frames, pixels, status text and undo stacks are compared with values worked out by
// hand. The first two tests call the mapping functions directly. The later ones go through the
// view model, where a command returns true once it has changed the layers and false when it
// refuses or has nothing to do. Expected messages are looked up by key through this helper, so the
// checks do not depend on the language the texts load in.
QString flipFitText(const char* key) { return L10n::string(QString::fromLatin1(key)); }

TEST(LayerFrameMapping, FitOrFillCentresTheScaledBoundsOnTheTarget)
{
    struct Case {
        bool fill;
        QRectF bounds, target, expected;
    };
    // Fit takes the smaller of the two side ratios and fill the larger. For 200 x 100 on 100 x 100
    // the ratios are 0.5 and 1: fit gives 100 x 50 at y (100 - 50) / 2 = 25, fill gives 200 x 100
    // at x (100 - 200) / 2 = -50. In the third case the ratios are 4 and 8, and the origin (10,
    // 10) of the bounds has no effect. In the last they are 10 / 1 and 10 / 10, so the factor is 1
    // and the width 0.5 is raised to 1, centred at 4.5.
    const Case cases[] = {
        {false, {0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 50}},
        {true, {0, 0, 200, 100}, {0, 0, 100, 100}, {-50, 0, 200, 100}},
        {true, {10, 10, 100, 50}, {0, 0, 400, 400}, {-200, 0, 800, 400}},
        // A bounds under 1 point wide counts as 1 for the ratio, and its new
        // side never drops below 1.
        {false, {0, 0, 0.5, 10}, {0, 0, 10, 10}, {4.5, 0, 1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill ? "fill" : "fit");
        expectRect(fitOrFillRect(c.fill, c.bounds, c.target), c.expected);
    }
}

TEST(LayerFrameMapping, FramesKeepTheirShareOfTheBoxAndNeverShrinkBelowOnePoint)
{
    XformFixture f;
    ImageEditorLayer a = XformFixture::layer("A", XformFixture::pixels({"R"}), QRectF(0, 0, 100, 50));
    ImageEditorLayer b = XformFixture::layer("B", XformFixture::pixels({"B"}), QRectF(100, 50, 0.5, 50));
    f.setLayers({a, b}, {a.id, b.id});
    const std::map<QUuid, QRectF> start{{a.id, a.frame}, {b.id, b.frame}};
    // The union of both start frames. Mapping it onto 201 x 200 doubles both axes, so B goes to x
    // 10 + 100 * 2 = 210 and y 20 + 50 * 2 = 120, and its 0.5 width becomes exactly 1 without
    // being raised.
    const QRectF box(0, 0, 100.5, 100);

    const auto frames = scaledLayerFrames(f.model(), start, box, QRectF(10, 20, 201, 200));
    ASSERT_EQ(frames.size(), 2u);
    expectRect(frames.at(a.id), QRectF(10, 20, 200, 100));
    expectRect(frames.at(b.id), QRectF(210, 120, 1, 100));

    // Unchanged frames are left out: onto the same box only the sliver
    // changes, raised to 1 point. A box 0.1 wide or less maps nothing.
    const auto same = scaledLayerFrames(f.model(), start, box, box);
    ASSERT_EQ(same.size(), 1u);
    expectRect(same.at(b.id), QRectF(100, 50, 1, 50));
    EXPECT_TRUE(scaledLayerFrames(f.model(), start, QRectF(0, 0, 0.1, 100), box).empty());
    // An infinite target gives an empty map too, so no layer can receive a frame that is not
    // finite.
    EXPECT_TRUE(scaledLayerFrames(f.model(), start, box, QRectF(0, 0, qInf(), 10)).empty());
}

TEST(LayerFlip, TwoLayersSideBySideSwapPlacesAndMirrorTheirPixels)
{
    XformFixture f;
    // The two frames span (0, 0, 60, 20). Layers mirror within that shared box, not each within
    // its own frame, which is why they trade places.
    ImageEditorLayer left = XformFixture::layer("L", XformFixture::pixels({"RB", ".."}), QRectF(0, 0, 20, 20));
    ImageEditorLayer right = XformFixture::layer("R", XformFixture::pixels({"RR", ".B"}), QRectF(50, 10, 10, 10));
    f.setLayers({left, right}, {left.id, right.id});

    ASSERT_TRUE(flipSelectedLayersHorizontally(f.model()));
    // The new x is 60 - x - width: 60 - 0 - 20 = 40 for the left layer and 60 - 50 - 10 = 0 for
    // the right one. The y values stay.
    expectRect(f.find(left.id).frame, QRectF(40, 0, 20, 20));
    expectRect(f.find(right.id).frame, QRectF(0, 10, 10, 10));
    EXPECT_EQ(XformFixture::letters(f.find(left.id).image), QStringList({"BR", ".."}));
    EXPECT_EQ(XformFixture::letters(f.find(right.id).image), QStringList({"RR", "B."}));
    EXPECT_EQ(f.status(), flipFitText("imageEditor.status.layerFlipHorizontal"));

    ASSERT_TRUE(flipSelectedLayersVertically(f.model()));
    // Bounds (0, 0, 60, 20): the lower layer's 10-point frame moves up to y 0.
    expectRect(f.find(right.id).frame, QRectF(0, 0, 10, 10));
    EXPECT_EQ(XformFixture::letters(f.find(left.id).image), QStringList({"..", "BR"}));
    EXPECT_EQ(f.model().document.get().history.back().title, flipFitText("imageEditor.history.layerFlipVertical"));

    // Two flips were two steps, so it takes two undos to get both the frames and the pixels back.
    f.model().undo();
    f.model().undo();
    expectRect(f.find(right.id).frame, right.frame);
    EXPECT_EQ(XformFixture::letters(f.find(left.id).image), QStringList({"RB", ".."}));
}

TEST(LayerFlip, LinkedMasksTurnOverWithThePixelsAndUnlinkedOnesStay)
{
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    // Points are in the 2 x 2 space of the layer, so a linked path maps x to 2 - x: 0 becomes 2,
    // and 1 stays 1.
    path.pathPoints = {QPointF(0, 0), QPointF(1, 0), QPointF(1, 2)};
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "linked" : "unlinked");
        // A new fixture for each pass, so the unlinked case starts from unflipped pixels.
        XformFixture f;
        ImageEditorLayer layer = XformFixture::layer("A", XformFixture::pixels({"R.", ".."}), QRectF(0, 0, 2, 2));
        layer.setMask(XformFixture::pixels({"W.", "W."}));
        layer.vectorMask = path;
        layer.isMaskLinked = linked;
        f.setLayers({layer}, {layer.id});

        ASSERT_TRUE(flipSelectedLayersHorizontally(f.model()));
        const ImageEditorLayer& flipped = f.find(layer.id);
        EXPECT_EQ(XformFixture::letters(flipped.image), QStringList({".R", ".."}));
        // One link flag decides for both the pixel mask and the vector mask, while the image turns
        // over either way.
        EXPECT_EQ(XformFixture::letters(*flipped.mask), linked ? QStringList({".W", ".W"}) : QStringList({"W.", "W."}));
        const std::vector<QPointF> expected = linked ? std::vector<QPointF>{{2, 0}, {1, 0}, {1, 2}} : path.pathPoints;
        EXPECT_EQ(flipped.vectorMask->pathPoints, expected);
    }
}

TEST(LayerFlip, LockedTargetsAndEmptySelectionsAreRefusedWithoutAStep)
{
    XformFixture f;
    ImageEditorLayer group = ImageEditorLayer::group("G", QSizeF(400, 400));
    // The selected member is not locked itself. The lock of its group has to be enough to refuse
    // the command.
    group.isLocked = true;
    ImageEditorLayer member = XformFixture::layer("M", XformFixture::pixels({"R"}), QRectF(0, 0, 10, 10));
    member.groupID = group.id;
    f.setLayers({member, group}, {member.id});
    const std::size_t undo = f.model().undoStack.size();
    // The commands share one signature, so a function pointer can run them all through the same
    // two checks.
    for (bool (*command)(ImageEditorViewModel&) :
         {flipSelectedLayersHorizontally, fitSelectedLayersToCanvas, fillCanvasWithSelectedLayers}) {
        EXPECT_FALSE(command(f.model()));
        EXPECT_EQ(f.status(), flipFitText("imageEditor.status.layerLocked"));
    }
    f.setLayers({}, {});
    EXPECT_FALSE(flipSelectedLayersVertically(f.model()));
    // The count was taken before the loop, so this one check covers the three locked refusals and
    // the flip with nothing selected.
    EXPECT_EQ(f.model().undoStack.size(), undo);
}

// An image whose point size no bitmap may have cannot be redrawn, so the
// command fails after the selection passed every check.
ImageEditorLayer unredrawableLayer()
{
    // Only the image's point size is out of range. The frame is an ordinary 10 x 10, so checks on
    // the frame or on locks give no early refusal.
    ImageEditorLayer layer =
        XformFixture::layer("Huge", XformFixture::pixels({"R"}, QSizeF(40000, 1)), QRectF(0, 0, 10, 10));
    return layer;
}

TEST(LayerFlip, AFailedFlipOrTurnLeavesUndoAndRedoAsTheyWere)
{
    XformFixture f;
    ImageEditorLayer layer = unredrawableLayer();
    f.setLayers({layer}, {layer.id});
    // One step to undo, so there is something to redo.
    f.model().recordUndoStep();
    // The step is recorded before the edit because it has to hold the state that undo returns to.
    f.editDocument([](ImageEditorDocument& d) { d.layers.editBack().opacity = 0.5; });
    f.model().appendHistoryEntry(QStringLiteral("Opacity"));
    f.model().undo();
    const std::size_t undo = f.model().undoStack.size();
    // A redo entry is what a careless failure would lose, since starting a new step normally
    // discards redo. The test means nothing without one here.
    ASSERT_EQ(f.model().redoStack.size(), 1u);

    EXPECT_FALSE(flipSelectedLayersHorizontally(f.model()));
    EXPECT_EQ(f.status(), flipFitText("imageEditor.status.layerTransformOutOfMemory"));
    EXPECT_FALSE(rotateSelectedLayers(f.model(), 30));
    EXPECT_EQ(f.status(), flipFitText("imageEditor.status.layerTransformOutOfMemory"));
    // Both failed commands must leave the counts alone, so neither a leftover step nor a cleared
    // redo stack may remain.
    EXPECT_EQ(f.model().undoStack.size(), undo);
    EXPECT_EQ(f.model().redoStack.size(), 1u);
    EXPECT_TRUE(f.model().canRedo());
}

TEST(LayerFit, FitAndFillPlaceTheBoundsInTheCanvasOrTheSelection)
{
    XformFixture f;
    ImageEditorLayer layer = XformFixture::layer("A", XformFixture::pixels({"RB"}), QRectF(10, 10, 100, 50));
    f.setLayers({layer}, {layer.id});

    // The canvas is 400 x 400, so the ratios for 100 x 50 are 4 and 8. Fill takes 8: 800 x 400,
    // centred at x (400 - 800) / 2 = -200.
    ASSERT_TRUE(fillCanvasWithSelectedLayers(f.model()));
    expectRect(f.find(layer.id).frame, QRectF(-200, 0, 800, 400));
    EXPECT_EQ(f.status(), flipFitText("imageEditor.status.layerFillCanvas"));
    // Fit starts from the filled frame, not the first one: 800 x 400 times 0.5 is 400 x 200,
    // centred at y 100.
    ASSERT_TRUE(fitSelectedLayersToCanvas(f.model()));
    expectRect(f.find(layer.id).frame, QRectF(0, 100, 400, 200));
    EXPECT_EQ(f.model().document.get().history.back().title, flipFitText("imageEditor.history.layerFitCanvas"));

    // Already fitted: nothing to do, no history, no status.
    const std::size_t entries = f.historySize();
    // Cleared first, because the text left by the successful fit would otherwise hide whether the
    // next call sets one.
    f.model().workspace.statusText = QString();
    EXPECT_FALSE(fitSelectedLayersToCanvas(f.model()));
    EXPECT_EQ(f.historySize(), entries);
    EXPECT_EQ(f.status(), QString());

    EXPECT_FALSE(canFitSelectedLayersToSelection(f.model()));
    EXPECT_FALSE(fitSelectedLayersToSelection(f.model()));
    EXPECT_EQ(f.status(), flipFitText("imageEditor.status.noSelection"));
    // A selection 0.05 wide exists but is too thin to be a target, and is reported just like
    // having none.
    f.editDocument(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(100, 100, 0.05, 50)); });
    EXPECT_FALSE(fillSelectionWithSelectedLayers(f.model()));
    EXPECT_EQ(f.status(), flipFitText("imageEditor.status.noSelection"));

    f.editDocument(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(100, 100, 50, 50)); });
    EXPECT_TRUE(canFitSelectedLayersToSelection(f.model()));
    ASSERT_TRUE(fitSelectedLayersToSelection(f.model()));
    // From 400 x 200 the factor is 50 / 400 = 0.125, giving 50 x 25, and y is 100 + (50 - 25) / 2
    // = 112.5.
    expectRect(f.find(layer.id).frame, QRectF(100, 112.5, 50, 25));
    EXPECT_EQ(f.status(), flipFitText("imageEditor.status.layerFitSelection"));
}

TEST(LayerFit, AFillBeyondTheImageLimitsIsRefusedBeforeAnythingIsDrawn)
{
    XformFixture f;
    ImageEditorLayer sliver = XformFixture::layer("A", XformFixture::pixels({"R"}), QRectF(0, 0, 1, 400));
    sliver.setMask(XformFixture::pixels({"W"}));
    sliver.isMaskLinked = false;
    f.setLayers({sliver}, {sliver.id});
    const std::size_t undo = f.model().undoStack.size();
    // 400 times wider: 160,000 points, far beyond a bitmap's side.
    f.editDocument([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 400, 1)); });
    // The ratios are 400 / 1 and 1 / 400. Fill takes 400, which would turn the 1 x 400 frame into
    // 400 x 160,000.
    EXPECT_FALSE(fillSelectionWithSelectedLayers(f.model()));
    EXPECT_EQ(f.status(), flipFitText("imageEditor.status.layerFitTooLarge"));
    EXPECT_EQ(f.model().undoStack.size(), undo);
    expectRect(f.find(sliver.id).frame, sliver.frame);
}

TEST(LayerFit, TheTargetMustBeMoreThanATenthOfAPoint)
{
    XformFixture f;
    ImageEditorLayer layer = XformFixture::layer("A", XformFixture::pixels({"R"}), QRectF(0, 0, 10, 10));
    f.setLayers({layer}, {layer.id});
    // A width of exactly 0.1 is still refused, so the limit itself is excluded. The refusal sets
    // its own status instead of either text passed in.
    EXPECT_FALSE(fitSelectedLayers(f.model(), false, QStringLiteral("h"), QStringLiteral("s"), QRectF(0, 0, 0.1, 50)));
    EXPECT_EQ(f.status(), flipFitText("imageEditor.status.layerFitAreaTooSmall"));
}

TEST(LayerScale, ATinyFactorLeavesOnePointAndAHugeOneIsRefused)
{
    XformFixture f;
    ImageEditorLayer layer = XformFixture::layer("A", XformFixture::pixels({"R"}), QRectF(0, 0, 500, 100));
    f.setLayers({layer}, {layer.id});
    const std::size_t undo = f.model().undoStack.size();
    // The refused call comes first and must leave the frame at 500 x 100, or the numbers of the
    // next call would not hold.
    EXPECT_FALSE(scaleSelectedLayers(f.model(), 1e5));
    EXPECT_EQ(f.status(), flipFitText("imageEditor.status.layerFitTooLarge"));
    EXPECT_EQ(f.model().undoStack.size(), undo);

    ASSERT_TRUE(scaleSelectedLayers(f.model(), 0.001));
    // The factor gives 0.5 x 0.1, and both sides are raised to 1. The centre (250, 50) stays
    // fixed, so the origin is (249.5, 49.5).
    expectRect(f.find(layer.id).frame, QRectF(249.5, 49.5, 1, 1));
    EXPECT_EQ(f.model().document.get().history.back().title, flipFitText("imageEditor.history.layerScale"));
}

} // namespace
} // namespace nilt
