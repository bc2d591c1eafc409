// The dock panels' models: histogram counts, probes and the chart's drag
// rules; colour sampling, the eyedropper and the Info lines; navigator
// geometry and centring; the screen picker's request tokens.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorColorSamplerPoint.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/panels/ImageEditorHistogramComputation.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "panels/ImageEditorColorSampling.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "panels/ImageEditorInfoReadouts.h"
#include "panels/ImageEditorScreenColorSampling.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "workspace/panels/ImageEditorHistogramChartGesture.h"
#include "workspace/panels/ImageEditorNavigatorGeometry.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Histogram = ImageEditorHistogram;
using Channel = ImageEditorHistogramChannel;

// Fills an image with a colour given as straight, not premultiplied, values. QImage::fill converts
// the QColor to the image's format, so red 255 at alpha 128 is stored as red 128. QColor::fromRgba
// is needed to keep the alpha; the plain QRgb constructor drops it.
QImage premultiplied(int width, int height, QRgb straight)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor::fromRgba(straight));
    return image;
}

TEST(HistogramCompute, CountsOpaqueAndHalfTransparentPixelsAndSkipsClearOnes)
{
    // All 6 pixels of the 3 × 2 image are clear: they count as sampled and transparent but enter
    // no bin, and the 32 bins are still there, filled with zeros.
    const ImageEditorHistogramSummary clear = Histogram::compute(premultiplied(3, 2, qRgba(0, 0, 0, 0)));
    EXPECT_EQ(clear.pixelCount, 0);
    EXPECT_EQ(clear.transparentPixelCount, 6);
    EXPECT_EQ(clear.sampledPixelCount, 6);
    ASSERT_EQ(clear.bins.size(), 32u);
    EXPECT_EQ(clear.bins[0].luminance, 0);

    const ImageEditorHistogramSummary white = Histogram::compute(premultiplied(1, 1, qRgba(255, 255, 255, 255)));
    // Bins are 8 levels wide, so level 255 falls in bin 255 / 8 = 31, the last one.
    EXPECT_EQ(white.bins[31].redCount, 1);
    EXPECT_EQ(white.bins[31].luminance, 1);
    EXPECT_EQ(white.medianLuminance, 255);
    EXPECT_EQ(white.standardDeviationRed, 0);
    EXPECT_EQ(white.clippedHighlightPixels, 1);

    // Red at alpha 128 is stored as 128: (128 × 255 + 64) / 128 = 255.
    QImage half(1, 1, QImage::Format_RGBA8888_Premultiplied);
    // setPixel stores the values as given, unlike fill in the helper above, so they must be
    // premultiplied already.
    half.setPixel(0, 0, qRgba(128, 0, 0, 128));
    EXPECT_EQ(Histogram::compute(half).averageRed, 255);

    // Two pixels at luminance 10 and 20: the median is their mean.
    QImage two(2, 1, QImage::Format_RGBA8888_Premultiplied);
    two.setPixel(0, 0, qRgba(10, 10, 10, 255));
    two.setPixel(1, 0, qRgba(20, 20, 20, 255));
    EXPECT_EQ(Histogram::compute(two).medianLuminance, 15);

    // A large image is sampled on a grid instead of counted whole: four million pixels give 128 ×
    // 32 = 4096 samples, in the image's own 4:1 proportion.
    EXPECT_EQ(Histogram::compute(premultiplied(4000, 1000, qRgba(9, 9, 9, 255))).sampledPixelCount, 128 * 32);
    // A null image gives the empty summary rather than an error, so callers need no check of their
    // own.
    EXPECT_EQ(Histogram::compute(QImage()), ImageEditorHistogramSummary::empty());
}

TEST(HistogramCompute, ProbesAndBinLookups)
{
    QImage image(4, 1, QImage::Format_RGBA8888_Premultiplied);
    for (int x = 0; x < 4; ++x)
        image.setPixel(x, 0, qRgba(x * 80, x * 80, x * 80, 255)); // levels 0, 80, 160, 240
    const ImageEditorHistogramSummary s = Histogram::compute(image);
    // Bin 31 covers levels 31 × 8 = 248 to 255. It holds none of the four pixels, yet its
    // percentile is 1, since all of them lie at or below it.
    const auto top = Histogram::probe(s, Channel::rgb, 31);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->lowerLevel, 248);
    EXPECT_EQ(top->upperLevel, 255);
    EXPECT_EQ(top->percentile, 1);
    // The bins run from 0 to 31, so 32 is the first index with no probe.
    EXPECT_EQ(Histogram::probe(s, Channel::red, 32), std::nullopt);
    // The ends of a range may come in either order, which lets a leftward drag be passed on as it
    // is.
    EXPECT_EQ(Histogram::rangeProbe(s, Channel::red, 20, 2), Histogram::rangeProbe(s, Channel::red, 2, 20));
    // Both end bins count. Bins 2 to 20 cover levels 16 to 167; level 160 sits in bin 20 itself
    // and would be lost if the end were left out.
    EXPECT_EQ(Histogram::rangeProbe(s, Channel::red, 2, 20)->count, 2); // levels 80 and 160
    EXPECT_EQ(Histogram::binIndexForLevel(s, 256), std::nullopt);
    EXPECT_EQ(Histogram::binIndexForLevel(s, 255), 31);
    struct Case {
        double x;
        double width;
        std::optional<int> bin;
    };
    // Positions outside the chart are clamped to the first or last bin, so a drag may leave it. At
    // width 136, x = 68 is 64 points past the inset, and 64 / 4 = 16. A width of 8 is all inset
    // and leaves no bins, so there is no answer.
    const Case cases[] = {{-10, 136, 0}, {4, 136, 0}, {200, 136, 31}, {68, 136, 16}, {0, 8, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(Histogram::binIndexForLocationX(s, c.x, c.width), c.bin) << c.x << " of " << c.width;
}

// Drives the drag and hover rules on a plain view state, with no widget or event loop. The gesture
// functions keep everything between calls in that state, so each test can replay a sequence of
// calls and read the outcome from it.
class HistogramChartGesture : public ::testing::Test {
protected:
    // Four pixels of one colour; the tests need a summary that has bins, and their positions do
    // not depend on the counts.
    ImageEditorHistogramSummary summary = Histogram::compute(premultiplied(2, 2, qRgba(40, 90, 200, 255)));
    ImageEditorViewState state;
    // 32 bins over 128 usable points: 4 points a bin after the 4-point inset.
    static double xOf(int bin) { return 4 + bin * 4 + 2; }
};

TEST_F(HistogramChartGesture, DragSelectsARangeAndEveryEndClearsTheDraggingFlag)
{
    namespace G = ImageEditorHistogramChartGesture;
    // There is no separate call for the press: the first change while no drag is running sets the
    // anchor, and later ones move the end. The two calls here go from bin 5 to bin 2.
    G::dragChanged(state, summary, xOf(5), 136);
    G::dragChanged(state, summary, xOf(2), 136);
    EXPECT_TRUE(state.isHistogramRangeDragging);
    // binRange puts the ends in ascending order, although the drag ran from 5 down to 2.
    EXPECT_EQ(G::binRange(state), (std::pair{2, 5}));
    // Bar 3 lies strictly between the ends 2 and 5.
    EXPECT_EQ(G::barHighlight(state, 3), G::BarHighlight::inRange);

    // An end with no bin under it (an empty chart) still ends the drag:
    // the next press starts a new range instead of extending the old one.
    G::dragEnded(state, ImageEditorHistogramSummary::empty(), xOf(9), 136);
    EXPECT_FALSE(state.isHistogramRangeDragging);
    // With the flag cleared this call counts as a new press, so both ends are 20. Had the flag
    // stayed set, the old anchor at 5 would have been kept.
    G::dragChanged(state, summary, xOf(20), 136);
    EXPECT_EQ(G::binRange(state), (std::pair{20, 20}));
    G::dragCancelled(state);
    EXPECT_FALSE(state.isHistogramRangeDragging);

    // When the pointer crosses to the next bar, its enter can arrive before the leave of the bar
    // behind. A leave therefore clears the probe just when it names the bar being probed.
    G::hoverEntered(state, 7);
    G::hoverEntered(state, 8);
    G::hoverLeft(state, 7);
    EXPECT_EQ(state.histogramProbeBinIndex, 8) << "leaving the previous bar keeps the new probe";
}

// Gives each test a view model over a clear 8 × 6 canvas of 48 pixels, without a window. Tests
// change pixels through paint, which goes through a document edit, so the model's caches react as
// they do to other document changes.
class PanelViewModelTest : public ::testing::Test {
protected:
    ImageEditorViewModel& vm() { return f.model(); }
    // Draws on a copy of the first layer's bitmap and puts the result back as a new image of the
    // same size. QImage shares its pixels until written to, so the drawing detaches the copy and
    // the document changes at the assignment, not before.
    void paint(const std::function<void(QImage&)>& draw)
    {
        f.editDocument([&](ImageEditorDocument& d) {
            QImage bitmap = d.layers.front().image.bitmap;
            draw(bitmap);
            d.layers.editFront().image = PlatformImage(d.layers.front().image.size, bitmap);
        });
    }
    test::ViewModelFixture f{QStringLiteral("Panels"), 8, 6, Qt::transparent};
};

TEST_F(PanelViewModelTest, TheEyedropperTakesTheUnpremultipliedColourWhileTheInfoLinesShowTheStoredBytes)
{
    // Pure red at alpha 128 beside a clear pixel: the 3 × 3 square mixes
    // red and clear, which is still pure red as a paint colour.
    paint([](QImage& image) {
        image.fill(Qt::transparent);
        // Written premultiplied: red 128 at alpha 128 stands for full red, since 128 / 128 = 1.
        image.setPixel(4, 3, qRgba(128, 0, 0, 128));
    });
    vm().readouts.selectedColorSamplerSampleSize = ImageEditorColorSamplerSampleSize::oneByOne;
    // The point (4.5, 3.5) falls in pixel (4, 3), the painted one.
    ASSERT_TRUE(sampleColor(vm(), ImageEditorColorSampleTarget::foreground, {4.5, 3.5}));
    EXPECT_EQ(vm().colors.foregroundColor.get().red, 1);
    EXPECT_NEAR(vm().colors.foregroundColor.get().alpha, 128 / 255.0, 1e-12);
    // Nine pixels are now read, one red and eight clear. Summed before dividing, red 128 over
    // alpha 128 is still 1; averaging the unpremultiplied colours would give a ninth of that.
    vm().readouts.selectedColorSamplerSampleSize = ImageEditorColorSamplerSampleSize::threeByThree;
    sampleColor(vm(), ImageEditorColorSampleTarget::background, {4.5, 3.5});
    EXPECT_EQ(vm().colors.backgroundColor.get().red, 1) << "transparent neighbours do not darken it";
    // Sampling into the background must leave the earlier foreground as it was.
    EXPECT_EQ(vm().colors.foregroundColor.get().alpha, 128 / 255.0);
    EXPECT_EQ(vm().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.colorSampledBackground")));

    vm().readouts.selectedColorSamplerSampleSize = ImageEditorColorSamplerSampleSize::oneByOne;
    vm().workspace.pointerCanvasPoint = QPointF(4, 3);
    // The readout prints the bytes as stored, red 128 with alpha 128, where the eyedropper above
    // gave full red for the same pixel.
    EXPECT_EQ(pointerColorReadoutText(vm()),
              L10n::format(QStringLiteral("imageEditor.info.pointer.rgb"), 4, 3, 128, 0, 0, 128));
}

TEST_F(PanelViewModelTest, AddingASamplerCountsTheSamplersHeldAndKeepsFour)
{
    paint([](QImage& image) { image.fill(Qt::white); });
    // Five additions against a limit of four, at x = 1 to 5, so that each sampler can be told
    // apart by its position.
    for (qint64 added = 1; added <= 5; ++added) {
        ASSERT_TRUE(addColorSampler(vm(), QPointF(double(added), 1), std::nullopt, std::nullopt, std::nullopt));
        // The number shown is how many samplers are held after the addition, so the fifth reports
        // 4 again.
        EXPECT_EQ(vm().workspace.statusText.get(),
                  L10n::format(QStringLiteral("imageEditor.status.colorSamplerAdded"), std::min<qint64>(added, 4)));
    }
    EXPECT_EQ(vm().colors.colorSamplerPoints.get().front().point, QPointF(2, 1)) << "the fifth pushes out the first";
    // L10n::string gives the text without its number filled in; the status must not be that bare
    // pattern.
    EXPECT_NE(vm().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.colorSamplerAdded")));
}

TEST_F(PanelViewModelTest, TheSampleSquareReadsBorderPixelsAgainAndTheCompositeWhereItLies)
{
    // A 5 × 5 square at the corner reads (0, 0) nine times, (1, 0), (2, 0),
    // (0, 1), (0, 2) three times each and (1..2, 1..2) once: 25 reads.
    paint([](QImage& image) {
        image.fill(qRgba(0, 0, 0, 255));
        image.setPixel(0, 0, qRgba(250, 250, 250, 255));
    });
    (void)vm().currentImage();
    // The square reaches from -2 to 2 on each axis, and coordinates below 0 are read at 0. Three
    // of the five columns and three of the five rows therefore meet at pixel (0, 0), which makes
    // its nine reads.
    const auto sums = sampledColorSums(vm(), ImageEditorColorSamplerSampleSize::fiveByFive,
                                       ImageEditorColorSamplerSource::composite, false, {0, 0});
    ASSERT_TRUE(sums);
    EXPECT_EQ(sums->count, 25);
    // The other sixteen reads are black and add nothing, so the sum is 9 × 250 = 2250. A square
    // cut off at the border would give 250.
    EXPECT_EQ(sums->red, 9u * 250u);
    // Off the canvas reads the nearest edge.
    EXPECT_TRUE(sampledColor(vm(), ImageEditorColorSamplerSampleSize::oneByOne,
                             ImageEditorColorSamplerSource::composite, false, {-20, -3}));
    // Nothing of the composite is copied to be read, and it stays the
    // cache's alone, so a later change to it copies nothing either.
    EXPECT_TRUE(vm().cachedPointerSamplePixels.empty());
    EXPECT_FALSE(vm().cachedPointerSampleImage);
    EXPECT_TRUE(vm().cachedCurrentImage && vm().cachedCurrentImage->bitmap.isDetached());
    // The first sample must not be kept past an edit: the same point has to read white after the
    // repaint.
    paint([](QImage& image) { image.fill(Qt::white); });
    EXPECT_EQ(sampledColor(vm(), ImageEditorColorSamplerSampleSize::oneByOne, ImageEditorColorSamplerSource::composite,
                           false, {0, 0}),
              RGBAColor::white());
}

TEST_F(PanelViewModelTest, InfoLinesTruncateThePointerAndRoundTheSamplers)
{
    // No pointer position has been set yet, so the line shows its empty text rather than zeros.
    EXPECT_EQ(pointerCoordinatesText(vm()), L10n::string(QStringLiteral("imageEditor.info.pointer.coordinates.empty")));
    // Truncation goes towards zero: 12.7 becomes 12 and -0.4 becomes 0, where rounding down would
    // show -1.
    vm().workspace.pointerCanvasPoint = QPointF(12.7, -0.4);
    EXPECT_EQ(pointerCoordinatesText(vm()),
              L10n::format(QStringLiteral("imageEditor.info.pointer.coordinates"), 12, 0));
    EXPECT_EQ(selectionBoundsText(vm()), L10n::string(QStringLiteral("imageEditor.info.selection.empty")));

    ImageEditorColorSamplerPoint sampler;
    // Sampler positions are rounded, unlike the pointer's: 2.5 becomes 3 and 3.49 becomes 3.
    sampler.point = QPointF(2.5, 3.49);
    sampler.color = RGBAColor{1, 0.5, 0, 1};
    // The first 3 is the sampler's number, index 2 counted from one; the other two are its rounded
    // x and y. Green 0.5 becomes 127.5, rounded to 128, which is 80 in hexadecimal. Alpha comes
    // last.
    EXPECT_EQ(colorSamplerReadoutText(vm(), 2, sampler, ImageEditorColorSamplerReadoutMode::hexadecimal),
              L10n::format(QStringLiteral("imageEditor.info.colorSampler.hexadecimal"), 3, 3, 3,
                           QStringLiteral("#FF8000FF")));
}

TEST_F(PanelViewModelTest, HistogramSourcesFallBackToTheCompositeAndCacheUntilTheDocumentChanges)
{
    paint([](QImage& image) { image.fill(qRgba(255, 255, 255, 255)); });
    // Nothing is selected, so the chosen source has no pixels of its own.
    vm().readouts.selectedHistogramSource = ImageEditorHistogramSource::selection;
    EXPECT_EQ(effectiveHistogramSource(vm()), ImageEditorHistogramSource::composite);
    // Asked for by name, the selection gives the empty summary; the fallback to the composite
    // applies when the caller names no source.
    EXPECT_EQ(histogramSummary(vm(), ImageEditorHistogramSource::selection), ImageEditorHistogramSummary::empty());
    EXPECT_EQ(histogramSummary(vm()).pixelCount, 48);
    EXPECT_TRUE(vm().cachedHistogramSummary);
    // This changes the document but no pixels, so counting again would give the same result.
    vm().appendHistoryEntry(QStringLiteral("Entry"));
    EXPECT_TRUE(vm().cachedHistogramSummary) << "a history-only change keeps the summary";
    paint([](QImage& image) { image.fill(Qt::transparent); });
    // The summary goes as soon as the pixels change, before anyone asks for the histogram again.
    EXPECT_FALSE(vm().cachedHistogramSummary);
    EXPECT_EQ(histogramSummary(vm()).pixelCount, 0);

    // With neither a probed bin nor a range, the line shows its empty text.
    EXPECT_EQ(histogramProbeText(vm(), histogramSummary(vm()), std::nullopt, std::nullopt),
              L10n::string(QStringLiteral("imageEditor.histogram.probe.empty")));
    // A range off the bins gives way to the probed bin.
    EXPECT_EQ(histogramProbeText(vm(), histogramSummary(vm()), 3, std::pair{40, 50}),
              L10n::format(QStringLiteral("imageEditor.histogram.probe"), 24, 31, 0, 0.0));
}

// After edits the composite takes in place, the histogram of a canvas too
// large to count whole is what a fresh count of the composite gives.
TEST(CompositeHistogram, AfterEditsWrittenInPlaceItIsTheCountOfTheCompositeAsItIs)
{
    // 300 × 200 is 60,000 pixels, more than the sampling grid takes, so the sampled path is tested
    // and not a full count.
    test::ViewModelFixture f{QStringLiteral("Large"), 300, 200, Qt::white};
    ImageEditorViewModel& model = f.model();
    // Sets the starting point: before any edit the model's summary equals a fresh count of the
    // same bitmap.
    EXPECT_EQ(histogramSummary(model), Histogram::compute(model.currentImage().bitmap));
    // Painted as a stroke is, saying which pixels it wrote.
    const auto paintRect = [&](const QRect& rect, QColor color) {
        const ImageEditorLayer& layer = model.document.get().layers.front();
        QImage bitmap = layer.image.bitmap;
        // The painter is a temporary and ends with this statement, so the bitmap is free to be
        // copied afterwards. Painting detaches the bitmap and changes its cache key, so the key
        // must be read after this line.
        QPainter(&bitmap).fillRect(rect, color);
        // This note describes the next document change, so it must be set before editDocument. It
        // ties the written rectangle to the layer's id and to the key of the bitmap about to be
        // stored.
        model.nextDocumentMutationChangesLayerPixels =
            ImageEditorViewModel::LayerPixelsChange{{layer.id, bitmap.cacheKey(), {rect}}};
        f.editDocument([&](ImageEditorDocument& d) {
            d.layers.editFront().image = PlatformImage(d.layers.front().image.size, bitmap);
        });
    };
    // Once asked between the edits, once two edits before it is asked.
    for (const int editsBetween : {1, 2}) {
        for (int i = 0; i < editsBetween; ++i) {
            // Rectangles in one round are 70 apart and 45 wide, so they do not overlap, and each
            // has a hue of its own. A skipped rectangle therefore leaves other pixels than the
            // composite has.
            paintRect(QRect(10 + 70 * i, 20 * editsBetween, 45, 30), QColor::fromHsv(60 * i + editsBetween, 200, 120));
            (void)model.currentImage();
        }
        // The recorded changes show that the composite was updated in place. After a full rebuild
        // the comparison below would hold without testing the update.
        ASSERT_FALSE(model.cachedCurrentImageChanges.empty()) << "the composite was made again whole";
        EXPECT_EQ(histogramSummary(model), Histogram::compute(model.currentImage().bitmap)) << editsBetween;
    }
}

TEST(NavigatorGeometry, PreviewAndViewportRectangles)
{
    // The canvas is fitted whole: the scale is the smaller of 200 / 400 and 92 / 100, so 0.5. That
    // gives 200 × 50, centred with (92 - 50) / 2 = 21 above and below.
    const QRectF preview = ImageEditorNavigatorGeometry::previewRect({400, 100}, {200, 92});
    EXPECT_EQ(preview, QRectF(0, 21, 200, 50));
    // Zoom 1, no offset: the whole canvas is in view.
    EXPECT_EQ(ImageEditorNavigatorGeometry::viewportRect({400, 100}, {800, 600}, 1, {}, preview), preview);
    // An offset of 5000 moves the canvas right out of the 800-wide viewport, so there is no
    // rectangle to draw.
    EXPECT_FALSE(ImageEditorNavigatorGeometry::viewportRect({400, 100}, {800, 600}, 1, {5000, 0}, preview))
        << "panned out of sight";
    // At a high zoom a small part of the canvas is in view; its rectangle keeps a width of at
    // least 1 so that it can still be seen.
    const auto tiny = ImageEditorNavigatorGeometry::viewportRect({400, 100}, {800, 600}, 8, {0, 0}, preview);
    ASSERT_TRUE(tiny);
    EXPECT_GE(tiny->width(), 1);
    // y = 10 is above the drawn canvas, which starts at 21.
    EXPECT_EQ(ImageEditorNavigatorGeometry::canvasPoint({100, 10}, preview, {400, 100}), std::nullopt)
        << "the letterbox bar";
    // 100 / 200 × 400 = 200 across, and (46 - 21) / 50 × 100 = 50 down.
    EXPECT_EQ(ImageEditorNavigatorGeometry::canvasPoint({100, 46}, preview, {400, 100}), QPointF(200, 50));
}

TEST(NavigatorCentring, TheClickedPointLandsAtTheViewportCentreAtEveryZoom)
{
    auto vm = test::makeViewModel(QSizeF(400, 300));
    // There is no canvas widget here to report a size, so the viewport is set by hand before
    // anything is centred.
    updateCanvasViewportSize(*vm, {800, 600});
    // 0.08 is the smallest zoom: on a huge viewport-to-canvas ratio the
    // display scale hits its 0.01 floor, where centring must use it too.
    for (const double zoom : {1.0, 4.0, 0.08}) {
        for (const QSizeF canvas : {QSizeF(400, 300), QSizeF(90000, 60000)}) {
            vm->tool.zoom = zoom;
            // Starts from a canvas already panned, so a result that assumed an offset of zero or
            // merely added to the old one would miss the centre.
            vm->tool.canvasOffset = QSizeF(37, -12);
            ImageEditorDocument document = vm->document.get();
            document.canvasSize = canvas;
            vm->document = std::move(document);
            // Off centre on both axes: (320, 90) on the 400 × 300 canvas. Mixing up the axes or a
            // sign would show.
            const QPointF point(canvas.width() * 0.8, canvas.height() * 0.3);
            centerCanvasOnPoint(*vm, point.x(), point.y());
            // The position is worked out from the offset that centring stored, at the same zoom,
            // and must come to half of 800 × 600 in each of the six combinations.
            const QRectF shown =
                ImageEditorCanvasGeometry::canvasRect(canvas, {800, 600}, zoom, vm->tool.canvasOffset.get());
            const QPointF onScreen = ImageEditorCanvasGeometry::viewPoint(point, shown, canvas);
            EXPECT_NEAR(onScreen.x(), 400, 1e-6) << "zoom " << zoom << " canvas " << canvas.width();
            EXPECT_NEAR(onScreen.y(), 300, 1e-6) << "zoom " << zoom << " canvas " << canvas.width();
        }
    }
}

// The view model remembers the picker it is waiting for, and that pointer serves as the request's
// token: a reply is applied when it comes from that same picker. The replies are handed in
// directly, so no screen is read.
TEST(ScreenColorPick, OnlyTheNewestRequestIsAnsweredAndAMissingPortalIsReported)
{
    auto vm = test::makeViewModel();
    ScreenColorPicker older;
    ScreenColorPicker newer;
    vm->colors.screenColorSampler = &newer;
    applyScreenColorPick(*vm, ImageEditorColorSampleTarget::foreground, older, ScreenColorPicker::Outcome::picked,
                         RGBAColor{1, 0, 0, 1});
    EXPECT_EQ(vm->colors.screenColorSampler.data(), &newer) << "a stale reply does not clear the newer request";
    EXPECT_EQ(vm->colors.foregroundColor.get(), RGBAColor::black());

    // The awaited picker's reply sets its own target, leaves the foreground black and clears the
    // stored request, so a second reply from it would no longer match.
    applyScreenColorPick(*vm, ImageEditorColorSampleTarget::background, newer, ScreenColorPicker::Outcome::picked,
                         RGBAColor{0, 1, 0, 1});
    EXPECT_EQ(vm->colors.backgroundColor.get(), (RGBAColor{0, 1, 0, 1}));
    EXPECT_EQ(vm->colors.foregroundColor.get(), RGBAColor::black());
    EXPECT_EQ(vm->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.colorScreenSampledBackground")));
    EXPECT_FALSE(vm->colors.screenColorSampler);

    ScreenColorPicker missing;
    vm->colors.screenColorSampler = &missing;
    // This outcome carries no colour, so the call must cope with nullopt and tell the user through
    // the status text.
    applyScreenColorPick(*vm, ImageEditorColorSampleTarget::foreground, missing,
                         ScreenColorPicker::Outcome::unavailable, std::nullopt);
    EXPECT_EQ(vm->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.screenColorPickerUnavailable")));
}

} // namespace
} // namespace nilt
