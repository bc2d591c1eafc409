// Through a whole editor window: the transform box of a layer with
// transparent margins, and a move drag by the pointer.
#include "layers/transform/XformTestSupport.h"

#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"

#include "canvas/ImageEditorTransformBoxOverlayContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;
using test::XformFixture;

// 20 × 20 pixels, a red 10 × 10 block in the middle, framed at
// (100, 100, 200, 200): the block shows at (150, 150, 100, 100).
const QRectF frame(100, 100, 200, 200);
const QRectF content(150, 150, 100, 100);

class WindowGaps : public ::testing::Test, public test::EditorWindowFixture {
protected:
    QUuid id;

    WindowGaps() : EditorWindowFixture({.size = QSize(1400, 900), .waitForRightDock = true})
    {
        model().tool.selectedTool = ImageEditorTool::move;
        QStringList rows(20, QString(20, QLatin1Char('.')));
        for (int y = 5; y < 15; ++y)
            rows[y] = QString(5, QLatin1Char('.')) + QString(10, QLatin1Char('R')) + QString(5, QLatin1Char('.'));
        ImageEditorLayer layer = XformFixture::layer("Margined", XformFixture::pixels(rows), frame);
        id = layer.id;
        ImageEditorDocument document = model().document.get();
        // Exact pointer travel: guides and edges would pull the layer.
        document.isGuideSnappingEnabled = false;
        document.isGridSnappingEnabled = false;
        document.layers.push_back(layer);
        document.selectedLayerID = id;
        document.selectedLayerIDs = {id};
        model().document = std::move(document);
        view().setFocus();
        settle();
    }
    ~WindowGaps() override { window->close(); }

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
    // The box the overlay draws on this redraw, in view points.
    std::optional<QRectF> drawnBox() const
    {
        const auto box = ImageEditorTransformBoxOverlayGeometry::content(
            ImageEditorTransformBoxOverlayInputs::read(model(), ImageEditorTool::move), canvas().displayedCanvasRect(),
            model().document.get().canvasSize, QSizeF(surface()->size()));
        return box ? std::optional(box->screenBox) : std::nullopt;
    }
    // Whether the canvas, as painted, shows the layer's red at a canvas point.
    bool showsRedAt(QPointF imagePoint) const
    {
        const QImage picture = surface()->grab().toImage();
        const QPoint p = (at(imagePoint) * picture.devicePixelRatio()).toPoint();
        const QColor c = picture.pixelColor(p);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }

    void send(QEvent::Type type, QPointF point)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, surface()->mapToGlobal(point), button, buttons, {});
        QApplication::sendEvent(surface(), &event);
        settle();
    }
};

void expectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 0.5);
    EXPECT_NEAR(actual.top(), expected.top(), 0.5);
    EXPECT_NEAR(actual.right(), expected.right(), 0.5);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), 0.5);
}

TEST_F(WindowGaps, TheTransformBoxHugsTheVisiblePixelsAndItsHandlesScaleFromThere)
{
    const std::optional<QRectF> box = drawnBox();
    ASSERT_TRUE(box);
    expectNear(*box, QRectF(at(content.topLeft()), at(content.bottomRight())));

    // The corner handle sits on the visible block's corner: pulling it from
    // 250 to 300 scales the block by 1.5 about its far corner, margins and
    // all.
    const std::size_t entries = historySize();
    send(QEvent::MouseButtonPress, at(content.bottomRight()));
    send(QEvent::MouseMove, at(QPointF(275, 275)));
    send(QEvent::MouseMove, at(QPointF(300, 300)));
    send(QEvent::MouseButtonRelease, at(QPointF(300, 300)));
    EXPECT_EQ(historySize(), entries + 1);
    const QRectF scaled = layer().frame;
    EXPECT_NEAR(scaled.left(), 75, 1);
    EXPECT_NEAR(scaled.top(), 75, 1);
    EXPECT_NEAR(scaled.width(), 300, 1);
    EXPECT_NEAR(scaled.height(), 300, 1);
}

TEST_F(WindowGaps, AMoveDragShowsTheLayerAtThePointerAndCommitsOnceOnRelease)
{
    // Inside the block only before, respectively only after the drag, and
    // clear of the box's grips.
    const QPointF oldOnly(175, 225);
    const QPointF movedOnly(270, 265);
    const std::size_t undo = model().undoStack.size();
    const std::size_t entries = historySize();
    ASSERT_TRUE(showsRedAt(oldOnly));
    ASSERT_FALSE(showsRedAt(movedOnly));

    // Pressed inside the block, off the pivot marker at its centre.
    send(QEvent::MouseButtonPress, at(QPointF(180, 230)));
    send(QEvent::MouseMove, at(QPointF(200, 245)));
    send(QEvent::MouseMove, at(QPointF(230, 260)));
    // Mid-drag: the picture and the box follow the pointer; the document
    // still has the layer where it was.
    EXPECT_EQ(layer().frame, frame);
    EXPECT_TRUE(showsRedAt(movedOnly));
    EXPECT_FALSE(showsRedAt(oldOnly));
    ASSERT_TRUE(drawnBox());
    expectNear(*drawnBox(),
               QRectF(at(content.topLeft() + QPointF(50, 30)), at(content.bottomRight() + QPointF(50, 30))));

    send(QEvent::MouseButtonRelease, at(QPointF(230, 260)));
    EXPECT_EQ(layer().frame, frame.translated(50, 30));
    EXPECT_EQ(model().undoStack.size(), undo + 1);
    EXPECT_EQ(historySize(), entries + 1);
    EXPECT_TRUE(showsRedAt(movedOnly));
    // The drag's last picture stands until the composite, made on a worker,
    // lands.
    ASSERT_TRUE(test::waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
    settle();
    EXPECT_TRUE(showsRedAt(movedOnly));

    model().undo();
    settle();
    EXPECT_EQ(layer().frame, frame);
    EXPECT_TRUE(showsRedAt(oldOnly));
}

// A selected group's box is worked out from its members on every paint (and
// by the tool options after an edit): the members of each group are found
// once for a document state, however often the canvas paints it.
TEST_F(WindowGaps, ASelectedGroupsBoxFindsItsMembersOncePerDocumentState)
{
    const std::int64_t before = transformGroupMemberTables();
    ASSERT_TRUE(groupSelectedLayers(model()));
    settle();
    EXPECT_EQ(transformGroupMemberTables() - before, 1);
    ASSERT_TRUE(drawnBox());
    expectNear(*drawnBox(), QRectF(at(content.topLeft()), at(content.bottomRight())));
    const std::int64_t grouped = transformGroupMemberTables();
    for (int i = 0; i < 3; ++i) {
        surface()->repaint();
        settle();
    }
    EXPECT_EQ(transformGroupMemberTables(), grouped);
    EXPECT_TRUE(showsRedAt(QPointF(175, 225)));
}

} // namespace
} // namespace nilt
