// The Channels tab's colour thumbnails on a canvas too large to composite in
// a frame, through a whole editor window: a write leaves the composite to a
// worker, and the thumbnails wait for it rather than composite the canvas
// on the window's thread, then show what the composite's channels give; a
// stroke and its undo, written into the composite where it lies, show at
// once.
#include "canvas/LargeWriteWindowFixture.h"

#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "editor/selection/ImageEditorChannelPreview.h"
#include "editor/selection/ImageEditorChannelPreviewImages.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/EnumNames.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/panels/channels/ImageEditorChannelsPanel.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QLabel>

#include <functional>

#include <string>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class ChannelThumbnailsOfALargeCanvas : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    ChannelThumbnailsOfALargeCanvas()
    {
        view().updateState(
            [](ImageEditorViewState& state) { state.selectedLayerPanelTab = ImageEditorLayerPanelTab::channels; });
        settle();
        EXPECT_TRUE(waitUntil([&] { return thumbnail(ImageEditorChannelPreview::red) != nullptr; }));
        EXPECT_TRUE(waitUntil(
            [&] { return shown(ImageEditorChannelPreview::red) == expected(ImageEditorChannelPreview::red); }));
    }

    // A foreground-to-background gradient fill over the canvas, black to
    // white, its composite in the window's colours made and settled.
    void addForegroundGradientFillWithTheNavigatorOpen()
    {
        view().updateState([](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
        model().colors.foregroundColor = RGBAColor{0, 0, 0, 1};
        model().colors.backgroundColor = RGBAColor::white();
        model().document.modify([](ImageEditorDocument& document) {
            ImageEditorGradientFillContent content;
            content.preset = ImageEditorGradientFillPreset::foregroundBackground;
            ImageEditorLayer fill =
                ImageEditorLayer::gradientFillLayer(QStringLiteral("Gradient"), content, QSizeF(side, side));
            fill.opacity = 0.3;
            document.layers.push_back(std::move(fill));
        });
        settle();
        settleWorkers();
    }

    QLabel* thumbnail(ImageEditorChannelPreview channel) const
    {
        return window->findChild<QLabel*>(QStringLiteral("image-editor-channels-thumbnail-") + toString(channel));
    }
    QImage shown(ImageEditorChannelPreview channel) const
    {
        QLabel* label = thumbnail(channel);
        return label ? label->pixmap().toImage() : QImage();
    }
    // The thumbnail of the composite as it is now, fitted into the row's
    // picture and split as a small canvas's are, without keeping it where
    // the panel would find it.
    QImage expected(ImageEditorChannelPreview channel) const
    {
        if (!model().cachedCurrentImage)
            return QImage();
        const PlatformImage fitted = aspectFitThumbnail(84, 56, *model().cachedCurrentImage);
        return QPixmap::fromImage(ImageEditorChannelPreviewImages::grayscaleChannelImage(channel, fitted).bitmap)
            .toImage();
    }
    // The pointer moved over the canvas three times and the canvas drawn:
    // what asks for the composite while it is still coming.
    void hoverThenRedraw()
    {
        for (int i = 1; i <= 3; ++i) {
            mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at(side * 0.1 * i, side * 0.1 * i));
            settle();
        }
        (void)surface()->grab();
    }
    void expectAllShownAsTheComposite() const
    {
        for (const ImageEditorChannelPreview channel : allCases<ImageEditorChannelPreview>()) {
            SCOPED_TRACE(toString(channel).toStdString());
            EXPECT_TRUE(waitUntil([&] { return shown(channel) == expected(channel); }));
        }
    }
    void pointer(QEvent::Type type, QPointF canvasPoint) const
    {
        dragEvent(type, at(canvasPoint.x(), canvasPoint.y()));
        settle();
    }
};

TEST_F(ChannelThumbnailsOfALargeCanvas, AWriteLeavesTheCompositeToAWorkerAndTheThumbnailsFollowIt)
{
    const QImage redBefore = shown(ImageEditorChannelPreview::red);
    holdWorkers();
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    model().document.modify([](ImageEditorDocument& document) { document.layers.edit(1).opacity = 0.4; });
    settle();
    for (int i = 1; i <= 5; ++i) {
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at(side * 0.1 * i, side * 0.1 * i));
        settle();
    }
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    EXPECT_FALSE(model().cachedCurrentImage.has_value());
    EXPECT_EQ(shown(ImageEditorChannelPreview::red), redBefore) << "the thumbnail left before its composite came";

    letWorkersGo();
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    expectAllShownAsTheComposite();
    EXPECT_NE(shown(ImageEditorChannelPreview::red), redBefore);
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
}

// A new foreground colour in a document with a foreground-to-background
// gradient fill changes the whole composite, which was dropped with nothing
// in its place: the thumbnails (the first to ask) composited the canvas on
// the window's thread. The old composite stands while a worker makes the
// new one, for the thumbnails, the navigator's histogram and the canvas.
TEST_F(ChannelThumbnailsOfALargeCanvas, ANewFillColourLeavesTheCompositeToAWorker)
{
    addForegroundGradientFillWithTheNavigatorOpen();
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    expectAllShownAsTheComposite();
    const QImage greenBefore = shown(ImageEditorChannelPreview::green);

    holdWorkers();
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    model().colors.foregroundColor = RGBAColor{0, 1, 0, 1};
    settle();
    hoverThenRedraw();
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    EXPECT_EQ(shown(ImageEditorChannelPreview::green), greenBefore) << "the thumbnail left before its composite came";

    letWorkersGo();
    settleWorkers();
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    expectAllShownAsTheComposite();
    EXPECT_NE(shown(ImageEditorChannelPreview::green), greenBefore);
    EXPECT_TRUE(waitUntil([&] { return model().cachedHistogramSummary.has_value(); }));
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    EXPECT_EQ(model().currentImage().bitmap, renderedImage(model().document.get()).bitmap)
        << "the composite landed in the new colour";
}

// An opacity slider's steps on a small layer make the composite again where
// the layer lies: each step dropped it after, and the thumbnails (or the
// canvas) composited the whole canvas on the window's thread.
TEST_F(ChannelThumbnailsOfALargeCanvas, AnOpacitySlidersStepsOnASmallLayerCompositeNothingHere)
{
    ImageEditorLayer square = filledLayer("green", 200, Qt::green);
    square.frame = QRectF(300, 300, 200, 200);
    const QUuid squareID = square.id;
    model().document.modify([&](ImageEditorDocument& document) {
        document.layers.push_back(square);
        document.selectedLayerID = squareID;
        document.selectedLayerIDs = {squareID};
    });
    settle();
    settleWorkers();
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    expectAllShownAsTheComposite();
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    const std::optional<ImageEditorLayerPropertyGesture> gesture =
        beginLayerPropertyGesture(model(), ImageEditorLayerGestureProperty::opacity);
    ASSERT_TRUE(gesture.has_value());
    for (const double value : {0.8, 0.6, 0.4}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(updateLayerPropertyGesture(model(), *gesture, value));
        settle();
        (void)surface()->grab();
        EXPECT_TRUE(model().cachedCurrentImage.has_value());
        expectAllShownAsTheComposite();
    }
    EXPECT_TRUE(endLayerPropertyGesture(model(), *gesture));
    settle();
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
    EXPECT_EQ(model().currentImage().bitmap, renderedImage(model().document.get()).bitmap);
}

// A second new colour while the first one's composite is still being made:
// that composite, in the colours before, was refused as it landed and the
// canvas composited the whole document here. The new colours' composite
// supersedes it, the old picture standing until it lands.
TEST_F(ChannelThumbnailsOfALargeCanvas, ANewFillColourWhileTheCompositeIsComingLeavesItToAWorker)
{
    addForegroundGradientFillWithTheNavigatorOpen();
    ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    const QImage greenBefore = shown(ImageEditorChannelPreview::green);

    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "the first composite not begun" : "the first composite let go as the colour changes");
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        holdWorkers();
        model().colors.foregroundColor = RGBAColor{1, 0, 0, 1};
        settle();
        (void)surface()->grab();
        if (!held)
            letWorkersGo();
        model().colors.foregroundColor = RGBAColor{0, 1, 0, 1};
        settle();
        hoverThenRedraw();
        letWorkersGo();
        settleWorkers();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        (void)surface()->grab();
        expectAllShownAsTheComposite();
        EXPECT_NE(shown(ImageEditorChannelPreview::green), greenBefore);
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        EXPECT_EQ(model().currentImage().bitmap, renderedImage(model().document.get()).bitmap)
            << "the composite landed in the last colour";
        model().colors.foregroundColor = RGBAColor{0, 0, 0, 1};
        settle();
        settleWorkers();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    }
}

// A stroke writes the composite where it lies, and its undo too: neither
// composites the canvas, and the thumbnails follow each at once.
TEST_F(ChannelThumbnailsOfALargeCanvas, AStrokeAndItsUndoShowAtOnceWithoutCompositingTheCanvas)
{
    model().tool.selectedTool = ImageEditorTool::brush;
    model().brush.brushSize = 200;
    model().colors.foregroundColor = RGBAColor::white();
    settle();
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    const auto follows = [&](const char* name, const std::function<void()>& act) {
        SCOPED_TRACE(name);
        const QImage greenBefore = shown(ImageEditorChannelPreview::green);
        act();
        ASSERT_TRUE(model().cachedCurrentImage.has_value());
        for (const ImageEditorChannelPreview channel : allCases<ImageEditorChannelPreview>()) {
            SCOPED_TRACE(toString(channel).toStdString());
            EXPECT_EQ(shown(channel), expected(channel));
        }
        EXPECT_NE(shown(ImageEditorChannelPreview::green), greenBefore);
    };
    follows("stroke", [&] {
        const QPointF from(side * 0.2, side * 0.5);
        const QPointF to(side * 0.8, side * 0.5);
        pointer(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 4; ++step)
            pointer(QEvent::MouseMove, from + (to - from) * (step / 4.0));
        pointer(QEvent::MouseButtonRelease, to);
        // A worker still reading the layer as the stroke is released hears
        // its stop late on a busy host, and the stroke lands once it ends.
        ASSERT_TRUE(waitUntil([&] { return !isWaitingForLayerTurn(model()); }));
        settle();
    });
    follows("undo", [&] {
        QAction* undo = window->findChild<QAction*>(QStringLiteral("imageEditor.action.undo"));
        ASSERT_NE(undo, nullptr);
        undo->trigger();
        // Beside a reading still under way the undo lands once it ends.
        ASSERT_TRUE(waitUntil([&] { return !isWaitingForLayerTurn(model()); }));
        settle();
    });
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
}

} // namespace
} // namespace nilt
