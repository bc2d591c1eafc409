// Creating a view model, a new canvas, a canvas from the clipboard, leaving
// quick mask mode, the ready text and the teardown.

#include "EditorTestSupport.h"

#include "document/NiltCanvasDraft.h"
#include "platform/L10n.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QMimeData>
#include <QThread>
#include <QtEndian>
#include <zlib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using test::EditorFixture;

// Starts from a preset and then overwrites its fields directly, so out-of-range values reach
// createCanvas() unchanged and the clamping there can be tested.
NiltCanvasDraft draft(double width, double height, qint64 scale,
                      NiltCanvasBackground background = NiltCanvasBackground::white)
{
    NiltCanvasDraft d = NiltCanvasDraft::make(NiltCanvasPreset::socialSquare, background);
    d.width = width;
    d.height = height;
    d.exportScale = scale;
    return d;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(SetUp, SourceImageFormStartsReadyWithTheStarterDocument)
{
    EditorFixture f(1440, 900);
    ImageEditorViewModel& vm = f.viewModel;
    ASSERT_EQ(f.doc().layers.size(), 2u);
    EXPECT_EQ(f.doc().selectedLayerID, f.doc().layers.back().id);
    ASSERT_EQ(f.doc().history.size(), 1u);
    EXPECT_EQ(vm.documentLevel.selectedHistoryEntryID.get(), f.doc().history.front().id);
    EXPECT_EQ(vm.historySnapshots.size(), 1u);
    // The composite equals the bottom layer's image, so the second starter layer adds nothing
    // visible to it.
    EXPECT_EQ(*vm.cachedCurrentImage, f.doc().layers.front().image);
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::format(QStringLiteral("imageEditor.status.ready"),
                                                          QStringLiteral("1440 x 900 px"), QStringLiteral("100%")));
    EXPECT_TRUE(vm.documentLevel.isBrushWorkspacePersistenceEnabled);
    // Compares addresses: the view model must hold the very store it was given, not another one
    // with equal contents.
    EXPECT_EQ(vm.documentLevel.workspacePreferencesDefaults, &f.defaults.get());
    EXPECT_TRUE(vm.undoStack.empty());
    EXPECT_TRUE(vm.liveEdit.isAtRest());
}

TEST(SetUp, DocumentFormSeedsTheGivenCompositeAndRoundsTheResizeTargets)
{
    test::ScratchDefaults defaults;
    ImageEditorDocument document = ImageEditorDocument::make(QStringLiteral("d"), test::solidImage(4, 4));
    document.canvasSize = QSizeF(12.5, 7.4);
    document.history.clear();
    // Differs from the document's layer in size and colour, so finding it in the cache shows that
    // the constructor took the given image instead of rendering the layers.
    const PlatformImage notTheComposite = test::solidImage(2, 2, Qt::green);
    ImageEditorViewModel vm(document, notTheComposite, defaults.get());
    EXPECT_EQ(*vm.cachedCurrentImage, notTheComposite);
    // The canvas size 12.5 x 7.4 rounds to 13 x 7 for the resize fields.
    EXPECT_EQ(vm.readouts.targetImageWidth.get(), 13);
    EXPECT_EQ(vm.readouts.targetCanvasWidth.get(), 13);
    EXPECT_EQ(vm.readouts.targetImageHeight.get(), 7);
    EXPECT_TRUE(vm.historySnapshots.empty());
    EXPECT_FALSE(vm.documentLevel.selectedHistoryEntryID.get());
}

TEST(SetUp, WritesNoPreferenceUntilTheFirstBrushChangeAfterIt)
{
    test::ScratchDefaults defaults;
    const QString key = QStringLiteral("trelm.nilt.imageEditor.brushDynamicsPreferences");
    const QByteArray stored = QByteArrayLiteral("{\"brushSize\": 40}"); // not decodable: the defaults apply
    defaults.get().setData(key, stored);
    ImageEditorViewModel vm(QStringLiteral("p"), test::solidImage(4, 4), defaults.get());
    // Bytes that can't be decoded must survive construction. Had setting up the brush counted as a
    // change, the defaults would have replaced them here.
    EXPECT_EQ(defaults.get().data(key), stored);
    vm.brush.brushSize = 30;
    EXPECT_NE(defaults.get().data(key), stored);
}

TEST(SetUp, TeardownRunsOnTheMainThreadWhenTheLastReferenceGoesElsewhere)
{
    test::ScratchDefaults defaults;
    ImageEditorViewModel::Pointer vm =
        ImageEditorViewModel::makeShared(QStringLiteral("t"), test::solidImage(2, 2), defaults.get());
    bool destroyed = false;
    QThread* destroyedOn = nullptr;
    // Without a context object the lambda runs directly in the thread that emits destroyed, so
    // currentThread() names the thread doing the destruction.
    QObject::connect(vm.get(), &QObject::destroyed, [&] {
        destroyed = true;
        destroyedOn = QThread::currentThread();
    });
    // The pointer is moved into the worker's function, so the reset() there drops the last
    // reference away from the main thread.
    QThread* worker = QThread::create([held = std::move(vm)]() mutable { held.reset(); });
    worker->start();
    worker->wait();
    delete worker;
    // The worker has finished and the object still exists: releasing it only queued a deferred
    // delete for the main thread.
    EXPECT_FALSE(destroyed);
    // Deferred deletes are normally handled on return to an event loop. None runs in this test, so
    // the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(destroyedOn, QThread::currentThread());
}

TEST(ReadyText, RoundsHalfAwayFromZeroAndStaysDefinedForAnyZoom)
{
    struct Case {
        double zoom;
        const char* text;
    };
    // 0.125 is 12.5 percent and gives 13, and 0.005 is 0.5 percent and gives 1; rounding halves to
    // even would give 12 and 0.
    const Case zooms[] = {{1, "100%"}, {0.125, "13%"}, {0.333, "33%"}, {8, "800%"}, {0.005, "1%"}};
    EditorFixture f;
    for (const Case& c : zooms) {
        f.viewModel.tool.zoom = c.zoom;
        EXPECT_EQ(f.viewModel.zoomPercentText(), QString::fromLatin1(c.text)) << c.zoom;
    }
    // Converting NaN, infinity or a huge double to an integer is undefined in C++, so these must
    // be handled before any cast. Only a non-empty text is required, not a particular one.
    for (const double wild : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300}) {
        f.viewModel.tool.zoom = wild;
        f.viewModel.resetStatusToReady();
        EXPECT_FALSE(f.viewModel.zoomPercentText().isEmpty());
    }
    // Both sides end in a half and both go up: 100.5 to 101 and 99.5 to 100.
    f.viewModel.document.modify([](ImageEditorDocument& d) { d.canvasSize = QSizeF(100.5, 99.5); });
    EXPECT_EQ(f.viewModel.canvasSizeText(), QStringLiteral("101 x 100 px"));
}

TEST(NewCanvas, ClampsSizeAndScaleAndReportsThem)
{
    struct Case {
        double width, height;
        qint64 scale;
        double expectedWidth, expectedHeight;
        qint64 expectedScale;
    };
    // Sides are rounded and kept within 16 to 8192, so 10 x 9000 becomes 16 x 8192 and 100.4 x
    // 100.5 becomes 100 x 101. The export scale is kept within 1 to 3: 0 gives 1 and 5 gives 3.
    const Case cases[] = {
        {10, 9000, 1, 16, 8192, 1},
        {100.4, 100.5, 2, 100, 101, 2},
        {64, 64, 0, 64, 64, 1},
        {64, 64, 5, 64, 64, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " @" << c.scale);
        EditorFixture f;
        f.viewModel.createCanvas(draft(c.width, c.height, c.scale));
        EXPECT_EQ(f.doc().canvasSize, QSizeF(c.expectedWidth, c.expectedHeight));
        EXPECT_EQ(f.viewModel.documentLevel.exportSettings.get().scale, double(c.expectedScale));
        // The message must name the clamped size and scale, not the ones asked for.
        EXPECT_EQ(f.viewModel.workspace.statusText.get(),
                  L10n::format(QStringLiteral("nilt.newCanvas.createdStatus"), qint64(c.expectedWidth),
                               qint64(c.expectedHeight), c.expectedScale));
    }
}

TEST(NewCanvas, StartsAFreshHistoryOnAGridWithItsCompositeReady)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    // These steps leave traces of the old document: a rename, a named snapshot, a changed zoom and
    // a colour sampler. The checks after createCanvas() show that none of them carries over.
    f.rename(QStringLiteral("old"));
    vm.createHistorySnapshot();
    vm.tool.zoom = 3;
    vm.colors.colorSamplerPoints = {ImageEditorColorSamplerPoint{}};
    vm.createCanvas(NiltCanvasDraft::make(NiltCanvasPreset::socialSquare, NiltCanvasBackground::white));

    EXPECT_FALSE(vm.canUndo());
    ASSERT_EQ(f.doc().history.size(), 1u);
    EXPECT_EQ(vm.documentLevel.selectedHistoryEntryID.get(), f.doc().history.front().id);
    EXPECT_TRUE(vm.documentLevel.namedHistorySnapshots.get().empty());
    EXPECT_EQ(vm.tool.zoom.get(), 1);
    EXPECT_TRUE(vm.colors.colorSamplerPoints.get().empty());
    EXPECT_TRUE(f.doc().isGridVisible);
    EXPECT_TRUE(f.doc().isGridSnappingEnabled);
    EXPECT_EQ(f.doc().gridSpacing, 8);
    ASSERT_TRUE(f.doc().designCanvasMetadata);
    EXPECT_EQ(f.doc().designCanvasMetadata->preset, NiltCanvasPreset::socialSquare);
    // The first read of the composite is the white background itself.
    ASSERT_TRUE(vm.cachedCurrentImage);
    EXPECT_EQ(vm.cachedCurrentImage->bitmap.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_EQ(vm.currentImage(), *vm.cachedCurrentImage);
}

TEST(NewCanvas, AnEditedSizeKeepsThePresetMarginButNotThePreset)
{
    NiltCanvasDraft d = NiltCanvasDraft::make(NiltCanvasPreset::socialBanner, NiltCanvasBackground::transparent);
    EXPECT_EQ(d.makeDesignCanvasMetadata().preset, NiltCanvasPreset::socialBanner);
    // The metadata is worked out from the draft on each call. Once the width is changed it no
    // longer names a preset, while the margin of the chosen preset remains.
    d.width = 1600;
    const NiltDesignCanvasMetadata metadata = d.makeDesignCanvasMetadata();
    EXPECT_FALSE(metadata.preset);
    EXPECT_EQ(metadata.suggestedMargin, 40);
    // Selecting a preset replaces the edited size and the scale but leaves the background as it
    // was.
    d.select(NiltCanvasPreset::tabletLandscape);
    EXPECT_EQ(d.clampedSize(), QSizeF(1194, 834));
    EXPECT_EQ(d.exportScale, 3);
    EXPECT_EQ(d.background, NiltCanvasBackground::transparent);
}

TEST(ClipboardCanvas, RefusesAMissingOrOversizedImageAndKeepsTheDocument)
{
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        const char* statusKey;
    };
    // A PNG whose header claims 40000 x 8 pixels: refused from the header.
    QByteArray huge = pngBytes(QImage(4, 8, QImage::Format_ARGB32));
    // The width sits at byte 16 of a PNG: 8 bytes of signature, 4 of chunk length and 4 of chunk
    // type come before it.
    qToBigEndian<quint32>(40000, huge.data() + 16);
    const auto* ihdr = reinterpret_cast<const Bytef*>(huge.constData() + 12); // chunk type and data
    // The IHDR checksum covers the 4 type bytes and 13 data bytes from offset 12, 17 in all, and
    // is stored right after them at 29. Without updating it, the file could be refused as corrupt
    // and the size would never be tested.
    qToBigEndian<quint32>(quint32(crc32(0, ihdr, 17)), huge.data() + 29);
    // A clipboard with no image and one with an unusable image report different messages. The last
    // case offers a decoded image object instead of PNG bytes, so the size limit has to hold on
    // that route too.
    const Case cases[] = {
        {"empty clipboard", [](QMimeData&) {}, "imageEditor.status.clipboardImageMissing"},
        {"text only", [](QMimeData& m) { m.setText(QStringLiteral("hello")); },
         "imageEditor.status.clipboardImageMissing"},
        {"oversized PNG", [&](QMimeData& m) { m.setData(QStringLiteral("image/png"), huge); },
         "imageEditor.status.layerImportFailed"},
        {"oversized image object", [](QMimeData& m) { m.setImageData(QImage(30001, 1, QImage::Format_ARGB32)); },
         "imageEditor.status.layerImportFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        // A full copy, so the comparison afterwards catches a change to any compared part of the
        // document, not just to its size.
        const ImageEditorDocument before = f.doc();
        QMimeData mime;
        c.fill(mime);
        f.viewModel.createCanvasFromMimeData(&mime);
        EXPECT_EQ(f.doc(), before);
        EXPECT_EQ(f.viewModel.workspace.statusText.get(), L10n::string(QString::fromLatin1(c.statusKey)));
    }
}

TEST(ClipboardCanvas, AvailabilityLooksAtTheOfferedTypesOnly)
{
    QMimeData none;
    none.setText(QStringLiteral("x"));
    EXPECT_FALSE(ImageEditorViewModel::canCreateCanvasFromMimeData(&none));
    QMimeData garbage; // offered as PNG, never decoded to answer
    garbage.setData(QStringLiteral("image/png"), QByteArrayLiteral("not a png"));
    EXPECT_TRUE(ImageEditorViewModel::canCreateCanvasFromMimeData(&garbage));
    // A null pointer is a valid argument and means there is nothing to create a canvas from.
    EXPECT_FALSE(ImageEditorViewModel::canCreateCanvasFromMimeData(nullptr));
}

TEST(ClipboardCanvas, MakesAMoveToolCanvasOfTheImage)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    f.rename(QStringLiteral("old"));
    // The brush tool and mask editing are switched on first, so the checks below show that the new
    // canvas resets both.
    vm.tool.selectedTool = ImageEditorTool::brush;
    vm.readouts.isEditingLayerMask = true;
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QMimeData mime;
    mime.setData(QStringLiteral("image/png"), pngBytes(image));
    vm.createCanvasFromMimeData(&mime);
    EXPECT_EQ(f.doc().canvasSize, QSizeF(300, 200));
    EXPECT_FALSE(f.doc().isGridVisible);
    EXPECT_EQ(vm.tool.selectedTool.get(), ImageEditorTool::move);
    EXPECT_FALSE(vm.readouts.isEditingLayerMask.get());
    EXPECT_FALSE(vm.canUndo());
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.clipboardCanvasCreated"), 300, 200));
    ASSERT_TRUE(vm.cachedCurrentImage);
    EXPECT_EQ(vm.cachedCurrentImage->bitmap.pixelColor(10, 10), QColor(Qt::blue));
}

TEST(QuickMaskExit, KeepsARealSelectionAndDropsTheArtificialWholeCanvasOne)
{
    struct Case {
        const char* name;
        std::optional<QRectF> selection;
        bool enteredWithoutSelection; // origin index set
        bool keepsSelection;
    };
    // Only a selection that still covers the whole canvas, in a session entered without one, is
    // dropped as artificial. A smaller selection in such a session was made by painting and stays.
    // A selection with no part on the canvas is dropped regardless of how the mode was entered.
    const Case cases[] = {
        {"outside quick mask, partial selection", QRectF(1, 1, 3, 3), false, true},
        {"entered without selection, left at once", QRectF(0, 0, 8, 6), true, false},
        {"entered without selection, painted since", QRectF(1, 1, 3, 3), true, true},
        {"selection off the canvas", QRectF(20, 20, 3, 3), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        ImageEditorViewModel& vm = f.viewModel;
        vm.colors.foregroundColor = RGBAColor::black();
        if (c.enteredWithoutSelection) {
            vm.selectionSettings.quickMaskOriginalForegroundColor = RGBAColor{0.2, 0.4, 0.6, 1};
            vm.selectionSettings.isQuickMaskMode = true;
            // Index into undoStack: the step recorded below becomes entry 0, the one that
            // introduced the whole-canvas selection.
            vm.selectionSettings.quickMaskSelectionOriginUndoIndex = 0;
        }
        // The selection is set before the undo step is recorded, so the step holds it too.
        vm.document.modify([&](ImageEditorDocument& d) {
            if (c.selection)
                d.selection = ImageEditorSelection::fromRect(*c.selection);
        });
        vm.recordUndoStep(); // the step that took the whole-canvas selection
        vm.exitQuickMaskMode();
        EXPECT_EQ(f.doc().selection.has_value(), c.keepsSelection);
        EXPECT_FALSE(vm.selectionSettings.isQuickMaskMode.get());
        EXPECT_FALSE(vm.selectionSettings.quickMaskSelectionOriginUndoIndex);
        if (c.enteredWithoutSelection) {
            // Leaving the mode also strips the selection from the recorded step; otherwise undoing
            // to it would bring back a selection the user never made. This holds for the painted
            // case as well, where the current selection is kept.
            EXPECT_FALSE(vm.undoStack.front().document().selection);
            // Leaving restores the foreground colour saved on entry over the black set above. When
            // the mode was not active, the colour must stay untouched.
            EXPECT_EQ(vm.colors.foregroundColor.get(), (RGBAColor{0.2, 0.4, 0.6, 1}));
        } else {
            EXPECT_EQ(vm.colors.foregroundColor.get(), RGBAColor::black());
        }
    }
}

} // namespace
} // namespace nilt
