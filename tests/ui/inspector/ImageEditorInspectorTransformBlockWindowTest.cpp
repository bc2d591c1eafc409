// The Properties panel's transform block through a whole editor window,
// over a layer too large to scan in a frame: its fields and its line after a
// stroke, an undo or a redo read a box measured on a worker, never on the
// window's thread, and show it once it lands.
#include "canvas/LargeWriteWindowFixture.h"
#include "support/EditorViewFixture.h"

#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QLabel>

#include <array>
#include <cmath>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class TransformBlockOfALargeLayer : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    TransformBlockOfALargeLayer()
    {
        clearSelectedLayerForStrokes();
        view().updateState([](ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; });
        EXPECT_TRUE(test::waitUntilPropertiesOpen(view()));
        settle();
        settleWorkers();
    }

    // x, y, width and height as the block's fields show them.
    std::array<double, 4> shown() const
    {
        std::array<double, 4> values{};
        const char* names[] = {"image-editor-transform-x", "image-editor-transform-y", "image-editor-transform-width",
                               "image-editor-transform-height"};
        for (int i = 0; i < 4; ++i) {
            const auto* stepper = window->findChild<ImageEditorInspectorValueStepper*>(QLatin1String(names[i]));
            // Whole pixels: the fields show the box in canvas units.
            values[size_t(i)] = stepper ? std::round(stepper->shownValue()) : -1;
        }
        return values;
    }
    // Bytes this test scanned on the window's thread for its own answers.
    std::int64_t scannedHere = 0;

    static std::string text(const std::array<double, 4>& values)
    {
        return QStringLiteral("%1, %2 %3 x %4")
            .arg(values[0])
            .arg(values[1])
            .arg(values[2])
            .arg(values[3])
            .toStdString();
    }
    // The box of the selected layer's pixels as they are now, from a scan of
    // its own (the layer fills the canvas, one pixel a point).
    std::array<double, 4> expected()
    {
        const std::int64_t before = visiblePixelBytesScannedOnThisThread();
        const std::optional<QRect> box = visiblePixelBounds(model().document.get().selectedLayer()->image.bitmap);
        scannedHere += visiblePixelBytesScannedOnThisThread() - before;
        if (!box)
            return {};
        return {double(box->x()), double(box->y()), double(box->width()), double(box->height())};
    }
};

TEST_F(TransformBlockOfALargeLayer, AStrokeAnUndoAndARedoShowTheirBoundsMeasuredOffTheWindowsThread)
{
    const std::int64_t scanned = visiblePixelBytesScannedOnThisThread();
    stroke({side * 0.2, side * 0.2}, {side * 0.4, side * 0.25});
    const std::array<double, 4> first = expected();
    ASSERT_TRUE(waitUntil([&] { return shown() == first; })) << text(shown()) << " for " << text(first);
    stroke({side * 0.5, side * 0.6}, {side * 0.8, side * 0.7});
    const std::array<double, 4> both = expected();
    ASSERT_NE(both, first);
    ASSERT_TRUE(waitUntil([&] { return shown() == both; }));

    // Its worker held, the block shows what it showed until the box lands.
    holdWorkers();
    model().undo();
    settle();
    EXPECT_EQ(shown(), both);
    letWorkersGo();
    EXPECT_TRUE(waitUntil([&] { return shown() == first; }));

    model().redo();
    EXPECT_TRUE(waitUntil([&] { return shown() == both; }));
    EXPECT_EQ(visiblePixelBytesScannedOnThisThread() - scanned - scannedHere, 0)
        << "the window's thread scanned a layer";
}

} // namespace
} // namespace nilt
