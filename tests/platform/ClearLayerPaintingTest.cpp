// Shapes laid over a picture through a clear layer give the pixels of the
// shape drawn straight over it, and the window's thread draws them alone
// with every thread of Qt's global pool held.
#include "support/GlobalPoolTasks.h"
#include "support/HeldThreadPool.h"

#include "platform/ClearLayerPainting.h"

#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>
#include <QTransform>
#include <gtest/gtest.h>

#include <functional>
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

} // namespace
} // namespace nilt
