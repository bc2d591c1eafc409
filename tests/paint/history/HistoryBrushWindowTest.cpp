/*
 * Drags the history brush across a real editor window, from pointer input to pixels, and takes the
 * stroke back with the undo key.
 */
#include "support/PictureLayerWindow.h"

#include "selection/ImageEditorHistoryFill.h"

#include <QPainter>

namespace nilt {
namespace {

TEST(HistoryBrushWindow, ADragPaintsTheEarlierPixelsBackUnderTheStrokeAsOneStep)
{
    test::PictureLayerWindow f;
    f.model().appendHistoryEntry(QStringLiteral("White"));
    const QUuid white = f.model().document.get().history.back().id;
    f.model().recordUndoStep();
    f.model().document.modify([](ImageEditorDocument& document) {
        QImage bitmap = document.layers.back().image.bitmap.copy();
        bitmap.fill(Qt::blue);
        document.layers.editBack().image = PlatformImage(QSizeF(400, 300), bitmap);
    });
    f.model().appendHistoryEntry(QStringLiteral("Blue"));
    // The source must be the entry made while the layer was still white; the blue entry would give
    // a stroke without effect.
    setHistoryFillSourceEntry(f.model(), white);
    f.model().undoStack.clear();
    f.model().tool.selectedTool = ImageEditorTool::historyBrush;
    f.model().brush.brushSize = 12;
    f.model().brush.hardness = 1;
    // Lets the window catch up with the changes made directly on the model before the drag starts.
    test::settle();

    f.drag(f.at(50, 150), f.at(250, 150));
    EXPECT_EQ(f.pixel(150, 150), QColor(Qt::white));
    // Row 200 is far outside the 12-pixel stroke along row 150.
    EXPECT_EQ(f.pixel(150, 200), QColor(Qt::blue));
    EXPECT_EQ(f.model().undoStack.size(), 1u);
    f.undoKey();
    EXPECT_EQ(f.pixel(150, 150), QColor(Qt::blue));
}

} // namespace
} // namespace nilt
