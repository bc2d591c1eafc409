// Visible-pixel hit testing: what counts as a visible pixel of a layer, and
// that kept content never answers for a changed layer.
#include "PointerHitTestSupport.h"

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "platform/PlatformImage.h"
#include "pointer/NiltVisiblePixelProbe.h"
#include "render/ImageEditorLayerRendering.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace nilt {
namespace {

// The centre of each of `side` × `side` cells over the layer's frame: its
// column and row, where it lies across and down the frame, and the point.
template <typename AtCentre>
void forEachPixelCentre(const ImageEditorLayer& layer, int side, AtCentre&& atCentre)
{
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double across = (x + 0.5) / side;
            const double down = (y + 0.5) / side;
            atCentre(x, y, across, down,
                     layer.frame.topLeft() + QPointF(across * layer.frame.width(), down * layer.frame.height()));
        }
}

using test::HitFixture;

// A closed outline with slanted edges through pixels, over a 12 × 12 image
// (and larger ones, from their top left corner).
ImageEditorShapeContent slantedOutline()
{
    ImageEditorShapeContent outline;
    outline.kind = ImageEditorShapeKind::path;
    outline.isPathClosed = true;
    outline.pathPoints = {{1.3, 0.7}, {10.6, 3.4}, {8.2, 11.1}, {2.5, 9.45}};
    return outline;
}

// That outline and a second subpath combined by `operation`, the first
// joining by union, over a 12 × 12 image: the path's components.
ImageEditorShapeContent componentOutline(ImageEditorPathComponentOperation operation)
{
    ImageEditorShapeContent outline = slantedOutline();
    outline.pathSubpaths = {{{{3.2, 1.5}}, {{9.7, 2.6}}, {{8.9, 8.3}}, {{3.6, 7.4}}}};
    outline.pathComponentOperations = {ImageEditorPathComponentOperation::combine, operation};
    return outline;
}

// A 2 × 2 bitmap over a 10 × 10 frame at (10, 10): alphas 8 and 9 on the
// top row, 0 and 255 below.
ImageEditorLayer quadrantLayer()
{
    QImage bitmap(2, 2, QImage::Format_RGBA8888_Premultiplied);
    const uchar alphas[2][2] = {{8, 9}, {0, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            uchar* pixel = bitmap.scanLine(y) + x * 4;
            pixel[0] = pixel[1] = pixel[2] = 0;
            pixel[3] = alphas[y][x];
        }
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Quadrants"), QSizeF(2, 2));
    layer.image = PlatformImage(bitmap);
    layer.frame = QRectF(10, 10, 10, 10);
    return layer;
}

TEST(VisiblePixelProbe, LayerPixelsThresholdsAndEdges)
{
    const ImageEditorLayer base = quadrantLayer();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(ImageEditorLayer&)> change;
        QPointF point;
        bool visible;
    } cases[] = {
        {"alpha 8 is transparent", {}, {12, 12}, false},
        {"alpha 9 is visible", {}, {17, 12}, true},
        {"alpha 0 falls through", {}, {12, 17}, false},
        {"opaque pixel", {}, {17, 17}, true},
        {"minimum edge is inside", {}, {15, 15}, true},
        {"maximum edge is outside", {}, {20, 17}, false},
        {"non-finite point", {}, {nan, 17}, false},
        {"opacity 0.001 is never hit", [](ImageEditorLayer& l) { l.opacity = 0.001; }, {17, 17}, false},
        {"opacity 0.0011 can be", [](ImageEditorLayer& l) { l.opacity = 0.0011; }, {17, 17}, true},
        {"fill opacity 0.001", [](ImageEditorLayer& l) { l.fillOpacity = 0.001; }, {17, 17}, false},
        {"frame 0.1 wide", [](ImageEditorLayer& l) { l.frame.setWidth(0.1); }, {10.05, 17}, false},
        {"unstandardized frame", [](ImageEditorLayer& l) { l.frame = QRectF(20, 20, -10, -10); }, {17, 17}, true},
        {"adjustment layer", [](ImageEditorLayer& l) { l.kind = ImageEditorLayerKind::Adjustment{}; }, {17, 17}, false},
        // A 2× bitmap: each document point maps to its own bitmap pixel.
        {"point size half the bitmap", [](ImageEditorLayer& l) { l.image.size = QSizeF(1, 1); }, {17, 12}, true},
    };
    for (const Case& c : cases) {
        ImageEditorLayer layer = base;
        if (c.change)
            c.change(layer);
        EXPECT_EQ(hasVisibleContentAtPoint(layer, c.point), c.visible) << c.what;
    }
}

TEST(VisiblePixelProbe, ImagesOfAnyFormatAreReadInPlace)
{
    QImage argb(4, 4, QImage::Format_ARGB32);
    argb.fill(Qt::transparent);
    argb.setPixelColor(3, 0, QColor(0, 0, 0, 200));
    EXPECT_TRUE(isPixelVisible(PlatformImage(argb), 3.5, 0.5));
    EXPECT_FALSE(isPixelVisible(PlatformImage(argb), 0.5, 0.5));
    QImage rgb(4, 4, QImage::Format_RGB32);
    rgb.fill(Qt::black);
    EXPECT_TRUE(isPixelVisible(PlatformImage(rgb), 1, 1));
    // Points beyond the image clamp to its edge pixels.
    EXPECT_TRUE(isPixelVisible(PlatformImage(argb), 9, -3));
    EXPECT_FALSE(isPixelVisible(PlatformImage(QSizeF(4, 4), QImage()), 1, 1));
}

TEST(VisiblePixelProbe, KeptMaskedContentNeverAnswersForAChangedLayer)
{
    // A masked layer's content is made and kept; a new image on the same
    // layer must be seen at once.
    ImageEditorLayer layer = HitFixture::filled(QStringLiteral("Masked"), {0, 0, 10, 10});
    QImage open(10, 10, QImage::Format_Grayscale8);
    open.fill(Qt::white);
    layer.mask = PlatformImage(open);
    layer.isMaskEnabled = true;
    EXPECT_TRUE(hasVisibleContentAtPoint(layer, {8, 5}));
    layer.image = HitFixture::filled(QStringLiteral("Masked"), {0, 0, 10, 10}, Qt::transparent).image;
    EXPECT_FALSE(hasVisibleContentAtPoint(layer, {8, 5}));
}

TEST(VisiblePixelProbe, AMaskedPixelLayersContentIsMadeOnceWhereverItsFrameGoes)
{
    // Its left half masked off; a scale or turn drag moves the frame at
    // every step.
    // A mask of other pixels under a cutout: its content is made to be
    // read.
    ImageEditorLayer layer = HitFixture::filled(QStringLiteral("Masked"), {0, 0, 10, 10});
    QImage half(20, 20, QImage::Format_RGBA8888_Premultiplied);
    half.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        std::fill_n(half.scanLine(y), 10 * 4, uchar(0));
    layer.mask = PlatformImage(QSizeF(10, 10), half);
    layer.isMaskEnabled = true;
    QImage open(10, 10, QImage::Format_RGBA8888_Premultiplied);
    open.fill(Qt::white);
    layer.postFilterCutoutMask = PlatformImage(open);
    clearVisiblePixelProbeCache();
    const std::int64_t made = visiblePixelProbeContentsMade();
    EXPECT_TRUE(hasVisibleContentAtPoint(layer, {8, 5}));
    EXPECT_FALSE(hasVisibleContentAtPoint(layer, {2, 5}));
    layer.frame = QRectF(100, 50, 20, 20);
    EXPECT_TRUE(hasVisibleContentAtPoint(layer, {116, 60}));
    EXPECT_FALSE(hasVisibleContentAtPoint(layer, {104, 60}));
    EXPECT_EQ(visiblePixelProbeContentsMade() - made, 1);
    // Another mask is another content.
    layer.isMaskEnabled = false;
    EXPECT_TRUE(hasVisibleContentAtPoint(layer, {104, 60}));
}

// A shape too large to draw whole for a hover (one a turn has given a new
// outline) is read where the point falls, its pixel there drawn alone: it
// answers as its whole content does, fill, stroke and its anti-aliased
// edges, and makes none.
TEST(VisiblePixelProbe, ALargeShapeIsReadWhereThePointFallsWithoutMakingItsContent)
{
    ImageEditorShapeContent ellipse;
    ellipse.kind = ImageEditorShapeKind::ellipse;
    ellipse.fillColor = {0.8, 0.2, 0.1, 1};
    ImageEditorShapeContent outlined;
    outlined.fillOpacity = 0;
    outlined.strokeOpacity = 1;
    outlined.strokeWidth = 40;
    outlined.cornerRadius = 200;
    ImageEditorShapeContent outside = outlined;
    outside.strokePosition = ImageEditorStrokePosition::outside;
    outside.fillOpacity = 0.5;
    const struct {
        const char* name;
        ImageEditorShapeContent content;
    } cases[] = {{"a filled ellipse", ellipse},
                 {"a rounded outline stroked inside", outlined},
                 {"a half-filled rectangle stroked outside", outside}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditorLayer shape =
            ImageEditorLayer::shape(QStringLiteral("shape"), c.content, QRectF(30, 20, 1300, 1100));
        const PlatformImage whole = maskedContentImage(shape);
        clearVisiblePixelProbeCache();
        const std::int64_t made = visiblePixelProbeContentsMade();
        int shown = 0;
        // Across the frame and through its edges, at fractions of a point.
        for (double x = 30.3; x < 1330; x += 37.7)
            for (const double y : {20.4, 25.0, 59.9, 60.5, 575.0, 1083.2, 1119.7}) {
                const bool visible = isPixelVisible(whole, x - 30, y - 20);
                shown += visible ? 1 : 0;
                EXPECT_EQ(hasVisibleContentAtPoint(shape, {x, y}), visible) << x << ", " << y;
            }
        EXPECT_GT(shown, 0);
        EXPECT_EQ(visiblePixelProbeContentsMade(), made);
    }
}

// A pixel layer under a mask is read where the point falls, as its masked
// content shows it: a mask of its own pixels, thinned or feathered too, one
// of other pixels at its resampled row, one finer than the layer at the
// layer's pixel redrawn finer, a vector mask at its pixel (of its path's
// components too, over a larger frame at the layer's pixel redrawn finer)
// and beside a raster mask of its pixels; masks it cannot read so (both
// over a larger frame, or of a fractional size) make the content.
TEST(VisiblePixelProbe, AMaskOfTheLayersPixelsIsReadWhereThePointFalls)
{
    // Alphas across the columns, the mask's down the rows, through the
    // threshold's neighbourhood and both ends.
    constexpr int side = 12;
    const int alphas[side] = {0, 8, 9, 10, 17, 18, 30, 31, 100, 128, 254, 255};
    QImage pixels(side, side, QImage::Format_RGBA8888_Premultiplied);
    QImage maskPixels(side, side, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::fill_n(pixels.scanLine(y) + x * 4, 4, uchar(alphas[x]));
            std::fill_n(maskPixels.scanLine(y) + x * 4, 4, uchar(alphas[y]));
        }
    ImageEditorLayer base = ImageEditorLayer::make(QStringLiteral("Masked"), QSizeF(side, side));
    base.image = PlatformImage(pixels);
    base.frame = QRectF(20, 10, side * 2, side * 2);
    base.setMask(PlatformImage(maskPixels));
    struct Case {
        const char* what;
        std::function<void(ImageEditorLayer&)> change;
        bool inPlace;
    } cases[] = {
        {"a mask of its pixels", {}, true},
        {"a grey mask, no alpha of its own",
         [](ImageEditorLayer& l) {
             QImage grey(side, side, QImage::Format_Grayscale8);
             grey.fill(90);
             l.setMask(PlatformImage(grey));
         },
         true},
        // A turn gives both a size between whole pixels.
        {"both of a fractional size",
         [](ImageEditorLayer& l) {
             l.image.size = QSizeF(side - 0.3, side - 0.3);
             l.setMask(PlatformImage(l.image.size, l.mask->bitmap));
         },
         true},
        // Read at its adjusted byte, blurred over the pixels around alone.
        {"a thinned mask", [](ImageEditorLayer& l) { l.maskDensity = 0.5; }, true},
        {"a feathered mask", [](ImageEditorLayer& l) { l.maskFeather = 2; }, true},
        {"a feathered and thinned mask",
         [](ImageEditorLayer& l) {
             l.maskFeather = 1.5;
             l.maskDensity = 0.7;
         },
         true},
        {"a mask feathered past its size", [](ImageEditorLayer& l) { l.maskFeather = 40; }, true},
        // Read at its row resampled as the content's.
        {"a mask of half the pixels",
         [](ImageEditorLayer& l) {
             l.setMask(PlatformImage(QSizeF(side, side), l.mask->bitmap.scaled(side / 2, side / 2)));
         },
         true},
        {"a mask of 5 by 7 pixels and fewer points",
         [](ImageEditorLayer& l) { l.setMask(PlatformImage(QSizeF(side - 3, side), l.mask->bitmap.scaled(5, 7))); },
         true},
        // Read at the layer's pixel redrawn finer, and the mask's there.
        {"a mask of more points, finer than the layer",
         [](ImageEditorLayer& l) {
             l.setMask(PlatformImage(QSizeF(side * 2, side * 2), l.mask->bitmap.scaled(side * 2, side * 2)));
         },
         true},
        {"a mask of half as many points more, of other pixels",
         [](ImageEditorLayer& l) {
             l.setMask(PlatformImage(QSizeF(side * 1.5, side * 1.5), l.mask->bitmap.scaled(side + 5, side * 2)));
         },
         true},
        {"a feathered mask finer than the layer",
         [](ImageEditorLayer& l) {
             l.setMask(PlatformImage(QSizeF(side * 2, side * 2), l.mask->bitmap.scaled(side * 2, side * 2)));
             l.maskFeather = 1.5;
         },
         true},
        {"a finer mask under a layer style",
         [](ImageEditorLayer& l) {
             l.setMask(PlatformImage(QSizeF(side * 1.5, side), l.mask->bitmap.scaled(side * 2, side)));
             l.style.edit().shadowEnabled = true;
         },
         true},
        // Its adjusted rows about the one the content's row samples.
        {"a feathered mask of half the pixels",
         [](ImageEditorLayer& l) {
             l.setMask(PlatformImage(QSizeF(side, side), l.mask->bitmap.scaled(side / 2, side / 2)));
             l.maskFeather = 1;
         },
         true},
        {"a thinned and feathered mask of 5 by 7 pixels and fewer points",
         [](ImageEditorLayer& l) {
             l.setMask(PlatformImage(QSizeF(side - 3, side), l.mask->bitmap.scaled(5, 7)));
             l.maskDensity = 0.6;
             l.maskFeather = 0.8;
         },
         true},
        {"a mask of 17 by 29 pixels feathered past its size",
         [](ImageEditorLayer& l) {
             l.setMask(PlatformImage(QSizeF(side, side), l.mask->bitmap.scaled(17, 29)));
             l.maskFeather = 30;
         },
         true},
        // Its one pixel rasterised, the frame no larger than the image.
        {"a vector mask",
         [](ImageEditorLayer& l) {
             l.isMaskEnabled = false;
             l.vectorMask = slantedOutline();
             l.frame.setSize(l.image.size);
         },
         true},
        {"an inverted vector mask over a smaller frame",
         [](ImageEditorLayer& l) {
             l.isMaskEnabled = false;
             l.vectorMask = slantedOutline();
             l.isVectorMaskInverted = true;
             l.frame.setSize(l.image.size * 0.75);
         },
         true},
        // Its outline carried into the layer's pixels redrawn finer.
        {"a vector mask over a larger frame, which upsamples the layer",
         [](ImageEditorLayer& l) {
             l.isMaskEnabled = false;
             l.vectorMask = slantedOutline();
         },
         true},
        {"an inverted vector mask over a frame wider than the layer",
         [](ImageEditorLayer& l) {
             l.isMaskEnabled = false;
             l.vectorMask = slantedOutline();
             l.isVectorMaskInverted = true;
             l.frame.setSize(QSizeF(side * 1.7, side * 0.8));
         },
         true},
        {"a vector mask of components over a larger frame",
         [](ImageEditorLayer& l) {
             l.isMaskEnabled = false;
             l.vectorMask = componentOutline(ImageEditorPathComponentOperation::subtract);
         },
         true},
        // Its pixel of the components' union, each composed over it alone.
        {"a vector mask of a component subtracted",
         [](ImageEditorLayer& l) {
             l.isMaskEnabled = false;
             l.vectorMask = componentOutline(ImageEditorPathComponentOperation::subtract);
             l.frame.setSize(l.image.size);
         },
         true},
        {"an inverted vector mask of a component intersected",
         [](ImageEditorLayer& l) {
             l.isMaskEnabled = false;
             l.vectorMask = componentOutline(ImageEditorPathComponentOperation::intersect);
             l.isVectorMaskInverted = true;
             l.frame.setSize(l.image.size);
         },
         true},
        {"a vector mask of components excluded, from all pixels",
         [](ImageEditorLayer& l) {
             l.isMaskEnabled = false;
             ImageEditorShapeContent outline = componentOutline(ImageEditorPathComponentOperation::exclude);
             outline.pathStartsWithAllPixels = true;
             l.vectorMask = outline;
             l.frame.setSize(l.image.size);
         },
         true},
        // The raster mask's byte kept by the vector mask's.
        {"a vector mask with a raster one",
         [](ImageEditorLayer& l) {
             l.vectorMask = slantedOutline();
             l.frame.setSize(l.image.size);
         },
         true},
        {"an inverted vector mask of components with a feathered raster one",
         [](ImageEditorLayer& l) {
             l.vectorMask = componentOutline(ImageEditorPathComponentOperation::subtract);
             l.isVectorMaskInverted = true;
             l.maskFeather = 1.5;
             l.frame.setSize(l.image.size * 0.75);
         },
         true},
        {"a vector mask with a raster one, both of a size under whole pixels",
         [](ImageEditorLayer& l) {
             l.image.size = QSizeF(side - 0.3, side - 0.3);
             l.setMask(PlatformImage(l.image.size, l.mask->bitmap));
             l.vectorMask = slantedOutline();
             l.frame.setSize(l.image.size);
         },
         true},
        // Combined on a canvas rounded up past their pixels: made.
        {"a vector mask with a raster one, both of a size over whole pixels",
         [](ImageEditorLayer& l) {
             l.image.size = QSizeF(side + 0.3, side + 0.3);
             l.setMask(PlatformImage(l.image.size, l.mask->bitmap));
             l.vectorMask = slantedOutline();
             l.frame.setSize(l.image.size);
         },
         false},
        // The finer content's pixel, its vector mask's and its raster mask's
        // drawn into them.
        {"a vector mask over a larger frame with a raster one",
         [](ImageEditorLayer& l) { l.vectorMask = slantedOutline(); }, true},
        {"an inverted vector mask over a wider frame with a feathered raster one",
         [](ImageEditorLayer& l) {
             l.vectorMask = slantedOutline();
             l.isVectorMaskInverted = true;
             l.maskFeather = 1.5;
             l.frame.setSize(QSizeF(side * 1.7, side * 0.8));
         },
         true},
        {"a vector mask over a larger frame with a raster one of still more points",
         [](ImageEditorLayer& l) {
             l.vectorMask = slantedOutline();
             l.setMask(PlatformImage(QSizeF(side * 2.5, side * 2.5), l.mask->bitmap.scaled(side * 2, side * 3)));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageEditorLayer layer = base;
        if (c.change)
            c.change(layer);
        ASSERT_TRUE((layer.mask && layer.isMaskEnabled) || layer.vectorMask);
        const PlatformImage content = maskedContentImage(layer);
        clearVisiblePixelProbeCache();
        const std::int64_t made = visiblePixelProbeContentsMade();
        int shown = 0;
        // Five points across each pixel, near its edges too, where a finer
        // content's pixels part from the layer's own.
        constexpr int probes = side * 5;
        forEachPixelCentre(layer, probes, [&](int x, int y, double across, double down, QPointF point) {
            const bool visible = isPixelVisible(content, across * content.size.width(), down * content.size.height());
            shown += visible;
            EXPECT_EQ(hasVisibleContentAtPoint(layer, point), visible) << x << ", " << y;
        });
        EXPECT_EQ(visiblePixelProbeContentsMade() - made, c.inPlace ? 0 : 1);
        EXPECT_GT(shown, 0);
        EXPECT_LT(shown, probes * probes);
    }
}

// Under a vector mask over a frame of no whole ratio to it, a layer's
// content is of its pixels redrawn finer, whose columns are not its own:
// over columns clear and opaque by turns, its own clear pixel does not
// answer for the redrawn one under the point.
TEST(VisiblePixelProbe, UnderAFinerMaskTheLayersOwnPixelsDoNotAnswer)
{
    constexpr int side = 24;
    QImage columns(side, side, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            std::fill_n(columns.scanLine(y) + 4 * x, 4, uchar(x % 2 ? 255 : 0));
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Columns"), QSizeF(side, side));
    layer.image = PlatformImage(columns);
    layer.frame = QRectF(5, 7, side * 1.37, side * 1.61);
    ImageEditorShapeContent outline;
    outline.kind = ImageEditorShapeKind::path;
    outline.isPathClosed = true;
    outline.pathPoints = {{0.5, 0.5}, {side - 0.5, 0.5}, {side - 0.5, side - 0.5}, {0.5, side - 0.5}};
    layer.vectorMask = outline;
    const PlatformImage content = maskedContentImage(layer);
    clearVisiblePixelProbeCache();
    const std::int64_t made = visiblePixelProbeContentsMade();
    int shown = 0;
    constexpr int probes = side * 7;
    forEachPixelCentre(layer, probes, [&](int x, int y, double across, double down, QPointF point) {
        const bool visible = isPixelVisible(content, across * content.size.width(), down * content.size.height());
        shown += visible;
        EXPECT_EQ(hasVisibleContentAtPoint(layer, point), visible) << x << ", " << y;
    });
    EXPECT_EQ(visiblePixelProbeContentsMade(), made);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, probes * probes);
}

// A colour, gradient or pattern fill, bare or under a mask of its pixels
// (feathered or thinned too) or of others, a vector mask or both, is read
// at the one pixel under the point (the row of it, resampled from other
// pixels; under a finer mask, its redrawn pixel), with the answer its whole
// masked content gives, and none of it is made.
TEST(VisiblePixelProbe, AFillIsReadFromItsDefinitionWhereThePointFalls)
{
    constexpr int side = 24;
    ImageEditorGradientFillContent fading;
    fading.style = ImageEditorGradientFillStyle::radial;
    fading.colorStops = std::vector<ImageEditorGradientColorStop>{
        {0, 1, 0, 0, 1, 0.5}, {0.4, 0, 1, 0, 0.02, 0.5}, {0.7, 0, 0, 1, 0.05, 0.3}, {1, 0, 0, 0, 0, 0.5}};
    ImageEditorGradientFillContent colours;
    colours.preset = ImageEditorGradientFillPreset::foregroundBackground;
    colours.angle = 30;
    colours.dither = true;
    ImageEditorPatternFillContent dots;
    dots.kind = ImageEditorPatternOverlayKind::dots;
    dots.scale = 6;
    dots.angle = 20;
    // Alphas down the rows, through the threshold's neighbourhood.
    QImage maskPixels(side, side, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < side; ++y)
        std::fill_n(maskPixels.scanLine(y), side * 4, uchar(y * 11));
    // Feathered, a clear band at the top stays clear.
    QImage bandPixels(side, side, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < side; ++y)
        std::fill_n(bandPixels.scanLine(y), side * 4, uchar(std::max(0, y - 8) * 16));
    const QSizeF size(side, side);
    struct Case {
        const char* what;
        ImageEditorLayer layer;
        bool opaque; // unmasked
    } cases[] = {
        {"colour", ImageEditorLayer::solidColorFillLayer(QStringLiteral("Colour"), size, 0.2, 0.4, 0.6), true},
        {"gradient with transparent stops", ImageEditorLayer::gradientFillLayer(QStringLiteral("Fading"), fading, size),
         false},
        {"gradient of the fill colours",
         ImageEditorLayer::gradientFillLayer(QStringLiteral("Colours"), colours, QSizeF(side - 0.3, side)), true},
        {"pattern", ImageEditorLayer::patternFillLayer(QStringLiteral("Dots"), dots, size), false},
    };
    const ScopedFillLayerColors published({RGBAColor{0, 0, 0, 1}, RGBAColor{0.3, 0.9, 0.5, 1}});
    // Resampled into the fill, masks of other pixels: a band of columns
    // clear, alphas down the rows.
    const auto resampled = [&](int width, int height) {
        QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::fill_n(pixels.scanLine(y) + 4 * x, 4, uchar(x < width / 3 ? 0 : (y * 255) / (height - 1)));
        return pixels;
    };
    const struct {
        const char* what;
        std::function<void(ImageEditorLayer&)> mask;
    } masks[] = {
        {"", {}},
        {", masked", [&](ImageEditorLayer& l) { l.setMask(PlatformImage(l.image.size, maskPixels)); }},
        {", under a feathered mask",
         [&](ImageEditorLayer& l) {
             l.setMask(PlatformImage(l.image.size, bandPixels));
             l.maskFeather = 2.5;
         }},
        {", under a mask feathered and thinned at twice its sampling",
         [&](ImageEditorLayer& l) {
             l.setMask(PlatformImage(l.image.size, bandPixels));
             l.maskFeather = 0.75;
             l.maskFeatherSamplingScale = 2;
             l.maskDensity = 0.98;
         }},
        {", under a mask of half its pixels",
         [&](ImageEditorLayer& l) { l.setMask(PlatformImage(l.image.size, resampled(side / 2, side / 2))); }},
        {", under a mask of 10 by 7 pixels",
         [&](ImageEditorLayer& l) { l.setMask(PlatformImage(l.image.size, resampled(10, 7))); }},
        {", under a mask of fewer points and 17 by 29 pixels",
         [&](ImageEditorLayer& l) { l.setMask(PlatformImage(QSizeF(9, 20), resampled(17, 29))); }},
        {", under a feathered mask of 10 by 7 pixels",
         [&](ImageEditorLayer& l) {
             l.setMask(PlatformImage(l.image.size, resampled(10, 7)));
             l.maskFeather = 1.5;
         }},
        {", under a thinned mask of half its pixels",
         [&](ImageEditorLayer& l) {
             l.setMask(PlatformImage(l.image.size, resampled(side / 2, side / 2)));
             l.maskDensity = 0.97;
         }},
        {", under a vector mask",
         [&](ImageEditorLayer& l) {
             l.vectorMask = slantedOutline();
             l.frame.setSize(l.image.size);
         }},
        {", under an inverted vector mask",
         [&](ImageEditorLayer& l) {
             l.vectorMask = slantedOutline();
             l.isVectorMaskInverted = true;
             l.frame.setSize(l.image.size);
         }},
        {", under a vector mask of components",
         [&](ImageEditorLayer& l) {
             l.vectorMask = componentOutline(ImageEditorPathComponentOperation::subtract);
             l.frame.setSize(l.image.size);
         }},
        {", under a vector mask and a mask of its pixels",
         [&](ImageEditorLayer& l) {
             l.setMask(PlatformImage(l.image.size, maskPixels));
             l.vectorMask = slantedOutline();
             l.frame.setSize(l.image.size);
         }},
        // Its content redrawn finer, read about the pixel the point samples.
        {", under a mask of more points than it",
         [&](ImageEditorLayer& l) { l.setMask(PlatformImage(QSizeF(side * 2, side * 2), resampled(30, 30))); }},
        {", under a feathered mask of half as many points more",
         [&](ImageEditorLayer& l) {
             l.setMask(PlatformImage(QSizeF(side * 1.5, side * 1.5), resampled(side * 2, 29)));
             l.maskFeather = 1.5;
         }},
        {", under a vector mask over a larger frame", [&](ImageEditorLayer& l) { l.vectorMask = slantedOutline(); }},
        {", under a vector mask over a larger frame and a feathered mask",
         [&](ImageEditorLayer& l) {
             l.setMask(PlatformImage(l.image.size, maskPixels));
             l.maskFeather = 1.5;
             l.vectorMask = slantedOutline();
         }},
        {", under an inverted vector mask of components over a larger frame",
         [&](ImageEditorLayer& l) {
             l.vectorMask = componentOutline(ImageEditorPathComponentOperation::intersect);
             l.isVectorMaskInverted = true;
         }},
    };
    for (const auto& m : masks)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + m.what);
            const bool masked = bool(m.mask);
            ImageEditorLayer layer = c.layer;
            layer.frame = QRectF(20, 10, side * 2, side * 3);
            if (masked)
                m.mask(layer);
            const PlatformImage content = maskedContentImage(layer);
            clearVisiblePixelProbeCache();
            const std::int64_t made = visiblePixelProbeContentsMade();
            int shown = 0;
            forEachPixelCentre(layer, side, [&](int x, int y, double across, double down, QPointF point) {
                const bool visible =
                    isPixelVisible(content, across * content.size.width(), down * content.size.height());
                shown += visible;
                EXPECT_EQ(hasVisibleContentAtPoint(layer, point), visible) << x << ", " << y;
            });
            EXPECT_EQ(visiblePixelProbeContentsMade(), made);
            // Both answers come up, or the table proves nothing.
            EXPECT_GT(shown, 0);
            if (!c.opaque || masked) {
                EXPECT_LT(shown, side * side);
            }
        }
}

// Over a mask larger than its feather's reach, the pixels the blur reads
// from a point are a part of it, and the rows' three box passes of a wide
// feather run over that part alone: read so, a fill and a pixel layer give
// the answers their whole masked content gives, near the edges and inside,
// under a mask of their pixels and one of half as many, resampled.
TEST(VisiblePixelProbe, AFeatheredMaskIsReadOverThePixelsItsBlurReaches)
{
    constexpr int side = 180;
    QImage disc(side, side, QImage::Format_RGBA8888_Premultiplied);
    disc.fill(Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(30, 20, 110, 130));
    }
    for (const int scale : {1, 2}) {
        const int layerSide = side * scale;
        ImageEditorLayer pixels = ImageEditorLayer::make(QStringLiteral("Pixels"), QSizeF(layerSide, layerSide));
        pixels.image.bitmap.fill(QColor(200, 40, 40));
        const struct {
            const char* what;
            ImageEditorLayer layer;
        } cases[] = {
            {"a colour fill", ImageEditorLayer::solidColorFillLayer(QStringLiteral("Colour"),
                                                                    QSizeF(layerSide, layerSide), 0.2, 0.4, 0.6)},
            {"a pixel layer", pixels},
        };
        for (const double feather : {6.0, 24.0})
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.what) + " of " + std::to_string(scale)
                             + " times the mask's pixels under it feathered by " + std::to_string(feather));
                ImageEditorLayer layer = c.layer;
                layer.frame = QRectF(0, 0, layerSide, layerSide);
                layer.setMask(PlatformImage(layer.image.size, disc));
                layer.maskFeather = feather;
                const PlatformImage content = maskedContentImage(layer);
                clearVisiblePixelProbeCache();
                const std::int64_t made = visiblePixelProbeContentsMade();
                int shown = 0;
                int probed = 0;
                for (int y = 0; y < layerSide; y += 7)
                    for (int x = 0; x < layerSide; x += 5) {
                        const QPointF point(x + 0.5, y + 0.5);
                        const bool visible = isPixelVisible(content, point.x(), point.y());
                        shown += visible;
                        ++probed;
                        EXPECT_EQ(hasVisibleContentAtPoint(layer, point), visible) << x << ", " << y;
                    }
                EXPECT_EQ(visiblePixelProbeContentsMade(), made);
                EXPECT_GT(shown, 0);
                EXPECT_LT(shown, probed);
            }
    }
}

} // namespace
} // namespace nilt
