/*
 * Drives brush, eraser and gradient commits straight on a model, without a window, and checks what
 * they do to a layer mask, a smart filter's mask or the layer's own pixels. The readouts choose
 * the target: isEditingLayerMask or editingSmartFilterMaskID has to be set before the commit, and
 * a refused target shows up as a status text and a cleared readout. Results are read back from the
 * document, the last history title, the status and the size of the undo stack. The fixture's setup
 * edits must therefore stay out of the undo stack, or the step counts no longer describe the
 * strokes.
 */
#include "PaintCommitsSupport.h"

#include "document/ImageEditorSelection.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "paint/ImageEditorGradientDrag.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::line;
using test::text;

// Point size and pixel size are equal here, so one mask pixel covers one canvas point. A new
// QImage holds undefined pixels, which is why it is filled before use; opaque white reads as alpha
// 255, fully revealed.
PlatformImage whiteMask(int width, int height)
{
    QImage bitmap(width, height, workingFormat);
    bitmap.fill(Qt::white);
    return PlatformImage(QSizeF(width, height), bitmap);
}

// The selected 40 × 40 layer carries a fully revealing mask being edited.
struct LayerMaskFixture : test::PaintFixture {
    // With size 6 and hardness 1, a vertical stroke at x = 20 covers about columns 17 to 23. The
    // tests rely on this when they expect x = 5 or x = 10 to be untouched.
    LayerMaskFixture() : test::PaintFixture(40, 40)
    {
        edit([](ImageEditorLayer& layer) { layer.mask = whiteMask(40, 40); });
        model.readouts.isEditingLayerMask = true;
        model.brush.brushSize = 6;
        model.brush.hardness = 1;
        model.colors.foregroundColor = RGBAColor{1, 1, 1, 1}; // the colours play no part
    }
    // Coverage is the alpha: 255 reveals and 0 hides. The mask is dereferenced unchecked, so don't
    // call this once a test has reset the mask.
    int maskAt(int x, int y) const { return model.document.get().layers.back().mask->bitmap.pixelColor(x, y).alpha(); }
};

// The eraser's stroke is shorter than the brush's (y 15 to 25 inside 5 to 35) and goes over its
// middle, so (20, 20) goes from 255 to 0 and back to 255. Two strokes have to leave exactly two
// undo steps.
TEST(MaskPainting, TheBrushHidesAndTheEraserRevealsOnTheLayerMaskOnly)
{
    LayerMaskFixture f;
    const QImage pixels = f.pixels();
    commitPaintStroke(f.model, line({20, 5}, {20, 35}), ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(f.maskAt(20, 20), 0);
    EXPECT_EQ(f.maskAt(5, 20), 255);
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.layerMaskHide"));

    commitPaintStroke(f.model, line({20, 15}, {20, 25}), ImageEditorPaintStrokeTool::eraser);
    EXPECT_EQ(f.maskAt(20, 20), 255);
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.layerMaskReveal"));
    EXPECT_EQ(f.pixels(), pixels);
    EXPECT_EQ(f.model.undoStack.size(), 2u);
}

// A stroke on a plain grey mask without a selection is written where it
// reaches; the same stroke through a selection of the whole canvas takes
// the path that makes the whole mask again. Both give the same bytes, and
// undo gives back the mask as it was. A mask whose pixels are not plain
// grey is made again whole by both.
TEST(MaskPainting, AStrokeWrittenWhereItReachesGivesTheWholeMasksBytes)
{
    // The defaults describe a hard brush of 6 in normal mode on an unmoved layer with a plain
    // mask, so a row names only what differs.
    struct Case {
        const char* name;
        ImageEditorPaintStrokeTool tool;
        std::vector<QPointF> points;
        double hardness = 1;
        int size = 6;
        ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
        QPointF layerAt{0, 0};
        bool plain = true;
        // The mask's point size, when not its pixels'.
        QSizeF maskPoints{};
    };
    // The row over the edges runs from x = -4 to 44 with a radius of 5.5 around y = 38 to 39, so
    // its reach has to be clipped at the left, right and bottom of the 40 × 40 mask.
    const Case cases[] = {
        {"hard brush", ImageEditorPaintStrokeTool::brush, {{20, 5}, {20, 35}}},
        {"soft wide brush", ImageEditorPaintStrokeTool::brush, {{5, 8}, {33, 30}}, 0.2, 17},
        {"eraser after a brush", ImageEditorPaintStrokeTool::eraser, {{20, 15}, {20, 25}}},
        {"over the edges", ImageEditorPaintStrokeTool::brush, {{-4, 38}, {44, 39}}, 0.5, 11},
        {"dissolve", ImageEditorPaintStrokeTool::brush, {{10, 10}, {30, 12}}, 0.4, 9, ImageEditorBlendMode::dissolve},
        {"a layer moved",
         ImageEditorPaintStrokeTool::brush,
         {{20, 20}, {28, 31}},
         0.6,
         7,
         ImageEditorBlendMode::normal,
         {6.5, -3}},
        {"a mask not plain grey",
         ImageEditorPaintStrokeTool::brush,
         {{20, 5}, {20, 35}},
         1,
         6,
         ImageEditorBlendMode::normal,
         {0, 0},
         false},
        {"a mask a fraction of a point larger than its pixels, as a turn leaves it",
         ImageEditorPaintStrokeTool::brush,
         {{6, 5}, {31, 36}},
         0.5,
         9,
         ImageEditorBlendMode::normal,
         {0, 0},
         true,
         {40.3, 40.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage painted[2];
        // Path 0 paints without a selection and path 1 with one over the whole canvas. A new
        // fixture for each gives both the same starting document.
        for (int path = 0; path < 2; ++path) {
            LayerMaskFixture f;
            f.edit([&](ImageEditorLayer& layer) {
                layer.frame.moveTopLeft(c.layerAt);
                // A default QSizeF is -1 × -1 and so counts as empty, which leaves the mask's size
                // as whiteMask made it.
                if (!c.maskPoints.isEmpty())
                    layer.mask->size = c.maskPoints;
                // One pixel whose colour (200) differs from its alpha (255) is enough to make the
                // mask not plain. It lies at (3, 3), far from the stroke's columns 17 to 23, so
                // the choice of path has to depend on the whole mask and not just on the part
                // painted.
                if (!c.plain) {
                    QImage bitmap = layer.mask->bitmap;
                    bitmap.setPixelColor(3, 3, QColor(200, 200, 200, 255));
                    layer.mask->bitmap = bitmap;
                }
            });
            if (path == 1)
                f.fixture.editDocument([](ImageEditorDocument& d) {
                    d.selection = ImageEditorSelection::fromRect({0, 0, 40, 40});
                });
            f.model.brush.brushSize = c.size;
            f.model.brush.hardness = c.hardness;
            f.model.brush.paintBlendMode = c.mode;
            // Taken after the setup edits and before the first stroke, because this is the state
            // the undo loop below has to come back to. The deep copy shares no buffer with the
            // mask being painted.
            const QImage before = f.model.document.get().layers.back().mask->bitmap.copy();
            // An eraser has nothing to reveal on a white mask, and the check that the mask changed
            // would fail. This stroke passes through (20, 20), where the eraser's line crosses it.
            if (c.tool == ImageEditorPaintStrokeTool::eraser)
                commitPaintStroke(f.model, line({16, 12}, {24, 28}), ImageEditorPaintStrokeTool::brush);
            std::vector<ImageEditorBrushStrokeSample> samples;
            for (const QPointF& point : c.points)
                samples.push_back({point, std::nullopt, std::nullopt});
            commitPaintStroke(f.model, samples, c.tool);
            painted[path] = f.model.document.get().layers.back().mask->bitmap.copy();
            EXPECT_NE(painted[path], before);
            // Undoes all there is, one step or the eraser row's two. It ends at the copied mask
            // only as long as the setup edits record no undo steps.
            while (f.model.canUndo())
                f.model.undo();
            EXPECT_EQ(f.model.document.get().layers.back().mask->bitmap, before);
        }
        EXPECT_EQ(painted[0], painted[1]);
    }
}

// A layer masked pixel by pixel shows a stroke on its mask where the
// stroke reached: the composite is mended there, not made again whole.
TEST(MaskPainting, AStrokeOnAPlainMaskRecompositesOnlyWhereItReached)
{
    LayerMaskFixture f;
    f.edit([](ImageEditorLayer& layer) {
        QImage red(layer.image.bitmap.size(), workingFormat);
        red.fill(Qt::red);
        layer.image.bitmap = red;
    });
    // Builds the composite before the counters are read. The stroke then has something cached to
    // mend, and this first whole composite isn't counted against it.
    ASSERT_TRUE(f.model.currentImage().hasBitmap());
    const std::int64_t wholes = wholeCanvasCompositesMade();
    const std::int64_t regionPixels = inPlaceRegionPixelsMade();
    commitPaintStroke(f.model, line({20, 5}, {20, 35}), ImageEditorPaintStrokeTool::brush);
    // Checked before currentImage() is asked again, since that call could hide a dropped cache by
    // making a new one.
    ASSERT_TRUE(f.model.cachedCurrentImage.has_value()) << "the composite was dropped";
    const QImage shown = toWorkingFormat(f.model.currentImage().bitmap);
    EXPECT_EQ(wholeCanvasCompositesMade(), wholes);
    const std::int64_t mended = inPlaceRegionPixelsMade() - regionPixels;
    EXPECT_GT(mended, 0);
    // The limit is 400 of 1600 pixels. The stroke itself spans about 6 × 36 = 216, which leaves
    // some margin around it but rules out mending the whole canvas.
    EXPECT_LT(mended, 40 * 40 / 4);
    // The mended composite must equal one rendered from the document. QImage equality also looks
    // at the format, so both sides are converted, and the counters were read earlier so that this
    // render can't disturb them.
    EXPECT_EQ(shown, toWorkingFormat(renderedImage(f.model.document.get()).bitmap));
    EXPECT_EQ(shown.pixelColor(5, 20), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(20, 20), QColor(Qt::red));
}

TEST(MaskPainting, PixelLocksDoNotStopLayerMaskPaintButAFullLockAndAMissingMaskDo)
{
    LayerMaskFixture f;
    f.edit([](ImageEditorLayer& layer) { layer.locksPixels = true; });
    commitPaintStroke(f.model, line({20, 5}, {20, 35}), ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(f.maskAt(20, 20), 0);

    f.edit([](ImageEditorLayer& layer) { layer.isLocked = true; });
    // Painted at x = 10 because the first stroke already hid columns 17 to 23; only a column still
    // at 255 can show that the lock held.
    commitPaintStroke(f.model, line({10, 5}, {10, 35}), ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(f.status(), text("imageEditor.status.layerMaskPaintLocked"));
    EXPECT_EQ(f.maskAt(10, 20), 255);

    f.edit([](ImageEditorLayer& layer) {
        layer.isLocked = false;
        layer.mask.reset();
    });
    commitPaintStroke(f.model, line({10, 5}, {10, 35}), ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(f.status(), text("imageEditor.status.noLayerMask"));
    EXPECT_FALSE(f.model.readouts.isEditingLayerMask.get());
    // The first stroke did land, so an empty stack here depends on f.edit leaving no earlier undo
    // steps behind.
    EXPECT_TRUE(f.model.undoStack.empty());
}

TEST(MaskPainting, AStrokeOutsideTheSelectionLeavesTheMaskAsItWas)
{
    // The stroke covers about columns 27 to 33 while the selection ends at 10, so nothing it
    // paints is selected.
    LayerMaskFixture f;
    f.fixture.editDocument([](ImageEditorDocument& d) {
        d.selection = ImageEditorSelection::fromRect({0, 0, 10, 10});
    });
    commitPaintStroke(f.model, line({30, 20}, {30, 35}), ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(f.status(), text("imageEditor.status.selectionUnchanged"));
    EXPECT_EQ(f.maskAt(30, 30), 255);
}

TEST(MaskPainting, SmartFilterMasksTakePaintOnlyWhenTheyFitTheLayer)
{
    test::PaintFixture f(20, 20);
    const QUuid id = QUuid::createUuid();
    const auto setFilter = [&](bool backdrop, qint64 size) {
        f.edit([&](ImageEditorLayer& layer) {
            ImageEditorSmartFilter filter;
            filter.id = id;
            filter.appliesToBackdrop = backdrop;
            filter.mask = ImageEditorSelectionMask{size, size, SharedBytes(std::size_t(size * size), 255)};
            layer.smartFilters = {filter};
        });
        // Set again on each call, because a refused stroke clears it and the next one would no
        // longer aim at the filter's mask.
        f.model.readouts.editingSmartFilterMaskID = id;
    };
    f.model.brush.brushSize = 4;
    f.model.brush.hardness = 1;

    setFilter(false, 20);
    commitPaintStroke(f.model, line({10, 2}, {10, 18}), ImageEditorPaintStrokeTool::brush);
    // Returns a copy on each call, so it reads the document as it is then. The bytes go row by
    // row: 10 * 20 + 10 is (10, 10) under the stroke, and 10 * 20 + 2 is (2, 10) beside it.
    const auto& mask = [&] { return *f.model.document.get().layers.back().smartFilters.front().mask; };
    EXPECT_EQ(mask().alpha[10 * 20 + 10], 0);
    EXPECT_EQ(mask().alpha[10 * 20 + 2], 255);
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.smartFilterMaskPaint"));

    // Each pair breaks one condition alone: a mask of the right size on a filter that applies to
    // the backdrop, then an ordinary filter with a 10 × 10 mask on a 20 × 20 layer.
    for (const auto& [backdrop, size] : {std::pair{true, qint64(20)}, {false, qint64(10)}}) {
        setFilter(backdrop, size);
        // Counted after setFilter, whose edit may itself change the stack, so that only the
        // refused stroke is measured.
        const std::size_t steps = f.model.undoStack.size();
        commitPaintStroke(f.model, line({5, 2}, {5, 18}), ImageEditorPaintStrokeTool::brush);
        EXPECT_EQ(f.status(), text("imageEditor.status.operationFailed"));
        EXPECT_FALSE(f.model.readouts.editingSmartFilterMaskID.get()) << "the editing ends";
        EXPECT_EQ(f.model.undoStack.size(), steps);
    }
}

// The stroke at x = 5 lies outside the group's frame, which starts at 20. It can reach mask pixel
// (5, 8) only if canvas points are mapped to the mask without regard to that frame.
TEST(MaskPainting, AGroupsMaskLiesOverTheWholeCanvas)
{
    test::PaintFixture f(40, 40);
    f.edit([](ImageEditorLayer& layer) {
        layer.kind = ImageEditorLayerKind::Group{};
        layer.frame = QRectF(20, 20, 10, 10);
        layer.mask = whiteMask(40, 40);
    });
    f.model.readouts.isEditingLayerMask = true;
    f.model.brush.brushSize = 4;
    f.model.brush.hardness = 1;
    commitPaintStroke(f.model, line({5, 2}, {5, 12}), ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(f.model.document.get().layers.back().mask->bitmap.pixelColor(5, 8).alpha(), 0);
}

// The drag runs from x = 10 to 30, so x = 20 is halfway and gets about 255 × 0.5 = 128. Before the
// start the mask stays 255 and past the end it is 0.
TEST(GradientDrag, WhileTheMaskIsEditedItFadesTheMaskFromWhiteToClearAndLeavesThePixels)
{
    LayerMaskFixture f;
    const QImage pixels = f.pixels();
    applyGradientDrag(f.model, {10, 20}, {30, 20});
    EXPECT_EQ(f.maskAt(2, 20), 255);
    EXPECT_EQ(f.maskAt(38, 20), 0);
    EXPECT_NEAR(f.maskAt(20, 20), 128, 8);
    EXPECT_EQ(f.pixels(), pixels);
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.layerMaskGradient"));
    EXPECT_EQ(f.status(), text("imageEditor.status.gradientApplied"));

    f.edit([](ImageEditorLayer& layer) { layer.mask.reset(); });
    applyGradientDrag(f.model, {10, 20}, {30, 20});
    EXPECT_EQ(f.status(), text("imageEditor.status.noLayerMask"));
    EXPECT_FALSE(f.model.readouts.isEditingLayerMask.get());
    EXPECT_TRUE(f.model.undoStack.empty());
}

// At x = 25 the drag is three quarters done, so the alpha is about 255 × 0.25 = 64. At x = 15 the
// gradient would give about 191, but that column is unselected and keeps 255.
TEST(GradientDrag, OnTheMaskItStaysInsideTheSelection)
{
    LayerMaskFixture f;
    f.fixture.editDocument([](ImageEditorDocument& d) {
        d.selection = ImageEditorSelection::fromRect({20, 0, 20, 40});
    });
    applyGradientDrag(f.model, {10, 20}, {30, 20});
    EXPECT_EQ(f.maskAt(15, 20), 255) << "outside the selection";
    EXPECT_NEAR(f.maskAt(25, 20), 64, 8);
    EXPECT_EQ(f.maskAt(38, 20), 0);
    EXPECT_EQ(f.model.undoStack.size(), 1u);

    // Where the selection lies, the gradient is as white as the mask was.
    f.fixture.editDocument([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect({0, 0, 8, 40}); });
    // Columns 0 to 7 lie before the start at 10, so white falls on white and the stack keeps just
    // the first drag's step.
    applyGradientDrag(f.model, {10, 20}, {30, 20});
    EXPECT_EQ(f.status(), text("imageEditor.status.gradientUnchanged"));
    EXPECT_EQ(f.model.undoStack.size(), 1u);
}

TEST(GradientDrag, ADragThatChangesNoPixelRecordsNothing)
{
    struct Case {
        const char* name;
        double opacity;
        QPointF to;
        const char* status;
        bool records;
    };
    // The shortest drag that counts is one pixel: from x = 10, a drag to 10.99 is 0.99 long and
    // refused, while one to 11 is applied.
    const Case cases[] = {
        {"applied", 1, {30, 20}, "imageEditor.status.gradientApplied", true},
        {"opacity 0", 0, {30, 20}, "imageEditor.status.gradientUnchanged", false},
        {"shorter than a pixel", 1, {10.99, 20}, "imageEditor.status.gradientUnchanged", false},
        {"exactly a pixel", 1, {11, 20}, "imageEditor.status.gradientApplied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row starts with an empty undo stack, so the count is 1 or 0
        // whatever the rows before did.
        test::PaintFixture f(40, 40);
        f.model.colors.foregroundColor = RGBAColor{1, 0, 0, 1};
        f.model.colors.backgroundColor = RGBAColor{0, 0, 1, 1};
        f.model.brush.opacity = c.opacity;
        const std::size_t entries = f.historyCount();
        applyGradientDrag(f.model, {10, 20}, c.to);
        EXPECT_EQ(f.status(), text(c.status));
        EXPECT_EQ(f.model.undoStack.size(), c.records ? 1u : 0u);
        EXPECT_EQ(f.historyCount(), entries + (c.records ? 1 : 0));
        if (c.records) {
            // The drag is horizontal, so the colour depends on x alone and row 5 shows the same as
            // row 20. Both recorded drags start at 10 and end by 30, which leaves x = 2 and x = 38
            // in the end colours.
            EXPECT_EQ(f.pixel(2, 5), QColor(Qt::red)) << "the start colour before the start";
            EXPECT_EQ(f.pixel(38, 5), QColor(Qt::blue));
            EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.gradient"));
        }
    }
}

} // namespace
} // namespace nilt
