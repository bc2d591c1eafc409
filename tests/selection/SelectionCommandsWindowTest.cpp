// The selection commands through a whole editor window, as a user reaches
// them: the magic wand on the canvas, the Select menu and its keys, Delete
// on a selection, the modify sheets and the Color Range sheet.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/GlobalPoolTasks.h"
#include "support/HeldThreadPool.h"
#include "support/ViewModelTestSupport.h"
#include "support/EditorAppearance.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorColorRangeCommands.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// An editor window whose picture is red on the left, blue on the right,
// with a green square at (40, 40, 40, 40); a pixel layer of grey over it
// all is selected.
class SelectionCommandsWindow : public ::testing::Test, public test::EditorWindowFixture {
protected:
    // Read from the model in the constructor instead of being fixed here, so the tests follow
    // whatever size the window's document has.
    QSizeF canvas;
    QUuid paintLayer;

    // The base class builds the window first; the body then swaps in the test picture and lets
    // pending events run. Tests start with the canvas surface focused, which the key helper relies
    // on.
    SelectionCommandsWindow() : EditorWindowFixture(docked())
    {
        canvas = model().document.get().canvasSize;
        // The document is changed as a copy and assigned back whole, so the view gets one update
        // with the finished picture and never an intermediate one.
        ImageEditorDocument document = model().document.get();
        QImage picture(canvas.toSize(), workingFormat);
        picture.fill(Qt::red);
        QPainter painter(&picture);
        painter.fillRect(QRectF(canvas.width() / 2, 0, canvas.width() / 2, canvas.height()), Qt::blue);
        painter.fillRect(QRectF(40, 40, 40, 40), Qt::green);
        // Painting has to be finished before the image is copied into the layer, so that the copy
        // holds all the colours and no painter is still active on it.
        painter.end();
        document.layers.editFront().image = PlatformImage(canvas, picture);
        model().document = std::move(document);
        settle();
        // Key presses go to whichever widget has the focus, so without this the shortcuts and
        // arrow keys might not reach the canvas.
        surface()->setFocus();
        settle();
    }
    // Runs before the base class is torn down. The window is closed and destroyed here, and the
    // last settle handles events it leaves behind before the next test opens another window.
    ~SelectionCommandsWindow() override
    {
        window->close();
        window.reset();
        settle();
    }
    ImageEditorCanvasView& canvasView() const { return *view().rootLayout()->canvasView(); }
    QWidget* surface() const { return canvasView().surface(); }
    const std::optional<ImageEditorSelection>& selection() const { return model().document.get().selection; }
    std::optional<QRectF> bounds() const { return selection() ? boundsInCanvas(*selection(), canvas) : std::nullopt; }
    // Maps a canvas point to view coordinates with the current view state and size. It is worked
    // out on each call, so a point should be mapped right before it is clicked.
    QPointF at(double x, double y) const
    {
        return mapPointThroughCanvasRect(model(), ImageEditorCanvasGeometry::viewPoint, {x, y},
                                         canvasView().viewSize());
    }
    // Sends the key to the focused widget, as a real key press would go, and falls back to the
    // window when nothing has the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    // Sends press and release as separate events and lets the loop run after each, so a tool can
    // react to the press before the release arrives.
    void click(QPointF point) const
    {
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const bool press = type == QEvent::MouseButtonPress;
            // Qt reports the buttons held after the event: the left button is down during the
            // press and no button is down in the release.
            QMouseEvent event(type, point, surface()->mapToGlobal(point), Qt::LeftButton,
                              press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(surface(), &event);
            settle();
        }
    }
    void selectRect(const QRectF& rect)
    {
        ImageEditorDocument document = model().document.get();
        document.selection = ImageEditorSelection::fromRect(rect);
        model().document = std::move(document);
        settle();
    }
    // A grey pixel layer over the whole canvas, selected alone.
    QUuid addPaintLayer()
    {
        ImageEditorDocument document = model().document.get();
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), canvas);
        // Pushes a copy, so the local `layer` still has its id for the selection and the return
        // value.
        document.layers.push_back(layer);
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        model().document = std::move(document);
        // Works on the selected layers, so it has to come after the assignment that makes the new
        // layer the selected one.
        test::fillSelectedLayers(model());
        settle();
        return layer.id;
    }
    // Gives -1 for an unknown id, a value no real alpha has, so a missing layer cannot pass for a
    // transparent one. Layer and canvas coordinates agree here because the paint layer covers the
    // whole canvas.
    int alphaAt(const QUuid& id, int x, int y) const
    {
        for (const ImageEditorLayer& layer : model().document.get().layers)
            if (layer.id == id)
                return layer.image.bitmap.pixelColor(x, y).alpha();
        return -1;
    }
    // The sheets are top-level widgets found by object name. The cast is unchecked, so a name
    // passed here must belong to a QDialog.
    static QDialog* shownSheet(const char* name)
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                return static_cast<QDialog*>(widget);
        return nullptr;
    }
    // The sheet once it shows; null when it never does.
    static QDialog* sheet(const char* name)
    {
        // The result of the wait is not needed: the lookup is repeated afterwards and yields null
        // if the time ran out.
        test::waitUntil([name] { return shownSheet(name) != nullptr; });
        return shownSheet(name);
    }
};

TEST_F(SelectionCommandsWindow, TheMagicWandSelectsTheClickedFlatRegionOnly)
{
    // Chooses the wand by its shortcut, so the test covers the key as well as the tool.
    key(Qt::Key_W);
    ASSERT_EQ(model().tool.selectedTool.get(), ImageEditorTool::magicWand);
    // The green square spans 40 to 80 on both axes, so this is its centre, 20 units from the
    // nearest red.
    click(at(60, 60));
    EXPECT_EQ(bounds(), QRectF(40, 40, 40, 40)) << "the green square and not the red around it";
    // This point lies in the red, level with the click but 10 units left of the square.
    EXPECT_FALSE(selection()->contains({30, 60}, canvas));
    EXPECT_EQ(model().document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.magicSelection")));
}

TEST_F(SelectionCommandsWindow, TheSelectMenuAndItsKeysSelectDeselectReselectAndInvert)
{
    menuItem("imageEditor.action.selectAll")->trigger();
    settle();
    EXPECT_EQ(bounds(), QRectF(QPointF(0, 0), canvas));

    selectRect(QRectF(10, 10, 30, 20));
    menuItem("imageEditor.action.invertSelection")->trigger();
    settle();
    // Inverting sets a flag on the selection. The flag must be remembered along with the outline,
    // or Reselect would bring back the inside of the rectangle instead of the outside.
    EXPECT_TRUE(selection()->isInverted);
    menuItem("imageEditor.action.clearSelection")->trigger();
    settle();
    EXPECT_FALSE(selection());
    menuItem("imageEditor.action.reselectSelection")->trigger();
    settle();
    ASSERT_TRUE(selection());
    EXPECT_TRUE(selection()->isInverted) << "the selection that was cleared comes back";

    // Repeats by keyboard what the menu just did: Ctrl+D clears, and adding Shift brings the
    // selection back.
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(selection());
    key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(selection());
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(bounds(), QRectF(QPointF(0, 0), canvas));
    // Select All starts afresh: the inversion of the reselected outline must not carry over, as an
    // inverted full canvas would select nothing.
    EXPECT_FALSE(selection()->isInverted);

    // With a selection tool, the arrows move the outline: Up is up the screen.
    model().tool.selectedTool = ImageEditorTool::marquee;
    selectRect(QRectF(20, 20, 10, 10));
    key(Qt::Key_Up);
    // A plain arrow moves by one unit, so y goes from 20 to 19. With Shift the step is 10, taking
    // x from 20 to 30.
    EXPECT_EQ(bounds(), QRectF(20, 19, 10, 10));
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(bounds(), QRectF(30, 19, 10, 10));
}

TEST_F(SelectionCommandsWindow, BackspaceClearsOnlyTheSelectedPixels)
{
    const QUuid layer = addPaintLayer();
    // Spans 20 to 50 on both axes. The checks read one point inside, one above and to the left,
    // and one in the same row to the right at x 60.
    selectRect(QRectF(20, 20, 30, 30));
    key(Qt::Key_Backspace);
    EXPECT_EQ(alphaAt(layer, 30, 30), 0);
    EXPECT_EQ(alphaAt(layer, 10, 10), 255);
    EXPECT_EQ(alphaAt(layer, 60, 30), 255);
    ASSERT_TRUE(selection()) << "the selection stays";
    // Puts the pixels back while the selection stays, so Delete below has the same work to do as
    // Backspace had.
    model().undo();
    EXPECT_EQ(alphaAt(layer, 30, 30), 255);
    key(Qt::Key_Delete);
    EXPECT_EQ(alphaAt(layer, 30, 30), 0);
}

TEST_F(SelectionCommandsWindow, ModifyItemsAndTheFeatherKeyTakeTheOptionsBarAmount)
{
    // The menu asks for no number: the options bar's modify amount is it.
    selectRect(QRectF(40, 40, 40, 40));
    model().selectionSettings.selectionModifyAmount = 6;
    // The menu reads the selection as it opens.
    QMenu* select = window->findChild<QMenu*>(QStringLiteral("imageEditor.menu.select"));
    // Calling trigger() on an action does not open its menu, so the signal is sent by hand. It
    // matters because a QAction that is disabled ignores trigger().
    emit select->aboutToShow();
    menuItem("imageEditor.action.expandSelection")->trigger();
    settle();
    // Expanding by 6 moves the corner from 40 to 34 and makes the width 40 + 12 = 52.
    EXPECT_EQ(bounds(), QRectF(34, 34, 52, 52));
    EXPECT_EQ(shownSheet("image-editor-selection-modify-sheet"), nullptr);

    model().selectionSettings.selectionModifyAmount = 10;
    // The selection has changed since the menu last read it, so the opening is announced again.
    emit select->aboutToShow();
    menuItem("imageEditor.action.contractSelection")->trigger();
    settle();
    // Contracting starts from the expanded outline: 34 + 10 = 44 and 52 - 20 = 32.
    EXPECT_EQ(bounds(), QRectF(44, 44, 32, 32));

    model().selectionSettings.selectionModifyAmount = 3;
    // Counted right before the key press, so a shortcut handled twice would show up as two
    // entries.
    const std::size_t entries = model().document.get().history.size();
    key(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(shownSheet("image-editor-selection-modify-sheet"), nullptr);
    EXPECT_EQ(model().document.get().history.size(), entries + 1) << "one press, one feather";
    EXPECT_EQ(model().document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.selectionFeather")));
}

TEST_F(SelectionCommandsWindow, TheColorRangeSheetPreviewsWhatAClickSamplesAndSelectsIt)
{
    menuItem("imageEditor.action.selectColorRange")->trigger();
    QDialog* dialog = sheet("image-editor-color-range-sheet");
    ASSERT_TRUE(dialog);
    QLabel* source = dialog->findChild<QLabel*>(QStringLiteral("image-editor-color-range-source"));
    ASSERT_TRUE(source);
    // The canvas is fitted into the source box; click the middle of the
    // green square there.
    const QSizeF box = QSizeF(source->size());
    // Takes 12 off both sides of the label and uses the smaller ratio, so the whole canvas fits.
    // For a canvas of 400 by 300 in a label of 212 by 162, the scale is 0.5, the origin (6, 6) and
    // the click lands at (36, 36). This has to match how the sheet lays out its picture, or the
    // click samples another spot.
    const double scale = std::min((box.width() - 12) / canvas.width(), (box.height() - 12) / canvas.height());
    const QPointF origin((box.width() - scale * canvas.width()) / 2, (box.height() - scale * canvas.height()) / 2);
    QTest::mouseClick(source, Qt::LeftButton, {}, (origin + QPointF(60, 60) * scale).toPoint());
    settle();
    // Qt::green is the full green channel, 255, which is exactly 1.0 as a fraction. Any other
    // value means the click missed the square.
    EXPECT_EQ(model().selectionSettings.colorRangeColor.get().green, 1.0);
    const QImage preview = colorRangePreviewImage(model()).bitmap;
    // The preview is read at canvas coordinates: white marks what would be selected, here the
    // green, and black what would not, here the red at (20, 20).
    EXPECT_EQ(preview.pixelColor(60, 60), QColor(Qt::white));
    EXPECT_EQ(preview.pixelColor(20, 20), QColor(Qt::black));

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("image-editor-color-range-apply")),
                      Qt::LeftButton);
    settle();
    EXPECT_EQ(bounds(), QRectF(40, 40, 40, 40));
    // The flag in the model is cleared at once, while the window itself may take some more turns
    // of the event loop to disappear, hence the wait after it.
    EXPECT_FALSE(model().selectionSettings.isColorRangeSheetPresented.get());
    EXPECT_TRUE(test::waitUntil([] { return !shownSheet("image-editor-color-range-sheet"); }));
}

// The sheet in the editor's style paints on the window's thread alone: its
// preview boxes, as tall as Qt takes a fill to its global pool for, lay
// their grounds and borders in bands.
TEST_F(SelectionCommandsWindow, TheColorRangeSheetPaintsWithoutQtsGlobalPool)
{
    // Created before the sheet opens and kept until the test ends, so the sheet is built and
    // painted in this style.
    const test::EditorAppearance appearance;
    menuItem("imageEditor.action.selectColorRange")->trigger();
    QDialog* dialog = sheet("image-editor-color-range-sheet");
    ASSERT_TRUE(dialog);
    // The grab after this paints the sheet once while the pool is still free, so work done only on
    // a first paint stays out of the measured one.
    settle();
    (void)dialog->grab();
    test::HeldThreadPool held(*QThreadPool::globalInstance());
    // If even one pool thread were free, a paint that uses the pool could still finish and the
    // test would prove nothing.
    ASSERT_TRUE(held.holdsEveryThread());
    const int before = test::globalPoolTasksFromMainThread();
    // A paint that waits for a pool task cannot finish while the threads are held, so it would run
    // into the limit of 5000.
    EXPECT_TRUE(held.endsHereWhileHeld([&] { (void)dialog->grab(); }, 5000)) << "the paint waited for Qt's global pool";
    // Covers the other case: a task handed to the pool without waiting for it would not block the
    // paint, but it would raise this count.
    EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
}

} // namespace
} // namespace nilt
