// Through the real window: the clone source picked with Alt-click shows its
// ghost under the pointer, and brush settings changed with the keys outlive
// the window.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushDynamicsPreferences.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

// A 400 × 300 document whose selected layer is red on the left half and
// blue on the right, in an editor window of its own.
class PaintPrefsWindow : public ::testing::Test {
protected:
    PaintPrefsWindow()
    {
        fixture.editDocument([](ImageEditorDocument& d) {
            QPainter painter(&d.layers.edit(1).image.bitmap);
            painter.fillRect(0, 0, 200, 300, Qt::red);
            painter.fillRect(200, 0, 200, 300, Qt::blue);
        });
        view->resize(1400, 900);
        view->show();
        // The right dock mounts after the first show and narrows the canvas;
        // points are mapped only once it has.
        EXPECT_TRUE(test::waitUntil([this] { return test::isRightDockBuilt(view); }));
        test::settle();
    }

    ImageEditorViewModel& viewModel() { return fixture.model(); }
    ImageEditorCanvasView& canvas() { return *view->rootLayout()->canvasView(); }
    QWidget* surface() { return canvas().surface(); }
    QPointF viewPoint(QPointF imagePoint)
    {
        const QRectF rect = canvas().displayedCanvasRect();
        return rect.topLeft() + QPointF(imagePoint.x() * rect.width() / 400, imagePoint.y() * rect.height() / 300);
    }
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, surface()->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(surface(), &event);
        test::settlePublishedChanges();
    }
    QColor shownAt(QPointF at)
    {
        test::settlePublishedChanges();
        return surface()->grab().toImage().pixelColor(at.toPoint());
    }

    test::ViewModelFixture fixture{QStringLiteral("halves.png"), 400, 300};
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(fixture.viewModel, fixture.defaults());
};

TEST_F(PaintPrefsWindow, AltClickWithTheCloneStampSetsTheSourceAndItsGhostFollowsThePointer)
{
    selectTool(viewModel(), ImageEditorTool::cloneStamp);
    viewModel().colors.cloneStampOverlayOpacityPercent = 100;
    test::settlePublishedChanges();

    const QPointF source = viewPoint({100, 150});
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, source, Qt::AltModifier);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, source, Qt::AltModifier);
    ASSERT_TRUE(viewModel().colors.cloneSourcePoint());
    EXPECT_NEAR(viewModel().colors.cloneSourcePoint()->x(), 100, 1);
    EXPECT_NEAR(viewModel().colors.cloneSourcePoint()->y(), 150, 1);

    // Over the blue half the pointer shows the red it would clone; away from
    // the brush the canvas stays blue.
    const QPointF pointer = viewPoint({300, 150});
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, pointer);
    ASSERT_TRUE(view->state().isPointerInsideCanvas);
    const QColor ghost = shownAt(pointer);
    EXPECT_GT(ghost.red(), 200) << ghost.name().toStdString();
    EXPECT_LT(ghost.blue(), 60) << ghost.name().toStdString();

    // With the overlay switched off the blue shows again.
    viewModel().colors.cloneStampShowsOverlay = false;
    const QColor plain = shownAt(pointer);
    EXPECT_LT(plain.red(), 60) << plain.name().toStdString();
    EXPECT_GT(plain.blue(), 200) << plain.name().toStdString();
}

TEST_F(PaintPrefsWindow, BrushSizeAndHardnessSetWithTheKeysOutliveTheWindow)
{
    selectTool(viewModel(), ImageEditorTool::brush);
    test::settlePublishedChanges();
    const double size = viewModel().brush.brushSize.get();
    const double hardness = viewModel().brush.hardness.get();
    QWidget* target = view->window()->focusWidget() ? view->window()->focusWidget() : view.get();
    QTest::keyClick(target, Qt::Key_BracketRight);
    QTest::keyClick(target, Qt::Key_BraceLeft, Qt::ShiftModifier);
    test::settle();
    ASSERT_GT(viewModel().brush.brushSize.get(), size);
    ASSERT_LT(viewModel().brush.hardness.get(), hardness);

    // A new window over the same preferences starts with the same brush,
    // read back through the stored record.
    const auto stored = ImageEditorBrushDynamicsPreferences::load(fixture.defaults());
    EXPECT_EQ(stored.brushSize, viewModel().brush.brushSize.get());
    EXPECT_EQ(stored.brushHardness, viewModel().brush.hardness.get());
    view.reset();
    const auto next = ImageEditorViewModel::makeShared(QStringLiteral("next"), test::ViewModelFixture::image(40, 30),
                                                       fixture.defaults());
    EXPECT_EQ(next->brush.brushSize.get(), stored.brushSize);
    EXPECT_EQ(next->brush.hardness.get(), stored.brushHardness);
}

} // namespace
} // namespace nilt
