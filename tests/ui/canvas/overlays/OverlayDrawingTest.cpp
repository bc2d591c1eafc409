// The grid, guides, spacing labels and rulers as the canvas draws them, and
// guide creation and moves through pointer events on a live canvas.
#include "support/CanvasViewHarness.h"

#include "canvas/ImageEditorRulerGeometry.h"
#include "canvas/ImageEditorSpacingGuideLabelLayout.h"
#include "canvas/ImageEditorToolPreviewOverlayContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"
#include "ui/canvas/ImageEditorCanvasBaseLayers.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using Orientation = ImageEditorGuideOrientation;

// A 400 × 300 document in the harness's 1000 × 700 view: shown at about
// 1.73 points per pixel from (154.7, 91).
class OverlayCanvasTest : public ::testing::Test {
protected:
    // The colour fills the whole document, so a derived fixture can choose a background its pixel
    // checks stand out against. Black by default: grid lines, guides and ticks are found by being
    // brighter than it.
    explicit OverlayCanvasTest(QColor color = Qt::black) : fixture(QStringLiteral("overlays.png"), 400, 300, color)
    {
        // Runs once every member is built. With the rulers off, the band and its ticks add no
        // pixels and take no presses; the two ruler tests switch them back on themselves.
        edit([](ImageEditorDocument& d) { d.areRulersVisible = false; });
    }

    ImageEditorViewModel& vm() { return fixture.model(); }
    // Applies the change and lets its notifications run out, so that geometry read on the next
    // line already belongs to the changed document.
    void edit(const std::function<void(ImageEditorDocument&)>& change)
    {
        fixture.editDocument(change);
        test::settlePublishedChanges();
    }
    QRectF rect() { return canvas.displayedCanvasRect(); }
    // Asks for the overlay context on each call, so a point worked out before a zoom is stale
    // afterwards and has to be mapped again.
    QPointF viewPoint(QPointF imagePoint) { return canvas.overlayContext().viewPoint(imagePoint); }

    // The canvas drawn the way its surface paints it.
    QImage render()
    {
        // Some tests write the zoom, the live edit state or the view state directly, without going
        // through edit(), so their changes are settled here before painting.
        test::settlePublishedChanges();
        // One image pixel per view point, which lets the tests use mapped view coordinates
        // directly as pixel positions.
        QImage image(canvas.viewSize().toSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without the fill, comparing two renders could fail
        // on leftovers.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        canvas.renderCanvas(painter);
        painter.end();
        return image;
    }
    // The brightest grey across a few pixels around a thin line at view x.
    static int brightestAcross(const QImage& image, double x, int y)
    {
        // Antialiasing spreads a line at a fractional x over neighbouring columns, so three are
        // read and the best one wins. Image x 128 maps to about 375.7, which reads columns 374 to
        // 376. The caller must keep x a pixel or more inside the image.
        int best = 0;
        for (int dx = -1; dx <= 1; ++dx)
            best = std::max(best, qGray(image.pixel(int(std::floor(x)) + dx, y)));
        return best;
    }
    // Whether any pixel of a short run along a dashed line at view x
    // leans to `channel` over the others (the dashes leave gaps).
    static bool dashedLineShows(const QImage& image, double x, int fromY, int toY, bool (*leans)(QRgb))
    {
        // Both end rows are included. The run has to be longer than a gap between dashes, or a
        // line that is there could be missed.
        for (int y = fromY; y <= toY; ++y)
            for (int dx = -1; dx <= 1; ++dx)
                if (leans(image.pixel(int(std::floor(x)) + dx, y)))
                    return true;
        return false;
    }
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        // Qt reports no single button for a move, only the held ones. `buttons` is the state after
        // the event, which is why a press passes the left button and a release passes none.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, harness.surface()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(harness.surface(), &event);
        // Settles after each event, so the next event and the next expectation meet the state this
        // one left behind.
        test::settlePublishedChanges();
    }
    void drag(QPointF from, QPointF to)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // A stop halfway makes the drag arrive as several moves, as a real pointer's would, rather
        // than as one jump to the end.
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    std::size_t historyCount() { return vm().document.get().history.size(); }

    // The declaration order matters: the harness is built from the fixture, and the two references
    // below are bound to members of the harness, so both must come after it.
    test::ViewModelFixture fixture;
    test::CanvasViewHarness harness{fixture, test::CanvasViewHarness::TransformControls::hidden};
    ImageEditorView& editorView = harness.editorView;
    ImageEditorCanvasView& canvas = harness.canvas;
};

// Compares channels instead of exact colours, because antialiasing and blending shift the values.
// Greys and white have equal channels and never pass, so grid lines or a plain background can't be
// taken for a guide.
bool isCyan(QRgb p) { return qBlue(p) > qRed(p) + 60 && qGreen(p) > qRed(p) + 40; }
bool isYellow(QRgb p) { return qRed(p) > qBlue(p) + 80 && qGreen(p) > qBlue(p) + 60; }

TEST_F(OverlayCanvasTest, GridMajorLinesAreBrighterThanMinorOnesAndNeedExtras)
{
    edit([](ImageEditorDocument& d) {
        d.isGridVisible = true;
        d.gridSpacing = 32;
    });
    // Row 150 lies between the horizontal lines at 128 and 160, about 17 points from the nearer
    // one, so only vertical lines can brighten the samples.
    const int y = int(viewPoint({0, 150}).y());
    QImage image = render();
    const int major = brightestAcross(image, viewPoint({128, 0}).x(), y); // line 4
    const int minor = brightestAcross(image, viewPoint({32, 0}).x(), y); // line 1
    // Image x 48 is midway between the lines at 32 and 64: the plain cell that both kinds of line
    // are measured against.
    const int cell = qGray(image.pixel(viewPoint({48, 0}).toPoint().x(), y));
    EXPECT_GT(major, minor + 10);
    EXPECT_GT(minor, cell + 5);
    // The last column wholly inside the canvas. The right edge is at about 845.3, so 844.8 is
    // floored to 844.
    const QPoint insideRightEdge(int(std::floor(rect().right() - 0.5)), y);
    const int edgeWithGrid = qGray(image.pixel(insideRightEdge));

    edit([](ImageEditorDocument& d) { d.areExtrasVisible = false; });
    image = render();
    // The column that held the major line must now equal the plain cell exactly, which leaves no
    // room even for a faint line.
    EXPECT_EQ(brightestAcross(image, viewPoint({128, 0}).x(), y), cell) << "no grid without extras";
    // The last line lies on the right edge (400 is not a multiple of 32).
    EXPECT_GT(edgeWithGrid, qGray(image.pixel(insideRightEdge)));
}

TEST_F(OverlayCanvasTest, GridPictureIsMadeAgainOnlyWhenTheGridOrTheZoomChanges)
{
    edit([](ImageEditorDocument& d) {
        d.isGridVisible = true;
        d.gridSpacing = 32;
    });
    // The layer counts the grid pictures it has made. Pixels alone could not show whether a
    // picture was reused or drawn afresh with the same result.
    const auto* grid = canvas.layerStack().find<ImageEditorCanvasGridLayer>();
    ASSERT_NE(grid, nullptr);
    const int y = int(viewPoint({0, 150}).y());
    const QImage first = render();
    const QImage again = render();
    EXPECT_EQ(grid->picturesMade(), 1);
    EXPECT_EQ(again, first);

    // Halving the spacing puts a line at 48, three steps of 16, where the first render had the
    // middle of a cell.
    edit([](ImageEditorDocument& d) { d.gridSpacing = 16; });
    const QImage finer = render();
    EXPECT_EQ(grid->picturesMade(), 2);
    EXPECT_GT(brightestAcross(finer, viewPoint({48, 0}).x(), y),
              qGray(first.pixel(viewPoint({48, 0}).toPoint().x(), y)))
        << "a line where a cell was";

    vm().tool.zoom = 2;
    const QImage zoomed = render();
    EXPECT_EQ(grid->picturesMade(), 3);
    // The row is mapped again because the zoom moved image row 150 to another place in the view.
    const int zoomedY = int(viewPoint({0, 150}).y());
    EXPECT_GT(brightestAcross(zoomed, viewPoint({128, 0}).x(), zoomedY),
              qGray(zoomed.pixel(viewPoint({136, 0}).toPoint().x(), zoomedY)) + 10)
        << "the major line moved with the zoom";
}

// On a screen of two device pixels a point the grid's lines fall where the
// view puts them, in device pixels.
TEST_F(OverlayCanvasTest, GridLinesLandOnTheirDevicePixelsOnASharperScreen)
{
    edit([](ImageEditorDocument& d) {
        d.isGridVisible = true;
        d.gridSpacing = 32;
    });
    test::settlePublishedChanges();
    // Painted by hand because render() works at one pixel a point. Twice the size with a ratio of
    // 2 keeps the painter's coordinates in view points while each point covers two pixels.
    QImage image(canvas.viewSize().toSize() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    canvas.renderCanvas(painter);
    painter.end();
    // QImage::pixel counts device pixels whatever the ratio, so view coordinates are doubled
    // before they are used to read the image.
    const int y = int(2 * viewPoint({0, 150}).y());
    for (const double canvasX : {128.0, 256.0}) {
        const double x = 2 * viewPoint({canvasX, 0}).x();
        // Looks four device pixels to either side for the brightest column, so a misplaced line is
        // found and its distance measured, not just reported as absent.
        int brightest = int(x) - 4;
        for (int column = int(x) - 4; column <= int(x) + 4; ++column)
            if (qGray(image.pixel(column, y)) > qGray(image.pixel(brightest, y)))
                brightest = column;
        // The half turns a column index into the centre of that column. A line one whole point off
        // would be two device pixels away and fail.
        EXPECT_NEAR(brightest + 0.5, x, 1.0) << "major line at " << canvasX;
        EXPECT_GT(qGray(image.pixel(brightest, y)), qGray(image.pixel(int(x) + 12, y)) + 10) << canvasX;
    }
}

TEST_F(OverlayCanvasTest, GuidesSpanTheCanvasAndTheDraggedGuideShowsWhenGuidesAreHidden)
{
    edit([](ImageEditorDocument& d) { d.guides = {{QUuid::createUuid(), Orientation::vertical, 100}}; });
    const double x = viewPoint({100, 0}).x();
    // The canvas starts at about row 91, so the runs below cover rows 111 to 131 on the canvas and
    // 51 to 86 above it.
    const int top = int(rect().top());
    QImage image = render();
    EXPECT_TRUE(dashedLineShows(image, x, top + 20, top + 40, isCyan));
    EXPECT_FALSE(dashedLineShows(image, x, top - 40, top - 5, isCyan)) << "lines span the canvas only";

    edit([](ImageEditorDocument& d) { d.areGuidesVisible = false; });
    // Sets the drag directly in the view state, without a pointer. It sits at 200, away from the
    // stored guide at 100, and in its own colour, so each can be looked for separately.
    editorView.updateState([](ImageEditorViewState& s) {
        s.activeGuideDrag = ImageEditorGuideDrag{Orientation::vertical, 200};
    });
    image = render();
    EXPECT_FALSE(dashedLineShows(image, x, top + 20, top + 40, isCyan));
    EXPECT_TRUE(dashedLineShows(image, viewPoint({200, 0}).x(), top + 20, top + 40, isYellow));
}

// Uses a white document, since the label is recognised by its dark fill, which would be lost on
// black.
class SpacingLabelTest : public OverlayCanvasTest {
protected:
    SpacingLabelTest() : OverlayCanvasTest(Qt::white) {}
};

TEST_F(SpacingLabelTest, TheLabelSitsBesideTheMeasureAndInsideTheCanvas)
{
    namespace Label = ImageEditorSpacingGuideLabelLayout;
    // Both measures run from y 50 to y 150, which gives the text 100. The first has room beside
    // it; the second is one pixel from the right edge.
    const ImageEditorSpacingGuide middle{Orientation::vertical, {50, 50}, {50, 150}};
    const ImageEditorSpacingGuide edge{Orientation::vertical, {399, 50}, {399, 150}};
    vm().liveEdit.activeSpacingGuides = std::vector{middle, edge};
    const QImage image = render();
    const QString text = QStringLiteral("100");
    // The expected box comes from the same layout functions the label stands on, so the pixel
    // reads check that the drawing agrees with the layout, and the distances below check the
    // layout itself.
    const QRectF box = Label::box(
        text, Label::center(text, Orientation::vertical, viewPoint(middle.start), viewPoint(middle.end), rect()));
    EXPECT_NEAR(box.center().x(), viewPoint({50, 0}).x() + 12, 1e-9);
    // Inside the box, clear of the text, the dark fill shows on white.
    EXPECT_LT(qGray(image.pixel((box.topLeft() + QPointF(2.5, 3.5)).toPoint())), 90);
    // Image x 399 is at about 843.6 in the view. Twelve points further would centre the label at
    // 855.6, past the canvas edge at 845.3, so it has to be moved inwards.
    const QRectF edgeBox = Label::box(
        text, Label::center(text, Orientation::vertical, viewPoint(edge.start), viewPoint(edge.end), rect()));
    EXPECT_NEAR(edgeBox.right(), rect().right(), 1e-9) << "pulled back onto the canvas";
    EXPECT_LT(qGray(image.pixel((edgeBox.topRight() + QPointF(-2.5, 3.5)).toPoint())), 90);
}

TEST_F(OverlayCanvasTest, RulersSitAtTheViewsEdgesWithTicksAtTheStep)
{
    edit([](ImageEditorDocument& d) { d.areRulersVisible = true; });
    const QImage image = render();
    const QRectF r = rect();
    // 1.73 points per pixel: the step is 50.
    const QPointF between(viewPoint({75, 0}).x(), 2);
    const int band = qGray(image.pixel(between.toPoint()));
    // Grey 0.29 is about 74 of 255, and the backdrop is 28: 0.94 × 74 + 0.06 × 28 comes to about
    // 71.
    EXPECT_NEAR(band, 71, 4) << "grey 0.29 at 94 % over the backdrop";
    // Row 19 is deep enough in the band to cross a tick. Image x 100 is a multiple of the step; 75
    // on the next line is halfway between two.
    EXPECT_GT(brightestAcross(image, viewPoint({100, 0}).x(), 19), band + 60) << "a tick";
    EXPECT_LT(brightestAcross(image, viewPoint({75, 0}).x(), 19), band + 10) << "no tick";
    // The band runs the view's whole width, ticking on past the canvas.
    EXPECT_NEAR(qGray(image.pixel(QPoint(int(r.left() - 60), 2))), band, 4) << "the band beyond the canvas";
    EXPECT_GT(brightestAcross(image, viewPoint({-50, 0}).x(), 19), band + 60) << "a tick left of the canvas";
    EXPECT_EQ(qGray(image.pixel(QPoint(int(r.left() - 60), int(r.top() - 11)))), qGray(qRgb(28, 28, 28)))
        << "the backdrop under the band";
}

TEST_F(OverlayCanvasTest, DraggingOutOfARulerAddsAGuideWhereItIsReleasedOnTheCanvas)
{
    edit([](ImageEditorDocument& d) { d.areRulersVisible = true; });
    namespace Ruler = ImageEditorRulerGeometry;
    const QPointF onTop(rect().center().x(), 11);
    const QPointF onLeft(11, rect().center().y());
    // Counted before the first press, so that the check after the release shows the whole drag
    // made one entry.
    const std::size_t entries = historyCount();

    send(QEvent::MouseButtonPress, onTop, Qt::LeftButton);
    // Pointer events arrive on whole points, a little over half a pixel here.
    send(QEvent::MouseMove, viewPoint({38.1, 120}), Qt::LeftButton);
    // Must be an ASSERT, since the next line dereferences the optional. A drag from the top ruler
    // makes a vertical guide, and its position is a whole document pixel.
    ASSERT_TRUE(editorView.state().activeGuideDrag);
    EXPECT_EQ(*editorView.state().activeGuideDrag, (ImageEditorGuideDrag{Orientation::vertical, 38}));
    send(QEvent::MouseButtonRelease, viewPoint({38.1, 120}), Qt::NoButton);
    EXPECT_FALSE(editorView.state().activeGuideDrag);
    ASSERT_EQ(vm().document.get().guides.size(), 1u);
    EXPECT_EQ(vm().document.get().guides[0].orientation, Orientation::vertical);
    EXPECT_EQ(vm().document.get().guides[0].position, 38);
    EXPECT_EQ(historyCount(), entries + 1);

    // Released back on the band, or beside the canvas: nothing.
    drag(onTop, onTop + QPointF(30, 0));
    // This ends about 115 points from the left of the view: off the band, but still 40 short of
    // the canvas.
    drag(onLeft, QPointF(rect().left() - 40, rect().center().y()));
    EXPECT_EQ(vm().document.get().guides.size(), 1u);
    EXPECT_FALSE(editorView.state().activeGuideDrag);

    drag(onLeft, viewPoint({200, 250}));
    ASSERT_EQ(vm().document.get().guides.size(), 2u);
    // The left ruler gives a horizontal guide, placed by the pointer's y. New guides go to the end
    // of the list, so index 1 is this one.
    EXPECT_EQ(vm().document.get().guides[1].orientation, Orientation::horizontal);
    EXPECT_EQ(vm().document.get().guides[1].position, 250);

    vm().undo();
    EXPECT_EQ(vm().document.get().guides.size(), 1u) << "each new guide is one undo step";
}

TEST_F(OverlayCanvasTest, AGuideHandleMovesItsGuideLiveAndPinsItToTheCanvas)
{
    const QUuid id = QUuid::createUuid();
    edit([&](ImageEditorDocument& d) { d.guides = {{id, Orientation::vertical, 100}}; });
    // Reads the document again on each call, so it shows live moves and undo. The list must not be
    // empty.
    const auto position = [&] { return vm().document.get().guides.front().position; };
    const std::size_t entries = historyCount();
    const QPointF onGuide = viewPoint({100, 150});

    send(QEvent::MouseButtonPress, onGuide + QPointF(4, 0), Qt::LeftButton); // inside the 12-point strip
    // The position comes from the pointer itself, not from the grab offset: carrying the 4 points
    // along, about 2.3 pixels, would give 248. The y of 40 plays no part for a vertical guide.
    send(QEvent::MouseMove, viewPoint({250.2, 40}), Qt::LeftButton);
    EXPECT_EQ(position(), 250) << "the guide follows the pointer while the drag lasts";
    EXPECT_EQ(*editorView.state().activeGuideDrag, (ImageEditorGuideDrag{Orientation::vertical, 250}));
    // View x 990 is about image x 484, well past the width of 400, so the position is clamped.
    send(QEvent::MouseMove, QPointF(990, 300), Qt::LeftButton); // far right of the canvas
    send(QEvent::MouseButtonRelease, QPointF(990, 300), Qt::NoButton);
    EXPECT_EQ(position(), 400) << "pinned to the canvas edge";
    EXPECT_FALSE(editorView.state().activeGuideDrag);
    // Two moves and a release make a single entry, and undoing it goes back to 100, not to the 250
    // passed on the way.
    EXPECT_EQ(historyCount(), entries + 1);
    vm().undo();
    EXPECT_EQ(position(), 100);

    // A click that leaves the guide where it is records nothing.
    const std::size_t before = historyCount();
    send(QEvent::MouseButtonPress, onGuide, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, onGuide, Qt::NoButton);
    EXPECT_EQ(position(), 100);
    EXPECT_EQ(historyCount(), before);

    // Locked guides have no handles: the press goes to the tool instead.
    edit([](ImageEditorDocument& d) { d.areGuidesLocked = true; });
    drag(onGuide, viewPoint({300, 150}));
    EXPECT_EQ(position(), 100);
}

TEST_F(OverlayCanvasTest, APatchDragLineCarriesTheSelectionOutlineMovedByTheDragInDocumentPixels)
{
    // A state of its own, passed in directly, so no pointer events or live drag are needed. The
    // drag is 10 document pixels to the right.
    ImageEditorViewState state;
    state.dragStart = QPointF(100, 100);
    state.dragEnd = QPointF(110, 100);
    const auto contours = [&](ImageEditorTool tool) {
        const auto content = ImageEditorToolPreviewOverlayGeometry::content(vm(), state, tool, rect(), Qt::NoModifier);
        // A tool with no drag line gives an empty list, so the callers can compare contours
        // without checking the optional.
        return content.dragLine ? content.dragLine->shiftedSelectionContours : std::vector<std::vector<QPointF>>{};
    };
    EXPECT_TRUE(contours(ImageEditorTool::patchTool).empty()) << "no selection: the drag line alone";

    // One open run of three points and one lone point, to show that contours are neither closed
    // nor dropped on the way.
    vm().selectionSettings.selectionEdgeGeometry =
        ImageEditorSelectionEdgeGeometry{{{{50, 50}, {90, 50}, {90, 80}}, {{7, 7}}}};
    const auto shifted = contours(ImageEditorTool::patchTool);
    ASSERT_EQ(shifted.size(), 2u);
    ASSERT_EQ(shifted[0].size(), 3u) << "left open, as it arrived";
    const std::vector<QPointF> original{{50, 50}, {90, 50}, {90, 80}};
    for (std::size_t i = 0; i < original.size(); ++i) {
        // The offset is added before mapping to the view, so 10 document pixels become about 17.3
        // points. Adding 10 after the mapping would fail here.
        const QPointF expected = viewPoint(original[i] + QPointF(10, 0));
        EXPECT_NEAR(shifted[0][i].x(), expected.x(), 1e-9) << i;
        EXPECT_NEAR(shifted[0][i].y(), expected.y(), 1e-9) << i;
    }
    EXPECT_EQ(shifted[1].size(), 1u) << "a single point adds no segment but keeps its place";
    // The same drag and selection are still in place, so only the tool makes the difference.
    EXPECT_TRUE(contours(ImageEditorTool::gradient).empty()) << "the gradient line has no outline";
}

} // namespace
} // namespace nilt
