#pragma once

#include "editor/pointer/ImageEditorSpacingGuide.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace nilt {

// Size and place of the distance label a spacing guide carries, from its
// text, its two ends in view points and the displayed canvas rect. The
// label sits beside the measured segment and never leaves the canvas while
// the canvas is large enough to hold it.
namespace ImageEditorSpacingGuideLabelLayout {

inline constexpr double height = 14;
inline constexpr double cornerRadius = 3;

// 6 points a character plus 8, at least 18.
QSizeF size(const QString& text);

// Right of a vertical guide's midpoint by 12, above a horizontal one's by 10.
QPointF preferredCenter(ImageEditorGuideOrientation orientation, QPointF start, QPointF end);

// The preferred centre held inside the canvas rect, or the rect's centre
// along an axis where the label does not fit.
QPointF center(const QString& text, ImageEditorGuideOrientation orientation, QPointF start, QPointF end,
               const QRectF& canvasRect);

// The label's box around its centre.
QRectF box(const QString& text, QPointF center);

} // namespace ImageEditorSpacingGuideLabelLayout

} // namespace nilt
