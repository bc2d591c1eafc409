#include "pixels/ImageEditorSmoothTurn.h"

#include "pixels/ImageEditorImageProcessing.h"

#include "platform/WorkingFormat.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace nilt {
namespace {

// Well-formed premultiplied pixels that differ from their neighbours, with
// a fully transparent band and an opaque one, so that every weight of the
// smooth sampling shows in the bytes.
QImage noisyImage(int width, int height, std::uint32_t seed)
{
    QImage image(width, height, workingFormat);
    std::uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 24;
    };
    for (int y = 0; y < height; ++y) {
        auto* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t alpha = y % 17 == 3 ? 0 : (x % 23 == 5 ? 255 : next());
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = uchar(alpha == 0 ? 0 : next() % (alpha + 1));
            row[x * 4 + 3] = uchar(alpha);
        }
    }
    return image;
}

// What QPainter lays for the same draw: the bytes to match.
QImage paintedTurn(const QImage& source, QSize deviceSize, const QTransform& world, const QRectF& target)
{
    QImage device(deviceSize, workingFormat);
    device.fill(Qt::transparent);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(world);
    painter.drawImage(target, source);
    painter.end();
    return device;
}

bool sameBytes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

// A square turned about the device's centre as a layer's turn draws it: a
// scale from points to the device's pixels, the centre, the angle.
struct TurnCase {
    const char* name;
    QSize source;
    QSizeF target;
    QSize device;
    double scale;
    double degrees;
};

TEST(SmoothTurn, LaysTheBytesThePainterLays)
{
    const TurnCase cases[] = {
        {"a twelfth of a turn", {300, 300}, {300, 300}, {410, 410}, 1, -30},
        {"a quarter", {257, 257}, {257, 257}, {257, 257}, 1, -90},
        {"a quarter back", {200, 200}, {200, 200}, {200, 200}, 1, 90},
        {"an eighth, into a cropped device", {320, 320}, {320, 320}, {300, 300}, 1, 45},
        {"a hair", {301, 301}, {301, 301}, {304, 304}, 1, -0.05},
        {"near a half", {180, 180}, {180, 180}, {250, 250}, 1, 170.3},
        {"a wide band, rows longer than a run", {4300, 40}, {4300, 40}, {4400, 90}, 1, -0.4},
        {"a tall band", {30, 900}, {30, 900}, {300, 920}, 1, 11},
        {"points apart from pixels", {240, 240}, {240.6, 240.6}, {330, 330}, 329.0 / 329.4, -31.7},
        {"stretched from a smaller bitmap", {100, 100}, {250, 250}, {350, 350}, 1, 20},
        {"scaled a hair apart the two ways", {300, 200}, {300, 200}, {360, 300}, -1, -24.2},
        {"a quarter scaled apart", {300, 200}, {300, 200}, {200, 300}, -1, 90},
        {"a wide band scaled apart", {4300, 40}, {4300, 40}, {4400, 90}, -1, -0.4},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = noisyImage(c.source.width(), c.source.height(), 7);
        QTransform world;
        // A scale of -1 stands for one that differs a hair the two ways, as
        // rounded bounds give it.
        const double sx = c.scale < 0 ? 0.99991 : c.scale;
        const double sy = c.scale < 0 ? 1.00004 : c.scale;
        world.scale(sx, sy);
        world.translate(c.device.width() / (2 * sx), c.device.height() / (2 * sy));
        world.rotate(c.degrees);
        const QRectF target(-c.target.width() / 2, -c.target.height() / 2, c.target.width(), c.target.height());
        const std::int64_t made = smoothlyTurnedBitmapsMade();
        const std::optional<QImage> turned = smoothlyTurnedBitmap(source, c.device, world, target);
        ASSERT_TRUE(turned);
        EXPECT_EQ(smoothlyTurnedBitmapsMade(), made + 1);
        EXPECT_TRUE(sameBytes(*turned, paintedTurn(source, c.device, world, target)));
    }
}

// Turns the raster engine lays another way are left to the painter.
TEST(SmoothTurn, LeavesOtherTurnsToThePainter)
{
    const QImage source = noisyImage(64, 64, 3);
    const QRectF target(-32, -32, 64, 64);
    const auto turnOf = [](double sx, double sy, double degrees) {
        QTransform world;
        world.scale(sx, sy);
        world.translate(50, 50);
        world.rotate(degrees);
        return world;
    };
    EXPECT_FALSE(smoothlyTurnedBitmap(source, {100, 100}, turnOf(1, 1, 0), target)) << "upright";
    EXPECT_FALSE(smoothlyTurnedBitmap(source, {100, 100}, turnOf(1, 1, 180), target)) << "upside down";
    EXPECT_FALSE(
        smoothlyTurnedBitmap(source.convertToFormat(QImage::Format_ARGB32), {100, 100}, turnOf(1, 1, 30), target))
        << "another format";
    EXPECT_FALSE(smoothlyTurnedBitmap(source, {100, 100}, turnOf(1e-3, 1e-3, 30), target)) << "beyond fixed point";
}

// A layer's image turned as the editor turns it lays the bytes the painter
// laid it in: in bands of our own where the turn allows, by the painter
// otherwise.
TEST(SmoothTurn, ALayersTurnKeepsItsBytes)
{
    struct Case {
        const char* name;
        QSize pixels;
        QSizeF points;
        double degrees;
        bool inBands;
    };
    const Case cases[] = {
        {"a twelfth of a turn", {500, 500}, {500, 500}, -30, true},
        {"a quarter", {400, 400}, {400, 400}, 90, true},
        {"a quarter of a wide layer", {600, 200}, {600, 200}, -90, true},
        {"a hair", {300, 300}, {300, 300}, 0.02, true},
        {"a layer larger than its canvas, at its own density", {900, 900}, {450, 450}, 33.3, true},
        {"a wide layer, scaled unevenly by its rounded bounds", {640, 200}, {640, 200}, 20, true},
        {"a tall layer larger than its canvas", {300, 1100}, {150, 550}, -61, true},
        {"upside down", {300, 300}, {300, 300}, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Transparent margins around a painted middle, as a layer larger
        // than what it shows has them.
        QImage bitmap(c.pixels, workingFormat);
        bitmap.fill(Qt::transparent);
        {
            QPainter painter(&bitmap);
            const QRect middle = bitmap.rect().adjusted(c.pixels.width() / 4, c.pixels.height() / 4,
                                                        -c.pixels.width() / 4, -c.pixels.height() / 4);
            painter.drawImage(middle, noisyImage(middle.width(), middle.height(), 11));
        }
        const PlatformImage image(c.points, bitmap);
        const QRectF target(-c.points.width() / 2, -c.points.height() / 2, c.points.width(), c.points.height());
        const std::optional<PlatformImage> painted =
            ImageEditorImageProcessing::renderedImage(ImageEditorImageProcessing::rotatedImageSize(c.degrees, c.points),
                                                      [&](QPainter& painter, const QRectF& rect) {
                                                          painter.setRenderHint(QPainter::SmoothPixmapTransform);
                                                          painter.translate(rect.center());
                                                          painter.rotate(-c.degrees);
                                                          painter.drawImage(target, bitmap);
                                                      });
        ASSERT_TRUE(painted);
        const std::int64_t made = smoothlyTurnedBitmapsMade();
        const std::optional<PlatformImage> turned = ImageEditorImageProcessing::rotatedImage(c.degrees, image);
        ASSERT_TRUE(turned);
        EXPECT_EQ(smoothlyTurnedBitmapsMade() - made, c.inBands ? 1 : 0);
        EXPECT_EQ(turned->size, painted->size);
        EXPECT_TRUE(sameBytes(turned->bitmap, painted->bitmap));
    }
}

} // namespace
} // namespace nilt
