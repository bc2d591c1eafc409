// Through a whole editor window over a canvas larger than a frame's work: a
// brush stroke on a layer's mask, picked after Layer > Add Mask, writes the
// mask where it paints, reading and copying none of it whole on the
// window's thread, to the pixels a stroke clipped to a selection of all
// makes; its undo and redo give back each mask exactly.
#include "canvas/LargeWriteWindowFixture.h"

#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "pixels/ImageEditorSelectionMaskImages.h"

#include <QAction>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class MaskStrokeOnALargeLayer : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    MaskStrokeOnALargeLayer()
    {
        model().brush.brushSize = 200;
        model().brush.hardness = 0.5;
        settle();
    }
    void trigger(const char* action) const
    {
        QAction* item = menuItem(action);
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
        ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
        settle();
    }
    void stroke(QPointF from, QPointF to) const
    {
        settleWorkers();
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(from.x(), from.y()));
        for (int i = 1; i <= 12; ++i) {
            const QPointF step = from + (to - from) * (i / 12.0);
            mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(step.x(), step.y()));
        }
        // A loaded host may not take the mask's look-over up within the
        // release's wait, which then reads the mask itself: what the counted
        // case pins is that the look-over, once run, spares the release that.
        ImageEditorWorkerPools::strokeLookAheads().waitForDone();
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at(to.x(), to.y()));
        ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
        settle();
    }
    const QImage& mask() const { return model().document.get().layers[1].mask->bitmap; }
    const QImage& pixels() const { return model().document.get().layers[1].image.bitmap; }
};

TEST_F(MaskStrokeOnALargeLayer, AStrokeWritesTheMaskInPlaceToThePixelsOfAStrokeClippedToAll)
{
    const QPointF from(side * 0.3, side * 0.3);
    const QPointF to(side * 0.7, side * 0.6);
    struct Case {
        const char* name;
        // Through Layer > Add Mask, or as a file read gives a mask: a bitmap
        // not known grey, looked over while the stroke is drawn.
        bool added;
    } cases[] = {{"a mask just added", true}, {"a mask as read", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.added) {
            trigger("imageEditor.action.layerMaskAdd");
        } else {
            model().document.modify([](ImageEditorDocument& document) {
                QImage revealed(side, side, workingFormat);
                revealed.fill(Qt::white);
                document.layers.edit(1).setMask(PlatformImage(std::move(revealed)));
            });
        }
        ASSERT_TRUE(model().document.get().layers[1].mask.has_value());
        // As a click on the mask's thumbnail picks it.
        model().readouts.isEditingLayerMask = true;
        model().tool.selectedTool = ImageEditorTool::brush;
        settle();
        const QImage unpainted = mask().copy();
        const qint64 layerPixels = pixels().cacheKey();
        const std::size_t steps = model().undoStack.size();

        const uchar* bytes = mask().constBits();
        const std::int64_t read = grayscalePixelsReadOnMainThread();
        stroke(from, to);
        EXPECT_EQ(model().undoStack.size(), steps + 1);
        // Neither copied nor read whole on the window's thread.
        EXPECT_EQ(mask().constBits(), bytes);
        EXPECT_EQ(grayscalePixelsReadOnMainThread(), read);
        EXPECT_EQ(pixels().cacheKey(), layerPixels);
        EXPECT_NE(mask().pixel(side / 2, side * 0.45), unpainted.pixel(side / 2, side * 0.45));
        EXPECT_EQ(mask().pixel(10, 10), unpainted.pixel(10, 10));
        const QImage painted = mask().copy();

        // A second stroke over the first, its mask known grey from the first.
        bytes = mask().constBits();
        stroke(QPointF(side * 0.3, side * 0.6), QPointF(side * 0.7, side * 0.3));
        EXPECT_EQ(mask().constBits(), bytes);
        EXPECT_EQ(grayscalePixelsReadOnMainThread(), read);

        trigger("imageEditor.action.undo");
        EXPECT_TRUE(mask() == painted);
        trigger("imageEditor.action.undo");
        EXPECT_TRUE(mask() == unpainted);
        trigger("imageEditor.action.redo");
        EXPECT_TRUE(mask() == painted);
        trigger("imageEditor.action.undo");

        // The same stroke where a selection of everything clips it makes the
        // whole mask again, as a mask not known grey is painted.
        trigger("imageEditor.action.selectAll");
        stroke(from, to);
        EXPECT_TRUE(mask() == painted);
        EXPECT_EQ(pixels().cacheKey(), layerPixels);
        trigger("imageEditor.action.undo");
        trigger("imageEditor.action.undo");
        EXPECT_EQ(model().undoStack.size(), steps);
        if (c.added)
            trigger("imageEditor.action.undo");
        model().document.modify([](ImageEditorDocument& document) { document.layers.edit(1).setMask(std::nullopt); });
    }
}

} // namespace
} // namespace nilt
