#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

// Keeping masks where they were on the canvas when a layer gets a new frame
// or a new image. The layer's image follows its frame; an unlinked raster
// mask and the vector mask must not.
namespace nilt::ImageEditorFractionalPixelMove {

// Where the source layer's frame lies inside a target bitmap that covers the
// edited copy's frame.
struct Placement {
    QSizeF sourceSize;   // the point size of the source layer's image
    QRectF targetRect;   // the source frame in target units, top-left origin
    QRectF drawRect;     // the same rect in the target's bottom-left drawing space

    friend bool operator==(const Placement&, const Placement&) = default;
};

// Rewrites the copy's raster and vector masks so they cover the canvas area
// they covered on the source layer. Nothing to do (true) for a group or a
// linked mask. False when the geometry or a mask redraw fails; the copy is
// then unchanged.
bool apply(const ImageEditorLayer& source, ImageEditorLayer& copy);

// Nothing when the source image or the copy's frame has no area, or the
// geometry is not finite.
std::optional<Placement> placement(const ImageEditorLayer& source, const ImageEditorLayer& copy, QSizeF targetSize);

// Every point of the vector mask (plain points, anchors and their controls)
// carried from the source image's space into the placement's target rect.
ImageEditorShapeContent mappedVectorMask(const ImageEditorShapeContent& mask, const Placement& placement);

} // namespace nilt::ImageEditorFractionalPixelMove
