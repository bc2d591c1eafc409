#pragma once

#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/PlatformImage.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace nilt {

// The drawing step of a layer with visible effects, run on a fresh bitmap of
// the grown canvas (`canvasSize`, the painter's top-left origin). It draws the
// enabled effects and the content, in their stacking order; the content goes
// into `contentRect` with source-over at the fill opacity (clamped to 0...1),
// which never scales the effects.
//
// The effect recipes themselves are not built yet: for now only the content
// is drawn, on the canvas the effects will need.
void drawEffects(QPainter& painter, const ImageEditorLayerStyle& style, std::optional<double> globalLightAngle,
                 QSizeF canvasSize, const PlatformImage& content, const QRectF& contentRect, double fillOpacity);

} // namespace nilt
