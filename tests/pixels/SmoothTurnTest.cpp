#include "pixels/ImageEditorSmoothTurn.h"

#include "pixels/ImageEditorImageProcessing.h"

#include "platform/WorkingFormat.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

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
QImage paintedTurn(const QImage& source, QSize deviceSize, const QTransform& world, const QRectF& target,
                   bool smooth = true, bool replaces = false)
{
    QImage device(deviceSize, workingFormat);
    device.fill(Qt::transparent);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (replaces)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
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

// Draws that do not turn, or turn without smoothing, or replace what lies
// beneath, each against the painter: upright, upside down, flipped, scaled,
// stretched from another size and moved between pixels, with and without
// SmoothPixmapTransform, into a cleared bitmap or one already made.
TEST(SmoothTurn, LaysTheBytesThePainterLaysForOtherDraws)
{
    struct DrawCase {
        const char* name;
        QSize source;
        QRectF target;
        QSize device;
        QTransform world;
    };
    const auto transform = [](double sx, double sy, double dx, double dy, double degrees) {
        QTransform world;
        world.scale(sx, sy);
        world.translate(dx, dy);
        world.rotate(degrees);
        return world;
    };
    // As a redraw in the bottom-left drawing space builds it: flipped there
    // and back.
    const auto flippedTwice = [](double scale, double canvasHeight, double drawHeight) {
        QTransform world;
        world.scale(scale, scale);
        world.translate(0, canvasHeight);
        world.scale(1, -1);
        world.translate(0, drawHeight);
        world.scale(1, -1);
        return world;
    };
    const DrawCase cases[] = {
        {"resized in the drawing space",
         {300, 200},
         {0, 0, 411.5, 173.25},
         {412, 174},
         flippedTwice(1, 173.25, 173.25)},
        {"redrawn at the canvas's density", {300, 200}, {0, 0, 300, 200}, {450, 300}, flippedTwice(1.5, 200, 200)},
        {"upright about the centre", {200, 200}, {-100, -100, 200, 200}, {200, 200}, transform(1, 1, 100, 100, 0)},
        {"upright, scaled a hair apart",
         {300, 200},
         {-150, -100, 300, 200},
         {300, 200},
         transform(0.99991, 1.00004, 150.01, 100.003, 0)},
        {"upside down", {257, 190}, {-128.5, -95, 257, 190}, {257, 190}, transform(1, 1, 128.5, 95, 180)},
        {"upside down, points apart from pixels",
         {240, 240},
         {-120.3, -120.3, 240.6, 240.6},
         {240, 240},
         transform(240.0 / 240.6, 240.0 / 240.6, 120.3, 120.3, 180)},
        {"flipped across", {160, 90}, {0, 0, 160, 90}, {160, 90}, transform(-1, 1, -160, 0, 0)},
        {"stretched a hair, as a turned frame holds its bitmap",
         {724, 300},
         {149.96, 20.5, 724.077, 300.2},
         {1024, 400},
         QTransform()},
        {"enlarged", {100, 80}, {10.25, 7.5, 250, 200}, {300, 260}, QTransform()},
        {"reduced", {500, 400}, {3.5, 2.25, 190, 152}, {200, 160}, QTransform()},
        {"reduced unevenly, a wide band", {4300, 40}, {0, 0, 2150.5, 90}, {2200, 100}, QTransform()},
        {"scaled by the canvas's density", {300, 300}, {20, 30, 150, 150}, {400, 400}, transform(1.5, 1.5, 0, 0, 0)},
        {"moved between pixels", {120, 100}, {10.4, -3.6, 120, 100}, {150, 100}, QTransform()},
        {"moved half a pixel", {120, 100}, {0.5, 0.5, 120, 100}, {150, 100}, QTransform()},
        {"turned", {300, 300}, {-150, -150, 300, 300}, {410, 410}, transform(1, 1, 205, 205, -30)},
        {"turned, scaled a hair apart",
         {300, 200},
         {-150, -100, 300, 200},
         {360, 300},
         transform(0.99991, 1.00004, 180 / 0.99991, 150 / 1.00004, -24.2)},
    };
    for (const DrawCase& c : cases) {
        for (const bool smooth : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (smooth ? ", smoothly" : ", unsmoothed"));
            const QImage source = noisyImage(c.source.width(), c.source.height(), 5);
            if (smooth) {
                const std::optional<QImage> turned = smoothlyTurnedBitmap(source, c.device, c.world, c.target);
                ASSERT_TRUE(turned);
                EXPECT_TRUE(sameBytes(*turned, paintedTurn(source, c.device, c.world, c.target)));
            } else {
                const std::optional<QImage> turned = turnedBitmapUnsmoothed(source, c.device, c.world, c.target);
                ASSERT_TRUE(turned);
                EXPECT_TRUE(sameBytes(*turned, paintedTurn(source, c.device, c.world, c.target, false, true)));
            }
            QImage device(c.device, workingFormat);
            device.fill(Qt::transparent);
            ASSERT_TRUE(drewTransformedInto(device, source, c.world, c.target, smooth));
            const QImage painted = paintedTurn(source, c.device, c.world, c.target, smooth, true);
            EXPECT_TRUE(sameBytes(device, painted)) << "into a bitmap already made";
            // A part of the device alone, its runs and tiles cut anywhere.
            const QSize d = c.device;
            for (const QRect window :
                 {QRect(QPoint(0, 0), d), QRect(d.width() / 3 + 1, 7, d.width() / 2, d.height() / 2),
                  QRect(d.width() - 37, d.height() - 29, 37, 29)}) {
                QImage part(window.size(), workingFormat);
                part.fill(Qt::transparent);
                ASSERT_TRUE(
                    drewTransformedIntoPartOf(c.device, part, window.topLeft(), source, c.world, c.target, smooth));
                EXPECT_TRUE(sameBytes(part, painted.copy(window)))
                    << "the part from " << window.x() << ", " << window.y();
                // A row at a time, as a composite's band lays a layer it
                // blends: the same bytes, every pixel written; but not a
                // turned draw, whose rows cross the source's.
                const std::optional<TransformedRows> rows =
                    TransformedRows::of(c.device, window, source, c.world, c.target, smooth);
                if (std::abs(c.world.m12()) > 1e-9) {
                    EXPECT_FALSE(rows);
                    continue;
                }
                ASSERT_TRUE(rows);
                QImage byRows(window.size(), workingFormat);
                byRows.fill(Qt::red);
                for (int y = 0; y < window.height(); ++y)
                    rows->layRow(window.y() + y, window.x(), window.right() + 1,
                                 reinterpret_cast<std::uint32_t*>(byRows.scanLine(y)));
                EXPECT_TRUE(sameBytes(byRows, part)) << "a row at a time from " << window.x() << ", " << window.y();
            }
        }
    }
}

// A part of the source drawn into a bitmap already made lays what the
// painter lays for drawImage(target, source, part): sampled within the part
// only, the other pixels of the bitmap left as they were.
TEST(SmoothTurn, LaysThePaintersBytesForAPartOfTheSource)
{
    struct PartCase {
        const char* name;
        QRectF part;
        QRectF target;
        QTransform world;
    };
    QTransform turned;
    turned.translate(120, 100);
    turned.rotate(-20);
    const PartCase cases[] = {
        {"moved, whole pixels", {20, 10, 100, 120}, {5, 7, 100, 120}, QTransform()},
        {"moved, its corners between pixels", {20.5, 10.25, 100, 120}, {3.25, 1.5, 100, 120}, QTransform()},
        {"enlarged", {10, 10, 50, 40}, {0, 0, 170.5, 130}, QTransform()},
        {"reduced", {0, 0, 180, 140}, {2, 3, 60.5, 47}, QTransform()},
        {"scaled, its corners between pixels", {12.3, 7.7, 80.4, 60.6}, {4.5, 2.5, 120.6, 90.9}, QTransform()},
        {"at the canvas's density", {30, 20, 100, 100}, {0, 0, 100, 100}, QTransform::fromScale(1.5, 1.5)},
        {"at a density apart the two ways", {31.5, 20.25, 90, 70}, {3, 1.5, 90, 70}, QTransform::fromScale(2, 0.5)},
        {"to the source's far edges", {150.5, 100.5, 49.5, 49.5}, {0, 0, 99, 99}, QTransform()},
        {"a hair past the source's far edges", {150.5, 100.5, 49.5 + 1e-9, 49.5 + 1e-9}, {0, 0, 99, 99}, QTransform()},
        {"turned", {40, 30, 120, 90}, {-60, -45, 120, 90}, turned},
    };
    const QImage source = noisyImage(200, 150, 11);
    const QSize deviceSize(240, 200);
    const QImage beneath = noisyImage(deviceSize.width(), deviceSize.height(), 12);
    for (const PartCase& c : cases)
        for (const bool smooth : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (smooth ? ", smoothly" : ", unsmoothed"));
            QImage painted = beneath.copy();
            {
                QPainter painter(&painted);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.setTransform(c.world);
                painter.drawImage(c.target, source, c.part);
            }
            QImage device = beneath.copy();
            // Unsmoothed and only moved, the painter copies the part at its
            // own rounding, on this thread: that one is left to it.
            const bool copied =
                !smooth && c.world.type() <= QTransform::TxTranslate && c.target.size() == c.part.size();
            ASSERT_EQ(drewTransformedPartInto(device, source, c.part, c.world, c.target, smooth), !copied);
            if (!copied) {
                EXPECT_TRUE(sameBytes(device, painted));
            }
        }
    QImage device(deviceSize, workingFormat);
    EXPECT_FALSE(drewTransformedPartInto(device, source, {-0.5, 10, 60, 20}, QTransform(), {0, 0, 90, 20}, false))
        << "a part from before the source's near edge";
    EXPECT_FALSE(drewTransformedPartInto(device, source, {150, 100, 60, 20}, QTransform(), {0, 0, 90, 20}, false))
        << "a part past the source's far edge, which the painter cuts first";
    EXPECT_FALSE(drewTransformedPartInto(device, source, {4.2, 7.1, 0.5, 0.6}, QTransform(), {0, 0, 30, 30}, false))
        << "a part within one pixel, filled as a colour";
}

// Over a clear bitmap, replacing is blending over: a smooth scaled draw lays
// what the painter blends there.
TEST(SmoothTurn, OverAClearBitmapLaysWhatThePainterBlendsThere)
{
    const QImage source = noisyImage(160, 120, 13);
    for (const QRectF& target : {QRectF(3.5, 2.25, 230.5, 171), QRectF(10, 20, 80, 61.5), QRectF(-7.25, 0, 200, 150)}) {
        SCOPED_TRACE(target.x());
        QImage painted(240, 200, workingFormat);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, source, QRectF(source.rect()));
        }
        QImage device(240, 200, workingFormat);
        device.fill(Qt::transparent);
        ASSERT_TRUE(drewTransformedInto(device, source, QTransform(), target, true));
        EXPECT_TRUE(sameBytes(device, painted));
    }
}

// A straight source, of either byte order, is laid as the painter lays it.
TEST(SmoothTurn, LaysAStraightSourceAsThePainterDoes)
{
    QTransform world;
    world.translate(150, 150);
    world.rotate(-23);
    const QRectF target(-100, -90, 200, 180);
    const QImage working = noisyImage(200, 180, 9);
    // Straight colours of every alpha, not only premultiplied ones.
    QImage straight = working.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); x += 3)
            straight.setPixel(x, y, qRgba((x * 7) % 256, (y * 5) % 256, (x + y) % 256, (x * y) % 256));
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGBA8888}) {
        SCOPED_TRACE(int(format));
        const QImage source = straight.convertToFormat(format);
        const std::optional<QImage> turned = smoothlyTurnedBitmap(source, {300, 300}, world, target);
        ASSERT_TRUE(turned);
        EXPECT_TRUE(sameBytes(*turned, paintedTurn(source, {300, 300}, world, target)));
        // Replacing what lies beneath, scaled or moved between pixels.
        for (const QRectF& placed : {QRectF(10.5, 3.25, 260.4, 190), QRectF(20.5, 30.5, 200, 180)})
            for (const bool smooth : {true, false}) {
                QImage device(300, 300, workingFormat);
                device.fill(Qt::transparent);
                ASSERT_TRUE(drewTransformedInto(device, source, QTransform(), placed, smooth));
                EXPECT_TRUE(sameBytes(device, paintedTurn(source, {300, 300}, QTransform(), placed, smooth, true)))
                    << placed.x() << (smooth ? " smoothly" : " unsmoothed");
            }
    }
}

// Draws the raster engine lays another way are left to the painter.
TEST(SmoothTurn, LeavesOtherDrawsToThePainter)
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
    EXPECT_FALSE(
        smoothlyTurnedBitmap(source.convertToFormat(QImage::Format_RGB32), {100, 100}, turnOf(1, 1, 30), target))
        << "a format without alpha";
    EXPECT_FALSE(smoothlyTurnedBitmap(source.convertToFormat(QImage::Format_ARGB32_Premultiplied), {100, 100},
                                      turnOf(1, 1, 30), target))
        << "premultiplied in another byte order, sampled another way";
    EXPECT_FALSE(smoothlyTurnedBitmap(source, {100, 100}, turnOf(1e-3, 1e-3, 30), target)) << "beyond fixed point";
    EXPECT_FALSE(smoothlyTurnedBitmap(noisyImage(1, 1, 3), {100, 100}, turnOf(1, 1, 0), target))
        << "a one-pixel source, filled as a colour";
    EXPECT_FALSE(turnedBitmapUnsmoothed(source, {100, 100}, turnOf(1, 1, 90), target))
        << "a quarter turn the engine copies";
}

// A source shrunk by nearly 16 steps its 16.16 positions past 2³¹ only in a
// row's last run of 2,048 pixels, or in the last rows: drawn by our own
// helpers within that reach, and left to the painter a few source pixels
// wider, a row at a time as well as whole.
TEST(SmoothTurn, LeavesADrawPastTheFixedPointReachInItsLastRunOrRowToThePainter)
{
    struct Case {
        const char* name;
        QSize source;
        QRectF target;
        bool drawn;
    };
    const Case cases[] = {
        {"across, within reach", {32700, 2}, {0, 0, 2060, 2}, true},
        {"across, past it in the last run", {32767, 2}, {0, 0, 2060, 2}, false},
        {"down, within reach", {2, 32700}, {0, 0, 2, 2060}, true},
        {"down, past it in the last rows", {2, 32790}, {0, 0, 2, 2060}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = noisyImage(c.source.width(), c.source.height(), 5);
        const QSize device = c.target.toAlignedRect().size() + QSize(8, 8);
        EXPECT_EQ(smoothlyTurnedBitmap(source, device, QTransform(), c.target).has_value(), c.drawn);
        EXPECT_EQ(
            TransformedRows::of(device, c.target.toAlignedRect(), source, QTransform(), c.target, true).has_value(),
            c.drawn);
    }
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
        {"upside down", {300, 300}, {300, 300}, 180, true},
        {"upside down, a layer larger than its canvas", {500, 300}, {250, 150}, 180, true},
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
