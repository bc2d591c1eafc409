#pragma once

#include "components/NiltComponentThemeTokens.h"
#include "document/components/NiltComponentKind.h"

#include <QPixmap>
#include <QRectF>
#include <QSizeF>

#include <algorithm>

class QPainter;

namespace nilt {

// The library draws each kind as a small vector impression in the current
// tokens, not as the inserted template. A theme change restyles them all.

// The thumbnails' corner radius for a theme radius: 0.55 of it, within 2...10.
[[nodiscard]] inline double componentThumbnailCornerRadius(double themeRadius)
{
    return std::min(std::max(themeRadius * 0.55, 2.0), 10.0);
}

// The kind's impression filling `frame`.
void paintComponentThumbnail(QPainter& painter, const QRectF& frame, NiltComponentKind kind,
                             const NiltComponentThemeTokens& tokens);

// The drag image: the impression at `displaySize` under a dashed outline of
// the component's shape (capsule, circle or rounded rectangle).
void paintComponentDragPreview(QPainter& painter, const QRectF& frame, NiltComponentKind kind,
                               const NiltComponentThemeTokens& tokens);
[[nodiscard]] QPixmap componentDragPreviewPixmap(NiltComponentKind kind, const NiltComponentThemeTokens& tokens,
                                                 QSizeF displaySize, qreal devicePixelRatio = 1.0);

} // namespace nilt
