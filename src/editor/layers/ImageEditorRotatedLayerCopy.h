#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>

namespace nilt {

// Whether a bitmap of width x height (rounded, each side at least 1) may be
// made: finite, positive and within the image limits. Checked in doubles
// before anything is converted or allocated.
[[nodiscard]] bool isValidLayerPixelSize(double width, double height);

// A copy of the layer turned by `degrees` about a canvas pivot (clockwise on
// screen for a positive angle): the image, the cutout and linked masks are
// resampled at the layer's pixel density and the frame moves and grows to
// the turned bounds; an unlinked mask stays where it is on the canvas. A
// shape's content turns with its pixels, as it is redrawn from it.
// Nothing when an input is not finite, the layer has no area, a size is
// beyond the limits, or a redraw fails.
[[nodiscard]] std::optional<ImageEditorLayer> rotatedPixelLayer(const ImageEditorLayer& layer, double degrees,
                                                                QPointF pivot);
// How many layers rotatedPixelLayer has turned, in every thread.
[[nodiscard]] std::int64_t rotatedPixelLayersMade();
// The frame rotatedPixelLayer gives the layer, found without turning a pixel.
[[nodiscard]] std::optional<QRectF> rotatedPixelLayerFrame(const ImageEditorLayer& layer, double degrees,
                                                           QPointF pivot);

// The vector mask's points (in the image's pixel space) carried through the
// same turn: from the source image size into the working size, turned about
// its centre, and placed in the turned image.
[[nodiscard]] ImageEditorShapeContent rotatedVectorMask(const ImageEditorShapeContent& mask, QSizeF sourceSize,
                                                        QSizeF workingSize, QSizeF rotatedSize, double cosine,
                                                        double sine);

// A shape layer's content carried through the same turn. A rectangle or an
// ellipse has no points to turn, so it becomes the closed path of its
// outline first (the stroke's line when the stroke shows, else the fill's
// edge), which keeps its pixels when redrawn in the larger turned bitmap.
[[nodiscard]] ImageEditorShapeContent rotatedShapeContent(const ImageEditorShapeContent& content, QSizeF sourceSize,
                                                          QSizeF workingSize, QSizeF rotatedSize, double cosine,
                                                          double sine);

} // namespace nilt
