#include "ui/panels/brush-presets/ImageEditorBrushPresetThumbnail.h"

#include "platform/ClearLayerPainting.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

thread_local std::int64_t brushPresetThumbnailsDrawnCount = 0;

} // namespace

QImage brushPresetThumbnail(const ImageEditorBrushPreset& preset, double size, qreal devicePixelRatio)
{
    ++brushPresetThumbnailsDrawnCount;
    const int side = std::max(1, int(std::ceil(size * devicePixelRatio)));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Drawn on the window's thread as a sheet of presets opens: the
    // backdrop onto the clear image in Source, which gives the pixels of
    // SourceOver there and which Qt keeps on the thread, and the tip's
    // gradient through its cover, which Qt would split over its pool.
    QPainterPath backdrop;
    backdrop.addRoundedRect(QRectF(0, 0, size, size), 6, 6);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillPath(backdrop, QColor::fromRgbF(0, 0, 0, 0.26f));
    painter.end();

    const double width = 0.72 * size;
    const double height = std::max(preset.tipRoundness * 0.72 * size / 100, 6.0);
    QRadialGradient gradient(QPointF(0, 0), 0.38 * size);
    gradient.setColorAt(std::clamp(std::min(preset.hardness, 0.98), 0.0, 1.0), Qt::white);
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.12f));
    // y grows downwards here as on screen, so a positive angle turns the
    // tip clockwise, as it does on the canvas.
    QTransform turn;
    turn.translate(size / 2, size / 2);
    turn.rotate(preset.tipAngleDegrees);
    // Composed as a painter composes its world and the pixel ratio.
    const QTransform placement = turn * QTransform::fromScale(devicePixelRatio, devicePixelRatio);
    QPainterPath tip;
    tip.addEllipse(QRectF(-width / 2, -height / 2, width, height));
    fillOverThroughCover(image, placement, tip, gradient);
    return image;
}

std::int64_t brushPresetThumbnailsDrawn() { return brushPresetThumbnailsDrawnCount; }

} // namespace nilt
