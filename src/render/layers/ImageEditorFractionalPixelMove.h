#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "pixels/ImageEditorPixelMoveCoverageBounds.h"

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <span>

// Keeping masks where they were on the canvas when a layer gets a new frame
// or a new image. The layer's image follows its frame; an unlinked raster
// mask and the vector mask must not.
namespace nilt::ImageEditorFractionalPixelMove {

// Where the source layer's frame lies inside a target bitmap that covers the
// edited copy's frame.
struct Placement {
    QSizeF sourceSize; // the point size of the source layer's image
    QRectF targetRect; // the source frame in target units, top-left origin
    QRectF drawRect; // the same rect in the target's bottom-left drawing space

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

// Offsets within this of whole numbers move whole pixels instead of going
// through compositeShifted.
inline constexpr double integerOffsetTolerance = 1e-9;

// Adds the covered source pixels, moved by a fractional (dx, dy) with
// bilinear taps, over the destination (premultiplied RGBA rows of `width`
// pixels; one coverage byte a pixel). Only the destination rectangle of the
// shifted coverage is visited. Inconsistent sizes, a non-finite offset or no
// coverage leave the destination as it was; taking the pixels away from
// their old place is the caller's step.
void compositeShifted(std::span<const uchar> source, std::span<const uchar> coverage, int width, int height,
                      const std::optional<ImageEditorPixelMoveCoverageBounds>& sourceBounds,
                      std::span<uchar> destination, double dx, double dy);

} // namespace nilt::ImageEditorFractionalPixelMove
