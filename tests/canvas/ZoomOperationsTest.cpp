/*
 * Checks how zooming, panning and pointer tracking change a view model's state, without putting up
 * a window. The tests call free functions that take the view model, then read the outcome from its
 * tool and workspace values. Zoom is relative to the fitted size: 1 is the canvas fitted to the
 * viewport, and actual pixels are the inverse of the fit base. The stored viewport size therefore
 * has to be set before the zooms that read it, while magnifyCanvas is handed its view size with
 * each call.
 */
#include "editor/ImageEditorViewModel.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace nilt {
namespace {

class ZoomFixture : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not as listed here: the folder exists
    // before the settings file is placed in it, and the settings before the view model that takes
    // them. Destruction runs backwards, so the folder goes last.
    explicit ZoomFixture(int width = 100, int height = 100)
        : defaults_(
            std::make_unique<QSettings>(folder_.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat)),
          viewModel(QStringLiteral("zoom"), image(width, height), defaults_)
    {}

    static PlatformImage image(int width, int height)
    {
        QImage bitmap(width, height, workingFormat);
        // A QImage made from a size has uninitialised pixels, so the fill is what gives them a
        // defined value.
        bitmap.fill(Qt::white);
        return PlatformImage(bitmap);
    }

    double zoom() const { return viewModel.tool.zoom.get(); }
    QSizeF offset() const { return viewModel.tool.canvasOffset.get(); }
    QString status() const { return viewModel.workspace.statusText.get(); }

private:
    QTemporaryDir folder_;
    UserDefaults defaults_;

protected:
    ImageEditorViewModel viewModel;
};

// The fitted zooms need the canvas's size alone: neither composites a
// document whose composite a write left to a worker.
TEST_F(ZoomFixture, TheFittedZoomsCompositeNothing)
{
    const QSizeF viewport(300, 200);
    (void)viewModel.currentImage();
    const std::optional<double> actual = actualPixelsZoom(viewModel, viewport);
    ASSERT_TRUE(actual.has_value());
    viewModel.invalidateRenderedImageCaches();
    // The count is read after the caches are dropped, so a composite made by either zoom below
    // would show as a difference.
    const std::int64_t composites = wholeCanvasCompositesMadeHere();
    EXPECT_EQ(actualPixelsZoom(viewModel, viewport), actual);
    EXPECT_EQ(fitOnScreenZoom(viewModel, viewport), 1.0);
    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
}

TEST_F(ZoomFixture, SetterClampsIgnoresNaNAndShowsTheToolRail)
{
    viewModel.workspace.areToolsPanelVisible = false;
    setZoom(viewModel, 7);
    // A step up from 7 stops at the upper limit of 8, and a further step leaves it there.
    zoomIn(viewModel);
    EXPECT_EQ(zoom(), 8);
    zoomIn(viewModel);
    EXPECT_EQ(zoom(), 8);
    EXPECT_TRUE(viewModel.workspace.areToolsPanelVisible.get());
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.zoom"), QStringLiteral("800%")));

    setZoom(viewModel, 0.01);
    EXPECT_EQ(zoom(), 0.08);
    // A marker text shows that a NaN zoom returns before the status is written, not merely that
    // the zoom survives.
    viewModel.workspace.statusText = QStringLiteral("untouched");
    setZoom(viewModel, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(zoom(), 0.08);
    EXPECT_EQ(status(), QStringLiteral("untouched"));
}

TEST_F(ZoomFixture, PinchKeepsItsBaseUntilItEndsAndTheAnchorStill)
{
    setZoom(viewModel, 2);
    const QSizeF view(800, 600);
    magnifyCanvas(viewModel, 1.5, QPointF(400, 300), view);
    EXPECT_EQ(zoom(), 3);
    // The factor counts from the zoom at the pinch's start, not from the last call: 2 × 2 = 4,
    // where compounding would give 3 × 2 = 6. Ending the pinch makes 4 the next base.
    magnifyCanvas(viewModel, 2, QPointF(400, 300), view);
    EXPECT_EQ(zoom(), 4);
    endCanvasMagnify(viewModel);
    magnifyCanvas(viewModel, 2, QPointF(400, 300), view);
    EXPECT_EQ(zoom(), 8);
    endCanvasMagnify(viewModel);

    // Anchored off-centre, the offset moves so the point under the anchor stays.
    setZoom(viewModel, 1);
    viewModel.tool.canvasOffset = QSizeF(10, 0);
    magnifyCanvas(viewModel, 2, QPointF(600, 300), view);
    endCanvasMagnify(viewModel);
    // The anchor is 200 right of the view's centre and 190 right of the canvas's, which sits at
    // offset 10. Doubling the zoom makes that 380, so the offset becomes 200 - 380 = -180.
    EXPECT_EQ(offset(), QSizeF(10 + (1 - 2) * (600 - 400 - 10), 0));

    magnifyCanvas(viewModel, 0, QPointF(0, 0), view);
    magnifyCanvas(viewModel, std::numeric_limits<double>::infinity(), QPointF(0, 0), view);
    EXPECT_EQ(zoom(), 2);
}

TEST_F(ZoomFixture, FitAndActualPixelsNeedAViewport)
{
    viewModel.workspace.areToolsPanelVisible = false;
    zoomToFitOnScreen(viewModel);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.operationFailed")));
    EXPECT_TRUE(viewModel.workspace.areToolsPanelVisible.get());

    updateCanvasViewportSize(viewModel, QSizeF(740, 600));
    // A zoom and an offset away from their defaults make the resets below visible.
    setZoom(viewModel, 3);
    panCanvas(viewModel, 5, -7);
    EXPECT_EQ(offset(), QSizeF(5, -7));
    zoomToActualPixels(viewModel);
    // fit base = 0.74 * min(740 / 100, 600 / 100) = 4.44
    EXPECT_DOUBLE_EQ(zoom(), 1 / 4.44);
    EXPECT_EQ(offset(), QSizeF(0, 0));
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.zoomActualPixels")));
    zoomToFitOnScreen(viewModel);
    EXPECT_EQ(zoom(), 1);
}

TEST_F(ZoomFixture, ViewportSizeIgnoresJitterAndUnusableSizes)
{
    updateCanvasViewportSize(viewModel, QSizeF(800, 600));
    updateCanvasViewportSize(viewModel, QSizeF(800.4, 600.3));
    EXPECT_EQ(viewModel.tool.canvasViewportSize.get(), QSizeF(800, 600));
    updateCanvasViewportSize(viewModel, QSizeF(0, 600));
    updateCanvasViewportSize(viewModel, QSizeF(std::numeric_limits<double>::infinity(), 600));
    EXPECT_EQ(viewModel.tool.canvasViewportSize.get(), QSizeF(800, 600));
    // One side moving by 0.6 is enough to be stored, and unrounded, where 0.4 and 0.3 above were
    // taken as jitter.
    updateCanvasViewportSize(viewModel, QSizeF(800.6, 600));
    EXPECT_EQ(viewModel.tool.canvasViewportSize.get(), QSizeF(800.6, 600));
}

TEST_F(ZoomFixture, CentringOnAPointPutsItUnderTheViewportCentre)
{
    updateCanvasViewportSize(viewModel, QSizeF(800, 600));
    setZoom(viewModel, 2);
    centerCanvasOnPoint(viewModel, 25, 75);
    const QPointF centre = viewportCenterCanvasPoint(viewModel);
    EXPECT_NEAR(centre.x(), 25, 1e-9);
    EXPECT_NEAR(centre.y(), 75, 1e-9);
    EXPECT_DOUBLE_EQ(zoom(), 2);

    // Outside the canvas the point is clamped first.
    centerCanvasOnPoint(viewModel, -40, 500);
    // The far edge itself is allowed here, so 500 becomes 100, the canvas's height; the pointer
    // location below treats 100 as outside.
    const QPointF clamped = viewportCenterCanvasPoint(viewModel);
    EXPECT_NEAR(clamped.x(), 0, 1e-9);
    EXPECT_NEAR(clamped.y(), 100, 1e-9);
}

TEST_F(ZoomFixture, PointerLocationIsFlooredInsideAndWrittenOnChange)
{
    int writes = 0;
    viewModel.workspace.pointerCanvasPoint.setChangeHandler([&writes] { ++writes; });
    updatePointerLocation(viewModel, QPointF(10.7, 3.2));
    EXPECT_EQ(viewModel.workspace.pointerCanvasPoint.get(), QPointF(10, 3));
    updatePointerLocation(viewModel, QPointF(10.2, 3.9));
    // Both points floor to (10, 3), so the second call writes nothing. Leaving the canvas is the
    // second write, and a missing point after that changes nothing.
    EXPECT_EQ(writes, 1);
    updatePointerLocation(viewModel, QPointF(100, 5));
    EXPECT_EQ(viewModel.workspace.pointerCanvasPoint.get(), std::nullopt);
    updatePointerLocation(viewModel, std::nullopt);
    EXPECT_EQ(writes, 2);
}

} // namespace
} // namespace nilt
