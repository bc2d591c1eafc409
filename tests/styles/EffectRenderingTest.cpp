/*
 * Renders small layers made in memory and compares single pixels with values worked out by hand.
 * renderedImage returns a layer with a border of effectMargin pixels around it, so column x of the
 * layer is found at m + x in the result; for a document it keeps the canvas size instead. The
 * later tests go beneath that path and call the growing, eroding and blurring of alpha planes and
 * the precise glows directly, with a plain redrawing of the shape as the reference for growth.
 */
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "document/styles/ImageEditorLayerStyleRenderBounds.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/styles/ImageEditorEffectAlpha.h"
#include "render/styles/ImageEditorLayerEffectRendering.h"
#include "render/styles/ImageEditorPreciseGlow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>
#include <set>

namespace nilt {
namespace {

namespace Alpha = ImageEditorEffectAlpha;

// A 20 × 20 layer holding an opaque grey 10 × 10 square in its middle.
ImageEditorLayer squareLayer(const ImageEditorLayerStyle& style)
{
    QImage image(20, 20, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the image is wrapped. The square covers columns and rows 5 to 14.
    QPainter(&image).fillRect(5, 5, 10, 10, QColor(128, 128, 128));
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Square"), QSizeF(20, 20));
    layer.image = PlatformImage(image);
    layer.style = style;
    return layer;
}

QColor pixel(const PlatformImage& image, int x, int y) { return image.bitmap.pixelColor(x, y); }

TEST(EffectRendering, ColourOverlayAloneGrowsTheCanvasByTwoAndCoversTheShapeWhateverTheFillOpacity)
{
    ImageEditorLayerStyle style;
    style.colorOverlayEnabled = true;
    style.colorOverlayColor = RGBAColor::systemRed();
    style.colorOverlayOpacity = 1;
    ImageEditorLayer layer = squareLayer(style);
    layer.fillOpacity = 0;
    const PlatformImage rendered = renderedImage(layer);
    // 24 = 20 + 2 · 2: two pixels on each side, which moves the square to 7 to 16. So (12, 12)
    // lies inside it and (4, 4), the layer's (2, 2), outside.
    ASSERT_EQ(rendered.bitmap.size(), QSize(24, 24));
    EXPECT_EQ(pixel(rendered, 12, 12).rgba(), RGBAColor::systemRed().toQColor().rgba());
    EXPECT_EQ(pixel(rendered, 4, 4).alpha(), 0); // outside the square
}

TEST(EffectRendering, DropShadowFallsAlongItsAngleAndStaysWhenTheLayerIsInvisible)
{
    ImageEditorLayerStyle style;
    style.shadowEnabled = true;
    style.shadowBlur = 0;
    style.shadowOpacity = 1;
    style.shadowDistance = 4;
    style.shadowAngle = -90; // straight down on screen
    style.shadowUsesGlobalLight = false;
    ImageEditorLayer layer = squareLayer(style);
    layer.fillOpacity = 0;
    // Row m+17 lies past the square's end at m+14, so the black seen there is shadow alone. Row
    // m+6 is in the square but above the shadow's start at m+9, so it shows whether the fill is
    // really hidden.
    const int m = effectMargin(style, std::nullopt);
    const PlatformImage rendered = renderedImage(layer);
    // The square spans rows m+5 ... m+14; its shadow rows m+9 ... m+18.
    EXPECT_EQ(pixel(rendered, m + 10, m + 17).alpha(), 255);
    EXPECT_EQ(pixel(rendered, m + 10, m + 17).red(), 0);
    EXPECT_EQ(pixel(rendered, m + 10, m + 6).alpha(), 0) << "the layer's own pixels are invisible at fill 0";
    EXPECT_EQ(pixel(rendered, m + 10, m + 3).alpha(), 0);
}

// The drop shadow at its defaults under an opaque white 100 px square on
// white: black at 35 %, the square's coverage moved (7, 7) on screen and
// blurred with a Gaussian of deviation 8, so a pixel darkens by
// 255 · 0.35 · gx · gy, each factor the part of a Gaussian about the
// pixel's centre that falls inside the moved square along its axis.
TEST(EffectRendering, TheDefaultDropShadowDarkensWhatItsDefaultsImply)
{
    const auto solid = [](const QString& name, QRect frame, QColor color) {
        ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
        QImage bitmap(frame.size(), QImage::Format_RGBA8888_Premultiplied);
        bitmap.fill(color);
        layer.image = PlatformImage(bitmap);
        layer.frame = QRectF(frame);
        return layer;
    };
    const QRect square(50, 50, 100, 100);
    ImageEditorDocument document;
    document.canvasSize = QSizeF(200, 200);
    ImageEditorLayer shape = solid(QStringLiteral("Square"), square, Qt::white);
    shape.style.edit().shadowEnabled = true;
    document.layers = {solid(QStringLiteral("Paper"), {0, 0, 200, 200}, Qt::white), shape};
    const QImage shot = renderedImage(document).bitmap;
    ASSERT_EQ(shot.size(), QSize(200, 200));

    const double sigma = 8;
    // The share of a Gaussian between two edges, as a difference of two values of the normal
    // distribution. At (152, 100) it is phi of (157 - 152.5) / 8, about 0.713, across and nearly 1
    // down, so the coverage is 0.35 · 0.713, about 0.25, and the expected red 191.
    const auto part = [&](double centre, double from, double to) {
        const auto phi = [&](double v) { return 0.5 * std::erfc(-v / (sigma * std::numbers::sqrt2)); };
        return phi((to - centre)) - phi((from - centre));
    };
    // QRectF takes its right edge as x plus width, giving 57 to 157. An integer QRect reports the
    // last pixel, one less, and would shift the model's edge.
    const QRectF moved = QRectF(square).translated(7, 7);
    struct Point {
        const char* where;
        int x, y;
    };
    // The points lie outside the square, which is drawn over its shadow and would hide it.
    const Point points[] = {
        {"beside the right edge", 152, 100}, {"below the bottom edge", 100, 152}, {"off the lower right corner", 153, 153},
        {"one blur further right", 160, 100}, {"left of the square, away from the light", 47, 100},
        {"above the upper right corner", 150, 47},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.where);
        const double coverage = 0.35 * part(p.x + 0.5, moved.left(), moved.right() + 0)
                                * part(p.y + 0.5, moved.top(), moved.bottom() + 0);
        const int expected = int(std::lround(255 * (1 - coverage)));
        const QColor seen = shot.pixelColor(p.x, p.y);
        EXPECT_NEAR(seen.red(), expected, 3) << "coverage " << coverage;
        EXPECT_EQ(seen.red(), seen.blue()) << "black, so grey";
    }
    EXPECT_EQ(shot.pixelColor(100, 100), QColor(Qt::white)) << "the square itself";
    EXPECT_EQ(shot.pixelColor(190, 100), QColor(Qt::white)) << "beyond the blur";
}

// A width below one pixel still draws one, and an odd centred width puts the larger part outside:
// 3 splits into 2 outside and 1 inside.
TEST(EffectRendering, StrokeWidthsSplitAtTheEdge)
{
    struct Case {
        double width;
        ImageEditorStrokePosition position;
        int outside;
        int inside;
    };
    for (const Case c :
         {Case{0.4, ImageEditorStrokePosition::outside, 1, 0}, Case{3, ImageEditorStrokePosition::center, 2, 1},
          Case{2, ImageEditorStrokePosition::inside, 0, 2}}) {
        ImageEditorLayerStyle style;
        style.strokeEnabled = true;
        style.strokeWidth = c.width;
        style.strokePosition = c.position;
        style.strokeColor = RGBAColor{1, 0, 0, 1};
        const int m = effectMargin(style, std::nullopt);
        const PlatformImage rendered = renderedImage(squareLayer(style));
        const int row = m + 10;
        const int left = m + 5; // the square's first column
        int red = 0;
        for (int x = left - 4; x < left + 4; ++x)
            red += pixel(rendered, x, row).red() == 255 && pixel(rendered, x, row).green() == 0 ? 1 : 0;
        EXPECT_EQ(red, c.outside + c.inside) << "width " << c.width;
        EXPECT_EQ(pixel(rendered, left - c.outside, row).red(), 255) << "width " << c.width;
        EXPECT_EQ(pixel(rendered, left - c.outside - 1, row).alpha(), 0) << "width " << c.width;
        EXPECT_EQ(pixel(rendered, left + c.inside, row).green(), 128) << "width " << c.width;
    }
}

TEST(EffectRendering, BevelLightsTheUpperLeftEdgesByDefaultAndTheLowerRightWhenDown)
{
    for (const auto direction : {ImageEditorBevelDirection::up, ImageEditorBevelDirection::down}) {
        ImageEditorLayerStyle style;
        style.bevelEnabled = true;
        // Full opacity takes the lit corner to 255 and the shaded one to 0; at a lower one the
        // grey would show through and the exact comparison would fail.
        style.bevelOpacity = 1;
        style.bevelSize = 2;
        style.bevelDirection = direction;
        const int m = effectMargin(style, std::nullopt);
        const PlatformImage rendered = renderedImage(squareLayer(style));
        const QColor upperLeft = pixel(rendered, m + 5, m + 5);
        const QColor lowerRight = pixel(rendered, m + 14, m + 14);
        const bool up = direction == ImageEditorBevelDirection::up;
        EXPECT_EQ(upperLeft.red(), up ? 255 : 0);
        EXPECT_EQ(lowerRight.red(), up ? 0 : 255);
        EXPECT_EQ(pixel(rendered, m + 3, m + 3).alpha(), 0) << "clipped to the shape";
    }
}

TEST(EffectRendering, InnerEffectsStayInsideAShapeThatFillsItsImage)
{
    ImageEditorLayerStyle style;
    style.innerShadowEnabled = true;
    style.innerShadowOpacity = 1;
    style.innerShadowBlur = 0;
    style.satinEnabled = true;
    style.bevelEnabled = true;
    // Without a clear rim the shape ends where the image ends, so an effect that spills over would
    // land in the margin. That is why the loop looks at the pixels outside the 10 × 10 block
    // starting at (m, m).
    QImage image(10, 10, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::white);
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Full"), QSizeF(10, 10));
    layer.image = PlatformImage(image);
    layer.style = style;
    const PlatformImage rendered = renderedImage(layer);
    const int m = effectMargin(style, std::nullopt);
    for (int y = 0; y < rendered.bitmap.height(); ++y) {
        for (int x = 0; x < rendered.bitmap.width(); ++x) {
            const bool inside = x >= m && x < m + 10 && y >= m && y < m + 10;
            if (!inside) {
                EXPECT_EQ(pixel(rendered, x, y).alpha(), 0) << x << ", " << y;
            }
        }
    }
}

TEST(EffectRendering, ResultsAreReusedUntilTheStyleOrThePixelsChange)
{
    ImageEditorLayerStyle style;
    style.shadowEnabled = true;
    style.outerGlowEnabled = true;
    ImageEditorLayer layer = squareLayer(style);
    const PlatformImage first = renderedImage(layer, -45.0);
    // Copies of a QImage that share their pixels share the cacheKey as well, so equal keys prove
    // that the stored result was handed out, not that a second rendering happened to look the
    // same.
    EXPECT_EQ(renderedImage(layer, -45.0).bitmap.cacheKey(), first.bitmap.cacheKey());
    // The second argument shapes the result too, so a lookup by style and pixels alone would hand
    // back the wrong image.
    EXPECT_NE(renderedImage(layer, 30.0).bitmap, first.bitmap);

    layer.style.edit().shadowColor = RGBAColor{0, 0, 1, 1};
    const PlatformImage recoloured = renderedImage(layer, -45.0);
    EXPECT_NE(recoloured.bitmap, first.bitmap);
    layer.image.bitmap.setPixelColor(0, 0, Qt::white);
    EXPECT_NE(renderedImage(layer, -45.0).bitmap.cacheKey(), recoloured.bitmap.cacheKey());

    // A fill layer draws its content anew for every render; equal pixels
    // still find the stored result.
    ImageEditorLayer fill =
        ImageEditorLayer::solidColorFillLayer(QStringLiteral("Fill"), QSizeF(12, 12), 0.2, 0.4, 0.6);
    fill.style.edit().strokeEnabled = true;
    EXPECT_EQ(renderedImage(fill).bitmap.cacheKey(), renderedImage(fill).bitmap.cacheKey());
}

TEST(EffectRendering, SizesFromFilesAreBoundedBeforeRendering)
{
    ImageEditorLayerStyle style;
    style.strokeEnabled = true;
    style.strokeWidth = 1e12;
    style.outerGlowEnabled = true;
    // NaN compares false with everything, so an ordinary clamp would let it through; here it has
    // to come out as 0.
    style.outerGlowSpread = std::nan("");
    style.outerGlowBlur = -1e300;
    // The stroke's capped 240 plus 2 decides the margin. The blur is held to -400 rather than 0,
    // so a negative size survives the bounding and must not widen the margin.
    EXPECT_EQ(effectMargin(style, std::nullopt), 240 + 2);
    const ImageEditorLayerStyle bounded = boundedForRendering(style);
    EXPECT_EQ(bounded.strokeWidth, 240);
    EXPECT_EQ(bounded.outerGlowSpread, 0);
    EXPECT_EQ(bounded.outerGlowBlur, -400);
    // Within the editor's own ranges nothing changes.
    ImageEditorLayerStyle ordinary;
    ordinary.shadowDistance = 80;
    ordinary.bevelSize = 24;
    EXPECT_EQ(boundedForRendering(ordinary), ordinary);
}

// What drawing a shape again at every ring and direction covers, offsets
// rounded to whole pixels: the reference the grown plane must match.
EffectAlpha ringDrawnReference(const EffectAlpha& plane, int n)
{
    // cos 60° taken as exactly a half, as drawing at 1.5 pixels rounds up.
    const auto unitCos = [](int j) {
        // Steps of 15° are brought into 0 to 23 first, since j - 6 below goes negative. The table
        // holds the quarter from 0° to 90°: j = 8 (120°) folds to entry 12 - 8 = 4, a half, and
        // gets its minus sign because 8 lies between 6 and 18.
        const int k = (j % 24 + 24) % 24;
        const double exact[] = {1, 0.9659258262890683, 0.8660254037844387, 0.7071067811865476, 0.5, 0.25881904510252074,
                                0};
        const int q = k % 12;
        const double magnitude = exact[q > 6 ? 12 - q : q];
        return (k > 6 && k < 18) ? -magnitude : magnitude;
    };
    // The set drops offsets that round to the same pixel, and (0, 0) keeps the shape itself
    // covered. For i = 3, j = 4 the offset is (1.5, 2.598) rounded to (2, 3); a cosine just under
    // a half would give (1, 3).
    std::set<std::pair<int, int>> offsets{{0, 0}};
    for (int i = 1; i <= n; ++i) {
        for (int j = 0; j < 24; ++j)
            offsets.insert({int(std::round(i * unitCos(j))), int(std::round(i * unitCos(j - 6)))});
    }
    EffectAlpha result(plane.width, plane.height);
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x) {
            uint8_t best = 0;
            for (const auto& [dx, dy] : offsets) {
                const int sx = x - dx;
                const int sy = y - dy;
                if (sx >= 0 && sy >= 0 && sx < plane.width && sy < plane.height)
                    best = std::max(best, plane.at(sx, sy));
            }
            result.row(y)[x] = best;
        }
    }
    return result;
}

TEST(EffectAlpha, GrowingMatchesTheRingDrawingOnSolidShapes)
{
    // A rectangle and a disc with a soft rim, on a 40 × 40 plane.
    EffectAlpha plane(40, 40);
    for (int y = 14; y < 24; ++y)
        for (int x = 12; x < 20; ++x)
            plane.row(y)[x] = 255;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const double d = std::hypot(x - 28.0, y - 26.0);
            // The rim of 128 shows that growing takes the greatest value in reach and does not
            // harden it. At n = 3 the two shapes meet: (21, 26) is reached by the rectangle's 255
            // and by the rim's 128, and 255 must win.
            if (d < 5)
                plane.row(y)[x] = std::max<uint8_t>(plane.row(y)[x], d < 4 ? 255 : 128);
        }
    // Entry k is how far the offsets reach sideways k rows away. For 3, the 60° offset (2, 3)
    // gives the last entry, 2, and the 30° offset (3, 2) the one before it.
    EXPECT_EQ(Alpha::ringHalfWidths(3), (std::vector<int>{3, 3, 3, 2}));
    for (int n : {1, 2, 3}) {
        EXPECT_EQ(Alpha::grown(plane, n), ringDrawnReference(plane, n)) << "n = " << n;
    }
}

TEST(EffectAlpha, ErodingIgnoresSamplesOutsideTheBoundsAndBlurKeepsFlatAreas)
{
    EffectAlpha plane(8, 8);
    std::fill(plane.bytes.begin(), plane.bytes.end(), 255);
    plane.row(3)[3] = 0;
    const EffectAlpha eroded = Alpha::eroded(plane, 1, QRect(0, 0, 8, 8));
    EXPECT_EQ(eroded.at(0, 0), 255) << "the image edge does not erode";
    EXPECT_EQ(eroded.at(4, 4), 0);
    EXPECT_EQ(eroded.at(6, 6), 255);

    EffectAlpha flat(16, 16);
    std::fill(flat.bytes.begin(), flat.bytes.end(), 200);
    // At sigma 8 the blur reaches well past a 16-pixel plane, so samples beyond the edge read as 0
    // would darken the border. The flat value has to come back exactly, without a level lost to
    // rounding.
    for (double sigma : {1.0, 8.0}) {
        EffectAlpha blurred = flat;
        Alpha::blur(blurred, sigma);
        EXPECT_EQ(blurred, flat) << "sigma " << sigma;
    }
}

PlatformImage singlePixelImage(int size, int x, int y, QColor color)
{
    QImage image(size, size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(x, y, color);
    return PlatformImage(image);
}

TEST(PreciseGlow, OuterGlowFadesOverTheRadiusInTheSourceColour)
{
    const PlatformImage source = singlePixelImage(25, 12, 12, QColor(255, 0, 0));
    const auto glow = ImageEditorPreciseGlow::outerGlowImage(source, 10);
    ASSERT_TRUE(glow && glow->hasBitmap());
    // The alpha falls as (1 - d / radius) to the power 1.35. One pixel from the source that is
    // 0.9^1.35, about 0.867, or 221 of 255, and at d = 10 it reaches 0.
    const int expected = int(std::round(255 * std::pow(0.9, 1.35)));
    EXPECT_EQ(glow->bitmap.pixelColor(13, 12).alpha(), expected);
    EXPECT_EQ(glow->bitmap.pixelColor(13, 12).red(), 255);
    EXPECT_EQ(glow->bitmap.pixelColor(22, 12).alpha(), 0); // distance 10
    EXPECT_EQ(glow->bitmap.pixelColor(12, 12).alpha(), 255); // the source pixel keeps its value
    EXPECT_EQ(glow->bitmap.pixelColor(24, 24).alpha(), 0);
}

TEST(PreciseGlow, EarlyReturnsLeaveTheSourceAlone)
{
    const PlatformImage clear = singlePixelImage(6, 0, 0, Qt::transparent);
    const PlatformImage dot = singlePixelImage(6, 2, 2, Qt::red);
    // With no visible pixel there is nothing to glow, and a radius of 0 or less ends early too.
    // Both hand back an image equal to the source, not an empty result, which the dereference
    // relies on.
    EXPECT_EQ(*ImageEditorPreciseGlow::outerGlowImage(clear, 4), clear);
    EXPECT_EQ(*ImageEditorPreciseGlow::innerGlowImage(clear, ImageEditorInnerGlowSource::edge, 4), clear);
    EXPECT_EQ(*ImageEditorPreciseGlow::outerGlowImage(dot, 0), dot);
    EXPECT_EQ(*ImageEditorPreciseGlow::innerGlowImage(dot, ImageEditorInnerGlowSource::center, -1), dot);
}

TEST(PreciseGlow, InnerGlowOfAFullImageComesFromItsBorderInTheFirstStrongestColour)
{
    QImage image(9, 9, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(0, 0, 255));
    image.setPixelColor(0, 0, QColor(0, 255, 0)); // first in memory among the most opaque
    const auto edge = ImageEditorPreciseGlow::innerGlowImage(PlatformImage(image), ImageEditorInnerGlowSource::edge, 3);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->bitmap.pixelColor(0, 4).alpha(), 255);
    EXPECT_EQ(edge->bitmap.pixelColor(0, 4).green(), 255);
    EXPECT_EQ(edge->bitmap.pixelColor(4, 4).alpha(), 0) << "deeper than the radius";
    // Depth counts from 0 at the border, so column 1 is one pixel deep: 255 · (2/3)^1.35 rounds to
    // 148. Column 4 is four deep, past the radius of 3.
    const int depth2 = int(std::round(255 * std::pow(1 - 1.0 / 3, 1.35)));
    EXPECT_EQ(edge->bitmap.pixelColor(1, 4).alpha(), depth2);

    const auto centre =
        ImageEditorPreciseGlow::innerGlowImage(PlatformImage(image), ImageEditorInnerGlowSource::center, 3);
    EXPECT_EQ(centre->bitmap.pixelColor(0, 4).alpha(), 0);
    EXPECT_EQ(centre->bitmap.pixelColor(4, 4).alpha(), 255);
}

} // namespace
} // namespace nilt
