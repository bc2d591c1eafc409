// Helpers the layer render leans on: Figma image fills and their filters,
// and carrying masks across a change of a layer's geometry.

#include "CompositorFixtures.h"

#include "render/figma/NiltFigmaImageFilterBaker.h"
#include "render/figma/NiltFigmaNodeMaterializer.h"
#include "render/layers/ImageEditorFractionalPixelMove.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace fixtures;

constexpr Pixel layerContentHelpersBlue{0, 0, 255, 255};

TEST(FigmaImageFilterBaker, BakesTheFormula)
{
    struct Case {
        const char* name;
        NiltFigmaPlanImageFilters filters;
        Pixel input;
        Pixel expected;
    };
    const Case cases[] = {
        {"exposure brightens grey past white", {.exposure = 0.5}, {128, 128, 128, 255}, {255, 255, 255, 255}},
        {"contrast -1 gives mid grey", {.contrast = -1}, {10, 200, 90, 255}, {128, 128, 128, 255}},
        {"shadows lift black", {.shadows = 1}, {0, 0, 0, 255}, {166, 166, 166, 255}},
        {"highlights darken white", {.highlights = -1}, {255, 255, 255, 255}, {89, 89, 89, 255}},
        {"tint on half-transparent red may pass alpha", {.tint = 1}, {128, 0, 0, 128}, {136, 0, 8, 128}},
        {"transparent pixels are skipped", {.tint = 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PlatformImage baked = NiltFigmaImageFilterBaker::bake(c.filters, imageOf(1, {c.input}));
        EXPECT_EQ(pixelAt(baked, 0, 0), c.expected) << c.name << ": " << describe(pixelAt(baked, 0, 0));
    }
    const PlatformImage image = imageOf(1, {red});
    EXPECT_EQ(NiltFigmaImageFilterBaker::bake({}, image), image);
}

// A 20 x 10 image, red on the left half and blue on the right.
PlatformImage halves()
{
    std::vector<Pixel> pixels;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            pixels.push_back(x < 10 ? red : layerContentHelpersBlue);
    return imageOf(20, pixels);
}

TEST(FigmaImageFill, ScaleModesPlaceTheSourceImage)
{
    NiltFigmaImageFillMetadata fill;
    // FILL covers the square: 20 x 10 at scale 1, centred, overflow clipped.
    PlatformImage filled = NiltFigmaNodeMaterializer::renderImageFill(halves(), fill, 10, 10);
    EXPECT_EQ(pixelAt(filled, 0, 0), red);
    EXPECT_EQ(pixelAt(filled, 4, 9), red);
    EXPECT_EQ(pixelAt(filled, 5, 0), layerContentHelpersBlue);

    // FIT fits it: 10 x 5, centred, the rows above and below stay clear.
    fill.scaleMode = "FIT";
    PlatformImage fitted = NiltFigmaNodeMaterializer::renderImageFill(halves(), fill, 10, 10);
    EXPECT_EQ(pixelAt(fitted, 5, 0), clear);
    EXPECT_EQ(pixelAt(fitted, 5, 9), clear);
    EXPECT_EQ(pixelAt(fitted, 8, 5)[3], 255);

    // A quarter turn clockwise puts the left (red) half on top.
    fill.scaleMode.reset();
    fill.rotation = 90;
    PlatformImage turned = NiltFigmaNodeMaterializer::renderImageFill(halves(), fill, 10, 10);
    EXPECT_EQ(pixelAt(turned, 5, 1), red);
    EXPECT_EQ(pixelAt(turned, 5, 8), layerContentHelpersBlue);

    // TILE repeats the image at its pixel size, from the bottom-left corner.
    fill.rotation.reset();
    fill.scaleMode = "TILE";
    PlatformImage tiled =
        NiltFigmaNodeMaterializer::renderImageFill(imageOf(1, {red, layerContentHelpersBlue}), fill, 2, 3);
    EXPECT_EQ(pixelsOf(tiled), (std::vector<Pixel>{layerContentHelpersBlue, layerContentHelpersBlue, red, red,
                                                   layerContentHelpersBlue, layerContentHelpersBlue}));

    // A size without area gives an image of that size without a bitmap.
    EXPECT_FALSE(NiltFigmaNodeMaterializer::renderImageFill(halves(), fill, 0, 10).hasBitmap());
}

ImageEditorLayer unlinkedLayer(QRectF frame, QSize image, std::optional<QSize> mask)
{
    ImageEditorLayer layer = pixelLayer(filled(image.width(), image.height(), red));
    layer.frame = frame;
    layer.isMaskLinked = false;
    if (mask)
        layer.setMask(filled(mask->width(), mask->height(), white));
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    path.pathAnchors = {{{0, 0}, QPointF(1, 1), std::nullopt}, {{100, 50}, std::nullopt, std::nullopt}};
    layer.vectorMask = path;
    return layer;
}

TEST(FractionalPixelMove, MasksStayWhereTheyWereOnTheCanvas)
{
    namespace Move = ImageEditorFractionalPixelMove;
    const ImageEditorLayer source = unlinkedLayer(QRectF(10, 10, 100, 50), {100, 50}, QSize(100, 50));

    // Moved by half a pixel: the mask keeps its size, the path moves back.
    ImageEditorLayer moved = source;
    moved.frame = QRectF(10.5, 10, 100, 50);
    ASSERT_TRUE(Move::apply(source, moved));
    EXPECT_EQ(moved.mask->bitmap.size(), QSize(100, 50));
    EXPECT_NE(*moved.mask, *source.mask);
    EXPECT_EQ(moved.vectorMask->pathAnchors[0].point, QPointF(-0.5, 0));
    EXPECT_EQ(moved.vectorMask->pathAnchors[0].inControl, QPointF(0.5, 1));
    EXPECT_EQ(moved.vectorMask->pathAnchors[1].point, QPointF(99.5, 50));

    // Twice as wide with a mask twice as fine as the frame: 400 x 100.
    const ImageEditorLayer fine = unlinkedLayer(QRectF(0, 0, 100, 50), {100, 50}, QSize(200, 100));
    ImageEditorLayer wide = fine;
    wide.frame = QRectF(0, 0, 200, 50);
    ASSERT_TRUE(Move::apply(fine, wide));
    EXPECT_EQ(wide.mask->bitmap.size(), QSize(400, 100));

    // Same geometry: the source's masks come back, even over changed ones.
    ImageEditorLayer edited = source;
    edited.setMask(std::nullopt);
    edited.vectorMask.reset();
    ASSERT_TRUE(Move::apply(source, edited));
    EXPECT_EQ(edited.mask, source.mask);
    EXPECT_EQ(edited.vectorMask, source.vectorMask);

    // A linked mask or a group: nothing to do.
    ImageEditorLayer linked = source;
    linked.isMaskLinked = true;
    ImageEditorLayer copy = linked;
    copy.frame = QRectF(0, 0, 1, 1);
    ASSERT_TRUE(Move::apply(linked, copy));
    EXPECT_EQ(copy.vectorMask, linked.vectorMask);

    // A copy frame without area cannot be placed: false, copy unchanged.
    ImageEditorLayer flat = source;
    flat.frame = QRectF(0, 0, 0, 5);
    const ImageEditorLayer before = flat;
    EXPECT_FALSE(Move::apply(source, flat));
    EXPECT_EQ(flat, before);
}

} // namespace
} // namespace nilt
