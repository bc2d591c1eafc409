// The curve graph of the inspector's curves editor through the real window:
// a drag edits the pending controls only; Update writes them to the selected
// curves layer as one undo step.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "ui/adjustments/ImageEditorCurvesGraph.h"
#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// Each test gets a model and a shown window of its own, with a flat curves layer selected and the
// properties dock open. The tests read results in three places that must not be confused: the
// pending values in adjustmentControls, the settings on the layer in the document, and the pixels
// of the composite.
class CurvesGraphWindow : public ::testing::Test {
protected:
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(40, 30));
    // Declared after viewModel, so the window is destroyed before the fixture lets go of its
    // model.
    std::unique_ptr<ImageEditorView> view;
    QUuid curvesLayer;

    CurvesGraphWindow()
    {
        // A mid-grey picture under a flat curves layer, which is selected.
        test::fillSelectedLayers(*viewModel, QColor(128, 128, 128));
        // A copy is edited and put back whole below, so the new layer and its selection reach the
        // model in one assignment.
        ImageEditorDocument document = viewModel->document.get();
        ImageEditorLayer curves = ImageEditorLayer::adjustmentLayer(
            QStringLiteral("Curves"), ImageEditorAdjustment::curves, {}, document.canvasSize, 1);
        // Read before the move on the next line, after which curves must not be relied on for its
        // id.
        curvesLayer = curves.id;
        document.layers.push_back(std::move(curves));
        document.selectedLayerID = curvesLayer;
        document.selectedLayerIDs = {curvesLayer};
        viewModel->document = std::move(document);
        // The curves section shows only while this is the adjustment being edited; the last test
        // switches it to levels and sees the section go.
        viewModel->adjustmentControls.selectedAdjustment = ImageEditorAdjustment::curves;

        view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());
        view->resize(1400, 900);
        view->show();
        view->activateWindow();
        // EXPECT and not ASSERT, which cannot be used in a constructor. A wait that fails here
        // does not stop the test, so each test checks or waits for section() itself before using
        // it.
        EXPECT_TRUE(test::waitUntil([this] { return test::isRightDockBuilt(view); }));
        view->updateState([](ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; });
        settle();
        EXPECT_TRUE(test::waitUntilPropertiesOpen(*view));
    }

    QWidget* section() const { return view->findChild<QWidget*>(QStringLiteral("image-editor-curves-editor")); }
    ImageEditorCurvesGraph* graph() const
    {
        // Null while there is no section. The lookup is made anew on each call, so nothing stale
        // is kept when the editor is rebuilt.
        return section() ? section()->findChild<ImageEditorCurvesGraph*>() : nullptr;
    }
    ImageEditorCurvesGraphHandle* handle(const QString& name) const
    {
        return view->findChild<ImageEditorCurvesGraphHandle*>(name);
    }
    // Red stands for the grey, since the picture has equal channels; that holds only for edits
    // that treat the channels alike. (20, 15) is the middle of the 40 by 30 canvas.
    int compositeGrey() const { return qRed(viewModel->currentImage().bitmap.pixel(20, 15)); }

    // Delivers one mouse event at a point in the widget's own coordinates and returns once it is
    // handled. button is the one that changed and buttons those still down afterwards, so a
    // release passes the left button with none held. It does not settle; callers do that after
    // their last event.
    void send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF point)
    {
        QMouseEvent event(type, point, widget->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // A press on the widget's centre, then moves to screen points measured
    // from the press: the handle follows the pointer while the screen stays.
    void drag(QWidget* widget, QPointF by)
    {
        const QPointF start = widget->mapToGlobal(QPointF(widget->width() / 2.0, widget->height() / 2.0));
        // The local position is worked out as each event is sent: the handle may have moved since
        // the one before, and a local point fixed at the press would then mean another place on
        // the screen.
        const auto sendAt = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF global) {
            QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        };
        sendAt(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
        // With by at (3, -50) the pointer passes (1.5, -25) first, so the handle has already
        // reacted to one move when the final one comes. The release repeats the last point and
        // adds no distance.
        sendAt(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + by / 2);
        sendAt(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + by);
        sendAt(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start + by);
        settle();
    }
};

TEST_F(CurvesGraphWindow, DraggingTheMidtonesAnchorEditsTheControlsAndUpdateBrightensTheComposite)
{
    // Checked first, because the wait on the next line dereferences section().
    ASSERT_NE(section(), nullptr);
    ASSERT_TRUE(test::waitUntil([this] { return section()->isVisible(); }));
    auto* midtones = handle(QStringLiteral("image-editor-curves-anchor-midtones"));
    ASSERT_NE(midtones, nullptr);
    // The anchors' names are looked up from keys built from their cases.
    for (const char* anchor : {"shadows", "midtones", "highlights"}) {
        const auto* anchorHandle = handle(QStringLiteral("image-editor-curves-anchor-") + QLatin1String(anchor));
        ASSERT_NE(anchorHandle, nullptr) << anchor;
        // A name that still begins with this prefix is a raw key and not its text.
        EXPECT_FALSE(anchorHandle->accessibleName().startsWith(QStringLiteral("imageEditor."))) << anchor;
    }
    // On the flat curve the middle input gives the middle output, read as 50 out of 100.
    EXPECT_EQ(midtones->valueText(), QStringLiteral("50"));
    const int before = compositeGrey();
    EXPECT_NEAR(before, 128, 1);
    const auto undoDepth = viewModel->undoStack.size();

    // Up by a quarter of the plot: the output at the middle rises by 0.25
    // (to within the whole screen point the pointer lands on).
    const double plotHeight = graph()->plotRect().height();
    // Screen y grows downwards, so a negative y raises the output. The 3 points sideways have no
    // part in the value expected below.
    drag(midtones, QPointF(3, -plotHeight / 4));
    // The control is not the output itself: a control of 1 is taken to raise the middle by 0.35,
    // so a rise of 0.25 needs about 0.714. The tolerance of 0.03 is about 0.01 of output.
    EXPECT_NEAR(viewModel->adjustmentControls.curvesMidtones.get(), 0.25 / 0.35, 0.03);
    // The drag touched only the pending controls.
    EXPECT_EQ(viewModel->document.get().selectedLayer()->adjustmentSettings->curvesMidtones, 0);
    EXPECT_EQ(compositeGrey(), before);
    EXPECT_EQ(viewModel->undoStack.size(), undoDepth);

    updateAdjustmentLayer(*viewModel);
    settle();
    const ImageEditorLayer layer = *viewModel->document.get().selectedLayer();
    EXPECT_EQ(viewModel->adjustmentControls.curvesMidtones.get(), layer.adjustmentSettings->curvesMidtones);
    // A rise of 0.25 at mid-grey is about 64 of 255 levels, so a bound of 40 leaves room for
    // rounding and for where the pointer landed.
    EXPECT_GT(compositeGrey(), before + 40);
    EXPECT_EQ(viewModel->undoStack.size(), undoDepth + 1);

    viewModel->undo();
    settle();
    EXPECT_EQ(compositeGrey(), before);
    // The graph follows the layer back.
    EXPECT_EQ(graph()->curve().midtones, 0);
}

TEST_F(CurvesGraphWindow, ClickingTheCurveAddsAPointAndDoubleClickingRemovesIt)
{
    ASSERT_TRUE(test::waitUntil([this] { return section() && section()->isVisible(); }));
    // The local hides the method of the same name, hence this->.
    ImageEditorCurvesGraph* graph = this->graph();
    const QRectF plot = graph->plotRect();
    // Input runs from the left edge and output up from the bottom, so equal shares of both lie on
    // the flat curve. On a plot of 200 by 200 this is 80 from the left and 120 from the top.
    const QPointF onCurve(plot.left() + plot.width() * 0.4, plot.bottom() - plot.height() * 0.4);
    send(graph, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, onCurve);
    send(graph, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, onCurve);
    settle();
    // A copy, so it still holds the point's first output when the value after the accessible step
    // is compared with it.
    const auto points = viewModel->adjustmentControls.curvesRGBControlPoints.get();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points.front().input, 0.4, 0.01);

    // toString gives the id in lower case, while the handle's object name carries it in upper
    // case.
    const QString name = QStringLiteral("image-editor-curves-custom-point-")
                         + points.front().id.toString(QUuid::WithoutBraces).toUpper();
    auto* point = handle(name);
    ASSERT_NE(point, nullptr);
    // A screen reader moves it up a step, then removes it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(point);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // One step is 0.05 of output, so a point at 0.4 goes to 0.45.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    settle();
    EXPECT_NEAR(viewModel->adjustmentControls.curvesRGBControlPoints.get().front().output, points.front().output + 0.05,
                1e-9);

    const QPointF centre(point->width() / 2.0, point->height() / 2.0);
    // Press, release, double click is the order Qt delivers for a real double click. The release
    // that would end it is left out, since the handle may be gone by then.
    send(point, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre);
    send(point, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre);
    send(point, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, centre);
    settle();
    EXPECT_TRUE(viewModel->adjustmentControls.curvesRGBControlPoints.get().empty());
    // Looked up by name again and not through point, which may dangle once the handle is removed.
    EXPECT_EQ(handle(name), nullptr);
}

TEST_F(CurvesGraphWindow, TheChannelChoiceSwitchesTheCurveAndTheEditorFollowsTheAdjustmentKind)
{
    ASSERT_TRUE(test::waitUntil([this] { return section() && section()->isVisible(); }));
    viewModel->adjustmentControls.curvesChannel = ImageEditorLevelsChannel::red;
    settle();
    // Positive y is downwards, so the output at the dark end falls by an eighth of the plot and
    // the value turns negative.
    drag(handle(QStringLiteral("image-editor-curves-anchor-shadows")), QPointF(0, graph()->plotRect().height() / 8));
    EXPECT_LT(viewModel->adjustmentControls.curvesRedShadows.get(), 0);
    // The anchor's name is the same for every channel, so a drag written to the wrong curve would
    // show here.
    EXPECT_EQ(viewModel->adjustmentControls.curvesShadows.get(), 0);

    // The editor shows while curves is the adjustment being edited.
    viewModel->adjustmentControls.selectedAdjustment = ImageEditorAdjustment::levels;
    settle();
    // Either outcome will do: the section taken away, or kept and hidden.
    EXPECT_FALSE(section() && section()->isVisible());
}

} // namespace
} // namespace nilt
