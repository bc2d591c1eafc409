#pragma once

#include "document/ImageEditorMarqueeShape.h"
#include "document/ImageEditorTool.h"

#include <QColor>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace nilt {

// The tools' glyphs as the rail and the options bar show them. The marquee
// is drawn from the current shape (a dashed outline with the menu's small
// triangle); every other tool's glyph is its symbol from the icon table.

// The marquee glyph in a 30 × 30 area scaled to `rect`.
void paintMarqueeToolSymbol(QPainter& painter, const QRectF& rect, ImageEditorMarqueeShape shape);
// The tool's glyph centred in `rect` (the 30 × 30 glyph area of a tile).
void paintToolGlyph(QPainter& painter, const QRectF& rect, ImageEditorTool tool, ImageEditorMarqueeShape shape,
                    const QColor& color, qreal devicePixelRatio);
// The glyph as a pixmap of `points` × `points`, white.
[[nodiscard]] QPixmap toolGlyphPixmap(ImageEditorTool tool, ImageEditorMarqueeShape shape, int points,
                                      qreal devicePixelRatio);

} // namespace nilt
