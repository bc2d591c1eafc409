/*
 * Checks how strokes become commits on the selected layer, first for the retouch tools and then
 * for ordinary painting. A stroke that changes pixels must leave one undo step and one titled
 * history entry; one that is refused or changes nothing must leave neither, and explains itself in
 * the status text except where there was no real stroke. Two tests run the same stroke along two
 * routes, writing into the layer's own bitmap and building a new image, and require identical
 * bytes. Locks, selections, layer scale and layer offset are varied because each alters which
 * pixels a commit may touch.
 */
#include "PaintCommitsSupport.h"

#include "document/ImageEditorSelection.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/ImageEditorRetouchStrokeCommits.h"

#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using test::line;
using test::text;
using Samples = std::vector<ImageEditorBrushStrokeSample>;

// Stripes give every tool something to act on: tone, colour and edges.
void stripes(QPainter& painter)
{
    // Bars 4 pixels wide repeat every 8 pixels, and the flat block then covers them from y = 40
    // down. A stroke from (6, 20) to (58, 44) therefore crosses both the bars and the block's
    // upper edge.
    for (int x = 0; x < 64; x += 8)
        painter.fillRect(QRect(x, 0, 4, 64), QColor(200, 60, 40));
    painter.fillRect(QRect(0, 40, 64, 24), QColor(90, 90, 160));
}

// One row for each tool: how to run it, and the keys of the history title and status expected when
// it changes something.
struct ToolCase {
    const char* name;
    std::function<void(ImageEditorViewModel&, const Samples&)> apply;
    const char* historyKey;
    const char* appliedKey;
};

// Dodge and burn are one function told apart by its flag, so they need a lambda; the other tools
// already have the signature of apply.
const ToolCase toolCases[] = {
    {"dodge", [](auto& m, const Samples& s) { applyDodgeBurnStroke(m, s, false); }, "imageEditor.history.dodge",
     "imageEditor.status.dodgeApplied"},
    {"burn", [](auto& m, const Samples& s) { applyDodgeBurnStroke(m, s, true); }, "imageEditor.history.burn",
     "imageEditor.status.burnApplied"},
    {"sponge", applySpongeStroke, "imageEditor.history.sponge", "imageEditor.status.spongeApplied"},
    {"blur", applyBlurStroke, "imageEditor.history.blur", "imageEditor.status.blurApplied"},
    {"sharpen", applySharpenStroke, "imageEditor.history.sharpen", "imageEditor.status.sharpenApplied"},
    {"smudge", applySmudgeStroke, "imageEditor.history.smudge", "imageEditor.status.smudgeApplied"},
};

TEST(RetouchCommits, EachToolChangesTheLayerAsOneUndoStepAndOneTitledEntry)
{
    for (const ToolCase& tool : toolCases) {
        SCOPED_TRACE(tool.name);
        // A new fixture for each tool keeps the undo count at one and stops one tool's result from
        // feeding the next.
        test::PaintFixture f(64, 64, stripes);
        f.model.brush.brushSize = 20;
        // Shares its data with the layer until one of them is written to, so it still holds the
        // old pixels after the stroke.
        const QImage before = f.pixels();
        const std::size_t entries = f.historyCount();
        tool.apply(f.model, line({6, 20}, {58, 44}));
        EXPECT_NE(f.pixels(), before);
        EXPECT_EQ(f.model.undoStack.size(), 1u);
        ASSERT_EQ(f.historyCount(), entries + 1);
        EXPECT_EQ(f.model.document.get().history.back().title, text(tool.historyKey));
        EXPECT_EQ(f.status(), text(tool.appliedKey));
        f.model.undo();
        EXPECT_EQ(f.pixels(), before);
    }
}

TEST(RetouchCommits, RefusalsChangeNothingAndSayWhy)
{
    test::PaintFixture f(64, 64, stripes);
    const QImage before = f.pixels();
    const std::size_t entries = f.historyCount();

    f.model.workspace.statusText = QStringLiteral("as it was");
    // An empty stroke, and a smudge of one sample with nowhere to drag from, return without
    // touching the status, which is why the marker text survives both.
    applyBlurStroke(f.model, {});
    applySmudgeStroke(f.model, line({10, 10}, {10, 10}, 0)); // a click: one sample
    EXPECT_EQ(f.status(), QStringLiteral("as it was"));

    f.model.readouts.isEditingLayerMask = true;
    applySpongeStroke(f.model, line({6, 20}, {58, 44}));
    EXPECT_EQ(f.status(), text("imageEditor.status.retouchOnLayerMask"));
    f.model.readouts.isEditingLayerMask = false;

    f.edit([](ImageEditorLayer& layer) { layer.locksPixels = true; });
    applyDodgeBurnStroke(f.model, line({6, 20}, {58, 44}), true);
    EXPECT_EQ(f.status(), text("imageEditor.status.layerPixelsLocked"));
    // The pixel lock is lifted in the same edit that makes this a text layer; otherwise the lock
    // could be the reason given.
    f.edit([](ImageEditorLayer& layer) {
        layer.locksPixels = false;
        layer.kind = ImageEditorLayerKind::Text{};
    });
    applySharpenStroke(f.model, line({6, 20}, {58, 44}));
    EXPECT_EQ(f.status(), text("imageEditor.status.paintOnTextLayer"));

    // Checked once after all the refusals. The edits made through f.edit must not record steps or
    // entries either, or these counts would not hold.
    EXPECT_EQ(f.pixels(), before);
    EXPECT_EQ(f.historyCount(), entries);
    EXPECT_TRUE(f.model.undoStack.empty());
}

TEST(RetouchCommits, AStrokeOutsideTheSelectionRecordsNothing)
{
    test::PaintFixture f(64, 64, stripes);
    f.fixture.editDocument([](ImageEditorDocument& d) {
        d.selection = ImageEditorSelection::fromRect({0, 0, 16, 16});
    });
    // The selection edit above is setup, so its undo step is dropped and the history is counted
    // only after it.
    f.model.undoStack.clear();
    const std::size_t entries = f.historyCount();
    f.model.brush.brushSize = 10;
    // The 10-pixel tip reaches 5 pixels, so the stroke touches nothing before x = 25, well clear
    // of the selection's edge at 16.
    applyBlurStroke(f.model, line({30, 30}, {60, 60}));
    EXPECT_EQ(f.status(), text("imageEditor.status.retouchUnchanged"));
    EXPECT_EQ(f.historyCount(), entries);
    EXPECT_TRUE(f.model.undoStack.empty());

    // Across the edge, only the selected part changes.
    const QImage before = f.pixels();
    // This stroke starts inside the selection and runs out through its right edge at x = 16. The
    // first comparison covers the selected square, the second everything from column 17 to the
    // canvas edge (17 + 47 = 64).
    applyBlurStroke(f.model, line({2, 12}, {40, 12}));
    EXPECT_EQ(f.historyCount(), entries + 1);
    EXPECT_NE(f.pixels().copy(0, 0, 16, 16), before.copy(0, 0, 16, 16));
    EXPECT_EQ(f.pixels().copy(17, 0, 47, 64), before.copy(17, 0, 47, 64));
}

TEST(RetouchCommits, TheCommitKeepsLockedTransparencyAndClipsPartlySelectedPixels)
{
    test::PaintFixture f(8, 8);
    // One opaque red pixel in a clear layer: under the transparency lock it is the only pixel a
    // commit may recolour.
    f.edit([](ImageEditorLayer& layer) {
        QImage bitmap(8, 8, workingFormat);
        bitmap.fill(Qt::transparent);
        bitmap.setPixelColor(2, 2, QColor(255, 0, 0));
        layer.image = PlatformImage(QSizeF(8, 8), bitmap);
        layer.locksTransparentPixels = true;
    });
    QImage green(8, 8, workingFormat);
    green.fill(QColor(0, 255, 0));
    // The image handed in is green all over, yet the lock lets the colour through only at (2, 2).
    // That one pixel is enough for the commit to count as a change and return true.
    EXPECT_TRUE(commitSelectedLayerImage(f.model, PlatformImage(QSizeF(8, 8), green), QStringLiteral("Fill"), true,
                                         QStringLiteral("imageEditor.status.retouchUnchanged")));
    EXPECT_EQ(f.pixel(2, 2), QColor(0, 255, 0));
    EXPECT_EQ(f.pixel(5, 5).alpha(), 0);

    // An edit that only touches locked transparent pixels is no change.
    QImage clear(8, 8, workingFormat);
    clear.fill(Qt::transparent);
    // (2, 2) is already green from the first commit, so the blue at (6, 6) is the only difference,
    // and the lock removes it. With nothing left to change the commit returns false and the undo
    // stack stays at one.
    clear.setPixelColor(2, 2, QColor(0, 255, 0));
    clear.setPixelColor(6, 6, QColor(0, 0, 255));
    EXPECT_FALSE(commitSelectedLayerImage(f.model, PlatformImage(QSizeF(8, 8), clear), QStringLiteral("Fill"), true,
                                          QStringLiteral("imageEditor.status.retouchUnchanged")));
    EXPECT_EQ(f.model.undoStack.size(), 1u);
}

TEST(RetouchCommits, AScaledLayerTakesTheStrokeUnderThePointerAtItsOnScreenWidth)
{
    // The layer's 32-pixel image is stretched over 64 canvas units.
    test::PaintFixture f(64, 64);
    f.edit([](ImageEditorLayer& layer) {
        QImage bitmap(32, 32, workingFormat);
        bitmap.fill(QColor(128, 128, 128));
        layer.image = PlatformImage(QSizeF(32, 32), bitmap);
    });
    // The layer is drawn at twice its image size, so 8 canvas units are 4 image pixels, a radius
    // of 2. The stroke at canvas x = 40 falls on image column 20 and covers columns 18 to 22.
    // Without the conversion, 40 would lie beyond the 32-pixel image.
    f.model.brush.brushSize = 8;
    f.model.brush.hardness = 1;
    applyDodgeBurnStroke(f.model, line({40, 10}, {40, 54}), true);
    // The stroke is brought to the image's scale; the image is not resampled to the canvas's 64
    // pixels.
    ASSERT_EQ(f.pixels().size(), QSize(32, 32));
    EXPECT_LT(f.pixel(20, 16).red(), 128) << "under the stroke's canvas x of 40";
    EXPECT_EQ(f.pixel(14, 16).red(), 128) << "three image pixels beyond a 2-pixel radius";
    EXPECT_EQ(f.pixel(26, 16).red(), 128);
}

TEST(RetouchCommits, BlurRadiusAndSharpenAmountStayInTheirRanges)
{
    // A size of 20 lies inside the range and gives 7, while 100 stops at the upper bound of 18 and
    // 2 is raised to the lower bound of 1. The amount is held in the same way between 0.35 and 1.
    EXPECT_EQ(retouchBlurRadius(100), 18);
    EXPECT_EQ(retouchBlurRadius(2), 1);
    // Allows for the rounding of a computed value, where the two bounds above compare exactly.
    EXPECT_DOUBLE_EQ(retouchBlurRadius(20), 7);
    EXPECT_EQ(retouchSharpenAmount(0.1), 0.35);
    EXPECT_EQ(retouchSharpenAmount(3), 1);
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST(PaintStrokeCommit, KindsAndLocksDecideWhetherTheSelectedLayerTakesPaint)
{
    // Rows that take paint leave the refusal null, and it is read only when paints is false. A
    // smart object takes the stroke as a pixel layer does.
    struct Case {
        const char* name;
        std::function<void(ImageEditorLayer&)> change;
        bool paints;
        const char* refusal = nullptr;
    } cases[] = {
        {"pixel layer", [](ImageEditorLayer&) {}, true},
        {"smart object", [](ImageEditorLayer& l) { l.kind = ImageEditorLayerKind::SmartObject{}; }, true},
        {"text", [](ImageEditorLayer& l) { l.kind = ImageEditorLayerKind::Text{}; }, false,
         "imageEditor.status.paintOnTextLayer"},
        {"locked", [](ImageEditorLayer& l) { l.isLocked = true; }, false, "imageEditor.status.layerPixelsLocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layer is changed on a new fixture for each row, so the undo count is exactly 1 or 0.
        test::PaintFixture f(32, 32);
        f.edit(c.change);
        commitPaintStroke(f.model, line({4, 16}, {28, 16}), ImageEditorPaintStrokeTool::brush);
        EXPECT_EQ(f.model.undoStack.size(), c.paints ? 1u : 0u);
        if (c.paints)
            EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.brush"));
        else
            EXPECT_EQ(f.status(), text(c.refusal));
    }
}

TEST(PaintStrokeCommit, UnderATransparencyLockTheEraserCannotClear)
{
    test::PaintFixture f(32, 32);
    f.edit([](ImageEditorLayer& layer) { layer.locksTransparentPixels = true; });
    commitPaintStroke(f.model, line({4, 16}, {28, 16}), ImageEditorPaintStrokeTool::eraser);
    // Erasing only lowers alpha, which the lock restores, so nothing is left of the stroke. It
    // ends as unchanged and is not turned down beforehand as a stroke on locked pixels is.
    EXPECT_EQ(f.status(), text("imageEditor.status.paintUnchanged"));
    EXPECT_EQ(f.pixel(16, 16), QColor(Qt::white));
    EXPECT_TRUE(f.model.undoStack.empty());
}

TEST(PaintStrokeCommit, ARasterSelectionClipsTheStrokeToItsPixels)
{
    // A raster selection whose bounding box is the whole canvas but whose
    // pixels are the left half only.
    test::PaintFixture f(32, 32);
    ImageEditorSelectionMask mask{32, 32, SharedBytes(32 * 32, 0)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            mask.alpha.mutableData()[y * 32 + x] = 255;
    f.fixture.editDocument([&](ImageEditorDocument& d) {
        // The rectangle passed as bounds covers the whole canvas, so clipping to it alone would
        // let the stroke paint x = 24 as well.
        d.selection = ImageEditorSelection::fromRasterMask(mask, QRectF(0, 0, 32, 32));
    });
    f.model.brush.hardness = 1;
    commitPaintStroke(f.model, line({2, 16}, {30, 16}), ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(f.pixel(8, 16), QColor(Qt::black));
    EXPECT_EQ(f.pixel(24, 16), QColor(Qt::white));
}

// A stroke is laid into the layer's own bitmap when nothing else holds it,
// with the bytes the commit of a new image gives: the same stroke on the
// same pixels held in another format goes that way. Undo and redo give back
// each side's exact pixels.
TEST(PaintStrokeCommit, AStrokeWrittenIntoTheLayersBitmapGivesTheBytesOfANewImage)
{
    // Both flags narrow what a stroke may write: the lock keeps each pixel's alpha, and the
    // selection mixes old and new pixels by its mask value.
    struct Case {
        const char* name;
        ImageEditorPaintStrokeTool tool;
        bool locksTransparency;
        bool partlySelected;
    } cases[] = {
        {"brush", ImageEditorPaintStrokeTool::brush, false, false},
        {"eraser", ImageEditorPaintStrokeTool::eraser, false, false},
        {"under a transparency lock", ImageEditorPaintStrokeTool::brush, true, false},
        {"in a partly selected area", ImageEditorPaintStrokeTool::brush, false, true},
    };
    // Half the layer is clear, so the lock has pixels to keep.
    const auto draw = [](QPainter& painter) {
        // Source mode replaces pixels. In the default mode, drawing with a transparent colour
        // would leave the layer as it was.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, 96, 40), Qt::transparent);
        stripes(painter);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PaintFixture inPlace(96, 80, draw);
        test::PaintFixture copied(96, 80, draw);
        for (test::PaintFixture* f : {&inPlace, &copied}) {
            f->edit([&](ImageEditorLayer& layer) { layer.locksTransparentPixels = c.locksTransparency; });
            if (c.partlySelected) {
                ImageEditorSelectionMask mask{96, 80, SharedBytes(96 * 80, 0)};
                // i % 96 is the column: the first 48 are fully selected, the next 24 partly, the
                // rest not at all. For example, i = 150 is column 54 of the second row and gets
                // 100. The stroke crosses all three bands.
                for (int i = 0; i < 96 * 80; ++i)
                    mask.alpha.mutableData()[i] = std::uint8_t(i % 96 < 48 ? 255 : i % 96 < 72 ? 100 : 0);
                f->fixture.editDocument([&](ImageEditorDocument& d) {
                    d.selection = ImageEditorSelection::fromRasterMask(mask, QRectF(0, 0, 96, 80));
                });
            }
            f->model.brush.brushSize = 14;
            f->model.colors.foregroundColor = RGBAColor{0.2, 0.5, 0.9, 0.8};
        }
        // Only the pixel format differs between the two layers, which is enough to send this one
        // through the commit of a new image. It is converted after the shared setup so that both
        // start from the same picture.
        copied.edit([](ImageEditorLayer& layer) {
            layer.image.bitmap = layer.image.bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        });
        // A deep copy is needed here. A plain QImage copy would share the layer's data, so the
        // stroke's write would first detach it and move the bitmap to a new address.
        const QImage before = inPlace.pixels().copy();
        // Kept only as an address to compare after the stroke; it is not read through.
        const uchar* bits = inPlace.pixels().constBits();
        const Samples stroke = line({6, 20}, {90, 70}, 24);
        commitPaintStroke(inPlace.model, stroke, c.tool);
        commitPaintStroke(copied.model, stroke, c.tool);

        // The same address before and after shows that the stroke was written in place.
        EXPECT_EQ(inPlace.pixels().constBits(), bits);
        // QImage treats images of different formats as unequal, so the format is checked first.
        // The converted layer must have come back in the format of the other one.
        ASSERT_EQ(copied.pixels().format(), inPlace.pixels().format());
        EXPECT_EQ(inPlace.pixels(), copied.pixels());
        EXPECT_NE(inPlace.pixels(), before);
        ASSERT_EQ(inPlace.model.undoStack.size(), 1u);
        // Another deep copy, so that the undo and redo below have no hold on the pixels they are
        // checked against.
        const QImage after = inPlace.pixels().copy();
        inPlace.model.undo();
        EXPECT_EQ(inPlace.pixels(), before);
        inPlace.model.redo();
        EXPECT_EQ(inPlace.pixels(), after);
    }
}

// A retouch stroke on a layer that is its own working bitmap is worked out
// from the part of the layer it reaches and what the tool reads around it,
// and written there in place; the same stroke on the layer in another pixel
// format takes the whole-layer path. Both give the same bytes, for every
// tool and setting that changes what a kernel reads.
TEST(RetouchCommits, AStrokeWorkedOutWhereItReachesGivesTheWholeLayersBytes)
{
    // A row may leave out setUp, which is then an empty function, and the stroke, which is then a
    // short diagonal inside the layer.
    struct Case {
        const char* name;
        std::function<void(ImageEditorViewModel&, const Samples&)> apply;
        std::function<void(ImageEditorViewModel&)> setUp = {};
        Samples stroke = line({30, 30}, {52, 44}, 12);
    };
    const auto dodge = [](ImageEditorViewModel& m, const Samples& s) { applyDodgeBurnStroke(m, s, false); };
    const auto burn = [](ImageEditorViewModel& m, const Samples& s) { applyDodgeBurnStroke(m, s, true); };
    Samples pressed = line({20, 50}, {70, 20}, 10);
    // Pressure rises along the stroke, from 0.2 at the first sample to 0.6 at the sixth, so where
    // pressure controls the size, the reach differs from sample to sample.
    for (std::size_t i = 0; i < pressed.size(); ++i)
        pressed[i].pressure = 0.2 + 0.08 * double(i);
    // The smudge sampling every layer, over a background of blue bands.
    const auto sampleEveryLayer = [](ImageEditorViewModel& m) {
        m.brush.smudgeSampleAllLayersEnabled = true;
        test::paintBackgroundBands(m, 5, 2);
    };
    const auto fingerPainting = [](ImageEditorViewModel& m) { m.brush.smudgeFingerPaintingEnabled = true; };
    const Case cases[] = {
        {"dodge", dodge},
        {"burn of the shadows keeping tones", burn,
         [](ImageEditorViewModel& m) {
             m.brush.toneRange = ImageEditorToneRange::shadows;
             m.brush.protectToneBrushTones = true;
         }},
        {"dodge with airbrush pulses",
         [](ImageEditorViewModel& m, const Samples& s) {
             // The fourth argument is a second, short run of samples: the airbrush pulses, which
             // lie close to the main stroke.
             applyDodgeBurnStroke(m, s, false, line({40, 36}, {41, 37}, 4));
         },
         [](ImageEditorViewModel& m) { m.brush.toneBrushAirbrushEnabled = true; }},
        {"sponge desaturating with vibrance", applySpongeStroke,
         [](ImageEditorViewModel& m) {
             m.brush.spongeMode = ImageEditorSpongeMode::desaturate;
             m.brush.spongeVibranceEnabled = true;
         }},
        {"small blur", applyBlurStroke, [](ImageEditorViewModel& m) { m.brush.brushSize = 5; }},
        {"wide soft blur", applyBlurStroke,
         [](ImageEditorViewModel& m) {
             // A wide, soft tip enlarges both the area written and the surroundings the blur
             // reads.
             m.brush.brushSize = 40;
             m.brush.hardness = 0.2;
         }},
        {"blur over the layer's edge", applyBlurStroke, {}, line({-6, 4}, {30, -3}, 8)},
        {"sharpen", applySharpenStroke},
        {"sharpen at low opacity", applySharpenStroke, [](ImageEditorViewModel& m) { m.brush.opacity = 0.2; }},
        {"smudge", applySmudgeStroke},
        {"smudge in long steps", applySmudgeStroke, {}, line({10, 70}, {90, 10}, 5)},
        {"smudge in one step across the stripes", applySmudgeStroke, {}, line({30, 40}, {66, 46}, 1)},
        {"blur with pressure on the size", applyBlurStroke,
         [](ImageEditorViewModel& m) { m.brush.retouchPressureControlsSize = true; }, pressed},
        {"dodge in a partly selected area", dodge, [](ImageEditorViewModel& m) { test::selectColumns(m, 40, 48, 90); }},
        {"smudge under a transparency lock", applySmudgeStroke,
         [](ImageEditorViewModel& m) { test::lockTopLayerTransparency(m); }, line({20, 30}, {40, 46}, 12)},
        {"blur of a moved layer", applyBlurStroke,
         [](ImageEditorViewModel& m) { test::moveTopLayer(m, QPointF(7, -4)); }},
        {"smudge sampling every layer, out of the clear band", applySmudgeStroke, sampleEveryLayer,
         line({30, 10}, {52, 40}, 12)},
        {"finger painting", applySmudgeStroke, fingerPainting},
        {"finger painting soft at low opacity with pressure", applySmudgeStroke,
         [&](ImageEditorViewModel& m) {
             // Shared setups are called inside larger ones, so these lambdas capture by reference;
             // the helpers stay alive for the whole loop over the cases.
             fingerPainting(m);
             m.brush.hardness = 0.3;
             m.brush.opacity = 0.37;
             m.brush.retouchPressureControlsSize = true;
         },
         pressed},
        {"finger painting from over the layer's edge", applySmudgeStroke, fingerPainting, line({-3, 40}, {20, 44}, 9)},
        {"finger painting sampling every layer", applySmudgeStroke,
         [&](ImageEditorViewModel& m) {
             fingerPainting(m);
             sampleEveryLayer(m);
         }},
        {"smudge sampling every layer in long steps", applySmudgeStroke, sampleEveryLayer, line({10, 70}, {90, 10}, 5)},
        {"smudge sampling every layer of a moved layer", applySmudgeStroke,
         [&](ImageEditorViewModel& m) {
             // The move by (7, -4) puts layer and canvas coordinates out of step, so reading the
             // layers below must allow for the offset.
             sampleEveryLayer(m);
             test::moveTopLayer(m, QPointF(7, -4));
         }},
    };
    // A clear band at the top, so the lock and the edges have something to keep.
    const auto draw = [](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, 96, 24), Qt::transparent);
        stripes(painter);
        // Still in Source mode, so this block replaces the stripes with pixels of alpha 140 and
        // does not blend over them. That gives the kernels partly transparent pixels to read.
        painter.fillRect(QRect(60, 30, 30, 30), QColor(30, 160, 90, 140));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::expectWrittenInPlaceAsTheWholeLayerPath(
            96, 80, draw,
            [&](ImageEditorViewModel& m) {
                // Defaults come first so that a row can override them: the small blur, for
                // example, replaces 14 with 5. An empty setUp must be skipped, since calling an
                // empty std::function throws.
                m.brush.brushSize = 14;
                m.colors.foregroundColor = RGBAColor{0.2, 0.5, 0.9, 1};
                if (c.setUp)
                    c.setUp(m);
            },
            [&](ImageEditorViewModel& m) { c.apply(m, c.stroke); });
    }
}

// A stroke that the selection leaves out changes nothing, and the redo
// history a stroke would have cleared is still there.
TEST(PaintStrokeCommit, AStrokeThatChangesNothingKeepsTheRedoHistory)
{
    test::PaintFixture f(32, 32);
    // Painting and undoing one stroke puts a single step on the redo stack, the one that must
    // survive.
    commitPaintStroke(f.model, line({4, 8}, {28, 8}), ImageEditorPaintStrokeTool::brush);
    f.model.undo();
    ASSERT_EQ(f.model.redoStack.size(), 1u);
    // The selected square is the bottom left corner, rows 24 to 31, while the next stroke runs
    // along y = 4 at the right. This edit must leave the redo stack alone too for the last check
    // to hold.
    f.fixture.editDocument(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(0, 24, 8, 8)); });
    // A deep copy leaves the layer the only holder of its bitmap, so the stroke is free to write
    // in place, and the comparison would show any pixel it failed to leave alone.
    const QImage before = f.pixels().copy();
    commitPaintStroke(f.model, line({20, 4}, {28, 4}), ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(f.status(), text("imageEditor.status.paintUnchanged"));
    EXPECT_EQ(f.pixels(), before);
    EXPECT_EQ(f.model.redoStack.size(), 1u);
}

} // namespace
} // namespace nilt
