// The pen's path edits in a whole editor window: continuing an open path
// from its end on the canvas, the anchor markers following a moved path,
// and the path rows of the inspector.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorToolPreviewOverlayContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "input/ImageEditorCanvasCursorDecision.h"
#include "platform/L10n.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorSelectedPath.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// Both optional control points are left empty, so when a test later finds a control set on such an
// anchor, an edit under test must have put it there.
ImageEditorPathAnchor penEditsWindowCorner(double x, double y) { return {QPointF(x, y), std::nullopt, std::nullopt}; }

// Each test gets its own opened editor. Pointer input is given in image pixels and turned into
// surface coordinates by at(), while results are read back from the document rather than from what
// is drawn. The helpers that settle() leave the window ready for the next step; send() does not,
// so drags have to settle themselves.
class PenEditsWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    // Set by addPath() and used to find the layer again afterwards, so an edit that put its result
    // in a different layer would not be picked up.
    QUuid pathID;

    PenEditsWindow()
    {
        open();
        // The radius lets a click slightly off an anchor still hit it, which the pen test relies
        // on when it clicks at x 201 for an end at x 200.
        viewModel->brush.brushSize = 10; // a pick radius of 8
    }

    // A path layer drawn at its image size; its subpaths in canvas pixels.
    void addPath(const std::vector<ImageEditorSubpath>& subpaths, bool closed, bool select = true)
    {
        ImageEditorShapeContent content;
        content.kind = ImageEditorShapeKind::path;
        content.isPathClosed = closed;
        content.strokeWidth = 2;
        content.fillOpacity = closed ? 1 : 0;
        // The first subpath is stored apart from the rest, so the list passed in must hold at
        // least one. With two subpaths, pathAnchors takes the first and pathSubpaths just the
        // second.
        content.pathAnchors = subpaths.front();
        content.pathSubpaths.assign(subpaths.begin() + 1, subpaths.end());
        // The frame starts at the canvas origin, so an anchor given as (100, 100) is also found at
        // (100, 100) on the canvas.
        ImageEditorLayer layer = ImageEditorLayer::shape(QStringLiteral("Path"), content, QRectF(0, 0, 400, 300));
        pathID = layer.id;
        ImageEditorDocument document = viewModel->document.get();
        document.layers.push_back(layer);
        if (select) {
            // The single selected id and the set of selected ids are separate fields and have to
            // agree, so both are set here. With select false neither is touched and the earlier
            // selection stays.
            document.selectedLayerID = layer.id;
            document.selectedLayerIDs = {layer.id};
        }
        viewModel->document = std::move(document);
        settle();
    }
    std::vector<ImageEditorSubpath> canvasPath() const
    {
        // Looks the layer up afresh on each call, so the result is the stored path at that moment.
        // The search result is used unchecked: addPath() must have run and its layer must still
        // exist.
        const auto& layers = viewModel->document.get().layers;
        return canvasPathSubpaths(*std::ranges::find(layers, pathID, &ImageEditorLayer::id));
    }

    void use(ImageEditorTool tool)
    {
        viewModel->tool.selectedTool = tool;
        settle();
    }
    // The event is delivered synchronously, so its handlers have run when this returns. The
    // buttons argument is the state after the event: the left button for a press or a drag move,
    // none for a release.
    void send(QEvent::Type type, Qt::MouseButtons buttons, QPointF imagePoint, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF point = at(imagePoint);
        QMouseEvent event(type, point, surface()->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface(), &event);
    }
    // No move is sent between press and release, which is what sets a click apart from the drags
    // the tests send by hand.
    void click(QPointF imagePoint)
    {
        send(QEvent::MouseButtonPress, Qt::LeftButton, imagePoint);
        send(QEvent::MouseButtonRelease, Qt::NoButton, imagePoint);
        settle();
    }

    QWidget* section() const
    {
        return view->findChild<QWidget*>(QStringLiteral("image-editor-inspector-path-properties"));
    }
    // Finds the button by its translated text, so the key works in whichever language is loaded. A
    // failed assertion leaves this helper but not the calling test, which carries on with its next
    // line.
    void press(const char* key)
    {
        for (auto* button : section()->findChildren<EditorButtonSurface*>()) {
            if (button->text() == L10n::string(QLatin1String(key))) {
                ASSERT_TRUE(button->isEnabled()) << key;
                QTest::mouseClick(button, Qt::LeftButton);
                settle();
                return;
            }
        }
        // Without this a missing button would pass for a press that had no effect.
        ADD_FAILURE() << key;
    }
    bool isEnabled(const char* key) const
    {
        for (auto* button : section()->findChildren<EditorButtonSurface*>())
            if (button->text() == L10n::string(QLatin1String(key)))
                return button->isEnabled();
        // The false below would satisfy an EXPECT_FALSE by itself, so a missing button is reported
        // as a failure of its own.
        ADD_FAILURE() << key;
        return false;
    }
};

TEST_F(PenEditsWindow, PenClickOnAnOpenEndContinuesThePathAndADragMovesTheEnd)
{
    // The path is left unselected, so the pen has to find its end from the pointer position alone.
    addPath({{penEditsWindowCorner(100, 100), penEditsWindowCorner(200, 100)}}, false, false);
    use(ImageEditorTool::pen);
    const auto pen =
        canvasCursorChoice(*viewModel, view->state(), at(QPointF(200, 100)), surface()->size(), Qt::NoModifier);
    EXPECT_TRUE(pen.penFlags[4]) << "the cursor tells of the continuation";

    click(QPointF(201, 100));
    // These two are the path's own anchors. The click that picks up the end adds none, or there
    // would be three.
    EXPECT_EQ(viewModel->readouts.pendingPenPathAnchors.get().size(), 2u);
    click(QPointF(250, 200));
    click(QPointF(300, 200));
    ASSERT_TRUE(view->finishPendingPenPath());
    settle();
    const auto path = canvasPath();
    ASSERT_EQ(path.size(), 1u);
    // Two anchors taken over plus the two clicks at (250, 200) and (300, 200) make four.
    ASSERT_EQ(path.front().size(), 4u) << "the same layer grew by the new anchors";
    // Points that came in through the mouse are compared to within 0.75 of a pixel; edits made by
    // command are held to 1e-6 in the later tests.
    EXPECT_NEAR(path.front()[2].point.x(), 250, 0.75);
    EXPECT_NEAR(path.front()[3].point.y(), 200, 0.75);

    // A drag from an end moves it rather than continuing.
    send(QEvent::MouseButtonPress, Qt::LeftButton, QPointF(100, 100));
    send(QEvent::MouseMove, Qt::LeftButton, QPointF(110, 120));
    send(QEvent::MouseMove, Qt::LeftButton, QPointF(120, 140));
    send(QEvent::MouseButtonRelease, Qt::NoButton, QPointF(120, 140));
    settle();
    // Nothing is pending, so the press on the end did not start a continuation as the earlier
    // click did.
    EXPECT_TRUE(viewModel->readouts.pendingPenPathAnchors.get().empty());
    EXPECT_NEAR(canvasPath().front().front().point.x(), 120, 0.75);
    EXPECT_NEAR(canvasPath().front().front().point.y(), 140, 0.75);
}

TEST_F(PenEditsWindow, AnchorMarkersFollowAPathWhileThePathSelectionMovesIt)
{
    addPath({{penEditsWindowCorner(100, 100), penEditsWindowCorner(200, 100), penEditsWindowCorner(200, 200)}}, true);
    use(ImageEditorTool::pathSelection);
    const QRectF rect = canvas().displayedCanvasRect();
    // Worked out anew from the view model on each call, so the same expression gives the markers
    // before, during and after the drag, in view coordinates.
    const auto markers = [&] {
        return ImageEditorToolPreviewOverlayGeometry::selectedPathShapeViewSubpaths(*viewModel, rect);
    };
    const QPointF before = markers().front().front().point;
    // This point is inside the triangle and at least 20 pixels from its edges, so the drag takes
    // hold of the path's area and not of an anchor.
    send(QEvent::MouseButtonPress, Qt::LeftButton, QPointF(180, 150));
    send(QEvent::MouseMove, Qt::LeftButton, QPointF(200, 160));
    send(QEvent::MouseMove, Qt::LeftButton, QPointF(220, 170));
    // The button is still down here, so what follows sees the drag in progress.
    settle();
    const QPointF during = markers().front().front().point;
    // The pointer went from (180, 150) to (220, 170), a shift of (40, 20), which takes the first
    // anchor from (100, 100) to (140, 120).
    const QPointF expected = at(QPointF(140, 120));
    EXPECT_NEAR(during.x(), expected.x(), 1) << "the markers move with the dragged path";
    EXPECT_NEAR(during.y(), expected.y(), 1);
    EXPECT_NE(during, before);
    send(QEvent::MouseButtonRelease, Qt::NoButton, QPointF(220, 170));
    settle();
    EXPECT_NEAR(canvasPath().front().front().point.x(), 140, 0.75);
    const QPointF after = markers().front().front().point;
    EXPECT_NEAR(after.x(), expected.x(), 1) << "and stay there once the move is written";
}

TEST_F(PenEditsWindow, InspectorRowsWalkAndEditAnchorsAndSubpaths)
{
    addPath({{penEditsWindowCorner(100, 100), penEditsWindowCorner(200, 100), penEditsWindowCorner(200, 200)},
             {penEditsWindowCorner(300, 50), penEditsWindowCorner(350, 50)}},
            true);
    ASSERT_TRUE(section() && section()->isVisible());
    auto* position = view->findChild<QWidget*>(QStringLiteral("image-editor-path-anchor-coordinates"));
    ASSERT_TRUE(position);
    EXPECT_FALSE(position->isVisible()) << "no anchor selected";
    EXPECT_FALSE(isEnabled("imageEditor.action.pathAnchorSymmetric"));

    press("imageEditor.action.pathAnchorNext");
    // With no anchor selected, the first step forward lands on index 0. The next one reaches index
    // 1, the anchor at (200, 100).
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 0);
    press("imageEditor.action.pathAnchorNext");
    press("imageEditor.action.pathAnchorSmooth");
    EXPECT_TRUE(canvasPath().front()[1].outControl);
    EXPECT_TRUE(position->isVisible());

    auto* x = view->findChild<ImageEditorInspectorValueStepper*>(QStringLiteral("image-editor-path-anchor-x"));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->titleText(), L10n::format(QStringLiteral("imageEditor.properties.pathAnchorXValue"), qint64(200)));
    QTest::mouseClick(x->incrementButton(), Qt::LeftButton);
    settle();
    // One press of the increment button adds one pixel to the x of 200.
    EXPECT_NEAR(canvasPath().front()[1].point.x(), 201, 1e-6);

    press("imageEditor.action.pathReverse");
    // Reversing three anchors sends index i to 2 - i, so the middle one keeps index 1.
    EXPECT_EQ(viewModel->readouts.selectedPathAnchorIndex.get(), 1);
    press("imageEditor.action.pathSubpathNudgeDown");
    // After the reversal the subpath starts with the anchor that was last, (200, 200), so a nudge
    // of one pixel gives y 201.
    EXPECT_NEAR(canvasPath().front()[0].point.y(), 201, 1e-6);

    auto* picker = view->findChild<QComboBox*>(QStringLiteral("image-editor-path-component-operation"));
    ASSERT_TRUE(picker && picker->isVisible());
    press("imageEditor.action.pathSubpathNext");
    EXPECT_EQ(viewModel->readouts.selectedPathSubpathIndex.get(), 1);
    picker->setCurrentIndex(picker->findData(int(ImageEditorPathComponentOperation::subtract)));
    // QComboBox emits activated for a user's choice but not for setCurrentIndex(), so the signal
    // is sent by hand to stand for the choice.
    emit picker->activated(picker->currentIndex());
    settle();
    // Returns a copy of the content as it is now; call it again after each command instead of
    // keeping the result.
    const auto content = [&] {
        const auto& layers = viewModel->document.get().layers;
        return *std::ranges::find(layers, pathID, &ImageEditorLayer::id)->shapeContent();
    };
    EXPECT_EQ(content().pathComponentOperations.back(), ImageEditorPathComponentOperation::subtract);

    press("imageEditor.action.pathSubpathMoveEarlier");
    // The second subpath was the selected one, so moving it earlier puts its first anchor, (300,
    // 50), at the front of the path.
    EXPECT_EQ(canvasPath().front().front().point, QPointF(300, 50));
    press("imageEditor.action.pathSubpathDelete");
    EXPECT_EQ(canvasPath().size(), 1u);
    EXPECT_FALSE(isEnabled("imageEditor.action.pathSubpathDelete")) << "the last subpath stays";
    // With a single subpath left there is no other to step to.
    EXPECT_FALSE(isEnabled("imageEditor.action.pathSubpathNext"));

    press("imageEditor.action.pathOpen");
    EXPECT_FALSE(content().isPathClosed);
    EXPECT_FALSE(picker->isVisible()) << "an open path has no components";
}

TEST_F(PenEditsWindow, ArrowKeysNudgeTheSelectedAnchorWithThePathTools)
{
    addPath({{penEditsWindowCorner(100, 100), penEditsWindowCorner(200, 100), penEditsWindowCorner(200, 200)}}, false);
    // The anchor is selected through the readout directly, so this test does not depend on hit
    // testing.
    viewModel->readouts.selectedPathAnchorIndex = 1;
    use(ImageEditorTool::directSelection);
    view->nudgeSelection(QSizeF(5, 0));
    settle();
    auto path = canvasPath().front();
    EXPECT_NEAR(path[1].point.x(), 205, 1e-6);
    EXPECT_NEAR(path[0].point.x(), 100, 1e-6) << "only the selected anchor moves";
    use(ImageEditorTool::move);
    view->nudgeSelection(QSizeF(0, 10));
    settle();
    path = canvasPath().front();
    // Anchor 0 was not the selected one, yet it goes from y 100 to 110.
    EXPECT_NEAR(path[0].point.y(), 110, 1e-6) << "the move tool nudges the whole layer";
}

} // namespace
} // namespace nilt
