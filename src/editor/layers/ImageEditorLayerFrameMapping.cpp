#include "editor/layers/ImageEditorLayerFrameMapping.h"

#include <algorithm>
#include <cmath>

namespace nilt {

QRectF fitOrFillRect(bool fill, const QRectF& bounds, const QRectF& target)
{
    const double sx = target.width() / bounds.width();
    const double sy = target.height() / bounds.height();
    const double scale = fill ? std::max(sx, sy) : std::min(sx, sy);
    if (!std::isfinite(scale))
        return target;
    const double w = std::max(bounds.width() * scale, 1.0);
    const double h = std::max(bounds.height() * scale, 1.0);
    return QRectF(target.center().x() - w / 2, target.center().y() - h / 2, w, h);
}

} // namespace nilt
