// The navigator's line of the selection's bounds through a whole editor
// window, over a layer too large to scan in a frame: its box after a stroke,
// an undo or a redo is measured on a worker, never on the window's thread,
// and the line shows it once it lands.
#include "canvas/LargeWriteWindowFixture.h"

#include "layers/ImageEditorTransformInspector.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "platform/L10n.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QLabel>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class NavigatorObjectBoundsOfALargeLayer : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    NavigatorObjectBoundsOfALargeLayer()
    {
        clearSelectedLayerForStrokes();
        view().updateState([](ImageEditorViewState& state) { state.isNavigatorDockExpanded = true; });
        settle();
        settleWorkers();
    }

    QString shown() const
    {
        return window->findChild<QLabel*>(QStringLiteral("image-editor-info-object-bounds"))->text();
    }
    // The line for the selected layer's pixels as they are now, from a scan
    // of its own (the layer fills the canvas, one pixel a point).
    QString expected() const
    {
        const std::optional<QRect> box = visiblePixelBounds(model().document.get().selectedLayer()->image.bitmap);
        if (!box)
            return L10n::string(QStringLiteral("imageEditor.info.object.empty"));
        return L10n::formatList(QStringLiteral("imageEditor.info.object.bounds"),
                                {transformInfoNumberText(box->x()), transformInfoNumberText(box->y()),
                                 transformInfoNumberText(box->width()), transformInfoNumberText(box->height())});
    }
};

TEST_F(NavigatorObjectBoundsOfALargeLayer, AnUndoAndARedoShowTheirBoundsMeasuredOffTheWindowsThread)
{
    stroke({side * 0.2, side * 0.2}, {side * 0.4, side * 0.25});
    const QString first = expected();
    ASSERT_TRUE(waitUntil([&] { return shown() == first; })) << shown().toStdString();
    stroke({side * 0.5, side * 0.6}, {side * 0.8, side * 0.7});
    const QString both = expected();
    ASSERT_NE(both, first);
    ASSERT_TRUE(waitUntil([&] { return shown() == both; })) << shown().toStdString();

    const std::int64_t scanned = visiblePixelBytesScannedOnThisThread();
    // Its worker held, the line shows what it showed until the box lands.
    holdWorkers();
    model().undo();
    settle();
    EXPECT_EQ(shown().toStdString(), both.toStdString());
    letWorkersGo();
    EXPECT_TRUE(waitUntil([&] { return shown() == first; })) << shown().toStdString();

    model().redo();
    EXPECT_TRUE(waitUntil([&] { return shown() == both; })) << shown().toStdString();
    EXPECT_EQ(visiblePixelBytesScannedOnThisThread() - scanned, 0) << "the window's thread scanned a layer";
}

} // namespace
} // namespace nilt
