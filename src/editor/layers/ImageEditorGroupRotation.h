#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"

#include <QPointF>

#include <optional>

namespace nilt {

// One rotation, worked out once and shared by the path rotation and the mask
// drawing. Positive angles turn clockwise on the y-down canvas.
struct ImageEditorGroupRotation {
    double angle = 0; // radians
    double pivotX = 0;
    double pivotY = 0;
    double cosine = 1;
    double sine = 0;

    [[nodiscard]] QPointF rotated(QPointF p) const;
};

// A group turned about a canvas pivot: the frame becomes the bounding box of
// the turned frame and, when the mask is linked, the raster mask is redrawn
// and the vector mask mapped through the turn. Turns within 0.01 degrees of
// a whole turn change nothing. Nothing for a non-finite angle or pivot, a
// layer that is no group, or a failed redraw.
[[nodiscard]] std::optional<ImageEditorLayer> rotatedGroup(const ImageEditorLayer& group, double degrees, double pivotX,
                                                           double pivotY);
[[nodiscard]] ImageEditorShapeContent rotatedPaths(const ImageEditorShapeContent& content,
                                                   const ImageEditorGroupRotation& rotation);

} // namespace nilt
