/*
 * Runs whole strokes through commitPaintStroke and commitPencilStroke on a view model and reads
 * the outcome back from the layer's pixels, the count of new history entries and the status text.
 * Colours, brush settings and the selection are set on the view model before a commit, while the
 * samples are passed in. GoogleTest builds a new fixture for each test, so strokes build on one
 * another within a test but not between tests.
 */
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Sample = ImageEditorBrushStrokeSample;

// A transparent 60 × 40 pixel layer selected over the background.
class PaintStrokeCommitTest : public ::testing::Test {
protected:
    PaintStrokeCommitTest()
    {
        // The id is stored before the layer is moved into the document, because `paint` must not
        // be relied on after the move.
        ImageEditorLayer paint = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(60, 40));
        paintID = paint.id;
        viewModel->document.modify([&](ImageEditorDocument& document) {
            document.layers.push_back(std::move(paint));
            document.selectedLayerID = paintID;
            document.selectedLayerIDs = {paintID};
        });
        viewModel->colors.foregroundColor = RGBAColor{1, 0, 0, 1};
        viewModel->brush.brushSize = 8;
        // Read last, so entries made while the view model was set up are not counted.
        baseHistory = viewModel->document.get().history.size();
    }

    // Looks the layer up by id on every call, so it follows a bitmap that a commit replaces. The
    // search result is dereferenced unchecked: the layer must still be in the document. The
    // reference points into the document, so copy the QImage to keep a state across a commit.
    const QImage& pixels() const
    {
        return std::ranges::find(viewModel->document.get().layers, paintID, &ImageEditorLayer::id)->image.bitmap;
    }
    // Entries since the fixture was set up.
    std::size_t historyCount() const { return viewModel->document.get().history.size() - baseHistory; }
    QString status() const { return viewModel->workspace.statusText.get(); }

    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(60, 40));
    QUuid paintID;
    std::size_t baseHistory = 0;
    const std::vector<Sample> line{{QPointF(10, 20), {}, {}}, {QPointF(50, 20), {}, {}}};
};

TEST_F(PaintStrokeCommitTest, BrushPencilAndEraserGoThroughTheEngine)
{
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(historyCount(), 1u);
    // At size 8 the stroke reaches 4 pixels from its line, about rows 16 to 24 and columns 6 to
    // 54. (30, 30) and (56, 20) lie outside that.
    EXPECT_EQ(pixels().pixelColor(30, 20), QColor(255, 0, 0));
    EXPECT_EQ(pixels().pixelColor(30, 30).alpha(), 0);
    EXPECT_EQ(pixels().pixelColor(56, 20).alpha(), 0);
    bool softEdge = false;
    for (int y = 0; y < 40; ++y)
        softEdge = softEdge || (pixels().pixelColor(30, y).alpha() > 0 && pixels().pixelColor(30, y).alpha() < 255);
    EXPECT_TRUE(softEdge) << "the brush's rim is antialiased";

    viewModel->colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    const QImage beforePencil = pixels();
    commitPencilStroke(*viewModel, {{QPointF(5.3, 5.7), {}, {}}, {QPointF(55.1, 33.9), {}, {}}});
    EXPECT_EQ(historyCount(), 2u);
    // Only pixels that the pencil changed are compared, since the brush's rim holds partial alpha
    // of its own.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (pixels().pixel(x, y) != beforePencil.pixel(x, y))
                ASSERT_EQ(pixels().pixelColor(x, y), QColor(0, 0, 255)) << "pencil left partial alpha at " << x
                                                                        << "," << y;

    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::eraser);
    EXPECT_EQ(historyCount(), 3u);
    // The pencil's line also passes here, at about y = 19.7 for x = 30, so both strokes' paint is
    // gone.
    EXPECT_EQ(pixels().pixelColor(30, 20).alpha(), 0);
}

TEST_F(PaintStrokeCommitTest, UnchangedStrokesAndRefusedLayersRecordNothing)
{
    viewModel->brush.opacity = 0;
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(historyCount(), 0u);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.paintUnchanged")));

    // With opacity restored, only the clear layer can explain the missing entry; the stroke at
    // opacity 0 left nothing to erase.
    viewModel->brush.opacity = 1;
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::eraser);
    EXPECT_EQ(historyCount(), 0u) << "erasing clear pixels changes nothing";

    viewModel->document.modify([&](ImageEditorDocument& document) {
        std::ranges::find(document.layers, paintID, &ImageEditorLayer::id)->locksPixels = true;
    });
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(historyCount(), 0u);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.layerLocked")));
}

TEST_F(PaintStrokeCommitTest, SelectionClipsAndPencilAutoErases)
{
    viewModel->document.modify([&](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 30, 40));
    });
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(pixels().pixelColor(20, 20).alpha(), 255);
    EXPECT_EQ(pixels().pixelColor(40, 20).alpha(), 0) << "outside the selection nothing changes";

    // A pencil stroke that starts on the foreground colour draws the background colour.
    viewModel->document.modify([&](ImageEditorDocument& document) { document.selection.reset(); });
    viewModel->brush.pencilAutoEraseEnabled = true;
    viewModel->colors.backgroundColor = RGBAColor{0, 1, 0, 1};
    // The stroke starts on red left by the brush, so it draws green. Row 25 lies below the brush's
    // reach.
    commitPencilStroke(*viewModel, {{QPointF(20, 20), {}, {}}, {QPointF(20, 30), {}, {}}});
    EXPECT_EQ(pixels().pixelColor(20, 25), QColor(0, 255, 0));
}

} // namespace
} // namespace nilt
