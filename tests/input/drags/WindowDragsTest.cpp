// Canvas drags through a whole editor window, as a user makes them: the
// surface gets the mouse and keys, the document shows the result.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSlice.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace nilt {
namespace {

using test::settle;

// Drives a mounted editor window with mouse and key events and reads the outcome from the view
// model's document, its undo stack and the view's gesture state. Points given to drag() and
// click() are document pixels, while send() takes view points, which at() maps from document
// pixels. A test typically adds a layer, picks a tool, records the undo count, drags, and then
// compares the result with that baseline. use() and addLayer() settle the event loop before they
// return, so the next press meets the new state.
class WindowDrags : public ::testing::Test, public test::EditorViewFixture {
protected:
    // The right dock narrows the canvas as it mounts; points are mapped
    // through the canvas rect after that.
    WindowDrags() { open(Properties::asTheyStart); }

    // Returns a copy, so a document kept from before a drag stays as it was and can be compared
    // later. A reference into the result must not outlive the statement that makes the call.
    ImageEditorDocument document() const { return viewModel->document.get(); }

    // View points per document pixel.
    double scale() const { return canvas().displayedCanvasRect().width() / document().canvasSize.width(); }

    void use(ImageEditorTool tool)
    {
        viewModel->tool.selectedTool = tool;
        settle();
    }
    // A click is a drag with no further points.
    void click(QPointF point, Qt::KeyboardModifiers modifiers = {}) { drag(point, {}, modifiers); }

    // The in-canvas text editor, once the canvas has drawn the open edit.
    QPlainTextEdit* textField() const
    {
        surface()->repaint();
        settle();
        // Null when no editor widget exists, so callers assert on the result before typing into
        // it.
        return surface()->findChild<QPlainTextEdit*>(QStringLiteral("image-editor-canvas-text-editor"));
    }

    // Puts a solid red layer into the document and makes it the sole selection. It assigns the
    // whole document directly instead of going through a tool, and the tests that count undo steps
    // take their baseline after calling it.
    QUuid addLayer(const QRectF& frame)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Red"), frame.size());
        // The image has the frame's size, so one image pixel covers one document pixel. The pixel
        // checks on a moved layer depend on that.
        layer.image = test::ViewModelFixture::image(int(frame.width()), int(frame.height()), Qt::red);
        layer.frame = frame;
        ImageEditorDocument changed = document();
        changed.layers.push_back(layer);
        // The single selected ID and the set of selected IDs are separate fields and have to
        // agree.
        changed.selectedLayerID = layer.id;
        changed.selectedLayerIDs = {layer.id};
        viewModel->document = std::move(changed);
        settle();
        return layer.id;
    }
    QRectF frameOf(const QUuid& id) const
    {
        // Binding the loop to a member of the temporary document keeps that whole copy alive until
        // the loop ends.
        for (const ImageEditorLayer& layer : document().layers) {
            if (layer.id == id)
                return layer.frame;
        }
        // An unknown ID gives a null rect, which makes the callers' frame checks fail instead of
        // crashing.
        return {};
    }
    // The canvas's gesture fields are back at rest after a release.
    void expectGestureAtRest() const
    {
        const ImageEditorViewState& state = view->state();
        // One leftover field of these five is enough to fail. A stale one would mean that the
        // gesture outlived its release.
        EXPECT_FALSE(state.dragStart || state.dragEnd || state.isObjectMoveGestureActive
                     || state.pendingPenCreationAction || state.objectSelectionBoxDrag);
        EXPECT_TRUE(state.dragPoints.empty() && state.brushStrokeSamples.empty());
        // The capture flag belongs to the view model, not the view state, so it is checked
        // separately.
        EXPECT_FALSE(viewModel->canvasPointerCaptureState->isCanvasDragActive);
    }
};

TEST_F(WindowDrags, AMarqueeDragMakesOneSelectionStepThatUndoRemoves)
{
    use(ImageEditorTool::marquee);
    // Undo counts are compared with a baseline, so whatever the fixture already recorded does not
    // matter.
    const std::size_t steps = viewModel->undoStack.size();
    drag({50, 40}, {{90, 70}, {150, 120}});
    ASSERT_TRUE(document().selection);
    const QSizeF size = document().canvasSize;
    // The marquee runs from x 50 to 150, so 100 is inside and 160 outside.
    EXPECT_TRUE(document().selection->contains({100, 80}, size));
    EXPECT_FALSE(document().selection->contains({160, 80}, size));
    EXPECT_EQ(viewModel->undoStack.size(), steps + 1);
    expectGestureAtRest();

    // A plain drag that starts inside moves the selection instead.
    drag({100, 80}, {{120, 80}});
    // Moved right by 20, the selection spans about 70 to 170: 165 has come inside and 60 has
    // dropped out.
    EXPECT_TRUE(document().selection->contains({165, 80}, size));
    EXPECT_FALSE(document().selection->contains({60, 80}, size));
    EXPECT_EQ(viewModel->undoStack.size(), steps + 2);
    // One undo takes back the move and the other the marquee itself.
    viewModel->undo();
    viewModel->undo();
    EXPECT_FALSE(document().selection);
}

TEST_F(WindowDrags, TheMoveToolMovesTheLayerUnderThePressAsOneStepAndShiftLocksTheAxis)
{
    const QUuid id = addLayer({100, 100, 60, 40});
    use(ImageEditorTool::move);
    const std::size_t steps = viewModel->undoStack.size();
    // The layer follows the total travel from press to release, (30, 20), which takes it from
    // (100, 100) to (130, 120).
    drag({120, 120}, {{125, 121}, {150, 140}});
    EXPECT_NEAR(frameOf(id).x(), 130, 0.01);
    EXPECT_NEAR(frameOf(id).y(), 120, 0.01);
    EXPECT_EQ(viewModel->undoStack.size(), steps + 1);
    expectGestureAtRest();

    // With auto-select on, Shift would pick instead of moving.
    viewModel->tool.isMoveToolAutoSelectEnabled = false;
    // The first sample travels (10, 1) and locks the horizontal axis. The last one is (30, 20)
    // from the press, but its 20 down is dropped, so x goes from 130 to 160 and y stays at 120.
    // The press at (140, 130) has to lie on the layer where the first drag left it.
    drag({140, 130}, {{150, 131}, {170, 150}}, Qt::ShiftModifier);
    EXPECT_NEAR(frameOf(id).x(), 160, 0.01) << "the first sample chose the horizontal axis";
    EXPECT_NEAR(frameOf(id).y(), 120, 0.01);
    EXPECT_EQ(viewModel->undoStack.size(), steps + 2);
    viewModel->undo();
    viewModel->undo();
    EXPECT_EQ(frameOf(id), QRectF(100, 100, 60, 40));
}

TEST_F(WindowDrags, AMoveDragOnASliceMovesTheSliceAsOneHistoryEntry)
{
    const QUuid sliceID = QUuid::createUuid();
    viewModel->tool.isMoveToolAutoSelectEnabled = false;
    // The layer selection is emptied along with adding the slice, so that the drag has no selected
    // layer to move.
    viewModel->document.modify([&](ImageEditorDocument& document) {
        document.slices = {ImageEditorSlice(sliceID, QStringLiteral("one"), QRectF(50, 50, 100, 100), std::nullopt)};
        document.selectedLayerIDs.clear();
        document.selectedLayerID.reset();
    });
    use(ImageEditorTool::move);
    const std::size_t entries = viewModel->document.get().history.size();
    drag({80, 80}, {{100, 90}, {120, 110}});
    // Refers to the live document, not to a copy, and is taken after the drag so that it shows the
    // result.
    const ImageEditorDocument& document = viewModel->document.get();
    ASSERT_EQ(document.slices.size(), 1u);
    // The travel is (40, 30), which takes the slice's corner from (50, 50) to (90, 80).
    EXPECT_NEAR(document.slices.front().frame.left(), 90, 0.5);
    EXPECT_NEAR(document.slices.front().frame.top(), 80, 0.5);
    EXPECT_EQ(document.slices.front().frame.size(), QSizeF(100, 100)) << "a move never resizes";
    EXPECT_EQ(document.history.size(), entries + 1);
}

TEST_F(WindowDrags, APlainMoveDragInsideTheSelectionMovesTheSelectedPixelsAsOneStep)
{
    const QUuid id = addLayer({100, 100, 60, 40});
    use(ImageEditorTool::marquee);
    // Selects x 100 to 130 over the layer's full height, which is the left half of the layer.
    drag({100, 100}, {{130, 140}});
    use(ImageEditorTool::move);
    // Taken after the marquee drag, so the undo at the end has to bring back the selection as well
    // as the pixels.
    const ImageEditorDocument before = document();
    const std::size_t steps = viewModel->undoStack.size();
    drag({110, 120}, {{120, 120}, {160, 120}});
    // Looks a colour up by document position. The layer's current origin is subtracted on each
    // call, because moving pixels past the old edge can change the frame.
    const auto pixel = [&](int x, int y) {
        for (const ImageEditorLayer& layer : document().layers) {
            if (layer.id == id)
                return layer.image.bitmap.pixelColor(x - int(layer.frame.x()), y - int(layer.frame.y()));
        }
        return QColor();
    };
    // The drag travels 50 to the right, so the selected half leaves 100 to 130 and lands on 150 to
    // 180. The old frame ended at 160, so a red pixel at 170 shows that the layer grew to hold it.
    EXPECT_EQ(pixel(105, 120).alpha(), 0) << "lifted from here";
    EXPECT_EQ(pixel(135, 120), QColor(Qt::red)) << "what was not selected stays";
    EXPECT_EQ(pixel(170, 120), QColor(Qt::red)) << "moved past the layer's old edge";
    const QSizeF size = document().canvasSize;
    EXPECT_TRUE(document().selection->contains({170, 120}, size));
    EXPECT_FALSE(document().selection->contains({105, 120}, size));
    EXPECT_EQ(viewModel->undoStack.size(), steps + 1);
    viewModel->undo();
    EXPECT_EQ(document(), before);
}

TEST_F(WindowDrags, AnOptionDragDuplicatesTheLayerOnceThePointerIsThreePointsAway)
{
    const QUuid id = addLayer({100, 100, 60, 40});
    use(ImageEditorTool::move);
    const std::size_t layers = document().layers.size();
    const std::size_t steps = viewModel->undoStack.size();
    // Dividing by the scale turns 2 view points into document pixels, so the drag stays below the
    // limit however far the canvas is zoomed.
    const double nearby = 2 / scale(); // under 3 view points
    drag({120, 120}, {{120 + nearby, 120}}, Qt::AltModifier);
    EXPECT_EQ(document().layers.size(), layers) << "an Option-click duplicates nothing";
    EXPECT_EQ(viewModel->undoStack.size(), steps);

    // The first sample is still too near and the second starts the duplicate. The copy is placed
    // by the travel from the press, not from where the limit was crossed: 100 + (150 - 120) = 130.
    drag({120, 120}, {{120 + nearby, 120}, {150, 130}}, Qt::AltModifier);
    ASSERT_EQ(document().layers.size(), layers + 1);
    // Copied by value, because back() refers into the temporary that document() returns.
    const ImageEditorLayer copy = document().layers.back();
    EXPECT_NE(copy.id, id);
    EXPECT_EQ(frameOf(id), QRectF(100, 100, 60, 40));
    EXPECT_NEAR(copy.frame.x(), 130, 0.01);
    // The selection passes from the original to the copy alone.
    EXPECT_EQ(document().selectedLayerIDs, std::set<QUuid>{copy.id});
    EXPECT_EQ(viewModel->undoStack.size(), steps + 1);
    viewModel->undo();
    EXPECT_EQ(document().layers.size(), layers);
}

TEST_F(WindowDrags, AMoveToolDragOnEmptyCanvasBoxSelectsAndAClickThereDeselects)
{
    const QUuid id = addLayer({100, 100, 60, 40});
    use(ImageEditorTool::move);
    // The starter image is transparent: nothing shows a pixel at (20, 20).
    click({20, 20});
    EXPECT_TRUE(document().selectedLayerIDs.empty());
    // The box ends at (120, 120) and covers only a corner of the layer, so touching a layer is
    // enough to select it.
    drag({20, 20}, {{60, 60}, {120, 120}});
    EXPECT_TRUE(document().selectedLayerIDs.contains(id));
    EXPECT_EQ(frameOf(id), QRectF(100, 100, 60, 40)) << "a box moves nothing";
    expectGestureAtRest();
}

// A move tool drag pressed off the canvas pans it until the release, though
// the canvas it pans brings the press's point over it: a move or a box
// selection begun then outlived the release, which ended the pan alone.
TEST_F(WindowDrags, AMoveToolDragPressedOffTheCanvasPansItUntilTheRelease)
{
    // The layer sits against the canvas's left edge, so a press just outside that edge is right
    // beside it.
    const QUuid id = addLayer({0, 100, 60, 40});
    // Its box's handles take their own presses.
    viewModel->document.modify([](ImageEditorDocument& d) { d.areTransformControlsVisible = false; });
    use(ImageEditorTool::move);
    const std::size_t steps = viewModel->undoStack.size();
    struct Case {
        const char* name;
        bool autoSelects;
        double y;
    };
    // y 120 lies within the layer's 100 to 140, and y 40 is above it. With auto-select off the
    // selected layer could be dragged from anywhere, so that case tests the move, while the last
    // one tests the box selection.
    const Case cases[] = {
        {"beside the selected layer", false, 120},
        {"beside the layer, auto-selecting", true, 120},
        {"beside empty canvas, auto-selecting", true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewModel->tool.isMoveToolAutoSelectEnabled = c.autoSelects;
        settle();
        // Read again for each case, because the case before left the canvas panned.
        const QSizeF offset = viewModel->tool.canvasOffset.get();
        // Just left of the canvas; drawn leftwards, the canvas follows the
        // pointer under the press's point.
        const QPointF from = at({0, c.y}) - QPointF(4, 0);
        // The press point is fixed in view points before the pan starts. Mapping it again later
        // would give another place, since the canvas moves under it.
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        // The press is 4 points outside the edge and the first move pans by 10, so from then on
        // the canvas lies under the press point. The later moves check that this does not start a
        // second gesture.
        for (int step = 1; step <= 4; ++step) {
            send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from - QPointF(10 * step, 0));
            settle();
        }
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from - QPointF(40, 0));
        settle();
        // Four moves of 10 points pan by 40, and the release at the last point adds nothing.
        EXPECT_EQ(viewModel->tool.canvasOffset.get(), offset - QSizeF(40, 0));
        EXPECT_TRUE(viewModel->liveEdit.movingLayerIDs.empty()) << "a move outlived the release";
        EXPECT_FALSE(view->state().isCanvasPanGestureActive);
        expectGestureAtRest();
        EXPECT_EQ(frameOf(id), QRectF(0, 100, 60, 40));
        // Panning changes the view, not the document, so it leaves no undo step.
        EXPECT_EQ(viewModel->undoStack.size(), steps);
    }
}

TEST_F(WindowDrags, PenClicksPlaceAnchorsTheOverlayDrawsAndReturnFinishesThePath)
{
    use(ImageEditorTool::pen);
    const std::size_t layers = document().layers.size();
    click({50, 50});
    click({150, 60});
    // The anchor stays at the press and the handle follows the pointer. With the pointer 20 to the
    // right, the out handle is at 170 and the in handle mirrors it at 130.
    drag({150, 150}, {{170, 150}});
    const std::vector<ImageEditorPathAnchor> anchors = viewModel->readouts.pendingPenPathAnchors.get();
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_NEAR(anchors[1].point.x(), 150, 0.5);
    EXPECT_FALSE(anchors[1].inControl) << "a click is a corner";
    ASSERT_TRUE(anchors[2].outControl) << "a drag pulls symmetric handles";
    EXPECT_NEAR(anchors[2].outControl->x(), 170, 0.5);
    EXPECT_NEAR(anchors[2].inControl->x(), 130, 0.5);
    expectGestureAtRest();

    // The second anchor's accent dot and the handle square of the third.
    const QImage frame = surface()->grab().toImage();
    // Blue is compared with red by a margin, not with an exact colour, so blending at the dot's
    // edge does not matter.
    const QColor dot = frame.pixelColor(at(anchors[1].point).toPoint());
    EXPECT_GT(dot.blue(), dot.red() + 40) << "accent dot at the anchor";
    const QColor square = frame.pixelColor(at(*anchors[2].outControl).toPoint());
    EXPECT_GT(square.blue(), square.red() + 40) << "handle square";

    // Keys go to the widget that has focus, or to the view itself when the window has none.
    QTest::keyClick(view->window()->focusWidget() ? view->window()->focusWidget() : view.get(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(viewModel->readouts.pendingPenPathAnchors.get().empty());
    ASSERT_EQ(document().layers.size(), layers + 1);
    // Return finishes the path without joining its ends.
    EXPECT_FALSE(document().layers.back().shapeContent()->isPathClosed);
}

TEST_F(WindowDrags, ATextClickOpensTheEditorThatCommitsWithCtrlReturnAndCancelsWithEscape)
{
    use(ImageEditorTool::text);
    const std::size_t layers = document().layers.size();
    click({80, 60});
    ASSERT_TRUE(view->state().canvasTextEditingOrigin);
    EXPECT_NEAR(view->state().canvasTextEditingOrigin->x(), 80, 0.5);
    QPlainTextEdit* field = textField();
    ASSERT_TRUE(field);
    // Focus can arrive later than the editor itself, so the test waits for it before typing.
    EXPECT_TRUE(test::waitUntil([&] { return view->state().isCanvasTextEditorFocused; }));
    QTest::keyClicks(field, QStringLiteral("Hi"));
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    settle();
    ASSERT_EQ(document().layers.size(), layers + 1);
    EXPECT_EQ(document().layers.back().textContent()->text, QStringLiteral("Hi"));
    EXPECT_FALSE(view->state().canvasTextEditingOrigin);

    // Far enough from the committed text that the click opens new text instead of editing that
    // layer.
    click({300, 250});
    ASSERT_TRUE(view->state().canvasTextEditingOrigin);
    EXPECT_TRUE(viewModel->textTool.textValue.get().isEmpty()) << "new text starts empty";
    // Reuses the field found for the first edit, so the test relies on the same widget serving
    // both edits.
    QTest::keyClicks(field, QStringLiteral("Draft"));
    QTest::keyClick(field, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view->state().canvasTextEditingOrigin);
    // The count is still one above the baseline: the committed "Hi" remains and the cancelled
    // draft added no layer.
    EXPECT_EQ(document().layers.size(), layers + 1);
}

// The field shows the text at the size the layer draws it on the canvas,
// whatever the screen's dpi: the layer's size is in document pixels.
TEST_F(WindowDrags, TheTextEditorShowsTheTextAtTheSizeTheLayerDrawsIt)
{
    use(ImageEditorTool::text);
    viewModel->textTool.textSize = 40;
    click({80, 60});
    QPlainTextEdit* field = textField();
    ASSERT_TRUE(field);
    const QString typed = QStringLiteral("Hello wide text");
    QTest::keyClicks(field, typed);
    settle();
    // Passing the field as the paint device makes the metrics use its resolution, which is how the
    // text is really shown.
    const double shownWidth = QFontMetricsF(field->font(), field).horizontalAdvance(typed);
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    settle();
    const std::optional<ImageEditorTextContent> content = document().layers.back().textContent();
    ASSERT_TRUE(content);
    // The measured size includes padding on both sides, while the advance above covers the letters
    // alone.
    const double drawnWidth = content->measuredSize().width() - 2 * ImageEditorTextContent::layerPadding;
    // The layer's width is in document pixels, so it is scaled to view points before the two are
    // compared. The tolerance is 6 percent of that width.
    EXPECT_NEAR(shownWidth, drawnWidth * scale(), drawnWidth * scale() * 0.06);
}

// Where `region` holds red ink: the text as drawn.
QRect inkBounds(const QImage& image, const QRect& region)
{
    // Starts null. Uniting a null rect with another gives the other, so the first red pixel sets
    // the bounds, and a region without ink returns an empty rect.
    QRect ink;
    // Clipping to the image keeps pixelColor() within valid coordinates when a caller passes an
    // enlarged region.
    const QRect inside = region.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Faintly blended edge pixels do not count as ink: (255, 100, 100) does, (255, 128,
            // 128) does not.
            if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// At every zoom the field's letters are as tall on screen as the committed
// layer's, and where it draws them: what is typed is what the canvas then
// shows.
TEST_F(WindowDrags, TheTextEditorAndTheCommittedLayerDrawLettersEquallyTallAtEveryZoom)
{
    use(ImageEditorTool::text);
    // inkBounds() recognises text by its red colour, so the text has to be drawn in red.
    viewModel->colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    // Names a folder for screenshots. When the variable is unset, no images are written.
    const QString shots = qEnvironmentVariable("NILT_TEST_SHOTS");
    for (const double zoom : {0.25, 0.5, 1.0, 2.0, 4.0}) {
        for (const double size : {8.0, 12.0, 36.0}) {
            SCOPED_TRACE(QStringLiteral("zoom %1, size %2").arg(zoom).arg(size).toStdString());
            // Zoom and size are set and settled before the click, because the click's document
            // point is mapped through the canvas as it is then shown.
            viewModel->tool.zoom = zoom;
            viewModel->textTool.textSize = size;
            settle();
            click({150, 120});
            QPlainTextEdit* field = textField();
            ASSERT_TRUE(field);
            // Capitals with flat tops and bottoms and no descenders give clear bounds to compare.
            QTest::keyClicks(field, QStringLiteral("HEH"));
            surface()->repaint();
            settle();
            // Worked out in surface coordinates before the commit closes the field, because both
            // screenshots are searched around this rect.
            const QRect fieldRect(field->mapTo(surface(), QPoint(0, 0)), field->size());
            const QImage editing = surface()->grab().toImage();
            // Leaves out a 2 pixel rim, so the field's own edge is not taken for ink.
            const QRect typed = inkBounds(editing, fieldRect.adjusted(2, 2, -2, -2));
            QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
            settle();
            ASSERT_FALSE(view->state().canvasTextEditingOrigin);
            surface()->repaint();
            settle();
            const QImage committed = surface()->grab().toImage();
            // Searches 8 pixels beyond the field, so letters that are drawn slightly displaced are
            // still measured whole.
            const QRect drawn = inkBounds(committed, fieldRect.adjusted(-8, -8, 8, 8));
            if (!shots.isEmpty() && zoom == 2.0 && size == 36.0) {
                editing.save(shots + QStringLiteral("/text-editing-200.png"));
                committed.save(shots + QStringLiteral("/text-committed-200.png"));
            }
            // Without this, two empty results would agree on a height of 0 and the comparison
            // would pass.
            ASSERT_FALSE(drawn.isEmpty());
            EXPECT_NEAR(typed.height(), drawn.height(), 1);
            // The layer's pixels are whole document pixels, so its text may
            // sit up to one of them from where the field draws it.
            const double place = std::max(2.0, scale());
            EXPECT_NEAR(typed.top(), drawn.top(), place);
            EXPECT_NEAR(typed.left(), drawn.left(), place);
            // Leaves the layer behind, so the next click opens new text.
            viewModel->undo();
            settle();
        }
    }
}

TEST_F(WindowDrags, AClickOnATextLayerEditsItAndATextDragOpensABox)
{
    use(ImageEditorTool::text);
    click({80, 60});
    QPlainTextEdit* field = textField();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("Title"));
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    settle();
    // Copied by value, because its ID and frame are needed after the temporary document is gone.
    const ImageEditorLayer text = document().layers.back();

    click(text.frame.center());
    EXPECT_EQ(view->state().canvasTextEditingLayerID, text.id);
    EXPECT_EQ(viewModel->textTool.textValue.get(), QStringLiteral("Title"));
    QTest::keyClick(field, Qt::Key_Escape);
    settle();

    drag({200, 150}, {{260, 200}});
    ASSERT_TRUE(view->state().canvasTextEditingFrame);
    // The editing frame keeps the full dragged width, 260 - 200 = 60, while the text box inside it
    // is 8 narrower.
    EXPECT_NEAR(view->state().canvasTextEditingFrame->width(), 60, 0.5);
    // The box is the dragged rect less the text's padding on both sides, so
    // the layer it makes fills the rect.
    EXPECT_NEAR(viewModel->textTool.textBoxWidth.get(), 52, 0.5);
}

TEST_F(WindowDrags, ShapeDragsAddALayerOverTheDraggedRectAndAClickAddsNone)
{
    const std::size_t layers = document().layers.size();
    use(ImageEditorTool::ellipse);
    click({40, 40});
    EXPECT_EQ(document().layers.size(), layers);
    // Dragged up and to the left, so the frame has to be put in order: its left edge is the
    // release at 60 and its width is 150 - 60 = 90.
    drag({150, 100}, {{60, 40}});
    ASSERT_EQ(document().layers.size(), layers + 1);
    const ImageEditorLayer shape = document().layers.back();
    EXPECT_EQ(shape.shapeContent()->kind, ImageEditorShapeKind::ellipse);
    EXPECT_NEAR(shape.frame.x(), 60, 0.5);
    EXPECT_NEAR(shape.frame.width(), 90, 0.5);
    expectGestureAtRest();
}

TEST_F(WindowDrags, TheEyedropperFollowsThePointerAndOptionOnTheBrushSamplesWithoutPainting)
{
    addLayer({100, 100, 60, 40});
    use(ImageEditorTool::eyedropper);
    // Pressed off the red layer and released on it, so red can only come from following the
    // pointer.
    drag({20, 20}, {{130, 120}});
    EXPECT_EQ(viewModel->colors.foregroundColor.get().toQColor(), QColor(Qt::red)) << "sampled where it was let go";
    drag({130, 120}, {{150, 130}}, Qt::AltModifier);
    EXPECT_EQ(viewModel->colors.backgroundColor.get().toQColor(), QColor(Qt::red)) << "Option samples the background";

    // The eyedropper left red here, so it is reset. Otherwise the red expected below would prove
    // nothing about the brush.
    viewModel->colors.foregroundColor = RGBAColor::black();
    use(ImageEditorTool::brush);
    const std::size_t steps = viewModel->undoStack.size();
    drag({120, 110}, {{125, 112}, {140, 130}}, Qt::AltModifier);
    EXPECT_EQ(viewModel->colors.foregroundColor.get().toQColor(), QColor(Qt::red));
    EXPECT_EQ(viewModel->undoStack.size(), steps) << "nothing painted";
    expectGestureAtRest();
}

// While the eyedropper samples, the ring beside the pointer shows the
// colour under it and the target's colour before the drag, and goes at the
// release; Option on the brush samples the same way.
TEST_F(WindowDrags, TheEyedroppersRingShowsTheSampledAndTheFormerColourWhileItDrags)
{
    addLayer({100, 100, 60, 40});
    // Blue differs from the red layer, so the ring's former and sampled colours cannot be
    // confused.
    viewModel->colors.foregroundColor = RGBAColor(0, 0, 1, 1);
    // Reads the state afresh on each call, because the ring appears and goes during the test.
    const auto ring = [&] { return view->state().eyedropperSamplingRing; };
    for (const ImageEditorTool tool : {ImageEditorTool::eyedropper, ImageEditorTool::brush}) {
        SCOPED_TRACE(tool == ImageEditorTool::brush ? "Option on the brush" : "the eyedropper");
        use(tool);
        const Qt::KeyboardModifiers modifiers = tool == ImageEditorTool::brush ? Qt::AltModifier : Qt::NoModifier;
        // Press, moves and release are sent one by one, so the ring can be checked while the
        // button is still down.
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at({20, 20}), modifiers);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at({30, 25}), modifiers);
        // Samples red after an earlier move elsewhere. The former colour must still be the blue
        // from before the press, not the previous sample.
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at({130, 120}), modifiers);
        settle();
        ASSERT_TRUE(ring());
        EXPECT_EQ(ring()->sampledColor.toQColor(), QColor(Qt::red));
        EXPECT_EQ(ring()->originalColor.toQColor(), QColor(Qt::blue)) << "the colour before the drag stays";
        EXPECT_EQ(ring()->target, ImageEditorColorSampleTarget::foreground);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at({130, 120}), modifiers);
        settle();
        EXPECT_FALSE(ring());
        // Sampling left the foreground red, so blue is restored for the second tool's round.
        viewModel->colors.foregroundColor = RGBAColor(0, 0, 1, 1);
    }

    use(ImageEditorTool::eyedropper);
    // The setting hides the ring only. The sampling itself goes on, as the red foreground below
    // shows.
    viewModel->colors.eyedropperShowsSamplingRing = false;
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at({20, 20}));
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at({130, 120}));
    settle();
    EXPECT_FALSE(ring()) << "turned off";
    EXPECT_EQ(viewModel->colors.foregroundColor.get().toQColor(), QColor(Qt::red));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at({130, 120}));
    settle();
}

TEST_F(WindowDrags, SamplerClicksPinMarkersThatDragMoveAndOptionClickRemoves)
{
    use(ImageEditorTool::colorSampler);
    click({50, 50});
    click({200, 100});
    const auto samplers = [&] { return viewModel->colors.colorSamplerPoints.get(); };
    ASSERT_EQ(samplers().size(), 2u);
    // The ID tells the two markers apart, since the positions in the list shift once one is
    // removed.
    const QUuid first = samplers()[0].id;
    // Pressed exactly where the first marker was pinned, so the drag picks it up and leaves it at
    // the release, (80, 70).
    drag({50, 50}, {{60, 55}, {80, 70}});
    ASSERT_EQ(samplers().size(), 2u) << "a drag on a marker adds none";
    EXPECT_NEAR(samplers()[0].point.x(), 80, 1e-6);
    EXPECT_NEAR(samplers()[0].point.y(), 70, 1e-6);
    // The Option-click has to aim at the marker's new place, as nothing is left at (50, 50).
    click({80, 70}, Qt::AltModifier);
    ASSERT_EQ(samplers().size(), 1u);
    EXPECT_NE(samplers()[0].id, first);
    // Removal is decided at the release. The press is on the remaining marker at (200, 100), but
    // the release is well away from it.
    drag({200, 100}, {{300, 200}}, Qt::AltModifier);
    EXPECT_EQ(samplers().size(), 1u) << "let go away from the marker, the removal is called off";
    expectGestureAtRest();
}

TEST_F(WindowDrags, ACropDragLeavesAPendingRectThatItsHandlesResize)
{
    use(ImageEditorTool::crop);
    drag({20, 20}, {{100, 80}, {220, 180}});
    ASSERT_TRUE(view->state().pendingCropRect);
    EXPECT_NEAR(view->state().pendingCropRect->width(), 200, 0.5);
    // The press lands on the pending rect's bottom right corner, so it takes that handle. The
    // right edge goes from 220 to 240 while the left edge stays at 20.
    drag({220, 180}, {{240, 190}});
    ASSERT_TRUE(view->state().pendingCropRect);
    EXPECT_NEAR(view->state().pendingCropRect->right(), 240, 0.5) << "the corner handle followed";
    EXPECT_NEAR(view->state().pendingCropRect->left(), 20, 0.5);

    // (300, 250) lies outside the pending rect, which now ends at (240, 190). The drag therefore
    // starts a new rect of about 2 by 1, and the old one does not come back when that is dropped.
    drag({300, 250}, {{302, 251}});
    EXPECT_FALSE(view->state().pendingCropRect) << "a drag away from the handles drew a rect too small to keep";
}

} // namespace
} // namespace nilt
