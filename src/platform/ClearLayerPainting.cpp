#include "platform/ClearLayerPainting.h"

#include <QPainter>
#include <QTransform>

#include <cstring>

namespace nilt {
namespace {

// Qt's own rounding of a premultiplied pixel's channels times a / 255.
inline QRgb byteMultiplied(QRgb x, uint a)
{
    quint64 t = ((quint64(x) << 24) | x) & 0x00ff00ff00ff00ffULL;
    t *= a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return QRgb(t | (t >> 24));
}

} // namespace

void layOverInPlace(QImage& target, const QImage& source)
{
    Q_ASSERT(target.size() == source.size() && target.depth() == 32 && source.depth() == 32);
    for (int y = 0; y < target.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            const QRgb s = from[x];
            if (s == 0)
                continue;
            const uint alpha = qAlpha(s);
            to[x] = alpha == 255 ? s : s + byteMultiplied(to[x], 255 - alpha);
        }
    }
}

void drawOverThroughClearLayer(QImage& target, QImage& layer, const QTransform& transform,
                               const std::function<void(QPainter&)>& draw)
{
    if (layer.size() != target.size() || layer.format() != target.format())
        layer = QImage(target.size(), target.format());
    // Cleared by hand: a fill through a painter would be one more large call.
    for (int y = 0; y < layer.height(); ++y)
        std::memset(layer.scanLine(y), 0, std::size_t(layer.bytesPerLine()));
    layer.setDevicePixelRatio(target.devicePixelRatio());
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setTransform(transform);
        draw(painter);
    }
    layOverInPlace(target, layer);
}

} // namespace nilt
