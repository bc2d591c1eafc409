// Shapes laid over a picture through a clear layer give the pixels of the
// shape drawn straight over it, and the window's thread draws them alone
// with every thread of Qt's global pool held.
#include "support/AddressSpaceCap.h"
#include "support/GlobalPoolTasks.h"
#include "support/HeldThreadPool.h"

#include "platform/ClearLayerPainting.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QThreadPool>
#include <QTransform>
#include <gtest/gtest.h>

#include <QRegion>
#include <QSemaphore>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nilt {
namespace {

// Colours and alphas that vary from pixel to pixel, so a wrong blend shows.
QImage variedBackground(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x % 256, y % 256, (x * 7 + y) % 256, (x + 3 * y) % 256)));
    return image;
}

TEST(ClearLayerPainting, LaysShapesOverWithThePixelsOfAStraightDrawAndWithoutQtsGlobalPool)
{
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), 170, 120);
    QPainterPath disc;
    disc.addEllipse(QPointF(10, -20), 90, 90);
    QPen dashed(QColor::fromRgbF(0, 0.5f, 1, 0.8f), 3, Qt::DashLine);
    struct Case {
        const char* name;
        std::function<void(QPainter&)> draw;
    };
    const std::vector<Case> cases = {
        {"dark halo of a large ring", [&](QPainter& p) { p.strokePath(ring, QPen(QColor(0, 0, 0, 224), 3.5)); }},
        {"light line of a large ring", [&](QPainter& p) { p.strokePath(ring, QPen(QColor(255, 255, 255, 245), 1.4)); }},
        {"translucent disc", [&](QPainter& p) { p.fillPath(disc, QColor(200, 30, 90, 150)); }},
        {"opaque disc", [&](QPainter& p) { p.fillPath(disc, QColor(20, 130, 90)); }},
        {"dashed ring", [&](QPainter& p) { p.strokePath(ring, dashed); }},
    };
    const QTransform transform = QTransform::fromTranslate(200.25, 150.5).rotate(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage expected = variedBackground(QSize(400, 300));
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(transform);
            c.draw(painter);
        }
        QImage target = variedBackground(QSize(400, 300));
        QImage layer;
        test::HeldThreadPool held(*QThreadPool::globalInstance());
        ASSERT_TRUE(held.holdsEveryThread());
        const int before = test::globalPoolTasksFromMainThread();
        EXPECT_TRUE(held.endsHereWhileHeld([&] { drawOverThroughClearLayer(target, layer, transform, c.draw); }, 5000))
            << "the draw waited for Qt's global pool";
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
        EXPECT_TRUE(target == expected);
    }
}

// A radial gradient, turned and translucent or opaque, filled through its
// cover over a picture of varied colours lands on the pixels of its
// straight fill, which Qt splits over its pool in any composition, but for
// a level or two in a few pixels where Qt's colour steps from a run's start
// fall otherwise.
TEST(ClearLayerPainting, FillsAGradientThroughItsCoverWithThePixelsOfAStraightFillAndWithoutQtsGlobalPool)
{
    QPainterPath blob;
    blob.addEllipse(QPointF(0, 0), 150, 70);
    blob.addRect(QRectF(-40.5, -100.25, 60, 200));
    for (const int farAlpha : {0, 255})
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::to_string(farAlpha) + " at " + std::to_string(ratio));
            QRadialGradient gradient(QPointF(10, 5), 140);
            gradient.setColorAt(0, QColor(250, 240, 20, 255));
            gradient.setColorAt(0.6, QColor(20, 90, 200, farAlpha == 0 ? 120 : 255));
            gradient.setColorAt(1, QColor(0, 0, 0, farAlpha));
            QTransform transform = QTransform::fromTranslate(200.25, 150.5).rotate(-28);
            transform *= QTransform::fromScale(ratio, ratio);
            QImage expected = variedBackground((QSizeF(400, 300) * ratio).toSize());
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setTransform(transform);
                painter.fillPath(blob, gradient);
            }
            QImage target = variedBackground(expected.size());
            const int before = test::globalPoolTasksFromMainThread();
            fillOverThroughCover(target, transform, blob, gradient);
            EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
            int apart = 0;
            int largest = 0;
            for (int y = 0; y < target.height(); ++y)
                for (int x = 0; x < target.width(); ++x) {
                    const QRgb a = target.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    apart += a != b;
                    for (const int d :
                         {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)})
                        largest = std::max(largest, std::abs(d));
                }
            EXPECT_LE(largest, 2);
            EXPECT_LE(apart, target.width() * target.height() / 2000);
        }
}

// Outlines, paths and discs of the window's overlays drawn through clear
// bands land on the pixels one straight draw gives them, at whole and
// fractional pixel ratios, flipped, under a clip of several runs a row and
// faded by the painter's opacity, where the straight draw hands Qt's pool
// pieces. A thin pen's turns alone differ, by a few levels.
TEST(ClearLayerPainting, DrawsThroughClearBandsWithThePixelsOfAStraightDrawAndWithoutQtsGlobalPool)
{
    const QSize size(520, 400);
    const auto dashed = [](const QColor& color, double width, double on, double off) {
        QPen pen(color, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setDashPattern({on / width, off / width});
        return pen;
    };
    QPainterPath curve(QPointF(20.3, 380.6));
    curve.cubicTo(QPointF(100, -40), QPointF(420, 520), QPointF(500.5, 30.25));
    QPainterPath contours;
    for (int i = 0; i < 3; ++i) {
        contours.moveTo(40.5 + i * 150, 30.5);
        for (int step = 1; step <= 40; ++step)
            contours.lineTo(40.5 + i * 150 + (step % 2) * 9.3, 30.5 + step * 8.7);
    }
    const QRectF box(12.5, 9.5, 480.3, 371.2);
    const auto stroked = [](const QPainterPath& path, const QPen& pen) {
        return std::function<void(QPainter&)>([&path, pen](QPainter& p) { p.strokePath(path, pen); });
    };
    const auto filled = [](const QPainterPath& path, const QColor& color) {
        return std::function<void(QPainter&)>([&path, color](QPainter& p) { p.fillPath(path, color); });
    };
    const auto filledThrough = [](const QPainterPath& path, const QColor& color) {
        return std::function<void(QPainter&)>(
            [&path, color](QPainter& p) { fillOverThroughClearBands(p, path, color); });
    };
    // A fill's whole pixels are found apart from its edges: a disc, a
    // rounded box and a star whose middle the even-odd rule leaves out.
    QPainterPath roundDisc;
    roundDisc.addEllipse(QRectF(60.3, 20.7, 380.2, 360.4));
    QPainterPath roundedBox;
    roundedBox.addRoundedRect(QRectF(15.5, 12.25, 490.3, 370.6), 9, 9);
    QPainterPath star;
    star.setFillRule(Qt::OddEvenFill);
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        const QPointF point(260.4 + 190 * std::cos(angle), 200.6 + 190 * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    const auto strokedThrough = [](const QPainterPath& path, const QPen& pen) {
        return std::function<void(QPainter&)>([&path, pen](QPainter& p) { strokeOverThroughClearBands(p, path, pen); });
    };
    struct Case {
        const char* name;
        std::function<void(QPainter&)> straight;
        std::function<void(QPainter&)> throughBands;
        int tolerance = 0; // levels, at a thin pen's turns
        bool flips = true; // a stroke's dashes under a flip are Qt's own, drawn straight
        bool straightSplits = true;
        double opacity = 1; // the painter's, as a faded grip's
    };
    const auto through = [](std::vector<QRectF> areas, std::function<void(QPainter&)> draw) {
        return Case{"", draw, [areas, draw](QPainter& p) { drawOverThroughClearBands(p, areas, draw); }};
    };
    const auto named = [](const char* name, Case c, int tolerance = 0) {
        c.name = name;
        c.tolerance = tolerance;
        return c;
    };
    const auto faded = [](Case c) {
        c.opacity = 0.45;
        return c;
    };
    const auto outline = [&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.setPen(dashed(QColor(0, 200, 230, 240), 1.8, 4, 4));
        p.drawRect(box);
    };
    const auto disc = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 90, 150));
        p.drawEllipse(QRectF(100.2, 60.7, 300, 300));
    };
    const auto halfInside = [](QPainter& p) {
        QPainterPath circle;
        circle.addEllipse(QRectF(150.4, 100.6, 97, 97));
        p.setClipPath(circle, Qt::IntersectClip);
        p.fillRect(QRectF(150.4, 100.6, 48.5, 97), QColor(30, 160, 70));
    };
    const std::vector<Case> cases = {
        named("dashed outline", through(outlineAreas(box, 3), outline)),
        named("translucent disc", through({QRectF(99, 59, 303, 303)}, disc)),
        [&] {
            // Qt keeps a fill under a clip path on the thread at any size.
            Case c = named("half a ring's inside", through({QRectF(150, 100, 98, 98)}, halfInside));
            c.straightSplits = false;
            return c;
        }(),
        {"dashed curve", stroked(curve, dashed(QColor(255, 255, 255, 224), 2, 6, 4)),
         strokedThrough(curve, dashed(QColor(255, 255, 255, 224), 2, 6, 4)), 0, false},
        {"dashed contours", stroked(contours, dashed(QColor(255, 255, 255, 240), 2, 5, 4)),
         strokedThrough(contours, dashed(QColor(255, 255, 255, 240), 2, 5, 4)), 0, false},
        {"solid curve", stroked(curve, QPen(QColor(20, 20, 20, 150), 2.4, Qt::SolidLine, Qt::FlatCap)),
         strokedThrough(curve, QPen(QColor(20, 20, 20, 150), 2.4, Qt::SolidLine, Qt::FlatCap))},
        {"thin contours", stroked(contours, QPen(QColor(230, 230, 230, 230), 1)),
         strokedThrough(contours, QPen(QColor(230, 230, 230, 230), 1)), 12},
        faded(named("faded translucent disc", through({QRectF(99, 59, 303, 303)}, disc))),
        faded({"faded solid curve", stroked(curve, QPen(QColor(20, 20, 20, 150), 2.4, Qt::SolidLine, Qt::FlatCap)),
               strokedThrough(curve, QPen(QColor(20, 20, 20, 150), 2.4, Qt::SolidLine, Qt::FlatCap))}),
        {"filled disc", filled(roundDisc, QColor(200, 30, 90, 150)),
         filledThrough(roundDisc, QColor(200, 30, 90, 150))},
        {"filled rounded box", filled(roundedBox, QColor(40, 90, 200, 20)),
         filledThrough(roundedBox, QColor(40, 90, 200, 20))},
        {"filled star", filled(star, QColor(250, 200, 20, 230)), filledThrough(star, QColor(250, 200, 20, 230))},
        faded({"faded filled disc", filled(roundDisc, QColor(200, 30, 90, 150)),
               filledThrough(roundDisc, QColor(200, 30, 90, 150))}),
        faded({"faded dashed curve", stroked(curve, dashed(QColor(255, 255, 255, 224), 2, 6, 4)),
               strokedThrough(curve, dashed(QColor(255, 255, 255, 224), 2, 6, 4)), 0, false}),
    };
    struct Look {
        qreal ratio;
        bool flipped;
        bool clipped; // by a region of three runs a row, as a widget's children cut its own
    };
    for (const Case& c : cases)
        for (const Look look : {Look{1, false, false}, Look{1.25, false, false}, Look{2, false, false},
                                Look{1, true, false}, Look{1, false, true}, Look{2, false, true}}) {
            if (look.flipped && !c.flips)
                continue;
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(look.ratio) + (look.flipped ? " flipped" : "")
                         + (look.clipped ? " clipped" : ""));
            const auto canvas = [&] {
                QImage image = variedBackground((QSizeF(size) * look.ratio).toSize());
                image.setDevicePixelRatio(look.ratio);
                return image;
            };
            const auto place = [&](QPainter& painter) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setOpacity(c.opacity);
                if (look.clipped)
                    painter.setClipRegion(QRegion(0, 0, 520, 400) - QRegion(90, 0, 30, 400) - QRegion(330, 0, 40, 400));
                if (look.flipped) {
                    painter.translate(0, size.height());
                    painter.scale(1, -1);
                }
            };
            QImage expected = canvas();
            const int beforeStraight = test::globalPoolTasksFromMainThread();
            {
                QPainter painter(&expected);
                place(painter);
                c.straight(painter);
            }
            if (look.ratio == 2 && c.straightSplits) {
                EXPECT_GT(test::globalPoolTasksFromMainThread() - beforeStraight, 0);
            }
            QImage banded = canvas();
            test::HeldThreadPool held(*QThreadPool::globalInstance());
            ASSERT_TRUE(held.holdsEveryThread());
            const int before = test::globalPoolTasksFromMainThread();
            EXPECT_TRUE(held.endsHereWhileHeld(
                [&] {
                    QPainter painter(&banded);
                    place(painter);
                    c.throughBands(painter);
                },
                5000))
                << "the draw waited for Qt's global pool";
            EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
            if (c.tolerance == 0) {
                EXPECT_TRUE(banded == expected);
                continue;
            }
            int largest = 0;
            for (int y = 0; y < banded.height(); ++y)
                for (int x = 0; x < banded.width(); ++x) {
                    const QRgb a = banded.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    for (const int d :
                         {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)})
                        largest = std::max(largest, std::abs(d));
                }
            EXPECT_LE(largest, c.tolerance);
        }
}

// Each way of drawing through clear pieces, on a target of its own, or the
// same drawn straight.
struct ShortOfMemoryDraws {
    QPainterPath disc;
    QPainterPath curve;
    QPen pen{QColor(20, 180, 90, 230), 3};
    QColor fill{200, 40, 90, 200};

    ShortOfMemoryDraws()
    {
        disc.addEllipse(QRectF(30.3, 12.7, 7900.4, 270.2));
        curve.moveTo(10.5, 280.25);
        curve.cubicTo(QPointF(2000, -200), QPointF(6000, 500), QPointF(7990.5, 20.5));
    }

    static std::vector<QImage> targets()
    {
        std::vector<QImage> made;
        for (int i = 0; i < 4; ++i) {
            made.emplace_back(8000, 300, QImage::Format_ARGB32_Premultiplied);
            made.back().fill(QColor(90, 90, 200));
        }
        return made;
    }

    void draw(std::vector<QImage>& targets, bool through) const
    {
        const auto painted = [&](QImage& target, const std::function<void(QPainter&)>& draw) {
            QPainter painter(&target);
            painter.setRenderHint(QPainter::Antialiasing);
            draw(painter);
        };
        const auto fillDisc = [this](QPainter& p) { p.fillPath(disc, fill); };
        painted(targets[0], [&](QPainter& p) {
            if (through)
                drawOverThroughClearBands(p, disc.boundingRect().adjusted(-2, -2, 2, 2), fillDisc);
            else
                fillDisc(p);
        });
        painted(targets[1], [&](QPainter& p) {
            if (through)
                strokeOverThroughClearBands(p, curve, pen);
            else
                p.strokePath(curve, pen);
        });
        painted(targets[2], [&](QPainter& p) {
            if (through)
                fillOverThroughClearBands(p, disc, fill);
            else
                fillDisc(p);
        });
        if (through) {
            QImage layer;
            drawOverThroughClearLayer(targets[3], layer, QTransform(), fillDisc);
        } else {
            painted(targets[3], fillDisc);
        }
    }
};

void drawWithTooLittleMemoryForABand()
{
    // A draw left waiting on a pool thread that could not be made fails
    // rather than holds the run.
    alarm(60);
    // Every thread of Qt's pool made now, each with memory of its own to
    // take from, while stacks and arenas can still be had: a thread the pool
    // set out to make under the cap could not be, and a fill split over it
    // waited for ever, or a thread first asking for memory there found none
    // and Qt's fill ended the program.
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.setExpiryTimeout(-1);
    const int threads = pool.maxThreadCount();
    QSemaphore started;
    QSemaphore open;
    QSemaphore done;
    for (int i = 0; i < threads; ++i)
        pool.start([&] {
            std::free(std::malloc(1 << 16));
            started.release();
            open.acquire();
            done.release();
        });
    started.acquire(threads);
    open.release(threads);
    done.acquire(threads);
    const ShortOfMemoryDraws draws;
    // Drawn straight first, for the pixels to compare with.
    std::vector<QImage> expected = ShortOfMemoryDraws::targets();
    draws.draw(expected, false);
    std::vector<QImage> got = ShortOfMemoryDraws::targets();
    // Room for a painter's small needs, none for a band of 8,000 columns
    // (4 MB) or a layer of a target's size (9.6 MB): what memory is left
    // under the cap, mapped already or not, is taken, and 1.5 MB of it in
    // pieces of at most 1 MB given back.
    if (!test::capAddressSpace(3 << 20))
        std::_Exit(3);
    std::vector<std::pair<void*, std::size_t>> taken;
    for (std::size_t size = 1 << 20; size >= 4096; size /= 2)
        while (void* block = std::malloc(size))
            taken.emplace_back(block, size);
    std::size_t givenBack = 0;
    for (std::size_t i = 0; i < taken.size() && givenBack < (3 << 19); ++i) {
        std::free(taken[i].first);
        givenBack += taken[i].second;
    }
    // Or the draws would show nothing.
    if (!QImage(8000, 128, QImage::Format_ARGB32_Premultiplied).isNull())
        std::_Exit(4);
    draws.draw(got, true);
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (got[i] != expected[i])
            std::_Exit(10 + int(i));
    std::_Exit(0);
}

// Where memory is refused for a band or a layer, the shape is drawn
// straight, with the pixels it has drawn through them, rather than read
// from a band that is not there.
TEST(ClearLayerPainting, WithNoMemoryForABandOrALayerTheShapeIsDrawnStraight)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawWithTooLittleMemoryForABand(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
