// The move tool through the real editor view: clicks pick what is seen,
// drags move it, a double click enters a group and Escape leaves it, and a
// right click opens the layer chooser.
#include "PointerHitTestSupport.h"
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "pointer/NiltVisiblePixelProbe.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::HitFixture;
using test::settle;

// On a 400 × 300 canvas: Back (50..180 square), and group G holding Front
// (100..200 square) whose left half is transparent.
class MoveToolWindowTest : public ::testing::Test, public test::EditorViewFixture {
protected:
    // Everything is set up before open(), so the view starts with these layers, the move tool and
    // an empty selection.
    MoveToolWindowTest()
    {
        ImageEditorLayer back = HitFixture::filled(QStringLiteral("Back"), {50, 50, 130, 130});
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(400, 300));
        ImageEditorLayer front = HitFixture::filled(QStringLiteral("Front"), {100, 100, 100, 100}, Qt::blue);
        // The bitmap has one pixel per canvas unit and starts at x 100, so clearing columns 0 to
        // 49 leaves Front opaque only from canvas x 150 to 200.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 50; ++x)
                front.image.bitmap.setPixelColor(x, y, Qt::transparent);
        front.groupID = group.id;
        // The ids are kept because the document receives copies of these layers; the tests find
        // them again by id.
        backID = back.id;
        groupID = group.id;
        frontID = front.id;
        viewModel->document.modify([&](ImageEditorDocument& document) {
            document.areRulersVisible = false;
            for (ImageEditorLayer& layer : document.layers.editAll())
                layer.isVisible = false;
            // The order is bottom to top: Back lies under Front, and the group follows its child.
            document.layers.insert(document.layers.end(), {back, front, group});
            document.selectedLayerID.reset();
            document.selectedLayerIDs.clear();
        });
        viewModel->tool.selectedTool = ImageEditorTool::move;
        viewModel->tool.isMoveToolAutoSelectEnabled = true;
        open(Properties::asTheyStart);
    }

    // Takes canvas coordinates and gives view coordinates for the present view size, so it can be
    // called only once the view is open. Offsets added to its result are view distances, not
    // canvas ones.
    QPointF at(double x, double y)
    {
        return mapPointThroughCanvasRect(*viewModel, ImageEditorCanvasGeometry::viewPoint, {x, y}, canvas().viewSize());
    }
    // `buttons` is the state after the event: a press and a drag pass the left button, a release
    // and a hover pass none. A move is caused by no button, so Qt expects NoButton as its own.
    // sendEvent returns once the handler has run; callers use settle() for what follows later.
    void mouse(QEvent::Type type, Qt::MouseButtons buttons, QPointF point)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, surface()->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface(), &event);
    }
    void click(QPointF point)
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, point);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton, point);
        settle();
    }
    // Qt reports the second press of a double click as MouseButtonDblClick, not as another press.
    // Events sent straight to a widget are not turned into double clicks by their timing, so the
    // sequence is spelled out.
    void doubleClick(QPointF point)
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, point);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton, point);
        mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, point);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton, point);
        settle();
    }
    const std::set<QUuid>& selected() { return viewModel->document.get().selectedLayerIDs; }
    // The id must belong to a layer in the document, because the search result is dereferenced
    // directly.
    QRectF frameOf(const QUuid& id)
    {
        return std::ranges::find(viewModel->document.get().layers, id, &ImageEditorLayer::id)->frame;
    }

    QUuid backID, groupID, frontID;
};

TEST_F(MoveToolWindowTest, AClickPicksTheTopmostVisiblePixelAndADragMovesIt)
{
    // Front's transparent half lets the click through to Back.
    click(at(120, 120));
    // Canvas x 120 is column 20 of Front, one of the cleared ones, and Back reaches to 180 both
    // ways.
    EXPECT_EQ(selected(), std::set<QUuid>{backID});
    // Front's opaque half picks its outermost group.
    click(at(170, 190));
    // At y 190 the point is below Back, which ends at 180, so only Front's opaque column 70 can be
    // hit.
    EXPECT_EQ(selected(), std::set<QUuid>{groupID});

    // (60, 60) is on Back alone. The group is still selected from the click before, so the press
    // has to change the selection before the drag moves anything.
    const QPointF start = at(60, 60);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
    for (int step = 1; step <= 4; ++step)
        mouse(QEvent::MouseMove, Qt::LeftButton, start + QPointF(10 * step, 5 * step));
    mouse(QEvent::MouseButtonRelease, Qt::NoButton, start + QPointF(40, 20));
    settle();
    EXPECT_EQ(selected(), std::set<QUuid>{backID});
    // The drag is 40 view pixels, and its canvas length depends on the scale of the view, so only
    // the direction is checked.
    EXPECT_GT(frameOf(backID).x(), 50);
    // Front staying put shows that the drag did not carry the group that was selected before it.
    EXPECT_EQ(frameOf(frontID), QRectF(100, 100, 100, 100));
}

TEST_F(MoveToolWindowTest, DoubleClickEntersTheGroupAndEscapeLeavesIt)
{
    // A single click here selects G, as the test above shows; the double click has to go one level
    // deeper, to Front.
    doubleClick(at(170, 190));
    EXPECT_EQ(selected(), std::set<QUuid>{frontID});
    // The key goes to the widget that has the focus in the window, as a typed key would.
    // focusWidget() is null when no widget has it, and the view then takes the key.
    QWidget* focus = view->window()->focusWidget() ? view->window()->focusWidget() : view.get();
    QTest::keyClick(focus, Qt::Key_Escape);
    settle();
    EXPECT_EQ(selected(), std::set<QUuid>{groupID});
}

TEST_F(MoveToolWindowTest, RightClickListsWhatIsUnderThePointerAndPicksIt)
{
    const QPointF point = at(170, 120); // Front's opaque half over Back
    // Context menu events carry whole pixels, so the point is rounded first and the global
    // position is worked out from the rounded one.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point.toPoint(), surface()->mapToGlobal(point.toPoint()));
    QApplication::sendEvent(surface(), &event);
    settle();
    auto* menu = canvas().findChild<QMenu*>(QStringLiteral("image-editor-canvas-layer-chooser"));
    // This stops the test on a missing menu, since the lines below dereference it.
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << action->text();
    // Topmost comes first, and Front is listed through its group, not by its own name.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("G"), QStringLiteral("Back")}));
    // Triggering the action runs the choice without a click in the menu, which does not close the
    // popup, so it is closed by hand.
    menu->actions().at(1)->trigger();
    menu->close();
    settle();
    EXPECT_EQ(selected(), std::set<QUuid>{backID});
}

// A gradient of the fill colours over the canvas, masked off its left half:
// the hover and the clicks after new colours read it where the pointer is,
// making none of its content, and pick through where it is masked off.
TEST_F(MoveToolWindowTest, AHoverOverAFillAfterNewColoursMakesNoneOfItsContent)
{
    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::foregroundBackground;
    ImageEditorLayer fill = ImageEditorLayer::gradientFillLayer(QStringLiteral("Fill"), content, QSizeF(400, 300));
    QImage mask(400, 300, QImage::Format_RGBA8888_Premultiplied);
    mask.fill(Qt::white);
    // A pixel takes four bytes in this format, so 200 * 4 zero bytes clear x 0 to 199 of each row
    // and leave the rest white.
    for (int y = 0; y < 300; ++y)
        std::fill_n(mask.scanLine(y), 200 * 4, uchar(0));
    fill.setMask(PlatformImage(mask));
    // The id is read before the layer is moved into the document.
    const QUuid fillID = fill.id;
    viewModel->document.modify([&](ImageEditorDocument& document) { document.layers.push_back(std::move(fill)); });
    settle();
    // The layer's own arrival is settled first, then the cache is emptied and the count read, so
    // what the probe makes from here on is measured and nothing is answered from earlier entries.
    clearVisiblePixelProbeCache();
    const std::int64_t made = visiblePixelProbeContentsMade();
    for (const RGBAColor colour : {RGBAColor{0.1, 0.6, 0.3, 1}, RGBAColor{0, 0, 0, 1}}) {
        viewModel->colors.foregroundColor = colour;
        settle();
        // The path runs from (60, 45) to (360, 270): the first three stops are over the masked
        // half, the last three over the visible one.
        for (int i = 1; i <= 6; ++i) {
            mouse(QEvent::MouseMove, Qt::NoButton, at(60 * i, 45 * i));
            settle();
        }
    }
    click(at(120, 120));
    EXPECT_EQ(selected(), std::set<QUuid>{backID});
    click(at(300, 250));
    EXPECT_EQ(selected(), std::set<QUuid>{fillID});
    // The count is compared with its starting value, not with zero, and it covers both clicks as
    // well as the hovers.
    EXPECT_EQ(visiblePixelProbeContentsMade(), made);
}

} // namespace
} // namespace nilt
