// Moving selected pixels as a live edit: undo during the drag cancels it,
// another edit first commits it, and the move follows the layer's pixel
// density and the canvas edge. The pattern patch checks the layer it
// writes into, not just that some selected layer could take it.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorPixelSelectionMove.h"
#include "platform/L10n.h"
#include "selection/ImageEditorPatternPatch.h"
#include "selection/ImageEditorPixelSelectionMoves.h"
#include "selection/ImageEditorSelectionOperations.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nilt {
namespace {

// A 20 × 20 canvas whose selected layer covers it with a red left half and
// a blue right half; `density` image pixels per canvas unit.
struct Doc {
    test::ViewModelFixture fixture{QStringLiteral("Doc"), 20, 20, Qt::white};
    ImageEditorViewModel& vm = fixture.model();
    QUuid layerID;

    explicit Doc(int density = 1)
    {
        const int side = 20 * density;
        QImage bitmap(side, side, workingFormat);
        bitmap.fill(Qt::red);
        for (int y = 0; y < side; ++y)
            for (int x = side / 2; x < side; ++x)
                bitmap.setPixelColor(x, y, Qt::blue);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(side, side));
        layer.image = PlatformImage(QSizeF(side, side), bitmap);
        layer.frame = QRectF(0, 0, 20, 20);
        layerID = fixture.addSelectedLayer(layer);
        vm.tool.selectedTool = ImageEditorTool::move;
    }
    const ImageEditorDocument& document() const { return vm.document.get(); }
    const ImageEditorLayer& layer() const
    {
        return *std::ranges::find(document().layers, layerID, &ImageEditorLayer::id);
    }
    QColor pixel(int x, int y) const { return layer().image.bitmap.pixelColor(x, y); }
    void select(const QRectF& rect)
    {
        fixture.editDocument([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(rect); });
    }
};

TEST(SelectedPixelMove, UndoDuringTheDragCancelsItAndLeavesTheStacksAlone)
{
    Doc d;
    d.select(QRectF(2, 2, 4, 4));
    const ImageEditorDocument before = d.document();
    const std::size_t undo = d.vm.undoStack.size();
    ASSERT_TRUE(beginPixelSelectionMove(d.vm));
    updatePixelSelectionMove(d.vm, Qt::NoModifier, QSizeF(3, 0));
    ASSERT_NE(d.document(), before);

    d.vm.undo();
    EXPECT_FALSE(d.vm.pixelSelectionMoveTransaction);
    EXPECT_EQ(d.document(), before);
    EXPECT_EQ(d.vm.undoStack.size(), undo);
    EXPECT_TRUE(d.vm.redoStack.empty());
}

TEST(SelectedPixelMove, AnotherEditCommitsThePendingMoveFirstAsItsOwnStep)
{
    Doc d;
    d.select(QRectF(2, 2, 4, 4));
    const std::size_t undo = d.vm.undoStack.size();
    ASSERT_TRUE(beginPixelSelectionMove(d.vm));
    updatePixelSelectionMove(d.vm, Qt::NoModifier, QSizeF(0, 5));
    clearSelection(d.vm);
    EXPECT_FALSE(d.vm.pixelSelectionMoveTransaction);
    EXPECT_EQ(d.vm.undoStack.size(), undo + 2);
    EXPECT_EQ(d.pixel(3, 8), QColor(Qt::red));
    EXPECT_EQ(d.pixel(3, 2).alpha(), 0);

    // Undoing the deselect keeps the moved pixels; the next undo puts them back.
    d.vm.undo();
    EXPECT_TRUE(d.document().selection);
    EXPECT_EQ(d.pixel(3, 2).alpha(), 0);
    d.vm.undo();
    EXPECT_EQ(d.pixel(3, 2), QColor(Qt::red));
}

TEST(SelectedPixelMove, TheOffsetFollowsTheLayersPixelDensityAndTheCanvasEdge)
{
    // Two image pixels per canvas unit: 5 units left is 10 pixels.
    Doc dense(2);
    dense.select(QRectF(10, 0, 2, 2));
    nudgeSelectedPixels(dense.vm, QSizeF(-5, 0));
    EXPECT_EQ(dense.pixel(10, 1), QColor(Qt::blue));
    EXPECT_EQ(dense.pixel(13, 3), QColor(Qt::blue));
    EXPECT_EQ(dense.pixel(14, 1), QColor(Qt::red));
    EXPECT_EQ(dense.pixel(21, 1).alpha(), 0);

    // A move by the canvas width leaves no selection while the pixels move.
    Doc wide;
    wide.select(QRectF(0, 0, 4, 4));
    ASSERT_TRUE(beginPixelSelectionMove(wide.vm));
    updatePixelSelectionMove(wide.vm, Qt::NoModifier, QSizeF(20, 0));
    EXPECT_FALSE(wide.document().selection);
    EXPECT_EQ(wide.layer().frame, QRectF(0, 0, 24, 20));
    EXPECT_EQ(wide.pixel(21, 1), QColor(Qt::red));
    commitPixelSelectionMove(wide.vm);
    EXPECT_EQ(wide.vm.workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.selectionPixelsMoved")));
}

TEST(PatternPatch, ALockedActiveLayerIsRefusedEvenBesideAnUnlockedOne)
{
    Doc d;
    ImageEditorLayer other = ImageEditorLayer::make(QStringLiteral("Other"), QSizeF(20, 20));
    other.image = test::ViewModelFixture::image(20, 20, Qt::green);
    d.fixture.editDocument([&](ImageEditorDocument& doc) {
        doc.layers.insert(doc.layers.end() - 1, other);
        doc.layers.editBack().locksPixels = true;
        doc.selectedLayerIDs = {other.id, doc.layers.back().id};
        doc.selectedLayerID = doc.layers.back().id;
    });
    d.select(QRectF(2, 2, 8, 8));
    const ImageEditorDocument before = d.document();
    EXPECT_FALSE(patchSelectionWithPattern(d.vm));
    EXPECT_EQ(d.vm.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.selectedPixelsLocked")));
    EXPECT_EQ(d.document(), before);
}

} // namespace
} // namespace nilt
