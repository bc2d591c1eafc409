// The preset thumbnail: the tip's hardness, roundness and angle show.
#include "support/GlobalPoolTasks.h"

#include "ui/panels/brush-presets/ImageEditorBrushPresetThumbnail.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace nilt {
namespace {

ImageEditorBrushPreset tip(double hardness, double roundness, double angle)
{
    ImageEditorBrushPreset preset;
    preset.hardness = hardness;
    preset.tipRoundness = roundness;
    preset.tipAngleDegrees = angle;
    return preset;
}

// Opaque white but for the gradient's rounding.
bool isWhite(QColor color)
{
    return color.alpha() >= 245 && color.red() >= 245 && color.green() >= 245 && color.blue() >= 245;
}

TEST(BrushPresetThumbnail, TipShapeAndSoftness)
{
    constexpr int size = 100;
    const QImage hard = brushPresetThumbnail(tip(1, 100, 0), size);
    ASSERT_EQ(hard.size(), QSize(size, size));
    EXPECT_TRUE(isWhite(hard.pixelColor(50, 50)));
    EXPECT_TRUE(isWhite(hard.pixelColor(50, 50 + 30))) << "a round tip is as high as wide";
    const QColor backdrop = hard.pixelColor(3, 50);
    EXPECT_NEAR(backdrop.alphaF(), 0.26, 0.01);
    EXPECT_EQ(backdrop.red(), 0);

    // Soft: opaque white at the centre, fading towards the rim.
    const QImage soft = brushPresetThumbnail(tip(0, 100, 0), size);
    EXPECT_TRUE(isWhite(soft.pixelColor(50, 50)));
    EXPECT_LT(soft.pixelColor(50 + 30, 50).lightness(), hard.pixelColor(50 + 30, 50).lightness());

    // A flat tip keeps 6 points of height; turned by 90 degrees it stands up.
    const QImage flat = brushPresetThumbnail(tip(1, 0, 0), size);
    EXPECT_TRUE(isWhite(flat.pixelColor(80, 50)));
    EXPECT_TRUE(isWhite(flat.pixelColor(50, 52)));
    EXPECT_EQ(flat.pixelColor(50, 20), backdrop);
    const QImage upright = brushPresetThumbnail(tip(1, 0, 90), size);
    EXPECT_TRUE(isWhite(upright.pixelColor(50, 20)));
    EXPECT_EQ(upright.pixelColor(80, 50), backdrop);
}

// The thumbnail as one straight draw of its backdrop and one of its tip.
QImage straightThumbnail(const ImageEditorBrushPreset& preset, double size, qreal ratio)
{
    const int side = std::max(1, int(std::ceil(size * ratio)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath backdrop;
    backdrop.addRoundedRect(QRectF(0, 0, size, size), 6, 6);
    painter.fillPath(backdrop, QColor::fromRgbF(0, 0, 0, 0.26f));
    const double width = 0.72 * size;
    const double height = std::max(preset.tipRoundness * 0.72 * size / 100, 6.0);
    QRadialGradient gradient(QPointF(0, 0), 0.38 * size);
    gradient.setColorAt(std::clamp(std::min(preset.hardness, 0.98), 0.0, 1.0), Qt::white);
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.12f));
    painter.translate(size / 2, size / 2);
    painter.rotate(preset.tipAngleDegrees);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(-width / 2, -height / 2, width, height));
    return image;
}

// Drawn on the window's thread as a sheet of presets opens, at the sizes of
// the grid, the list and the detail pane, a thumbnail hands Qt's pool none
// of its rows and keeps the pixels of its straight draw.
TEST(BrushPresetThumbnail, IsDrawnWithoutQtsGlobalPool)
{
    for (const ImageEditorBrushPreset& preset : {tip(1, 100, 0), tip(0.2, 35, 30), tip(0.7, 0, -75)})
        for (const double size : {28.0, 56.0, 82.0})
            for (const qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(std::to_string(preset.hardness) + " " + std::to_string(size) + " at "
                             + std::to_string(ratio));
                const int before = test::globalPoolTasksFromMainThread();
                const QImage thumbnail = brushPresetThumbnail(preset, size, ratio);
                EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
                EXPECT_TRUE(thumbnail == straightThumbnail(preset, size, ratio));
            }
}

} // namespace
} // namespace nilt
