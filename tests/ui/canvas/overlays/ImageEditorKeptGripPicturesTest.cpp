// The pictures kept of the boxes' grips, as a drag redraws them frame by
// frame.
#include "ui/canvas/overlays/ImageEditorKeptGripPictures.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// A grip that stays put while another moves is copied in every frame and
// stays kept however many pictures the moving one makes past the bound; the
// moving one is drawn once a frame, at each new fraction of a pixel.
TEST(KeptGripPictures, AGripCopiedEveryFrameOutlastsThePicturesOfOneThatMoves)
{
    QImage canvas(200, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const auto grip = [&](QPointF corner) {
        const QRectF area(corner, QSizeF(9, 9));
        drawThroughKeptGripPicture(painter, 7, 0x6b657074, area, [area](QPainter& on) {
            on.setPen(QPen(Qt::black, 1));
            on.setBrush(Qt::white);
            on.drawEllipse(area.adjusted(0.5, 0.5, -0.5, -0.5));
        });
    };
    for (int frame = 0; frame < 60; ++frame) {
        const std::int64_t drawn = keptGripPicturesDrawn();
        grip({10.25, 10.25});
        grip({50 + frame / 64.0, 10});
        if (frame > 0) {
            ASSERT_EQ(keptGripPicturesDrawn() - drawn, 1) << "frame " << frame;
        }
    }
}

} // namespace
} // namespace nilt
