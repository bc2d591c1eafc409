#pragma once

#include "document/ImageEditorShapeContent.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

// What the editable SVG importer makes of a file it accepts: one editable
// shape, the drawing's size in pixels (the canvas size when the file is
// opened as a new document: the part of the shape its viewports show), the
// shape layer's frame on that drawing and the layer's opacity (the
// element's, which applies to fill and stroke drawn together). The frame may
// reach past the drawing where a viewport cuts the shape; a null frame is
// the whole drawing.
struct NiltEditableSVGImport {
    ImageEditorShapeContent content;
    QSizeF size;
    QRectF frame;
    double opacity = 1;
    // Where the shape paints, in the frame's coordinates, when that is less
    // than the frame: a path's frame holds its handles, which may reach past
    // its curves. The drawing's size comes from the paint.
    std::optional<QRectF> paint;

    [[nodiscard]] QRectF layerFrame() const { return frame.isNull() ? QRectF(QPointF(0, 0), size) : frame; }

    friend bool operator==(const NiltEditableSVGImport&, const NiltEditableSVGImport&) = default;
};

} // namespace nilt
