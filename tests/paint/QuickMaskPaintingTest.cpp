/*
 * Checks that painting in quick mask mode edits the document's selection and leaves the layer's
 * pixels alone. Strokes and fills go in through the view model, and the result is read back as a
 * mask of one byte per canvas pixel, where 255 is selected and 0 is not, beside the status text,
 * history titles and undo stack. One test compares the overlay the view model keeps with one drawn
 * afresh from the current settings and selection. The last test calls the mask kernel directly,
 * with no view model.
 */
#include "PaintCommitsSupport.h"

#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/ImageEditorQuickMaskPainting.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::line;
using test::text;

// Quick mask mode over a 40 × 40 canvas whose left half is selected.
struct QuickMaskFixture : test::PaintFixture {
    QuickMaskFixture() : test::PaintFixture(40, 40)
    {
        fixture.editDocument([](ImageEditorDocument& d) {
            d.selection = ImageEditorSelection::fromRect({0, 0, 20, 40});
        });
        model.selectionSettings.isQuickMaskMode = true;
        model.brush.brushSize = 6;
        model.brush.hardness = 1;
        // The tests count undo steps from zero, so whatever the setup left on the stack is dropped
        // last.
        model.undoStack.clear();
    }
    // Turns the selection, whatever its form, into one byte per pixel and reads it row by row:
    // (10, 25) is byte 25 * 40 + 10 = 1010. The document must have a selection and the point must
    // lie on the canvas; neither is checked here.
    std::uint8_t maskAt(int x, int y) const
    {
        const auto mask = rasterizedMask(*model.document.get().selection, QSizeF(40, 40));
        return mask->alpha[std::size_t(y * 40 + x)];
    }
    // Taken before the constructor body runs. Copies of a QImage share their data until one side
    // writes, so this one keeps the starting pixels whatever happens to the layer later.
    const QImage layerBefore = pixels();
};

TEST(QuickMaskPainting, TheBrushHidesAndTheEraserRevealsAndTheOverlayTargetSwapsThem)
{
    QuickMaskFixture f;
    commitPaintStroke(f.model, line({10, 20}, {10, 30}), ImageEditorPaintStrokeTool::brush);
    // The hard 6-pixel tip reaches 3 pixels to either side of x = 10, so x = 4 keeps its 255.
    EXPECT_EQ(f.maskAt(10, 25), 0);
    EXPECT_EQ(f.maskAt(4, 25), 255);
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.quickMaskHide"));
    EXPECT_EQ(f.status(), text("imageEditor.status.quickMaskHidden"));

    // The right half starts at 0, so the 255 read below can only come from the eraser.
    commitPaintStroke(f.model, line({30, 5}, {30, 10}), ImageEditorPaintStrokeTool::eraser);
    EXPECT_EQ(f.maskAt(30, 8), 255);
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.quickMaskReveal"));

    f.model.selectionSettings.quickMaskOverlayTarget = ImageEditorQuickMaskOverlayTarget::selectedAreas;
    // The same brush now adds to the selection: row 32 lies far below the eraser's stroke and was
    // still 0.
    commitPaintStroke(f.model, line({30, 30}, {30, 35}), ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(f.maskAt(30, 32), 255);
    EXPECT_EQ(f.pixels(), f.layerBefore) << "the layer never takes a quick-mask stroke";
    EXPECT_EQ(f.model.undoStack.size(), 3u);
}

// However the overlay came to be (drawn again only where a stroke changed
// the mask, kept when nothing it shows changed, drawn whole after its look
// changed or an undo), it is the overlay drawn from scratch.
TEST(QuickMaskPainting, TheOverlayFollowsEveryChangeOfTheMask)
{
    QuickMaskFixture f;
    ImageEditorViewModel& vm = f.model;
    struct Step {
        const char* name;
        void (*run)(ImageEditorViewModel&);
    };
    // The steps share one view model, so their order matters: the undo and redo act on the stroke
    // just before them, and the grey foreground set by the third step stays for the strokes after
    // it.
    const Step steps[] = {
        {"a brush stroke",
         [](ImageEditorViewModel& m) {
             commitPaintStroke(m, line({10, 20}, {10, 30}), ImageEditorPaintStrokeTool::brush);
         }},
        {"an eraser stroke",
         [](ImageEditorViewModel& m) {
             commitPaintStroke(m, line({30, 5}, {30, 10}), ImageEditorPaintStrokeTool::eraser);
         }},
        {"a grey stroke",
         [](ImageEditorViewModel& m) {
             m.colors.foregroundColor = RGBAColor{0.5, 0.5, 0.5, 1};
             commitPaintStroke(m, line({25, 20}, {35, 20}), ImageEditorPaintStrokeTool::brush);
         }},
        {"another colour and opacity",
         [](ImageEditorViewModel& m) {
             m.selectionSettings.quickMaskOverlayColor = RGBAColor{0, 0.5, 1, 1};
             m.selectionSettings.quickMaskOverlayOpacity = 0.8;
             m.refreshQuickMaskOverlay();
         }},
        {"a stroke after it",
         [](ImageEditorViewModel& m) {
             commitPaintStroke(m, line({5, 5}, {15, 5}), ImageEditorPaintStrokeTool::brush);
         }},
        {"an undo", [](ImageEditorViewModel& m) { m.undo(); }},
        {"a redo", [](ImageEditorViewModel& m) { m.redo(); }},
        {"the other target and a stroke",
         [](ImageEditorViewModel& m) {
             m.selectionSettings.quickMaskOverlayTarget = ImageEditorQuickMaskOverlayTarget::selectedAreas;
             m.refreshQuickMaskOverlay();
             commitPaintStroke(m, line({30, 30}, {30, 35}), ImageEditorPaintStrokeTool::brush);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run(vm);
        const auto& settings = vm.selectionSettings;
        // Drawn from the settings and selection as the step left them, so it carries nothing over
        // from earlier overlays.
        const std::optional<PlatformImage> fresh =
            quickMaskOverlayImage(settings.quickMaskOverlayColor.get(), settings.quickMaskOverlayTarget.get(), 40, 40,
                                  settings.quickMaskOverlayOpacity.get(), *vm.document.get().selection);
        ASSERT_TRUE(fresh);
        ASSERT_TRUE(settings.quickMaskOverlayImage.get());
        EXPECT_EQ(settings.quickMaskOverlayImage.get()->bitmap, fresh->bitmap);
    }
}

TEST(QuickMaskPainting, AGreyPaintsItsLumaAsAPartialSelection)
{
    QuickMaskFixture f;
    f.model.colors.foregroundColor = RGBAColor{0.5, 0.5, 0.5, 1};
    // With equal channels the luma is the channel value: 0.5 * 255 = 127.5, which comes out as
    // 128. The stroke then runs over the unselected half, taking the mask from 0 to that tone.
    EXPECT_EQ(quickMaskTone(f.model.colors.foregroundColor.get()), 128);
    commitPaintStroke(f.model, line({30, 20}, {30, 30}), ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(f.maskAt(30, 25), 128);
    EXPECT_EQ(f.status(), text("imageEditor.status.quickMaskPaintedTone"));
}

TEST(QuickMaskPainting, DeselectingEverythingKeepsABlankRasterSelection)
{
    QuickMaskFixture f;
    fillQuickMaskWithColor(f.model, RGBAColor::black(), ImageEditorBlendMode::normal);
    const auto& selection = f.model.document.get().selection;
    ASSERT_TRUE(selection);
    // An all-zero mask still counts as a selection: it must not collapse into having none, and its
    // bounds are the whole canvas, not an empty rectangle.
    ASSERT_TRUE(selection->rasterMask);
    EXPECT_EQ(f.maskAt(5, 5), 0);
    EXPECT_EQ(selection->polygonBounds(), QRectF(0, 0, 40, 40));

    // A second black fill finds every byte at 0 already, so the single undo step is the first
    // fill's.
    fillQuickMaskWithColor(f.model, RGBAColor::black(), ImageEditorBlendMode::normal);
    EXPECT_EQ(f.status(), text("imageEditor.status.selectionUnchanged"));
    EXPECT_EQ(f.model.undoStack.size(), 1u);
}

TEST(QuickMaskPainting, RefusalsLeaveTheSelectionAlone)
{
    QuickMaskFixture f;
    const auto before = f.model.document.get().selection;
    applyQuickMaskPaintStroke(f.model, {}, 0, ImageEditorBrushEdgeStyle::antialiased, ImageEditorBlendMode::normal,
                              line({5, 5}, {6, 6}, 1));
    EXPECT_EQ(f.status(), text("imageEditor.status.operationFailed")) << "extra samples alone are no stroke";

    f.model.selectionSettings.isQuickMaskMode = false;
    fillQuickMaskWithColor(f.model, RGBAColor::white(), ImageEditorBlendMode::normal);
    EXPECT_EQ(f.status(), text("imageEditor.status.operationFailed"));
    // Outside the mode the fill above reports a failure, while paintQuickMask returns silently;
    // this marker text shows that it wrote no status.
    f.model.workspace.statusText = QStringLiteral("as it was");
    paintQuickMask(f.model, line({5, 5}, {6, 6}), true);
    EXPECT_EQ(f.status(), QStringLiteral("as it was"));
    EXPECT_EQ(f.model.document.get().selection, before);
    EXPECT_TRUE(f.model.undoStack.empty());
}

TEST(QuickMaskPainting, TheKernelRefusesMalformedMasksAndScalesTheTip)
{
    ImageEditorBrushStrokeSettings settings{.diameter = 2, .hardness = 1, .opacity = 1, .flow = 1, .spacing = 0.25};
    // A 4 × 4 mask needs 16 bytes, and this one is a byte short.
    ImageEditorSelectionMask bad{4, 4, SharedBytes(15, 0)};
    EXPECT_FALSE(
        maskApplyingBrushStroke(bad, line({1, 1}, {2, 2}), {}, settings, {4, 4}, 255, ImageEditorBlendMode::normal));
    // A mask four times finer than the space its samples are in.
    ImageEditorSelectionMask mask{40, 40, SharedBytes(1600, 0)};
    // A space of zero width gives no scale from sample positions to mask pixels, so the kernel
    // returns nothing.
    EXPECT_FALSE(
        maskApplyingBrushStroke(mask, line({1, 1}, {2, 2}), {}, settings, {0, 10}, 255, ImageEditorBlendMode::normal));
    // The scale is 40 / 10 = 4, so x = 5 falls on mask column 20 and y from 2 to 8 covers rows 8
    // to 32. The tip's radius becomes 4, reaching columns 16 to 24: 17 is inside, 10 outside.
    const auto painted =
        maskApplyingBrushStroke(mask, line({5, 2}, {5, 8}), {}, settings, {10, 10}, 255, ImageEditorBlendMode::normal);
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->alpha[20 * 40 + 20], 255);
    EXPECT_EQ(painted->alpha[20 * 40 + 17], 255) << "a 2-unit tip is 8 mask pixels wide";
    EXPECT_EQ(painted->alpha[20 * 40 + 10], 0);
}

} // namespace
} // namespace nilt
