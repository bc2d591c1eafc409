// The pixel side of selections: masked compositing, mask tones, colour
// samples, coverage images, the layers a selection edit targets and the
// drag constraints of the selection tools.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "render/selection/ImageEditorLayerPixelAlignment.h"
#include "render/selection/ImageEditorMaskedCompositing.h"
#include "render/selection/ImageEditorQuickMaskFillCompositor.h"
#include "selection/ImageEditorSelectionDragConstraints.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt {
namespace {

// Each test feeds a tiny hand-made input to one function and compares the result with values
// worked out by hand. Images come from solid and are compared byte for byte through bytesOf, or
// pixel by pixel where one position matters. The tests share no state, but within some of them
// order counts: the fill target test edits one view model step by step, and the drag test passes
// each returned axis into the next call.
PlatformImage solid(int w, int h, QColor color) { return test::ViewModelFixture::image(w, h, color); }

std::vector<std::uint8_t> bytesOf(const PlatformImage& image)
{
    // Four bytes per pixel, red first and alpha last. The bitmap's own pixel size is passed, so
    // nothing is resampled, and value() throws if the conversion gave nothing, so a failure cannot
    // pass as an empty buffer.
    return ImageEditorRGBAImage::premultipliedBytes(image, image.bitmap.width(), image.bitmap.height()).value();
}

TEST(MaskedCompositing, SourceOverFollowsTheCoverageAndRefusesABufferOfTheWrongLength)
{
    const PlatformImage layer = solid(4, 2, Qt::white);
    // The source is a bare premultiplied buffer, 4 × 2 pixels × 4 bytes = 32, and every pixel is
    // opaque red.
    std::vector<std::uint8_t> red(4 * 2 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    // The coverage is itself an image here: transparent covers nothing, opaque white covers
    // everything.
    const PlatformImage none = solid(4, 2, Qt::transparent);
    const std::optional<PlatformImage> untouched =
        compositeSourcePixels(none, ImageEditorBlendMode::normal, layer, red, 1);
    ASSERT_TRUE(untouched);
    EXPECT_EQ(bytesOf(*untouched), bytesOf(layer)) << "no coverage, no change";

    // With full coverage, opacity 1 and an opaque source, normal blending leaves nothing of the
    // white layer, so the result must equal the source exactly.
    const std::optional<PlatformImage> full =
        compositeSourcePixels(solid(4, 2, Qt::white), ImageEditorBlendMode::normal, layer, red, 1);
    ASSERT_TRUE(full);
    EXPECT_EQ(bytesOf(*full), red);

    // 31 bytes instead of 32. The length must match the layer's pixel size, or there is no result
    // at all.
    std::vector<std::uint8_t> shortBuffer(red.begin(), red.end() - 1);
    EXPECT_FALSE(compositeSourcePixels(solid(4, 2, Qt::white), ImageEditorBlendMode::normal, layer, shortBuffer, 1));
    EXPECT_FALSE(compositeSourcePixels(solid(4, 2, Qt::white), ImageEditorBlendMode::normal,
                                       PlatformImage(QSizeF(0, 2), QImage()), {}, 1))
        << "a layer without width";

    // Dissolve paints whole pixels only, the same ones every time.
    const PlatformImage wide = solid(64, 64, Qt::white);
    // 4096 pixels, enough for the share of painted ones to settle near the opacity.
    std::vector<std::uint8_t> wideRed(64 * 64 * 4, 0);
    for (std::size_t i = 0; i < wideRed.size(); i += 4) {
        wideRed[i] = 255;
        wideRed[i + 3] = 255;
    }
    const auto dissolved = [&] {
        return bytesOf(
            *compositeSourcePixels(solid(64, 64, Qt::white), ImageEditorBlendMode::dissolve, wide, wideRed, 0.5));
    };
    const std::vector<std::uint8_t> first = dissolved();
    int painted = 0;
    for (std::size_t i = 0; i < first.size(); i += 4) {
        // Red is (255, 0, 0) and white (255, 255, 255), so green alone tells them apart: 0 is
        // painted, 255 untouched, and anything between would be a blend that dissolve must not
        // make.
        EXPECT_TRUE(first[i + 1] == 0 || first[i + 1] == 255);
        painted += first[i + 1] == 0 ? 1 : 0;
    }
    // Opacity 0.5 should paint about 2048 of the 4096 pixels; the slack is 4096 / 10 = 409.
    EXPECT_NEAR(painted, 64 * 64 / 2, 64 * 64 / 10);
    EXPECT_EQ(dissolved(), first);
}

TEST(MaskedCompositing, RestoringTakesTheSourceAlphaAndClearsWhereTheSourceMissesTheLayer)
{
    const PlatformImage layer = solid(4, 4, Qt::blue);
    const PlatformImage source = solid(4, 4, Qt::transparent);
    // Coverage is one byte per pixel here, 16 for a 4 × 4 layer. Restoring replaces instead of
    // painting over: a transparent source under full coverage erases the blue, which source-over
    // would have left alone.
    const std::vector<std::uint8_t> fullCoverage(16, 255);
    const std::optional<PlatformImage> cleared = compositeHistorySourceLayer(
        source, fullCoverage, ImageEditorBlendMode::normal, QRectF(0, 0, 4, 4), QRectF(0, 0, 4, 4), 1, layer);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->bitmap.pixelColor(1, 1).alpha(), 0);

    const std::vector<std::uint8_t> halfCoverage(16, 128);
    const std::optional<PlatformImage> halved = compositeHistorySourceLayer(
        source, halfCoverage, ImageEditorBlendMode::normal, QRectF(0, 0, 4, 4), QRectF(0, 0, 4, 4), 1, layer);
    ASSERT_TRUE(halved);
    // Byte 3 is the first pixel's alpha. Coverage 128 moves it from 255 towards the source's 0,
    // leaving 255 - 128 = 127.
    EXPECT_EQ(bytesOf(*halved)[3], 127);

    // A green source placed 2 units right lands on the layer's right half.
    const std::optional<PlatformImage> placed =
        compositeHistorySourceLayer(solid(4, 4, Qt::green), fullCoverage, ImageEditorBlendMode::normal,
                                    QRectF(12, 10, 4, 4), QRectF(10, 10, 4, 4), 1, layer);
    ASSERT_TRUE(placed);
    // The first rectangle is the source's frame, the second the layer's. Layer column 3 lies at
    // canvas x 13, inside the source's 12 to 16; column 0 lies at x 10, left of it.
    EXPECT_EQ(placed->bitmap.pixelColor(3, 0), QColor(Qt::green));
    EXPECT_EQ(placed->bitmap.pixelColor(0, 0).alpha(), 0) << "outside the source frame: cleared";

    EXPECT_FALSE(compositeHistorySourceLayer(source, std::vector<std::uint8_t>(15, 255), ImageEditorBlendMode::normal,
                                             QRectF(0, 0, 4, 4), QRectF(0, 0, 4, 4), 1, layer))
        << "coverage of the wrong length";
}

TEST(QuickMaskFillCompositor, TonesMixByOpacityAndDissolveByPosition)
{
    using namespace ImageEditorQuickMaskFillCompositor;
    const std::vector<std::uint8_t> black(4, 0);
    // Four bytes at width 2 make a 2 × 2 mask. Halfway from 0 to 255 is 127.5, which rounds up to
    // 128.
    EXPECT_EQ(composite(black, 2, 255, ImageEditorBlendMode::normal, 0.5), std::vector<std::uint8_t>(4, 128));
    // Zero opacity, zero width and a NaN opacity all hand the mask back unchanged, so a bad
    // setting cannot damage it.
    EXPECT_EQ(composite(black, 2, 255, ImageEditorBlendMode::normal, 0), black);
    EXPECT_EQ(composite(black, 0, 255, ImageEditorBlendMode::normal, 1), black) << "no width";
    EXPECT_EQ(composite(black, 2, 255, ImageEditorBlendMode::normal, std::nan("")), black);
    const std::vector<std::uint8_t> many(4096, 0);
    const std::vector<std::uint8_t> once = composite(many, 64, 255, ImageEditorBlendMode::dissolve, 0.5);
    EXPECT_EQ(once, composite(many, 64, 255, ImageEditorBlendMode::dissolve, 0.5));
    EXPECT_NEAR(std::count(once.begin(), once.end(), 255), 2048, 400);
    // A 2 × 2 mask needs 4 bytes and gets 3. Unlike composite, which returns its input when it
    // cannot work, compositePattern reports failure with an empty result.
    EXPECT_FALSE(compositePattern(std::vector<std::uint8_t>(3, 0), 2, 2, 255, {}, ImageEditorBlendMode::normal, 1));

    ImageEditorPatternFillContent pattern;
    pattern.scale = 16;
    // 40 is 2 × 16 + 8, so the pattern has to shift by -8 to start at the selection's left edge.
    // With alignment off, the offset keeps its 0.
    EXPECT_EQ(ImageEditorSelectionPatternAlignment::alignedContent(pattern, true, QRectF(40, 0, 10, 10)).offsetX, -8);
    EXPECT_EQ(ImageEditorSelectionPatternAlignment::alignedContent(pattern, false, QRectF(40, 0, 10, 10)).offsetX, 0);
}

TEST(SelectionMaskImages, PreviewsAndColourSamples)
{
    // One byte short of a 2 × 2 image. The black and white preview fills the gap with black, while
    // the greyscale image refuses the same input.
    const std::vector<std::uint8_t> three{0, 255, 9};
    std::optional<PlatformImage> bw = blackAndWhiteImage(2, 2, three);
    ASSERT_TRUE(bw);
    EXPECT_EQ(bw->bitmap.pixelColor(1, 0), QColor(Qt::white));
    EXPECT_EQ(bw->bitmap.pixelColor(1, 1), QColor(Qt::black)) << "past the bytes: black, not a read past them";
    EXPECT_FALSE(grayscaleImage(2, 2, three));

    // 100 qualifying pixels of distinct greys give 48 samples taken at
    // round(j x 99 / 47), first and last included; alpha 8 never counts.
    const qint64 w = 101;
    std::vector<std::uint8_t> mask(std::size_t(w), 255);
    std::vector<std::uint8_t> pixels(std::size_t(4 * w), 0);
    for (qint64 x = 0; x < 100; ++x) {
        // Red is twice the scan index, at most 198, so it fits a byte and a sample's red value
        // shows which pixel it came from.
        const auto v = std::uint8_t(x * 2);
        pixels[std::size_t(4 * x)] = v;
        pixels[std::size_t(4 * x + 3)] = 255;
    }
    // The mask selects this last pixel too, so only its low alpha can keep it out. If it counted,
    // the last sample would come from here and have red 0, not 198.
    pixels[std::size_t(4 * 100 + 3)] = 8;
    const std::vector<RGBAColor> samples = selectedPixelColorSamples(w, 1, mask, pixels, 4 * w);
    ASSERT_EQ(samples.size(), 48u);
    // For j = 1, 99 / 47 is about 2.1, which rounds to index 2 with red 4. For j = 47 it is index
    // 99 with red 198.
    EXPECT_EQ(samples[1].red, 4 / 255.0) << "scan index 2";
    EXPECT_EQ(samples.back().red, 198 / 255.0);
    // 40 bytes hold 10 pixels, but the mask describes 101.
    EXPECT_TRUE(selectedPixelColorSamples(w, 1, mask, std::span(pixels).first(40), 4 * w).empty())
        << "a pixel buffer shorter than the mask gives nothing";

    std::vector<RGBAColor> list{RGBAColor{0.5, 0.5, 0.5, 1}};
    // The two reds differ by only 0.005, which counts as the same colour, so the list does not
    // grow.
    appendDistinctColor(RGBAColor{0.505, 0.5, 0.5, 1}, list);
    EXPECT_EQ(list.size(), 1u);
}

TEST(SelectionCoverage, InvertedPolygonsLeaveAHoleAndRegionsMapOntoTheLayerGrid)
{
    ImageEditorSelection selection = ImageEditorSelection::fromRect(QRectF(10, 10, 20, 20));
    // Inverting selects everything outside the rectangle, which spans 10 to 30 on both axes and
    // becomes the hole.
    selection.isInverted = true;
    const std::optional<PlatformImage> coverage = featheredMaskImage(selection, QSizeF(40, 40), 0);
    ASSERT_TRUE(coverage);
    EXPECT_EQ(coverage->bitmap.pixelColor(2, 2).alpha(), 255);
    EXPECT_EQ(coverage->bitmap.pixelColor(20, 20).alpha(), 0);

    const std::optional<ImageEditorSelectionMask> region = unfeatheredRegionMask(
        ImageEditorSelection::fromRect(QRectF(10, 10, 20, 20)), QRectF(5, 5, 10, 10), QSizeF(10, 10), QSizeF(40, 40));
    ASSERT_TRUE(region);
    // The layer's 10 × 10 pixels cover canvas 5 to 15, one unit each. Index 0 is canvas (5, 5),
    // before the selection starts at 10; index 99 is column 9, row 9.
    EXPECT_EQ(region->alpha[0], 0);
    EXPECT_EQ(region->alpha[99], 255) << "canvas (14, 14) is inside";
    // A frame without width cannot be mapped onto pixels.
    EXPECT_FALSE(unfeatheredRegionMask(selection, QRectF(0, 0, 0, 10), QSizeF(10, 10), QSizeF(40, 40)));
}

TEST(LayerPixelAlignment, ALayerIsRedrawnAtAWholeMultipleOfItsPixelsCoveringItsFrame)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L"), QSizeF(40, 20));
    layer.image = solid(40, 20, Qt::red);
    layer.frame = QRectF(0, 0, 100, 50);
    const std::optional<ImageEditorLayer> aligned = pixelAlignedForEditing(layer);
    ASSERT_TRUE(aligned);
    // The frame is 100 / 40 = 2.5 times the image, and rounding up to 3 gives 120 × 60. A whole
    // factor keeps every source pixel the same size, and the unchanged frame keeps the layer in
    // place.
    EXPECT_EQ(aligned->image.size, QSizeF(120, 60)) << "three times, not the frame's 100";
    EXPECT_EQ(aligned->frame, layer.frame);

    layer.frame = QRectF(0, 0, 40, 20);
    EXPECT_EQ(pixelAlignedForEditing(layer)->image, layer.image) << "already aligned: the same image";
    layer.frame = QRectF(0, 0, std::nan(""), 20);
    EXPECT_FALSE(pixelAlignedForEditing(layer));
}

TEST(SelectionFillTargets, OnlySelectedUnlockedPixelLayersAreEditedAndClearNeedsTransparency)
{
    test::ViewModelFixture fixture{QStringLiteral("targets.png"), 40, 40};
    ImageEditorViewModel& vm = fixture.model();
    // Both layers are selected but locked differently. Locked pixels rule A out of every edit; B
    // only guards its transparency, so it can be filled but not cleared, since clearing would
    // change alpha.
    ImageEditorLayer pixelLocked = ImageEditorLayer::make(QStringLiteral("A"), QSizeF(40, 40));
    pixelLocked.locksPixels = true;
    ImageEditorLayer alphaLocked = ImageEditorLayer::make(QStringLiteral("B"), QSizeF(40, 40));
    alphaLocked.locksTransparentPixels = true;
    fixture.editDocument([&](ImageEditorDocument& d) {
        d.layers = {pixelLocked, alphaLocked};
        d.selectedLayerIDs = {pixelLocked.id, alphaLocked.id};
        d.selectedLayerID = alphaLocked.id;
    });
    EXPECT_FALSE(canFillSelection(vm)) << "no selection";
    fixture.editDocument([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect({5, 5, 10, 10}); });
    // Only B, at index 1, is left.
    EXPECT_EQ(selectionEditTargetLayerIndices(vm), std::vector<qsizetype>{1});
    EXPECT_TRUE(selectionClearTargetLayerIndices(vm).empty());
    EXPECT_TRUE(canFillSelection(vm));
    EXPECT_FALSE(canClearSelectionPixels(vm));

    // Fill is refused while a layer mask is being edited. The flag is reset afterwards so that the
    // next refusal can only come from the selection.
    vm.readouts.isEditingLayerMask = true;
    EXPECT_FALSE(canFillSelection(vm));
    vm.readouts.isEditingLayerMask = false;

    // The rectangle starts at 50 on a canvas 40 wide, so the two do not overlap.
    fixture.editDocument([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect({50, 50, 5, 5}); });
    EXPECT_FALSE(canFillSelection(vm)) << "a selection off the canvas";

    vm.selectionSettings.isQuickMaskMode = true;
    // The selection is still off the canvas, yet quick mask mode lets the fill open.
    EXPECT_TRUE(canOpenSelectionFill(vm));
    EXPECT_EQ(availableCases(true).size(), 7u);
    EXPECT_EQ(availableCases(false).size(), 9u);
    // A fixed grey needs none of the colours passed in, and a pattern has no single colour to
    // return.
    EXPECT_EQ(fillColor(ImageEditorSelectionFillContents::gray50, {}, {}, {}), RGBAColor::gray(0.5));
    EXPECT_FALSE(fillColor(ImageEditorSelectionFillContents::pattern, {}, {}, {}));
}

TEST(SelectionDragConstraints, MovesSnapToThePixelGridAndShiftLocksAnAxis)
{
    using namespace ImageEditorMarqueeMoveConstraint;
    const QSizeF canvas(1000, 800);
    // The drag is (3.6, 1.2), rounded to (4, 1). With shift the longer axis wins and the other
    // becomes 0; a tie, as with (3, 3), goes to the horizontal.
    EXPECT_EQ(constrainedDelta({}, {10, 10}, {13.6, 11.2}, canvas), QSizeF(4, 1));
    EXPECT_EQ(constrainedDelta(Qt::ShiftModifier, {10, 10}, {13.6, 11.2}, canvas), QSizeF(4, 0));
    EXPECT_EQ(constrainedDelta(Qt::ShiftModifier, {0, 0}, {3, 3}, canvas), QSizeF(3, 0));

    // Halves round away from zero, so -2.5 becomes -3.
    EXPECT_EQ(ImageEditorPixelSelectionMoveConstraint::constrainedDelta({}, {-2.5, 0.4}, canvas), QSizeF(-3, 0));
    EXPECT_EQ(ImageEditorPixelSelectionMoveConstraint::constrainedDelta(Qt::ShiftModifier, {0.4, -0.4}, canvas),
              QSizeF(0, 0));
    const QSizeF notFinite(std::numeric_limits<double>::infinity(), 1.3);
    // Infinity passes through rounding as infinity, so a caller must be ready for a delta that is
    // not finite.
    EXPECT_TRUE(std::isinf(ImageEditorPixelSelectionMoveConstraint::constrainedDelta({}, notFinite, canvas).width()));

    using ImageEditorPatchDragConstraint::constrainedEndPoint;
    using Axis = ImageEditorObjectDragAxis;
    // The function keeps no state: the caller holds the lock by passing the returned axis back in.
    // This first move rounds to no movement, so no axis is chosen yet.
    auto step = constrainedEndPoint(std::nullopt, true, {0, 0}, {0.3, 0.2});
    EXPECT_EQ(step, (ImageEditorPatchDragConstraintResult{{0, 0}, std::nullopt}));
    // 9 is more than 5, so the drag locks to vertical and x returns to the start.
    step = constrainedEndPoint(step.axis, true, {0, 0}, {5, 9});
    EXPECT_EQ(step, (ImageEditorPatchDragConstraintResult{{0, 9}, Axis::vertical}));
    step = constrainedEndPoint(step.axis, true, {0, 0}, {20, 9});
    EXPECT_EQ(step, (ImageEditorPatchDragConstraintResult{{0, 9}, Axis::vertical})) << "the lock stays";
    // Without the constraint the lock is dropped and the end point follows the pointer on both
    // axes again.
    step = constrainedEndPoint(step.axis, false, {0, 0}, {20, 9});
    EXPECT_EQ(step, (ImageEditorPatchDragConstraintResult{{20, 9}, std::nullopt}));
    EXPECT_EQ(constrainedEndPoint(std::nullopt, false, {0, 0}, {2.5, -2.5}).endPoint, QPointF(3, -3));
    // -0.4 rounds to -0.0, which compares equal to 0, so only the sign bit can show the
    // difference.
    const QPointF zero = ImageEditorPatchPixelGrid::snapped({-0.4, 0});
    EXPECT_FALSE(std::signbit(zero.x())) << "no negative zero";
}

} // namespace
} // namespace nilt
