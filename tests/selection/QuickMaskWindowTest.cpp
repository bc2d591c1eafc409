// Through a whole editor window over a canvas larger than a frame's work:
// Q turns Quick Mask on at once and leaves its overlay to a worker, the
// window's thread making no large buffer for it; the tint shows as the
// overlay lands, pixel for pixel as it would have been made in place, and
// whatever changed meanwhile (the mode, the look, the selection) is caught
// up with. A brush stroke paints the mask on a worker too and lands as its
// step, the overlay it replaces given back to the system, and the grey
// view is made there once, not on every redraw; left, it gives back the
// document's reductions as they were, halved on no thread. The
// auto-erasing pencil reads the mask where it is pressed, not the whole
// mask made on the window's thread. The Fill sheet's fills of the mask, a
// colour or a pattern, are composited on a worker and land as their step
// with the bytes made at once.
#include "canvas/LargeWriteWindowFixture.h"

#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorQuickMaskOverlayOnAWorker.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "editor/selection/ImageEditorSelectionFillContents.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "paint/ImageEditorQuickMaskPainting.h"
#include "platform/L10n.h"
#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"
#include "platform/PixelWorkCount.h"
#include "selection/ImageEditorQuickMask.h"
#include "ui/canvas/ImageEditorCanvasBaseLayers.h"
#include "ui/canvas/ImageEditorCanvasView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScopeGuard>

#include <functional>
#include <optional>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

constexpr quint32 graveScanCode = 49;

class QuickMaskWindow : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    static ImageEditorSelection ellipse(double inset)
    {
        return *ImageEditorSelection::ellipse(QRectF(inset, inset, side - 2 * inset, side - 2 * inset));
    }
    void select(const ImageEditorSelection& selection) const
    {
        model().document.modify([&](ImageEditorDocument& document) { document.selection = selection; });
        settle();
    }
    // The overlay of the window's selection and look as it is made in place.
    std::optional<QImage> overlayMadeHere() const
    {
        const auto& settings = model().selectionSettings;
        const ImageEditorDocument& document = model().document.get();
        const std::optional<PlatformImage> made = quickMaskOverlayImage(
            settings.quickMaskOverlayColor.get(), settings.quickMaskOverlayTarget.get(), document.canvasSize.width(),
            document.canvasSize.height(), settings.quickMaskOverlayOpacity.get(), *document.selection);
        return made ? std::optional(made->bitmap) : std::nullopt;
    }
    // An undo or redo typed beside a reading still under way lands once it
    // ends.
    bool isIdle() const { return !ImageEditorBackgroundWork::isRunning(model()) && !isWaitingForLayerTurn(model()); }
    // Shift and the key left of 1, read by its place as a user presses it.
    void toggleGreyView() const
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_AsciiTilde, Qt::ShiftModifier, graveScanCode, 0, 0, QStringLiteral("~"));
            QApplication::sendEvent(target, &key);
        }
        settle();
    }
    bool showsGrey() const
    {
        return model().selectionSettings.quickMaskPreviewMode.get() == ImageEditorQuickMaskPreviewMode::grayscale;
    }
    ImageEditorCanvasDisplayImageCache& shownLevels() const
    {
        return canvas().layerStack().find<ImageEditorCanvasDocumentImageLayer>()->cache();
    }
    std::uint8_t maskAt(QPointF point) const
    {
        const ImageEditorSelectionMask& mask = *model().document.get().selection->rasterMask;
        return mask.alpha[std::size_t(point.y()) * std::size_t(mask.width) + std::size_t(point.x())];
    }
    std::optional<QImage> overlayShown() const
    {
        const std::optional<PlatformImage>& shown = model().selectionSettings.quickMaskOverlayImage.get();
        return shown ? std::optional(shown->bitmap) : std::nullopt;
    }
};

TEST_F(QuickMaskWindow, TurnedOnTheOverlayIsMadeOnAWorkerAndShowsAsItLands)
{
    // Green over the red layer, so the tint can be told apart on screen.
    // The colour is stored for later windows: the tests after this one in
    // the same process look for the red under the default tint.
    const RGBAColor storedColour = model().selectionSettings.quickMaskOverlayColor.get();
    const auto restore = qScopeGuard([&] { setQuickMaskOverlayColor(model(), storedColour); });
    setQuickMaskOverlayColor(model(), RGBAColor{0, 1, 0, 1});
    select(ellipse(side * 0.25));
    const QPointF masked(side * 0.1, side * 0.1);
    const QPointF selected(side * 0.5, side * 0.4);

    holdWorkers();
    const std::int64_t madeOnMain = largeBufferBytesMadeOnMainThread();
    type(Qt::Key_Q);
    EXPECT_TRUE(model().selectionSettings.isQuickMaskMode.get());
    EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMain, 0);
    EXPECT_FALSE(overlayShown().has_value());
    EXPECT_TRUE(isRed(shownNow()));

    letWorkersGo();
    ASSERT_TRUE(waitUntil([&] { return overlayShown().has_value(); }));
    EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMain, 0);
    EXPECT_EQ(*overlayShown(), *overlayMadeHere());
    const QImage picture = surface()->grab().toImage();
    EXPECT_GT(shownAt(picture, masked).green(), 60) << "the masked area is tinted";
    EXPECT_TRUE(isRed(shownAt(picture, selected))) << "the selected area is not";

    type(Qt::Key_Q);
    EXPECT_FALSE(model().selectionSettings.isQuickMaskMode.get());
    EXPECT_FALSE(overlayShown().has_value());
    EXPECT_TRUE(isRed(shownAt(surface()->grab().toImage(), masked)));
}

TEST_F(QuickMaskWindow, AStrokeIsPaintedOnAWorkerAndLandsAsItsStepTheOverlayDrawnInWhereItChanged)
{
    select(ellipse(side * 0.25));
    type(Qt::Key_Q);
    ASSERT_TRUE(waitUntil([&] { return overlayShown().has_value(); }));
    model().tool.selectedTool = ImageEditorTool::brush;
    model().brush.brushSize = 100;
    settle();
    const std::size_t steps = model().undoStack.size();
    const std::optional<ImageEditorSelection> before = model().document.get().selection;

    const QPointF from(side * 0.3, side * 0.5);
    const QPointF to(side * 0.7, side * 0.5);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(from.x(), from.y()));
    for (int i = 1; i <= 8; ++i) {
        const QPointF step = from + (to - from) * (i / 8.0);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(step.x(), step.y()));
    }
    holdDocumentWork();
    const std::int64_t madeOnMain = largeBufferBytesMadeOnMainThread();
    LettingGo::drain();
    const std::int64_t keptAsSpares = largeBufferBytesKeptAsSpares();
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(to.x(), to.y()));
    settle();
    // Held still until the mask is painted: nothing of the step landed.
    EXPECT_FALSE(isIdle());
    EXPECT_EQ(model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.selectionModifyRunning")));
    EXPECT_EQ(model().document.get().selection, before);
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return isIdle() && !isQuickMaskOverlayBeingMade(model()); }));
    EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMain, 0);

    EXPECT_EQ(model().undoStack.size(), steps + 1);
    const std::optional<ImageEditorSelection>& painted = model().document.get().selection;
    ASSERT_TRUE(painted && painted->rasterMask);
    const ImageEditorSelectionMask& mask = *painted->rasterMask;
    // Black, the foreground in Quick Mask, hides: masked along the stroke,
    // selected beside it as before.
    EXPECT_EQ(mask.alpha[std::size_t(side / 2) * std::size_t(mask.width) + side / 2], 0);
    EXPECT_EQ(mask.alpha[std::size_t(side * 0.4) * std::size_t(mask.width) + side / 2], 255);
    ASSERT_TRUE(overlayShown().has_value());
    EXPECT_EQ(*overlayShown(), *overlayMadeHere());
    // The shape's overlay, replaced by the painted mask's, goes back to the
    // system rather than stay resident beside it.
    LettingGo::drain();
    EXPECT_EQ(largeBufferBytesKeptAsSpares() - keptAsSpares, 0);
    type(Qt::Key_Q);
}

TEST_F(QuickMaskWindow, TheUndoAndRedoOfAFillOfTheMaskMakeTheOverlayOnAWorker)
{
    select(ellipse(side * 0.25));
    type(Qt::Key_Q);
    ASSERT_TRUE(waitUntil([&] { return overlayShown().has_value(); }));
    {
        // A grey fill first, so that the mask before the pattern's is one
        // of pixels too, drawn in where it changed.
        ImageEditorBackgroundWork::ForegroundScope atOnce(model());
        fillQuickMaskWithColor(model(), RGBAColor{0.5, 0.5, 0.5, 1}, ImageEditorBlendMode::normal);
        fillQuickMaskWithPattern(model(), model().selectionSettings.selectionFillPatternContent.get(),
                                 ImageEditorBlendMode::normal, 1);
    }
    ASSERT_TRUE(waitUntil([&] { return isIdle() && !isQuickMaskOverlayBeingMade(model()); }));
    settle();
    // The pattern changed the whole ellipse, over a million pixels of the
    // overlay: drawn in here, the undo and the redo held the window's turn.
    for (const Qt::KeyboardModifiers step :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        const std::int64_t worked = pixelsWorkedOnMainThread();
        type(Qt::Key_Z, step);
        ASSERT_TRUE(waitUntil([&] { return isIdle() && !isQuickMaskOverlayBeingMade(model()); }));
        EXPECT_EQ(pixelsWorkedOnMainThread() - worked, 0);
        ASSERT_TRUE(overlayShown().has_value());
        EXPECT_EQ(*overlayShown(), *overlayMadeHere());
    }
    type(Qt::Key_Q);
}

TEST_F(QuickMaskWindow, WhatChangesWhileTheOverlayIsMadeIsCaughtUpWithAsItLands)
{
    struct Case {
        const char* name;
        std::function<void(QuickMaskWindow&)> meanwhile;
        bool staysOn = true;
    };
    const Case cases[] = {
        {"nothing", [](QuickMaskWindow&) {}},
        {"off again", [](QuickMaskWindow& f) { f.type(Qt::Key_Q); }, false},
        {"another opacity", [](QuickMaskWindow& f) { setQuickMaskOverlayOpacity(f.model(), 0.8); }},
        {"another selection", [](QuickMaskWindow& f) { f.select(ellipse(side * 0.4)); }},
        {"an inverted selection",
         [](QuickMaskWindow& f) {
             ImageEditorSelection inverted = ellipse(side * 0.25);
             inverted.isInverted = true;
             f.select(inverted);
         }},
    };
    for (const Case& meanwhile : cases) {
        SCOPED_TRACE(meanwhile.name);
        setQuickMaskOverlayOpacity(model(), 0.5);
        select(ellipse(side * 0.25));
        holdWorkers();
        type(Qt::Key_Q);
        ASSERT_TRUE(model().selectionSettings.isQuickMaskMode.get());
        meanwhile.meanwhile(*this);
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return !isQuickMaskOverlayBeingMade(model()); }));
        settle();
        ASSERT_FALSE(isQuickMaskOverlayBeingMade(model()));
        EXPECT_EQ(model().selectionSettings.isQuickMaskMode.get(), meanwhile.staysOn);
        if (meanwhile.staysOn) {
            ASSERT_TRUE(overlayShown().has_value());
            EXPECT_EQ(*overlayShown(), *overlayMadeHere());
            type(Qt::Key_Q);
        } else {
            EXPECT_FALSE(overlayShown().has_value());
        }
        ASSERT_FALSE(model().selectionSettings.isQuickMaskMode.get());
    }
}

TEST_F(QuickMaskWindow, TheGreyViewIsMadeOnAWorkerOnceForTheMaskNotOnEveryRedraw)
{
    select(ellipse(side * 0.25));
    type(Qt::Key_Q);
    ASSERT_TRUE(waitUntil([&] { return overlayShown().has_value(); }));
    const QPointF masked(side * 0.1, side * 0.1);
    const QPointF selected(side * 0.5, side * 0.4);
    const std::int64_t madeOnMain = largeBufferBytesMadeOnMainThread();
    ASSERT_TRUE(toggleQuickMaskGrayscalePreview(model()));
    ASSERT_TRUE(waitUntil([&] { return shownAt(surface()->grab().toImage(), masked).lightness() < 30; }))
        << "masked: black";
    const QImage grey = surface()->grab().toImage();
    EXPECT_GT(shownAt(grey, selected).lightness(), 225) << "selected: white";
    for (int redraw = 0; redraw < 2; ++redraw)
        EXPECT_EQ(surface()->grab().toImage(), grey);
    EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMain, 0);

    // A stroke makes the grey view (and the overlay) again: the pictures
    // replaced go back to the system rather than stay resident beside them.
    LettingGo::drain();
    const std::int64_t keptAsSpares = largeBufferBytesKeptAsSpares();
    model().brush.brushSize = 100;
    paintQuickMask(model(),
                   {{selected, std::nullopt, std::nullopt}, {selected + QPointF(50, 0), std::nullopt, std::nullopt}},
                   false);
    ASSERT_TRUE(waitUntil([&] {
        return isIdle() && !isQuickMaskOverlayBeingMade(model())
               && shownAt(surface()->grab().toImage(), selected).lightness() < 30;
    })) << "hidden where painted";
    LettingGo::drain();
    EXPECT_EQ(largeBufferBytesKeptAsSpares() - keptAsSpares, 0);

    ASSERT_TRUE(toggleQuickMaskGrayscalePreview(model()));
    settle();
    EXPECT_TRUE(isRed(shownAt(surface()->grab().toImage(), masked))) << "the document again, under its tint";
    type(Qt::Key_Q);
}

TEST_F(QuickMaskWindow, LeftTheGreyViewGivesBackTheDocumentsReductionsHalvedNowhere)
{
    select(ellipse(side * 0.25));
    type(Qt::Key_Q);
    ASSERT_TRUE(waitUntil([&] { return overlayShown().has_value(); }));
    const QPointF masked(side * 0.1, side * 0.1);
    const QImage tinted = surface()->grab().toImage();
    const auto greyShown = [&] {
        return waitUntil([&] { return shownAt(surface()->grab().toImage(), masked).lightness() < 30; });
    };

    toggleGreyView();
    ASSERT_TRUE(showsGrey());
    ASSERT_TRUE(greyShown());
    EXPECT_NE(shownLevels().spareKey(), 0) << "the document's levels kept aside";
    const qint64 halved = shownLevels().pixelsHalved();
    const qint64 made = shownLevels().pixelsMade();
    const std::int64_t madeOnMain = largeBufferBytesMadeOnMainThread();
    toggleGreyView();
    ASSERT_FALSE(showsGrey());
    EXPECT_EQ(surface()->grab().toImage(), tinted) << "the document again, under its tint, as before";
    EXPECT_EQ(shownLevels().pixelsHalved() - halved, 0);
    EXPECT_EQ(shownLevels().pixelsMade() - made, 0) << "nor converted for the screen again";
    EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMain, 0);
    EXPECT_EQ(shownLevels().spareKey(), 0) << "the spare is the one held again";

    // The composite changed while the grey view showed: the levels kept are
    // of a picture gone, and the new one shows.
    toggleGreyView();
    ASSERT_TRUE(greyShown());
    clickEye();
    ASSERT_TRUE(waitUntil([&] { return shownLevels().spareKey() == 0; })) << "dropped with its composite";
    toggleGreyView();
    const QPointF selected(side * 0.4, side * 0.5);
    EXPECT_TRUE(waitUntil([&] {
        const QColor shown = shownAt(surface()->grab().toImage(), selected);
        return shown.blue() > 200 && shown.red() < 50;
    })) << "the blue layer, the red one hidden";
    type(Qt::Key_Q);
}

TEST_F(QuickMaskWindow, TheAutoErasingPencilReadsTheMaskWhereItIsPressedWithoutMakingIt)
{
    struct Case {
        const char* name;
        QPointF from;
        std::uint8_t painted;
    };
    // Black, the foreground, hides; pressed where the mask is hidden already
    // the pencil paints the background's white and reveals.
    const Case cases[] = {
        {"pressed where hidden: reveals", QPointF(side * 0.1, side * 0.5), 255},
        {"pressed where selected: hides", QPointF(side * 0.45, side * 0.5), 0},
    };
    model().brush.pencilAutoEraseEnabled = true;
    model().brush.brushSize = 40;
    for (const Case& press : cases) {
        SCOPED_TRACE(press.name);
        select(ellipse(side * 0.25));
        type(Qt::Key_Q);
        ASSERT_TRUE(waitUntil([&] { return overlayShown().has_value(); }));
        model().tool.selectedTool = ImageEditorTool::pencil;
        settle();
        const std::size_t steps = model().undoStack.size();
        const QPointF to = press.from + QPointF(side * 0.1, 0);
        const std::int64_t madeOnMain = largeBufferBytesMadeOnMainThread();
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(press.from.x(), press.from.y()));
        for (int i = 1; i <= 4; ++i) {
            const QPointF step = press.from + (to - press.from) * (i / 4.0);
            mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(step.x(), step.y()));
        }
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(to.x(), to.y()));
        ASSERT_TRUE(waitUntil([&] { return isIdle() && model().undoStack.size() == steps + 1; }));
        EXPECT_EQ(largeBufferBytesMadeOnMainThread() - madeOnMain, 0) << "no mask made to read one byte";
        ASSERT_TRUE(model().document.get().selection->rasterMask);
        EXPECT_EQ(maskAt((press.from + to) / 2), press.painted);
        type(Qt::Key_Q);
        ASSERT_FALSE(model().selectionSettings.isQuickMaskMode.get());
    }
}

TEST_F(QuickMaskWindow, TheFillSheetFillsTheMaskOnAWorkerWithTheBytesMadeAtOnce)
{
    struct Case {
        const char* name;
        ImageEditorSelectionFillContents contents;
        const char* history;
    };
    const Case cases[] = {
        {"a colour", ImageEditorSelectionFillContents::foreground, "imageEditor.history.quickMaskPaintTone"},
        {"a pattern", ImageEditorSelectionFillContents::pattern, "imageEditor.history.selectionFill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(ellipse(side * 0.25));
        type(Qt::Key_Q);
        ASSERT_TRUE(waitUntil([&] { return overlayShown().has_value(); }));
        // A grey, neither revealing nor hiding all, over a mask with an edge.
        model().colors.foregroundColor = RGBAColor{0.5, 0.5, 0.5, 1};
        settle();
        const std::size_t steps = model().undoStack.size();
        const std::optional<ImageEditorSelection> before = model().document.get().selection;
        // As the sheet fills: the foreground or its pattern, normally, whole.
        std::optional<ImageEditorSelectionMask> expected;
        {
            ImageEditorBackgroundWork::ForegroundScope atOnce(model());
            if (c.contents == ImageEditorSelectionFillContents::pattern)
                fillQuickMaskWithPattern(model(), model().selectionSettings.selectionFillPatternContent.get(),
                                         ImageEditorBlendMode::normal, 1);
            else
                fillQuickMaskWithColor(model(), model().colors.foregroundColor.get(), ImageEditorBlendMode::normal);
            ASSERT_EQ(model().undoStack.size(), steps + 1);
            expected = model().document.get().selection->rasterMask;
            model().undo();
            settle();
        }
        ASSERT_TRUE(expected.has_value());
        ASSERT_EQ(model().document.get().selection, before);

        QAction* fillDialog = menuItem("imageEditor.action.fillDialog");
        ASSERT_NE(fillDialog, nullptr);
        fillDialog->trigger();
        QWidget* sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("image-editor-selection-fill-sheet") && widget->isVisible())
                    sheet = widget;
            return sheet != nullptr;
        }));
        auto* use = sheet->findChild<QComboBox*>(QStringLiteral("image-editor-fill-contents"));
        auto* fill = sheet->findChild<QAbstractButton*>(QStringLiteral("image-editor-fill-apply"));
        ASSERT_TRUE(use && fill);
        const int index = use->findData(int(c.contents));
        ASSERT_GE(index, 0);
        use->setCurrentIndex(index);
        emit use->activated(index);
        settle();

        const std::int64_t worked = pixelsWorkedOnMainThread();
        holdDocumentWork();
        QTest::mouseClick(fill, Qt::LeftButton);
        settle();
        EXPECT_EQ(pixelsWorkedOnMainThread() - worked, 0);
        EXPECT_FALSE(isIdle());
        EXPECT_EQ(model().workspace.statusText.get(),
                  L10n::string(QStringLiteral("imageEditor.status.selectionFillRunning")));
        EXPECT_EQ(model().document.get().selection, before);
        letDocumentWorkGo();
        ASSERT_TRUE(waitUntil([&] { return isIdle() && model().undoStack.size() == steps + 1; }));
        EXPECT_EQ(pixelsWorkedOnMainThread() - worked, 0);
        ASSERT_TRUE(model().document.get().selection->rasterMask);
        EXPECT_TRUE(*model().document.get().selection->rasterMask == *expected);
        EXPECT_EQ(model().document.get().history.back().title, L10n::string(QString::fromLatin1(c.history)));
        model().undo();
        ASSERT_TRUE(waitUntil([&] { return isIdle(); }));
        EXPECT_EQ(model().document.get().selection, before);
        type(Qt::Key_Q);
        ASSERT_FALSE(model().selectionSettings.isQuickMaskMode.get());
    }
}

} // namespace
} // namespace nilt
