// The view model's selected-pixel operations on small documents: copy and
// cut to a layer, the clipboard, moving and nudging, content-aware fill.
#include "support/DocumentWrites.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "commands/NiltClipboardSnapshot.h"
#include "document/import/ImagePNGData.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "editor/selection/ImageEditorPixelSelectionMove.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "platform/ClipboardImageWriter.h"
#include "platform/ImageCodecs.h"
#include "platform/PoolThreads.h"
#include "platform/L10n.h"
#include "selection/ImageEditorContentAwareFillOperation.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorPatchTool.h"
#include "selection/ImageEditorPatternPatch.h"
#include "selection/ImageEditorPixelSelectionMoves.h"
#include "selection/ImageEditorSelectedPixelLayers.h"
#include "selection/ImageEditorSelectedPixelTransforms.h"
#include "selection/ImageEditorSelectionClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSemaphore>
#include <QThreadPool>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace nilt {
namespace {

// Expected messages go through the same lookup by key as the status text, so the tests don't
// depend on the wording of a message. The same helper serves for looked-up layer names.
QString selectedPixelOperationsStatus(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// A 20 × 20 canvas whose selected layer is opaque: red on the left half,
// blue on the right.
struct SelectedPixelOperationsDoc {
    test::ViewModelFixture fixture{QStringLiteral("Doc"), 20, 20, Qt::white};
    // Bound to the fixture's model, so it must stay declared after fixture: members are
    // initialised in declaration order.
    ImageEditorViewModel& vm = fixture.model();
    QUuid layerID;

    // One bitmap pixel per canvas unit with the frame at the origin, so selection coordinates
    // double as bitmap coordinates of this layer. Columns 0 to 9 are red and 10 to 19 blue; tests
    // put selections across x = 10 to tell left from right.
    SelectedPixelOperationsDoc()
    {
        QImage bitmap(20, 20, workingFormat);
        bitmap.fill(Qt::red);
        for (int y = 0; y < 20; ++y)
            for (int x = 10; x < 20; ++x)
                bitmap.setPixelColor(x, y, Qt::blue);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(20, 20));
        layer.image = PlatformImage(bitmap);
        layer.frame = QRectF(0, 0, 20, 20);
        // Added last, so it is the topmost layer. Many tests rely on that and reach it through
        // layers.back() or editBack() instead of its id.
        layerID = fixture.addSelectedLayer(layer);
        vm.tool.selectedTool = ImageEditorTool::move;
    }
    const ImageEditorDocument& document() const { return vm.document.get(); }
    // The id must belong to a layer of the current document, since the search result is
    // dereferenced directly. The document is read again at each call, so the answer reflects the
    // latest edit or undo; a reference kept from before an edit should not be used after it.
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        return *std::ranges::find(document().layers, id, &ImageEditorLayer::id);
    }
    const ImageEditorLayer& source() const { return layer(layerID); }
    // Sets the selection as a plain document write, not as a user's step. Several tests read the
    // undo count, then call this, and still expect the count to grow by just the operation under
    // test.
    void select(const QRectF& rect)
    {
        fixture.editDocument([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(rect); });
    }
    // Coordinates are those of the layer's own bitmap, not of the canvas. For a layer cut out at
    // canvas (8, 0), pixel (3, 0) is canvas (11, 0).
    QColor pixel(const ImageEditorLayer& l, int x, int y) const { return l.image.bitmap.pixelColor(x, y); }
};

TEST(SelectedPixelLayers, CopyMakesALayerOfTheSelectionBoundsAboveItsSource)
{
    SelectedPixelOperationsDoc d;
    d.select(QRectF(2, 3, 6, 5));
    const std::size_t undo = d.vm.undoStack.size();
    const std::size_t count = d.document().layers.size();
    copySelectionToLayer(d.vm);
    ASSERT_EQ(d.document().layers.size(), count + 1);
    // The source was the last layer, at index count - 1, so a copy placed directly above it has
    // index count.
    const ImageEditorLayer& copy = d.document().layers[count];
    EXPECT_EQ(copy.frame, QRectF(2, 3, 6, 5));
    // The copy's bitmap starts at the selection's corner: its (0, 0) is canvas (2, 3), in the red
    // half.
    EXPECT_EQ(d.pixel(copy, 0, 0), QColor(Qt::red));
    EXPECT_EQ(copy.name, L10n::format(QStringLiteral("imageEditor.layer.selectionCopyName"), QStringLiteral("Paint")));
    EXPECT_EQ(d.document().selectedLayerIDs, std::set<QUuid>{copy.id});
    // Copying moves the layer selection to the new layer but keeps the pixel selection, so a
    // further operation can use the same area.
    EXPECT_TRUE(d.document().selection);
    EXPECT_EQ(d.pixel(d.source(), 3, 4), QColor(Qt::red)); // source kept
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionCopiedToLayer"));
}

TEST(SelectedPixelLayers, FeatherWidensTheCopyAndTheCanvasClipsIt)
{
    SelectedPixelOperationsDoc d;
    d.vm.selectionSettings.feather = 1;
    d.select(QRectF(1, 5, 6, 5));
    copySelectionToLayer(d.vm);
    const ImageEditorLayer& copy = d.document().layers.back();
    // Worked through: x runs from 1 - 3 = -2 to 7 + 3 = 10 and is clipped to 0 to 10, width 10; y
    // runs from 5 - 3 = 2 to 10 + 3 = 13, height 11.
    EXPECT_EQ(copy.frame, QRectF(0, 2, 10, 11)); // 3 more on each side, clipped at the left edge
    // The last column is canvas x = 9, two units beyond the selection's right edge at 7. The
    // source is opaque there, so an alpha below 255 can come from the feather alone.
    EXPECT_LT(copy.image.bitmap.pixelColor(int(copy.frame.width()) - 1, 5).alpha(), 255);
}

TEST(SelectedPixelLayers, CutErasesTheSourceUnderOneUndoStep)
{
    SelectedPixelOperationsDoc d;
    // Spans x 8 to 12, so the cut layer holds two red columns followed by two blue ones.
    d.select(QRectF(8, 0, 4, 20));
    const ImageEditorDocument before = d.document();
    // The erased source and the new layer land as one document write.
    EXPECT_EQ(test::documentWritesDuring(d.vm, [&] { cutSelectionToLayer(d.vm); }), 1);
    const ImageEditorLayer& cut = d.document().layers.back();
    EXPECT_EQ(cut.frame, QRectF(8, 0, 4, 20));
    EXPECT_EQ(d.pixel(cut, 0, 0), QColor(Qt::red));
    EXPECT_EQ(d.pixel(cut, 3, 0), QColor(Qt::blue));
    // Canvas x = 9 lies inside the cut and must be clear, while x = 7 is the column just outside
    // it and must be untouched.
    EXPECT_EQ(d.pixel(d.source(), 9, 5).alpha(), 0);
    EXPECT_EQ(d.pixel(d.source(), 7, 5), QColor(Qt::red));
    EXPECT_EQ(d.vm.workspace.statusText.get(), selectedPixelOperationsStatus("imageEditor.status.selectionCutToLayer"));
    // A single undo has to take away the new layer and also restore the erased pixels; if the two
    // were separate steps, one of these checks would fail.
    d.vm.undo();
    EXPECT_EQ(d.document().layers.size(), before.layers.size());
    EXPECT_EQ(d.pixel(d.source(), 9, 5), QColor(Qt::red));
}

TEST(SelectedPixelLayers, FailuresLeaveTheDocumentAndRecordNothing)
{
    SelectedPixelOperationsDoc d;
    // Read once before the first refusal and compared at the very end, so it covers the missing
    // selection, the empty pixels and the locked layer together.
    const std::size_t undo = d.vm.undoStack.size();
    copySelectionToLayer(d.vm);
    EXPECT_EQ(d.vm.workspace.statusText.get(), selectedPixelOperationsStatus("imageEditor.status.noSelection"));

    // Over transparent pixels only.
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        QImage bitmap = doc.layers.back().image.bitmap.copy();
        bitmap.fill(Qt::transparent);
        doc.layers.editBack().image = PlatformImage(bitmap);
    });
    d.select(QRectF(2, 2, 4, 4));
    const std::size_t count = d.document().layers.size();
    copySelectionToLayer(d.vm);
    EXPECT_EQ(d.vm.workspace.statusText.get(), selectedPixelOperationsStatus("imageEditor.status.selectionEmpty"));
    cutSelectionToLayer(d.vm);
    EXPECT_EQ(d.vm.workspace.statusText.get(), selectedPixelOperationsStatus("imageEditor.status.selectionEmpty"));
    EXPECT_EQ(d.document().layers.size(), count);

    // A pixel-locked layer can be copied but not cut.
    d.fixture.editDocument([](ImageEditorDocument& doc) { doc.layers.editBack().locksPixels = true; });
    // The layer is still fully transparent here, and the same cut was reported as empty a moment
    // ago. The lock is therefore expected to be reported ahead of the lack of pixels.
    cutSelectionToLayer(d.vm);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectedPixelsLocked"));
    EXPECT_EQ(d.vm.undoStack.size(), undo);
}

TEST(SelectedPixelLayers, CopyMergedWithoutASelectionCopiesTheWholeCanvasToTheTop)
{
    SelectedPixelOperationsDoc d;
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        // Selects the bottom layer, so the result shows two things: the merged layer goes to the
        // top of the stack and not just above the selected layer, and its pixels come from layers
        // that are not selected.
        doc.selectedLayerID = doc.layers.front().id;
        doc.selectedLayerIDs = {doc.layers.front().id};
    });
    copyMergedToLayer(d.vm);
    const ImageEditorLayer& merged = d.document().layers.back();
    EXPECT_EQ(merged.name, selectedPixelOperationsStatus("imageEditor.layer.mergedCopyName"));
    EXPECT_EQ(merged.frame, QRectF(0, 0, 20, 20));
    // Blue exists only in the unselected paint layer, so finding it here proves the layers were
    // merged.
    EXPECT_EQ(d.pixel(merged, 15, 15), QColor(Qt::blue));
    EXPECT_EQ(d.document().selectedLayerIDs, std::set<QUuid>{merged.id});
}

TEST(SelectedPixelLayers, LayerViaCopyDuplicatesWithoutASelection)
{
    SelectedPixelOperationsDoc d;
    const std::size_t count = d.document().layers.size();
    // With no selection to bound the copy, the whole layer is duplicated with its full frame;
    // compare copySelectionToLayer, which refuses in that case.
    copyToNewLayer(d.vm);
    ASSERT_EQ(d.document().layers.size(), count + 1);
    EXPECT_EQ(d.document().layers.back().frame, QRectF(0, 0, 20, 20));
}

// Gives each clipboard test a runtime directory of its own. The directory member is constructed
// before the constructor body sets the variable and removed after the destructor body unsets it,
// so the variable never names a directory that this fixture has already deleted.
class SelectedPixelClipboard : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    SelectedPixelClipboard() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())); }
    ~SelectedPixelClipboard() override { qunsetenv("XDG_RUNTIME_DIR"); }
    // The clipboard belongs to the application and outlives a single test, so each test writes its
    // own content before it reads any back.
    QClipboard* clipboard() const { return QGuiApplication::clipboard(); }
};

TEST_F(SelectedPixelClipboard, CopyAndPasteRoundTripTheSelectedPixelsInPlace)
{
    SelectedPixelOperationsDoc d;
    d.select(QRectF(8, 2, 4, 3));
    ASSERT_TRUE(copySelectionToClipboard(d.vm, clipboard()));
    const QMimeData* data = clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    // The canvas frame travels beside the PNG under its own data type. An image alone has no
    // position, and paste in place needs this one.
    EXPECT_EQ(
        ClipboardImageWriter::frameFromJsonData(data->data(QString::fromLatin1(ClipboardImageWriter::layerFrameType))),
        QRectF(8, 2, 4, 3));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_TRUE(data->urls().front().toLocalFile().endsWith(QStringLiteral("Paint-selection.png")));
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionCopiedToClipboard"));

    const std::size_t count = d.document().layers.size();
    ASSERT_TRUE(pasteClipboardAsLayer(d.vm, clipboard()->mimeData()));
    ASSERT_EQ(d.document().layers.size(), count + 1);
    // Paste as layer centres the image on the canvas; paste in place puts it
    // back where it was copied from.
    EXPECT_EQ(d.document().layers.back().frame, QRectF(8, 8.5, 4, 3));
    ASSERT_TRUE(pasteClipboardInPlace(d.vm, clipboard()->mimeData()));
    const ImageEditorLayer& pasted = d.document().layers.back();
    EXPECT_EQ(pasted.frame, QRectF(8, 2, 4, 3));
    EXPECT_EQ(d.pixel(pasted, 0, 0), QColor(Qt::red));
    // Bitmap (3, 2) is canvas (11, 4), past the colour boundary at x = 10, hence blue.
    EXPECT_EQ(d.pixel(pasted, 3, 2), QColor(Qt::blue));
}

// A sharp rectangle on a layer on the canvas's pixel grid is a plain copy
// of its pixels: no canvas-sized coverage and placed copy looked over.
TEST_F(SelectedPixelClipboard, ASharpRectangleCopiesOnlyItsPixels)
{
    SelectedPixelOperationsDoc d;
    // As Select All makes it: the rectangle as a polygon.
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        doc.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 20, 20));
        doc.selection->isPolygon = true;
    });
    // The counter belongs to this thread, so it must be read right before the copy and compared
    // right after it. An unchanged value means the copy scanned no pixels here for their visible
    // bounds.
    const std::int64_t scanned = visiblePixelBytesScannedOnThisThread();
    ASSERT_TRUE(copySelectionToClipboard(d.vm, clipboard()));
    EXPECT_EQ(visiblePixelBytesScannedOnThisThread(), scanned) << "the layer was placed on a canvas and looked over";
    const QImage whole = ClipboardImageWriter::heldImage(clipboard()->mimeData());
    // Both sides are in the working format before comparing, because QImage equality would
    // otherwise also depend on how the held image is stored.
    EXPECT_EQ(toWorkingFormat(whole), d.source().image.bitmap);
    // Not the layer's own bitmap: its next stroke would copy all of it.
    EXPECT_NE(whole.constBits(), std::as_const(d.source().image.bitmap).constBits());

    // Moved half off the canvas: the part of the rectangle past the layer is
    // transparent, and the rectangle stops at the canvas.
    d.fixture.editDocument([&](ImageEditorDocument& doc) { doc.layers.editBack().frame = QRectF(6, 4, 20, 20); });
    // The rectangle reaches from x = 2 to 32 but the canvas ends at 20, so the copied frame is 18
    // wide. The layer now begins at (6, 4), which leaves a margin at the left and top of the
    // rectangle that no layer pixel covers.
    d.select(QRectF(2, 2, 30, 6));
    ASSERT_TRUE(copySelectionToClipboard(d.vm, clipboard()));
    EXPECT_EQ(ClipboardImageWriter::frameFromJsonData(
                  clipboard()->mimeData()->data(QString::fromLatin1(ClipboardImageWriter::layerFrameType))),
              QRectF(2, 2, 18, 6));
    const QImage part = ClipboardImageWriter::heldImage(clipboard()->mimeData());
    ASSERT_EQ(part.size(), QSize(18, 6));
    // Bitmap (3, 1) is canvas (5, 3), outside the layer. Bitmap (4, 2) is canvas (6, 4), the
    // layer's first pixel, and (17, 5) is canvas (19, 7), which is layer (13, 3) in the blue half.
    EXPECT_EQ(part.pixelColor(3, 1).alpha(), 0);
    EXPECT_EQ(part.pixelColor(4, 2), QColor(Qt::red));
    EXPECT_EQ(part.pixelColor(17, 5), QColor(Qt::blue));

    // Only clear pixels under the rectangle: nothing is copied.
    d.fixture.editDocument([&](ImageEditorDocument& doc) {
        // Clears layer pixels 0 to 3 both ways. With the frame at (6, 4) they sit at canvas 6 to
        // 10 by 4 to 8, exactly the rectangle selected next.
        ImageEditorLayer& layer = doc.layers.editBack();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                layer.image.bitmap.setPixelColor(x, y, Qt::transparent);
    });
    d.select(QRectF(6, 4, 4, 4));
    EXPECT_FALSE(copySelectionToClipboard(d.vm, clipboard()));
    EXPECT_EQ(d.vm.workspace.statusText.get(), selectedPixelOperationsStatus("imageEditor.status.selectionEmpty"));
}

TEST_F(SelectedPixelClipboard, CutWritesTheClipboardThenErases)
{
    SelectedPixelOperationsDoc d;
    d.select(QRectF(0, 0, 5, 5));
    const std::size_t undo = d.vm.undoStack.size();
    ASSERT_TRUE(cutSelectionToClipboard(d.vm, clipboard()));
    EXPECT_TRUE(clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    // Both effects must show after a single call: the clipboard offers the image and the source is
    // clear under the selection, with one undo step for the erasing.
    EXPECT_EQ(d.pixel(d.source(), 2, 2).alpha(), 0);
    EXPECT_EQ(d.pixel(d.source(), 6, 6), QColor(Qt::red));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);

    // With no clipboard nothing is written and nothing is cut.
    d.select(QRectF(10, 10, 5, 5));
    // The write to the clipboard has to succeed before anything is erased; otherwise a failed cut
    // would lose the pixels. The blue pixel and the unchanged undo count check that order.
    EXPECT_FALSE(cutSelectionToClipboard(d.vm, nullptr));
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionCopyToClipboardFailed"));
    EXPECT_EQ(d.pixel(d.source(), 12, 12), QColor(Qt::blue));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
}

TEST_F(SelectedPixelClipboard, WithoutASelectionTheSelectedLayersAreCopiedAndCutKeepsOneLayer)
{
    SelectedPixelOperationsDoc d;
    ASSERT_TRUE(copySelectionToClipboard(d.vm, clipboard()));
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectedLayersCopiedToClipboard"));
    EXPECT_TRUE(clipboard()->mimeData()->urls().front().toLocalFile().endsWith(QStringLiteral("-selected-layers.png")));

    // Selects all layers, background included. Cutting them would leave the document with no
    // layer, so the cut must be refused with the layer count unchanged.
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        doc.selectedLayerIDs.clear();
        for (const ImageEditorLayer& layer : doc.layers)
            doc.selectedLayerIDs.insert(layer.id);
    });
    const std::size_t count = d.document().layers.size();
    EXPECT_FALSE(cutSelectionToClipboard(d.vm, clipboard()));
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectedLayerCutToClipboardFailed"));
    EXPECT_EQ(d.document().layers.size(), count);
}

// The long-work pool's threads kept busy while alive: work queued there
// waits, and whoever waits for it on this thread runs it here.
struct HeldLongWorkPool {
    // Shared with the holding tasks: one may reach its wait only after the
    // test is over.
    std::shared_ptr<QSemaphore> release = std::make_shared<QSemaphore>();
    // Read once and used for both the number of holding tasks and the number of permits released,
    // so the two always match.
    int threads = longWorkPool().maxThreadCount();
    HeldLongWorkPool()
    {
        // One task per thread leaves none free for other work. Each task captures its own shared
        // pointer, which keeps the semaphore alive as long as a task may still touch it.
        for (int i = 0; i < threads; ++i)
            longWorkPool().start([release = release] { release->acquire(); });
    }
    ~HeldLongWorkPool()
    {
        // The permits must be given before the wait. In the other order waitForDone would wait for
        // tasks that are themselves waiting for these permits, and the test would hang.
        release->release(threads);
        longWorkPool().waitForDone();
    }
};

// A large copy must not deflate on the window's thread, nor wait there for
// the deflating: a worker makes the PNG form, the window's look at the
// clipboard and a paste here take what they need without it, and the PNG,
// asked for, decodes to the pixels pasted.
TEST_F(SelectedPixelClipboard, CopiesMakeNoPNGOnTheCallingThreadAndPasteBackTheSamePixels)
{
    // Declared ahead of the loop so that the pool is held for all three cases. With no worker
    // free, any encoding that happens must happen on this thread, where the counter sees it.
    const HeldLongWorkPool held;
    // The three functions share one signature, so the table can hold plain function pointers and a
    // failure is traced to its case by name.
    const struct {
        const char* name;
        bool (*copy)(ImageEditorViewModel&, QClipboard*);
    } cases[] = {
        {"copy", copySelectionToClipboard},
        {"cut", cutSelectionToClipboard},
        {"copy merged", copyMergedToClipboard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectedPixelOperationsDoc d;
        d.select(QRectF(8, 2, 4, 3));
        // Taken after the document is set up and just before the copy, so the difference counts
        // only what the copy, the snapshot and the paste encode.
        const qint64 encodes = pngEncodesOnThisThread();
        ASSERT_TRUE(c.copy(d.vm, clipboard()));
        const QMimeData* data = clipboard()->mimeData();
        const NiltClipboardSnapshot snapshot = NiltClipboardSnapshot::read(data);
        EXPECT_TRUE(snapshot.offersImage);
        const std::expected<PlatformImage, ImageEditorPasteboardImageFailure> pasted = pasteboardImage(data);
        // Must stay above the request for the PNG data below. That request needs the finished PNG,
        // and with the pool held it is this thread that makes it, which would raise the counter.
        EXPECT_EQ(pngEncodesOnThisThread(), encodes);
        ASSERT_TRUE(pasted && pasted->hasBitmap());
        const std::expected<QImage, ImageCodecError> decoded =
            ImageCodecs::decode(data->data(QStringLiteral("image/png")));
        ASSERT_TRUE(decoded);
        // The decoder may return another pixel format than the pasted bitmap has, so both are
        // converted before the comparison.
        EXPECT_EQ(toWorkingFormat(*decoded), toWorkingFormat(pasted->bitmap));
    }
}

// A copy said done before its pixels were made must not leave an item
// that pastes as nothing when the memory for them was not there: the item
// goes and the failure is said, unless another copy has taken its place.
TEST_F(SelectedPixelClipboard, APendingCopyWhosePixelsCannotBeMadeLeavesNoItemAndSaysSo)
{
    namespace Writer = ClipboardImageWriter;
    // The encoder handed to the writer passes on the stop check, so an encoding under way can be
    // asked to give up.
    const auto pngOf = [](const QImage& made, const std::function<bool()>& stops) {
        return pngData(PlatformImage(made), stops);
    };
    // Here made tells whether the worker produces pixels, and replaced whether other content
    // reaches the clipboard first. The last two fields are the expected outcome: whether the
    // clipboard still holds something, and how often the failure callback ran.
    const struct {
        const char* name;
        bool made;
        bool replaced;
        bool itemKept;
        int said;
    } cases[] = {
        {"made", true, false, true, 0},
        {"not made", false, false, false, 1},
        {"not made, replaced by then", false, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds back the worker until the clipboard has been replaced where the case asks for it.
        // Without this the order of the two would vary from run to run.
        const auto release = std::make_shared<QSemaphore>();
        QImage pixels(4, 3, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::red);
        int said = 0;
        // Returns true while the maker is still blocked on the semaphore: the copy is accepted
        // before its pixels exist, which is what makes a later failure possible.
        ASSERT_TRUE(Writer::writeDeferredMade(
            clipboard(),
            [release, made = c.made, pixels] {
                release->acquire();
                // A null image is how the maker signals that the pixels could not be produced.
                return made ? pixels : QImage();
            },
            pngOf, QStringLiteral("copy.png"), {}, [&said] { ++said; }));
        if (c.replaced)
            clipboard()->setText(QStringLiteral("later"));
        // Released only after the possible replacement, so in the third case the failure finds
        // someone else's item on the clipboard and must leave it alone.
        release->release();
        longWorkPool().waitForDone();
        // Waits with the event loop running, since the failure may be reported through it after
        // the worker is done. Where no call is expected the condition holds at once, so the events
        // handled next give an unwanted call the chance to show up before the count is checked
        // again.
        EXPECT_TRUE(test::waitUntil([&] { return said == c.said; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(said, c.said);
        const QMimeData* data = clipboard()->mimeData();
        EXPECT_EQ(Writer::holdsImage(data), c.made);
        // In the replaced case this is the text set meanwhile, not an image: holdsImage is false
        // while the clipboard still has formats to offer.
        EXPECT_EQ(data && !data->formats().isEmpty(), c.itemKept);
        if (c.made) {
            EXPECT_EQ(toWorkingFormat(Writer::heldImage(data)), toWorkingFormat(pixels));
        }
    }
}

TEST(SelectedPixelMoves, AMoveGrowsTheLayerAndCommitsAsOneStep)
{
    SelectedPixelOperationsDoc d;
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        // Shrinks the layer to 10 by 10, half the canvas each way, so moving pixels to the right
        // leaves its bitmap while staying on the canvas.
        doc.layers.editBack().frame = QRectF(0, 0, 10, 10);
        QImage bitmap(10, 10, workingFormat);
        bitmap.fill(Qt::red);
        doc.layers.editBack().image = PlatformImage(bitmap);
    });
    d.select(QRectF(6, 0, 4, 4));
    ASSERT_TRUE(canMoveSelectedPixels(d.vm));
    const std::size_t undo = d.vm.undoStack.size();
    ASSERT_TRUE(beginPixelSelectionMove(d.vm, QPointF(7, 1)));
    // The offset lands on whole pixels: 5.4 becomes 5. The selection from 6 to 10 moves to 11 to
    // 15, so the layer must widen from 10 to 15, and its height stays.
    updatePixelSelectionMove(d.vm, Qt::NoModifier, QSizeF(5.4, 0));
    EXPECT_EQ(d.source().frame, QRectF(0, 0, 15, 10));
    // Pixel 12 came from column 12 - 5 = 7, which is clear after the lift.
    EXPECT_EQ(d.pixel(d.source(), 12, 1), QColor(Qt::red));
    EXPECT_EQ(d.pixel(d.source(), 7, 1).alpha(), 0);
    EXPECT_EQ(d.document().selection->points.front().x(), 11);
    commitPixelSelectionMove(d.vm);
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionPixelsMoved"));
    d.vm.undo();
    // Undo has to bring back the frame together with the pixels, because the move changed both.
    EXPECT_EQ(d.source().frame, QRectF(0, 0, 10, 10));
}

TEST(SelectedPixelMoves, MovingThereAndBackRecordsNothing)
{
    SelectedPixelOperationsDoc d;
    d.select(QRectF(2, 2, 4, 4));
    const ImageEditorDocument before = d.document();
    const std::size_t undo = d.vm.undoStack.size();
    ASSERT_TRUE(beginPixelSelectionMove(d.vm));
    updatePixelSelectionMove(d.vm, Qt::NoModifier, QSizeF(10, 0));
    EXPECT_NE(d.document(), before);
    // Offsets count from where the drag began, not from the previous update, so (0, 0) means back
    // at the start. If they added up, the pixels would stay 10 units to the right.
    updatePixelSelectionMove(d.vm, Qt::NoModifier, QSizeF(0, 0));
    commitPixelSelectionMove(d.vm);
    EXPECT_EQ(d.document(), before);
    // A commit that leaves the document as it was before the drag must not add an undo step that
    // would appear to do nothing.
    EXPECT_EQ(d.vm.undoStack.size(), undo);
}

TEST(SelectedPixelMoves, AHugeNudgeIsRefusedInsteadOfGrowingTheLayer)
{
    SelectedPixelOperationsDoc d;
    d.select(QRectF(2, 2, 4, 4));
    const ImageEditorDocument before = d.document();
    const std::size_t undo = d.vm.undoStack.size();
    // Holding pixels a billion units away would need a bitmap about a billion pixels wide. The
    // nudge must be turned down before the document changes, with no pending move left behind.
    nudgeSelectedPixels(d.vm, QSizeF(1e9, 0));
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectedPixelsOutOfMemory"));
    EXPECT_EQ(d.document(), before);
    EXPECT_EQ(d.vm.undoStack.size(), undo);
    EXPECT_FALSE(d.vm.pixelSelectionMoveTransaction);

    // An ordinary nudge right after the refusal shows that no leftover state blocks the next move.
    // Rows 2 to 5 shift to 3 to 6, which leaves row 2 clear.
    nudgeSelectedPixels(d.vm, QSizeF(0, 1));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
    EXPECT_EQ(d.pixel(d.source(), 3, 2).alpha(), 0); // lifted, nothing lands there
    EXPECT_EQ(d.pixel(d.source(), 3, 6), QColor(Qt::red));
}

TEST(SelectedPixelMoves, ATransparencyLockedLayerDoesNotMove)
{
    SelectedPixelOperationsDoc d;
    d.select(QRectF(2, 2, 4, 4));
    // A move makes pixels transparent where they were lifted, which this lock forbids. The
    // availability check and the begin call must both say no, so a caller that skips the first is
    // still refused.
    d.fixture.editDocument([](ImageEditorDocument& doc) { doc.layers.editBack().locksTransparentPixels = true; });
    EXPECT_FALSE(canMoveSelectedPixels(d.vm));
    EXPECT_FALSE(beginPixelSelectionMove(d.vm));
}

TEST(ContentAwareFillOperation, FillsFromTheSurroundingsAsOneStep)
{
    SelectedPixelOperationsDoc d;
    d.select(QRectF(2, 8, 3, 3));
    // Read before the hole is painted. That edit goes straight to the document without an undo
    // step, so the increase by one belongs to the fill.
    const std::size_t undo = d.vm.undoStack.size();
    // First paint a green hole, then fill it from the red around it.
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        QImage bitmap = doc.layers.back().image.bitmap.copy();
        for (int y = 8; y < 11; ++y)
            for (int x = 2; x < 5; ++x)
                bitmap.setPixelColor(x, y, Qt::green);
        doc.layers.editBack().image = PlatformImage(bitmap);
    });
    contentAwareFillSelectionWithDefaults(d.vm);
    // The middle of the 3 by 3 hole, which touches no red directly, so the fill has to reach all
    // the way in.
    EXPECT_EQ(d.pixel(d.source(), 3, 9), QColor(Qt::red));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionContentAwareFilled"));

    // Filling again changes nothing and says so.
    contentAwareFillSelectionWithDefaults(d.vm);
    // The hole is now the red that the fill would produce again. A result equal to the existing
    // pixels adds no step and is reported with the empty-selection message.
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
    EXPECT_EQ(d.vm.workspace.statusText.get(), selectedPixelOperationsStatus("imageEditor.status.selectionEmpty"));
}

TEST(ContentAwareFillOperation, RefusesWithoutSelectionOrTargets)
{
    SelectedPixelOperationsDoc d;
    contentAwareFillSelectionWithDefaults(d.vm);
    EXPECT_EQ(d.vm.workspace.statusText.get(), selectedPixelOperationsStatus("imageEditor.status.noSelection"));
    d.select(QRectF(2, 2, 3, 3));
    d.fixture.editDocument([](ImageEditorDocument& doc) { doc.layers.editBack().locksPixels = true; });
    contentAwareFillSelectionWithDefaults(d.vm);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectedPixelsLocked"));
}

TEST(SelectedPixelTransforms, FlipCarriesThePixelsAsOneStep)
{
    SelectedPixelOperationsDoc d;
    d.select(QRectF(6, 0, 6, 3)); // four red, two blue columns
    ASSERT_TRUE(canFlipSelectedPixels(d.vm));
    const std::size_t undo = d.vm.undoStack.size();
    flipSelectedPixelsHorizontally(d.vm);
    // Columns 6 to 11 are mirrored, so column x receives column 17 - x: 6 and 7 take blue from 11
    // and 10, while 8 to 11 take red from 9 to 6.
    EXPECT_EQ(d.pixel(d.source(), 6, 1), QColor(Qt::blue));
    EXPECT_EQ(d.pixel(d.source(), 7, 1), QColor(Qt::blue));
    EXPECT_EQ(d.pixel(d.source(), 8, 1), QColor(Qt::red));
    EXPECT_EQ(d.pixel(d.source(), 11, 1), QColor(Qt::red));
    // Row 5 lies below the selection, which covers rows 0 to 2, so its blue stays.
    EXPECT_EQ(d.pixel(d.source(), 11, 5), QColor(Qt::blue));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionPixelsFlippedHorizontal"));
}

TEST(SelectedPixelTransforms, AvailabilityAndNoOpTurns)
{
    SelectedPixelOperationsDoc d;
    d.select(QRectF(2, 2, 4, 6));
    const std::size_t undo = d.vm.undoStack.size();
    // Four quarter turns make a full turn, which changes nothing: it is reported as unchanged and
    // records no step.
    rotateSelectedPixels(d.vm, 4);
    EXPECT_EQ(d.vm.workspace.statusText.get(), selectedPixelOperationsStatus("imageEditor.status.selectionUnchanged"));
    EXPECT_EQ(d.vm.undoStack.size(), undo);

    // An unevenly stretched image cannot take a quarter turn, only a half.
    d.fixture.editDocument([](ImageEditorDocument& doc) { doc.layers.editBack().frame = QRectF(0, 0, 20, 10); });
    // The 20 by 20 bitmap now fills a 20 by 10 frame, with one pixel per unit across but two per
    // unit down. A quarter turn would swap those densities and distort the pixels; a flip keeps
    // each axis on itself.
    EXPECT_FALSE(canRotateSelectedPixelsQuarterTurn(d.vm));
    EXPECT_TRUE(canFlipSelectedPixels(d.vm));
    d.fixture.editDocument([](ImageEditorDocument& doc) { doc.layers.editBack().locksTransparentPixels = true; });
    EXPECT_FALSE(canFlipSelectedPixels(d.vm));
    flipSelectedPixelsVertically(d.vm);
    // Still the count from the top of the test, so neither the full turn nor the refused flip
    // recorded anything.
    EXPECT_EQ(d.vm.undoStack.size(), undo);
}

TEST(SelectedPixelTransforms, ScaleUpGrowsPastTheCanvasEdge)
{
    SelectedPixelOperationsDoc d;
    // The selection touches the canvas's right and bottom edges at 20, so the enlarged pixels have
    // to extend the layer beyond them to avoid being cut off.
    d.select(QRectF(14, 14, 6, 6));
    scaleSelectedPixelsUp(d.vm);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionPixelsScaledUp"));
    EXPECT_GT(d.source().frame.right(), 20);
    EXPECT_GT(d.source().frame.bottom(), 20);
}

TEST(PatchTool, SourceModeRepairsTheSelectionFromWhereItIsDragged)
{
    SelectedPixelOperationsDoc d;
    d.vm.selectionSettings.patchMode = ImageEditorPatchMode::source;
    d.select(QRectF(12, 2, 4, 4)); // blue
    const std::size_t undo = d.vm.undoStack.size();
    // The drag is 0.7 along each axis, about 0.99 in length, so it counts as a click and not as a
    // patch.
    commitPatch(d.vm, QPointF(13, 3), QPointF(13.7, 3.7)); // under one unit: nothing, silently
    EXPECT_EQ(d.vm.undoStack.size(), undo);
    // The offset is 3 - 13 = -10, so the selection at x 12 to 16 is repaired from x 2 to 6. Pixel
    // 13 takes the red of pixel 3, while 17 is outside and stays blue.
    commitPatch(d.vm, QPointF(13, 3), QPointF(3, 3)); // take red from the left
    EXPECT_EQ(d.pixel(d.source(), 13, 3), QColor(Qt::red));
    EXPECT_EQ(d.pixel(d.source(), 17, 3), QColor(Qt::blue));
    // In source mode the drag merely points at what to sample; the selection stays on the area
    // being repaired.
    EXPECT_EQ(d.document().selection, ImageEditorSelection::fromRect(QRectF(12, 2, 4, 4)));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionPatchedSource"));

    // Dragged wholly off the layer there is nothing to sample.
    commitPatch(d.vm, QPointF(13, 3), QPointF(60, 3));
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionPatchNoChange"));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
}

TEST(PatchTool, DestinationModeMovesTheSelectionAndHalfOpacityAverages)
{
    SelectedPixelOperationsDoc d;
    d.vm.selectionSettings.patchMode = ImageEditorPatchMode::destination;
    d.vm.brush.opacity = 0.5;
    d.select(QRectF(2, 2, 4, 4)); // red
    // The offset of +10 carries the selected red from x 2 to 6 onto the blue at 12 to 16, and the
    // selection follows it, unlike in source mode.
    commitPatch(d.vm, QPointF(3, 3), QPointF(13, 3));
    EXPECT_EQ(d.document().selection->points, ImageEditorSelection::fromRect(QRectF(12, 2, 4, 4)).points);
    const QColor mixed = d.pixel(d.source(), 13, 3);
    // Half of 255 is 127.5 for both the red laid on top and the blue below it; the tolerance of 1
    // leaves room for rounding.
    EXPECT_NEAR(mixed.red(), 128, 1);
    EXPECT_NEAR(mixed.blue(), 128, 1);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionPatchedDestination"));
}

TEST(PatchTool, ALockedTargetLayerIsRefusedEvenBesideAnUnlockedOne)
{
    SelectedPixelOperationsDoc d;
    ImageEditorLayer other = ImageEditorLayer::make(QStringLiteral("Other"), QSizeF(20, 20));
    other.image = test::ViewModelFixture::image(20, 20, Qt::green);
    d.fixture.editDocument([&](ImageEditorDocument& doc) {
        // Inserted just below the paint layer, so that one stays last and editBack() still reaches
        // it for the lock.
        doc.layers.insert(doc.layers.end() - 1, other);
        doc.layers.editBack().locksPixels = true;
        doc.selectedLayerIDs = {other.id, doc.layers.back().id};
        doc.selectedLayerID = doc.layers.back().id; // the locked one is active
    });
    d.select(QRectF(12, 2, 4, 4));
    const ImageEditorDocument before = d.document();
    // The result function yields nothing for a locked target, and the commit must then say why and
    // leave the document alone, although the unlocked layer beside it could take the patch.
    EXPECT_FALSE(patchEditResult(d.vm, QPointF(13, 3), QPointF(3, 3)));
    commitPatch(d.vm, QPointF(13, 3), QPointF(3, 3));
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectedPixelsLocked"));
    EXPECT_EQ(d.document(), before);
}

TEST(PatternPatch, FillsOnlyTheSelectionAsOneStep)
{
    SelectedPixelOperationsDoc d;
    d.select(QRectF(2, 2, 8, 8));
    // QImage shares its data until one side is written to, so this keeps the old pixels while the
    // patch changes the layer's bitmap.
    const QImage before = d.source().image.bitmap;
    const std::size_t undo = d.vm.undoStack.size();
    ASSERT_TRUE(patchSelectionWithPattern(d.vm));
    EXPECT_NE(d.source().image.bitmap.copy(2, 2, 8, 8), before.copy(2, 2, 8, 8));
    // Columns 12 to 19 lie right of the selection, which ends at x = 10, and must come through
    // unchanged.
    EXPECT_EQ(d.source().image.bitmap.copy(12, 0, 8, 20), before.copy(12, 0, 8, 20));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionPatchedPattern"));

    d.fixture.editDocument([](ImageEditorDocument& doc) { doc.layers.editBack().locksPixels = true; });
    EXPECT_FALSE(patchSelectionWithPattern(d.vm));
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectedPixelsLocked"));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
}

TEST(PatternPatch, AxisScaleOptionsClampAndLink)
{
    SelectedPixelOperationsDoc d;
    // Finite values are held to the range 0.25 to 4: 10 becomes 4 and 0.1 becomes 0.25. Infinity
    // is not treated as a large number but falls back to the neutral 1.
    setPatchPatternScaleX(d.vm, 10);
    EXPECT_EQ(d.vm.selectionSettings.patchPatternContent.get().scaleX, 4);
    setPatchPatternScaleX(d.vm, 0.1);
    EXPECT_EQ(d.vm.selectionSettings.patchPatternContent.get().scaleX, 0.25);
    setPatchPatternScaleX(d.vm, std::numeric_limits<double>::infinity());
    EXPECT_EQ(d.vm.selectionSettings.patchPatternContent.get().scaleX, 1);
    setPatchPatternScaleX(d.vm, 2);
    // Linking the axes copies the X scale to Y at once, so both are 2. The return value tells
    // whether anything changed, which is why repeating the call gives false; the reset below
    // follows the same rule.
    EXPECT_TRUE(setPatchPatternLinksAxisScales(d.vm, true));
    EXPECT_EQ(d.vm.selectionSettings.patchPatternContent.get().scaleY, 2);
    EXPECT_FALSE(setPatchPatternLinksAxisScales(d.vm, true));
    EXPECT_TRUE(resetPatchPatternTransform(d.vm));
    EXPECT_TRUE(isPatchPatternTransformIdentity(d.vm));
    EXPECT_FALSE(resetPatchPatternTransform(d.vm));
}

TEST(HistoryFillOperation, PutsTheChosenStateBackInsideTheSelection)
{
    SelectedPixelOperationsDoc d;
    // The entry keeps the state as it is now, red and blue, so it has to be added before the layer
    // is painted green.
    d.vm.appendHistoryEntry(QStringLiteral("Two colours"));
    const QUuid twoColours = d.document().history.back().id;
    d.vm.recordUndoStep();
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        QImage bitmap = doc.layers.back().image.bitmap.copy();
        bitmap.fill(Qt::green);
        doc.layers.editBack().image = PlatformImage(bitmap);
    });
    d.vm.appendHistoryEntry(QStringLiteral("Green"));
    d.select(QRectF(8, 0, 4, 4));

    // A random id matches no history entry; passing it must not disturb the valid choice that
    // follows.
    setHistoryFillSourceEntry(d.vm, QUuid::createUuid()); // unknown: ignored
    setHistoryFillSourceEntry(d.vm, twoColours);
    EXPECT_TRUE(isHistoryFillSourceEntry(d.vm, twoColours));
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.historyFillSourceSet"), QStringLiteral("Two colours")));
    ASSERT_TRUE(canFillSelectionFromHistory(d.vm));
    const std::size_t undo = d.vm.undoStack.size();
    fillSelectionFromHistory(d.vm);
    // The seam at x = 10 returns in its old place, so the fill takes each pixel from the same
    // position in the chosen state. Row 6 is below the selection's four rows and stays green.
    EXPECT_EQ(d.pixel(d.source(), 9, 1), QColor(Qt::red));
    EXPECT_EQ(d.pixel(d.source(), 10, 1), QColor(Qt::blue));
    EXPECT_EQ(d.pixel(d.source(), 9, 6), QColor(Qt::green));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.selectionHistoryFilled"));

    // The selection already equals the chosen state, so the second fill is reported as unchanged
    // and adds no step.
    fillSelectionFromHistory(d.vm);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.historyFillUnchanged"));
    EXPECT_EQ(d.vm.undoStack.size(), undo + 1);
}

TEST(HistoryFillOperation, ALayerNewerThanTheSourceHasNothingToFillFrom)
{
    SelectedPixelOperationsDoc d;
    d.vm.appendHistoryEntry(QStringLiteral("Before"));
    // The source is fixed before the new layer is added, so that state has no layer with the new
    // layer's id to take pixels from.
    setHistoryFillSourceEntry(d.vm, d.document().history.back().id);
    ImageEditorLayer fresh = ImageEditorLayer::make(QStringLiteral("Fresh"), QSizeF(20, 20));
    d.fixture.addSelectedLayer(fresh);
    d.select(QRectF(2, 2, 4, 4));
    fillSelectionFromHistory(d.vm);
    EXPECT_EQ(d.vm.workspace.statusText.get(),
              selectedPixelOperationsStatus("imageEditor.status.historyFillSourceUnavailable"));
}

} // namespace
} // namespace nilt
