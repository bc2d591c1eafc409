// The transform box's resize handles and reference point, dragged through
// the real canvas.
#include "canvas/CanvasHandlesTestSupport.h"

#include "editor/layers/ImageEditorTransformTargets.h"
#include "platform/L10n.h"

#include <QGuiApplication>
#include <QToolTip>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using Handle = ImageEditorLayerResizeHandle;

void expectRect(const QRectF& got, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(got.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(got.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(got.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(got.height(), expected.height(), 1e-9) << what;
}

// A selected, opaque 200 × 100 pixel layer at (100, 100).
class TransformHandlesTest : public ::testing::Test {
protected:
    TransformHandlesTest()
    {
        ImageEditorLayer box = ImageEditorLayer::make(QStringLiteral("Box"), QSizeF(200, 100));
        box.frame = QRectF(100, 100, 200, 100);
        box.image = test::ViewModelFixture::image(200, 100, Qt::gray);
        boxID = f.fixture.addSelectedLayer(box);
        test::settlePublishedChanges();
    }

    ImageEditorViewModel& vm() { return f.viewModel(); }
    QRectF frame() { return f.layer(boxID).frame; }
    QPointF pivot() { return *transformReferencePoint(vm()); }
    void setState(const std::function<void(ImageEditorViewState&)>& change)
    {
        f.harness.editorView.updateState(change);
        test::settlePublishedChanges();
    }

    test::CanvasHandlesFixture f;
    QUuid boxID;
};

TEST_F(TransformHandlesTest, EachHandleMovesItsOwnEdgesOnScreenAsOneUndoStep)
{
    struct Case {
        const char* name;
        QPointF from;
        QPointF to;
        QRectF expected;
    };
    const Case cases[] = {
        {"bottomRight", {300, 200}, {400, 250}, {100, 100, 300, 150}},
        {"topLeft", {100, 100}, {50, 60}, {50, 60, 250, 140}},
        {"top", {200, 100}, {230, 80}, {100, 80, 200, 120}},
        {"bottomLeft", {100, 200}, {80, 230}, {80, 100, 220, 130}},
        {"right", {300, 150}, {350, 170}, {100, 100, 250, 100}},
    };
    for (const Case& c : cases) {
        const ImageEditorDocument before = vm().document.get();
        const std::size_t entries = before.history.size();
        f.drag(f.viewPoint(c.from), f.viewPoint(c.to));
        expectRect(frame(), c.expected, c.name);
        EXPECT_EQ(vm().document.get().history.size(), entries + 1) << c.name;
        EXPECT_FALSE(f.state().activeResizeHandle) << c.name;
        vm().undo();
        expectRect(frame(), before.selectedLayer()->frame, c.name);
    }
}

TEST_F(TransformHandlesTest, ShiftHeldDuringACornerDragKeepsTheAspect)
{
    // The handles read the live modifier state, which a spontaneous key
    // press sets.
    QTest::keyPress(f.surface(), Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_TRUE(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    f.drag(f.viewPoint({300, 200}), f.viewPoint({500, 220}));
    QTest::keyRelease(f.surface(), Qt::Key_Shift);
    EXPECT_NEAR(frame().width() / frame().height(), 2, 1e-9);
    EXPECT_NEAR(frame().x(), 100, 1e-9);
    EXPECT_NEAR(frame().y(), 100, 1e-9);
    EXPECT_GT(frame().width(), 300);
}

TEST_F(TransformHandlesTest, ADragBegunWhilePanningWaitsForThePanToEnd)
{
    const std::size_t entries = vm().document.get().history.size();
    setState([](ImageEditorViewState& s) { s.isSpacebarPanning = true; });
    const QPointF corner = f.viewPoint({300, 200});
    f.press(corner);
    f.move(f.viewPoint({350, 220}));
    EXPECT_FALSE(f.state().activeResizeHandle);
    expectRect(frame(), {100, 100, 200, 100}, "while panning");
    setState([](ImageEditorViewState& s) { s.isSpacebarPanning = false; });
    f.move(f.viewPoint({360, 230}));
    EXPECT_EQ(f.state().activeResizeHandle, Handle::bottomRight);
    f.release(f.viewPoint({360, 230}));
    expectRect(frame(), {100, 100, 260, 130}, "after the pan");
    EXPECT_EQ(vm().document.get().history.size(), entries + 1);

    // A drag that never began writes nothing.
    setState([](ImageEditorViewState& s) { s.isSpacebarPanning = true; });
    f.drag(f.viewPoint({360, 230}), f.viewPoint({380, 260}));
    EXPECT_EQ(vm().document.get().history.size(), entries + 1);
}

TEST_F(TransformHandlesTest, TheReferencePointMovesByDragAndResetsOnTheTurnAfterADoubleClick)
{
    EXPECT_EQ(pivot(), QPointF(200, 150)) << "the centre of the box at first";
    f.drag(f.viewPoint({200, 150}), f.viewPoint({150, 120}));
    EXPECT_EQ(pivot(), QPointF(150, 120));
    EXPECT_FALSE(f.state().isMovingTransformReferencePoint);

    const QPointF at = f.viewPoint({150, 120});
    f.doubleClick(at);
    EXPECT_EQ(pivot(), QPointF(150, 120)) << "the reset waits for the next turn of the event loop";
    test::settlePublishedChanges();
    EXPECT_EQ(pivot(), QPointF(200, 150));

    // With the hand tool the pivot takes no drag.
    vm().tool.selectedTool = ImageEditorTool::hand;
    f.drag(f.viewPoint({200, 150}), f.viewPoint({120, 110}));
    EXPECT_EQ(pivot(), QPointF(200, 150));
}

TEST_F(TransformHandlesTest, HandlesShowTheirHelpAsTooltips)
{
    struct Case {
        QPointF at;
        const char* key;
    };
    const Case cases[] = {
        {{300, 200}, "imageEditor.action.layerResizeHandle"},
        {{200, 100}, "imageEditor.action.layerResizeHandle"},
        {{200, 150}, "imageEditor.action.layerTransformReferencePoint"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::canvasToolTip(f, f.viewPoint(c.at)), L10n::string(QString::fromLatin1(c.key))) << c.key;
    }
}

} // namespace
} // namespace nilt
