// The key pipeline and the canvas host through a real editor window, as a
// user drives them: space-bar panning (with X11's auto-repeat), zooming
// with Ctrl and the wheel, a guide pulled out of the ruler, the key table
// and the View menu.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "canvas/ImageEditorRulerGeometry.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using test::settle;

// One editor window on its starter document, shown and active, its right
// dock mounted so the canvas has its final size.
struct PipelineWindowFixture : test::EditorWindowFixture {
    // The tests pass fixed canvas coordinates to at() and compare the results in image pixels, so
    // the canvas must not be resized by a dock appearing halfway through a test.
    PipelineWindowFixture() : EditorWindowFixture(docked()) {}
    // Maps with the model as it is at the moment of the call, so the same view point can give
    // another image point after a zoom or a pan. The wheel test compares two such calls.
    QPointF imageAt(QPointF viewPoint) const
    {
        return mapPointThroughCanvasRect(model(), ImageEditorCanvasGeometry::imagePoint, viewPoint,
                                         canvas().viewSize());
    }
    // Builds the event by hand because a held key's repeats need the autoRepeat flag, which
    // QTest's key helpers don't offer. It sends one press or one release, never both, so a caller
    // that holds a key must release it itself.
    void key(QEvent::Type type, Qt::Key key, bool autoRepeat = false, Qt::KeyboardModifiers modifiers = {}) const
    {
        // With no focus widget in the application the event goes to the window itself; sendEvent
        // needs a receiver that is not null.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        // Only the space bar carries text. Any other key sent this way has an empty string, so it
        // can act as a shortcut but would type nothing into a text field.
        QKeyEvent event(type, key, modifiers, key == Qt::Key_Space ? QStringLiteral(" ") : QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
        settle();
    }
    // A move names no button of its own and reports the left one as held, while the release
    // reports none held any more. The stop halfway gives the drag two moves: from (100, 100) to
    // (140, 120) it passes (120, 110).
    void drag(QPointF from, QPointF to) const
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    }
};

TEST(PipelineWindow, HoldingTheSpaceBarPansAndReleasingItReturnsToTheTool)
{
    PipelineWindowFixture f;
    // With the brush chosen, a drag that failed to pan would paint and add a history entry, which
    // the count below would show.
    f.model().tool.selectedTool = ImageEditorTool::brush;
    settle();
    // The offset is compared with this start value, so the test does not depend on where the
    // window first places the canvas.
    const QSizeF offset = f.model().tool.canvasOffset.get();
    const auto painted = f.model().document.get().history.size();

    f.key(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(f.view().state().isSpacebarPanning);
    // The drag pans; X11 repeats the held key as release/press pairs meanwhile.
    const QPointF from = f.at(200, 200);
    f.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPointF(20, 10));
    // Each pair looks like letting go and pressing again except for its autoRepeat flag. A release
    // taken at face value would end the pan in the middle of the drag.
    for (int i = 0; i < 3; ++i) {
        f.key(QEvent::KeyRelease, Qt::Key_Space, true);
        f.key(QEvent::KeyPress, Qt::Key_Space, true);
    }
    EXPECT_TRUE(f.view().state().isSpacebarPanning);
    // The pan follows the distance from the press, not the sum of the distances: after (20, 10)
    // this move brings the offset to (40, 30) in total, not to (60, 40).
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPointF(40, 30));
    f.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from + QPointF(40, 30));
    EXPECT_EQ(f.model().tool.canvasOffset.get(), offset + QSizeF(40, 30));
    EXPECT_EQ(f.model().document.get().history.size(), painted) << "the pan painted nothing";

    // The same release without the autoRepeat flag is the real one, and it ends the pan.
    f.key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(f.view().state().isSpacebarPanning);
    EXPECT_EQ(f.model().tool.selectedTool.get(), ImageEditorTool::brush);
    // The next drag is the brush's again: it paints and does not pan.
    f.drag(f.at(100, 100), f.at(140, 120));
    EXPECT_EQ(f.model().tool.canvasOffset.get(), offset + QSizeF(40, 30));
    EXPECT_EQ(f.model().document.get().history.size(), painted + 1);
}

TEST(PipelineWindow, APressInAnotherWindowCancelsAStrokeStillRunningThere)
{
    PipelineWindowFixture a;
    PipelineWindowFixture b;
    // The second window was shown last and may have become the active one. Activation goes through
    // the window system, so the test waits for it before it starts the stroke.
    a.window->activateWindow();
    ASSERT_TRUE(test::waitUntil([&a] { return QApplication::activeWindow() == a.window.get(); }));
    a.model().tool.selectedTool = ImageEditorTool::brush;
    settle();
    const auto entries = a.model().document.get().history.size();
    a.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, a.at(100, 100));
    a.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, a.at(140, 120));
    // Asserted, not just expected: had no stroke begun, the checks for a cancelled one would pass
    // without testing anything.
    ASSERT_EQ(a.canvas().pressRoute(), ImageEditorCanvasPressRoute::primaryToolCapture);

    // The stroke's release never came; the next press, in another window,
    // cancels it rather than ending it anywhere.
    b.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, b.at(50, 50));
    EXPECT_EQ(a.canvas().pressRoute(), ImageEditorCanvasPressRoute::none);
    EXPECT_FALSE(a.model().canvasPointerCaptureState->isCapturingPointer());
    b.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, b.at(50, 50));
    // The late release finds no stroke to finish. The history count after it shows that the
    // cancelled stroke is not recorded on this way either.
    a.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, a.at(140, 120));
    EXPECT_EQ(a.model().document.get().history.size(), entries);
}

TEST(PipelineWindow, LeavingTheWindowCancelsAStrokeAndRecordsNothing)
{
    PipelineWindowFixture f;
    f.window->activateWindow();
    ASSERT_TRUE(test::waitUntil([&f] { return QApplication::activeWindow() == f.window.get(); }));
    f.model().tool.selectedTool = ImageEditorTool::brush;
    settle();
    const auto entries = f.model().document.get().history.size();
    f.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, f.at(100, 100));
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, f.at(140, 120));
    ASSERT_EQ(f.canvas().pressRoute(), ImageEditorCanvasPressRoute::primaryToolCapture);

    // Another window becomes the active one.
    PipelineWindowFixture other;
    other.window->activateWindow();
    ASSERT_TRUE(test::waitUntil([&other] { return QApplication::activeWindow() == other.window.get(); }));
    EXPECT_EQ(f.canvas().pressRoute(), ImageEditorCanvasPressRoute::none);
    EXPECT_FALSE(f.model().canvasPointerCaptureState->isCapturingPointer());
    f.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, f.at(140, 120));
    EXPECT_EQ(f.model().document.get().history.size(), entries);
}

TEST(PipelineWindow, ControlWheelZoomsAboutThePointer)
{
    PipelineWindowFixture f;
    const QPointF pointer = f.at(500, 300);
    const QPointF under = f.imageAt(pointer);
    const double zoom = f.model().tool.zoom.get();
    // The angle delta is in eighths of a degree, so 120 is one 15-degree notch of a common wheel.
    // The pixel delta stays null, as with a plain mouse.
    QWheelEvent wheel(pointer, f.surface()->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.surface(), &wheel);
    settle();
    // One notch forward multiplies the zoom by exp(0.06), about 1.062, rather than adding a fixed
    // amount.
    EXPECT_NEAR(f.model().tool.zoom.get(), zoom * std::exp(0.06), 1e-9);
    // The canvas offset has to change along with the zoom, or the image point under the pointer
    // would drift away from it.
    EXPECT_NEAR(f.imageAt(pointer).x(), under.x(), 0.01);
    EXPECT_NEAR(f.imageAt(pointer).y(), under.y(), 0.01);

    // Control (Meta here) is not a zoom modifier: the wheel scrolls on.
    QWheelEvent meta(pointer, f.surface()->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::MetaModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.surface(), &meta);
    settle();
    // Still one step above the start; a second zoom would have given exp(0.12).
    EXPECT_NEAR(f.model().tool.zoom.get(), zoom * std::exp(0.06), 1e-9);
}

TEST(PipelineWindow, AGuidePulledOutOfTheRulerLandsWhereReleased)
{
    PipelineWindowFixture f;
    f.model().document.modify([](ImageEditorDocument& d) { d.areRulersVisible = true; });
    settle();
    // The start comes from the ruler geometry for the current view size, so the press hits the
    // ruler whatever its thickness.
    const QPointF start = ImageEditorRulerGeometry::topHitArea(f.canvas().viewSize()).center();
    const QPointF end = f.at(321, 200);
    f.drag(start, end);
    ASSERT_EQ(f.model().document.get().guides.size(), 1u);
    const ImageEditorGuide& guide = f.model().document.get().guides.front();
    EXPECT_EQ(guide.orientation, ImageEditorGuideOrientation::vertical);
    // A guide lands on a whole image pixel, hence the exact comparison with the rounded value. The
    // looser check after it holds the position against the 321 given to at(), without going
    // through imageAt().
    EXPECT_EQ(guide.position, std::round(f.imageAt(end).x()));
    EXPECT_NEAR(guide.position, 321, 1);

    // Undo takes it away again, one step.
    f.key(QEvent::KeyPress, Qt::Key_Z, false, Qt::ControlModifier);
    EXPECT_TRUE(f.model().document.get().guides.empty());
}

TEST(PipelineWindow, ARightClickOpensTheLayerChooserAndItsPickComesBack)
{
    PipelineWindowFixture f;
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    // Both start empty, so a hook that never ran can't be mistaken for one that ran with some
    // value.
    std::optional<QPointF> asked;
    std::optional<QUuid> picked;
    // The flag in each choice becomes the check mark of its menu item, and the items keep the
    // order of this list.
    f.canvas().inputHooks().layerChooserRequested = [&](QPointF point) {
        asked = point;
        return std::vector<ImageEditorCanvasLayerChoice>{{first, QStringLiteral("Top"), true},
                                                         {second, QStringLiteral("Below"), false}};
    };
    f.canvas().inputHooks().layerChooserSelected = [&](const QUuid& id) { picked = id; };
    // Inside a selected layer's box the right click offers its transform
    // actions instead.
    f.model().document.modify([](ImageEditorDocument& d) {
        d.selectedLayerIDs.clear();
        d.selectedLayerID.reset();
    });

    const QPointF point = f.at(200, 150);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point.toPoint(), f.surface()->mapToGlobal(point.toPoint()));
    QApplication::sendEvent(f.surface(), &event);
    settle();
    // A context menu event carries whole pixels, so the hook receives the rounded point and not
    // the one at() returned.
    EXPECT_EQ(asked, QPointF(point.toPoint()));
    auto* menu = f.surface()->findChild<QMenu*>(QStringLiteral("image-editor-canvas-layer-chooser"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_FALSE(menu->actions()[1]->isChecked());
    menu->actions()[1]->trigger();
    EXPECT_EQ(picked, second);
    // The menu has to be destroyed, not merely hidden: the last check looks it up by name among
    // the surface's children and would still find a closed one.
    menu->close();
    settle();

    // With nothing under the pointer the press goes on: no menu.
    f.canvas().inputHooks().layerChooserRequested = [](QPointF) { return std::vector<ImageEditorCanvasLayerChoice>{}; };
    QContextMenuEvent empty(QContextMenuEvent::Mouse, point.toPoint(), f.surface()->mapToGlobal(point.toPoint()));
    QApplication::sendEvent(f.surface(), &empty);
    settle();
    EXPECT_EQ(f.surface()->findChild<QMenu*>(QStringLiteral("image-editor-canvas-layer-chooser")), nullptr);
}

TEST(PipelineWindow, KeysAndTheViewMenuToggleTheCanvasAids)
{
    PipelineWindowFixture f;
    const bool grid = f.model().document.get().isGridVisible;
    // The key monitor's table; the menu's own shortcut reaches the same
    // command, and the gate lets one press run it once.
    QTest::keyClick(f.surface(), Qt::Key_Apostrophe, Qt::ControlModifier);
    settle();
    // A toggle shows a double run: if the monitor and the menu both acted on this press, the grid
    // would be back where it began.
    EXPECT_EQ(f.model().document.get().isGridVisible, !grid);

    QAction* center = f.menuItem("imageEditor.action.guideVerticalCenter");
    ASSERT_NE(center, nullptr);
    center->trigger();
    ASSERT_EQ(f.model().document.get().guides.size(), 1u);
    // The centre is rounded to a whole pixel: a width of 1440 gives 720, and 1441 gives 720.5,
    // which rounds up to 721.
    EXPECT_EQ(f.model().document.get().guides.front().position,
              std::round(f.model().document.get().canvasSize.width() * 0.5));
    // The menu reads the guides when it opens, as a user opening it would.
    emit f.window->findChild<QMenu*>(QStringLiteral("imageEditor.menu.view"))->aboutToShow();
    // trigger() has no effect on a disabled action, so whatever the menu sets up when it opens
    // must be in place before this call.
    f.menuItem("imageEditor.action.guidesClear")->trigger();
    EXPECT_TRUE(f.model().document.get().guides.empty());

    // Tab hides every panel around the canvas and brings them back.
    QTest::keyClick(f.surface(), Qt::Key_Tab);
    settle();
    EXPECT_FALSE(f.model().workspace.isLayersPanelVisible.get());
    EXPECT_FALSE(f.model().workspace.areToolsPanelVisible.get());
    QTest::keyClick(f.surface(), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(f.model().workspace.isLayersPanelVisible.get());
    EXPECT_TRUE(f.model().workspace.areToolsPanelVisible.get());
}

} // namespace
} // namespace nilt
