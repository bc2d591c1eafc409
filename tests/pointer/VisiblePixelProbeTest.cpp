// Visible-pixel hit testing: what counts as a visible pixel of a layer, and
// that kept content never answers for a changed layer.
#include "PointerHitTestSupport.h"

#include "platform/PlatformImage.h"
#include "pointer/NiltVisiblePixelProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt {
namespace {

using test::HitFixture;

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
    ImageEditorLayer layer = HitFixture::filled(QStringLiteral("Masked"), {0, 0, 10, 10});
    QImage half(10, 10, QImage::Format_RGBA8888_Premultiplied);
    half.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        std::fill_n(half.scanLine(y), 5 * 4, uchar(0));
    layer.mask = PlatformImage(half);
    layer.isMaskEnabled = true;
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

} // namespace
} // namespace nilt
