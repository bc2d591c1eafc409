/*
 * Checks that a turned layer gets the right pixels and frame, that its masks turn with it, and
 * that impossible input is refused. layerOf builds a layer whose pixel size and frame may differ,
 * rotatedPixelLayer turns it, and the copy is compared with geometry worked by hand, with the
 * frame-only function, or with each image turned alone. The last test runs turns, scales and
 * composites while the threads of Qt's global pool are held, so that work queued there could not
 * finish.
 */
#include "editor/layers/ImageEditorRotatedLayerCopy.h"

#include "support/HeldThreadPool.h"

#include "editor/layers/ImageEditorGroupMaskMapping.h"
#include "editor/layers/ImageEditorGroupRotation.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/styles/ImageEditorLayerEffectRendering.h"
#include "render/layers/ImageEditorFractionalPixelMove.h"
#include "render/selection/ImageEditorMaskedCompositing.h"

#include <QImage>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace nilt {
namespace {

// A layer whose image is `pixels` points (one pixel a point), framed at
// `frame`, red in its top-left pixel.
ImageEditorLayer layerOf(QSize pixels, QRectF frame)
{
    ImageEditorLayer layer = ImageEditorLayer::make("L", QSizeF(pixels));
    QImage image(pixels, workingFormat);
    // A QImage made from a size and a format starts with undefined pixels, so it has to be cleared
    // before the one red pixel can serve as a marker.
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, Qt::red);
    layer.image = PlatformImage(image);
    // The frame is set apart from the pixels, and the two together give the density: 200 pixels
    // over a frame 100 wide are two pixels a point.
    layer.frame = frame;
    return layer;
}

// Allows half a point on each value, enough for a frame that was rounded to whole pixels but not
// for one that is off by a full one.
void expectNear(const QRectF& got, const QRectF& want)
{
    EXPECT_NEAR(got.x(), want.x(), 0.5) << "x";
    EXPECT_NEAR(got.y(), want.y(), 0.5) << "y";
    EXPECT_NEAR(got.width(), want.width(), 0.5) << "width";
    EXPECT_NEAR(got.height(), want.height(), 0.5) << "height";
}

TEST(RotatedLayerCopy, AQuarterTurnAboutTheCentreIsClockwiseOnScreen)
{
    const ImageEditorLayer layer = layerOf(QSize(100, 50), QRectF(0, 0, 100, 50));
    // 450 is a full turn plus 90, so both angles must give the same result. Turning 100 x 50 about
    // its centre (50, 25) gives 50 x 100 starting at (50 - 25, 25 - 50) = (25, -25).
    for (const double degrees : {90.0, 450.0}) {
        const auto turned = rotatedPixelLayer(layer, degrees, QPointF(50, 25));
        ASSERT_TRUE(turned) << degrees;
        expectNear(turned->frame, QRectF(25, -25, 50, 100));
        const QImage& image = turned->image.bitmap;
        // Stops the test on a wrong size, since the pixel reads below would otherwise fall outside
        // the image.
        ASSERT_EQ(image.size(), QSize(50, 100));
        // The top-left corner turns to the top-right.
        EXPECT_GT(qAlpha(image.pixel(49, 0)), 64) << degrees;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << degrees;
        EXPECT_EQ(qAlpha(image.pixel(0, 99)), 0) << degrees;
    }
}

TEST(RotatedLayerCopy, TheImageIsTurnedAtItsOwnDensity)
{
    const auto turned = rotatedPixelLayer(layerOf(QSize(200, 100), QRectF(0, 0, 100, 100)), 90, QPointF(50, 50));
    ASSERT_TRUE(turned);
    // The image has two pixels a point across and one down. The denser of the two is used for both
    // directions, so the 100 x 100 frame is worked at 200 x 200 and no detail is lost when the
    // axes swap.
    EXPECT_EQ(turned->image.bitmap.size(), QSize(200, 200));
    expectNear(turned->frame, QRectF(0, 0, 100, 100));
}

TEST(RotatedLayerCopy, TheFrameFoundWithoutPixelsIsTheTurnedCopysFrame)
{
    struct Case {
        QSize pixels;
        QRectF frame;
        double degrees;
        QPointF pivot;
    };
    // The cases mix what could make the two calculations drift apart: fractional origins, a pivot
    // far outside the frame, unequal densities, odd sizes, and angles that are negative, just
    // short of a full turn or beyond one.
    const Case cases[] = {
        {QSize(100, 50), QRectF(0, 0, 100, 50), 90, QPointF(50, 25)},
        {QSize(100, 50), QRectF(10.25, -3.5, 100, 50), 17.3, QPointF(0, 0)},
        {QSize(200, 100), QRectF(0, 0, 100, 100), -135, QPointF(400, -20)},
        {QSize(37, 91), QRectF(5, 5, 37, 91), 359.9, QPointF(20, 40)},
        {QSize(64, 64), QRectF(0, 0, 64, 64), 720 + 45, QPointF(32, 32)},
    };
    for (const Case& c : cases) {
        const ImageEditorLayer layer = layerOf(c.pixels, c.frame);
        const std::optional<ImageEditorLayer> turned = rotatedPixelLayer(layer, c.degrees, c.pivot);
        ASSERT_TRUE(turned) << c.degrees;
        // Comparing the optional with a plain rect also fails when no frame is returned, so a
        // refusal cannot pass as a match.
        EXPECT_EQ(rotatedPixelLayerFrame(layer, c.degrees, c.pivot), turned->frame) << c.degrees;
    }
    const ImageEditorLayer layer = layerOf(QSize(10, 10), QRectF(0, 0, 10, 10));
    EXPECT_FALSE(rotatedPixelLayerFrame(layer, std::numeric_limits<double>::quiet_NaN(), QPointF(0, 0)));
    // Ten pixels over a width of 1e-6 are 1e7 pixels a point, which over the height of 10 would
    // need 1e8 rows. The frame-only function has to refuse this just as the drawing one does, or
    // callers would get a frame for a copy that cannot be made.
    EXPECT_FALSE(rotatedPixelLayerFrame(layerOf(QSize(10, 10), QRectF(0, 0, 1e-6, 10)), 30, QPointF(0, 0)));
}

TEST(RotatedLayerCopy, RefusesWhatCannotBeMadeBeforeDrawing)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const ImageEditorLayer layer = layerOf(QSize(10, 10), QRectF(0, 0, 10, 10));
    EXPECT_FALSE(rotatedPixelLayer(layer, nan, QPointF(0, 0)));
    // The angle is fine here and the pivot alone is infinite, so both need checking before any
    // geometry is worked out.
    EXPECT_FALSE(rotatedPixelLayer(layer, 10, QPointF(std::numeric_limits<double>::infinity(), 0)));
    EXPECT_FALSE(rotatedPixelLayer(layerOf(QSize(10, 10), QRectF(0, 0, 0, 10)), 10, QPointF(0, 0)));
    // A tiny frame over a large image: a density that makes the working size
    // far beyond the limits is refused without allocating it.
    ImageEditorLayer dense = layerOf(QSize(10, 10), QRectF(0, 0, 1e-6, 10));
    EXPECT_FALSE(rotatedPixelLayer(dense, 30, QPointF(0, 0)));

    struct Case {
        double w, h;
        bool valid;
    };
    // Two limits are tested on either side: a side may be up to 30000, and the area up to 16384 *
    // 16384 = 268435456, which 16385 x 16384 exceeds although both sides are allowed. Positive
    // sides under 1 pass, while zero, negative and NaN do not. The huge values do not fit an int,
    // and 1e300 * 1e300 overflows even a double, so the check has to come before any conversion.
    const Case cases[] = {
        {0.4, 0.4, true},      {1, 1, true},  {30000, 1, true}, {30001, 1, false}, {16384, 16384, true},
        {16385, 16384, false}, {0, 5, false}, {-1, 5, false},   {nan, 1, false},   {1, std::pow(2.0, 61), false},
        {1e300, 1e300, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidLayerPixelSize(c.w, c.h), c.valid) << c.w << " x " << c.h;
}

TEST(RotatedLayerCopy, TheVectorMaskTurnsWithTheImage)
{
    ImageEditorShapeContent mask;
    // One path with a single anchor, which has no incoming control and an outgoing one at the
    // top-right corner. The missing control must stay missing after the turn and not become a
    // point.
    mask.pathAnchors = {{QPointF(0, 0), std::nullopt, QPointF(100, 0)}};
    // 100 x 50 image, working size the same, turned a quarter: 50 x 100.
    const ImageEditorShapeContent turned =
        rotatedVectorMask(mask, QSizeF(100, 50), QSizeF(100, 50), QSizeF(50, 100), 0, 1);
    EXPECT_NEAR(turned.pathAnchors[0].point.x(), 50, 1e-9); // the top-left corner goes to the top-right
    EXPECT_NEAR(turned.pathAnchors[0].point.y(), 0, 1e-9);
    EXPECT_FALSE(turned.pathAnchors[0].inControl);
    // The last two arguments are the cosine and sine of the quarter turn. From the old centre (50,
    // 25) the control lies at (50, -25), which turns to (25, 50); added to the new centre (25, 50)
    // that is (50, 100).
    EXPECT_NEAR(turned.pathAnchors[0].outControl->y(), 100, 1e-9);
}

// The image, a linked mask and the cutout, turned at once, are each what
// the image turn makes of it alone.
TEST(RotatedLayerCopy, TheImageItsMaskAndCutoutTurnAsEachAlone)
{
    const auto noisy = [](QSize size, std::uint32_t seed) {
        QImage image(size, workingFormat);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Unsigned arithmetic wraps by definition, so a given seed makes the same picture
                // on each run and a failure can be repeated.
                seed = seed * 1664525u + 1013904223u;
                // The top eight bits give a value from 0 to 255, used as the alpha. The colours
                // are fractions of it, so 200 gives 100, 66 and 50, and no channel exceeds the
                // alpha, as premultiplied pixels require.
                const int v = int(seed >> 24);
                image.setPixel(x, y, qRgba(v / 2, v / 3, v / 4, v));
            }
        return image;
    };
    ImageEditorLayer layer = layerOf({300, 200}, {10, 20, 300, 200});
    layer.image = PlatformImage(noisy({300, 200}, 1));
    // The image, the mask and the cutout have different seeds, so a result that ended up in the
    // wrong field would show as a mismatch.
    layer.setMask(PlatformImage(noisy({300, 200}, 2)));
    layer.isMaskLinked = true;
    layer.postFilterCutoutMask = PlatformImage(noisy({300, 200}, 3));
    for (const double degrees : {30.0, 180.0, -71.5}) {
        SCOPED_TRACE(degrees);
        const std::optional<ImageEditorLayer> turned = rotatedPixelLayer(layer, degrees, {160, 120});
        // The copy and its two optional images are checked before they are dereferenced below; a
        // turn that dropped the mask or the cutout ends the test here.
        ASSERT_TRUE(turned && turned->mask && turned->postFilterCutoutMask);
        const auto alone = [&](const PlatformImage& image) {
            // The sign is flipped because rotatedImage counts its angle the other way round from
            // rotatedPixelLayer.
            return ImageEditorImageProcessing::rotatedImage(-degrees, image)->bitmap;
        };
        EXPECT_EQ(turned->image.bitmap, alone(layer.image));
        EXPECT_EQ(turned->mask->bitmap, alone(*layer.mask));
        EXPECT_EQ(turned->postFilterCutoutMask->bitmap, alone(*layer.postFilterCutoutMask));
    }
}

// A turn or a scale of a layer, its masks and its group's, and the composite
// that masks the result and places it over its frame (and a group's mask
// over its members or a region of them), a mask kept in place as its layer
// moves, the content a layer's effects are cast from, and the history
// source laid over a layer, are laid by our own
// helpers: each ends while every thread of Qt's global pool is held, where a
// fill waiting on that pool would not.
TEST(RotatedLayerCopy, NoTurnOrScaleWaitsForQtsPool)
{
    const auto maskedLayer = [](QSize pixels, QRectF frame) {
        ImageEditorLayer layer = layerOf(pixels, frame);
        QImage mask(pixels, workingFormat);
        // Half open, so masking has to change the pixels and cannot be told from a blank or a full
        // mask by accident.
        mask.fill(QColor(128, 128, 128, 128));
        // The mask is given the frame's size in points, so its density matches the image's even
        // where the frame and the pixel size differ.
        layer.setMask(PlatformImage(frame.size(), std::move(mask)));
        layer.isMaskLinked = true;
        return layer;
    };
    const auto composited = [](const ImageEditorLayer& layer) {
        ImageEditorDocument document;
        document.canvasSize = QSizeF(600, 600);
        document.layers.push_back(layer);
        return renderedImage(document).hasBitmap();
    };
    // A layer in a group under a mask half open, a thinner one in a group
    // passed through it.
    const auto underGroupMask = [](ImageEditorBlendMode mode) {
        ImageEditorDocument document;
        document.canvasSize = QSizeF(600, 600);
        ImageEditorLayer outer = ImageEditorLayer::group("Outer", document.canvasSize);
        ImageEditorLayer group = ImageEditorLayer::group("G", document.canvasSize);
        group.blendMode = mode;
        // Ids are read before their layers are moved into the document below: outer's here, and
        // group's when the member is made.
        group.groupID = outer.id;
        for (ImageEditorLayer* masked : {&outer, &group}) {
            QImage mask(600, 600, workingFormat);
            mask.fill(QColor(128, 128, 128, 128));
            masked->setMask(PlatformImage(std::move(mask)));
        }
        group.maskDensity = 0.5;
        ImageEditorLayer member = layerOf({400, 400}, {50, 50, 400, 400});
        member.groupID = group.id;
        document.layers.push_back(std::move(outer));
        document.layers.push_back(std::move(group));
        document.layers.push_back(std::move(member));
        return renderedImage(document).hasBitmap();
    };
    struct Case {
        const char* name;
        // Returns whether a result was made. That is kept apart from whether the work ended in
        // time, so a helper that gives up at once does not pass.
        std::function<bool()> work;
    };
    const Case cases[] = {
        {"a twelfth of a turn, its mask linked",
         [&] {
             return rotatedPixelLayer(maskedLayer({400, 400}, {0, 0, 400, 400}), 30, {200, 200}).has_value();
         }},
        {"upside down, its mask linked",
         [&] {
             return rotatedPixelLayer(maskedLayer({400, 400}, {0, 0, 400, 400}), 180, {200, 200}).has_value();
         }},
        {"a layer scaled apart the two ways, turned",
         [&] {
             return rotatedPixelLayer(layerOf({400, 400}, {0, 0, 500, 300}), 20, {250, 150}).has_value();
         }},
        {"a group's linked mask",
         [&] {
             ImageEditorLayer group = ImageEditorLayer::group("G", QSizeF(600, 600));
             QImage mask(600, 600, workingFormat);
             mask.fill(Qt::white);
             group.setMask(PlatformImage(std::move(mask)));
             group.isMaskLinked = true;
             return rotatedGroup(group, 25, 300, 300).has_value();
         }},
        {"a group's linked mask as the group is scaled",
         [&] {
             ImageEditorLayer group = ImageEditorLayer::group("G", QSizeF(600, 600));
             QImage mask(600, 600, workingFormat);
             mask.fill(QColor(128, 128, 128, 128));
             group.setMask(PlatformImage(std::move(mask)));
             group.isMaskLinked = true;
             // The copy is the one being changed, while the untouched group remains as the source
             // of the mapping and as the picture to compare with.
             ImageEditorLayer scaled = group;
             return mapGroupMasks(scaled, group, QRectF(0, 0, 600, 600), QRectF(10.5, 0, 500, 450))
                    && scaled.mask->bitmap != group.mask->bitmap;
         }},
        {"the composite of a turned layer",
         [&] {
             const std::optional<ImageEditorLayer> turned =
                 rotatedPixelLayer(layerOf({400, 400}, {50, 50, 400, 400}), 30, {250, 250});
             return turned && composited(*turned);
         }},
        {"the composite of a turned layer, its mask linked",
         [&] {
             const std::optional<ImageEditorLayer> turned =
                 rotatedPixelLayer(maskedLayer({400, 400}, {50, 50, 400, 400}), 30, {250, 250});
             return turned && composited(*turned);
         }},
        {"the composite of a group under its mask", [&] { return underGroupMask(ImageEditorBlendMode::normal); }},
        {"the composite of a group passed through under its mask",
         [&] { return underGroupMask(ImageEditorBlendMode::passThrough); }},
        {"the composite of a scaled layer",
         [&] {
             // Scaled by 520.25 / 400 across and 430 / 400 down from a half-pixel origin, so the
             // image has to be resampled and cannot be copied row by row.
             return composited(layerOf({400, 400}, {10.5, 20, 520.25, 430}));
         }},
        {"a drop shadow cast by content spread over a larger frame",
         [&] {
             QImage pixels(400, 400, workingFormat);
             pixels.fill(Qt::red);
             ImageEditorLayerStyle style;
             style.shadowEnabled = true;
             return effectCanvasImage(style, std::nullopt, QSizeF(600, 600), PlatformImage(std::move(pixels)),
                                      QRectF(10.5, 20, 520.25, 430), 1)
                 .has_value();
         }},
        {"the composite of a layer placed between pixels",
         [&] {
             // Unlike the scaled case, 400 pixels cover 400 points here. The fractional origin
             // alone puts the pixels between those of the canvas.
             return composited(layerOf({400, 400}, {10.5, 20.25, 400, 400}));
         }},
        {"the composite of a layer placed between pixels, its mask linked",
         [&] {
             return composited(maskedLayer({400, 400}, {10.5, 20.25, 400, 400}));
         }},
        {"a region of a group under a mask of half the canvas's pixels",
         [&] {
             ImageEditorDocument document;
             document.canvasSize = QSizeF(600, 600);
             ImageEditorLayer group = ImageEditorLayer::group("G", document.canvasSize);
             QImage mask(300, 300, workingFormat);
             mask.fill(QColor(128, 128, 128, 128));
             // 300 mask pixels are spread over 600 points, so the mask must be enlarged before it
             // can be laid over the members. The region rendered below is shorter than the canvas,
             // which needs just a part of that mask.
             group.setMask(PlatformImage(document.canvasSize, std::move(mask)));
             ImageEditorLayer member = layerOf({400, 400}, {50, 50, 400, 400});
             member.groupID = group.id;
             document.layers.push_back(std::move(group));
             document.layers.push_back(std::move(member));
             return renderedRegion(document, std::nullopt, QRect(0, 0, 600, 500)).hasBitmap();
         }},
        {"a mask kept in its place as its layer moves between pixels and grows",
         [&] {
             ImageEditorLayer source = maskedLayer({400, 400}, {0, 0, 400, 400});
             // maskedLayer links its mask, and a linked mask would follow the layer. The link is
             // cut before the copy is made so that both have a mask that stays in place.
             source.isMaskLinked = false;
             ImageEditorLayer copy = source;
             copy.frame = QRectF(0.5, 0.25, 410.5, 400);
             // The wider frame needs a mask with more pixels to keep the old one where it was, so
             // a changed bitmap size shows that the mask was remade and not just carried over.
             return ImageEditorFractionalPixelMove::apply(source, copy) && copy.mask
                    && copy.mask->bitmap.size() != source.mask->bitmap.size();
         }},
        {"the history source laid over a layer at another density",
         [&] {
             QImage pixels(300, 300, workingFormat);
             pixels.fill(QColor(20, 40, 60, 255));
             const PlatformImage source(QSizeF(600, 600), std::move(pixels));
             const ImageEditorLayer layer = layerOf({400, 400}, {50, 50, 400, 400});
             // Parentheses matter: they make 160000 bytes of 255, one for each pixel of the layer,
             // while braces would ask for a list of two values.
             const std::vector<std::uint8_t> coverage(400 * 400, 255);
             return compositeHistorySourceLayer(source, coverage, ImageEditorBlendMode::normal, QRectF(0, 0, 600, 600),
                                                layer.frame, 1, layer.image)
                 .has_value();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeldThreadPool held(*QThreadPool::globalInstance());
        // If even one thread were free, work queued on the pool could still finish and the case
        // would prove nothing, so the test stops here.
        ASSERT_TRUE(held.holdsEveryThread());
        bool made = false;
        // Fails if the work has not ended while the threads are held. made receives what the work
        // returned and is checked separately below. The holder belongs to the loop body, so each
        // case starts with a fresh one.
        EXPECT_TRUE(held.endsWhileHeld(c.work, made)) << "it waited for Qt's global pool";
        EXPECT_TRUE(made);
    }
}

} // namespace
} // namespace nilt
