#include "ui/canvas/overlays/ImageEditorKeptGripPictures.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

struct KeptGripPicture {
    int kind = 0;
    std::uint64_t look = 0;
    QSizeF area;
    QTransform scale;
    QPointF fraction;
    QPainter::RenderHints hints;
    // An image, not a pixmap: it outlives the application at exit.
    QImage image;
};

// A box shows at most nine fractions of its grips' places (three columns,
// three rows), the knob and the pivot one each; a drag moves them on.
constexpr std::size_t keptGripPicturesAtMost = 24;

thread_local std::vector<KeptGripPicture> keptGripPictures;
thread_local std::int64_t keptGripPicturesDrawnCount = 0;

} // namespace

void drawThroughKeptGripPicture(QPainter& painter, int kind, std::uint64_t look, const QRectF& area,
                                const std::function<void(QPainter&)>& draw)
{
    const QTransform device = painter.deviceTransform();
    // Under a scaling of the painter's own the copy would not land on the
    // device's pixels; see-through or blended otherwise, the picture would be
    // weighed once where the fill and the rim were each.
    if (painter.worldTransform().type() > QTransform::TxTranslate || device.type() > QTransform::TxScale
        || !(device.m11() > 0) || !(device.m22() > 0) || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || area.isEmpty()
        || !std::isfinite(area.x()) || !std::isfinite(area.y())) {
        draw(painter);
        return;
    }
    const QPointF corner = device.map(area.topLeft());
    const QPoint origin(int(std::floor(corner.x())), int(std::floor(corner.y())));
    const QPointF fraction = corner - QPointF(origin);
    const QTransform scale = QTransform::fromScale(device.m11(), device.m22());
    const QPainter::RenderHints hints = painter.renderHints();
    const KeptGripPicture* kept = nullptr;
    const auto found = std::ranges::find_if(keptGripPictures, [&](const KeptGripPicture& picture) {
        return picture.kind == kind && picture.look == look && picture.area == area.size() && picture.scale == scale
               && picture.fraction == fraction && picture.hints == hints;
    });
    if (found != keptGripPictures.end()) {
        // The least lately used goes first, not the first made: a grip that
        // stays put while a drag makes pictures for the others would be
        // dropped though every frame copies it, and drawn again.
        std::rotate(found, found + 1, keptGripPictures.end());
        kept = &keptGripPictures.back();
    } else {
        if (keptGripPictures.size() >= keptGripPicturesAtMost)
            keptGripPictures.erase(keptGripPictures.begin());
        const QSize pixels(int(std::ceil(fraction.x() + area.width() * device.m11())) + 1,
                           int(std::ceil(fraction.y() + area.height() * device.m22())) + 1);
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter's own coordinates, moved by whole device pixels.
            QPainter picture(&image);
            picture.setRenderHints(hints);
            picture.setTransform(device * QTransform::fromTranslate(-origin.x(), -origin.y()));
            draw(picture);
        }
        ++keptGripPicturesDrawnCount;
        keptGripPictures.push_back({kind, look, area.size(), scale, fraction, hints, std::move(image)});
        kept = &keptGripPictures.back();
    }
    painter.save();
    // Device pixels one to one at `origin`: a copy, never a scaled draw.
    // What lies between the painter's coordinates and the device (the pixel
    // ratio, a widget's place in its window) is undone, not assumed.
    const QTransform beyondWorld = painter.worldTransform().inverted() * device;
    painter.setWorldTransform(QTransform::fromTranslate(origin.x(), origin.y()) * beyondWorld.inverted());
    painter.drawImage(QPointF(0, 0), kept->image);
    painter.restore();
}

std::int64_t keptGripPicturesDrawn() { return keptGripPicturesDrawnCount; }

} // namespace nilt
