// Edit > Stroke drawn only where the stroke and its feather reach, against
// the stroke drawn over the whole canvas and laid over the whole layer.
#include "support/SelectionShapes.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "selection/ImageEditorSelectionStroke.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nilt {
namespace {

// Used for the fixture's document, the whole-canvas frame and the raster selection, so all of them
// agree on the size.
constexpr QSizeF strokeBoxCanvas(160, 120);

// A layer of `frame` whose pixels all differ, half of them half clear.
ImageEditorLayer strokeBoxLayer(const QRectF& frame)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), frame.size());
    // Already in the working format, because QImage's equality also compares the format and the
    // test compares whole images.
    QImage bitmap(frame.size().toSize(), workingFormat);
    // Where x + y is odd the pixel is opaque; elsewhere alpha runs from 90 to 249, for example 90
    // at (0, 0). A stroke put in the wrong place or blended twice therefore shows up in the bytes.
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixelColor(
                x, y,
                QColor::fromRgb((x * 5) % 256, (y * 9) % 256, (x * y) % 256, (x + y) % 2 ? 255 : 90 + (x * 3) % 160));
    layer.image = PlatformImage(bitmap);
    layer.frame = frame;
    return layer;
}

// An aggregate filled in member order. A case names only what it needs and otherwise gets a sharp,
// opaque stroke 4 pixels wide.
struct StrokeBoxCase {
    const char* name;
    ImageEditorSelection selection;
    QRectF frame;
    double width = 4;
    double feather = 0;
    double opacity = 1;
};

TEST(StrokeSelectionBox, GivesTheWholeCanvasStrokesBytesWhereverTheSelectionAndLayerLie)
{
    const QRectF wholeCanvas(QPointF(0, 0), strokeBoxCanvas);
    // The edges fall inside pixels, so the stroke's borders are partly covered and rounding
    // matters.
    const ImageEditorSelection rect = ImageEditorSelection::fromRect(QRectF(30.5, 20.25, 40, 25));
    // The corner at (120, 45) is only about 14 degrees wide. A mitre on such a tip can reach much
    // further than half the stroke's width.
    const ImageEditorSelection sharpAngle =
        *ImageEditorSelection::fromPolygon({QPointF(40, 30), QPointF(120, 45), QPointF(45, 50)});
    // In the case outside the layer, the selection starts at x = 120 and the layer ends at x = 60,
    // so the stroke can't touch it. In the last one the feather of 60 reaches past the canvas on
    // the left, since 30.5 - 61 is negative.
    const StrokeBoxCase cases[] = {
        {"fractional rectangle", rect, wholeCanvas},
        {"wide and feathered ellipse on an offset layer", *ImageEditorSelection::ellipse(QRectF(50, 30, 60, 40)),
         QRectF(7, -5, 150, 110), 9, 3, 0.7},
        {"a sharp angle, mitred", sharpAngle, wholeCanvas, 6},
        {"over the canvas's edge, feathered", ImageEditorSelection::fromRect(QRectF(-10, 90, 60, 60)), wholeCanvas, 5,
         4},
        {"over the layer's edge", rect, QRectF(0, 0, 50, 40), 3, 1.5},
        {"outside the layer", ImageEditorSelection::fromRect(QRectF(120, 90, 20, 20)), QRectF(0, 0, 60, 50)},
        {"inverted: the canvas's border too", test::invertedSelection(rect), wholeCanvas, 3, 2},
        {"raster mask", test::rasterBandSelection(strokeBoxCanvas), QRectF(-6, 8, 150, 100), 2},
        {"a feather wider than the stroke's part", rect, wholeCanvas, 2, 60},
    };
    for (const StrokeBoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ViewModelFixture fixture{QStringLiteral("Doc"), int(strokeBoxCanvas.width()),
                                       int(strokeBoxCanvas.height()), Qt::white};
        ImageEditorViewModel& vm = fixture.model();
        fixture.addSelectedLayer(strokeBoxLayer(c.frame));
        fixture.editDocument([&](ImageEditorDocument& d) { d.selection = c.selection; });
        vm.selectionSettings.feather = c.feather;
        vm.brush.brushSize = c.width;
        vm.brush.opacity = c.opacity;
        vm.colors.foregroundColor = RGBAColor{0.2, 0.5, 0.9, 1};
        // Copied before the stroke is applied, as the expected image has to come from the
        // unstroked layer.
        const ImageEditorLayer layer = vm.document.get().layers.back();
        // Half the width lies outside the selection's edge and the feather spreads beyond that: 9
        // and 3 give 4.5 + 3 = 7.5. The width counts as at least 1.
        const double margin = std::max(c.width, 1.0) * 0.5 + std::max(c.feather, 0.0);
        const std::optional<PlatformImage> whole = strokedLayerImage(vm, layer, c.selection, margin);
        const QImage before = layer.image.bitmap.copy();
        // No image, or one with the same bytes, both mean that nothing should happen. The
        // conversion comes first, as a different format alone would make the images unequal.
        const bool changes = whole && toWorkingFormat(whole->bitmap) != before;
        const std::size_t undo = vm.undoStack.size();

        strokeSelection(vm);
        // A stroke that changes no pixel must not leave an empty undo step.
        EXPECT_EQ(vm.undoStack.size(), undo + (changes ? 1 : 0));
        const QImage got = vm.document.get().layers.back().image.bitmap;
        EXPECT_TRUE(got == (changes ? toWorkingFormat(whole->bitmap) : before));
        if (changes) {
            vm.undo();
            EXPECT_TRUE(vm.document.get().layers.back().image.bitmap == before) << "undone";
        }
    }
}

} // namespace
} // namespace nilt
