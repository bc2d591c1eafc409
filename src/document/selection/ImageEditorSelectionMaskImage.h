#pragma once

#include "document/ImageEditorSelection.h"
#include "platform/PlatformImage.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

// One of the image-processing helpers, kept with the selection because it
// reads one: the helpers in pixels/ sit below the document and know none of
// its records.
class QPainter;

namespace nilt::ImageEditorImageProcessing {

// White (opaque, anti-aliased, non-zero winding) where the selection's
// outline is, transparent elsewhere; the reverse when it is inverted. The
// outline is in document coordinates (top left, y down), flipped by
// `flipHeight` into the drawing space. A raster mask is not drawn here.
std::optional<PlatformImage> selectionMaskImage(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                double flipHeight);

// Its drawing step, for a painter of the canvas in points (`rect` the
// canvas at the origin). A painter moved by whole pixels first draws the
// outline's pixels moved, so that a part of the canvas can be drawn alone;
// the white an inverted selection starts from is not always drawn so at a
// moved edge, and without `paintsBackground` is left to the caller.
void drawSelectionMask(QPainter& painter, const QRectF& rect, const ImageEditorSelection& selection, QSizeF canvasSize,
                       double flipHeight, bool paintsBackground = true);

} // namespace nilt::ImageEditorImageProcessing
