#include "render/styles/ImageEditorLayerEffectRendering.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nilt {

void drawEffects(QPainter& painter, const ImageEditorLayerStyle&, std::optional<double>, QSizeF,
                 const PlatformImage& content, const QRectF& contentRect, double fillOpacity)
{
    if (!content.hasBitmap())
        return;
    const double f = std::isnan(fillOpacity) ? 1.0 : std::clamp(fillOpacity, 0.0, 1.0);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(f);
    if (painter.transform().mapRect(contentRect).size() != QSizeF(content.bitmap.size()))
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(contentRect, content.bitmap, QRectF(content.bitmap.rect()));
    painter.restore();
}

} // namespace nilt
