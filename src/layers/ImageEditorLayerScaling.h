#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"

#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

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

// The layers of the current document that have a target frame, finished for
// those frames: raster content follows its frame by itself; a group's linked
// masks are mapped from `fromBounds` to `toBounds`, an unlinked mask stays
// where it is on the canvas, and a post-filter cutout mask is resized in
// proportion. Computed from `sourceLayers` (the layers before the transform
// began), so a long drag never resamples an already resampled mask. All or
// nothing: nothing when any layer fails.
[[nodiscard]] std::optional<std::map<QUuid, ImageEditorLayer>>
layersWithFrames(const ImageEditorViewModel& viewModel, const std::map<QUuid, QRectF>& targetFrames,
                 const std::vector<ImageEditorLayer>& sourceLayers, const QRectF& fromBounds, const QRectF& toBounds);

// A group turned about a canvas pivot: the frame becomes the bounding box of
// the turned frame and, when the mask is linked, the raster mask is redrawn
// and the vector mask mapped through the turn. Nothing for a non-finite
// angle or pivot, a layer that is no group, or a failed redraw.
[[nodiscard]] std::optional<ImageEditorLayer> rotatedGroup(const ImageEditorLayer& group, double degrees, double pivotX,
                                                           double pivotY);
[[nodiscard]] ImageEditorShapeContent rotatedPaths(const ImageEditorShapeContent& content,
                                                   const ImageEditorGroupRotation& rotation);

// Scales the selected layers by `factor` about the centre of their bounds as
// one undo step. A factor that is not finite and positive, or that would
// make a side or a pixel count beyond the document limits, is refused with
// "operationFailed" before anything is drawn.
bool scaleSelectedLayers(ImageEditorViewModel& viewModel, double factor);

} // namespace nilt
