#include "BackgroundWorkFinished.h"
#include "ProjectFilesTestSupport.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "document/import/ImagePNGData.h"
#include "editor/project/ImageEditorProjectBaselineBitmaps.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/project/ImageEditorProjectSaveBaseline.h"
#include "editor/project/ImageEditorProjectSaveState.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"
#include "project/ImageEditorProjectUnsavedChanges.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <thread>
#include <vector>

namespace nilt {
namespace {

// PNG through a cache of its own, counting the bitmaps actually encoded.
struct CountingEncoder {
    std::shared_ptr<std::atomic<int>> encodes = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<ImageEditorProjectEncodedImageCache> cache =
        std::make_shared<ImageEditorProjectEncodedImageCache>([counter = encodes](const QImage& bitmap) {
            ++*counter;
            return pngData(PlatformImage(bitmap));
        });

    ImageEditorProjectImageEncoder encoder() const
    {
        return [cache = cache](const PlatformImage& image) { return cache->encoded(image); };
    }
};

// The bitmap a stroke paints: the selected layer's.
QImage paintedBitmap(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    return layer ? layer->image.bitmap : QImage();
}

void paintPixel(ImageEditorViewModel& viewModel, QColor color)
{
    viewModel.document.modify([&](ImageEditorDocument& document) {
        QImage bitmap = document.layers.front().image.bitmap;
        bitmap.setPixelColor(0, 0, color);
        document.layers.editFront().image.bitmap = bitmap;
    });
}

TEST(UnsavedChanges, ANewWindowIsUnchangedUntilItsDocumentChanges)
{
    test::ProjectFixture fixture;
    const ImageEditorProjectSaveState& state = fixture.viewModel.documentLevel.projectSaveState;
    ASSERT_TRUE(state.dataDigest.has_value());
    EXPECT_TRUE(state.metadata.has_value());
    EXPECT_TRUE(state.contentCheckpoint.has_value());
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));

    fixture.renameSelectedLayer(QStringLiteral("renamed"));
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
}

// The baseline keeps no encoding of the record, whole or in part: its
// digests are the same size whatever the layers, and a layer costs it only
// its entries and the payloads it shares with the cache (about 12 KB a
// one-pixel layer when it kept the whole encoding). A layer's entries hold
// the slots it has a bitmap in, not a place for every slot (which cost a
// one-pixel layer some 600 bytes all told).
TEST(UnsavedChanges, TheBaselineKeepsNoEncodingOfTheRecord)
{
    struct Kept {
        qsizetype digests = -1;
        std::int64_t bytes = 0;
    };
    const auto keptFor = [](int layers, bool later) {
        test::ProjectFixture fixture;
        fixture.viewModel.document.modify([&](ImageEditorDocument& document) {
            for (int i = 0; i < layers; ++i) {
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1));
                layer.image = test::solidImage(1, 1, QColor::fromHsv(i % 360, 200, 200));
                document.layers.push_back(std::move(layer));
            }
        });
        if (later)
            recordSavedBaselineLater(fixture.viewModel);
        else
            recordSavedBaseline(fixture.viewModel);
        const ImageEditorProjectSaveState& state = fixture.viewModel.documentLevel.projectSaveState.resolved();
        EXPECT_TRUE(state.dataDigest && state.contentCheckpoint && state.metadata);
        if (!state.dataDigest || !state.contentCheckpoint || !state.metadata)
            return Kept{};
        return Kept{state.dataDigest->size() + state.contentCheckpoint->encodedDigest.size()
                        + state.contentCheckpoint->remainder.fields.size() + state.metadata->fields.size(),
                    fixture.viewModel.documentLevel.projectSaveState.keptBytes()};
    };
    for (const bool later : {false, true}) {
        const Kept one = keptFor(1, later);
        const Kept many = keptFor(200, later);
        EXPECT_EQ(many.digests, one.digests) << later;
        EXPECT_LT((many.bytes - one.bytes) / 199, 400) << later;
    }

    // Still exact for a change deep in the record.
    test::ProjectFixture fixture;
    recordSavedBaseline(fixture.viewModel);
    fixture.viewModel.document.modify(
        [](ImageEditorDocument& document) { document.layers.edit(document.layers.begin()).opacity = 0.5; });
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
}

TEST(UnsavedChanges, AreJudgedByContentNotByACounter)
{
    test::ProjectFixture fixture;
    const std::optional<ImageEditorSelection> before = fixture.doc().selection;
    fixture.viewModel.document.modify(
        [](ImageEditorDocument& document) { document.selection = ImageEditorSelection::fromRect(QRectF(1, 1, 2, 2)); });
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel)) << "a selection alone is a change";
    fixture.viewModel.document.modify([&](ImageEditorDocument& document) { document.selection = before; });
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel)) << "back to the baseline";
}

// An opened document's baseline waits for the first question: the check
// made on the window's thread answers later from its copies, whatever the
// window did meanwhile.
TEST(UnsavedChanges, ABaselineTakenLaterAnswersForTheStateItWasTakenFrom)
{
    test::ProjectFixture fixture;
    paintPixel(fixture.viewModel, Qt::red);
    recordSavedBaselineLater(fixture.viewModel);
    const ImageEditorProjectSaveState& state = fixture.viewModel.documentLevel.projectSaveState;
    ASSERT_TRUE(state.pending);
    EXPECT_FALSE(state.dataDigest.has_value()) << "nothing encoded yet";
    const std::function<std::optional<bool>()> beforeEdit = unsavedChangesCheck(fixture.viewModel);
    fixture.renameSelectedLayer(QStringLiteral("renamed"));
    const std::function<std::optional<bool>()> afterEdit = unsavedChangesCheck(fixture.viewModel);

    // Answered on workers, as the window asks them, both at once.
    auto early = std::async(std::launch::async, beforeEdit);
    auto late = std::async(std::launch::async, afterEdit);
    EXPECT_EQ(early.get(), std::optional(false));
    EXPECT_EQ(late.get(), std::optional(true));
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
    EXPECT_TRUE(state.resolved().dataDigest && state.resolved().metadata && state.resolved().contentCheckpoint);

    // A later record replaces the pending one.
    recordSavedBaseline(fixture.viewModel);
    EXPECT_FALSE(state.pending);
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
}

// A check holds the large bitmaps of the state it copied on loan: a stroke
// begun while it runs writes its layer where it lies instead of copying it
// whole, and the check, its bitmap taken back, answers nothing so that the
// window asks again.
TEST(UnsavedChanges, ACheckGivesItsBitmapsBackToAStrokeBegunWhileItRuns)
{
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    ImageEditorViewModel viewModel{QStringLiteral("large.png"), test::solidImage(1024, 512), defaults};
    viewModel.brush.brushSize = 8;
    const auto stroke = [&](QPointF at) {
        commitPaintStroke(viewModel,
                          {{at, std::nullopt, std::nullopt}, {at + QPointF(20, 0), std::nullopt, std::nullopt}},
                          ImageEditorPaintStrokeTool::brush);
    };
    const auto bits = [&] { return viewModel.document.get().layers.front().image.bitmap.constBits(); };
    recordSavedBaseline(viewModel);
    // The baseline keeps the saved pixels: the first stroke copies them.
    stroke(QPointF(40, 40));
    const std::function<std::optional<bool>()> running = unsavedChangesCheck(viewModel);

    const uchar* const written = bits();
    const std::int64_t copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
    stroke(QPointF(40, 80));
    EXPECT_EQ(ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - copies, 0);
    EXPECT_EQ(bits(), written) << "written where it lies";
    EXPECT_EQ(running(), std::nullopt) << "its bitmap went to the stroke";
    EXPECT_EQ(unsavedChangesCheck(viewModel)(), std::optional(true));

    // Undo writes the saved pixels back where they lie, taking the bitmap
    // back from a check that holds the painted ones.
    const std::function<std::optional<bool>()> beforeUndo = unsavedChangesCheck(viewModel);
    const uchar* const painted = bits();
    viewModel.undo();
    viewModel.undo();
    EXPECT_EQ(bits(), painted);
    EXPECT_EQ(beforeUndo(), std::nullopt);
    EXPECT_EQ(unsavedChangesCheck(viewModel)(), std::optional(false));
    EXPECT_FALSE(hasUnsavedChanges(viewModel));
}

// A write in place that lands on a bitmap while the check is reading it,
// a stroke or an undo, stops that reading and takes the bitmap back: it is
// written where it lies, not copied, and the check answers nothing.
TEST(UnsavedChanges, AWriteLandingWhileTheCheckReadsItsBitmapStopsTheReading)
{
    // Other readers of the document (the window's composite) stop when the
    // write asks, and it waits for them however loaded the host.
    const test::PatientLentWrites patient;
    using Write = std::function<void(ImageEditorViewModel&)>;
    const auto strokeAt = [](ImageEditorViewModel& viewModel, QPointF at) {
        commitPaintStroke(viewModel,
                          {{at, std::nullopt, std::nullopt}, {at + QPointF(20, 0), std::nullopt, std::nullopt}},
                          ImageEditorPaintStrokeTool::brush);
    };
    const std::pair<const char*, Write> writes[] = {
        {"stroke", [&](ImageEditorViewModel& viewModel) { strokeAt(viewModel, QPointF(40, 80)); }},
        {"undo", [](ImageEditorViewModel& viewModel) { viewModel.undo(); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
        ImageEditorViewModel viewModel{QStringLiteral("large.png"), test::solidImage(1024, 512), defaults};
        viewModel.brush.brushSize = 8;
        // A baseline of encoded bytes alone and a cache of the check's own:
        // the check encodes the layer, and its encoder holds it reading
        // until asked to stop (or let go by the test).
        strokeAt(viewModel, QPointF(40, 40));
        recordSavedBaseline(viewModel, [](const PlatformImage& image) { return pngData(image); });
        test::finishBackgroundWork();
        const qint64 layerKey = paintedBitmap(viewModel).cacheKey();
        std::atomic<bool> entered = false;
        std::atomic<bool> letGo = false;
        ImageEditorProjectEncodedImageCache cache(ImageEditorProjectEncodedImageCache::StoppableEncoder(
            [&](const QImage& bitmap, const std::function<bool()>& stops) -> std::optional<QByteArray> {
                if (bitmap.cacheKey() == layerKey) {
                    entered = true;
                    while (!letGo && !(stops && stops()))
                        std::this_thread::yield();
                    if (stops && stops())
                        return std::nullopt;
                }
                return pngData(PlatformImage(bitmap));
            }));
        std::future<std::optional<bool>> answer = std::async(std::launch::async, unsavedChangesCheck(viewModel, cache));
        while (!entered && answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            std::this_thread::yield();
        ASSERT_TRUE(entered) << "the check encodes the layer";

        const uchar* const bits = paintedBitmap(viewModel).constBits();
        const std::int64_t copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
        write(viewModel);
        letGo = true;
        EXPECT_EQ(ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - copies, 0);
        EXPECT_EQ(paintedBitmap(viewModel).constBits(), bits) << "written where it lies";
        EXPECT_EQ(answer.get(), std::nullopt) << "its bitmap went to the write";
        EXPECT_EQ(unsavedChangesCheck(viewModel, cache)(), std::optional(true));
    }
}

// A baseline holds a large bitmap only until a worker has digested it, so a
// stroke made once it has writes the layer where it lies and nothing keeps
// the pixels it wrote over; the answer stays right through the stroke, its
// undo back to the saved pixels and its redo, whichever way the baseline
// was taken.
TEST(UnsavedChanges, AStrokeAfterASaveOrAnOpenWritesItsLargeLayerWhereItLies)
{
    struct LargeFixture {
        QTemporaryDir dir;
        UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
        ImageEditorViewModel viewModel{QStringLiteral("large.png"), test::solidImage(1024, 512), defaults};
        QUrl fileURL(const QString& name) const { return QUrl::fromLocalFile(dir.filePath(name)); }
    };
    using Baseline = std::function<void(LargeFixture&)>;
    const auto settle = [](LargeFixture& fixture) {
        (void)fixture.viewModel.documentLevel.projectSaveState.resolved();
        test::finishBackgroundWork();
    };
    const std::pair<const char*, Baseline> baselines[] = {
        {"recorded", [](LargeFixture& fixture) { recordSavedBaseline(fixture.viewModel); }},
        {"saved",
         [](LargeFixture& fixture) {
             ASSERT_TRUE(writeProject(fixture.viewModel, fixture.fileURL(QStringLiteral("saved.niltproject")), {},
                                      [](const QUrl&) {}));
         }},
        {"opened",
         [](LargeFixture& fixture) {
             const auto data = projectData(fixture.viewModel, defaultProjectImageEncoder());
             ASSERT_TRUE(data);
             ASSERT_TRUE(
                 openProjectFile(fixture.viewModel, *data, fixture.fileURL(QStringLiteral("opened.niltproject"))));
         }},
    };
    for (const auto& [name, takeBaseline] : baselines) {
        SCOPED_TRACE(name);
        LargeFixture fixture;
        ImageEditorViewModel& viewModel = fixture.viewModel;
        viewModel.brush.brushSize = 8;
        takeBaseline(fixture);
        settle(fixture);
        const auto bits = [&] { return paintedBitmap(viewModel).constBits(); };
        const uchar* const saved = bits();
        const std::int64_t copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
        commitPaintStroke(
            viewModel, {{QPointF(40, 40), std::nullopt, std::nullopt}, {QPointF(60, 40), std::nullopt, std::nullopt}},
            ImageEditorPaintStrokeTool::brush);
        EXPECT_EQ(ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - copies, 0);
        EXPECT_EQ(bits(), saved) << "written where it lies";
        EXPECT_EQ(unsavedChangesCheck(viewModel)(), std::optional(true));
        EXPECT_TRUE(hasUnsavedChanges(viewModel));
        viewModel.undo();
        EXPECT_EQ(unsavedChangesCheck(viewModel)(), std::optional(false)) << "undone back to the saved pixels";
        EXPECT_FALSE(hasUnsavedChanges(viewModel));
        viewModel.redo();
        EXPECT_EQ(unsavedChangesCheck(viewModel)(), std::optional(true));

        // Saved again, the painted pixels are the baseline's.
        ASSERT_TRUE(
            writeProject(viewModel, fixture.fileURL(QStringLiteral("again.niltproject")), {}, [](const QUrl&) {}));
        settle(fixture);
        EXPECT_EQ(unsavedChangesCheck(viewModel)(), std::optional(false));
        commitPaintStroke(
            viewModel, {{QPointF(40, 80), std::nullopt, std::nullopt}, {QPointF(60, 80), std::nullopt, std::nullopt}},
            ImageEditorPaintStrokeTool::brush);
        EXPECT_EQ(unsavedChangesCheck(viewModel)(), std::optional(true));
        viewModel.undo();
        EXPECT_EQ(unsavedChangesCheck(viewModel)(), std::optional(false));
        EXPECT_EQ(ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - copies, 0);
        EXPECT_EQ(bits(), saved);
    }
}

// The checkpoint tells -0 from 0 in a selection and leaves the answer to
// the full comparison, where both are written 0: no change.
TEST(UnsavedChanges, ASelectionThatIsWrittenAlikeIsNoChange)
{
    test::ProjectFixture fixture;
    const auto setFirstX = [&](double x) {
        fixture.viewModel.document.modify([x](ImageEditorDocument& document) {
            ImageEditorSelection selection = ImageEditorSelection::fromRect(QRectF(0, 0, 2, 2));
            selection.points[0].setX(x);
            document.selection = selection;
        });
    };
    setFirstX(0.0);
    recordSavedBaseline(fixture.viewModel);
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
    setFirstX(-0.0);
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
    setFirstX(0.5);
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
}

TEST(UnsavedChanges, APaintedPixelIsFoundPastTheMetadataPass)
{
    test::ProjectFixture fixture;
    paintPixel(fixture.viewModel, Qt::red);
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
    paintPixel(fixture.viewModel, Qt::white);
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel)) << "the same pixels in a new bitmap";
}

TEST(UnsavedChanges, EveryFailureAnswersChanged)
{
    test::ProjectFixture fixture;
    const ImageEditorProjectImageEncoder refusing = [](const PlatformImage&) { return std::optional<QByteArray>(); };
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel, refusing));

    recordSavedBaseline(fixture.viewModel, refusing);
    const ImageEditorProjectSaveState& state = fixture.viewModel.documentLevel.projectSaveState;
    EXPECT_FALSE(state.dataDigest || state.metadata || state.contentCheckpoint)
        << "a failed baseline is the empty state";
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
    recordSavedBaseline(fixture.viewModel);
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
}

TEST(UnsavedChanges, ANonFiniteNumberLeavesTheEmptyBaseline)
{
    test::ProjectFixture fixture;
    fixture.viewModel.document.modify([](ImageEditorDocument& document) {
        document.layers.editFront().opacity = std::numeric_limits<double>::quiet_NaN();
    });
    recordSavedBaseline(fixture.viewModel);
    EXPECT_FALSE(fixture.viewModel.documentLevel.projectSaveState.dataDigest.has_value());
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
}

TEST(UnsavedChanges, EncodeOnlyTheBitmapsThatChanged)
{
    test::ProjectFixture fixture;
    const CountingEncoder counting;
    recordSavedBaseline(fixture.viewModel, counting.encoder());
    const int afterBaseline = *counting.encodes;
    EXPECT_GT(afterBaseline, 0);

    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel, counting.encoder()));
    EXPECT_EQ(*counting.encodes, afterBaseline) << "no bitmap changed, none is encoded again";

    paintPixel(fixture.viewModel, Qt::blue);
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel, counting.encoder()));
    EXPECT_EQ(*counting.encodes, afterBaseline + 1) << "only the painted layer";
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel, counting.encoder()));
    EXPECT_EQ(*counting.encodes, afterBaseline + 1) << "and only once";
}

// Raw premultiplied bytes at (0, 0) of the first layer, in a new bitmap.
void setRawPixel(ImageEditorViewModel& viewModel, std::array<uchar, 4> rgba)
{
    viewModel.document.modify([&](ImageEditorDocument& document) {
        QImage bitmap = document.layers.front().image.bitmap;
        std::copy(rgba.begin(), rgba.end(), bitmap.scanLine(0));
        document.layers.editFront().image.bitmap = bitmap;
    });
}

void setMask(ImageEditorViewModel& viewModel, const PlatformImage& mask)
{
    viewModel.document.modify([&](ImageEditorDocument& document) { document.layers.editFront().setMask(mask); });
}

// The check through a cache with the baseline's bitmaps must give the
// answer of the check that encodes everything, while encoding only what
// the pixels cannot decide: against a baseline whose payloads are pending
// (nothing cached when it was taken, as after opening a file) and against
// one whose payloads are real.
TEST(UnsavedChangesWithBaselineBitmaps, AnswerAsEncodingWouldWithoutEncodingStrokes)
{
    using Step = std::function<void(ImageEditorViewModel&)>;
    const Step none = [](ImageEditorViewModel&) {};
    const Step stroke = [](ImageEditorViewModel& viewModel) { paintPixel(viewModel, Qt::red); };
    const PlatformImage whiteMask = test::solidImage(6, 4);
    struct Case {
        const char* name;
        Step beforeBaseline;
        Step edit;
        bool changed;
        int encodes;
    };
    const Case cases[] = {
        {"nothing", none, none, false, 0},
        {"a stroke", none, stroke, true, 0},
        {"a stroke undone", none,
         [&](ImageEditorViewModel& viewModel) {
             viewModel.recordUndoStep();
             stroke(viewModel);
             viewModel.undo();
         },
         false, 0},
        {"the saved pixels in a new bitmap", none,
         [&](ImageEditorViewModel& viewModel) {
             stroke(viewModel);
             paintPixel(viewModel, Qt::white);
         },
         false, 0},
        // The checkpoint leaves it to the full comparison, which sees the
        // stroke as well.
        {"a stroke and a selection", none,
         [&](ImageEditorViewModel& viewModel) {
             stroke(viewModel);
             viewModel.document.modify([](ImageEditorDocument& document) {
                 document.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 2, 2));
             });
         },
         true, 0},
        {"a mask added", none, [&](ImageEditorViewModel& viewModel) { setMask(viewModel, whiteMask); }, true, 0},
        {"a mask painted", [&](ImageEditorViewModel& viewModel) { setMask(viewModel, whiteMask); },
         [&](ImageEditorViewModel& viewModel) {
             PlatformImage painted = whiteMask;
             painted.bitmap.setPixelColor(1, 1, Qt::black);
             setMask(viewModel, painted);
         },
         true, 0},
        // Pixels that are not valid premultiplied can be written alike, so
        // they prove nothing: the bitmap is encoded, and here it encodes as
        // saved ((200, 0, 0, 100) and (210, 0, 0, 100) both store as
        // (255, 0, 0, 100)).
        {"invalid pixels written alike",
         [](ImageEditorViewModel& viewModel) {
             setRawPixel(viewModel, {200, 0, 0, 100});
         },
         [](ImageEditorViewModel& viewModel) {
             setRawPixel(viewModel, {210, 0, 0, 100});
         },
         false, 1},
        {"invalid pixels written apart",
         [](ImageEditorViewModel& viewModel) {
             setRawPixel(viewModel, {200, 0, 0, 100});
         },
         [](ImageEditorViewModel& viewModel) {
             setRawPixel(viewModel, {0, 0, 0, 100});
         },
         true, 1},
    };
    const ImageEditorProjectImageEncoder plainPNG = [](const PlatformImage& image) { return pngData(image); };
    for (const bool pending : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(pending ? "pending payloads" : "real payloads");
            test::ProjectFixture fixture;
            c.beforeBaseline(fixture.viewModel);
            const CountingEncoder counting;
            if (!pending) {
                recordSavedBaseline(fixture.viewModel, *counting.cache);
                counting.cache->waitForWarming();
            }
            recordSavedBaseline(fixture.viewModel, *counting.cache);
            const auto& bitmaps = fixture.viewModel.documentLevel.projectSaveState.bitmaps;
            ASSERT_TRUE(bitmaps.has_value());
            const ImageEditorProjectBaselineBitmap* image = bitmaps->find(0, ImageEditorProjectBitmapSlot::image);
            ASSERT_TRUE(image && image->payload);
            ASSERT_EQ(isPendingPayload(*image->payload), pending);
            // Once warmed, the cache holds the real bytes of the baseline's
            // bitmaps, which must not be taken for their pending payloads.
            counting.cache->waitForWarming();
            const int afterBaseline = *counting.encodes;

            c.edit(fixture.viewModel);
            EXPECT_EQ(hasUnsavedChanges(fixture.viewModel, *counting.cache), c.changed);
            EXPECT_EQ(*counting.encodes - afterBaseline, c.encodes);
            EXPECT_EQ(hasUnsavedChanges(fixture.viewModel, plainPNG), c.changed) << "the answer of full encoding";
        }
}

// Payloads one cache made stand for that cache's encoder only.
TEST(UnsavedChangesWithBaselineBitmaps, ABaselineOfAnotherCacheIsEncodedAgain)
{
    test::ProjectFixture fixture;
    const CountingEncoder baselineCache;
    recordSavedBaseline(fixture.viewModel, *baselineCache.cache);
    // Again once warmed, so that the payloads are real ones.
    baselineCache.cache->waitForWarming();
    recordSavedBaseline(fixture.viewModel, *baselineCache.cache);
    const CountingEncoder checkCache;
    paintPixel(fixture.viewModel, Qt::red);
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel, *checkCache.cache));
    EXPECT_EQ(*checkCache.encodes, *baselineCache.encodes) << "every bitmap, as in a cache of its own";
}

TEST(UnsavedChangesWithBaselineBitmaps, AnOpenedOrSavedFileIsJudgedWithoutEncodingStrokes)
{
    test::ProjectFixture source;
    paintPixel(source.viewModel, Qt::green);
    const auto data = projectData(source.viewModel, defaultProjectImageEncoder());
    ASSERT_TRUE(data);

    test::ProjectFixture fixture;
    ASSERT_TRUE(openProjectFile(fixture.viewModel, *data, fixture.fileURL(QStringLiteral("opened.niltproject"))));
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
    // The default check encodes through the shared cache, so anything it
    // encoded would be kept there. The baseline is encoded once an edit is
    // asked about; what it leaves to the background is warmed first here.
    ImageEditorProjectEncodedImageCache& shared = ImageEditorProjectEncodedImageCache::sharedPNG();
    ASSERT_TRUE(fixture.viewModel.documentLevel.projectSaveState.resolved().dataDigest);
    shared.waitForWarming();
    const std::size_t entries = shared.entryCount();
    fixture.viewModel.recordUndoStep();
    paintPixel(fixture.viewModel, Qt::red);
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
    EXPECT_EQ(shared.entryCount(), entries) << "the stroke is not encoded";
    fixture.viewModel.undo();
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));

    paintPixel(fixture.viewModel, Qt::blue);
    ASSERT_TRUE(
        writeProject(fixture.viewModel, fixture.fileURL(QStringLiteral("saved.niltproject")), {}, [](const QUrl&) {}));
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
    const std::size_t afterSave = shared.entryCount();
    paintPixel(fixture.viewModel, Qt::black);
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
    EXPECT_EQ(shared.entryCount(), afterSave) << "nor is a stroke after a save";
}

// The baseline of an opened file leaves its bitmaps unencoded; whatever is
// written right after must still be the real project bytes.
TEST(UnsavedChangesWithBaselineBitmaps, ASaveRightAfterOpeningWritesEncodedPayloads)
{
    test::ProjectFixture fixture;
    paintPixel(fixture.viewModel, Qt::green); // pixels no cache has seen
    recordSavedBaseline(fixture.viewModel);
    const auto& state = fixture.viewModel.documentLevel.projectSaveState;
    ASSERT_TRUE(state.bitmaps && state.bitmaps->find(0, ImageEditorProjectBitmapSlot::image));
    ASSERT_TRUE(isPendingPayload(*state.bitmaps->find(0, ImageEditorProjectBitmapSlot::image)->payload));
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
    const auto expected = projectData(fixture.viewModel, defaultProjectImageEncoder());
    ASSERT_TRUE(expected);

    QByteArray written;
    const ImageEditorProjectDataWriter capture = [&written](const QByteArray& data,
                                                            const QUrl&) -> std::expected<void, QString> {
        written = data;
        return {};
    };
    ASSERT_TRUE(writeProjectCopy(fixture.viewModel, fixture.fileURL(QStringLiteral("copy.niltproject")), capture));
    EXPECT_EQ(written, *expected) << "a copy";
    ASSERT_TRUE(writeProject(fixture.viewModel, fixture.fileURL(QStringLiteral("saved.niltproject")), capture,
                             [](const QUrl&) {}));
    EXPECT_EQ(written, *expected) << "a save";
    EXPECT_FALSE(written.contains(pendingPayload(fixture.doc().layers.front().image.bitmap)));
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
    EXPECT_FALSE(isPendingPayload(*state.bitmaps->find(0, ImageEditorProjectBitmapSlot::image)->payload));
}

TEST(BaselineBitmaps, PayloadsAreComparedByWhatTheirPixelsDecodeTo)
{
    const auto working = [](int width, std::array<uchar, 4> first) {
        QImage image(width, 2, workingFormat);
        image.fill(Qt::transparent);
        std::copy(first.begin(), first.end(), image.scanLine(0));
        return image;
    };
    const QImage base = working(3, {10, 20, 30, 40});
    QImage other = base;
    other.convertTo(QImage::Format_ARGB32_Premultiplied);
    using Result = ImageEditorProjectPayloadComparison;
    struct Case {
        const char* name;
        QImage a;
        QImage b;
        Result expected;
    };
    const Case cases[] = {
        {"one bitmap", base, base, Result::same},
        {"equal pixels in two bitmaps", base, working(3, {10, 20, 30, 40}), Result::same},
        {"a valid pixel apart", base, working(3, {10, 20, 31, 40}), Result::different},
        {"another size", base, working(4, {10, 20, 30, 40}), Result::different},
        {"apart only where not valid premultiplied", working(3, {50, 0, 0, 40}), working(3, {60, 0, 0, 40}),
         Result::unknown},
        {"another format", base, other, Result::unknown},
        {"no bitmap", base, QImage(), Result::unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(comparePayloadsOfBitmaps(c.a, c.b), c.expected) << c.name;
        EXPECT_EQ(comparePayloadsOfBitmaps(c.b, c.a), c.expected) << c.name << ", swapped";
    }
}

TEST(EncodedImageCache, KeysByPixelsNotByObject)
{
    int encodes = 0;
    ImageEditorProjectEncodedImageCache cache([&](const QImage& bitmap) {
        ++encodes;
        return pngData(PlatformImage(bitmap));
    });
    const PlatformImage image = test::solidImage(3, 3, Qt::green);
    const PlatformImage copy = image; // shares the pixels
    const std::optional<QByteArray> first = cache.encoded(image);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.encoded(copy), first);
    EXPECT_EQ(encodes, 1);

    PlatformImage edited = image;
    edited.bitmap.setPixelColor(1, 1, Qt::black); // detaches: new pixels, new key
    const std::optional<QByteArray> changed = cache.encoded(edited);
    EXPECT_EQ(encodes, 2);
    EXPECT_NE(changed, first);
    EXPECT_EQ(cache.encoded(image), first) << "the original is untouched by the edit of its copy";
    EXPECT_EQ(encodes, 2);
    EXPECT_EQ(changed, pngData(edited)) << "cached bytes are the encoder's bytes";

    EXPECT_FALSE(cache.encoded(PlatformImage(QSizeF(2, 2), QImage())));
}

// A cache whose encodes count themselves and wait for `release`, its one
// warming thread held by the encode of a small bitmap until then.
struct HeldWarming {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> encodes = 0;
    ImageEditorProjectEncodedImageCache cache{[this](const QImage&) {
        ++encodes;
        released.wait();
        return std::optional(QByteArray(1, 'x'));
    }};
    const QImage holding = test::solidImage(2, 2).bitmap;

    HeldWarming() { cache.warm(holding); }
};

// A bitmap waiting its turn to be warmed is lent, not shared: a stroke
// written in place before that turn takes it back instead of copying the
// layer, and the pixels it wrote over are not encoded.
TEST(EncodedImageCache, AStrokeTakesBackABitmapWaitingToBeWarmed)
{
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    ImageEditorViewModel viewModel{QStringLiteral("large.png"), test::solidImage(1024, 512), defaults};
    viewModel.brush.brushSize = 8;
    const auto bits = [&] { return paintedBitmap(viewModel).constBits(); };
    test::finishBackgroundWork();
    const uchar* const before = bits();
    HeldWarming held;
    held.cache.warm(paintedBitmap(viewModel));

    const std::int64_t copies = ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting();
    commitPaintStroke(viewModel,
                      {{QPointF(40, 40), std::nullopt, std::nullopt}, {QPointF(60, 40), std::nullopt, std::nullopt}},
                      ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(ImageEditorBrushStrokeKernel::sharedBitmapsCopiedForWriting() - copies, 0);
    EXPECT_EQ(bits(), before) << "written where it lies";
    held.release.set_value();
    held.cache.waitForWarming();
    EXPECT_EQ(held.encodes, 1) << "only the bitmap no write wanted";
}

// A bitmap its document let go of (replaced or closed) while it waited to
// be warmed is not encoded: reverts in a row queued every replaced
// document's layers behind seconds of encodes, and kept them all till then.
TEST(EncodedImageCache, ABitmapLetGoOfWhileWaitingToBeWarmedIsNotEncoded)
{
    HeldWarming held;
    QImage replaced = test::solidImage(64, 64).bitmap;
    held.cache.warm(replaced);
    replaced = QImage();
    held.release.set_value();
    held.cache.waitForWarming();
    EXPECT_EQ(held.encodes, 1) << "only the bitmap still held";
}

// Stopped as the application ends, the warming gives up the encode it is
// running instead of finishing it, and the bitmaps queued behind it, whose
// documents are gone, are freed on the letting-go thread, not the window's.
TEST(EncodedImageCache, StoppedWarmingGivesUpItsEncodeAndFreesNothingOnTheWindowsThread)
{
    std::promise<void> began;
    std::atomic<int> encodes = 0;
    std::atomic<bool> gaveUp = false;
    ImageEditorProjectEncodedImageCache cache{ImageEditorProjectEncodedImageCache::StoppableEncoder(
        [&](const QImage&, const std::function<bool()>& stops) -> std::optional<QByteArray> {
            if (++encodes == 1)
                began.set_value();
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!stops() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            gaveUp = stops();
            return gaveUp ? std::nullopt : std::optional(QByteArray(1, 'x'));
        })};
    // Past the size whose buffers are mapped, and counted, apart.
    constexpr int side = 2048;
    constexpr int layers = 3;
    {
        const QImage pixels = test::solidImage(side, side).bitmap;
        std::vector<QImage> document;
        for (int i = 0; i < layers; ++i) {
            document.push_back(largeImageCopy(pixels));
            cache.warm(document.back());
        }
        began.get_future().wait();
    }
    LettingGo::drain();
    const std::int64_t letGoBefore = largeBufferBytesLetGo();
    const std::int64_t onMainBefore = largeBufferBytesLetGoOnMainThread();

    cache.stopWarming();

    EXPECT_TRUE(gaveUp) << "the running encode was given up, not waited for";
    EXPECT_EQ(encodes, 1);
    EXPECT_EQ(largeBufferBytesLetGoOnMainThread() - onMainBefore, 0);
    LettingGo::drain();
    EXPECT_GE(largeBufferBytesLetGo() - letGoBefore, std::int64_t(layers) * side * side * 4);
    EXPECT_EQ(cache.entryCount(), 0U);
}

TEST(EncodedImageCache, KeepsWithinItsBudgetAndNeverKeepsFailures)
{
    int encodes = 0;
    ImageEditorProjectEncodedImageCache cache(
        [&](const QImage& bitmap) -> std::optional<QByteArray> {
            ++encodes;
            if (bitmap.width() == 1)
                return std::nullopt;
            return QByteArray(100, char(bitmap.width()));
        },
        250);
    std::vector<PlatformImage> images;
    for (int width = 2; width <= 5; ++width)
        images.push_back(test::solidImage(width, 1));
    for (const PlatformImage& image : images)
        ASSERT_TRUE(cache.encoded(image));
    EXPECT_EQ(cache.entryCount(), 2u);
    EXPECT_LE(cache.heldBytes(), 250);
    encodes = 0;
    (void)cache.encoded(images.back());
    EXPECT_EQ(encodes, 0) << "the most recent entry stays";
    (void)cache.encoded(images.front());
    EXPECT_EQ(encodes, 1) << "the oldest went";

    const PlatformImage refused = test::solidImage(1, 1);
    encodes = 0;
    EXPECT_FALSE(cache.encoded(refused));
    EXPECT_FALSE(cache.encoded(refused));
    EXPECT_EQ(encodes, 2);
}

} // namespace
} // namespace nilt
