// The pen and direct selection tools on the canvas of a real editor view:
// anchors of a finished path moved, converted, deleted and inserted with the
// pointer, and Delete removing the selected anchor.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "input/ImageEditorKeyboardShortcutEventSignature.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPenPointGeometry.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

class PenCanvas : public ::testing::Test, public test::EditorViewFixture {
protected:
    QUuid pathID;

    PenCanvas()
    {
        open(Properties::asTheyStart);
        viewModel->brush.brushSize = 10; // a pick radius of 8
        // A closed square from (100, 100) to (200, 200), selected.
        ImageEditorShapeContent content;
        content.kind = ImageEditorShapeKind::path;
        content.isPathClosed = true;
        content.strokeWidth = 2;
        for (QPointF p : {QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100)})
            content.pathAnchors.push_back({p, std::nullopt, std::nullopt});
        ImageEditorLayer layer = ImageEditorLayer::shape(QStringLiteral("Path"), content, QRectF(100, 100, 100, 100));
        pathID = layer.id;
        ImageEditorDocument document = viewModel->document.get();
        document.layers.push_back(layer);
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        viewModel->document = std::move(document);
        settle();
    }

    void use(ImageEditorTool tool)
    {
        viewModel->tool.selectedTool = tool;
        settle();
    }
    std::vector<ImageEditorSubpath> canvasPath() const
    {
        const ImageEditorDocument& document = viewModel->document.get();
        const auto layer = std::ranges::find(document.layers, pathID, &ImageEditorLayer::id);
        std::vector<ImageEditorSubpath> result;
        for (const auto& subpath : layer->shapeContent()->allSubpaths())
            result.push_back(ImageEditorPenPointGeometry::canvasAnchors(subpath, *layer));
        return result;
    }
};

void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.75);
    EXPECT_NEAR(actual.y(), expected.y(), 0.75);
}

TEST_F(PenCanvas, PenDragsAnAnchorAndAClickDeletesOne)
{
    use(ImageEditorTool::pen);
    const std::size_t history = viewModel->document.get().history.size();
    drag(QPointF(200, 100), {QPointF(220, 90), QPointF(240, 80)});
    auto path = canvasPath();
    ASSERT_EQ(path.front().size(), 4u);
    expectNear(path.front()[1].point, QPointF(240, 80));
    expectNear(path.front()[0].point, QPointF(100, 100)); // the others stay
    EXPECT_EQ(viewModel->document.get().history.size(), history + 1);
    EXPECT_TRUE(viewModel->readouts.pendingPenPathAnchors.get().empty()) << "no pen point was placed";

    drag(QPointF(100, 200), {});
    path = canvasPath();
    ASSERT_EQ(path.front().size(), 3u);
    expectNear(path.front()[2].point, QPointF(200, 200));
    viewModel->undo();
    EXPECT_EQ(canvasPath().front().size(), 4u);
}

TEST_F(PenCanvas, OptionDragConvertsAnAnchorAndOptionClickMakesItACorner)
{
    use(ImageEditorTool::pen);
    drag(QPointF(100, 100), {QPointF(110, 100), QPointF(130, 100)}, Qt::AltModifier);
    auto anchor = canvasPath().front()[0];
    ASSERT_TRUE(anchor.inControl && anchor.outControl);
    expectNear(*anchor.outControl, QPointF(130, 100));
    expectNear(*anchor.inControl, QPointF(70, 100));

    drag(QPointF(100, 100), {}, Qt::AltModifier);
    anchor = canvasPath().front()[0];
    EXPECT_FALSE(anchor.inControl);
    EXPECT_FALSE(anchor.outControl);
}

TEST_F(PenCanvas, PenClickOnASegmentInsertsAnAnchorThere)
{
    use(ImageEditorTool::pen);
    drag(QPointF(150, 100), {});
    const auto path = canvasPath();
    ASSERT_EQ(path.front().size(), 5u);
    expectNear(path.front()[1].point, QPointF(150, 100));
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 1);
}

TEST_F(PenCanvas, DirectSelectionPicksAnUnselectedPathAnchorAndDeleteRemovesIt)
{
    // Another layer selected: the direct selection takes the path's layer.
    ImageEditorDocument document = viewModel->document.get();
    document.selectedLayerID = document.layers.front().id;
    document.selectedLayerIDs = {document.layers.front().id};
    viewModel->document = document;
    use(ImageEditorTool::directSelection);
    drag(QPointF(200, 200), {QPointF(210, 210), QPointF(220, 230)});
    EXPECT_EQ(viewModel->document.get().selectedLayerID, pathID);
    expectNear(canvasPath().front()[2].point, QPointF(220, 230));

    view->deleteSelectedObject(std::nullopt);
    settle();
    EXPECT_EQ(canvasPath().front().size(), 3u);
}

TEST_F(PenCanvas, LockedPathAnchorsNeitherMoveNorDelete)
{
    ImageEditorDocument document = viewModel->document.get();
    document.layers.editBack().locksPixels = true;
    viewModel->document = document;
    use(ImageEditorTool::pen);
    const auto before = canvasPath();
    drag(QPointF(200, 100), {QPointF(240, 80)});
    drag(QPointF(100, 200), {});
    const auto after = canvasPath();
    ASSERT_EQ(after.front().size(), 4u);
    expectNear(after.front()[1].point, before.front()[1].point);
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST_F(PenCanvas, PaintedHandlesStandInForScreenReadersWithTheirIdentifiers)
{
    // A pixel layer with the move tool: the transform box shows its
    // reference point in the middle of the layer.
    ImageEditorDocument document = viewModel->document.get();
    const QUuid pixelID = document.layers[1].id;
    document.selectedLayerID = pixelID;
    document.selectedLayerIDs = {pixelID};
    viewModel->document = document;
    test::fillSelectedLayers(*viewModel);
    use(ImageEditorTool::move);
    surface()->repaint();
    settle();
    QWidget* pivot = surface()->findChild<QWidget*>(QStringLiteral("image-editor-transform-reference-point"));
    ASSERT_NE(pivot, nullptr);
    EXPECT_TRUE(pivot->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(pivot->accessibleName().isEmpty());
    const QPointF centre = at(QPointF(200, 150));
    EXPECT_TRUE(QRectF(pivot->geometry()).adjusted(-1, -1, 1, 1).contains(centre));

    // Another tool: the box and its stand-in go.
    use(ImageEditorTool::pen);
    surface()->repaint();
    settle();
    EXPECT_EQ(surface()->findChild<QWidget*>(QStringLiteral("image-editor-transform-reference-point")), nullptr);
}

} // namespace
} // namespace nilt
