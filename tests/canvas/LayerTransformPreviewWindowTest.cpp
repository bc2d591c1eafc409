// Through a whole editor window: a scale handle or the rotation knob dragged
// on a canvas drawn small, whose picture is laid over parts made once on a
// worker instead of compositing the document at every step.
#include "canvas/SquaresWindowFixture.h"

#include "canvas/ImageEditorLayerTransformPreview.h"
#include "document/ImageEditorTextContent.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorRotatedLayerCopy.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/canvas/ImageEditorCanvasView.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "formats/project/ImageEditorDecodedProject.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

const QRectF redStart = test::SquaresWindowFixture::redStart;

class LayerTransformPreviewWindow : public ::testing::Test, public test::SquaresWindowFixture {
protected:
    LayerTransformPreviewWindow()
    {
        model().document.modify([](ImageEditorDocument& document) { document.areTransformControlsVisible = true; });
        settle();
    }

    void pointer(QEvent::Type type, QPointF viewPoint) const { dragEvent(type, viewPoint); }

    // A drag whose steps, once its parts have landed, composite nothing;
    // `landed` tells when they have. Gives the picture shown at its end.
    QImage dragWithoutComposites(const std::function<QPointF(double)>& pointAt,
                                 const std::function<bool()>& landed) const
    {
        pointer(QEvent::MouseButtonPress, pointAt(0));
        pointer(QEvent::MouseMove, pointAt(0.5));
        EXPECT_TRUE(waitUntil(landed));
        const std::int64_t composites = wholeCanvasCompositesMade();
        for (int step = 1; step <= 8; ++step)
            pointer(QEvent::MouseMove, pointAt(0.5 + step / 16.0));
        const QImage shown = surface()->grab().toImage();
        EXPECT_EQ(wholeCanvasCompositesMade(), composites);
        return shown;
    }

    // The knob's place after `t` of an eighth of a turn clockwise about the
    // red square's centre: its corners reach past its upright sides, its
    // middle stays.
    QPointF knobTurnedBy(double t) const { return knobTurnedAbout(redStart, t); }

    ImageEditorLayer redLayerNow() const
    {
        const ImageEditorDocumentLayers& layers = model().document.get().layers;
        return layers[*layers.indexOf(redID)];
    }

    // An eighth of a turn of the knob in twelve steps, each writing the
    // frame the turn gives, released once the parts its picture is laid over
    // have landed and the window has painted the picture laid over them (as
    // in a drag at a hand's pace) without a turn of the event loop after it.
    // Gives the layer as it began and the one the release lands, turned as
    // the last step showed.
    std::pair<ImageEditorLayer, ImageEditorLayer> turnedAndReleased()
    {
        const ImageEditorLayer start = redLayerNow();
        historyEntries = model().document.get().history.size();
        pointer(QEvent::MouseButtonPress, knobTurnedBy(0));
        const ImageEditorLiveEditState& live = model().liveEdit;
        for (int step = 1; step <= 12; ++step) {
            pointer(QEvent::MouseMove, knobTurnedBy(step / 12.0));
            const double degrees = live.rotatingPreviewDegrees.get().value_or(0);
            EXPECT_EQ(redFrameNow(), rotatedPixelLayerFrame(start, degrees, live.rotatingReferencePoint.value()))
                << step;
        }
        EXPECT_TRUE(waitUntil([&] { return transformPreviewShowsTheLatestStep(model()); }));
        // The parts may land on the very turn the wait ends on, their redraw
        // still queued: released before it, the drag showed the unturned
        // composite it began from at every paint, and that rightly stands
        // until the turn lands.
        settle();
        const double degrees = live.rotatingPreviewDegrees.get().value_or(0);
        EXPECT_NEAR(degrees, 45, 2);
        const std::optional<std::map<QUuid, ImageEditorLayer>> turned =
            rotatedLayers({{redID, start}}, degrees, live.rotatingReferencePoint.value());
        turnsAtRelease = rotatedPixelLayersMade();
        const QPointF end = knobTurnedBy(1);
        QMouseEvent release(QEvent::MouseButtonRelease, end, surface()->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(surface(), &release);
        return {start, turned ? turned->at(redID) : start};
    }

    static void expectLayer(const ImageEditorLayer& layer, const ImageEditorLayer& expected)
    {
        EXPECT_EQ(layer.frame, expected.frame);
        EXPECT_EQ(layer.image.size, expected.image.size);
        EXPECT_TRUE(layer.image.bitmap == expected.image.bitmap);
    }

    // A brush stroke in blue, 40 points wide, between canvas points, a turn
    // of the event loop after each event but the release.
    void strokeAcross(QPointF from, QPointF to)
    {
        model().colors.foregroundColor = RGBAColor{0, 0, 1, 1};
        model().brush.brushSize = 40;
        brushStrokeAcross(from, to);
    }
    static bool isBlue(QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }
    // Across the square turned an eighth, below its centre's marker.
    static constexpr QPointF strokeFrom{350, 600};
    static constexpr QPointF strokeTo{650, 600};

    // The document work pool (a turn's worker) held until let go, and let
    // go on any way out.
    struct HeldDocumentWork {
        QThreadPool& pool = ImageEditorWorkerPools::documentWork();
        QSemaphore semaphore;
        int threads = pool.maxThreadCount();
        HeldDocumentWork()
        {
            for (int i = 0; i < threads; ++i)
                pool.start([this] { semaphore.acquire(); });
        }
        ~HeldDocumentWork()
        {
            semaphore.release(std::exchange(threads, 0));
            pool.waitForDone();
        }
        HeldDocumentWork(const HeldDocumentWork&) = delete;
        HeldDocumentWork& operator=(const HeldDocumentWork&) = delete;
    };

    // Above the upright top edge's middle: red once turned an eighth.
    static constexpr QPointF pastTheSide{512, 256 - 60};
    std::size_t historyEntries = 0;
    std::int64_t turnsAtRelease = 0;

    // After the release, the composite that lands shows what the picture did.
    void expectLandedComposite(const std::function<void(const QImage&)>& expectShown) const
    {
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        expectShown(surface()->grab().toImage());
    }
};

TEST_F(LayerTransformPreviewWindow, AScaleHandleDragIsLaidOverPartsAndCommitsTheScaledLayer)
{
    const QPointF corner = at(redStart.right(), redStart.bottom());
    const QPointF travel = at(1024, 1024) - corner;
    const QPointF grownOnly(950, 950);
    ASSERT_FALSE(showsRedAt(grownOnly));
    const std::size_t undoSteps = model().undoStack.size();

    const QImage shown = dragWithoutComposites([&](double t) { return corner + travel * t; },
                                               [&] { return showsRedAt(QPointF(850, 850)); });
    EXPECT_TRUE(isRed(shownAt(shown, grownOnly)));
    EXPECT_TRUE(isRed(shownAt(shown, QPointF(300, 300))));
    EXPECT_FALSE(isRed(shownAt(shown, QPointF(1100, 1100))));
    EXPECT_TRUE(isGreen(shownAt(shown, QPointF(1700, 300))));

    pointer(QEvent::MouseButtonRelease, corner + travel);
    const QRectF scaled = redFrameNow();
    EXPECT_NEAR(scaled.right(), 1024, 4);
    EXPECT_NEAR(scaled.bottom(), 1024, 4);
    EXPECT_EQ(scaled.topLeft(), redStart.topLeft());
    EXPECT_EQ(model().undoStack.size(), undoSteps + 1);
    // The drag's last picture stands until the composite lands.
    EXPECT_TRUE(showsRedAt(grownOnly));
    expectLandedComposite([&](const QImage& landed) {
        EXPECT_TRUE(isRed(shownAt(landed, grownOnly)));
        EXPECT_FALSE(isRed(shownAt(landed, QPointF(1100, 1100))));
    });

    model().undo();
    settle();
    EXPECT_EQ(redFrameNow(), redStart);
    EXPECT_FALSE(showsRedAt(grownOnly));
}

// A layer casting a shadow is drawn again as it is scaled, its shadow cast
// by the scaled layer, at the same distance: when large, on a worker, the
// window's thread compositing nothing meanwhile.
TEST_F(LayerTransformPreviewWindow, AScaleHandleDragOfALayerWithAShadowDrawsItsShadowAgainWithoutComposites)
{
    model().document.modify([&](ImageEditorDocument& document) {
        ImageEditorLayerStyle& style = document.layers.edit(*document.layers.indexOf(redID)).style.edit();
        style.shadowEnabled = true;
        style.shadowUsesGlobalLight = false;
        style.shadowAngle = 45;
        style.shadowDistance = 300;
        style.shadowBlur = 0;
        style.shadowOpacity = 1;
    });
    settle();
    const QPointF corner = at(redStart.right(), redStart.bottom());
    const QPointF travel = at(1024, 1024) - corner;
    const auto isDark = [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    // Cast by the grown layer alone, and by its shadow as it began scaled
    // with it alone.
    const QPointF castWhenGrown(1170, 630);
    const QPointF castWhenStretched(1400, 1400);
    ASSERT_FALSE(isDark(shownAt(surface()->grab().toImage(), castWhenGrown)));

    pointer(QEvent::MouseButtonPress, corner);
    pointer(QEvent::MouseMove, corner + travel * 0.5);
    ASSERT_TRUE(waitUntil([&] { return showsRedAt(QPointF(850, 850)); }));
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    for (int step = 1; step <= 8; ++step) {
        pointer(QEvent::MouseMove, corner + travel * (0.5 + step / 16.0));
        QApplication::processEvents();
    }
    // A worker draws the steps one at a time, the last one drawn standing
    // meanwhile: the picture catches up with the last step on its own.
    ASSERT_TRUE(waitUntil([&] { return transformPreviewShowsTheLatestStep(model()); }));
    settle();
    const QImage shown = surface()->grab().toImage();
    EXPECT_TRUE(isDark(shownAt(shown, castWhenGrown)));
    EXPECT_TRUE(isRed(shownAt(shown, QPointF(1000, 1000))));
    EXPECT_FALSE(isDark(shownAt(shown, castWhenStretched)));
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);

    pointer(QEvent::MouseButtonRelease, corner + travel);
    EXPECT_NEAR(redFrameNow().right(), 1024, 4);
    expectLandedComposite([&](const QImage& landed) {
        EXPECT_TRUE(isDark(shownAt(landed, castWhenGrown)));
        EXPECT_FALSE(isDark(shownAt(landed, castWhenStretched)));
    });
}

TEST_F(LayerTransformPreviewWindow, AKnobDragTurnsTheLayerOverPartsAndCommitsTheTurn)
{
    const auto turnedBy = [&](double t) { return knobTurnedBy(t); };
    const QPointF uprightCorner(300, 300);
    ASSERT_FALSE(showsRedAt(pastTheSide));
    ASSERT_TRUE(showsRedAt(uprightCorner));

    const QImage shown = dragWithoutComposites(turnedBy, [&] { return !showsRedAt(uprightCorner); });
    EXPECT_TRUE(isRed(shownAt(shown, pastTheSide)));
    // Off the reference point's marker.
    EXPECT_TRUE(isRed(shownAt(shown, redStart.center() - QPointF(0, 100))));
    EXPECT_FALSE(isRed(shownAt(shown, uprightCorner)));

    pointer(QEvent::MouseButtonRelease, turnedBy(1));
    EXPECT_GT(redFrameNow().width(), redStart.width() * 1.3);
    expectLandedComposite([&](const QImage& landed) {
        EXPECT_TRUE(isRed(shownAt(landed, pastTheSide)));
        EXPECT_FALSE(isRed(shownAt(landed, uprightCorner)));
    });
}

// The steps write the frames the turn gives (what the inspector and the box
// read) and leave the pixels: the full-size layer is turned once, on a
// worker after the release, into what the last step would have written,
// the drag's last picture standing meanwhile.
TEST_F(LayerTransformPreviewWindow, AKnobDragsReleaseTurnsTheFullSizeLayerOnAWorker)
{
    const std::size_t undoSteps = model().undoStack.size();
    const std::int64_t turnsBefore = rotatedPixelLayersMade();
    const auto [start, landed] = turnedAndReleased();
    EXPECT_EQ(turnsAtRelease, turnsBefore + 1) << "the steps turned no pixels, the test's own turn did";
    // The release's own turn wrote nothing: the step stays open, the frame
    // its last step wrote, the pixels as they began.
    ASSERT_TRUE(isLayerTurnBeingMade(model()));
    EXPECT_EQ(model().undoStack.size(), undoSteps + 1);
    EXPECT_EQ(model().document.get().history.size(), historyEntries);
    EXPECT_EQ(redFrameNow(), landed.frame);
    EXPECT_TRUE(redLayerNow().image.bitmap == start.image.bitmap);
    // Painted meanwhile, the window shows the drag's picture without waiting.
    EXPECT_TRUE(showsRedAt(pastTheSide));
    EXPECT_TRUE(isLayerTurnBeingMade(model()));

    ASSERT_TRUE(waitUntil([&] { return !isLayerTurnBeingMade(model()); }));
    EXPECT_EQ(rotatedPixelLayersMade(), turnsAtRelease + 1);
    EXPECT_EQ(model().undoStack.size(), undoSteps + 1);
    EXPECT_EQ(model().document.get().history.size(), historyEntries + 1);
    expectLayer(redLayerNow(), landed);
    expectLandedComposite([&](const QImage& shown) { EXPECT_TRUE(isRed(shownAt(shown, pastTheSide))); });

    model().undo();
    settle();
    expectLayer(redLayerNow(), start);
    model().redo();
    settle();
    expectLayer(redLayerNow(), landed);
}

// Whoever needs the document before the turn lands has it land at once: the
// one undo step is the whole drag's, and what follows starts from the turn.
TEST_F(LayerTransformPreviewWindow, WhatNeedsTheDocumentBeforeTheTurnLandsFindsItLanded)
{
    struct Case {
        const char* name;
        std::function<void()> needs;
        // The undo steps it adds after the drag's.
        std::size_t adds;
    };
    const Case cases[] = {
        {"the composite", [&] { EXPECT_TRUE(isRed(model().currentImage().bitmap.pixelColor(pastTheSide.toPoint()))); },
         0},
        {"a second edit", [&] { EXPECT_TRUE(rotateSelectedLayers(model(), 90)); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t undoSteps = model().undoStack.size();
        const auto [start, landed] = turnedAndReleased();
        ASSERT_TRUE(isLayerTurnBeingMade(model()));
        c.needs();
        EXPECT_FALSE(isLayerTurnBeingMade(model()));
        EXPECT_EQ(model().undoStack.size(), undoSteps + 1 + c.adds);
        for (std::size_t i = 0; i < c.adds; ++i)
            model().undo();
        expectLayer(redLayerNow(), landed);
        model().undo();
        settle();
        expectLayer(redLayerNow(), start);
    }
}

TEST_F(LayerTransformPreviewWindow, AnUndoBeforeTheTurnLandsTakesBackTheWholeDrag)
{
    const auto [start, landed] = turnedAndReleased();
    ASSERT_TRUE(isLayerTurnBeingMade(model()));
    model().undo();
    EXPECT_FALSE(isLayerTurnBeingMade(model()));
    expectLayer(redLayerNow(), start);
    model().redo();
    settle();
    expectLayer(redLayerNow(), landed);
}

TEST_F(LayerTransformPreviewWindow, ASaveBeforeTheTurnLandsWritesTheTurnedLayer)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto written = std::make_shared<QByteArray>();
    std::optional<bool> saved;
    const auto [start, landed] = turnedAndReleased();
    ASSERT_TRUE(isLayerTurnBeingMade(model()));
    ASSERT_TRUE(writeProject(
        model(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("turned.niltproject"))),
        [written](const QByteArray& data, const QUrl&) -> std::expected<void, QString> {
            *written = data;
            return {};
        },
        [](const QUrl&) {}, [&](bool done) { saved = done; }));
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    ASSERT_TRUE(*saved);
    std::expected<ImageEditorDecodedProject, QString> decoded = decodeProject(*written);
    ASSERT_TRUE(decoded) << decoded.error().toStdString();
    const ImageEditorDocumentLayers& layers = decoded->document.layers;
    const std::optional<std::size_t> red = layers.indexOf(redID);
    ASSERT_TRUE(red);
    EXPECT_EQ(layers[*red].frame, landed.frame);
    EXPECT_EQ(layers[*red].image.size, landed.image.size);
}

// A brush stroke released while the turn's pixels are being made (its worker
// held from them) does not wait for them: the release leaves the turn being
// made, the stroke showing as it was drawn. It lands right after the turn,
// as a step of its own, with the pixels of the turn and then the stroke made
// one after the other.
TEST_F(LayerTransformPreviewWindow, AStrokeReleasedWhileTheTurnIsMadeLandsAfterItWithoutWaiting)
{
    const std::size_t undoSteps = model().undoStack.size();
    auto held = std::make_unique<HeldDocumentWork>();
    const auto [start, turned] = turnedAndReleased();
    strokeAcross(strokeFrom, strokeTo);
    EXPECT_TRUE(isLayerTurnBeingMade(model())) << "the release waited for the turn";
    EXPECT_TRUE(isWaitingForLayerTurn(model()));
    EXPECT_EQ(model().undoStack.size(), undoSteps + 1);
    EXPECT_EQ(model().document.get().history.size(), historyEntries);
    // A colour and a size set since are the next stroke's, not this one's.
    model().colors.foregroundColor = RGBAColor{0, 1, 0, 1};
    model().brush.brushSize = 5;
    settle();
    const QImage meanwhile = surface()->grab().toImage();
    EXPECT_TRUE(isBlue(shownAt(meanwhile, QPointF(420, 600))));
    EXPECT_TRUE(isBlue(shownAt(meanwhile, QPointF(600, 600))));
    EXPECT_TRUE(isRed(shownAt(meanwhile, pastTheSide)));
    held.reset();

    ASSERT_TRUE(waitUntil([&] { return !isWaitingForLayerTurn(model()); }));
    // Nor does it vanish as it lands, before the composite that has it.
    EXPECT_TRUE(isBlue(shownAt(surface()->grab().toImage(), QPointF(420, 600))));
    EXPECT_FALSE(isLayerTurnBeingMade(model()));
    EXPECT_EQ(model().undoStack.size(), undoSteps + 2);
    EXPECT_EQ(model().document.get().history.size(), historyEntries + 2);
    const ImageEditorLayer painted = redLayerNow();
    EXPECT_EQ(painted.frame, turned.frame);
    EXPECT_FALSE(painted.image.bitmap == turned.image.bitmap);
    expectLandedComposite([&](const QImage& shown) { EXPECT_TRUE(isBlue(shownAt(shown, QPointF(420, 600)))); });
    // The stroke's step, then the turn's.
    model().undo();
    settle();
    expectLayer(redLayerNow(), turned);
    model().undo();
    settle();
    expectLayer(redLayerNow(), start);

    // The same turn landed first, then the same stroke.
    model().tool.selectedTool = ImageEditorTool::move;
    settle();
    (void)turnedAndReleased();
    ASSERT_TRUE(waitUntil([&] { return !isLayerTurnBeingMade(model()); }));
    strokeAcross(strokeFrom, strokeTo);
    settle();
    // A composite of the landed turn may still be reading the layer as the
    // stroke is released; the stroke then lands as that reading ends.
    ASSERT_TRUE(waitUntil([&] { return !isWaitingForLayerTurn(model()); }));
    EXPECT_EQ(model().undoStack.size(), undoSteps + 2);
    expectLayer(redLayerNow(), painted);
}

// Whatever needs the document while such a stroke waits lands the turn and
// the stroke first, in that order, and then goes on from them.
TEST_F(LayerTransformPreviewWindow, WhatNeedsTheDocumentWhileAStrokeWaitsFindsTheTurnAndTheStrokeLanded)
{
    struct Case {
        const char* name;
        std::function<void()> needs;
        // The undo steps there are after it, from the drag's on.
        std::size_t steps;
    };
    const QPointF lower(400, 700);
    const Case cases[] = {
        {"an undo", [&] { model().undo(); }, 1},
        {"another stroke", [&] { strokeAcross(lower, lower + QPointF(200, 0)); }, 3},
        {"the Escape key", [&] { QTest::keyClick(surface(), Qt::Key_Escape); }, 2},
        {"a save's read of the document", [&] { finishLayerTurnBeingMade(model()); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().tool.selectedTool = ImageEditorTool::move;
        settle();
        const std::size_t undoSteps = model().undoStack.size();
        const ImageEditorLayer before = redLayerNow();
        {
            const HeldDocumentWork held;
            (void)turnedAndReleased();
            strokeAcross(strokeFrom, strokeTo);
            ASSERT_TRUE(isWaitingForLayerTurn(model()));
            c.needs();
            EXPECT_FALSE(isWaitingForLayerTurn(model()));
            EXPECT_FALSE(isLayerTurnBeingMade(model()));
            EXPECT_EQ(model().undoStack.size(), undoSteps + c.steps);
        }
        settle();
        EXPECT_EQ(model().undoStack.size(), undoSteps + c.steps);
        // Each step undone in turn takes the layer back towards the drag's
        // start: the turn's is the first.
        while (model().undoStack.size() > undoSteps + 1)
            model().undo();
        EXPECT_NE(redFrameNow(), before.frame) << "the turn landed first";
        model().undo();
        settle();
        expectLayer(redLayerNow(), before);
    }
}

// Another layer chosen while the stroke waits, by no input that would have
// landed it first: the stroke is not laid into a layer it was not drawn on.
TEST_F(LayerTransformPreviewWindow, AStrokeWaitingForTheTurnIsNotLaidOnAnotherLayerChosenMeanwhile)
{
    const std::size_t undoSteps = model().undoStack.size();
    const QUuid greenID = model().document.get().layers.back().id;
    {
        const HeldDocumentWork held;
        (void)turnedAndReleased();
        strokeAcross(strokeFrom, strokeTo);
        ASSERT_TRUE(isWaitingForLayerTurn(model()));
        model().document.modify([&](ImageEditorDocument& document) {
            document.selectedLayerID = greenID;
            document.selectedLayerIDs = {greenID};
        });
    }
    ASSERT_TRUE(waitUntil([&] { return !isWaitingForLayerTurn(model()); }));
    EXPECT_EQ(model().undoStack.size(), undoSteps + 1) << "the turn's step alone";
    EXPECT_EQ(model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.workDiscarded")));
}

// A layer drawn scaled already (a scale released before) scaled again by a
// handle: its own pixels are drawn into each step's frame over the parts,
// and the window's thread composites nothing at the steps.
TEST_F(LayerTransformPreviewWindow, AScaleOfALayerDrawnScaledAlreadyCompositesNothingAtItsSteps)
{
    const QRectF scaled(redStart.topLeft(), QSizeF(400, 400));
    model().document.modify(
        [&](ImageEditorDocument& document) { document.layers.edit(*document.layers.indexOf(redID)).frame = scaled; });
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const QPointF corner = at(scaled.right(), scaled.bottom());
    const QPointF travel = at(1024, 1024) - corner;
    const QPointF grownOnly(950, 950);
    ASSERT_FALSE(showsRedAt(grownOnly));

    const QImage shown = dragWithoutComposites([&](double t) { return corner + travel * t; },
                                               [&] { return showsRedAt(QPointF(780, 780)); });
    EXPECT_TRUE(isRed(shownAt(shown, grownOnly)));
    EXPECT_TRUE(isRed(shownAt(shown, QPointF(300, 300))));
    EXPECT_FALSE(isRed(shownAt(shown, QPointF(1100, 1100))));

    pointer(QEvent::MouseButtonRelease, corner + travel);
    EXPECT_NEAR(redFrameNow().right(), 1024, 4);
    EXPECT_EQ(redLayerNow().image.bitmap.size(), QSize(512, 512));
    expectLandedComposite([&](const QImage& landed) {
        EXPECT_TRUE(isRed(shownAt(landed, grownOnly)));
        EXPECT_FALSE(isRed(shownAt(landed, QPointF(1100, 1100))));
    });
}

// Turned by the knob, such a layer is drawn so too, its own pixels turned in
// its frame: nothing is composited at the steps, and the release turns its
// full-size pixels on a worker into what the last step showed.
TEST_F(LayerTransformPreviewWindow, ATurnOfALayerDrawnScaledAlreadyCompositesNothingAtItsSteps)
{
    const QRectF scaled(redStart.topLeft(), QSizeF(400, 400));
    model().document.modify(
        [&](ImageEditorDocument& document) { document.layers.edit(*document.layers.indexOf(redID)).frame = scaled; });
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    const ImageEditorLayer start = redLayerNow();
    const QPointF uprightCorner(295, 295);
    // Above the upright top edge's middle, red once turned an eighth.
    const QPointF pastTheTop(scaled.center().x(), scaled.top() - 40);
    ASSERT_TRUE(showsRedAt(uprightCorner));
    ASSERT_FALSE(showsRedAt(pastTheTop));

    const QImage shown = dragWithoutComposites([&](double t) { return knobTurnedAbout(scaled, t); },
                                               [&] { return !showsRedAt(uprightCorner); });
    EXPECT_TRUE(isRed(shownAt(shown, pastTheTop)));
    EXPECT_FALSE(isRed(shownAt(shown, uprightCorner)));

    const ImageEditorLiveEditState& live = model().liveEdit;
    const double degrees = live.rotatingPreviewDegrees.get().value_or(0);
    const std::optional<std::map<QUuid, ImageEditorLayer>> turned =
        rotatedLayers({{redID, start}}, degrees, live.rotatingReferencePoint.value());
    ASSERT_TRUE(turned);
    pointer(QEvent::MouseButtonRelease, knobTurnedAbout(scaled, 1));
    ASSERT_TRUE(waitUntil([&] { return !isLayerTurnBeingMade(model()); }));
    expectLayer(redLayerNow(), turned->at(redID));
    expectLandedComposite([&](const QImage& landed) {
        EXPECT_TRUE(isRed(shownAt(landed, pastTheTop)));
        EXPECT_FALSE(isRed(shownAt(landed, uprightCorner)));
    });
}

// The drag's last picture stands for what it leaves as it is: the landing
// turn and the paints until the document's composite lands lay none again.
TEST_F(LayerTransformPreviewWindow, AReleasedDragsLastPictureStandsWithoutBeingLaidAgain)
{
    (void)turnedAndReleased();
    settle();
    const std::int64_t laid = transformPicturesLaid();
    ASSERT_TRUE(waitUntil([&] { return !isLayerTurnBeingMade(model()); }));
    expectLandedComposite([&](const QImage& shown) { EXPECT_TRUE(isRed(shownAt(shown, pastTheSide))); });
    EXPECT_EQ(transformPicturesLaid(), laid);
}

// Released before the layers around it are composited on a worker (the
// workers held busy), a drag leaves the composite it began with standing
// until the document's own lands: the window's thread composites nothing.
TEST_F(LayerTransformPreviewWindow, ADragReleasedBeforeItsBackdropLandsLeavesTheCompositeToAWorker)
{
    const QPointF corner = at(redStart.right(), redStart.bottom());
    const QPointF grown = at(1024, 1024);
    const QPointF grownOnly(950, 950);
    const struct {
        const char* name;
        std::function<QPointF(double)> pointAt;
        QPointF landsRed;
    } cases[] = {
        {"scale", [&](double t) { return corner + (grown - corner) * t; }, grownOnly},
        {"rotation", [&](double t) { return knobTurnedBy(t); }, pastTheSide},
    };
    QThreadPool& workers = ImageEditorWorkerPools::fileReads();
    QSemaphore held;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(showsRedAt(c.landsRed));
        for (int i = 0; i < workers.maxThreadCount(); ++i)
            workers.start([&held] { held.acquire(); });
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        pointer(QEvent::MouseButtonPress, c.pointAt(0));
        pointer(QEvent::MouseMove, c.pointAt(0.5));
        pointer(QEvent::MouseMove, c.pointAt(1));
        settle();
        pointer(QEvent::MouseButtonRelease, c.pointAt(1));
        settle();
        EXPECT_FALSE(showsRedAt(c.landsRed));
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);

        held.release(workers.maxThreadCount());
        ASSERT_TRUE(waitUntil([&] { return !isLayerTurnBeingMade(model()) && model().cachedCurrentImage; }));
        settle();
        EXPECT_TRUE(showsRedAt(c.landsRed));
        model().undo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
    }
}

// A layer casting a shadow, or text, turned by the knob: drawn again at each
// step as its release lands it (the shadow cast by the turned layer in the
// canvas's direction, the type upright in its turned frame), over parts
// composited once; the window's thread composites nothing over the steps,
// and the release turns the full-size layer on a worker.
TEST_F(LayerTransformPreviewWindow, AKnobDragOfALayerWithEffectsOrOfTextCompositesNothingHere)
{
    const auto isDark = [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    struct Case {
        const char* name;
        std::function<void(ImageEditorLayer&)> make;
        // Dark in the picture once the layer is drawn again, and where its
        // start picture turned would cast its shadow instead.
        std::optional<QPointF> castWhenTurned;
        std::optional<QPointF> castWhenItsPictureTurns;
    };
    const Case cases[] = {
        {"a shadow",
         [](ImageEditorLayer& red) {
             ImageEditorLayerStyle& style = red.style.edit();
             style.shadowEnabled = true;
             style.shadowUsesGlobalLight = false;
             style.shadowAngle = 45;
             style.shadowDistance = 300;
             style.shadowBlur = 0;
             style.shadowOpacity = 1;
         },
         QPointF(724, 40), QPointF(1100, 512)},
        {"text",
         [](ImageEditorLayer& red) {
             ImageEditorTextContent content;
             content.text = QStringLiteral("Wg");
             content.fontSize = 300;
             content.color = {0.9, 0.1, 0.1, 1};
             ImageEditorLayer text = ImageEditorLayer::textLayer(QStringLiteral("text"), content, redStart.size());
             text.id = red.id;
             text.frame = redStart;
             red = std::move(text);
         },
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().document.modify(
            [&](ImageEditorDocument& document) { c.make(document.layers.edit(*document.layers.indexOf(redID))); });
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        const std::int64_t turnsBefore = rotatedPixelLayersMade();
        pointer(QEvent::MouseButtonPress, knobTurnedBy(0));
        pointer(QEvent::MouseMove, knobTurnedBy(0.5));
        ASSERT_TRUE(model().liveEdit.rotatingTurnsPixelsAtRelease);
        settle();
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        for (int step = 1; step <= 8; ++step) {
            pointer(QEvent::MouseMove, knobTurnedBy(0.5 + step / 16.0));
            QApplication::processEvents();
        }
        ASSERT_TRUE(waitUntil([&] { return transformPreviewShowsTheLatestStep(model()); }));
        settle();
        const QImage shown = surface()->grab().toImage();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        if (c.castWhenTurned) {
            EXPECT_TRUE(isDark(shownAt(shown, *c.castWhenTurned)));
        }
        if (c.castWhenItsPictureTurns) {
            EXPECT_FALSE(isDark(shownAt(shown, *c.castWhenItsPictureTurns)));
        }

        // Without a turn of the event loop after it, which would land a
        // small turn at once.
        const QPointF end = knobTurnedBy(1);
        QMouseEvent release(QEvent::MouseButtonRelease, end, surface()->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(surface(), &release);
        EXPECT_TRUE(isLayerTurnBeingMade(model()));
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        ASSERT_TRUE(waitUntil([&] { return !isLayerTurnBeingMade(model()); }));
        // The pictures drawn the layer again turned it too.
        EXPECT_GT(rotatedPixelLayersMade(), turnsBefore);
        expectLandedComposite([&](const QImage& landed) {
            if (c.castWhenTurned) {
                EXPECT_TRUE(isDark(shownAt(landed, *c.castWhenTurned)));
            }
            if (c.castWhenItsPictureTurns) {
                EXPECT_FALSE(isDark(shownAt(landed, *c.castWhenItsPictureTurns)));
            }
            // What the drag showed last is what lands, the handles aside.
            const QPointF inside = redStart.center() + QPointF(0, 120);
            EXPECT_EQ(shownAt(landed, inside), shownAt(shown, inside));
        });
        model().undo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
    }
}

// A layer the canvas cannot draw apart (it multiplies what lies under it) is
// shown through the document's composite: its steps turn its pixels.
TEST_F(LayerTransformPreviewWindow, AKnobDragOfALayerThatBlendsTurnsItsPixelsAtEachStep)
{
    model().document.modify([&](ImageEditorDocument& document) {
        document.layers.edit(*document.layers.indexOf(redID)).blendMode = ImageEditorBlendMode::multiply;
    });
    settle();
    pointer(QEvent::MouseButtonPress, knobTurnedBy(0));
    for (int step = 1; step <= 4; ++step)
        pointer(QEvent::MouseMove, knobTurnedBy(step / 4.0));
    EXPECT_TRUE(waitUntil([&] { return showsRedAt(pastTheSide); }));
    EXPECT_GT(redLayerNow().image.size.width(), redStart.width() * 1.3);
    pointer(QEvent::MouseButtonRelease, knobTurnedBy(1));
    EXPECT_GT(redFrameNow().width(), redStart.width() * 1.3);
}

} // namespace
} // namespace nilt
