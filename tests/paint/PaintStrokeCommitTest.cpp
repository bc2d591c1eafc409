/*
 * Commits brush, pencil, eraser, fill, clear and invert edits straight on a view model, with no
 * window, and checks what they leave behind. The fixture tests read one layer's pixels, the
 * history count and the status text. The composite tests stack three layers, ask for the
 * composite, edit, then look at the view model's cached composite and compare it with one rendered
 * afresh. The order matters there: an edit can only remake a composite that already exists, and
 * the cache has to be looked at before currentImage() is called again.
 */
#include "adjustments/ImageEditorPixelCorrections.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "selection/ImageEditorSelectionFill.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace nilt {
namespace {

using Sample = ImageEditorBrushStrokeSample;

// A transparent 60 × 40 pixel layer selected over the background.
class PaintStrokeCommitTest : public ::testing::Test {
protected:
    PaintStrokeCommitTest()
    {
        ImageEditorLayer paint = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(60, 40));
        // The id is read here because the layer is moved into the document below.
        paintID = paint.id;
        viewModel->document.modify([&](ImageEditorDocument& document) {
            document.layers.push_back(std::move(paint));
            document.selectedLayerID = paintID;
            // The single selection and the selection set are kept in step wherever a test changes
            // the selected layer.
            document.selectedLayerIDs = {paintID};
        });
        viewModel->colors.foregroundColor = RGBAColor{1, 0, 0, 1};
        // Size 8 reaches 4 pixels either side of a path, which decides the probe points: a stroke
        // along y = 20 covers about y 16 to 24.
        viewModel->brush.brushSize = 8;
        // Taken last, so that entries recorded during the set-up are not counted by
        // historyCount().
        baseHistory = viewModel->document.get().history.size();
    }

    // Looks the layer up by id on each call, so it reads the layer as it is now. The layer has to
    // exist, since the result of the search is dereferenced unchecked. A test that needs the
    // earlier pixels copies the image.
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
    // A level path from x = 10 to x = 50, with the other fields of each sample left at their empty
    // values.
    const std::vector<Sample> line{{QPointF(10, 20), {}, {}}, {QPointF(50, 20), {}, {}}};
};

TEST_F(PaintStrokeCommitTest, BrushPencilAndEraserGoThroughTheEngine)
{
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(historyCount(), 1u);
    EXPECT_EQ(pixels().pixelColor(30, 20), QColor(255, 0, 0));
    // 10 pixels below the path, well past the 4 pixel reach.
    EXPECT_EQ(pixels().pixelColor(30, 30).alpha(), 0);
    // The path ends at x = 50 and its cap near x = 54, so x = 56 stays clear.
    EXPECT_EQ(pixels().pixelColor(56, 20).alpha(), 0);
    // Column 30 crosses both the upper and the lower rim; one pixel with an alpha between 0 and
    // 255 is enough.
    bool softEdge = false;
    for (int y = 0; y < 40; ++y)
        softEdge = softEdge || (pixels().pixelColor(30, y).alpha() > 0 && pixels().pixelColor(30, y).alpha() < 255);
    EXPECT_TRUE(softEdge) << "the brush's rim is antialiased";

    viewModel->colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    // QImage shares its data until one side is written, so this copy keeps the brush's result
    // while the pencil draws on the layer.
    const QImage beforePencil = pixels();
    // A slanted path between fractional points crosses pixels partway, where an antialiased tip
    // would leave partial alpha.
    commitPencilStroke(*viewModel, {{QPointF(5.3, 5.7), {}, {}}, {QPointF(55.1, 33.9), {}, {}}});
    EXPECT_EQ(historyCount(), 2u);
    // Only pixels the pencil changed are checked, which leaves out the brush's own soft rim. Each
    // of them has to be exactly opaque blue.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (pixels().pixel(x, y) != beforePencil.pixel(x, y)) {
                ASSERT_EQ(pixels().pixelColor(x, y), QColor(0, 0, 255))
                    << "pencil left partial alpha at " << x << "," << y;
            }

    // The pencil's path passes (30.2, 19.8), so the probed pixel is opaque before the eraser runs
    // over it.
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::eraser);
    EXPECT_EQ(historyCount(), 3u);
    EXPECT_EQ(pixels().pixelColor(30, 20).alpha(), 0);
}

TEST_F(PaintStrokeCommitTest, UnchangedStrokesAndRefusedLayersRecordNothing)
{
    // With zero opacity the stroke still runs but alters no pixel, and that is reported in the
    // status text instead of the history.
    viewModel->brush.opacity = 0;
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(historyCount(), 0u);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.paintUnchanged")));

    // Back to full opacity, so that the next stroke changes nothing only because the layer is
    // still transparent.
    viewModel->brush.opacity = 1;
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::eraser);
    EXPECT_EQ(historyCount(), 0u) << "erasing clear pixels changes nothing";

    viewModel->document.modify([&](ImageEditorDocument& document) {
        document.layers.edit(std::ranges::find(document.layers, paintID, &ImageEditorLayer::id)).locksPixels = true;
    });
    // This same stroke would paint on an unlocked layer, so the empty history and the different
    // status come from the lock.
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(historyCount(), 0u);
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.layerPixelsLocked")));
}

TEST_F(PaintStrokeCommitTest, SelectionClipsAndPencilAutoErases)
{
    viewModel->document.modify([&](ImageEditorDocument& document) {
        // The selection ends at x = 30, partway along the path, so one stroke gives a probe inside
        // it (20) and one outside it (40) that the brush still passed over.
        document.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 30, 40));
    });
    commitPaintStroke(*viewModel, line, ImageEditorPaintStrokeTool::brush);
    EXPECT_EQ(pixels().pixelColor(20, 20).alpha(), 255);
    EXPECT_EQ(pixels().pixelColor(40, 20).alpha(), 0) << "outside the selection nothing changes";

    // A pencil stroke that starts on the foreground colour draws the background colour.
    viewModel->document.modify([&](ImageEditorDocument& document) { document.selection.reset(); });
    viewModel->brush.pencilAutoEraseEnabled = true;
    viewModel->colors.backgroundColor = RGBAColor{0, 1, 0, 1};
    // The stroke starts at (20, 20), which the brush left red, the foreground colour. The probe at
    // y = 25 lies below the red band, which ends near y = 24, so green there shows that the start
    // decides the colour for the whole stroke.
    commitPencilStroke(*viewModel, {{QPointF(20, 20), {}, {}}, {QPointF(20, 30), {}, {}}});
    EXPECT_EQ(pixels().pixelColor(20, 25), QColor(0, 255, 0));
}

// A view model over a white background, a multiplying blue and a screening
// green layer over the whole canvas and, between them, "Paint" (`paint` on
// `paintFrame`, selected), all at 80 %, arranged by `arrange` after.
std::shared_ptr<ImageEditorViewModel> threeLayerViewModel(QSize canvas, QRectF paintFrame, QColor paint,
                                                          const std::function<void(ImageEditorDocument&)>& arrange)
{
    const auto viewModel = test::makeViewModel(QSizeF(canvas));
    viewModel->document.modify([&](ImageEditorDocument& document) {
        const auto add = [&](const char* name, QRectF frame, QColor color, ImageEditorBlendMode mode) {
            ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), frame.size());
            layer.frame = frame;
            // The bitmap has the frame's size in pixels, so one layer pixel covers one canvas
            // pixel as long as the frame lies on whole pixels.
            QImage pixels(frame.size().toSize(), workingFormat);
            pixels.fill(color);
            layer.image = PlatformImage(pixels);
            layer.blendMode = mode;
            layer.opacity = 0.8;
            document.layers.push_back(std::move(layer));
        };
        const QRectF whole(QPointF(0, 0), QSizeF(canvas));
        document.layers.editFront().image.bitmap.fill(Qt::white);
        // Added from the bottom up, giving index 1 to "Under", 2 to "Paint" and 3 to "Over" above
        // the background at 0. The undo test below edits layers by these indexes.
        add("Under", whole, QColor(40, 60, 200, 160), ImageEditorBlendMode::multiply);
        add("Paint", paintFrame, paint, ImageEditorBlendMode::normal);
        add("Over", whole, QColor(20, 200, 40, 100), ImageEditorBlendMode::screen);
        // An empty function is skipped. One that is given has to keep a layer named "Paint",
        // because the selection below finds it by name and dereferences the result.
        if (arrange)
            arrange(document);
        document.selectedLayerID =
            std::ranges::find(document.layers, QStringLiteral("Paint"), &ImageEditorLayer::name)->id;
        document.selectedLayerIDs = {*document.selectedLayerID};
    });
    return viewModel;
}

// A stroke written in place leaves the view model's composite made again
// where the stroke reached alone when every layer composites pixel by pixel
// (blend modes, opacities, whole-pixel frames and sharp masks included), which must give
// the bytes a fresh composite has; any other layer drops it.
TEST(PaintStrokeComposite, AStrokeInPlaceRemakesTheCompositeWhereItReachedWithTheFreshBytes)
{
    struct Case {
        const char* name;
        std::function<void(ImageEditorDocument&)> arrange;
        // Whether the cached composite is expected to survive the edit, remade only where needed,
        // instead of being dropped.
        bool remadeInPart;
    };
    const auto layerNamed = [](ImageEditorDocument& document, const char* name) -> ImageEditorLayer& {
        return document.layers.edit(
            std::ranges::find(document.layers, QString::fromLatin1(name), &ImageEditorLayer::name));
    };
    const Case cases[] = {
        {"plain layers in several modes", [](ImageEditorDocument&) {}, true},
        {"the painted layer hidden", [&](ImageEditorDocument& d) { layerNamed(d, "Paint").isVisible = false; }, true},
        {"a layer with a mask on its own pixels",
         [&](ImageEditorDocument& d) {
             QImage mask(100, 70, workingFormat);
             mask.fill(QColor(120, 120, 120, 120));
             layerNamed(d, "Over").setMask(PlatformImage(mask));
         },
         true},
        {"a layer with a feathered mask",
         [&](ImageEditorDocument& d) {
             QImage mask(100, 70, workingFormat);
             // White hides nothing by itself, so the feather set below is what makes this layer
             // count as not composited pixel by pixel.
             mask.fill(Qt::white);
             layerNamed(d, "Over").setMask(PlatformImage(mask));
             layerNamed(d, "Over").maskFeather = 3;
         },
         false},
        {"a layer half a pixel off", [&](ImageEditorDocument& d) { layerNamed(d, "Under").frame.translate(0.5, 0); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto viewModel = threeLayerViewModel(QSize(100, 70), {10, 6, 80, 50}, QColor(0, 0, 0, 0), c.arrange);
        viewModel->colors.foregroundColor = RGBAColor{1, 0.5, 0, 1};
        viewModel->brush.brushSize = 9;
        // Asking for the image here also makes the composite that the first stroke is to remake;
        // its key starts the chain of changes checked below.
        const qint64 firstKey = viewModel->currentImage().bitmap.cacheKey();
        // Two strokes: the second's change follows on from the first's.
        commitPaintStroke(*viewModel, {{QPointF(12, 10), {}, {}}, {QPointF(60, 30), {}, {}}},
                          ImageEditorPaintStrokeTool::brush);
        // Read before currentImage() is called, since that call may fill the cache again and hide
        // that the stroke dropped it.
        EXPECT_EQ(viewModel->cachedCurrentImage.has_value(), c.remadeInPart);
        (void)viewModel->currentImage();
        // Runs from inside the painted layer, whose frame ends at x = 90 and y = 56, to a point
        // beyond its corner, so the stroke's reach is cut off by the layer's edge.
        commitPaintStroke(*viewModel, {{QPointF(88, 50), {}, {}}, {QPointF(95, 66), {}, {}}},
                          ImageEditorPaintStrokeTool::brush);
        ASSERT_EQ(viewModel->cachedCurrentImage.has_value(), c.remadeInPart);
        const QImage composite = viewModel->currentImage().bitmap;
        // renderedImage() composites the whole document anew, and QImage compares pixels, so a
        // stale area left by a partial remake fails here.
        EXPECT_EQ(composite, renderedImage(viewModel->document.get()).bitmap);
        if (c.remadeInPart) {
            const auto& changes = viewModel->cachedCurrentImageChanges;
            // One change per stroke, linked by key: the first leads from the image held before
            // both strokes, the second from the first's result to the composite shown now.
            ASSERT_EQ(changes.size(), 2u);
            EXPECT_EQ(changes[0].fromKey, firstKey);
            EXPECT_EQ(changes[1].fromKey, changes[0].toKey);
            EXPECT_EQ(changes[1].toKey, composite.cacheKey());
            const auto& layers = viewModel->document.get().layers;
            // A stroke on the hidden layer still records its change, but with no rectangles, as
            // nothing visible moved.
            EXPECT_EQ(changes[0].rects.empty(),
                      !std::ranges::find(layers, QStringLiteral("Paint"), &ImageEditorLayer::name)->isVisible);
        }
    }
}

// Undo and redo of a pixel edit write the layer back in place and make the
// view model's composite again where they wrote, with a fresh composite's
// bytes, as an edit of another field of a plain layer does where the layer
// lies, while a layer that is not composited pixel by pixel drops it.
TEST(PaintStrokeComposite, UndoAndRedoOfAPixelEditRemakeTheCompositeWhereTheyWroteWithTheFreshBytes)
{
    using Edit = std::function<void(ImageEditorViewModel&)>;
    // Sets the selection through the document alone, which adds no undo step; the count of exactly
    // one step below depends on that.
    const auto select = [](ImageEditorViewModel& viewModel, QRectF rect) {
        viewModel.document.modify(
            [&](ImageEditorDocument& document) { document.selection = ImageEditorSelection::fromRect(rect); });
    };
    const Edit stroke = [](ImageEditorViewModel& viewModel) {
        commitPaintStroke(viewModel, {{QPointF(20, 30), {}, {}}, {QPointF(70, 50), {}, {}}},
                          ImageEditorPaintStrokeTool::brush);
    };
    // "Paint" is filled in this test, so the eraser has pixels to clear; on a transparent layer it
    // would record nothing.
    const Edit erase = [](ImageEditorViewModel& viewModel) {
        commitPaintStroke(viewModel, {{QPointF(150, 100), {}, {}}, {QPointF(180, 120), {}, {}}},
                          ImageEditorPaintStrokeTool::eraser);
    };
    const Edit fill = [&](ImageEditorViewModel& viewModel) {
        select(viewModel, QRectF(140, 20, 30, 25));
        fillSelectionWithForegroundColor(viewModel);
    };
    const Edit clear = [&](ImageEditorViewModel& viewModel) {
        select(viewModel, QRectF(30, 90, 40, 30));
        clearSelectionPixels(viewModel);
    };
    const Edit inverted = [&](ImageEditorViewModel& viewModel) {
        select(viewModel, QRectF(100, 60, 20, 20));
        ASSERT_TRUE(invert(viewModel));
    };
    const Edit opacity = [](ImageEditorViewModel& viewModel) {
        // Changing the document directly records no history, so the step is taken first, while the
        // old opacity of 0.8 is still in place.
        viewModel.recordUndoStep();
        viewModel.document.modify([](ImageEditorDocument& document) { document.layers.edit(2).opacity = 0.3; });
    };
    const auto masked = [](ImageEditorDocument& document) {
        QImage mask(256, 160, workingFormat);
        mask.fill(Qt::white);
        document.layers.edit(3).setMask(PlatformImage(mask));
    };
    // Writes into the mask of layer 3, so it needs `masked` as its arrangement; without it there
    // is no mask to dereference.
    const Edit maskGreyed = [](ImageEditorViewModel& viewModel) {
        viewModel.recordUndoStep();
        viewModel.document.modify(
            [](ImageEditorDocument& document) { document.layers.edit(3).mask->bitmap.fill(Qt::gray); });
    };
    const auto halfOff = [](ImageEditorDocument& document) { document.layers.edit(1).frame.translate(0.5, 0); };
    struct Case {
        const char* name;
        Edit edit;
        std::function<void(ImageEditorDocument&)> arrange;
        bool remadeInPart;
    };
    // Undo and redo are stricter than a stroke: a sharp mask on "Over" drops the composite here,
    // while in the test above a stroke beneath one keeps it.
    const Case cases[] = {
        {"a brush stroke", stroke, {}, true},
        {"an eraser stroke", erase, {}, true},
        {"a fill of a selection", fill, {}, true},
        {"a selection's pixels cleared", clear, {}, true},
        {"a selection inverted", inverted, {}, true},
        {"a layer's opacity", opacity, {}, true},
        {"a stroke under a layer with a mask", stroke, masked, false},
        {"a stroke over a layer half a pixel off", stroke, halfOff, false},
        {"a layer's mask", maskGreyed, masked, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Large enough for the history to write a layer back in place.
        const auto viewModel =
            threeLayerViewModel(QSize(256, 160), {8, 4, 200, 150}, QColor(250, 120, 0, 90), c.arrange);
        viewModel->colors.foregroundColor = RGBAColor{0.1, 0.7, 0.9, 1};
        viewModel->brush.brushSize = 11;
        c.edit(*viewModel);
        // The loop below undoes and redoes once, so the edit has to be exactly one step.
        ASSERT_EQ(viewModel->undoStack.size(), 1u);
        // The fill, clear and invert cases left a selection behind; without it they enter the loop
        // as the strokes do.
        viewModel->document.modify([](ImageEditorDocument& document) { document.selection.reset(); });
        // Undo comes first because redo needs an undone step.
        for (const bool undoing : {true, false}) {
            SCOPED_TRACE(undoing ? "undo" : "redo");
            // Makes sure a composite exists before each step, whatever the edit or the previous
            // round did to the cache.
            const qint64 shown = viewModel->currentImage().bitmap.cacheKey();
            undoing ? viewModel->undo() : viewModel->redo();
            ASSERT_EQ(viewModel->cachedCurrentImage.has_value(), c.remadeInPart);
            const QImage composite = viewModel->currentImage().bitmap;
            EXPECT_EQ(composite, renderedImage(viewModel->document.get()).bitmap);
            if (c.remadeInPart) {
                ASSERT_FALSE(viewModel->cachedCurrentImageChanges.empty());
                // Earlier edits may have left changes in the list; the last one belongs to this
                // undo or redo.
                const auto& change = viewModel->cachedCurrentImageChanges.back();
                EXPECT_EQ(change.fromKey, shown);
                EXPECT_EQ(change.toKey, composite.cacheKey());
                EXPECT_FALSE(change.rects.empty());
            }
        }
    }
}

} // namespace
} // namespace nilt
