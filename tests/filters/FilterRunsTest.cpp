/*
 * Runs destructive filters, filter layers and smart filter summaries straight on a view model and
 * checks pixels, undo steps, history titles and status texts. The suite names used with TEST_F are
 * aliases of one fixture, so those tests start from the same canvas and add their own layers. A
 * typical test adds layers, selects them, sets the panel's values in filterControls and then calls
 * the operation, which reads its targets from the selection. Results are read right after the call
 * unless a test has turned background work on, in which case it must wait for the work to land.
 */
#include "FilterOpsTestSupport.h"

#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "filters/ImageEditorFilterLayers.h"
#include "filters/ImageEditorFilterSelection.h"
#include "filters/ImageEditorSmartFilterSummary.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "document/ImageEditorSelection.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "support/DocumentWrites.h"
#include "support/EventLoopSupport.h"
#include "document/ImageEditorRetainedDocument.h"
#include "render/CanvasBufferPool.h"

#include <QPainter>

#include <cmath>
#include <limits>
#include <set>

namespace nilt::test {
namespace {

using DestructiveFilter = FilterOpsTest;
using FilterLayer = FilterOpsTest;
using SmartFilterSummary = FilterOpsTest;

// A hard edge that a blur must soften.
PlatformImage splitImage()
{
    // Columns 0 to 3 are white and 4 to 7 black, so the edge lies between x = 3 and x = 4. The
    // painter is a temporary that ends with its statement, so painting is over before the bitmap
    // is wrapped.
    QImage bitmap(8, 8, workingFormat);
    bitmap.fill(Qt::black);
    QPainter(&bitmap).fillRect(0, 0, 4, 8, Qt::white);
    return PlatformImage(bitmap);
}

// Two targets, of which one can change: the run still counts both in its status text and adds one
// undo step for the pair.
TEST_F(DestructiveFilter, OneUndoStepCountedByTargetsAndRepeatable)
{
    const QUuid a = addLayer();
    const QUuid b = addLayer();
    // Only `a` gets an edge; `b` keeps the flat gray from addLayer, so the same blur alters one
    // layer and leaves the other equal.
    edit([&](ImageEditorDocument& d) { layerIn(d, a).image = splitImage(); });
    select(a, {b});
    selectFilter(model(), ImageEditorFilter::gaussianBlur);
    model().filterControls.filterGaussianBlurRadius = 2.0;
    // A copy, not the reference doc() returns, so it still holds the old layers after the filter
    // has replaced the document.
    const ImageEditorDocument before = doc();
    const std::size_t undoDepth = model().undoStack.size();

    applySelectedFilter(model());
    const QString name = title(ImageEditorFilter::gaussianBlur);
    EXPECT_EQ(model().undoStack.size(), undoDepth + 1);
    EXPECT_EQ(lastHistoryTitle(), L10n::format(QStringLiteral("imageEditor.history.filterSelected"), name));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.filterSelected"), name, 2));
    auto beforeImage = [&](const QUuid& id) {
        return std::ranges::find(before.layers, id, &ImageEditorLayer::id)->image.bitmap;
    };
    EXPECT_NE(layer(a).image.bitmap, beforeImage(a));
    EXPECT_EQ(layer(b).image.bitmap, beforeImage(b)); // a flat layer blurs to itself
    ASSERT_TRUE(model().filterControls.lastAppliedFilter.get());
    EXPECT_EQ(model().filterControls.filterGaussianBlurRadius.get(), 2.0);

    // The repeat runs the recorded radius, whatever the panel holds now.
    model().undo();
    EXPECT_EQ(doc().layers, before.layers);
    model().filterControls.filterGaussianBlurRadius = 0.0;
    // One target this time, so the repeat must use the history and status texts for a single layer
    // instead of the "Selected" ones above.
    select(a);
    repeatLastFilter(model());
    EXPECT_EQ(lastHistoryTitle(), L10n::format(QStringLiteral("imageEditor.history.filter"), name));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.filter"), name));
    EXPECT_NE(layer(a).image.bitmap, beforeImage(a));
}

// Three ways for a run to end without a result: nothing to repeat, pixels that come out equal, and
// a filter aimed at a layer mask. Each has its own status text.
TEST_F(DestructiveFilter, FailuresAndUnchangedRunsRecordNothing)
{
    const QUuid a = addLayer();
    select(a);
    repeatLastFilter(model());
    EXPECT_EQ(status(), text("imageEditor.status.lastFilterUnavailable"));

    // A flat layer is its own blur.
    model().filterControls.filterGaussianBlurRadius = 3.0;
    // The blur runs but returns the same gray, so the filter is not recorded as the last one and
    // cannot be repeated either.
    applySelectedFilter(model());
    EXPECT_EQ(status(), text("imageEditor.status.filterUnchanged"));
    EXPECT_FALSE(model().filterControls.lastAppliedFilter.get());

    // A last filter is put in by hand so that its absence cannot be why canRepeatLastFilter says
    // no; editing the layer mask is then the reason left.
    model().filterControls.lastAppliedFilter = ImageEditorFilterApplication{};
    model().readouts.isEditingLayerMask = true;
    EXPECT_FALSE(canRepeatLastFilter(model()));
    applySelectedFilter(model());
    EXPECT_EQ(status(), text("imageEditor.status.filterFailed"));
}

TEST_F(DestructiveFilter, PixelsOutsideTheSelectionStayAsTheyWere)
{
    const QUuid a = addLayer();
    edit([&](ImageEditorDocument& d) {
        layerIn(d, a).image = splitImage();
        // The selection takes rows 0 to 3 and leaves rows 4 to 7 out. The edge runs through both
        // halves, so an unmasked blur would show in the lower rows as well.
        d.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 8, 4));
    });
    select(a);
    model().filterControls.filterGaussianBlurRadius = 2.0;
    // QImage shares its pixels until one side writes, so this copy keeps the old picture when the
    // layer gets a new one.
    const QImage before = layer(a).image.bitmap;
    applySelectedFilter(model());
    const QImage after = layer(a).image.bitmap;
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
    // Pixel (3, 1) is in the last white column, inside the selection and next to black, so a blur
    // of radius 2 must darken it. Without this check a filter that did nothing would pass.
    EXPECT_NE(after.pixel(3, 1), before.pixel(3, 1));
}

// Off the main thread the document is held still: a second run is refused
// while the first works, and a result whose document was written meanwhile
// is dropped rather than overwriting that write.
TEST_F(DestructiveFilter, InTheBackgroundASecondRunWaitsAndAStaleResultIsDropped)
{
    const QUuid a = addLayer();
    edit([&](ImageEditorDocument& d) { layerIn(d, a).image = splitImage(); });
    select(a);
    model().filterControls.filterGaussianBlurRadius = 2.0;
    // From here applySelectedFilter returns while the work is still running, so the checks that
    // follow it see the state before the result lands.
    ImageEditorBackgroundWork::setRunsInBackground(model(), true);
    const QString running =
        L10n::format(QStringLiteral("imageEditor.status.filterRunning"), title(ImageEditorFilter::gaussianBlur));
    const std::size_t undoDepth = model().undoStack.size();

    applySelectedFilter(model());
    EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
    EXPECT_EQ(status(), running);
    EXPECT_EQ(model().undoStack.size(), undoDepth) << "nothing lands before the work is done";
    // Neither another filter nor an adjustment starts meanwhile.
    for (void (*edit)(ImageEditorViewModel&) : {&applySelectedFilter, &applySelectedAdjustment}) {
        // Cleared before each attempt, or the refusal left by the first one would satisfy the
        // check for the second.
        model().workspace.statusText = QString();
        edit(model());
        EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.workBusy"), running));
    }
    // The result lands through the event loop, so the test has to keep it turning; a plain sleep
    // would not let the work finish here.
    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }, 60000));
    EXPECT_EQ(model().undoStack.size(), undoDepth + 1);
    EXPECT_EQ(lastHistoryTitle(),
              L10n::format(QStringLiteral("imageEditor.history.filter"), title(ImageEditorFilter::gaussianBlur)));

    // Brings the hard edge back, so the second run would change pixels if its result were
    // accepted.
    model().undo();
    const QImage original = layer(a).image.bitmap;
    applySelectedFilter(model());
    // Written straight to the document while the filter works, past the check that refuses a
    // second run. The rename touches no pixels, which shows that any write makes the result stale,
    // not just one to the bitmap.
    edit([&](ImageEditorDocument& d) { layerIn(d, a).name = QStringLiteral("Renamed meanwhile"); });
    // Taken after the rename, so the last check measures only whether the dropped result added a
    // step.
    const std::size_t depthAfterRename = model().undoStack.size();
    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }, 60000));
    EXPECT_EQ(status(), text("imageEditor.status.workDiscarded"));
    EXPECT_EQ(layer(a).image.bitmap, original);
    EXPECT_EQ(layer(a).name, QStringLiteral("Renamed meanwhile"));
    EXPECT_EQ(model().undoStack.size(), depthAfterRename);
}

// A filter over a large photo, undone and redone, keeps the layer's two
// versions, each one bitmap the document and the history share, and
// beside them one composite and at most one spare canvas: no composite left
// standing once the new one is made, no pool of canvases a photo's size.
TEST(DestructiveFilterMemory, ApplyUndoAndRedoKeepTwoVersionsAndOneCanvasBesideTheComposite)
{
    const QSize size(6000, 6000);
    // 6000 × 6000 × 4 = 144,000,000 bytes, the size of one canvas at four bytes a pixel.
    const std::int64_t canvasBytes = std::int64_t(size.width()) * size.height() * 4;
    // Spares of other sizes the tests before left in the pool.
    const std::int64_t sparesBefore = CanvasBufferPool::spareBytes();
    auto vm = makeViewModel(QSizeF(size));
    QImage photo(size, workingFormat);
    // A fixed start gives the same picture on each run. The unsigned product wraps around by
    // definition, and the OR below sets the top byte, keeping the pixels opaque.
    quint32 noise = 1;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(photo.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            row[x] = noise | 0xff000000u;
        }
    }
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Photo"), QSizeF(size));
    layer.image = PlatformImage(std::move(photo));
    // Kept aside because the layer is moved into the document next, and photoVersions needs the id
    // to find it in each retained copy.
    const QUuid id = layer.id;
    vm->document.modify([&](ImageEditorDocument& d) {
        d.layers.push_back(std::move(layer));
        d.selectedLayerID = id;
        d.selectedLayerIDs = {id};
    });
    (void)vm->currentImage();
    selectFilter(*vm, ImageEditorFilter::gaussianBlur);
    vm->filterControls.filterGaussianBlurRadius = 3.0;
    applySelectedFilter(*vm);
    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(*vm); }, 120000));
    // The setup above added no step of its own, so the single undo in the loop leads back to the
    // unfiltered photo.
    ASSERT_EQ(vm->undoStack.size(), 1u);

    const auto photoVersions = [&] {
        // Collects pixel addresses, so documents that share one bitmap count it once. The bitmap
        // is read as const because a non-const access could detach it and make the very copy being
        // looked for.
        std::set<const uchar*> bitmaps;
        const auto collect = [&](const ImageEditorDocument& d) {
            if (const auto found = std::ranges::find(d.layers, id, &ImageEditorLayer::id); found != d.layers.end())
                bitmaps.insert(std::as_const(found->image.bitmap).constBits());
        };
        collect(vm->document.get());
        for (const ImageEditorRetainedDocument& d : vm->undoStack)
            collect(d.document());
        for (const ImageEditorRetainedDocument& d : vm->redoStack)
            collect(d.document());
        return bitmaps.size();
    };
    // The first letter picks the move: "applied" makes none, "undone" and "undone again" undo,
    // "redone" redoes. The composite is then asked for again, so the checks see memory after a
    // fresh render.
    for (const char* step : {"applied", "undone", "redone", "undone again"}) {
        SCOPED_TRACE(step);
        if (step[0] == 'u')
            vm->undo();
        else if (step[0] == 'r')
            vm->redo();
        (void)vm->currentImage();
        // After an undo the filtered photo is held by the redo stack, and after a redo the
        // original is held by the undo stack, so the count stays at two throughout.
        EXPECT_EQ(photoVersions(), 2u);
        EXPECT_FALSE(vm->compositeLeftStanding) << "a composite stands beside the one made";
        // Measured against the spares present at the start: the pool may have grown by 144,000,000
        // bytes at most, which is one canvas of this size.
        EXPECT_LE(CanvasBufferPool::spareBytes(), sparesBefore + canvasBytes);
    }
}

TEST_F(FilterLayer, NewLayerGoesAboveTheSelectionWithTheStrengthAsHeld)
{
    const QUuid a = addLayer();
    addLayer();
    select(a);
    selectFilter(model(), ImageEditorFilter::median);
    model().filterControls.filterIntensity = 1.5;
    const std::size_t count = doc().layers.size();
    // With the starter layer at index 0 and `a` at 1, the new layer belongs at 2, below the layer
    // added last. A layer simply put on top would land at 3 and fail the check.
    const auto above = std::size_t(*doc().selectedLayerIndex()) + 1;
    // The layer and its selection land as one document write.
    EXPECT_EQ(test::documentWritesDuring(model(), [&] { newFilterLayer(model()); }), 1);
    ASSERT_EQ(doc().layers.size(), count + 1);
    const ImageEditorLayer& created = doc().layers[above];
    // The strength of 1.5 is kept as it is, not cut to 1.
    EXPECT_EQ(created.filter(), (ImageEditorLayerKind::Filter{ImageEditorFilter::median, 1.5}));
    EXPECT_EQ(created.filterSettings, ImageEditorFilterSettings{});
    EXPECT_EQ(doc().selectedLayerIDs, std::set<QUuid>{created.id});
    EXPECT_EQ(created.name,
              L10n::format(QStringLiteral("imageEditor.layer.filterName"), title(ImageEditorFilter::median)));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerFilterNew"));
    model().undo();
    EXPECT_EQ(doc().layers.size(), count);
    EXPECT_EQ(doc().selectedLayerID, a);

    // A strength that is not a number is refused before a layer is made, so the count stays as the
    // undo left it.
    model().filterControls.filterIntensity = std::nan("");
    newFilterLayer(model());
    EXPECT_EQ(doc().layers.size(), count);
    EXPECT_EQ(status(), text("imageEditor.status.valueNotFinite"));
}

// updateFilterLayer takes its values from the panel, setFilterLayerSettings from its arguments.
// The second returns how many layers really changed, which the checks below trace through a mixed
// selection.
TEST_F(FilterLayer, UpdateFromThePanelAndFromGivenValues)
{
    auto filterLayer = [&](double intensity) {
        const QUuid id = addLayer();
        edit([&](ImageEditorDocument& d) {
            // Replacing the kind turns the pixel layer into a filter layer; its id stays, so the
            // tests can go on finding it.
            layerIn(d, id).kind = ImageEditorLayerKind::Filter{ImageEditorFilter::gaussianBlur, intensity};
        });
        return id;
    };
    const QUuid f1 = filterLayer(0.4), f2 = filterLayer(0.4), f3 = filterLayer(0.9), pixel = addLayer();
    // The active layer is a filter layer and the other selected one is not; the update must still
    // go through for `f1`.
    select(f1, {pixel});
    selectFilter(model(), ImageEditorFilter::emboss);
    EXPECT_EQ(test::documentWritesDuring(model(), [&] { updateFilterLayer(model()); }), 1);
    EXPECT_EQ(layer(f1).filter()->filter, ImageEditorFilter::emboss);
    EXPECT_EQ(layer(f1).name,
              L10n::format(QStringLiteral("imageEditor.layer.filterName"), title(ImageEditorFilter::emboss)));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.layerFilterUpdate"));

    // The panel update may have changed the strength too, so it is set back to 0.4 to make the
    // next count predictable.
    edit([&](ImageEditorDocument& d) {
        layerIn(d, f1).kind = ImageEditorLayerKind::Filter{ImageEditorFilter::emboss, 0.4};
    });
    select(f2, {f1, f3});
    // The selected layers hold 0.4, 0.4 and 0.9, so asking for 0.4 changes `f3` alone and returns
    // 1. Its kind stays Gaussian blur, since only the amount was given.
    EXPECT_EQ(setFilterLayerSettings(model(), 0.4, std::nullopt), 1);
    EXPECT_EQ(layer(f3).filter()->amount, 0.4);
    EXPECT_EQ(layer(f3).filter()->filter, ImageEditorFilter::gaussianBlur);
    // All three layers move from 0.4 to 1.7 and the call returns 3, yet the document is written
    // just twice, so the writes do not grow with each layer.
    EXPECT_EQ(
        test::documentWritesDuring(model(), [&] { EXPECT_EQ(setFilterLayerSettings(model(), 1.7, std::nullopt), 3); }),
        2);
    EXPECT_EQ(setFilterLayerSettings(model(), 1.7, std::nullopt), 0);
    // With neither an amount nor settings there is nothing to compare, and the result is 0.
    EXPECT_EQ(setFilterLayerSettings(model(), std::nullopt, std::nullopt), 0);
    ImageEditorFilterSettings wide;
    wide.gaussianBlurRadius = 5000;
    EXPECT_EQ(setFilterLayerSettings(model(), std::nullopt, wide), 3);
    // The radius of 5000 is stored as 1000. The next call passes 5000 again and must count as no
    // change, which works only if the limit is applied before comparing.
    EXPECT_EQ(layer(f2).filterSettings->gaussianBlurRadius, 1000.0);
    EXPECT_EQ(setFilterLayerSettings(model(), std::nullopt, wide), 0); // compared normalised
    // The call before returned 0 and left the status alone, so it still reports the three layers
    // of the last real update.
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.layerFilterUpdatedSelected"), 3));

    edit([&](ImageEditorDocument& d) { layerIn(d, f1).locksPixels = true; });
    select(f1);
    updateFilterLayer(model());
    EXPECT_EQ(status(), text("imageEditor.status.filterLayerLocked"));
}

TEST_F(SmartFilterSummary, ItemTexts)
{
    const QUuid a = addLayer();
    select(a);
    EXPECT_EQ(smartFilterSummary(model()), text("imageEditor.properties.smartFiltersEmpty"));

    auto with = [](ImageEditorFilter kind, double intensity,
                   const std::function<void(ImageEditorSmartFilter&)>& change = {}) {
        ImageEditorSmartFilter filter = smartFilter(kind, intensity);
        // The default argument is an empty std::function, and calling one throws, so it runs only
        // when a case supplies a change.
        if (change)
            change(filter);
        return filter;
    };
    auto format = [](const char* key, std::vector<L10n::Argument> values) {
        return L10n::formatList(QLatin1String(key), values);
    };
    const double huge = 1e300;
    struct Case {
        ImageEditorSmartFilter filter;
        QString expected;
    };
    // Each case pairs a filter with the exact text expected. A blur at 0.5 reads 50, while find
    // edges at full strength shows its title alone and gains the number only at 0.5. Noise at 0.25
    // reads 25.0 and pinch at 0.5 reads +25. Sharpen with a strength that is not a number still
    // gives a figure, 150. Entries 0 and 2 are used again at the end, so keep their places.
    const std::vector<Case> cases{
        {with(ImageEditorFilter::gaussianBlur, 0.5),
         format("imageEditor.properties.smartFilterItem", {title(ImageEditorFilter::gaussianBlur), qint64(50)})},
        {with(ImageEditorFilter::gaussianBlur, 0.5,
              [](auto& f) {
                  f.settings.gaussianBlurRadius = 12.34;
                  f.appliesToBackdrop = true;
              }),
         format("imageEditor.properties.smartFilterBackgroundBlurItem",
                {title(ImageEditorFilter::gaussianBlur), QStringLiteral("12.3")})},
        {with(ImageEditorFilter::findEdges, 1), title(ImageEditorFilter::findEdges)},
        {with(ImageEditorFilter::findEdges, 0.5),
         format("imageEditor.properties.smartFilterItem", {title(ImageEditorFilter::findEdges), qint64(50)})},
        {with(ImageEditorFilter::highPass, 1, [](auto& f) { f.settings.highPassGainPercent = 200; }),
         format("imageEditor.properties.smartFilterHighPassRadiusItem",
                {title(ImageEditorFilter::highPass), qint64(10)})},
        {with(ImageEditorFilter::vignette, 1),
         format("imageEditor.properties.smartFilterVignetteItem",
                {title(ImageEditorFilter::vignette), QStringLiteral("-85"), qint64(28)})},
        {with(ImageEditorFilter::addNoise, 0.25),
         format("imageEditor.properties.smartFilterAddNoiseItem",
                {title(ImageEditorFilter::addNoise), QStringLiteral("25.0"),
                 title(ImageEditorAddNoiseDistribution::uniform), text("imageEditor.filter.addNoiseMonochromatic")})},
        {with(ImageEditorFilter::sharpen, std::nan("")),
         format("imageEditor.properties.smartFilterItem", {title(ImageEditorFilter::sharpen), qint64(150)})},
        {with(ImageEditorFilter::pinch, 0.5, [](auto& f) { f.isEnabled = false; }),
         L10n::format(QStringLiteral("imageEditor.properties.smartFilterDisabled"),
                      format("imageEditor.properties.smartFilterPinchItem",
                             {title(ImageEditorFilter::pinch), QStringLiteral("+25")}))},
        // A canvas size read from a file can be absurd: the offset saturates.
        {with(ImageEditorFilter::offset, 1, [](auto& f) { f.settings.offsetX = 1; }),
         format("imageEditor.properties.smartFilterOffsetItem",
                {title(ImageEditorFilter::offset), QStringLiteral("+9223372036854775807"), QStringLiteral("+0"),
                 title(ImageEditorOffsetUndefinedAreaMode::wrapAround)})},
    };
    // The offset is scaled by the canvas, so an offsetX of 1 on a width of 1e300 goes far beyond a
    // 64-bit integer and must stop at 9223372036854775807. The vertical offset stays +0.
    edit([&](ImageEditorDocument& d) { d.canvasSize = QSizeF(huge, 8); });
    for (const Case& c : cases)
        EXPECT_EQ(smartFilterSummaryItem(model(), c.filter), c.expected) << c.expected.toStdString();

    // Back to an ordinary canvas for the whole summary, which joins the items in the layer's own
    // filter order with the separator between them.
    edit([&](ImageEditorDocument& d) {
        d.canvasSize = QSizeF(8, 8);
        layerIn(d, a).smartFilters = {cases[0].filter, cases[2].filter};
    });
    EXPECT_EQ(smartFilterSummary(model()),
              cases[0].expected + text("imageEditor.properties.smartFilterSeparator") + cases[2].expected);
}

} // namespace
} // namespace nilt::test
