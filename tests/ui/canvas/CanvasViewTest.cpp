/*
 * Runs the canvas column inside an editor view and checks what it draws and how it answers input.
 * A test changes zoom, offset, tool or document on the shared view model, changes the editor
 * view's state, or sends synthetic events to the surface. It then reads the result back from the
 * model, the state, the child widgets or the pixels of a grabbed frame. Results that arrive
 * through published changes need a settle() between the change and the check, while values written
 * directly by a handler are read at once. The teardown test builds its own view and canvas,
 * because it has to destroy the canvas while the editor view lives on.
 */
#include "support/CanvasViewHarness.h"

#include "document/ImageEditorTextContent.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "ui/canvas/ImageEditorCanvasBaseLayers.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/canvas/ImageEditorCropOptionsBar.h"
#include "ui/canvas/ImageEditorRulersOverlay.h"
#include "ui/canvas/ImageEditorZoomBar.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QTest>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace nilt {
namespace {

// One editor view and a canvas column of a fixed size on it: the surface is
// 1000 × 700 points under the 42-point zoom bar.
class CanvasViewTest : public ::testing::Test {
protected:
    // The defaults serve the plain TEST_F cases; derived fixtures pass another fill colour, since
    // gtest constructs fixtures without arguments.
    explicit CanvasViewTest(int width = 400, int height = 300, QColor color = Qt::red)
        : fixture(QStringLiteral("canvas.png"), width, height, color),
          harness(fixture, test::CanvasViewHarness::TransformControls::hidden)
    {}

    // Delivers the changes that are still waiting to be published, so that widgets and state that
    // follow the model have caught up before a check reads them.
    static void settle() { test::settlePublishedChanges(); }

    ImageEditorViewModel& viewModel() { return *fixture.viewModel; }
    QWidget* surface() { return harness.surface(); }
    QImage frame() { return harness.frame(); }
    // Looks a widget up by object name and type below the canvas. findChild gives null when
    // nothing matches, so a renamed control shows up here as a null pointer.
    template <typename T>
    T* child(const char* name)
    {
        return canvas.findChild<T*>(QString::fromLatin1(name));
    }
    // Changes the editor view's state and settles, so callers can check dependent widgets on the
    // next line.
    void setState(const std::function<void(ImageEditorViewState&)>& change)
    {
        editorView.updateState(change);
        settle();
    }
    // Delivers one mouse event straight to the surface, before returning and without settling. As
    // in Qt, button is the one that changed and buttons are those held afterwards: a move passes
    // NoButton with the held button, and a release passes its button with NoButton held.
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, surface()->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(surface(), &event);
    }

    // Declared before the harness, which is built from it: members are constructed in this order
    // and destroyed in reverse, so the harness goes while its fixture still exists.
    test::ViewModelFixture fixture;
    test::CanvasViewHarness harness;
    // These references point into the harness and so must stay declared after it.
    ImageEditorView& editorView = harness.editorView;
    ImageEditorCanvasView& canvas = harness.canvas;
};

// Turns a white level from 0 to 1 into an opaque pixel by rounding, not truncating: 0.11 gives
// 28.05 and so 28, 0.94 gives 239.7 and so 240, 0.72 gives 183.6 and so 184.
QRgb grey(double white)
{
    const int v = int(std::lround(white * 255));
    return qRgb(v, v, v);
}

TEST_F(CanvasViewTest, ShowsTheDocumentInTheDisplayedRectOverTheBackdrop)
{
    EXPECT_EQ(canvas.viewSize(), QSizeF(1000, 700));
    EXPECT_EQ(viewModel().tool.canvasViewportSize.get(), QSizeF(1000, 700)) << "the canvas reports its size";
    const QRectF rect = canvas.displayedCanvasRect();
    EXPECT_EQ(rect, ImageEditorCanvasGeometry::canvasRect({400, 300}, {1000, 700}, 1, {0, 0}));

    // The rulers hug the canvas; without them the space above it shows the
    // backdrop and the shadow alone.
    viewModel().document.modify([](ImageEditorDocument& document) { document.areRulersVisible = false; });
    const QImage shot = frame();
    EXPECT_EQ(shot.pixel(rect.center().toPoint()), qRgb(255, 0, 0));
    // Three points in from the corner, so the probe does not sit on the canvas edge itself.
    EXPECT_EQ(shot.pixel(rect.topLeft().toPoint() + QPoint(3, 3)), qRgb(255, 0, 0));
    // Off the canvas, away from the shadow: the backdrop.
    EXPECT_EQ(shot.pixel(990, 40), grey(0.11));
    // The shadow darkens below the canvas more than above it.
    const int x = int(rect.center().x());
    EXPECT_EQ(shot.pixel(x, int(rect.top()) - 10), grey(0.11));
    // Six points under the canvas the red channel must fall below the backdrop's 28, whereas ten
    // points above it the backdrop was still exact.
    EXPECT_LT(qRed(shot.pixel(x, int(rect.bottom()) + 6)), qRed(grey(0.11)));
}

TEST_F(CanvasViewTest, ZoomAndPanMoveTheDocument)
{
    // The displayed rect is read right after these two assignments with no settle between, so it
    // has to be computed from the tool's current values.
    viewModel().tool.zoom = 1.3;
    viewModel().tool.canvasOffset = QSizeF(60, 20);
    const QRectF rect = ImageEditorCanvasGeometry::canvasRect({400, 300}, {1000, 700}, 1.3, {60, 20});
    EXPECT_EQ(canvas.displayedCanvasRect(), rect);
    const QImage shot = frame();
    EXPECT_EQ(shot.pixel(rect.topLeft().toPoint() + QPoint(4, 4)), qRgb(255, 0, 0));
    // Rulers are not switched off here, so the point outside may show a ruler or the backdrop; the
    // check asks just that it is not the document's red.
    EXPECT_NE(shot.pixel(rect.topLeft().toPoint() - QPoint(30, 30)), qRgb(255, 0, 0));
}

// A fully transparent document lets the checkerboard behind it show through.
class TransparentCanvasViewTest : public CanvasViewTest {
protected:
    TransparentCanvasViewTest() : CanvasViewTest(400, 300, Qt::transparent) {}
};

// White ground puts the red channel at 255, which lets the text test find ink by how far that
// channel drops.
class WhiteCanvasViewTest : public CanvasViewTest {
protected:
    WhiteCanvasViewTest() : CanvasViewTest(400, 300, Qt::white) {}
};

// The first and last row of each run of rows of `shot` within `area` that
// hold a pixel `inked` says is ink, top first.
std::vector<std::pair<int, int>> inkedRows(const QRect& area, const std::function<bool(int, int)>& inked)
{
    // Rows 5, 6 and 9 holding ink give the runs {5, 6} and {9, 9}. An area without ink gives an
    // empty list.
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive comparisons.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool any = false;
        // Stops at the row's first inked pixel; one is enough to count the row.
        for (int x = area.left(); x <= area.right() && !any; ++x)
            any = inked(x, y);
        if (any && !inRun)
            runs.push_back({y, y});
        // Extends the open run. For a row that has just started one, this writes the same row
        // again.
        if (any)
            runs.back().second = y;
        inRun = any;
    }
    return runs;
}

// Two lines of underlined text as the canvas draws them: each line's
// underline lies just under that line's letters, whatever the line
// spacing. The second line's underline was once drawn a fixed distance
// below the first's, through its letters.
TEST_F(WhiteCanvasViewTest, EachLineOfTextIsUnderlinedBelowItsOwnBaseline)
{
    // toAlignedRect rounds outwards, so the outermost pixels may mix with the surroundings.
    // Dropping one pixel on each side keeps the dark backdrop, whose red of 28 would count as ink,
    // out of the scan.
    const QRect area = canvas.displayedCanvasRect().toAlignedRect().adjusted(1, 1, -1, -1);
    for (const double spacing : {0.0, 6.0}) {
        SCOPED_TRACE(testing::Message() << "line spacing " << spacing);
        // Replaces the text layer and grabs a frame. Called twice with nothing but the underline
        // changed, it gives two images whose differences are the underlines.
        const auto shown = [&](bool underlined) {
            ImageEditorTextContent content;
            content.text = QStringLiteral("MMMMMM\nMMMMMM");
            content.fontSize = 16;
            content.lineSpacing = spacing;
            content.isUnderlined = underlined;
            fixture.editDocument([&](ImageEditorDocument& document) {
                // Keeps the bottom layer and removes the text left by the previous call, so the
                // lines never pile up. The document must hold at least one layer for begin() + 1
                // to be valid.
                document.layers.erase(document.layers.begin() + 1, document.layers.end());
                document.layers.push_back(ImageEditorLayer::text(QStringLiteral("Text"), content, 40, 30));
            });
            return frame();
        };
        const QImage letters = shown(false);
        const QImage underlined = shown(true);
        // Ink is a red value below 160 on the white ground. The empty rows between the two lines
        // of text split them into two runs.
        const auto lines = inkedRows(area, [&](int x, int y) { return qRed(letters.pixel(x, y)) < 160; });
        // A pixel belongs to an underline if it is more than 60 darker than in the plain image:
        // 255 falling to 100 counts, since 160 < 255. Letters look alike in both images and cancel
        // out.
        const auto underlines = inkedRows(
            area, [&](int x, int y) { return qRed(underlined.pixel(x, y)) + 60 < qRed(letters.pixel(x, y)); });
        // Stops here on a wrong count, because the loop below indexes both lists up to 1.
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(underlines.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            // Below the line's baseline, which an M sits on, and above the
            // next line.
            EXPECT_GE(underlines[i].first, lines[i].second) << "line " << i;
            EXPECT_LE(underlines[i].second, lines[i].second + 4) << "line " << i;
        }
        // The gap between letters and underline must be the same for both lines, at spacing 0 and
        // at 6 alike.
        EXPECT_EQ(underlines[1].first - lines[1].second, underlines[0].first - lines[0].second);
        EXPECT_GT(lines[1].first, underlines[0].second);
    }
}

TEST_F(TransparentCanvasViewTest, CheckerboardSquaresKeepTwelvePointsAtEveryZoom)
{
    for (const double zoom : {1.0, 1.2}) {
        viewModel().tool.zoom = zoom;
        const QImage shot = frame();
        const QPointF origin = canvas.displayedCanvasRect().topLeft();
        // Offsets are in view points from the document's displayed corner, not in image pixels, so
        // the same offsets serve both zooms. With 12-point squares, 36 / 12 = 3 and 48 / 12 = 4
        // give the columns and rows named below.
        const auto at = [&](double dx, double dy) { return shot.pixel((origin + QPointF(dx, dy)).toPoint()); };
        EXPECT_EQ(at(30 + 6, 30 + 6), grey(0.94)) << zoom; // column 3 + row 3 is even
        EXPECT_EQ(at(30 + 18, 30 + 6), grey(0.72)) << zoom; // column 4 + row 3 is odd
        EXPECT_EQ(at(30 + 18, 30 + 18), grey(0.94)) << zoom;
    }
}

TEST_F(CanvasViewTest, ZoomBarSliderAndButtonsDriveTheZoomWithoutTakingFocus)
{
    ImageEditorZoomBar* bar = canvas.zoomBar();
    QSlider* slider = bar->slider();
    // The slider is logarithmic, from 0.08 to 8: zoom = 0.08 × 100^t for a position t from 0 to 1.
    // Halfway that is 0.08 × 10 = 0.8, not the arithmetic middle of about 4.
    slider->setValue(0);
    EXPECT_DOUBLE_EQ(viewModel().tool.zoom.get(), 0.08);
    slider->setValue(ImageEditorZoomBar::sliderSteps / 2);
    EXPECT_NEAR(viewModel().tool.zoom.get(), 0.8, 1e-12);
    slider->setValue(ImageEditorZoomBar::sliderSteps);
    EXPECT_NEAR(viewModel().tool.zoom.get(), 8, 1e-12);

    viewModel().tool.zoom = 1;
    settle();
    // The inverse of the slider's scale: zoom 1 lies at log(1 / 0.08) / log(100) = log(12.5) /
    // log(100), about 0.548 of the way along.
    EXPECT_EQ(slider->value(), int(std::lround(std::log(12.5) / std::log(100) * ImageEditorZoomBar::sliderSteps)));
    auto* zoomIn = child<QAbstractButton>("image-editor-zoom-in");
    auto* zoomOut = child<QAbstractButton>("image-editor-zoom-out");
    auto* fit = child<QAbstractButton>("image-editor-zoom-fit");
    ASSERT_TRUE(zoomIn && zoomOut && fit);
    zoomIn->click();
    settle();
    EXPECT_DOUBLE_EQ(viewModel().tool.zoom.get(), 1.2);
    EXPECT_EQ(bar->percentLabel()->text(), QStringLiteral("120%"));
    // Moves the document off centre first, so that the fit button has an offset to reset as well
    // as a zoom.
    viewModel().tool.canvasOffset = QSizeF(30, 30);
    fit->click();
    EXPECT_EQ(viewModel().tool.zoom.get(), 1);
    EXPECT_EQ(viewModel().tool.canvasOffset.get(), QSizeF(0, 0));
    // With NoFocus a control takes focus neither by click nor by Tab, so using the zoom bar leaves
    // the keyboard where it was.
    for (QWidget* control : std::initializer_list<QWidget*>{zoomIn, zoomOut, fit, slider})
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << control->objectName().toStdString();
}

TEST_F(CanvasViewTest, LongDocumentNamesAreShortenedInTheMiddle)
{
    // The 200 letters in the middle make the name too long for the bar, while both ends stay
    // recognisable for the checks below.
    const QString name = QStringLiteral("a-very-long-document-name-that-goes-on-") + QString(200, u'x')
                         + QStringLiteral("-and-ends-here.png");
    viewModel().document.modify([&](ImageEditorDocument& document) { document.sourceName = name; });
    settle();
    const QString shown = canvas.zoomBar()->shownDocumentName();
    EXPECT_LT(shown.size(), name.size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("a-very"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("here.png"))) << shown.toStdString();
}

TEST_F(CanvasViewTest, CropOptionsShowOnlyWhileACropIsPendingBetweenNameAndZoomControls)
{
    ImageEditorZoomBar* bar = canvas.zoomBar();
    auto* zoomOut = child<QAbstractButton>("image-editor-zoom-out");
    // Taken before the crop options appear, to show later that they neither push the zoom controls
    // aside nor leave them displaced after cancelling.
    const int zoomOutX = zoomOut->x();
    EXPECT_FALSE(bar->cropOptionsContainer()->isVisible());

    setState([](ImageEditorViewState& state) { state.pendingCropRect = QRectF(10, 20, 200, 100); });
    QWidget* options = bar->cropOptionsContainer();
    EXPECT_TRUE(options->isVisible());
    EXPECT_GT(options->x(), bar->documentNameLabel()->geometry().right());
    EXPECT_LT(options->geometry().right(), zoomOut->x());
    EXPECT_EQ(zoomOut->x(), zoomOutX) << "the zoom controls stay at the right edge";
    EXPECT_EQ(child<QLineEdit>("image-editor-crop-width")->text(), QStringLiteral("200"));

    child<QAbstractButton>("image-editor-crop-cancel")->click();
    settle();
    // Cancel has to drop the pending box itself; the options are hidden as a result of that.
    EXPECT_FALSE(editorView.state().pendingCropRect);
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(zoomOut->x(), zoomOutX);
}

// In a view too narrow for the crop fields and every zoom control, the
// slider gives way: the fields never overlap, and come back with the room.
TEST_F(CanvasViewTest, ANarrowViewKeepsTheCropFieldsWholeAndTheSliderGivesWay)
{
    ImageEditorZoomBar* bar = canvas.zoomBar();
    setState([](ImageEditorViewState& state) { state.pendingCropRect = QRectF(10, 20, 200, 100); });
    canvas.resize(820, canvas.height()); // the canvas of a 1280-point window
    settle();
    const char* fields[] = {"image-editor-crop-origin-x", "image-editor-crop-origin-y", "image-editor-crop-width",
                            "image-editor-crop-height"};
    // Starts as a null rectangle, which intersects nothing, so the first field passes and later
    // ones are compared with their predecessor.
    QRect last;
    for (const char* name : fields) {
        auto* field = child<QLineEdit>(name);
        ASSERT_NE(field, nullptr) << name;
        // Mapped into the bar's coordinates, because a field's own geometry is relative to its
        // direct parent and could not be compared with the bar's width.
        const QRect inBar(field->mapTo(bar, QPoint()), field->size());
        EXPECT_FALSE(inBar.intersects(last)) << name;
        EXPECT_LE(inBar.right(), bar->width()) << name;
        last = inBar;
    }
    EXPECT_FALSE(bar->slider()->isVisible());
    const QRect crop(bar->cropOptionsContainer()->mapTo(bar, QPoint()), bar->cropOptionsContainer()->size());
    EXPECT_LT(crop.right(), child<QAbstractButton>("image-editor-zoom-fit")->geometry().left());

    // Width alone brings the slider back; the crop is still pending at this point.
    canvas.resize(1000, canvas.height());
    settle();
    EXPECT_TRUE(bar->slider()->isVisible());
}

TEST_F(CanvasViewTest, ConfirmCropsAFlippedBoxToItsPartOnTheCanvas)
{
    // Dragged from the bottom right up past the canvas's top-left corner.
    setState([](ImageEditorViewState& state) { state.pendingCropRect = QRectF(250, 200, -300, -250); });
    // The box runs in x from 250 - 300 = -50 to 250 and in y from 200 - 250 = -50 to 200. Cut to
    // the 400 × 300 canvas it covers 0 to 250 and 0 to 200, so the fields show origin 0 and width
    // 250, not the raw negative size.
    EXPECT_EQ(child<QLineEdit>("image-editor-crop-origin-x")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>("image-editor-crop-width")->text(), QStringLiteral("250"));
    child<QAbstractButton>("image-editor-crop-confirm")->click();
    settle();
    // Confirming uses the same clipped box the fields showed: 250 × 200.
    EXPECT_EQ(viewModel().document.get().canvasSize, QSizeF(250, 200));
    EXPECT_FALSE(editorView.state().pendingCropRect);
    EXPECT_FALSE(canvas.zoomBar()->cropOptionsContainer()->isVisible());
}

TEST_F(CanvasViewTest, TypedCropValuesCommitOnReturnAndShowTheRepairedBox)
{
    setState([](ImageEditorViewState& state) { state.pendingCropRect = QRectF(100, 50, 200, 100); });
    auto* x = child<QLineEdit>("image-editor-crop-origin-x");
    x->setFocus();
    // Selecting the old text makes the typed characters replace it instead of joining the 100
    // already there.
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("-20"));
    QTest::keyClick(x, Qt::Key_Return);
    settle();
    // Asserted before the optional is dereferenced below. It also shows that an out-of-range entry
    // keeps the crop pending.
    ASSERT_TRUE(editorView.state().pendingCropRect);
    // The typed -20 lies left of the canvas and is brought back to 0, in the state as well as in
    // the field.
    EXPECT_EQ(editorView.state().pendingCropRect->x(), 0);
    EXPECT_EQ(x->text(), QStringLiteral("0"));
}

TEST_F(CanvasViewTest, ModifiedWheelZoomsAboutThePointerAndTheMiddleButtonPans)
{
    // Away from the view's centre at (500, 350) on purpose: a zoom about the centre would shift
    // the image point under this anchor and fail the comparison.
    const QPointF anchor(700, 400);
    const QPointF imageBefore = ImageEditorCanvasGeometry::imagePoint(anchor, canvas.displayedCanvasRect(), {400, 300});
    // Sends one wheel event at the anchor and returns whether it was accepted. The pixel delta is
    // left empty, so the handler has just the angle delta to go by; 120 is one notch of an
    // ordinary wheel.
    const auto wheel = [&](Qt::KeyboardModifiers modifiers, QPoint delta = QPoint(0, 120)) {
        QWheelEvent event(anchor, surface()->mapToGlobal(anchor), QPoint(), delta, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface(), &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(wheel(Qt::NoModifier));
    EXPECT_EQ(viewModel().tool.zoom.get(), 1) << "plain scrolling does not zoom";
    EXPECT_FALSE(wheel(Qt::ControlModifier, QPoint(120, 0))) << "a sideways scroll goes on";
    EXPECT_EQ(viewModel().tool.zoom.get(), 1);
    EXPECT_TRUE(wheel(Qt::ControlModifier));
    // One notch multiplies the zoom by exp(0.06), about 1.062. An exponential step means that a
    // notch back would undo it exactly, apart from rounding.
    EXPECT_NEAR(viewModel().tool.zoom.get(), std::exp(0.06), 1e-12);
    const QPointF imageAfter = ImageEditorCanvasGeometry::imagePoint(anchor, canvas.displayedCanvasRect(), {400, 300});
    // The image point under the pointer must be the same before and after, which is what zooming
    // about the pointer means.
    EXPECT_NEAR(imageAfter.x(), imageBefore.x(), 1e-9);
    EXPECT_NEAR(imageAfter.y(), imageBefore.y(), 1e-9);

    // The anchored zoom can already have changed the offset, so the pan is measured from this
    // value and not from zero.
    const QSizeF offset = viewModel().tool.canvasOffset.get();
    send(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {500, 300});
    EXPECT_TRUE(editorView.state().isCanvasPanGestureActive);
    send(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, {530, 290});
    send(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {530, 290});
    // The pointer went from (500, 300) to (530, 290), so the offset grows by exactly (30, -10):
    // the pan follows the pointer in view points, whatever the zoom.
    EXPECT_EQ(viewModel().tool.canvasOffset.get(), offset + QSizeF(30, -10));
    EXPECT_FALSE(editorView.state().isCanvasPanGestureActive);
}

TEST_F(CanvasViewTest, HoverTracksThePointerAndClearsWhenItLeaves)
{
    const QRectF rect = canvas.displayedCanvasRect();
    // A quarter across and halfway down the document, which is image point (100, 150) of 400 ×
    // 300.
    const QPointF inside = rect.topLeft() + QPointF(rect.width() / 4, rect.height() / 2);
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, inside, Qt::AltModifier);
    settle();
    EXPECT_TRUE(editorView.state().isPointerInsideCanvas);
    EXPECT_EQ(editorView.state().hoverViewPoint, inside);
    EXPECT_EQ(editorView.state().canvasModifierFlags, Qt::AltModifier);
    const QPointF image = ImageEditorCanvasGeometry::imagePoint(inside, rect, {400, 300});
    // The published point is rounded down to whole image pixels, while the hover point in the
    // state keeps the exact view position.
    EXPECT_EQ(viewModel().workspace.pointerCanvasPoint.get(), QPointF(std::floor(image.x()), std::floor(image.y())));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(surface(), &leave);
    settle();
    EXPECT_FALSE(editorView.state().isPointerInsideCanvas);
    // Leaving empties both optionals; a stale position would otherwise still read as a pointer
    // over the canvas.
    EXPECT_FALSE(editorView.state().hoverViewPoint);
    EXPECT_FALSE(viewModel().workspace.pointerCanvasPoint.get());
}

// The editor view outlives a canvas column it had: what the pointer left in
// it (hover, a pan under way) is cleared as the column goes, by the column
// while it is still whole.
TEST(CanvasViewTeardownTest, GoingAwayClearsWhatThePointerLeftInTheEditorView)
{
    test::ViewModelFixture fixture(QStringLiteral("canvas.png"), 400, 300, Qt::red);
    ImageEditorView editorView(fixture.viewModel, fixture.defaults());
    // Held by pointer so the test can end its life before the editor view's.
    auto canvas = std::make_unique<ImageEditorCanvasView>(editorView);
    // The zoom bar's height is added so that the surface itself keeps 700 points.
    canvas->resize(1000, 700 + ImageEditorZoomBar::height);
    canvas->show();
    test::settlePublishedChanges();
    QWidget* surface = canvas->surface();
    const QPointF at(500, 300);
    QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    // No release follows, so the pan is still under way when the canvas is destroyed.
    QMouseEvent press(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton,
                      Qt::NoModifier);
    QApplication::sendEvent(surface, &press);
    test::settlePublishedChanges();
    ASSERT_TRUE(editorView.state().isPointerInsideCanvas);
    ASSERT_TRUE(editorView.state().isCanvasPanGestureActive);

    // The checks come straight after, with no settle: the state must be cleared during
    // destruction, not by a change published later. The surface pointer is dangling from here on.
    canvas.reset();
    EXPECT_FALSE(editorView.state().isPointerInsideCanvas);
    EXPECT_FALSE(editorView.state().hoverViewPoint);
    EXPECT_FALSE(editorView.state().isCanvasPanGestureActive);
}

TEST_F(CanvasViewTest, DragsGoToTheCapturedToolOrTheCanvasGestureByTool)
{
    std::vector<ImageEditorCanvasToolDrag> began;
    std::vector<ImageEditorCanvasToolDrag> ended;
    // The hooks record the drags in the order they happen, so index 0 is the brush, 1 the move
    // tool and 2 the hand.
    canvas.inputHooks().toolDragBegan = [&](const ImageEditorCanvasToolDrag& drag) { began.push_back(drag); };
    canvas.inputHooks().toolDragEnded = [&](const ImageEditorCanvasToolDrag& drag) { ended.push_back(drag); };
    viewModel().document.modify([](ImageEditorDocument& document) { document.areRulersVisible = false; });
    settle();
    // The same press, move and release for the three tools; whatever differs between the recorded
    // drags comes from the selected tool.
    const auto drag = [&] {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {500, 350});
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {520, 360});
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {520, 360});
    };
    viewModel().tool.selectedTool = ImageEditorTool::brush;
    drag();
    viewModel().tool.selectedTool = ImageEditorTool::move;
    drag();
    // The hand tool's drags belong to the canvas drag gesture, which pans.
    viewModel().tool.selectedTool = ImageEditorTool::hand;
    drag();
    ASSERT_EQ(began.size(), 3u);
    // The brush captures the pointer for itself. The other two report none, yet their drags still
    // reach the hooks.
    EXPECT_EQ(began[0].captureKind, ImageEditorPrimaryToolPointerCaptureKind::primaryTool);
    EXPECT_EQ(began[1].captureKind, ImageEditorPrimaryToolPointerCaptureKind::none);
    EXPECT_EQ(began[2].captureKind, ImageEditorPrimaryToolPointerCaptureKind::none);
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[0].viewPoint, QPointF(520, 360));
}

TEST_F(CanvasViewTest, RulersFollowTheirOwnFlagAndMakeGuidesByDragging)
{
    auto* rulers = canvas.layerStack().find<ImageEditorRulersOverlay>();
    ASSERT_TRUE(rulers);
    viewModel().document.modify([](ImageEditorDocument& document) {
        // Extras off with rulers on separates the two flags, and gives the new guide below
        // something to switch on.
        document.areExtrasVisible = false;
        document.areRulersVisible = true;
    });
    settle();
    EXPECT_TRUE(rulers->isPresent(canvas.overlayContext())) << "extras do not hide the rulers";
    const QRectF rect = canvas.displayedCanvasRect();
    // Eleven points down from the view's top, inside the ruler band, at the x of the document's
    // centre.
    const QPointF onTopBand(rect.center().x(), 11);
    EXPECT_NE(frame().pixel(onTopBand.toPoint()), grey(0.11)) << "the band sits at the view's top edge";

    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, onTopBand);
    // Dragged out of the band onto the document; the pointer is still held while the next check
    // looks for the guide in progress.
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, rect.center());
    settle();
    ASSERT_TRUE(editorView.state().activeGuideDrag) << "the new guide follows the pointer";
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, rect.center());
    settle();
    const auto& guides = viewModel().document.get().guides;
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides.front().orientation, ImageEditorGuideOrientation::vertical) << "the top band places by x";
    // The drag ends at the document's centre, half of 400.
    EXPECT_EQ(guides.front().position, 200);
    EXPECT_TRUE(viewModel().document.get().areExtrasVisible) << "a new guide shows the extras";
    EXPECT_FALSE(editorView.state().activeGuideDrag);

    viewModel().document.modify([](ImageEditorDocument& document) { document.areRulersVisible = false; });
    settle();
    EXPECT_FALSE(rulers->isPresent(canvas.overlayContext()));
}

// The rulers are drawn once for a view, zoom and scroll and copied on the
// repaints between, looking as drawn in place.
TEST_F(CanvasViewTest, RulersAreDrawnOncePerZoomAndLookAsDrawnInPlace)
{
    auto* rulers = canvas.layerStack().find<ImageEditorRulersOverlay>();
    ASSERT_TRUE(rulers);
    (void)frame();
    // Counts are compared with this baseline, so it does not matter how many draws it took to show
    // the view.
    const int drawn = rulers->drawCount();
    (void)frame();
    (void)frame();
    EXPECT_EQ(rulers->drawCount(), drawn) << "copied, not drawn";
    // Kept as the bands, not as the view they stand in (four bytes a pixel).
    const QSizeF view = canvas.overlayContext().viewSize * surface()->devicePixelRatioF();
    // A quarter of a million pixels are not the measure here but the view: 1000 × 700 at ratio 1
    // takes 2,800,000 bytes, so the kept bands must stay below 1,400,000.
    EXPECT_LT(rulers->keptBytes(), qsizetype(view.width() * view.height() * 4 / 2));
    // Zoomed far out: the left band's numbers reach past the band.
    viewModel().tool.zoom = 0.05;
    settle();
    (void)frame();
    // One draw for the new zoom, and no more.
    EXPECT_EQ(rulers->drawCount(), drawn + 1);

    const ImageEditorCanvasOverlayContext context = canvas.overlayContext();
    // Paints on an opaque coloured ground, so that wrong alpha in a kept copy shows up as a wrong
    // colour. The font is the surface's own, because both ways of drawing must set the same
    // numbers.
    const auto over = [&](const std::function<void(QPainter&)>& paint) {
        QImage image(context.viewSize.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 90, 160));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setFont(context.surface.font());
        paint(painter);
        return image;
    };
    const QImage copied = over([&](QPainter& painter) { rulers->paint(painter, context); });
    const QImage inPlace =
        over([&](QPainter& painter) { drawRulers(painter, context.viewSize, context.canvasRect, context.canvasSize); });
    // The largest difference in one colour channel over the whole image. A kept copy is blended
    // twice, into its store and then onto the ground, so tiny rounding differences are allowed.
    int largest = 0;
    for (int y = 0; y < copied.height(); ++y)
        for (int x = 0; x < copied.width(); ++x) {
            const QRgb a = copied.pixel(x, y), b = inPlace.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(largest, 2) << "only the rounding of the blends apart";
    // Guards against two equally empty images: a point in the top band must differ from the
    // ground.
    EXPECT_NE(copied.pixel(context.viewSize.toSize().width() / 2, 10), QColor(40, 90, 160).rgb());
}

// A move of the canvas (a scroll, a crop) draws the rulers' numbers again,
// over their ground kept from before and from numbers laid out before:
// moved away and back, nothing is laid out again. Their laid-out glyphs
// land where drawn text lands.
TEST_F(CanvasViewTest, AMovedCanvasRedrawsOnlyTheRulersNumbers)
{
    auto* rulers = canvas.layerStack().find<ImageEditorRulersOverlay>();
    ASSERT_TRUE(rulers);
    (void)frame();
    const int grounds = rulers->groundDrawCount();
    const int drawn = rulers->drawCount();
    // Fractions of a point, so the numbers do not simply land on whole pixels.
    viewModel().tool.canvasOffset = QSizeF(37.5, 21.25);
    settle();
    (void)frame();
    // By now the numbers for both positions have been laid out once; going back and forth from
    // here must not raise the count.
    const std::int64_t laid = rulers->labelsLaidOut();
    viewModel().tool.canvasOffset = QSizeF(0, 0);
    settle();
    (void)frame();
    viewModel().tool.canvasOffset = QSizeF(37.5, 21.25);
    settle();
    (void)frame();
    // Three changes of offset, three draws of the rulers, while the ground count stays where it
    // was.
    EXPECT_EQ(rulers->drawCount(), drawn + 3);
    EXPECT_EQ(rulers->groundDrawCount(), grounds) << "the ground was drawn again";
    EXPECT_EQ(rulers->labelsLaidOut(), laid) << "numbers shown before were laid out again";

    const ImageEditorCanvasOverlayContext context = canvas.overlayContext();
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // New for each ratio, so the first use has to lay the numbers out and the second can take
        // them from here.
        RulerLabels labels;
        // With null the numbers are drawn as plain text; with a store they go through kept
        // layouts. The image is scaled by the ratio but painted in view points, so both ratios use
        // the same geometry.
        const auto numbers = [&](RulerLabels* kept) {
            QImage image((context.viewSize * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setFont(context.surface.font());
            drawRulerNumbers(painter, context.viewSize, context.canvasRect, context.canvasSize, kept);
            return image;
        };
        const QImage drawnText = numbers(nullptr);
        EXPECT_EQ(numbers(&labels), drawnText);
        // Shows that the layouts were really used, since equal images alone would not tell.
        EXPECT_GT(labels.laidCount, 0);
        EXPECT_EQ(numbers(&labels), drawnText) << "from the kept layouts";
    }
}

TEST_F(CanvasViewTest, GuideHandlesMoveUnlockedGuidesOnly)
{
    viewModel().document.modify([](ImageEditorDocument& document) {
        document.areRulersVisible = false;
        document.guides = {{QUuid::createUuid(), ImageEditorGuideOrientation::vertical, 100}};
    });
    settle();
    const QRectF rect = canvas.displayedCanvasRect();
    // Image x to view x: the displayed rect's width stands for 400 image pixels, so x = 100 lies a
    // quarter of the way along.
    const auto viewX = [&](double imageX) { return rect.left() + imageX * rect.width() / 400; };
    // Grabs at image x 100, one point beside the line, so the handle must be wider than the line.
    // It fits as long as the guide is still at 100, which holds for both calls because the locked
    // drag moves nothing.
    const auto dragGuide = [&](double toImageX) {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {viewX(100) + 1, rect.center().y()});
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {viewX(toImageX), rect.center().y()});
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {viewX(toImageX), rect.center().y()});
        settle();
    };
    viewModel().document.modify([](ImageEditorDocument& document) { document.areGuidesLocked = true; });
    settle();
    dragGuide(250);
    EXPECT_EQ(viewModel().document.get().guides.front().position, 100) << "locked";
    viewModel().document.modify([](ImageEditorDocument& document) { document.areGuidesLocked = false; });
    settle();
    dragGuide(250);
    EXPECT_EQ(viewModel().document.get().guides.front().position, 250);
    viewModel().undo();
    // A single undo goes from 250 back to 100, so the whole drag is one undo step.
    EXPECT_EQ(viewModel().document.get().guides.front().position, 100);
}

TEST_F(CanvasViewTest, AccessibilityValueFollowsZoomAndTheEffectiveTool)
{
    viewModel().tool.zoom = 0.5;
    viewModel().tool.selectedTool = ImageEditorTool::brush;
    // The eraser end of a stylus comes near the tablet.
    const QPointingDevice stylus(QStringLiteral("stylus"), 1, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Eraser, QInputDevice::Capability::Position, 1, 1);
    // Sent to the application object and not to the surface, as Qt delivers tablet proximity
    // events there.
    QTabletEvent near(QEvent::TabletEnterProximity, &stylus, QPointF(), QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                      Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(qApp, &near);
    settle();
    EXPECT_EQ(editorView.state().stylusProximity, ImageEditorStylusProximity::eraser);
    const QString value = surface()->accessibleDescription();
    EXPECT_TRUE(value.contains(QStringLiteral("400"))) << value.toStdString();
    EXPECT_TRUE(value.contains(QStringLiteral("50"))) << value.toStdString();
    // The brush is still the selected tool; the description names the eraser because it follows
    // the effective tool.
    EXPECT_TRUE(value.contains(title(ImageEditorTool::eraser))) << "the stylus eraser end wins";
    EXPECT_EQ(canvas.effectiveTool(), ImageEditorTool::eraser);
    EXPECT_EQ(surface()->objectName(), QStringLiteral("image-editor-canvas"));
}

TEST_F(CanvasViewTest, LayersShowOnlyUnderTheirConditions)
{
    auto* grid = canvas.layerStack().find<ImageEditorCanvasGridLayer>();
    auto* handles = canvas.layerStack().find<ImageEditorCanvasGuideHandlesLayer>();
    auto* patch = canvas.layerStack().find<ImageEditorCanvasPatchPreviewLayer>();
    ASSERT_TRUE(grid && handles && patch);
    // One row sets the document flags and the tool, and says which of the three layers must then
    // be present.
    struct Case {
        const char* name;
        bool extras, grid, locked;
        ImageEditorTool tool;
        bool showsGrid, showsHandles, showsPatch;
    };
    // The grid needs both its own flag and the extras. The guide handles go away when extras are
    // off or guides are locked. The patch preview is expected with the patch tool alone.
    const Case cases[] = {
        {"grid on, extras on", true, true, false, ImageEditorTool::move, true, true, false},
        {"grid on, extras off", false, true, false, ImageEditorTool::move, false, false, false},
        {"guides locked", true, false, true, ImageEditorTool::move, false, false, false},
        {"patch tool", true, false, false, ImageEditorTool::patchTool, false, true, true},
    };
    for (const Case& c : cases) {
        viewModel().document.modify([&](ImageEditorDocument& document) {
            document.areExtrasVisible = c.extras;
            document.isGridVisible = c.grid;
            document.areGuidesLocked = c.locked;
        });
        viewModel().tool.selectedTool = c.tool;
        settle();
        // A tool change ends the last tool's previews.
        setState(
            [](ImageEditorViewState& state) { state.patchPreviewImage = PlatformImage(QImage(4, 4, workingFormat)); });
        // Taken anew for each row, after the changes have settled, since presence is decided from
        // the context.
        const ImageEditorCanvasOverlayContext context = canvas.overlayContext();
        EXPECT_EQ(grid->isPresent(context), c.showsGrid) << c.name;
        EXPECT_EQ(handles->isPresent(context), c.showsHandles) << c.name;
        EXPECT_EQ(patch->isPresent(context), c.showsPatch) << c.name;
    }
}

TEST_F(CanvasViewTest, MoveToolClicksSelectSlicesAndHotspots)
{
    ImageEditorSlice slice;
    slice.frame = QRectF(0, 0, 200, 150);
    ImageEditorHotspot hotspot;
    // Lies wholly inside the slice, from 50 to 90 in both directions: (70, 70) hits both, (150,
    // 100) just the slice.
    hotspot.frame = QRectF(50, 50, 40, 40);
    viewModel().document.modify([&](ImageEditorDocument& document) {
        document.areRulersVisible = false;
        document.slices = {slice};
        document.hotspots = {hotspot};
    });
    settle();
    const QRectF rect = canvas.displayedCanvasRect();
    // Takes image coordinates and presses and releases at one view point, with no move between, so
    // it counts as a click and not as a drag.
    const auto click = [&](QPointF image) {
        const QPointF at = ImageEditorCanvasGeometry::viewPoint(image, rect, {400, 300});
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        settle();
    };
    click({70, 70});
    EXPECT_EQ(viewModel().workspace.selectedHotspotID.get(), hotspot.id) << "the hotspot lies above the slice";
    click({150, 100});
    // A slice is selected as the export target, with no hotspot selected.
    EXPECT_FALSE(viewModel().workspace.selectedHotspotID.get());
    EXPECT_EQ(viewModel().documentLevel.exportSettings.get().sliceID, slice.id);
    // Starts the brush click from an empty selection; the same point selected the hotspot under
    // the move tool.
    viewModel().workspace.selectedHotspotID = std::nullopt;
    viewModel().tool.selectedTool = ImageEditorTool::brush;
    settle();
    click({70, 70});
    EXPECT_FALSE(viewModel().workspace.selectedHotspotID.get()) << "only the move tool selects them";
}

TEST_F(CanvasViewTest, TurningTheSamplingRingOffRemovesItAtOnce)
{
    // Puts a ring into the state directly, without an eyedropper gesture, so that the setting
    // alone can be what removes it.
    setState([](ImageEditorViewState& state) {
        state.eyedropperSamplingRing = ImageEditorEyedropperSamplingRingState{
            RGBAColor::white(), RGBAColor::black(), QPointF(10, 10), ImageEditorColorSampleTarget::foreground};
    });
    // No pointer event follows: the change of the setting must clear the ring by itself.
    viewModel().colors.eyedropperShowsSamplingRing = false;
    settle();
    EXPECT_FALSE(editorView.state().eyedropperSamplingRing);
}

} // namespace
} // namespace nilt
