// The drawing steps of the stroke rings, of masking one image by another and
// of drawing at an opacity, each run on a fresh canvas as renderedImage does.
#include "render/TestImages.h"

#include "pixels/ImageEditorDrawingSteps.h"
#include "pixels/ImageEditorImageProcessing.h"

#include <gtest/gtest.h>

#include <string>

namespace nilt {
namespace {

using namespace testimages;
using namespace ImageEditorDrawingSteps;

// At this whole size points and pixels coincide. Rows count from the top but y from the bottom;
// the square is centred, so it covers rows 6 to 9 either way: 16 - 6 - 4 = 6.
constexpr QSizeF canvasSize(16, 16);
// A 4 x 4 opaque square at columns and rows 6...9 (bottom-left rect 6, 6).
const QRectF squareRect(6, 6, 4, 4);

// A step that yields no image fails the test without ending it; an empty image is returned in
// place of dereferencing nothing.
PlatformImage render(const ImageEditorImageProcessing::DrawingStep& step)
{
    auto image = ImageEditorImageProcessing::renderedImage(canvasSize, step);
    EXPECT_TRUE(image);
    return image ? *image : PlatformImage();
}

// Row 7 (through the square) as one character per column: '#' opaque, '.'
// transparent, '+' in between.
std::string alphaRow(const PlatformImage& image, int y = 7)
{
    std::string row;
    for (int x = 0; x < int(canvasSize.width()); ++x) {
        const int a = pixelAt(image, x, y)[3];
        row += a == 255 ? '#' : a == 0 ? '.' : '+';
    }
    return row;
}

TEST(DrawingSteps, OutsideRingAndErodedSilhouetteOfAnOpaqueSquare)
{
    const PlatformImage square = filled(4, 4, {0, 0, 255, 255});
    const PlatformImage silhouette = filled(4, 4, {255, 255, 255, 255});

    // The silhouette gives the ring its colour and the square is cut out of it; white against blue
    // keeps the two apart. Width 3 fills columns 3 to 5 and 10 to 12.
    const PlatformImage ring3 = render([&](QPainter& p, const QRectF& canvas) {
        drawOutsideStrokeRing(p, canvas, silhouette, square, 3, squareRect);
    });
    EXPECT_EQ(alphaRow(ring3), "...###....###...") << "three pixels around, the square cut out";
    EXPECT_EQ(pixelAt(ring3, 4, 7), (Pixel{255, 255, 255, 255}));

    const auto ringOf = [&](int width) {
        return render([&](QPainter& p, const QRectF& canvas) {
            drawOutsideStrokeRing(p, canvas, silhouette, square, width, squareRect);
        });
    };
    EXPECT_EQ(ringOf(0).bitmap, ringOf(1).bitmap) << "a width of 0 still gives one pixel";
    EXPECT_EQ(alphaRow(ringOf(1)), ".....#....#.....");

    // An 8-wide square shrinks by 3 on each side, also from its rect's edges.
    const PlatformImage wide = filled(8, 8, {255, 255, 255, 255});
    // The image is opaque right up to its border, so what lies outside has to count as transparent
    // for it to shrink. Columns 4 to 11 lose three at each end, leaving 7 and 8.
    const PlatformImage eroded = render(
        [&](QPainter& p, const QRectF& canvas) { drawErodedSilhouette(p, canvas, wide, 3, QRectF(4, 4, 8, 8)); });
    EXPECT_EQ(alphaRow(eroded), ".......##.......");
}

TEST(DrawingSteps, InsideRingIsTheSilhouetteLessTheErodedOneOrAllOfIt)
{
    const PlatformImage wide = filled(8, 8, {255, 255, 255, 255});
    const QRectF rect(4, 4, 8, 8);
    // The results are chained: the eroded silhouette is cut from the whole one to give the band,
    // and the band then masks the fill. A wrong erosion therefore shows in the later rows too.
    const PlatformImage eroded =
        render([&](QPainter& p, const QRectF& canvas) { drawErodedSilhouette(p, canvas, wide, 3, rect); });
    const PlatformImage band =
        render([&](QPainter& p, const QRectF& canvas) { drawInsideStrokeRing(p, canvas, wide, eroded, rect); });
    EXPECT_EQ(alphaRow(band), "....###..###....");
    const PlatformImage whole =
        render([&](QPainter& p, const QRectF& canvas) { drawInsideStrokeRing(p, canvas, wide, std::nullopt, rect); });
    EXPECT_EQ(alphaRow(whole), "....########....") << "no eroded image: the whole silhouette";

    // Red, where the band is white, so the pixel checked below shows that the ring lends only its
    // alpha.
    const PlatformImage fill = filled(16, 16, {255, 0, 0, 255});
    const PlatformImage stroke =
        render([&](QPainter& p, const QRectF& canvas) { drawFillThroughRing(p, canvas, fill, band); });
    EXPECT_EQ(alphaRow(stroke), "....###..###....");
    EXPECT_EQ(pixelAt(stroke, 5, 7), (Pixel{255, 0, 0, 255}));
    const PlatformImage unmasked =
        render([&](QPainter& p, const QRectF& canvas) { drawFillThroughRing(p, canvas, fill, std::nullopt); });
    EXPECT_EQ(alphaRow(unmasked), std::string(16, '#')) << "no ring: the whole fill";
}

TEST(DrawingSteps, MaskingAndOpacity)
{
    // The mask's alpha weights the image; its colour does not matter.
    const PlatformImage image = filled(16, 16, {0, 200, 0, 255});
    const PlatformImage mask = imageOf(2, {{0, 0, 0, 0}, {10, 20, 30, 128}}); // stretched: left half closed
    // The mask's two pixels meet at column 8 once stretched; columns 2 and 13 are well away from
    // that seam. On the right, green becomes 200 x 128 / 255 = 100.
    const PlatformImage masked =
        render([&](QPainter& p, const QRectF& canvas) { drawImageMaskedByImage(p, canvas, image, mask); });
    EXPECT_EQ(pixelAt(masked, 2, 2)[3], 0);
    EXPECT_EQ(pixelAt(masked, 13, 2), (Pixel{0, 100, 0, 128}));

    const PlatformImage red = filled(16, 16, {255, 0, 0, 255});
    const PlatformImage none =
        render([&](QPainter& p, const QRectF& canvas) { drawImageAtOpacity(p, canvas, red, 0); });
    EXPECT_EQ(alphaRow(none), std::string(16, '.')) << "opacity 0 leaves the canvas transparent";

    // Source-over at the exact fraction, also over what is already there.
    const PlatformImage blue = filled(16, 16, {0, 0, 255, 255});
    const PlatformImage over = render([&](QPainter& p, const QRectF& canvas) {
        ImageEditorImageProcessing::drawImage(p, canvas.height(), blue, canvas);
        drawImageAtOpacity(p, canvas, red, 0.3);
        // Checked inside the step, while the painter is still active: the opacity used for the
        // image must not carry over into later drawing.
        EXPECT_EQ(p.opacity(), 1.0);
        EXPECT_EQ(p.compositionMode(), QPainter::CompositionMode_SourceOver);
    });
    EXPECT_EQ(pixelAt(over, 3, 3), (Pixel{77, 0, 178, 255})) << "255 x (1 - 77/255) = 178 exactly";
    // On a clear canvas nothing is added from beneath: 255 x 0.3 = 76.5 rounds to 77, in red as in
    // alpha because the pixel is premultiplied.
    const PlatformImage alone =
        render([&](QPainter& p, const QRectF& canvas) { drawImageAtOpacity(p, canvas, red, 0.3); });
    EXPECT_EQ(pixelAt(alone, 3, 3), (Pixel{77, 0, 0, 77}));
}

} // namespace
} // namespace nilt
