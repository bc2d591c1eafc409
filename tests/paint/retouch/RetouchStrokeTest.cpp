// The retouch strokes from samples: the coverage they build, the airbrush
// pulses dodge lays down, and the smudge that drags colour along a stroke
// and touches nothing beyond the brush.
#include "paint/retouch/ImageEditorRetouchKernel.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace nilt {
namespace {

namespace StrokeKernel = ImageEditorRetouchKernel;
using Pixel = std::array<int, 4>;

PlatformImage filled(int width, int height, QColor color)
{
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color);
    return PlatformImage(std::move(bitmap));
}

Pixel retouchStrokePixelAt(const PlatformImage& image, int x, int y)
{
    const uchar* p = image.bitmap.constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool samePixels(const PlatformImage& a, const PlatformImage& b)
{
    for (int y = 0; y < a.bitmap.height(); ++y)
        for (int x = 0; x < a.bitmap.width(); ++x)
            if (retouchStrokePixelAt(a, x, y) != retouchStrokePixelAt(b, x, y))
                return false;
    return true;
}

// Red on the left half, white on the right.
PlatformImage halves(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            bitmap.setPixelColor(x, y, Qt::red);
    return PlatformImage(std::move(bitmap));
}

TEST(RetouchStroke, DodgeFollowsTheStrokeAndItsPulses)
{
    const PlatformImage grey = filled(20, 10, QColor(128, 128, 128));
    using R = ImageEditorToneRange;
    const auto stroke =
        StrokeKernel::dodgedOrBurnedImage(grey, {{2, 5}, {8, 5}}, false, R::midtones, false, {}, 4, 1, 1);
    ASSERT_TRUE(stroke);
    EXPECT_GT(retouchStrokePixelAt(*stroke, 5, 5)[0], 200);
    EXPECT_EQ(retouchStrokePixelAt(*stroke, 15, 5)[0], 128) << "beyond the brush";

    // Resting pulses alone at (15, 5): several 0.18 dabs build up.
    const auto pulsed = StrokeKernel::dodgedOrBurnedImage(grey, {{2, 5}, {3, 5}}, false, R::midtones, false,
                                                          std::vector<QPointF>(3, QPointF(15.5, 5.5)), 4, 1, 1);
    ASSERT_TRUE(pulsed);
    const int lifted = retouchStrokePixelAt(*pulsed, 15, 5)[0];
    EXPECT_GT(lifted, 128 + 40);
    EXPECT_LT(lifted, retouchStrokePixelAt(*stroke, 5, 5)[0]);

    EXPECT_FALSE(StrokeKernel::dodgedOrBurnedImage(grey, {}, false, R::midtones, false, {}, 4, 1, 1)) << "no samples";

    const auto sponged = StrokeKernel::spongedImage(filled(8, 8, QColor(200, 100, 50)), {{1, 4}, {7, 4}},
                                                    ImageEditorSpongeMode::desaturate, false, 4, 1, 1);
    ASSERT_TRUE(sponged);
    EXPECT_EQ(retouchStrokePixelAt(*sponged, 4, 4), (Pixel{126, 116, 111, 255}));
}

TEST(RetouchStroke, BlurAndSharpenWorkAlongTheStroke)
{
    const PlatformImage edge = halves(24, 24);
    const auto blurred = StrokeKernel::blurredStrokeImage(edge, {{12, 2}, {12, 6}}, 6, 1, 1, 2);
    ASSERT_TRUE(blurred);
    EXPECT_NE(retouchStrokePixelAt(*blurred, 11, 4), retouchStrokePixelAt(edge, 11, 4));
    EXPECT_EQ(retouchStrokePixelAt(*blurred, 11, 20), retouchStrokePixelAt(edge, 11, 20)) << "away from the stroke";
    const auto sharpened = StrokeKernel::sharpenedStrokeImage(edge, {{12, 2}, {12, 6}}, 6, 0, 1, 1);
    ASSERT_TRUE(sharpened);
    EXPECT_TRUE(samePixels(*sharpened, edge)) << "strength 0";
}

TEST(RetouchStroke, SmudgeDragsColourAlongTheStroke)
{
    const PlatformImage input = halves(40, 20);
    // From the red half into the white one.
    const auto smudged =
        StrokeKernel::smudgedImage(input, {{16, 10}, {20, 10}, {24, 10}}, std::nullopt, std::nullopt, 8, 1, 1);
    ASSERT_TRUE(smudged);
    const Pixel dragged = retouchStrokePixelAt(*smudged, 23, 10);
    EXPECT_EQ(dragged[0], 255);
    EXPECT_LT(dragged[1], 200) << "red carried into the white";
    EXPECT_EQ(retouchStrokePixelAt(*smudged, 36, 10), retouchStrokePixelAt(input, 36, 10));
    EXPECT_EQ(retouchStrokePixelAt(*smudged, 20, 1), retouchStrokePixelAt(input, 20, 1))
        << "only the brush's neighbourhood changes";

    EXPECT_FALSE(StrokeKernel::smudgedImage(input, {{16, 10}}, std::nullopt, std::nullopt, 8, 1, 1)) << "one sample";
    // Steps of at most 0.1 pixel never move anything, however far they go.
    std::vector<QPointF> creep;
    for (int i = 0; i < 120; ++i)
        creep.emplace_back(16 + 0.05 * i, 10);
    const auto still = StrokeKernel::smudgedImage(input, creep, std::nullopt, std::nullopt, 8, 1, 1);
    ASSERT_TRUE(still);
    EXPECT_TRUE(samePixels(*still, input));
    const auto invisible = StrokeKernel::smudgedImage(input, {{16, 10}, {24, 10}}, std::nullopt, std::nullopt, 8, 0, 1);
    ASSERT_TRUE(invisible);
    EXPECT_TRUE(samePixels(*invisible, input)) << "strength 0";
}

TEST(RetouchStroke, SmudgePicksUpFromTheSampleAndPaintsWithTheFinger)
{
    // A transparent layer picks up from the visible blue sample only.
    const PlatformImage clear = filled(30, 20, Qt::transparent);
    const PlatformImage blue = filled(30, 20, Qt::blue);
    const auto fromSample = StrokeKernel::smudgedImage(clear, {{8, 10}, {14, 10}}, blue, std::nullopt, 6, 1, 1);
    ASSERT_TRUE(fromSample);
    const Pixel picked = retouchStrokePixelAt(*fromSample, 12, 10);
    EXPECT_GT(picked[2], 100);
    EXPECT_EQ(picked[0], 0);
    EXPECT_EQ(retouchStrokePixelAt(*fromSample, 25, 10), (Pixel{0, 0, 0, 0}));

    // Finger painting lays the colour at the start even when nothing moves.
    const PlatformImage white = filled(30, 20, Qt::white);
    const auto finger =
        StrokeKernel::smudgedImage(white, {{8, 10}, {8.05, 10}}, std::nullopt, RGBAColor{0, 1, 0, 1}, 6, 1, 1);
    ASSERT_TRUE(finger);
    const Pixel dab = retouchStrokePixelAt(*finger, 8, 10);
    EXPECT_LT(dab[0], 255);
    EXPECT_EQ(dab[1], 255);
}

// The smudge of a part of an image gives the whole image's bytes there:
// where a pixel lies from the image's corner does not tip a rounding tie,
// with the pick-up from the image itself or from a sample.
TEST(RetouchStroke, ASmudgeOfAPartGivesTheWholeImagesBytesThere)
{
    // Flat colours, whose blends land on ties: stripes on white below a
    // clear band, and a sample of blue bands.
    QImage layer(96, 80, QImage::Format_RGBA8888_Premultiplied);
    layer.fill(Qt::white);
    QImage sample = layer.copy();
    {
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, 96, 24), Qt::transparent);
        for (int x = 0; x < 64; x += 8)
            painter.fillRect(QRect(x, 0, 4, 64), QColor(200, 60, 40));
        painter.fillRect(QRect(60, 30, 30, 30), QColor(30, 160, 90, 140));
        QPainter bands(&sample);
        for (int y = 0; y < 80; y += 5)
            bands.fillRect(QRect(0, y, 96, 2), QColor(20, 40, 150 + y));
    }
    // The part holds each stroke's reach and a step around it.
    const QRect part(12, 0, 70, 70);
    const auto line = [](QPointF from, QPointF to, int steps) {
        std::vector<QPointF> points;
        for (int i = 0; i <= steps; ++i)
            points.push_back(from + (to - from) * (double(i) / steps));
        return points;
    };
    const std::vector<std::vector<QPointF>> strokes{
        line({30, 10}, {52, 40}, 12),
        line({50, 50}, {38.9, 23.3}, 8),
        line({28, 40}, {60.5, 41.25}, 8),
    };
    for (const std::vector<QPointF>& stroke : strokes) {
        for (const bool sampled : {false, true}) {
            SCOPED_TRACE(testing::Message() << stroke.size() << " points, sampled " << sampled);
            std::vector<QPointF> moved = stroke;
            for (QPointF& point : moved)
                point -= QPointF(part.topLeft());
            const auto whole = StrokeKernel::smudgedImage(PlatformImage(layer), stroke,
                                                          sampled ? std::optional(PlatformImage(sample)) : std::nullopt,
                                                          std::nullopt, 14, 0.5, 1);
            const auto cut = StrokeKernel::smudgedImage(
                PlatformImage(layer.copy(part)), moved,
                sampled ? std::optional(PlatformImage(sample.copy(part))) : std::nullopt, std::nullopt, 14, 0.5, 1);
            ASSERT_TRUE(whole && cut);
            EXPECT_TRUE(samePixels(PlatformImage(whole->bitmap.copy(part)), *cut));
        }
    }
}

} // namespace
} // namespace nilt
