#include "canvas/ImageEditorLayerTransformPreview.h"
#include "canvas/UnderLayersTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "layers/ImageEditorLayerResize.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "support/GlobalPoolTasks.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Qt hands a draw of more than about a hundred rows, scaled or turned, to
// its global pool in pieces and waits for them on the drawing thread, there
// behind the workers drawing the step's layers again: each step's picture of
// a scale or a turn is drawn without that pool, and the layer's turn or
// scale (which the painter drew on the window's thread, most of a frame of
// a 4096² layer's picture) is laid by our own kernel, once a step.
TEST(ImageEditorLayerTransformPreview, EachStepsLayerIsLaidByOurKernelWithoutQtsGlobalPool)
{
    for (const bool turns : {false, true}) {
        SCOPED_TRACE(turns ? "turned" : "scaled");
        test::ViewModelFixture fixture{QStringLiteral("Tall"), 640, 640, Qt::white};
        ImageEditorViewModel& viewModel = fixture.model();
        const QUuid id = test::putBetweenLayers(viewModel, test::blockLayer("tall", QRect(40, 40, 560, 560), 14, 220));
        if (turns)
            beginLayerRotation(viewModel, QPointF(320, 20));
        else
            beginLayerResize(viewModel);
        // The first step makes the backdrop; the next ones draw the layer.
        for (const double t : {0.25, 0.5, 1.0}) {
            if (turns)
                updateLayerRotation(viewModel, QPointF(320 + 200 * t, 20 + 40 * t), false);
            else
                updateLayerResize(viewModel, ImageEditorLayerResizeHandle::bottomRight,
                                  QPointF(600 - 120 * t, 600 - 80 * t), false, false);
            const int before = test::globalPoolTasksFromMainThread();
            const std::int64_t turnedBefore = smoothlyTurnedBitmapsMade();
            // Halved, the picture is drawn whole: more than 95 rows.
            ASSERT_TRUE(layerTransformPreviewImage(viewModel, 1)) << t;
            if (t > 0.25) {
                EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0) << t;
                EXPECT_EQ(smoothlyTurnedBitmapsMade() - turnedBefore, 1) << t;
            }
        }
        if (turns)
            finishLayerRotation(viewModel);
        else
            finishLayerResize(viewModel);
        EXPECT_TRUE(viewModel.document.get().layers.indexOf(id));
    }
}

} // namespace
} // namespace nilt
