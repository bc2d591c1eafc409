#pragma once

#include "figma/NiltFigmaNodeImportPlan.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace nilt {

// Where the design lands: a Figma point p goes to offset + (p - origin) × scale.
struct NiltFigmaPlacement {
    QPointF boundsOrigin;
    QPointF offset;
    double scale = 1;

    [[nodiscard]] QPointF placed(QPointF point) const { return offset + (point - boundsOrigin) * scale; }
    [[nodiscard]] QRectF placed(const NiltFigmaPlanRect& rect) const
    {
        return {placed(QPointF(rect.x, rect.y)), QSizeF(rect.width * scale, rect.height * scale)};
    }
};

} // namespace nilt
