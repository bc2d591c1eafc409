/*
 * Runs clone stamp, healing and red eye edits on small painted layers and checks pixels, status
 * texts, history and undo steps. Many tests make the same strokes along two paths, one writing in
 * place and one going through the whole layer, and demand identical bytes. Their case tables give
 * a source, an optional set-up and a stroke; common brush settings are applied first, then the
 * case's set-up, then the strokes. The aligned offset kept in the model links one stroke to the
 * next, so the order of strokes and source picks matters. The last test covers the ranges and
 * return values of the clone source slots.
 */
#include "PaintCommitsSupport.h"

#include "document/ImageEditorSelection.h"
#include "paint/ImageEditorCloneSourceSlots.h"
#include "paint/ImageEditorCloneStampCommit.h"
#include "paint/ImageEditorHealingCommit.h"
#include "paint/ImageEditorRedEyeTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace nilt {
namespace {

using test::line;
using test::text;
using Samples = std::vector<ImageEditorBrushStrokeSample>;

// A red square at the top left to copy from; white elsewhere.
void redSquare(QPainter& painter) { painter.fillRect(QRect(4, 4, 16, 16), QColor(220, 20, 20)); }

TEST(CloneStamp, AStrokeCopiesTheSourceUnderItAsOneStep)
{
    // The offset is (12, 12) - (40, 40) = (-28, -28), so (42, 40) reads (14, 12) inside the red
    // square. (42, 50) lies 10 below the stroke, out of reach of a 6-pixel brush.
    test::PaintFixture f(64, 64, redSquare);
    f.model.brush.brushSize = 6;
    f.model.brush.hardness = 1;
    setCloneSource(f.model, QPointF(12, 12));
    applyCloneStampStroke(f.model, line({40, 40}, {44, 40}));
    EXPECT_EQ(f.pixel(42, 40), QColor(220, 20, 20));
    EXPECT_EQ(f.pixel(42, 50), QColor(Qt::white));
    EXPECT_EQ(f.status(), text("imageEditor.status.cloneStamped"));
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.cloneStamp"));
    EXPECT_EQ(f.model.undoStack.size(), 1u);
}

// A clone stamp stroke on a layer that is its own working bitmap, sampling
// it, draws the source only over the part the stroke reaches and writes
// that part in place; the same strokes on the layer in another pixel format
// take the whole-layer path. Both give the same bytes, for every transform
// of the source, sources at and beyond the layer's edges, a second aligned
// stroke, the selection and the transparency lock.
// Ten steps from `from` to `to`, pressing harder at each.
Samples pressedLine(QPointF from, QPointF to)
{
    Samples samples = line(from, to, 10);
    // The first sample gets 0.3 and the tenth 0.93, so the size differs along the stroke when
    // pressure controls it.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i].pressure = 0.3 + 0.07 * double(i);
    return samples;
}

// Stripes and a gradient for a healing stroke to carry over, on a 128 x 96
// layer, and a clear corner.
void healingStripes(QPainter& painter)
{
    // Source mode replaces pixels instead of blending. Without it the transparent fill below would
    // change nothing, and the stripes' alpha of 230 would be lost on an opaque layer. The mode
    // stays set on the painter for whatever the caller draws next.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int x = 0; x < 128; x += 5)
        painter.fillRect(QRect(x, 0, 2, 96), QColor(40 + x, 90, 200 - x, 230));
    painter.fillRect(QRect(96, 0, 32, 24), Qt::transparent);
}

// A layer of green and purple squares under the painted one, multiplied at
// 0.6 and lying partly off the canvas, changed by `change`.
void addLayerBelow(ImageEditorViewModel& model, const std::function<void(ImageEditorLayer&)>& change)
{
    // The image starts out transparent because a new QImage holds undefined pixels, and the
    // squares cover only half of it.
    QImage squares(60, 50, workingFormat);
    squares.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed to the layer.
        QPainter painter(&squares);
        // Odd rows start 10 pixels further right, which makes a checkerboard. Alpha rises from 180
        // in the first row to 220 in the last, so the rows also differ in how much they let
        // through.
        for (int y = 0; y < 50; y += 10)
            for (int x = (y / 10) % 2 * 10; x < 60; x += 20)
                painter.fillRect(QRect(x, y, 10, 10), QColor(90, 200, 60 + x, 180 + y));
    }
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Squares"), QSizeF(60, 50));
    layer.image = PlatformImage(QSizeF(60, 50), squares);
    // The frame starts at x = -7, so the first 7 columns of the squares fall left of the canvas.
    layer.frame = QRectF(-7, 9, 60, 50);
    layer.blendMode = ImageEditorBlendMode::multiply;
    layer.opacity = 0.6;
    // Runs after the defaults, so a case can replace the blend mode or add a mask before the layer
    // enters the document.
    change(layer);
    // Inserting before the last layer keeps the painted layer on top. The document must already
    // hold at least one layer, or end() - 1 would be invalid.
    model.document.modify([&](ImageEditorDocument& d) { d.layers.insert(d.layers.end() - 1, layer); });
}

// The clone stamp samples `source` over a background of its own.
void sampleBelow(ImageEditorViewModel& model, ImageEditorCloneSampleSource source)
{
    // Called from a case's set-up, and so ahead of the strokes, which read the sample source from
    // the model.
    model.colors.cloneStampSampleSource = source;
    test::paintBackgroundBands(model, 6, 3);
}

TEST(CloneStamp, AStrokeDrawnWhereItReachesGivesTheWholeLayersBytes)
{
    struct Case {
        const char* name;
        QPointF source;
        // Left empty when a case needs no extra settings. The caller tests it first, since calling
        // an empty std::function throws.
        std::function<void(ImageEditorViewModel&)> setUp = {};
        Samples stroke = line({50, 40}, {70, 52}, 10);
    };
    // With the default stroke the plain source gives an offset of (-38, -28), so the stroke from
    // (50, 40) to (70, 52) reads (12, 12) to (32, 24), across the red square's edges. Sources with
    // fractions make the copy fall between pixels, and (-20, 70) starts the reading outside the
    // layer.
    const Case cases[] = {
        {"plain", {12, 12}},
        {"between pixels", {12.4, 11.7}},
        {"flipped both ways",
         {14, 10},
         [](ImageEditorViewModel& m) {
             // Both flips are set together, so the copy is mirrored across both axes in a single
             // case.
             setCloneSourceFlipsHorizontally(m, true);
             setCloneSourceFlipsVertically(m, true);
         }},
        {"scaled", {12, 12}, [](ImageEditorViewModel& m) { setCloneSourceScalePercent(m, 160); }},
        {"rotated", {12, 12}, [](ImageEditorViewModel& m) { setCloneSourceRotationDegrees(m, 33); }},
        {"from beyond the layer's edge", {-20, 70}},
        {"to the layer's edge", {30, 30}, {}, line({80, 70}, {99, 84}, 8)},
        {"soft at half opacity",
         {12, 12},
         [](ImageEditorViewModel& m) {
             // A soft, half-opaque brush leaves partial coverage, where a difference in rounding
             // or blending between the two paths would show.
             m.brush.hardness = 0.3;
             m.brush.opacity = 0.5;
         }},
        {"in a partly selected area", {12, 12}, [](ImageEditorViewModel& m) { test::selectColumns(m, 58, 64, 120); }},
        {"under a transparency lock", {12, 12}, [](ImageEditorViewModel& m) { test::lockTopLayerTransparency(m); }},
        {"on a moved layer", {12, 12}, [](ImageEditorViewModel& m) { test::moveTopLayer(m, QPointF(5, -3)); }},
        {"sampling the layers below, between pixels",
         {12.4, 11.7},
         [](ImageEditorViewModel& m) { sampleBelow(m, ImageEditorCloneSampleSource::currentAndBelow); }},
        {"sampling all layers, scaled and rotated",
         {14, 10},
         [](ImageEditorViewModel& m) {
             // Scale and rotation are combined with sampling of other layers, so the transform
             // applies to composited pixels and not to the layer's own.
             sampleBelow(m, ImageEditorCloneSampleSource::allVisible);
             setCloneSourceScalePercent(m, 70);
             setCloneSourceRotationDegrees(m, -21);
         }},
        {"sampling all layers, flipped",
         {14, 10},
         [](ImageEditorViewModel& m) {
             sampleBelow(m, ImageEditorCloneSampleSource::allVisible);
             setCloneSourceFlipsHorizontally(m, true);
         }},
        {"sampling all layers from beyond the canvas",
         {-20, 70},
         [](ImageEditorViewModel& m) { sampleBelow(m, ImageEditorCloneSampleSource::allVisible); }},
        {"sampling all layers on a moved layer",
         {12.3, 12},
         [](ImageEditorViewModel& m) {
             // Moving the layer by (5, -3) makes layer and canvas coordinates differ, so a mix-up
             // of the two would shift the copy.
             sampleBelow(m, ImageEditorCloneSampleSource::allVisible);
             test::moveTopLayer(m, QPointF(5, -3));
         }},
        {"sampling through a multiplied layer partly off the canvas",
         {75.4, 55.7},
         [](ImageEditorViewModel& m) {
             sampleBelow(m, ImageEditorCloneSampleSource::allVisible);
             addLayerBelow(m, [](ImageEditorLayer&) {});
         }},
        // Each composited from the whole canvas.
        {"sampling through a masked layer",
         {12.3, 11.8},
         [](ImageEditorViewModel& m) {
             sampleBelow(m, ImageEditorCloneSampleSource::currentAndBelow);
             addLayerBelow(m, [](ImageEditorLayer& layer) {
                 // One even grey of 150, neither black nor white, so the mask lets the squares
                 // through only in part.
                 QImage mask(layer.image.bitmap.size(), QImage::Format_Grayscale8);
                 mask.fill(150);
                 layer.setMask(PlatformImage(mask));
             });
         }},
        {"sampling through a dissolved layer",
         {12.3, 11.8},
         [](ImageEditorViewModel& m) {
             // Replaces the multiply mode that addLayerBelow sets; the opacity of 0.6 stays.
             sampleBelow(m, ImageEditorCloneSampleSource::allVisible);
             addLayerBelow(m, [](ImageEditorLayer& layer) { layer.blendMode = ImageEditorBlendMode::dissolve; });
         }},
    };
    // A clear corner, so the lock and the edges have something to keep.
    const auto draw = [](QPainter& painter) {
        // Source mode is needed to clear the corner: a transparent fill in the default mode would
        // leave the pixels as they were.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(60, 0, 36, 30), Qt::transparent);
        // The stripes are painted after the clearing and run the full height, so they cross the
        // corner too; it stays clear only between them.
        for (int x = 0; x < 96; x += 7)
            painter.fillRect(QRect(x, 0, 3, 80), QColor(40, 120 + x, 200, 200));
        redSquare(painter);
    };
    for (const Case& c : cases) {
        // Names the case in any failure, as the cases share the same assertions.
        SCOPED_TRACE(c.name);
        test::expectWrittenInPlaceAsTheWholeLayerPath(
            96, 80, draw,
            [&](ImageEditorViewModel& m) {
                // These common settings come before the case's own set-up, which can then change
                // them.
                m.brush.brushSize = 12;
                m.colors.isCloneStampAligned = true;
                setCloneSource(m, c.source);
                if (c.setUp)
                    c.setUp(m);
            },
            [&](ImageEditorViewModel& m) {
                // In the plain case the offset of (-38, -28) carries over, so the second stroke
                // starts by reading (30 - 38, 60 - 28) = (-8, 32), beyond the left edge. That
                // covers a source leaving the layer even when the first stroke stays inside.
                applyCloneStampStroke(m, c.stroke);
                // A second stroke keeps the first one's offset.
                applyCloneStampStroke(m, line({30, 60}, {40, 66}, 6));
            });
    }
}

// Sampling other layers from half a pixel away (a tie the painter breaks by
// where the drawing is cut off) the stroke takes the whole-layer path, with
// its bytes.
TEST(CloneStamp, AStrokeSamplingOtherLayersHalfAPixelAwayGivesTheWholeLayersBytes)
{
    // One source is half a pixel off across and the other half a pixel off down, so ties are met
    // on each axis by itself.
    for (const QPointF source : {QPointF(12.5, 12), QPointF(12, 11.5)}) {
        SCOPED_TRACE(source.x() + source.y());
        // Every pixel unlike its neighbours, so a tie broken the other way
        // shows.
        const auto noise = [](QPainter& painter) {
            // A step right changes red by 37 and green by 13, a step down by 11 and 71, modulo
            // 256. The remainder also keeps the values in QColor's range.
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 96; ++x)
                    painter.fillRect(QRect(x, y, 1, 1), QColor((x * 37 + y * 11) % 256, (x * 13 + y * 71) % 256, 90));
        };
        test::PaintFixture inPlace(96, 80, noise);
        test::PaintFixture copied(96, 80, noise);
        // Only the pixel format differs between the two fixtures; it is what sends this one down
        // the whole-layer path, so it must be changed before the stroke.
        copied.edit([](ImageEditorLayer& layer) {
            layer.image.bitmap = layer.image.bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        });
        // Both fixtures get the same settings and stroke in one loop, so any difference in the
        // result comes from the path taken.
        for (test::PaintFixture* f : {&inPlace, &copied}) {
            f->model.brush.brushSize = 12;
            sampleBelow(f->model, ImageEditorCloneSampleSource::allVisible);
            setCloneSource(f->model, source);
            applyCloneStampStroke(f->model, line({50, 40}, {70, 52}, 10));
        }
        // QImage compares unequal when the formats differ, so the converted layer is brought back
        // to the other's format first.
        EXPECT_EQ(inPlace.pixels(), copied.pixels().convertToFormat(inPlace.pixels().format()));
        EXPECT_EQ(inPlace.model.undoStack.size(), 1u);
    }
}

TEST(CloneStamp, AlignedStrokesKeepTheFirstOffsetUntilTheSourceIsSetAgain)
{
    test::PaintFixture f(64, 64, redSquare);
    f.model.brush.brushSize = 4;
    setCloneSource(f.model, QPointF(12, 12));
    applyCloneStampStroke(f.model, line({40, 40}, {41, 40}));
    // Reads the slot afresh at each call, so the checks see the state after the latest stroke and
    // not an earlier copy.
    const auto& slot = [&] { return f.model.colors.cloneSourceSlots.get()[0]; };
    ASSERT_TRUE(slot().alignedCanvasOffset);
    // Source minus first stroke point: 12 - 40 = -28 on both axes.
    EXPECT_EQ(*slot().alignedCanvasOffset, QSizeF(-28, -28));
    // A second stroke elsewhere reads 28 units up-left of itself: white.
    applyCloneStampStroke(f.model, line({56, 20}, {57, 20}));
    // With the kept offset (56, 20) reads (28, -8), which is above the canvas, so the white stays.
    EXPECT_EQ(f.pixel(56, 20), QColor(Qt::white));

    // Setting the source drops the stored offset even though the point is the same. The next
    // stroke works out a new one, (-44, -8), and (56, 20) then reads (12, 12), which is red.
    setCloneSource(f.model, QPointF(12, 12));
    EXPECT_FALSE(slot().alignedCanvasOffset);
    applyCloneStampStroke(f.model, line({56, 20}, {57, 20}));
    EXPECT_EQ(f.pixel(56, 20), QColor(220, 20, 20));

    // Unaligned strokes start from the source point itself: (30, 56) reads (12, 12). Such a stroke
    // also leaves no offset behind, which would otherwise steer a later aligned one.
    f.model.colors.isCloneStampAligned = false;
    applyCloneStampStroke(f.model, line({30, 56}, {31, 56}));
    EXPECT_EQ(f.pixel(30, 56), QColor(220, 20, 20));
    EXPECT_FALSE(slot().alignedCanvasOffset);
}

TEST(CloneStamp, AHorizontalScaleStretchesAboutTheFirstPoint)
{
    // One red column at x = 10 of the source.
    test::PaintFixture f(64, 64, [](QPainter& p) { p.fillRect(QRect(10, 0, 1, 64), Qt::red); });
    f.model.colors.isCloneStampAligned = false;
    // A radius of 10 reaches (44, 32), so the white found there was copied from the source and is
    // not merely a pixel the brush missed.
    f.model.brush.brushSize = 20;
    f.model.brush.hardness = 1;
    setCloneSource(f.model, QPointF(10, 32));
    modifyActiveCloneSourceSlot(f.model, [](ImageEditorCloneSourceSlotState& slot) {
        // Unlinked, so the slot can hold 300 across while the vertical scale stays as it was.
        slot.scalesLinked = false;
        slot.horizontalScalePercent = 300;
    });
    applyCloneStampStroke(f.model, line({40, 32}, {40, 33}));
    // The first point (40, 32) maps to the source point (10, 32). The column from 10 to 11 is
    // stretched from there to 40 to 43, which makes pixels 40, 41 and 42 red and leaves 44 white.
    EXPECT_EQ(f.pixel(40, 32), QColor(Qt::red));
    EXPECT_EQ(f.pixel(41, 32), QColor(Qt::red)) << "the column is three pixels wide now";
    EXPECT_EQ(f.pixel(44, 32), QColor(Qt::white));
}

TEST(CloneStamp, RefusalsComeInTheirOrder)
{
    test::PaintFixture f(32, 32, redSquare);
    // No source is set either, so both reasons to refuse apply at once and the status shows which
    // is checked first.
    f.model.readouts.isEditingLayerMask = true;
    applyCloneStampStroke(f.model, line({20, 20}, {22, 20}));
    EXPECT_EQ(f.status(), text("imageEditor.status.retouchOnLayerMask")) << "before the source check";
    f.model.readouts.isEditingLayerMask = false;
    applyCloneStampStroke(f.model, line({20, 20}, {22, 20}));
    EXPECT_EQ(f.status(), text("imageEditor.status.cloneSourceMissing"));
    // Neither refused stroke may leave an undo step.
    EXPECT_TRUE(f.model.undoStack.empty());
}

TEST(CloneStamp, TheMarkerFollowsThePointerAtTheResolvedOffset)
{
    test::PaintFixture f;
    // Without a source there is no marker, even for the right tool.
    EXPECT_FALSE(retouchSourceMarkerPoint(f.model, ImageEditorTool::cloneStamp, {10, 10}, {12, 10}));
    setCloneSource(f.model, QPointF(5, 5));
    // The pointer has moved (2, 0) from the stroke's start, so the marker moves as far from the
    // source: (5 + 2, 5) = (7, 5).
    EXPECT_EQ(retouchSourceMarkerPoint(f.model, ImageEditorTool::cloneStamp, {10, 10}, {12, 10}), QPointF(7, 5));
    EXPECT_FALSE(retouchSourceMarkerPoint(f.model, ImageEditorTool::brush, {10, 10}, {12, 10}));
}

// A source-mode healing stroke on a layer that is its own working bitmap,
// healing from it, is worked out from the part its ring and its source
// reach and written there in place; the same strokes on the layer in another
// pixel format take the whole-layer path. Both give the same bytes.
// A healing stroke from `source`, and a second one keeping its offset, on
// a 12-pixel brush at diffusion 4 after `setUp`: the bytes written in place
// are those of the whole layer's healing.
void expectHealedAsTheWholeLayer(int width, int height, const std::function<void(QPainter&)>& draw, QPointF source,
                                 const std::function<void(ImageEditorViewModel&)>& setUp, const Samples& stroke,
                                 const Samples& second)
{
    test::expectWrittenInPlaceAsTheWholeLayerPath(
        width, height, draw,
        [&](ImageEditorViewModel& m) {
            // Defaults first: cases override the brush size, diffusion or sample source in
            // `setUp`, which must therefore run last.
            m.brush.brushSize = 12;
            m.colors.healingBrushMode = ImageEditorHealingBrushMode::source;
            m.colors.isHealingBrushAligned = true;
            m.colors.healingBrushDiffusion = 4;
            setHealingSource(m, source);
            if (setUp)
                setUp(m);
        },
        [&](ImageEditorViewModel& m) {
            // The order counts: the first stroke fixes the aligned offset and the second one reads
            // through it.
            applyHealingStroke(m, stroke);
            applyHealingStroke(m, second);
        });
}

TEST(HealingBrush, AStrokeWorkedOutWhereItReachesGivesTheWholeLayersBytes)
{
    struct Case {
        const char* name;
        QPointF source;
        std::function<void(ImageEditorViewModel&)> setUp = {};
        Samples stroke = line({80, 60}, {100, 72}, 10);
    };
    // Built once up front for the pressure case; the varying pressure matters there because that
    // case lets it control the size.
    const Samples pressed = pressedLine({70, 50}, {110, 80});
    // The plain offset is (-50, -30), well clear of a 12-pixel brush. The source (86, 64) is only
    // (6, 4) from the stroke's start, so the stroke reads pixels it also writes. From (12, 90) the
    // reading runs down to y = 102, past the layer's height of 96.
    const Case cases[] = {
        {"plain", {30, 30}},
        {"between pixels", {30.4, 29.6}},
        {"without diffusion", {30, 30}, [](ImageEditorViewModel& m) { m.colors.healingBrushDiffusion = 1; }},
        {"at the most diffusion", {30, 30}, [](ImageEditorViewModel& m) { m.colors.healingBrushDiffusion = 7; }},
        {"from partly beyond the layer's edge", {12, 90}},
        {"from a source overlapping the stroke", {86, 64}},
        {"to the layer's edge", {30, 30}, {}, line({110, 80}, {127, 95}, 8)},
        {"a wide click, its ring beyond its dab",
         {30, 30},
         [](ImageEditorViewModel& m) { m.brush.brushSize = 24; },
         line({70, 50}, {70.5, 50}, 2)},
        {"soft at half opacity",
         {30, 30},
         [](ImageEditorViewModel& m) {
             m.brush.hardness = 0.3;
             m.brush.opacity = 0.5;
         }},
        {"with pressure on the size",
         {30, 30},
         [](ImageEditorViewModel& m) { m.brush.retouchPressureControlsSize = true; },
         pressed},
        {"in a partly selected area", {30, 30}, [](ImageEditorViewModel& m) { test::selectColumns(m, 88, 94, 120); }},
        {"under a transparency lock", {30, 30}, [](ImageEditorViewModel& m) { test::lockTopLayerTransparency(m); }},
        {"on a moved layer", {30, 30}, [](ImageEditorViewModel& m) { test::moveTopLayer(m, QPointF(6, -4)); }},
        {"sampling the layers below, between pixels",
         {30.4, 29.7},
         [](ImageEditorViewModel& m) {
             m.colors.healingBrushSampleSource = ImageEditorCloneSampleSource::currentAndBelow;
             test::paintBackgroundBands(m, 6, 3);
         }},
        {"sampling all layers from partly beyond the layer's edge",
         {12, 90},
         [](ImageEditorViewModel& m) {
             m.colors.healingBrushSampleSource = ImageEditorCloneSampleSource::allVisible;
             test::paintBackgroundBands(m, 6, 3);
         }},
        {"sampling all layers on a moved layer, without diffusion",
         {30.2, 30},
         [](ImageEditorViewModel& m) {
             // The sample source, the diffusion of 1 and the move are set after the helper's
             // defaults, so this case heals without the usual diffusion of 4.
             m.colors.healingBrushSampleSource = ImageEditorCloneSampleSource::allVisible;
             m.colors.healingBrushDiffusion = 1;
             test::paintBackgroundBands(m, 6, 3);
             test::moveTopLayer(m, QPointF(6, -4));
         }},
    };
    // The stripes are laid out for a 128 x 96 layer, the size passed below, and the red square
    // goes over them.
    const auto draw = [](QPainter& painter) {
        healingStripes(painter);
        redSquare(painter);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second stroke starts at (40, 80) and with the plain offset reads (-10, 50), so part
        // of its source is missing beyond the left edge.
        expectHealedAsTheWholeLayer(128, 96, draw, c.source, c.setUp, c.stroke, line({40, 80}, {52, 86}, 6));
    }
}

// A source far from the stroke is healed from the stroke's part and the
// source's laid together, and sampled layers are composited over the two
// alone, not over all that lies between: the same bytes as the whole
// layer's healing, however far and wherever between pixels.
TEST(HealingBrush, AStrokeFromAFarSourceGivesTheWholeLayersBytes)
{
    struct Case {
        const char* name;
        QPointF source;
        std::function<void(ImageEditorViewModel&)> setUp = {};
        Samples stroke = line({300, 200}, {322, 214}, 10);
    };
    // The plain offset is (-180, -100), many brush widths, so the stroke's part and the source's
    // part don't meet. The other sources put the gap on other sides, and (300, 40) leaves it along
    // one axis only.
    const Case cases[] = {
        {"up and to the left", {120, 100}},
        {"between pixels", {120.4, 99.6}},
        {"to the right, below", {300, 190}, {}, line({60, 60}, {84, 72}, 10)},
        {"straight above", {300, 40}},
        {"without diffusion", {120, 100}, [](ImageEditorViewModel& m) { m.colors.healingBrushDiffusion = 1; }},
        {"at the most diffusion", {120, 100}, [](ImageEditorViewModel& m) { m.colors.healingBrushDiffusion = 7; }},
        {"soft at half opacity with pressure on the size",
         {120, 100},
         [](ImageEditorViewModel& m) {
             // Three settings at once, with a stroke whose pressure rises, so the brush's reach
             // changes while its edge is soft.
             m.brush.hardness = 0.3;
             m.brush.opacity = 0.5;
             m.brush.retouchPressureControlsSize = true;
         },
         pressedLine({290, 190}, {330, 220})},
        {"from the layer's edge", {12, 100}},
        {"in a partly selected area",
         {120, 100},
         [](ImageEditorViewModel& m) { test::selectColumns(m, 306, 316, 120); }},
        {"on a moved layer", {120, 100}, [](ImageEditorViewModel& m) { test::moveTopLayer(m, QPointF(6, -4)); }},
        {"sampling all layers",
         {120, 100},
         [](ImageEditorViewModel& m) {
             m.colors.healingBrushSampleSource = ImageEditorCloneSampleSource::allVisible;
             test::paintBackgroundBands(m, 7, 3);
         }},
        {"sampling the layers below between pixels, on a moved layer",
         {120.3, 99.8},
         [](ImageEditorViewModel& m) {
             // Joins the three things that shift the reading: other layers, a source between
             // pixels and a layer away from the canvas origin.
             m.colors.healingBrushSampleSource = ImageEditorCloneSampleSource::currentAndBelow;
             test::paintBackgroundBands(m, 7, 3);
             test::moveTopLayer(m, QPointF(6, -4));
         }},
    };
    const auto draw = [](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Halving x keeps the channels in range over 400 pixels: at x = 395 red is 237 and blue 3.
        // The remainder by 7 varies green from stripe to stripe, so neighbouring stripes can be
        // told apart.
        for (int x = 0; x < 400; x += 5)
            painter.fillRect(QRect(x, 0, 2, 260), QColor(40 + x / 2, 90 + x % 7 * 9, 200 - x / 2, 230));
        // The bands replace the stripes where they cross, as the mode is still Source, and bring a
        // second alpha of 180 beside 230 and the clear gaps.
        for (int y = 0; y < 260; y += 9)
            painter.fillRect(QRect(0, y, 400, 3), QColor(200, 180 - y / 2, 30 + y / 3, 180));
        painter.fillRect(QRect(20, 20, 16, 16), QColor(220, 20, 20));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second stroke starts at (330, 170) and in the plain case reads (150, 70), so it too
        // heals from far away.
        expectHealedAsTheWholeLayer(400, 260, draw, c.source, c.setUp, c.stroke, line({330, 170}, {346, 178}, 6));
    }
}

// A spot healing stroke on a layer that is its own working bitmap looks for
// its source over the whole layer, as the whole-layer path does, and is
// worked out from the part it reaches and written there in place, with the
// same bytes.
TEST(HealingBrush, ASpotStrokeWorkedOutWhereItReachesGivesTheWholeLayersBytes)
{
    // There is no source point in these cases, because spot mode finds its own.
    struct Case {
        const char* name;
        std::function<void(ImageEditorViewModel&)> setUp = {};
        Samples stroke = line({60, 44}, {72, 52}, 10);
    };
    const Samples pressed = pressedLine({56, 40}, {76, 56});
    const Case cases[] = {
        {"plain"},
        {"without diffusion", [](ImageEditorViewModel& m) { m.colors.healingBrushDiffusion = 1; }},
        {"at the most diffusion", [](ImageEditorViewModel& m) { m.colors.healingBrushDiffusion = 7; }},
        // Every direction at both distances leaves the layer: the search
        // shortens them to what fits.
        {"a wide brush, the search shortened to the layer", [](ImageEditorViewModel& m) { m.brush.brushSize = 40; },
         line({60, 44}, {64, 48}, 4)},
        {"by the layer's edge", {}, line({4, 6}, {20, 4}, 8)},
        {"soft at half opacity",
         [](ImageEditorViewModel& m) {
             m.brush.hardness = 0.3;
             m.brush.opacity = 0.5;
         }},
        {"with pressure on the size", [](ImageEditorViewModel& m) { m.brush.retouchPressureControlsSize = true; },
         pressed},
        {"in a partly selected area", [](ImageEditorViewModel& m) { test::selectColumns(m, 66, 70, 120); }},
        {"under a transparency lock", test::lockTopLayerTransparency},
        {"on a moved layer", [](ImageEditorViewModel& m) { test::moveTopLayer(m, QPointF(6, -4)); }},
    };
    // A blemish to heal.
    const auto draw = [](QPainter& painter) {
        // Leaves the painter in Source mode, so the blemish drawn next replaces the stripes. It
        // covers (62, 44) to (69, 49), on the path of the default stroke.
        healingStripes(painter);
        painter.fillRect(QRect(62, 44, 8, 6), QColor(20, 20, 20));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::expectWrittenInPlaceAsTheWholeLayerPath(
            128, 96, draw,
            [&](ImageEditorViewModel& m) {
                // The width of 12 is a default that the wide-brush case raises to 40, so it has to
                // come before the case's set-up.
                m.brush.brushSize = 12;
                m.colors.healingBrushMode = ImageEditorHealingBrushMode::spot;
                m.colors.healingBrushDiffusion = 4;
                if (c.setUp)
                    c.setUp(m);
            },
            [&](ImageEditorViewModel& m) {
                applyHealingStroke(m, c.stroke);
                applyHealingStroke(m, line({30, 70}, {44, 76}, 6));
            });
    }
}

TEST(HealingBrush, SourceModeNeedsASourceAndAlignsLaterStrokesOnTheFirst)
{
    // A striped texture around the source point to carry over.
    test::PaintFixture f(400, 400, [](QPainter& p) {
        for (int x = 20; x < 80; x += 4)
            p.fillRect(QRect(x, 40, 2, 60), QColor(40, 60, 30));
    });
    f.model.brush.brushSize = 10;
    // The fixture is still in source mode with no source picked, so this stroke is refused and
    // must leave nothing to undo.
    applyHealingStroke(f.model, line({100, 100}, {110, 100}));
    EXPECT_EQ(f.status(), text("imageEditor.status.healingSourceMissing"));
    EXPECT_TRUE(f.model.undoStack.empty());

    // The flag is on only while the pick is pending; setting the source ends it.
    beginSettingHealingSource(f.model);
    EXPECT_TRUE(f.model.colors.isSettingHealingSource.get());
    setHealingSource(f.model, QPointF(40, 60));
    EXPECT_FALSE(f.model.colors.isSettingHealingSource.get());
    EXPECT_EQ(f.status(), text("imageEditor.status.healingSourceSet"));

    // A snapshot from before the stroke, so the check below proves that pixels really changed and
    // not only the status.
    const QImage before = f.pixels();
    applyHealingStroke(f.model, line({100, 100}, {110, 100}));
    // Source minus first stroke point: (40 - 100, 60 - 100) = (-60, -40).
    EXPECT_EQ(f.model.documentLevel.healingBrushAlignedCanvasOffset, QSizeF(-60, -40));
    EXPECT_NE(f.pixels(), before);
    EXPECT_EQ(f.status(), text("imageEditor.status.healingApplied"));
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.healingBrush"));
    // Working the offset out anew from (300, 300) would give (-260, -240); the unchanged value
    // shows that the first one was kept.
    applyHealingStroke(f.model, line({300, 300}, {301, 300}));
    EXPECT_EQ(f.model.documentLevel.healingBrushAlignedCanvasOffset, QSizeF(-60, -40));

    // As with the clone stamp, a stroke made while alignment is off clears the stored offset.
    f.model.colors.isHealingBrushAligned = false;
    applyHealingStroke(f.model, line({200, 200}, {201, 200}));
    EXPECT_FALSE(f.model.documentLevel.healingBrushAlignedCanvasOffset);
}

TEST(HealingBrush, SpotModeHealsWithoutASourceAndIgnoresTheSourcePick)
{
    // A dark blemish on an even ground.
    test::PaintFixture f(64, 64, [](QPainter& p) {
        // On an even ground a source found anywhere off the blemish has a red of 180, so the
        // result doesn't hang on which place the search picks.
        p.fillRect(QRect(0, 0, 64, 64), QColor(180, 160, 140));
        p.fillRect(QRect(30, 30, 4, 4), QColor(20, 20, 20));
    });
    f.model.colors.healingBrushMode = ImageEditorHealingBrushMode::spot;
    // A text that no code would set, so an unchanged status proves that the call did nothing at
    // all.
    f.model.workspace.statusText = QStringLiteral("as it was");
    beginSettingHealingSource(f.model);
    EXPECT_FALSE(f.model.colors.isSettingHealingSource.get());
    EXPECT_EQ(f.status(), QStringLiteral("as it was"));

    f.model.brush.brushSize = 12;
    applyHealingStroke(f.model, line({31, 32}, {33, 32}));
    EXPECT_EQ(f.status(), text("imageEditor.status.spotHealingApplied"));
    // The blemish has a red of 20 and the ground 180, so a value above 100 is nearer the ground.
    // The exact result is left open.
    EXPECT_GT(f.pixel(32, 32).red(), 100) << "the blemish took on its surroundings";
}

TEST(RedEye, AClickCorrectsRedPixelsInTheDiscOnlyInsideTheSelection)
{
    test::PaintFixture f(64, 64, [](QPainter& p) { p.fillRect(QRect(26, 26, 12, 12), QColor(230, 30, 30)); });
    f.model.brush.brushSize = 10;
    // The selection ends at 16, while the 10-pixel disc around (32, 32) starts at about 27, so the
    // two don't overlap.
    f.fixture.editDocument([](ImageEditorDocument& d) {
        d.selection = ImageEditorSelection::fromRect({0, 0, 16, 16});
    });
    // Emptied after the selection edit, so the check below counts only what the red eye click
    // adds. The history count is taken here for the same reason.
    f.model.undoStack.clear();
    const std::size_t entries = f.historyCount();
    applyRedEye(f.model, QPointF(32, 32));
    EXPECT_EQ(f.status(), text("imageEditor.status.retouchUnchanged")) << "the disc is outside the selection";
    EXPECT_EQ(f.historyCount(), entries);
    EXPECT_TRUE(f.model.undoStack.empty());

    // With no selection the whole layer may be changed, so the same click now works.
    f.fixture.editDocument([](ImageEditorDocument& d) { d.selection.reset(); });
    applyRedEye(f.model, QPointF(32, 32));
    EXPECT_EQ(f.status(), text("imageEditor.status.redEyeApplied"));
    // Red was 230 before the click, so this asks for a clear drop without fixing the exact result.
    EXPECT_LT(f.pixel(32, 32).red(), 150);
    EXPECT_EQ(f.historyCount(), entries + 1);

    // This point is on the white ground. The click is refused with the same status as the one
    // outside the selection.
    applyRedEye(f.model, QPointF(4, 50));
    EXPECT_EQ(f.status(), text("imageEditor.status.retouchUnchanged")) << "nothing red there";
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST(CloneSourceSlots, SlotEditsKeepTheirRangesAndReportOnlyRealChanges)
{
    test::PaintFixture f;
    // A lambda and not a stored value, so that each check reads the slot as it is after the last
    // edit.
    const auto slot = [&] { return f.model.colors.cloneSourceSlots.get()[0]; };
    // A valid index succeeds; 5 and -1 are out of range and only return false.
    EXPECT_TRUE(selectCloneSourceSlot(f.model, 0));
    EXPECT_FALSE(selectCloneSourceSlot(f.model, 5));
    EXPECT_FALSE(selectCloneSourceSlot(f.model, -1));

    f.model.workspace.statusText = QStringLiteral("as it was");
    // Nothing is set yet, so clearing reports false and must not touch the status text either.
    EXPECT_FALSE(clearCloneSource(f.model));
    EXPECT_EQ(f.status(), QStringLiteral("as it was"));
    setCloneSource(f.model, QPointF(3, 4));
    EXPECT_TRUE(clearCloneSource(f.model));
    EXPECT_FALSE(slot().sourcePoint);

    // The transform is still the identity, so there is nothing to reset and the result is false.
    EXPECT_FALSE(resetCloneSourceTransform(f.model));
    setCloneSourceFlipsVertically(f.model, true);
    // A rotation that is not a number leaves 0 in the slot, and a scale of 1000 is cut to the
    // upper limit of 400.
    setCloneSourceRotationDegrees(f.model, std::nan(""));
    setCloneSourceScalePercent(f.model, 1000);
    EXPECT_EQ(slot().rotationDegrees, 0);
    EXPECT_EQ(slot().horizontalScalePercent, 400);
    // Flip and scale now differ from the identity, so this reset is a real change and returns
    // true.
    EXPECT_TRUE(resetCloneSourceTransform(f.model));
    EXPECT_TRUE(slot().hasIdentityTransform());

    // Too large a value is cut to 100 and a negative one to 0. Not a number is stored as 50: since
    // the value before it is 0, this shows a fallback being set and not the earlier value being
    // kept.
    for (const auto& [input, stored] : {std::pair{150.0, 100.0}, {-3.0, 0.0}, {std::nan(""), 50.0}}) {
        setCloneStampOverlayOpacityPercent(f.model, input);
        EXPECT_EQ(f.model.colors.cloneStampOverlayOpacityPercent.get(), stored);
    }
}

} // namespace
} // namespace nilt
