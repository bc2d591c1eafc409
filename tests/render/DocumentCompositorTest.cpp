/*
 * Checks the compositor by rendering small documents and comparing the result pixel by pixel. A
 * document is a canvas size and a list of layers from bottom to top, and a layer joins a group
 * through groupID, not through its place in the list. Expected pixels are premultiplied RGBA
 * values worked out by hand, or come from another route to the same picture: compositeImage, a
 * simpler document, or a crop of the whole composite. Two tests count how often mask images are
 * made instead. Many tests change the same layers step by step, so the order of their checks
 * matters.
 */
#include "CompositorFixtures.h"

#include "document/ImageEditorLayerNesting.h"
#include "document/ImageEditorShapeContent.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorImageBlend.h"

#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using namespace fixtures;
using M = ImageEditorBlendMode;

constexpr Pixel gray{128, 128, 128, 255};
constexpr Pixel blue{0, 0, 255, 255};

// Pixels come row by row from the top left, the order in which expected lists are written: in a
// canvas 3 wide, entry 4 is the middle pixel of row 1.
std::vector<Pixel> compositePixels(const ImageEditorDocument& document) { return pixelsOf(renderedImage(document)); }

void expectPixels(const ImageEditorDocument& document, const std::vector<Pixel>& expected, const char* label)
{
    const std::vector<Pixel> got = compositePixels(document);
    // Lists of different length must stop here, since the loop indexes expected by the size of
    // got. A fatal assertion returns from this helper only; the calling test goes on with its next
    // check.
    ASSERT_EQ(got.size(), expected.size()) << label;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << label << " pixel " << i << " expected " << describe(expected[i]) << " got "
                                       << describe(got[i]);
}

// The composite of a 1 x 1 document with a white background under `layers`.
ImageEditorDocument onWhite(std::vector<ImageEditorLayer> layers, QSizeF canvas = QSizeF(1, 1))
{
    // Index 0 is the bottom of the stack, so the white layer goes in front of the others in the
    // list to lie beneath them in the picture. Its size is the canvas truncated to whole pixels.
    layers.insert(layers.begin(), pixelLayer(filled(int(canvas.width()), int(canvas.height()), white)));
    return documentOf(canvas, std::move(layers));
}

TEST(DocumentCompositor, EmptyDocumentsAndCanvasesWithoutArea)
{
    // A document without layers still gives a bitmap of the canvas size: 3 x 2 makes six clear
    // pixels.
    const PlatformImage clearCanvas = renderedImage(documentOf(QSizeF(3, 2), {}));
    EXPECT_EQ(clearCanvas.size, QSizeF(3, 2));
    EXPECT_EQ(pixelsOf(clearCanvas), std::vector<Pixel>(6, clear));

    // One zero side is enough for there to be no bitmap, even with a layer present, yet the image
    // keeps the size that was asked for.
    const PlatformImage none = renderedImage(documentOf(QSizeF(0, 5), {pixelLayer(filled(1, 1, red))}));
    EXPECT_FALSE(none.hasBitmap());
    EXPECT_EQ(none.size, QSizeF(0, 5));
}

TEST(DocumentCompositor, LargeCanvasesNeverShowAnotherCompositesPixels)
{
    // Large canvases reuse the memory of composites that are gone; each one
    // still starts clear and stays its own.
    const QSizeF canvas(1024, 1024);
    const auto redDocument = documentOf(canvas, {pixelLayer(filled(1024, 1024, red))});
    // This composite is held on to, while the next one is dropped at once, so its memory is free
    // by the time the empty canvas is made. Red left over in the empty canvas would mean that
    // memory was reused without being cleared.
    PlatformImage kept = renderedImage(redDocument);
    (void)renderedImage(redDocument);
    const PlatformImage empty = renderedImage(documentOf(canvas, {}));
    EXPECT_EQ(pixelAt(empty, 0, 0), clear);
    EXPECT_EQ(pixelAt(empty, 1023, 1023), clear);
    // Painting on the held image must not reach a later composite, and that composite must not
    // write into the held one: pixel (0, 0) of the new image is red, and pixel (1, 0) of the held
    // one is still red.
    kept.bitmap.setPixelColor(0, 0, Qt::blue);
    EXPECT_EQ(pixelAt(renderedImage(redDocument), 0, 0), red);
    EXPECT_EQ(pixelAt(kept, 1, 0), red);
}

TEST(DocumentCompositor, NormalAtHalfOpacityFollowsTheFormulaExactly)
{
    // Each channel is 0.5 * top + 0.5 * bottom: red 0.5 * 255 + 0.5 * 200 = 227.5, green 0.5 * 100
    // = 50, blue 0.5 * 50 = 25. Both layers are opaque, so alpha stays 255.
    ImageEditorLayer top = pixelLayer(filled(1, 1, red));
    top.opacity = 0.5;
    const auto document = documentOf(QSizeF(1, 1), {pixelLayer(filled(1, 1, {200, 100, 50, 255})), top});
    expectPixels(document, {{228, 50, 25, 255}}, "normal 0.5"); // red 227.5 rounds up
}

TEST(DocumentCompositor, FramesPlaceLayersFromTheTopLeft)
{
    // A 100 x 50 layer on a 400 x 300 canvas covers rows 0...49, clipped or not.
    for (const bool clipped : {false, true}) {
        std::vector<ImageEditorLayer> layers;
        // The gray layer fills the canvas and serves as the clipping base, so clipping takes
        // nothing away from the red one. Outside the red frame the base shows instead of the clear
        // canvas.
        if (clipped)
            layers.push_back(pixelLayer(filled(400, 300, gray)));
        ImageEditorLayer layer = pixelLayer(filled(100, 50, red));
        layer.isClippingMask = clipped;
        layers.push_back(layer);
        const PlatformImage composite = renderedImage(documentOf(QSizeF(400, 300), layers));
        const Pixel outside = clipped ? gray : clear;
        EXPECT_EQ(pixelAt(composite, 0, 0), red) << clipped;
        // Column 99 and row 49 are the last ones inside a 100 x 50 frame; the two checks after
        // this step one pixel over the right and the bottom edge.
        EXPECT_EQ(pixelAt(composite, 99, 49), red) << clipped;
        EXPECT_EQ(pixelAt(composite, 100, 49), outside) << clipped;
        EXPECT_EQ(pixelAt(composite, 99, 50), outside) << clipped;
        EXPECT_EQ(pixelAt(composite, 50, 299), outside) << clipped;
    }
}

TEST(DocumentCompositor, StretchedAndOffCanvasFramesArePlacedByDrawing)
{
    // A 1 x 1 image stretched over a 2 x 2 frame at (1, 1), and a layer hanging
    // over the top-left corner of the canvas.
    ImageEditorLayer stretched = pixelLayer(filled(1, 1, red));
    stretched.frame = QRectF(1, 1, 2, 2);
    // The red image fills columns and rows 1 and 2. Of the blue one, which starts at (-1, -1),
    // only the bottom right pixel is on the canvas, at (0, 0).
    const auto document = documentOf(QSizeF(3, 3), {stretched, pixelLayer(filled(2, 2, blue), -1, -1)});
    expectPixels(document, {blue, clear, clear, clear, red, red, clear, red, red}, "placement");
}

// A 1 x 1 red shape, drawn from its outline; its white mask keeps it from
// being drawn again at the fraction, so it is placed as its own pixels are.
ImageEditorLayer maskedRedSquare(double x, double y)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::rectangle;
    // Colour components run from 0 to 1 here, not to 255 as in Pixel. With a stroke width of 0 the
    // fill alone makes the square, so its edges lie exactly on the frame.
    content.fillColor = {1, 0, 0, 1};
    content.strokeWidth = 0;
    ImageEditorLayer layer = ImageEditorLayer::shape(QStringLiteral("square"), content, QRectF(x, y, 1, 1));
    layer.setMask(filled(1, 1, {255, 255, 255, 255}));
    return layer;
}

TEST(DocumentCompositor, ADrawingBetweenPixelsCoversThePixelsItStraddlesByArea)
{
    // At (1.5, 0): half of it on each of pixels 1 and 2; at (1.5, 0.25) a
    // quarter of each half falls on the row below.
    expectPixels(documentOf(QSizeF(4, 1), {maskedRedSquare(1.5, 0)}),
                 {clear, {128, 0, 0, 128}, {128, 0, 0, 128}, clear}, "half across");
    // The upper row gets 0.5 * 0.75 = 0.375 of the square in each of two pixels, 0.375 * 255 =
    // 95.6, so 96. The lower row gets 0.5 * 0.25 = 0.125, or 31.9, so 32. Red equals alpha because
    // the values are premultiplied.
    expectPixels(documentOf(QSizeF(3, 2), {maskedRedSquare(1.5, 0.25)}),
                 {clear, {96, 0, 0, 96}, {96, 0, 0, 96}, clear, {32, 0, 0, 32}, {32, 0, 0, 32}},
                 "half across, quarter down");
    // Over a backdrop, as any layer: half red over blue.
    expectPixels(documentOf(QSizeF(2, 1), {pixelLayer(filled(2, 1, blue)), maskedRedSquare(0.5, 0)}),
                 {{128, 0, 127, 255}, {128, 0, 127, 255}}, "over blue");
}

// Pixel content moved between pixels (a move at a zoom that is not 100 %)
// stays as sharp as it was: it lands on whole pixels, not spread over two.
TEST(DocumentCompositor, PixelsBetweenPixelsKeepToWholePixels)
{
    // One fully red pixel and three clear ones rule out any blending between neighbours. Which
    // pixel the layer lands on is left open, so the rounding direction is not fixed by this test.
    for (const QPointF at : {QPointF(1.5, 0), QPointF(1.25, 0), QPointF(0.75, 0)}) {
        const std::vector<Pixel> got =
            compositePixels(documentOf(QSizeF(4, 1), {pixelLayer(filled(1, 1, red), at.x(), at.y())}));
        EXPECT_EQ(std::ranges::count(got, red), 1) << at.x();
        EXPECT_EQ(std::ranges::count(got, clear), 3) << at.x();
    }
}

// The canvas-size image of a layer image placed at a whole offset.
PlatformImage placedOnCanvas(const PlatformImage& image, QPoint origin, QSize canvas)
{
    // The image must fit on the canvas at this origin, as the index is not checked against the
    // bounds. Pixel (1, 1) of an image placed at (1, 0) on a canvas 4 wide goes to index (0 + 1) *
    // 4 + 1 + 1 = 6.
    std::vector<Pixel> pixels(std::size_t(canvas.width() * canvas.height()), clear);
    for (int y = 0; y < image.bitmap.height(); ++y)
        for (int x = 0; x < image.bitmap.width(); ++x)
            pixels[std::size_t((origin.y() + y) * canvas.width() + origin.x() + x)] = pixelAt(image, x, y);
    return imageOf(canvas.width(), pixels);
}

TEST(DocumentCompositor, EveryModeMatchesCompositeImageOfThePlacedLayerAlongBothPaths)
{
    // Opaque, translucent, clear and nearly clear pixels are mixed in both images, so that the
    // blend formulas meet their edge cases, such as alpha 0 and alpha 1. The values are
    // premultiplied: no colour channel exceeds its alpha, and new entries must keep to that.
    const PlatformImage backdrop = imageOf(4, {{200, 100, 50, 255},
                                               {10, 20, 30, 40},
                                               {0, 0, 0, 0},
                                               {255, 255, 255, 255},
                                               {90, 90, 0, 128},
                                               {128, 64, 32, 200},
                                               {3, 2, 1, 4},
                                               {70, 140, 210, 255}});
    const PlatformImage source = imageOf(2, {{255, 0, 0, 255}, {60, 120, 30, 128}, {0, 0, 0, 0}, {1, 1, 1, 1}});
    for (const M mode : layerBlendModes()) {
        // The 2 x 2 source lies over columns 1 and 2 of both rows, so columns 0 and 3 also show
        // that a mode leaves the backdrop alone outside the layer.
        ImageEditorLayer layer = pixelLayer(source, 1, 0);
        layer.blendMode = mode;
        layer.opacity = 0.6;
        const auto fast = documentOf(QSizeF(4, 2), {pixelLayer(backdrop), layer});

        // The same layer in a pass-through group with an open mask goes
        // through the placed canvas instead.
        ImageEditorLayer group = groupLayer(QSizeF(4, 2));
        // A white mask lets everything through, so it changes the route through the compositor but
        // not the pixels. That is why one expected image serves both documents.
        group.setMask(filled(4, 2, white));
        layer.groupID = group.id;
        const auto placed = documentOf(QSizeF(4, 2), {pixelLayer(backdrop), group, layer});

        // The reference blends two images of equal size, so the source is first set on a clear
        // canvas at the layer's offset. Mode and opacity must be the same as those given to the
        // layer above.
        const auto expected = compositeImage(backdrop, placedOnCanvas(source, {1, 0}, {4, 2}), mode, 0.6);
        ASSERT_TRUE(expected);
        const auto label = toString(mode).toStdString();
        expectPixels(fast, pixelsOf(*expected), (label + " direct").c_str());
        expectPixels(placed, pixelsOf(*expected), (label + " placed").c_str());
    }
}

// The layers are copied into the document at each call, so a change to group or child takes effect
// in the next document built from them and not in an earlier one.
TEST(DocumentCompositor, PassThroughGroups)
{
    const QSizeF canvas(2, 1);
    ImageEditorLayer group = groupLayer(canvas);
    ImageEditorLayer child = pixelLayer(filled(2, 1, red));
    child.groupID = group.id;

    // Hidden: its children are hidden with it.
    group.isVisible = false;
    expectPixels(onWhite({group, child}, canvas), {white, white}, "hidden group");

    // Its opacity multiplies each child's.
    group.isVisible = true;
    group.opacity = 0.5;
    ImageEditorLayer halfChild = pixelLayer(filled(2, 1, red));
    halfChild.opacity = 0.5;
    // An opaque child in a group at 0.5 must look exactly like a child at 0.5 without a group, so
    // the comparison needs no numbers of its own.
    EXPECT_EQ(compositePixels(onWhite({group, child}, canvas)), compositePixels(onWhite({halfChild}, canvas)));

    // Its mask limits each child, and children blend straight into the backdrop.
    group.opacity = 1;
    // Mask value 0 keeps pixel 0 at the gray backdrop. Pixel 1 is open, and there the child
    // multiplies with the backdrop itself: 255 * 128 / 255 = 128 for red and blue, and 0 for
    // green.
    group.setMask(maskOf(2, {0, 255}));
    child.blendMode = M::multiply;
    child.image = filled(2, 1, {255, 0, 255, 255});
    ImageEditorLayer background = pixelLayer(filled(2, 1, gray));
    expectPixels(documentOf(canvas, {background, group, child}), {gray, {128, 0, 128, 255}}, "masked multiply");
}

TEST(DocumentCompositor, IsolatedGroupsCompositeTheirContentAsAUnit)
{
    const QSizeF canvas(1, 1);
    ImageEditorLayer background = pixelLayer(filled(1, 1, gray));
    // Any mode other than pass-through isolates a group, normal included. Multiplying over the
    // group's clear canvas leaves the child plain red, which then covers the gray; passed through,
    // the same child gives 255 * 128 / 255 = 128 in red.
    ImageEditorLayer group = groupLayer(canvas, M::normal);
    ImageEditorLayer child = pixelLayer(filled(1, 1, red));
    child.blendMode = M::multiply;
    child.groupID = group.id;
    // The child multiplies with the group's clear canvas, not the backdrop.
    expectPixels(documentOf(canvas, {background, group, child}), {red}, "isolated");
    group.blendMode = M::passThrough;
    expectPixels(documentOf(canvas, {background, group, child}), {{128, 0, 0, 255}}, "pass-through");

    // Inside a pass-through group an isolated group's opacity is multiplied by
    // the outer one's; inside an isolated group the outer opacity applies once.
    for (const M outerMode : {M::passThrough, M::normal}) {
        ImageEditorLayer outer = groupLayer(canvas, outerMode);
        outer.opacity = 0.5;
        ImageEditorLayer inner = groupLayer(canvas, M::normal);
        inner.opacity = 0.5;
        inner.groupID = outer.id;
        ImageEditorLayer leaf = pixelLayer(filled(1, 1, red));
        leaf.groupID = inner.id;
        const PlatformImage white1 = filled(1, 1, white);
        const PlatformImage redCanvas = filled(1, 1, red);
        // The reference takes the same steps as the compositor is expected to. Passed through, the
        // inner group goes onto white once at 0.5 * 0.5 = 0.25. Isolated, it goes into the outer
        // canvas at 0.5, and that canvas onto white at 0.5. Rounding in the intermediate image
        // could make the two differ slightly, so one formula for both would not do for an exact
        // comparison.
        std::optional<PlatformImage> expected;
        if (outerMode == M::passThrough) {
            expected =
                compositeImage(white1, *compositeImage(filled(1, 1, clear), redCanvas, M::normal, 1), M::normal, 0.25);
        } else {
            const auto innerContent = compositeImage(filled(1, 1, clear), redCanvas, M::normal, 1);
            const auto outerContent = compositeImage(filled(1, 1, clear), *innerContent, M::normal, 0.5);
            expected = compositeImage(white1, *outerContent, M::normal, 0.5);
        }
        expectPixels(onWhite({outer, inner, leaf}, canvas), pixelsOf(*expected), qPrintable(toString(outerMode)));
    }
}

TEST(DocumentCompositor, IdSetsLimitWhatTakesPart)
{
    const QSizeF canvas(2, 1);
    ImageEditorLayer background = pixelLayer(filled(2, 1, gray));
    // Mode, opacity and mask are all set away from their neutral values, so that a check shows
    // whether the group's own settings were applied or left out.
    ImageEditorLayer isolated = groupLayer(canvas, M::screen);
    isolated.opacity = 0.7;
    isolated.setMask(maskOf(2, {255, 100}));
    ImageEditorLayer first = pixelLayer(imageOf(2, {red, clear}));
    ImageEditorLayer second = pixelLayer(imageOf(2, {clear, blue}));
    first.groupID = second.groupID = isolated.id;
    const auto document = documentOf(canvas, {background, isolated, first, second});

    // One child of an isolated group: the group as a unit with that child only.
    const auto withoutSecond = documentOf(canvas, {isolated, first});
    // The comparison document has no background: a layer that is not named is left out even when
    // it lies below. The group's mask, opacity and mode still apply, although its id is not in the
    // set.
    EXPECT_EQ(pixelsOf(renderedImageLimitedTo(document, {first.id})), compositePixels(withoutSecond));

    // A pass-through group's id includes all of its children.
    ImageEditorLayer passThrough = groupLayer(canvas);
    first.groupID = second.groupID = passThrough.id;
    const auto passDocument = documentOf(canvas, {background, passThrough, first, second});
    EXPECT_EQ(pixelsOf(renderedImageLimitedTo(passDocument, {passThrough.id})),
              compositePixels(documentOf(canvas, {passThrough, first, second})));
    // An empty set is a limit to nothing, not the absence of a limit, so the canvas stays clear.
    EXPECT_EQ(pixelsOf(renderedImageLimitedTo(passDocument, {})), std::vector<Pixel>(2, clear));

    // Within a group: its content alone, without its own mask, opacity or mode.
    first.groupID = second.groupID = isolated.id;
    // Full red and full blue show that the mask value 100 and the opacity 0.7 of the isolated
    // group were not applied.
    EXPECT_EQ(pixelsOf(renderedImageLimitedTo(document, {first.id, second.id}, isolated.id)),
              (std::vector<Pixel>{red, blue}));
    // The group id here is a fresh one that belongs to no layer. The named background is rendered
    // all the same, as it would be at the top level.
    EXPECT_EQ(pixelsOf(renderedImageLimitedTo(document, {background.id}, QUuid::createUuid())),
              (std::vector<Pixel>{gray, gray}));
}

TEST(DocumentCompositor, ClippingLimitsALayerToItsBase)
{
    const QSizeF canvas(4, 1);
    ImageEditorLayer base = pixelLayer(filled(2, 1, gray));
    ImageEditorLayer clipped = pixelLayer(filled(4, 1, red));
    clipped.isClippingMask = true;
    // The base covers columns 0 and 1, so the red layer, 4 wide, shows there and nowhere else.
    // Being opaque, it hides the gray of the base.
    expectPixels(documentOf(canvas, {base, clipped}), {red, red, clear, clear}, "clipped");

    // Hiding the base takes away its own pixels but not its outline, so the clipped layer stays
    // visible and still ends after column 1.
    base.isVisible = false;
    expectPixels(documentOf(canvas, {base, clipped}), {red, red, clear, clear}, "hidden base still clips");

    base.isVisible = true;
    // The frame is unchanged but the pixels now have alpha 0. Clipping follows the base's alpha,
    // not its frame, so nothing of the red layer is left.
    base.image = filled(2, 1, clear);
    expectPixels(documentOf(canvas, {base, clipped}), {clear, clear, clear, clear}, "base without pixels");

    // No possible base: only an adjustment layer below in the same group.
    ImageEditorLayer adjustment = ImageEditorLayer::adjustmentLayer("a", ImageEditorAdjustment::invert, {}, canvas, 1);
    expectPixels(documentOf(canvas, {adjustment, clipped}), {red, red, red, red}, "no base");
}

TEST(DocumentCompositor, AdjustmentLayers)
{
    const QSizeF canvas(2, 1);
    const Pixel backdropPixel{100, 30, 200, 255};
    ImageEditorLayer background = pixelLayer(filled(2, 1, backdropPixel));
    ImageEditorLayer invert = ImageEditorLayer::adjustmentLayer("invert", ImageEditorAdjustment::invert, {}, canvas, 1);

    // Inverting subtracts each channel from 255: 255 - 100 = 155, 255 - 30 = 225, 255 - 200 = 55.
    // Alpha is not inverted.
    expectPixels(documentOf(canvas, {background, invert}), {{155, 225, 55, 255}, {155, 225, 55, 255}}, "full");

    // Halfway between 100 and 155 is 127.5, which rounds up.
    invert.opacity = 0.5;
    // A value and its inverse add up to 255, so every channel meets at 127.5 whatever it started
    // from, and the pixel turns an even gray.
    expectPixels(documentOf(canvas, {background, invert}), {{128, 128, 128, 255}, {128, 128, 128, 255}}, "half");

    invert.opacity = 1;
    invert.setMask(maskOf(2, {0, 255}));
    expectPixels(documentOf(canvas, {background, invert}), {backdropPixel, {155, 225, 55, 255}}, "masked");

    // Clipped: only where the base's pixels are; the layer's blend mode is not used.
    invert.setMask(std::nullopt);
    // The base is 1 wide, so pixel 0 is inverted and pixel 1 keeps the gray of the layer below.
    // Were multiply used, red in pixel 0 would be 155 * 100 / 255, about 61, instead of 155.
    invert.isClippingMask = true;
    invert.blendMode = M::multiply;
    ImageEditorLayer base = pixelLayer(filled(1, 1, backdropPixel));
    ImageEditorLayer below = pixelLayer(filled(2, 1, gray));
    expectPixels(documentOf(canvas, {below, base, invert}), {{155, 225, 55, 255}, gray}, "clipped");
}

TEST(DocumentCompositor, FilterLayersAlwaysBlendNormally)
{
    const QSizeF canvas(5, 1);
    ImageEditorLayer background = pixelLayer(imageOf(5, {white, white, red, blue, blue}));
    ImageEditorFilterSettings settings;
    settings.gaussianBlurRadius = 1;
    ImageEditorLayer blur = ImageEditorLayer::filterLayer("blur", ImageEditorFilter::gaussianBlur, settings, canvas, 1);
    const auto normal = compositePixels(documentOf(canvas, {background, blur}));
    // The blur has to change something first; otherwise the comparison after the switch to
    // multiply would also hold for a filter that does nothing.
    EXPECT_NE(normal, pixelsOf(background.image));
    blur.blendMode = M::multiply;
    EXPECT_EQ(compositePixels(documentOf(canvas, {background, blur})), normal);

    // Every kind renders on the backdrop: emboss turns it into grey relief.
    ImageEditorLayer emboss = ImageEditorLayer::filterLayer("emboss", ImageEditorFilter::emboss, {}, canvas, 1);
    const auto relief = compositePixels(documentOf(canvas, {background, emboss}));
    EXPECT_NE(relief, pixelsOf(background.image));
    for (const auto& pixel : relief)
        EXPECT_TRUE(pixel[0] == pixel[1] && pixel[1] == pixel[2]);
}

TEST(DocumentCompositor, BackgroundBlurActsOnlyUnderTheLayersPixels)
{
    const QSizeF canvas(6, 1);
    const PlatformImage stripes = imageOf(6, {white, red, white, red, white, red});
    // An alpha of 1 out of 255 is enough to mark where the layer has pixels, while it tints the
    // picture by hardly a step. The left half is fully clear, so the stripes there must come
    // through unchanged.
    ImageEditorLayer glass = pixelLayer(imageOf(6, {clear, clear, clear, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}));
    ImageEditorFilterSettings settings;
    settings.gaussianBlurRadius = 2;
    glass.smartFilters.push_back(ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::gaussianBlur, 1,
                                                              settings, true, 1, M::normal, true));
    const auto blurred = compositePixels(documentOf(canvas, {pixelLayer(stripes), glass}));
    const auto unchanged = pixelsOf(stripes);
    EXPECT_EQ(std::vector(blurred.begin(), blurred.begin() + 3), std::vector(unchanged.begin(), unchanged.begin() + 3));
    EXPECT_NE(blurred[4], white);
    EXPECT_NE(blurred[4], red);

    // On a clipped layer the same filter does nothing.
    ImageEditorLayer base = pixelLayer(filled(6, 1, {0, 0, 0, 1}));
    glass.isClippingMask = true;
    // Over the first three pixels the glass layer is clear, so clipped to the base it must leave
    // them just as they are in the composite without it.
    const auto clipped = compositePixels(documentOf(canvas, {pixelLayer(stripes), base, glass}));
    const auto unblurred = compositePixels(documentOf(canvas, {pixelLayer(stripes), base}));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(clipped[i], unblurred[i]);
}

TEST(DocumentCompositor, BlendIfUnderlyingKeepsTheLayerWhereTheBackdropIsInRange)
{
    const QSizeF canvas(3, 1);
    ImageEditorLayer background = pixelLayer(imageOf(3, {{0, 0, 0, 255}, white, clear}));
    ImageEditorLayer layer = pixelLayer(filled(3, 1, red));
    // Black lies below the threshold of 0.5, so the red layer is dropped there, and white lies
    // above it, so red shows. The clear pixel does not count as in range either and stays clear.
    layer.blendIfUnderlyingBlack = 0.5;
    expectPixels(documentOf(canvas, {background, layer}), {{0, 0, 0, 255}, red, clear}, "blend-if underlying");
}

TEST(DocumentCompositor, GroupCyclesEndQuietly)
{
    const QSizeF canvas(1, 1);
    for (const M mode : {M::passThrough, M::normal}) {
        // The groups a and b contain each other, and self contains itself. Following groupID
        // upwards from either child therefore never reaches a layer without a group, and a walk
        // over parents has to end by some other rule.
        ImageEditorLayer a = groupLayer(canvas, mode);
        ImageEditorLayer b = groupLayer(canvas, mode);
        a.groupID = b.id;
        b.groupID = a.id;
        ImageEditorLayer self = groupLayer(canvas, mode);
        self.groupID = self.id;
        ImageEditorLayer inA = pixelLayer(filled(1, 1, red));
        inA.groupID = a.id;
        ImageEditorLayer inSelf = pixelLayer(filled(1, 1, blue));
        inSelf.groupID = self.id;
        const auto document = documentOf(canvas, {a, b, self, inA, inSelf});
        // Pass-through cycles composite their children; isolated ones isolate
        // each other away. Either way every call returns.
        const Pixel expected = mode == M::passThrough ? blue : clear;
        expectPixels(document, {expected}, qPrintable(toString(mode)));
        (void)compositeGroup(document, document.layers[0], std::nullopt);
        (void)renderedImageLimitedTo(document, {a.id}, self.id);
        // The answer follows the group's mode even inside a cycle: isolated for normal, in place
        // for pass-through.
        EXPECT_TRUE(rendersGroupInIsolation(document, document.layers[0], ImageEditorLayerIDs{inA.id})
                    == (mode != M::passThrough));
    }
}

// Groups without masks composite in place, isolated or not: a region of
// the canvas made alone is the whole composite's pixels there, the groups
// around the layers over it taken along.
TEST(DocumentCompositor, ARegionOfGroupsCompositedInPlaceIsTheWholeCompositesPixels)
{
    const QSizeF canvas(16, 12);
    // The entries are filled in by position, and the defaults stand for a plain, visible group at
    // full opacity outside any other group. A new field belongs at the end, or the existing
    // entries shift.
    struct Case {
        const char* name;
        M mode;
        double opacity = 1;
        bool isVisible = true;
        bool nested = false;
        bool loops = false;
    };
    const Case cases[] = {
        {"pass-through", M::passThrough},
        {"pass-through at half opacity", M::passThrough, 0.5},
        {"multiply", M::multiply},
        {"screen at a third", M::screen, 1.0 / 3},
        {"hidden", M::normal, 1, false},
        {"isolated inside a faded pass-through", M::normal, 0.6, true, true},
        {"groups in a loop", M::passThrough, 1, true, false, true},
    };
    // The first region is the whole canvas. The second cuts through the overlap of the two upper
    // squares, the third is a single row, and the last runs along the right edge, where it meets
    // the small layer but neither of those squares.
    const std::vector<QRect> regions = {QRect(0, 0, 16, 12), QRect(3, 3, 4, 5), QRect(6, 6, 5, 1), QRect(11, 0, 5, 12)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditorLayer group = groupLayer(canvas, c.mode);
        group.opacity = c.opacity;
        group.isVisible = c.isVisible;
        ImageEditorLayer outer = groupLayer(canvas);
        outer.opacity = 0.5;
        if (c.nested)
            group.groupID = outer.id;
        // The two groups become each other's parent, so the region path has to end on a cycle just
        // as the whole composite does.
        if (c.loops) {
            group.groupID = outer.id;
            outer.groupID = group.id;
        }
        // This layer covers columns and rows 2 to 7, the next one columns 5 to 10 and rows 5 to 9.
        // They overlap from 5 to 7, so a region that drew them in the wrong order or at a wrong
        // offset would differ.
        ImageEditorLayer a = pixelLayer(filled(6, 6, {200, 0, 0, 200}), 2, 2);
        ImageEditorLayer b = pixelLayer(filled(6, 5, {0, 0, 255, 255}), 5, 5);
        ImageEditorLayer apart = pixelLayer(filled(4, 4, {0, 90, 0, 128}), 10, 1);
        a.groupID = group.id;
        b.groupID = group.id;
        apart.groupID = outer.id;
        ImageEditorLayer background = pixelLayer(filled(16, 12, gray));
        const ImageEditorDocument document = documentOf(canvas, {background, a, b, group, apart, outer});
        // The comparison is about documents that can be composited in place, so a case that does
        // not qualify stops the test here.
        ASSERT_TRUE(compositesInPlace(document));
        const PlatformImage whole = renderedImage(document);
        // No id set means that every layer may take part. The parts come back in the order of the
        // regions, and each is compared with the same rectangle cut out of the whole composite.
        const std::vector<PlatformImage> parts = renderedRegions(document, std::nullopt, regions);
        for (std::size_t k = 0; k < regions.size(); ++k)
            EXPECT_EQ(pixelsOf(parts[k]), pixelsOf(PlatformImage(whole.bitmap.copy(regions[k])))) << k;
    }
    // What a mask or a dissolve does hangs on the whole canvas.
    for (const auto& change : std::initializer_list<std::function<void(ImageEditorLayer&)>>{
             [](ImageEditorLayer& g) { g.setMask(filled(16, 12, white)); },
             [](ImageEditorLayer& g) { g.blendMode = M::dissolve; },
         }) {
        ImageEditorLayer group = groupLayer(canvas);
        change(group);
        // The mask is fully open and would change no pixel, yet having one is enough for the
        // answer to be no.
        EXPECT_FALSE(compositesInPlace(group));
    }
}

// A group's mask lies over the whole canvas: a region made alone takes the
// mask's part over it, however small the region, wherever it lies, and
// whatever the mask's own size (stretched over the canvas).
TEST(DocumentCompositor, ARegionOfAMaskedGroupIsTheWholeCompositesPixels)
{
    const QSizeF canvas(16, 12);
    // Open over the left half, a ramp down the rows over the right one.
    const auto halfOpen = [](int width, int height) {
        // In a 16 x 12 mask, columns 0 to 7 are 255 and the others rise by row: row 0 is 0, row 6
        // is 6 * 255 / 12 = 127, row 11 is 233. No two rows of the ramp are equal, so a region
        // that took its mask from the wrong row would show it.
        std::vector<uint8_t> alphas;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                alphas.push_back(x < width / 2 ? 255 : uint8_t(y * 255 / height));
        return maskOf(width, alphas);
    };
    struct Case {
        const char* name;
        M mode;
        std::function<void(ImageEditorLayer&)> mask;
        bool nested = false;
    };
    const Case cases[] = {
        {"normal", M::normal, [&](ImageEditorLayer& g) { g.setMask(halfOpen(16, 12)); }},
        {"passed through", M::passThrough, [&](ImageEditorLayer& g) { g.setMask(halfOpen(16, 12)); }},
        {"a mask of half the canvas's pixels", M::normal, [&](ImageEditorLayer& g) { g.setMask(halfOpen(8, 6)); }},
        {"at part density", M::normal,
         [&](ImageEditorLayer& g) {
             g.setMask(halfOpen(16, 12));
             g.maskDensity = 0.6;
         }},
        {"in a masked group", M::multiply, [&](ImageEditorLayer& g) { g.setMask(halfOpen(16, 12)); }, true},
    };
    // The single pixel at (9, 7) lies on the ramp, where the mask is 7 * 255 / 12 = 148: too small
    // a region to make up its mask value from its neighbours.
    const std::vector<QRect> regions = {QRect(0, 0, 16, 12), QRect(3, 3, 4, 5), QRect(9, 7, 1, 1), QRect(6, 2, 5, 3),
                                        QRect(11, 0, 5, 12)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditorLayer group = groupLayer(canvas, c.mode);
        c.mask(group);
        ImageEditorLayer outer = groupLayer(canvas, M::normal);
        // Closed over the top rows, across both halves.
        std::vector<uint8_t> rows;
        // Rows 0 to 3 get 40 and the rest 255. This mask differs by row on the left half too,
        // where the inner mask is constant, so in the nested case both masks leave their mark.
        for (int y = 0; y < 12; ++y)
            rows.insert(rows.end(), 16, y < 4 ? uint8_t(40) : uint8_t(255));
        outer.setMask(maskOf(16, rows));
        if (c.nested)
            group.groupID = outer.id;
        ImageEditorLayer a = pixelLayer(filled(10, 8, {200, 0, 0, 200}), 3, 2);
        ImageEditorLayer b = pixelLayer(filled(16, 12, {0, 0, 255, 160}));
        a.groupID = group.id;
        b.groupID = group.id;
        ImageEditorLayer background = pixelLayer(filled(16, 12, gray));
        const ImageEditorDocument document = documentOf(canvas, {background, a, b, group, outer});
        const PlatformImage whole = renderedImage(document);
        const std::vector<PlatformImage> parts = renderedRegions(document, std::nullopt, regions);
        for (std::size_t k = 0; k < regions.size(); ++k)
            EXPECT_EQ(pixelsOf(parts[k]), pixelsOf(PlatformImage(whole.bitmap.copy(regions[k])))) << k;
    }
}

// A feathered mask's blur is the layer's alone: composites of the same
// document, or of one edited elsewhere, take the blurred mask made first;
// a new feather, density or mask bitmap makes it again.
TEST(DocumentCompositor, AnUnchangedFeatheredMaskIsBlurredOnceAcrossComposites)
{
    const QSizeF canvas(40, 8);
    std::vector<uint8_t> alphas;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x)
            alphas.push_back(x < 20 ? 0 : 255);
    ImageEditorLayer masked = pixelLayer(filled(40, 8, red));
    // Columns 0 to 19 are hidden and 20 to 39 shown. Feathering softens that hard edge, so column
    // 19, hidden by the raw mask, becomes a mixture of white and red.
    masked.setMask(maskOf(40, alphas));
    masked.maskFeather = 3;
    ImageEditorDocument document = documentOf(canvas, {pixelLayer(filled(40, 8, white)), masked});
    // Returns by how much the counter rose while the work ran. Taking the difference keeps masks
    // made earlier, by other tests as well, out of the result.
    const auto madeBy = [](const std::function<void()>& work) {
        const std::uint64_t before = adjustedMaskImagesMade();
        work();
        return adjustedMaskImagesMade() - before;
    };
    PlatformImage first;
    EXPECT_EQ(madeBy([&] { first = renderedImage(document); }), 1u);
    EXPECT_NE(pixelAt(first, 19, 4), white) << "feathered across the edge";
    EXPECT_NE(pixelAt(first, 19, 4), red);
    EXPECT_EQ(madeBy([&] {
                  for (int i = 0; i < 3; ++i)
                      EXPECT_TRUE(samePixels(renderedImage(document), first));
              }),
              0u);
    // Another layer's stroke leaves the mask as it was.
    document.layers.edit(0).image = filled(40, 8, Pixel{0, 0, 255, 255});
    EXPECT_EQ(madeBy([&] { (void)renderedImage(document); }), 0u);

    struct Change {
        const char* label;
        std::function<void(ImageEditorLayer&)> apply;
    };
    // The changes add up on one document: the density step still has the feather of 5. The last
    // one writes a single byte into the existing bitmap instead of assigning a new one, which must
    // also count as a change.
    const std::vector<Change> changes = {
        {"feather", [](ImageEditorLayer& layer) { layer.maskFeather = 5; }},
        {"density", [](ImageEditorLayer& layer) { layer.maskDensity = 0.5; }},
        {"mask written", [](ImageEditorLayer& layer) { layer.mask->bitmap.scanLine(0)[3] = 255; }},
    };
    for (const Change& change : changes) {
        change.apply(document.layers.edit(1));
        // The first composite after a change makes the mask once, and the second takes the one
        // just made.
        EXPECT_EQ(madeBy([&] { (void)renderedImage(document); }), 1u) << change.label;
        EXPECT_EQ(madeBy([&] { (void)renderedImage(document); }), 0u) << change.label;
    }
}

// A vector mask's coverage is the layer's alone too: rasterised for its
// path, inversion and the layer bitmap's size by the first two composites
// (a mask asked for once is not kept), by none after, whatever else
// changes; a layer moved keeps it (the path lies in the bitmap's
// coordinates).
TEST(DocumentCompositor, AnUnchangedVectorMaskIsRasterisedOnceAcrossComposites)
{
    const QSizeF canvas(46, 6);
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    path.isPathClosed = true;
    // A rectangle over columns 0 to 22 of a bitmap 46 wide, so its edge lies on a pixel boundary:
    // column 22 is fully red and column 23 is fully white, with no soft pixel between them.
    path.pathPoints = {{0, 0}, {23, 0}, {23, 6}, {0, 6}};
    ImageEditorLayer masked = pixelLayer(filled(46, 6, red));
    masked.vectorMask = path;
    ImageEditorDocument document = documentOf(canvas, {pixelLayer(filled(46, 6, white)), masked});
    const auto madeBy = [](const std::function<void()>& work) {
        const std::uint64_t before = vectorMaskImagesMade();
        work();
        return vectorMaskImagesMade() - before;
    };
    PlatformImage first;
    EXPECT_EQ(madeBy([&] { first = renderedImage(document); }), 1u);
    // The second composite still makes the mask, and this time it is kept. The three that follow
    // make none.
    EXPECT_EQ(madeBy([&] { EXPECT_TRUE(samePixels(renderedImage(document), first)); }), 1u) << "kept";
    EXPECT_EQ(pixelAt(first, 22, 3), red);
    EXPECT_EQ(pixelAt(first, 23, 3), white);
    EXPECT_EQ(madeBy([&] {
                  for (int i = 0; i < 3; ++i)
                      EXPECT_TRUE(samePixels(renderedImage(document), first));
              }),
              0u);
    document.layers.edit(0).image = filled(46, 6, blue);
    document.layers.edit(1).opacity = 0.5;
    EXPECT_EQ(madeBy([&] { (void)renderedImage(document); }), 0u) << "another layer, the opacity";
    document.layers.edit(1).opacity = 1;
    document.layers.edit(1).frame.translate(1, 0);
    EXPECT_EQ(madeBy([&] { (void)renderedImage(document); }), 0u) << "moved";
    // Moves the layer back, so that the columns in the cases below are the same on the canvas as
    // in the bitmap.
    document.layers.edit(1).frame.translate(-1, 0);

    struct Change {
        const char* label;
        std::function<void(ImageEditorLayer&)> apply;
        int column; // of a pixel the changed mask decides
        Pixel expected;
    };
    // The cases build on each other and must stay in this order. Column 27 is inside once the edge
    // moves from 23 to 30, and column 40 is inside the added subpath from 36 to 44. Inverting
    // hides column 40, so the now blue background shows. Column 33 lies between the two shapes,
    // which inverted means visible. The resized bitmap, 38 wide, still contains it.
    const std::vector<Change> changes = {
        {"path",
         [](ImageEditorLayer& layer) {
             layer.vectorMask.edit().pathPoints[1].setX(30);
             layer.vectorMask.edit().pathPoints[2].setX(30);
         },
         27, red},
        {"another subpath",
         [](ImageEditorLayer& layer) {
             layer.vectorMask.edit().pathSubpaths = {{{{36, 0}}, {{44, 0}}, {{44, 6}}, {{36, 6}}}};
         },
         40, red},
        {"inverted", [](ImageEditorLayer& layer) { layer.isVectorMaskInverted = true; }, 40, blue},
        {"frame and bitmap resized",
         [](ImageEditorLayer& layer) {
             layer.image = filled(38, 6, red);
             layer.frame = QRectF(0, 0, 38, 6);
         },
         33, red},
    };
    for (const Change& change : changes) {
        change.apply(document.layers.edit(1));
        PlatformImage changed;
        EXPECT_EQ(madeBy([&] { changed = renderedImage(document); }), 1u) << change.label;
        EXPECT_EQ(pixelAt(changed, change.column, 3), change.expected) << change.label;
        // A changed mask starts over: it is made for the first composite, made again and kept for
        // the second, and reused from the third on.
        EXPECT_EQ(madeBy([&] { (void)renderedImage(document); }), 1u) << change.label;
        EXPECT_EQ(madeBy([&] { (void)renderedImage(document); }), 0u) << change.label;
    }
}

TEST(DocumentCompositor, NestingToTheDocumentLimitDrawsAndAbsurdDepthIsCutOff)
{
    // Isolated groups each inside the one before: as deep as a document may
    // nest them, every layer draws; at 80 the layer at the bottom of the
    // chain is beyond any real document's depth.
    const QSizeF canvas(2, 1);
    for (const auto& [groups, expected] :
         {std::pair{int(ImageEditorLayerNesting::maximumDepth), std::vector{red, blue}},
          std::pair{80, std::vector{red, clear}}}) {
        std::vector<ImageEditorLayer> layers;
        std::optional<QUuid> parent;
        for (int depth = 0; depth < groups; ++depth) {
            ImageEditorLayer group = groupLayer(canvas, M::normal);
            // The outermost group has no parent, and each new group goes into the one made before
            // it. After the loop, parent is the innermost group, where the deep layer belongs.
            group.groupID = parent;
            parent = group.id;
            layers.push_back(group);
        }
        // The two layers fill one pixel each, so they are told apart by position: red shows that
        // the outer levels are drawn at either depth, and blue whether the bottom of the chain was
        // reached.
        ImageEditorLayer shallow = pixelLayer(imageOf(2, {red, clear}));
        shallow.groupID = layers[0].id;
        ImageEditorLayer deep = pixelLayer(imageOf(2, {clear, blue}));
        deep.groupID = parent;
        layers.push_back(shallow);
        layers.push_back(deep);
        expectPixels(documentOf(canvas, layers), expected, "deep nesting");
    }
}

TEST(DocumentCompositor, ClippingAndMaskQueries)
{
    const QSizeF canvas(2, 1);
    ImageEditorLayer base = pixelLayer(filled(1, 1, gray));
    ImageEditorLayer adjustment = ImageEditorLayer::adjustmentLayer("a", ImageEditorAdjustment::invert, {}, canvas, 1);
    adjustment.isClippingMask = true;
    adjustment.setMask(maskOf(2, {255, 255}));
    const auto document = documentOf(canvas, {base, adjustment});

    // The result is the address of the layer inside the document, not of a copy, so it holds only
    // as long as the document's layers stay in place.
    EXPECT_EQ(clippingBaseLayer(document, 1), &document.layers[0]);
    // The document has two layers, so 5, -1 and 2 are out of range. The queries then return no
    // image.
    EXPECT_FALSE(clippingBaseImage(document, 5));
    EXPECT_FALSE(clippedLayerImage(document, -1));
    EXPECT_FALSE(clippedLayerMaskImage(document, 2));
    // The adjustment's own mask is open over both pixels, but the base covers only the first. The
    // two are combined, so alpha is 255 at pixel 0 and 0 at pixel 1.
    const auto mask = clippedLayerMaskImage(document, 1);
    ASSERT_TRUE(mask);
    EXPECT_EQ(pixelAt(*mask, 0, 0)[3], 255);
    EXPECT_EQ(pixelAt(*mask, 1, 0)[3], 0);
    // Layer 0 is neither masked nor clipped. That is reported as no mask, not as a fully open one.
    EXPECT_FALSE(effectMaskImage(document, 0, std::nullopt, std::nullopt));

    ImageEditorLayer group = groupLayer(canvas);
    group.opacity = 0.5;
    ImageEditorLayer outer = groupLayer(canvas);
    outer.opacity = 0.4;
    group.groupID = outer.id;
    base.groupID = group.id;
    const auto nested = documentOf(canvas, {outer, group, base});
    // The opacities of the groups around the layer multiply all the way up: 0.5 * 0.4 = 0.2. As
    // neither group has a mask, there is no mask image for them.
    EXPECT_DOUBLE_EQ(enclosingGroupsOpacity(nested, base), 0.2);
    EXPECT_FALSE(enclosingGroupMaskImage(nested, base, std::nullopt));
}

TEST(DocumentCompositor, SampledLayerIDs)
{
    const QSizeF canvas(1, 1);
    ImageEditorLayer bottom = pixelLayer(filled(1, 1, red));
    ImageEditorLayer group = groupLayer(canvas);
    ImageEditorLayer adjustment = ImageEditorLayer::adjustmentLayer("a", ImageEditorAdjustment::invert, {}, canvas, 1);
    ImageEditorLayer filter = ImageEditorLayer::filterLayer("f", ImageEditorFilter::emboss, {}, canvas, 1);
    ImageEditorLayer child = pixelLayer(filled(1, 1, blue));
    adjustment.groupID = filter.groupID = child.groupID = group.id;
    ImageEditorLayer top = pixelLayer(filled(1, 1, gray));
    auto document = documentOf(canvas, {bottom, group, adjustment, filter, child, top});
    using S = ImageEditorColorSamplerSource;

    // Without a selected layer there is no answer at all, whereas an empty document sampled as a
    // composite gives an answer that is an empty set. Callers have to tell the two apart.
    EXPECT_FALSE(sampledLayerIDs(document, S::selectedLayer, false));
    EXPECT_FALSE(currentAndBelowLayerIDs(document));
    EXPECT_EQ(sampledLayerIDs(documentOf(canvas, {}), S::composite, false), ImageEditorLayerIDs{});

    document.selectedLayerID = group.id;
    // With the flag set, the adjustment and the group's own id are left out while the filter layer
    // stays in. Without it, the group and everything in it are listed.
    EXPECT_EQ(sampledLayerIDs(document, S::selectedLayer, true), (ImageEditorLayerIDs{filter.id, child.id}));
    EXPECT_EQ(sampledLayerIDs(document, S::selectedLayer, false),
              (ImageEditorLayerIDs{group.id, adjustment.id, filter.id, child.id}));
    document.selectedLayerID = filter.id;
    // What counts as below is the place in the layer list: the filter is included, with all that
    // comes before it, while its sibling child comes later and is left out.
    EXPECT_EQ(currentAndBelowLayerIDs(document), (ImageEditorLayerIDs{bottom.id, group.id, adjustment.id, filter.id}));
    // Of the six layers, the group and the adjustment drop out, which leaves bottom, filter, child
    // and top. The selection made above plays no part in this source.
    EXPECT_EQ(sampledLayerIDs(document, S::composite, true).value().size(), 4u);
}

} // namespace
} // namespace nilt
