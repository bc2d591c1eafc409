// Through a whole editor window over a canvas larger than a frame's work:
// Edit > Copy of a whole layer leaves the copy of its pixels to a worker,
// and a paste at once gets them all the same.
#include "canvas/LargeWriteWindowFixture.h"

#include "platform/LargeImageBuffer.h"

#include <QAction>

namespace nilt {
namespace {

using test::settle;

class CopiesOfLargeLayers : public ::testing::Test, public test::LargeWriteWindowFixture {};

TEST_F(CopiesOfLargeLayers, CopyMakesNoLayerSizedBufferOnTheWindowsThreadAndPastesTheLayerAsItWas)
{
    QAction* selectAll = menuItem("imageEditor.action.selectAll");
    QAction* copy = menuItem("imageEditor.action.copySelectionClipboard");
    QAction* deselect = menuItem("imageEditor.action.clearSelection");
    QAction* paste = menuItem("imageEditor.action.pasteClipboardLayer");
    ASSERT_TRUE(selectAll && copy && deselect && paste);
    // A dot off the flat colour, so that a copy of the wrong rows shows.
    model().document.modify(
        [](ImageEditorDocument& d) { d.layers.edit(1).image.bitmap.setPixelColor(7, 2000, Qt::green); });
    selectAll->trigger();
    settle();
    const QImage copied = model().document.get().layers[1].image.bitmap;

    const std::int64_t made = largeBufferBytesMadeOnMainThread();
    copy->trigger();
    EXPECT_EQ(largeBufferBytesMadeOnMainThread() - made, 0);
    deselect->trigger();
    paste->trigger();
    settle();

    const ImageEditorDocumentLayers& layers = model().document.get().layers;
    ASSERT_EQ(layers.size(), 3U);
    EXPECT_EQ(layers[2].frame, QRectF(0, 0, side, side));
    EXPECT_EQ(layers[2].image.bitmap, copied);
    EXPECT_NE(layers[2].image.bitmap.cacheKey(), copied.cacheKey()) << "the paste shares the copied layer's pixels";
}

} // namespace
} // namespace nilt
