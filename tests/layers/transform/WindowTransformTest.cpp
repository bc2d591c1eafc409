// The layer transforms through a whole editor window, as a user makes them:
// the Layer menu, the handles and the knob of the transform box, Escape.
#include "XformTestSupport.h"

#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"

#include "canvas/ImageEditorRotationHandleHitRegion.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;
using test::XformFixture;

class WindowTransform : public ::testing::Test, public test::EditorWindowFixture {
protected:
    QUuid id;

    WindowTransform() : EditorWindowFixture({.size = QSize(1400, 900), .waitForRightDock = true})
    {
        model().tool.selectedTool = ImageEditorTool::move;
        // A red layer with a blue right half, alone in the selection.
        QStringList rows(20, QString(10, QLatin1Char('R')) + QString(10, QLatin1Char('B')));
        ImageEditorLayer layer = XformFixture::layer("Picture", XformFixture::pixels(rows), QRectF(100, 100, 200, 100));
        id = layer.id;
        ImageEditorDocument document = model().document.get();
        document.layers.push_back(layer);
        document.selectedLayerID = id;
        document.selectedLayerIDs = {id};
        model().document = std::move(document);
        view().setFocus();
        settle();
    }
    ~WindowTransform() override { window->close(); }

    const ImageEditorLayer& layer() const
    {
        const auto& layers = model().document.get().layers;
        return *std::ranges::find(layers, id, &ImageEditorLayer::id);
    }
    std::size_t historySize() const { return model().document.get().history.size(); }

    QPointF at(QPointF imagePoint) const
    {
        return ImageEditorCanvasGeometry::viewPoint(imagePoint, canvas().displayedCanvasRect(),
                                                    model().document.get().canvasSize);
    }
    QRectF screenBox() const { return QRectF(at(layer().frame.topLeft()), at(layer().frame.bottomRight())); }

    void send(QEvent::Type type, QPointF point, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, surface()->mapToGlobal(point), button, buttons, modifiers);
        QApplication::sendEvent(surface(), &event);
        settle();
    }
    // View points: a press, moves, and a release at the last one.
    void drag(QPointF from, std::initializer_list<QPointF> through, Qt::KeyboardModifiers modifiers = {})
    {
        QPointF last = from;
        send(QEvent::MouseButtonPress, from, modifiers);
        for (const QPointF point : through)
            send(QEvent::MouseMove, last = point, modifiers);
        send(QEvent::MouseButtonRelease, last, modifiers);
    }

    // The Layer menu's item as the user meets it: enabled as the menu opens.
    QAction* layerMenuItem(const char* key) const
    {
        auto* menu = window->findChild<QMenu*>(QStringLiteral("imageEditor.menu.layer"));
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
        // The window holds one action per command, shown in whichever menu lists it.
        return window->findChild<QAction*>(QString::fromLatin1(key));
    }
};

TEST_F(WindowTransform, TheLayerMenuFlipsTheSelectedLayer)
{
    QAction* flip = layerMenuItem("imageEditor.action.layerFlipHorizontal");
    ASSERT_TRUE(flip);
    ASSERT_TRUE(flip->isEnabled());
    const std::size_t entries = historySize();
    flip->trigger();
    settle();
    EXPECT_EQ(historySize(), entries + 1);
    EXPECT_EQ(layer().image.bitmap.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(layer().image.bitmap.pixelColor(19, 0), QColor(Qt::red));

    QAction* flipV = layerMenuItem("imageEditor.action.layerFlipVertical");
    ASSERT_TRUE(flipV);
    flipV->trigger();
    settle();
    EXPECT_EQ(historySize(), entries + 2);

    // A position-locked layer cannot be flipped: the items grey out.
    ImageEditorDocument document = model().document.get();
    document.layers.editBack().locksPosition = true;
    model().document = std::move(document);
    EXPECT_FALSE(layerMenuItem("imageEditor.action.layerFlipHorizontal")->isEnabled());
    EXPECT_FALSE(layerMenuItem("imageEditor.action.layerRotate90Right")->isEnabled());
    EXPECT_FALSE(layerMenuItem("imageEditor.action.layerFitSelection")->isEnabled());
}

TEST_F(WindowTransform, ACornerDragScalesTheLayerAndShiftKeepsItsAspect)
{
    const QRectF box = screenBox();
    const std::size_t entries = historySize();
    // Pulled out much further in x than in y: with Shift the height follows.
    drag(box.bottomRight(), {at(QPointF(350, 220)), at(QPointF(500, 220))}, Qt::ShiftModifier);
    const QRectF scaled = layer().frame;
    EXPECT_NEAR(scaled.left(), 100, 1e-6);
    EXPECT_NEAR(scaled.top(), 100, 1e-6);
    EXPECT_NEAR(scaled.width(), 400, 1e-6);
    EXPECT_NEAR(scaled.height(), 200, 1e-6);
    EXPECT_EQ(historySize(), entries + 1);

    // Without Shift the corner follows the pointer on both axes.
    drag(screenBox().bottomRight(), {at(QPointF(450, 250))});
    EXPECT_NEAR(layer().frame.width(), 350, 1e-6);
    EXPECT_NEAR(layer().frame.height(), 150, 1e-6);
    EXPECT_EQ(historySize(), entries + 2);

    model().undo();
    model().undo();
    settle();
    EXPECT_EQ(layer().frame, QRectF(100, 100, 200, 100));
}

TEST_F(WindowTransform, DraggingTheKnobRotatesTheLayerInOneStep)
{
    const QRectF box = screenBox();
    const QPointF knob = ImageEditorRotationHandleHitRegion::handleCenter(box);
    const QPointF centre = box.center();
    const std::size_t entries = historySize();
    // From straight above the centre to straight right of it: a quarter turn
    // clockwise on screen.
    drag(knob, {centre + QPointF(20, -40), centre + QPointF(centre.y() - knob.y(), 0)});
    // The frame turns at the release; the pixels land from a worker.
    ASSERT_TRUE(test::waitUntil([&] { return !isLayerTurnBeingMade(model()); }));
    settle();
    EXPECT_EQ(historySize(), entries + 1);
    const QRectF turned = layer().frame;
    EXPECT_NEAR(turned.width(), 100, 1e-6);
    EXPECT_NEAR(turned.height(), 200, 1e-6);
    EXPECT_NEAR(turned.center().x(), 200, 1e-6);
    EXPECT_NEAR(turned.center().y(), 150, 1e-6);
    // Clockwise: the red left half is now on top.
    EXPECT_EQ(layer().image.bitmap.pixelColor(layer().image.bitmap.width() / 2, 1), QColor(Qt::red));
}

TEST_F(WindowTransform, EscapeDuringADragPutsTheLayerBack)
{
    const std::size_t undo = model().undoStack.size();
    const std::size_t entries = historySize();
    const QRectF box = screenBox();
    send(QEvent::MouseButtonPress, box.bottomRight());
    send(QEvent::MouseMove, at(QPointF(500, 300)));
    EXPECT_NEAR(layer().frame.width(), 400, 1e-6);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(layer().frame, QRectF(100, 100, 200, 100));
    send(QEvent::MouseMove, at(QPointF(550, 350)));
    send(QEvent::MouseButtonRelease, at(QPointF(550, 350)));
    EXPECT_EQ(layer().frame, QRectF(100, 100, 200, 100));
    EXPECT_EQ(model().undoStack.size(), undo);
    EXPECT_EQ(historySize(), entries);

    // The same for a turn by the knob.
    const QPointF knob = ImageEditorRotationHandleHitRegion::handleCenter(screenBox());
    send(QEvent::MouseButtonPress, knob);
    send(QEvent::MouseMove, screenBox().center() + QPointF(80, 0));
    EXPECT_NE(layer().frame, QRectF(100, 100, 200, 100));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
    settle();
    send(QEvent::MouseButtonRelease, screenBox().center() + QPointF(80, 0));
    EXPECT_EQ(layer().frame, QRectF(100, 100, 200, 100));
    EXPECT_EQ(model().undoStack.size(), undo);
}

} // namespace
} // namespace nilt
