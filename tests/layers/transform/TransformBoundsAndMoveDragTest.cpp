// The transform box around what layers show, the live phase of a move drag,
// the filter panel's settings record and the fill controls' reload.
#include "layers/transform/XformTestSupport.h"

#include "document/ImageEditorTextContent.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/adjustments/ImageEditorPatternRepeatMode.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorLayerSelectionCommands.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/layers/ImageEditorTransformContentFrameCache.h"
#include "editor/layers/ImageEditorTransformContentFrames.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerMove.h"
#include "canvas/ImageEditorCanvasDisplayImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace nilt {
namespace {

using test::expectRect;
using test::XformFixture;

// 20 × 20 pixels with a red 10 × 10 block in the middle, framed at
// (100, 100, 200, 200): ten canvas points per pixel, so the block shows at
// (150, 150, 100, 100).
const QRectF marginedFrame(100, 100, 200, 200);
const QRectF marginedContent(150, 150, 100, 100);

PlatformImage marginedPixels()
{
    QStringList rows(20, QString(20, QLatin1Char('.')));
    // Rows 5 to 14 carry the block and the rest stay clear, which leaves a margin of five pixels
    // on every side.
    for (int y = 5; y < 15; ++y)
        rows[y] = QString(5, QLatin1Char('.')) + QString(10, QLatin1Char('R')) + QString(5, QLatin1Char('.'));
    return XformFixture::pixels(rows);
}

// Each call paints its pixels anew instead of sharing one image. The cache counts further down
// rely on that: 300 such layers make 300 entries.
ImageEditorLayer marginedLayer() { return XformFixture::layer("Margined", marginedPixels(), marginedFrame); }

// A layer of any kind showing nothing at all.
ImageEditorLayer blank(ImageEditorLayer layer, const QRectF& frame)
{
    // Only the picture and the frame are replaced. The layer keeps its kind, and the kind decides
    // whether its frame may stand in for missing pixels.
    layer.image = ImageEditorViewModel::makeClearImage(QSizeF(4, 4));
    layer.frame = frame;
    return layer;
}

TEST(TransformBounds, HugTheVisiblePixelsAndFallBackToFramesOnlyWhereTheyMust)
{
    struct Case {
        const char* what;
        // The layers are built inside the case because group membership and the selection need the
        // ids of the layers just made.
        std::function<void(XformFixture&)> build; // sets the layers and the selection
        std::optional<QRectF> bounds;
    };
    // Well away from the block, so counting this frame by mistake would stretch the box to (0, 0)
    // and show at once.
    const QRectF aside(0, 0, 10, 10);
    const std::vector<Case> cases{
        {"transparent margins are left out",
         [](XformFixture& f) {
             const ImageEditorLayer a = marginedLayer();
             f.setLayers({a}, {a.id});
         },
         marginedContent},
        {"an empty pixel layer adds nothing",
         [&](XformFixture& f) {
             const ImageEditorLayer a = marginedLayer();
             const ImageEditorLayer e = blank(ImageEditorLayer::make("Empty", QSizeF(4, 4)), aside);
             f.setLayers({a, e}, {a.id, e.id});
         },
         marginedContent},
        {"alone it has no box",
         [&](XformFixture& f) {
             const ImageEditorLayer e = blank(ImageEditorLayer::make("Empty", QSizeF(4, 4)), aside);
             f.setLayers({e}, {e.id});
         },
         std::nullopt},
        {"a selected group counts its empty members by their frames",
         [&](XformFixture& f) {
             // Only the group is selected and its members are reached through it. The empty one
             // counts here, unlike when it is selected itself: (0, 0, 10, 10) joined with the
             // block's (150, 150, 100, 100) is (0, 0, 250, 250).
             ImageEditorLayer group = ImageEditorLayer::group("Group", QSizeF(400, 400));
             ImageEditorLayer a = marginedLayer();
             ImageEditorLayer e = blank(ImageEditorLayer::make("Empty", QSizeF(4, 4)), aside);
             a.groupID = group.id;
             e.groupID = group.id;
             f.setLayers({group, a, e}, {group.id});
         },
         QRectF(0, 0, 250, 250)},
        {"a fill showing nothing counts by its frame",
         [&](XformFixture& f) {
             // The fill's frame ends at (350, 350) and the block starts at (150, 150), so the
             // joined box is 200 on each side.
             const ImageEditorLayer a = marginedLayer();
             const ImageEditorLayer fill =
                 blank(ImageEditorLayer::solidColorFillLayer("Fill", QSizeF(4, 4), 0, 0, 1), QRectF(300, 300, 50, 50));
             f.setLayers({a, fill}, {a.id, fill.id});
         },
         QRectF(150, 150, 200, 200)},
        {"a text layer counts by its frame",
         [&](XformFixture& f) {
             const ImageEditorLayer text = blank(
                 ImageEditorLayer::textLayer("Text", ImageEditorTextContent(), QSizeF(4, 4)), QRectF(20, 30, 60, 15));
             f.setLayers({text}, {text.id});
         },
         QRectF(20, 30, 60, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XformFixture f;
        c.build(f);
        const std::optional<QRectF> bounds = selectedLayersTransformBounds(f.model());
        // Stops the case when only one side has a box, since both are dereferenced next.
        ASSERT_EQ(bounds.has_value(), c.bounds.has_value());
        if (bounds)
            expectRect(*bounds, *c.bounds);
        // Having a box and being movable go together: a selection that shows nothing and has no
        // frame to fall back on cannot be moved either.
        EXPECT_EQ(canMoveSelectedLayers(f.model()), c.bounds.has_value());
    }
}

TEST(TransformContentFrames, MeasureEachImageOnceAndNeverAnswerForOldPixels)
{
    XformFixture f;
    const ImageEditorLayer a = marginedLayer();
    f.setLayers({a}, {a.id});
    expectRect(*transformContentFrame(f.model(), 1), marginedContent);
    EXPECT_EQ(ImageEditorTransformContentFrameCache::of(f.model()).size(), 1u);

    // A frame-only change places the same scan anew.
    f.editDocument([](ImageEditorDocument& d) { d.layers.edit(1).frame.translate(-100, -100); });
    // The frame now starts at (0, 0), so the block five pixels in lands at 50. The count of one
    // below shows that the scan was reused, not repeated.
    expectRect(*transformContentFrame(f.model(), 1), QRectF(50, 50, 100, 100));
    EXPECT_EQ(ImageEditorTransformContentFrameCache::of(f.model()).size(), 1u);

    // New pixels are measured again, even through a write that keeps the
    // render caches.
    f.model().preservesRenderedImageCachesForNextDocumentMutation = true;
    f.editDocument([](ImageEditorDocument& d) {
        d.layers.edit(1).image =
            XformFixture::pixels(QStringList(20, QString(19, QLatin1Char('.')) + QLatin1Char('B')));
    });
    // Only the last of 20 columns is filled, over the full height. At ten points per pixel that is
    // x 190, width 10 and height 200.
    expectRect(*transformContentFrame(f.model(), 1), QRectF(190, 0, 10, 200));

    // The entries of images gone from the document go with the next write.
    f.editDocument([](ImageEditorDocument& d) { d.layers.resize(1); });
    EXPECT_EQ(ImageEditorTransformContentFrameCache::of(f.model()).size(), 0u);
}

// After a transform measured many layers, the writes that follow (a click,
// a selection) leave the entries alone until they have doubled; the stale
// ones go then, and a later answer is the new pixels', never a kept one's.
TEST(TransformContentFrames, WritesAfterManyMeasuredLayersReadNoEntryUntilTheyDouble)
{
    XformFixture f;
    std::vector<ImageEditorLayer> layers;
    for (int i = 0; i < 300; ++i)
        layers.push_back(marginedLayer());
    f.setLayers(layers, {});
    ImageEditorTransformContentFrameCache& cache = ImageEditorTransformContentFrameCache::of(f.model());
    // Asks the cache directly for every layer, the background included, so 300 layers make 301
    // entries. Only the filling matters, not the answers.
    const auto measureAll = [&] {
        for (const ImageEditorLayer& layer : f.model().document.get().layers)
            (void)cache.visibleImageRect(layer);
    };
    measureAll();
    ASSERT_EQ(cache.size(), 301u);
    // The first write after the measuring is made before the counter is read, so whatever it does
    // to the entries is left out of the comparison.
    f.editDocument([](ImageEditorDocument& d) { d.selectedLayerIDs = {d.layers[1].id}; });
    // The counter belongs to the class and not to this cache, so only its change between two
    // readings means anything.
    const std::int64_t read = ImageEditorTransformContentFrameCache::entriesReadByWrites();
    // Four more writes that change nothing but the selection must leave the counter where it was.
    for (int i = 2; i < 6; ++i)
        f.editDocument([i](ImageEditorDocument& d) { d.selectedLayerIDs = {d.layers[std::size_t(i)].id}; });
    EXPECT_EQ(ImageEditorTransformContentFrameCache::entriesReadByWrites(), read);

    // New pixels for every layer but the background, twice, each measured
    // again: the stale entries go with the first write after the entries
    // have doubled what the last forgetting left.
    for (const char* row : {"BB..", "B..."}) {
        f.editDocument([row](ImageEditorDocument& d) {
            for (std::size_t i = 1; i < d.layers.size(); ++i)
                d.layers.edit(i).image = XformFixture::pixels(QStringList(4, QString::fromLatin1(row)));
        });
        measureAll();
    }
    EXPECT_EQ(cache.size(), 901u);
    // One column of four across 200 points is 50 wide. A kept answer from the round before would
    // be 100 wide.
    expectRect(*transformContentFrame(f.model(), 1), QRectF(100, 100, 50, 200));
    // Any document write can do the forgetting. This one finds 901 entries, well past double, and
    // leaves one for each of the 301 current images.
    f.editDocument([](ImageEditorDocument& d) { d.selectedLayerIDs.clear(); });
    EXPECT_EQ(cache.size(), 301u);
}

class MoveDrag : public ::testing::Test {
protected:
    XformFixture f;
    // Bound to the fixture above, so the fixture must stay declared first: members are initialised
    // in the order of their declaration.
    ImageEditorViewModel& vm = f.model();
    ImageEditorLayer layer = marginedLayer();

    void SetUp() override
    {
        // With snapping on, a guide or edge could pull the block, and the frames expected below
        // are plain sums of the steps.
        f.editDocument([](ImageEditorDocument& d) { d.isGuideSnappingEnabled = false; });
        f.setLayers({layer}, {layer.id});
    }
    // The canvas picture at a canvas point (one pixel per point here).
    QColor shown(QPointF point) { return canvasDisplayImage(vm).bitmap.pixelColor(point.toPoint()); }
};

TEST_F(MoveDrag, StepsMoveOnlyThePictureAndTheReleaseWritesTheDocumentOnce)
{
    // A full copy, because the document behind the view model changes during the test and the undo
    // is compared with this state.
    const ImageEditorDocument before = vm.document.get();
    const std::size_t steps = vm.undoStack.size();
    const std::size_t entries = f.historySize();
    int writes = 0;
    const PublishedSubscription counting = vm.document.subscribe([&](const ImageEditorDocument&) { ++writes; });
    // Set back to zero in case subscribing itself calls the handler with the current value.
    writes = 0;

    ASSERT_TRUE(beginLayerMove(vm));
    expectRect(*vm.liveEdit.movingObjectPreviewFrame.get(), marginedContent);
    // Read after the drag has begun, so a write made by the start is allowed and only the steps
    // are held to none.
    const int writesAtStart = writes;
    // Ten steps of (5, 3) add up to (50, 30). The preview frame has to gather them, since the
    // document's own frame does not move until the release.
    for (int i = 0; i < 10; ++i)
        moveSelectedLayersBy(vm, true, std::nullopt, QSizeF(5, 3));
    EXPECT_EQ(writes, writesAtStart) << "no document write per step";
    EXPECT_EQ(f.find(layer.id).frame, marginedFrame);
    expectRect(*vm.liveEdit.movingObjectPreviewFrame.get(), marginedContent.translated(50, 30));
    // The canvas shows the block at the pointer, not where the document has it.
    EXPECT_EQ(shown(QPointF(290, 270)), QColor(Qt::red));
    EXPECT_NE(shown(QPointF(160, 160)), QColor(Qt::red));
    // The document's own picture is still the old one. Only the displayed picture carries the
    // offset of the drag.
    EXPECT_NE(vm.currentImage().bitmap.pixelColor(290, 270), QColor(Qt::red));
    // The box and its pivot travel with the picture.
    EXPECT_EQ(*transformReferencePoint(vm), marginedContent.translated(50, 30).center());

    finishLayerMove(vm);
    EXPECT_EQ(f.find(layer.id).frame, marginedFrame.translated(50, 30));
    // The whole drag is one undo step and one history entry however many moves it had, so the
    // single undo below takes back all ten.
    EXPECT_EQ(vm.undoStack.size(), steps + 1);
    EXPECT_EQ(f.historySize(), entries + 1);
    EXPECT_EQ(shown(QPointF(290, 270)), QColor(Qt::red));
    vm.undo();
    EXPECT_EQ(vm.document.get().layers, before.layers);
}

TEST_F(MoveDrag, ACancelShowsTheLayerWhereItWas)
{
    const ImageEditorDocument before = vm.document.get();
    const std::size_t steps = vm.undoStack.size();
    ASSERT_TRUE(beginLayerMove(vm));
    // The block now spans x 230 to 330. The point (320, 200) is inside it only while moved, and
    // (200, 200) only when it is back in place.
    moveSelectedLayersBy(vm, true, std::nullopt, QSizeF(80, 0));
    EXPECT_EQ(shown(QPointF(320, 200)), QColor(Qt::red));
    EXPECT_TRUE(cancelLayerMove(vm));
    EXPECT_EQ(vm.document.get().layers, before.layers);
    // A cancelled drag leaves no undo step, so a later undo reaches the edit made before the drag.
    EXPECT_EQ(vm.undoStack.size(), steps);
    EXPECT_NE(shown(QPointF(320, 200)), QColor(Qt::red));
    EXPECT_EQ(shown(QPointF(200, 200)), QColor(Qt::red));
}

TEST(FilterPanelSettings, CarryOnlyWhatTheSelectedFilterReadsNormalised)
{
    auto vm = test::makeViewModel();
    ImageEditorFilterControlsState& c = vm->filterControls;
    // Choosing a filter clears the overrides, so each case sets its filter
    // first and the controls after.
    const auto choose = [&](ImageEditorFilter filter) {
        c.selectedFilter = filter;
        // Far beyond the limit of 1000 that the blur case expects, to show where the value is cut.
        c.filterGaussianBlurRadius = 5000.0;
        c.filterSharpenAmountPercent = 40.0;
        c.filterMorphologyRadius = 7;
        c.filterOilPaintShine = 0.3;
        c.filterUnsharpRadius = 0.7;
        return currentFilterSettings(*vm);
    };

    // Median reads none of the four optional values, though the controls hold one for each. They
    // stay unset in the record instead of carrying leftovers.
    const ImageEditorFilterSettings median = choose(ImageEditorFilter::median);
    EXPECT_FALSE(median.gaussianBlurRadius);
    EXPECT_FALSE(median.sharpenAmountPercent);
    EXPECT_FALSE(median.morphologyRadius);
    EXPECT_FALSE(median.oilPaintShine);
    EXPECT_EQ(median.unsharpRadius, 0.7) << "the non-optional fields whatever the filter";
    EXPECT_EQ(median.renderingScale, 1);

    const ImageEditorFilterSettings minimum = choose(ImageEditorFilter::minimum);
    EXPECT_EQ(minimum.morphologyRadius, 7);
    EXPECT_FALSE(minimum.gaussianBlurRadius);

    const ImageEditorFilterSettings blur = choose(ImageEditorFilter::gaussianBlur);
    EXPECT_EQ(blur.gaussianBlurRadius, 1000) << "normalised";
    EXPECT_EQ(c.filterGaussianBlurRadius.get(), 5000) << "the control keeps what it holds";
    EXPECT_FALSE(blur.sharpenAmountPercent);

    const ImageEditorFilterSettings oil = choose(ImageEditorFilter::oilPaint);
    EXPECT_EQ(oil.oilPaintShine, 0.3);
    // The shine is compared by value because the test set it. The other oil paint fields were not
    // touched, so only their being filled in is checked.
    EXPECT_TRUE(oil.oilPaintRadius && oil.oilPaintTonalLevels && oil.oilPaintStylization && oil.oilPaintCleanliness
                && oil.oilPaintBristleDetail && oil.oilPaintLightingAngleDegrees && oil.oilPaintLightingEnabled);
    EXPECT_FALSE(oil.morphologyRadius);

    // What the panel loads from a record it gives back.
    c.selectedFilter = ImageEditorFilter::motionBlur;
    ImageEditorFilterSettings record;
    record.motionBlurAngleDegrees = 30;
    record.motionBlurDistance = 12;
    loadFilterControlsFromSettings(*vm, record);
    // Settings are read back normalised, so the record has to be normalised too before the two can
    // be equal.
    EXPECT_EQ(currentFilterSettings(*vm), normalized(record));
}

TEST(FillControlReload, ASelectionCommandLoadsTheActiveFillLayersControls)
{
    XformFixture f;
    ImageEditorFillControlsState& c = f.model().fillControls;

    ImageEditorPatternFillContent pattern;
    pattern.kind = ImageEditorPatternOverlayKind::dots;
    pattern.repeatMode = ImageEditorPatternRepeatMode::brick;
    pattern.angle = 30;
    pattern.red = 0.2;
    // Opacity, scale and the x offset lie outside their ranges on purpose: 0 loads as 0.05, 100 as
    // 64 and 300 as 128. The y offset of -4 is in range and stays.
    pattern.opacity = 0;
    pattern.scale = 100;
    pattern.offsetX = 300;
    pattern.offsetY = -4;
    ImageEditorGradientFillContent gradient;
    gradient.preset = ImageEditorGradientFillPreset::sunset;
    gradient.style = ImageEditorGradientFillStyle::radial;
    gradient.reverse = true;
    // Past the end of the range. It loads as 180, so the angle is cut off at the limit and not
    // wrapped round to 40.
    gradient.angle = 400;
    const ImageEditorLayer solidLayer = ImageEditorLayer::solidColorFillLayer("Solid", QSizeF(4, 4), 0.2, 0.4, 0.6);
    const ImageEditorLayer patternLayer = ImageEditorLayer::patternFillLayer("Pattern", pattern, QSizeF(4, 4));
    const ImageEditorLayer gradientLayer = ImageEditorLayer::gradientFillLayer("Gradient", gradient, QSizeF(4, 4));
    const ImageEditorLayer pixels = marginedLayer();
    // Nothing is selected at first, so the controls checked below get their values from the
    // selection commands and not from this setup.
    f.setLayers({solidLayer, patternLayer, gradientLayer, pixels}, {});
    const QString status = QStringLiteral("imageEditor.status.layerSelectVisible");

    applyLayerSelection(f.model(), {solidLayer.id}, status);
    EXPECT_EQ(c.solidColorFillRed.get(), 0.2);
    EXPECT_EQ(c.solidColorFillGreen.get(), 0.4);
    EXPECT_EQ(c.solidColorFillBlue.get(), 0.6);

    applyLayerSelection(f.model(), {patternLayer.id}, status);
    EXPECT_EQ(c.selectedPatternFillKind.get(), ImageEditorPatternOverlayKind::dots);
    EXPECT_EQ(c.patternFillRed.get(), 0.2);
    EXPECT_EQ(c.patternFillOpacity.get(), 0.05) << "normalised";
    EXPECT_EQ(c.patternFillScale.get(), 64);
    EXPECT_EQ(c.patternFillOffsetX.get(), 128);
    EXPECT_EQ(c.patternFillOffsetY.get(), -4);

    applyLayerSelection(f.model(), {gradientLayer.id}, status);
    EXPECT_EQ(c.selectedGradientFillPreset.get(), ImageEditorGradientFillPreset::sunset);
    EXPECT_EQ(c.selectedGradientFillStyle.get(), ImageEditorGradientFillStyle::radial);
    EXPECT_TRUE(c.gradientFillReverse.get());
    EXPECT_EQ(c.gradientFillAngle.get(), 180);
    // A preset without stops loads its two colours as stops, and the end
    // colour controls follow them.
    const std::vector<ImageEditorGradientColorStop> stops = c.gradientFillColorStops.get();
    // Must hold before the first and last stops are read, as taking either from an empty list is
    // undefined.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops.front().position, 0);
    EXPECT_EQ(stops.back().position, 1);
    EXPECT_EQ(c.gradientFillStartRed.get(), stops.front().red);
    EXPECT_EQ(c.gradientFillEndGreen.get(), stops.back().green);
    // The controls hold the same stops that the preset resolves to, so the panel and the layer's
    // content agree on the colours.
    EXPECT_EQ(stops, resolvedColorStops(gradient));

    // A pixel layer leaves the fill controls as they were, and so does a
    // click on a fill layer: they hold what the next new fill is made of.
    applyLayerSelection(f.model(), {pixels.id}, status);
    EXPECT_EQ(c.selectedGradientFillPreset.get(), ImageEditorGradientFillPreset::sunset);
    EXPECT_EQ(c.solidColorFillRed.get(), 0.2);
    EXPECT_EQ(c.patternFillScale.get(), 64);
    // Differs from the 64 that a reload would bring, so it shows which of the two happened. The
    // click makes the layer active, yet the control keeps its 20.
    c.patternFillScale = 20;
    selectLayer(f.model(), patternLayer.id);
    EXPECT_EQ(f.model().document.get().selectedLayerID, patternLayer.id);
    EXPECT_EQ(c.patternFillScale.get(), 20);
}

} // namespace
} // namespace nilt
