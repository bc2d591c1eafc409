#pragma once

#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMask.h"
#include "platform/PlatformImage.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The coverage image every selection edit of pixels works through: canvas
// sized, premultiplied white at the selection's coverage, blurred by the
// feather; and the part of it under a canvas rectangle mapped onto a
// layer's own pixel grid.
namespace nilt {

// A raster mask redrawn at the canvas size (inverted when the selection
// is), otherwise the outline filled; blurred when `feather` is above 0 (the
// sharp image when the blur fails). Nothing when nothing can be drawn.
std::optional<PlatformImage> featheredMaskImage(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                double feather);

// The feathered coverage under `rect` (canvas units) stretched over an
// image of `outputSize`. With `pixelExact` the coverage is sampled without
// interpolation so that mask pixels land on layer pixels; otherwise it is
// scaled smoothly. Nothing for a size or rectangle without area.
std::optional<PlatformImage> maskRegionImage(const ImageEditorSelection& selection, bool pixelExact, const QRectF& rect,
                                             QSizeF outputSize, QSizeF canvasSize, double feather);

// The unfeathered coverage under `rect` as mask bytes at the output's pixel
// size. Nothing for unusable sizes or a rectangle that is not finite or has
// no area.
std::optional<ImageEditorSelectionMask> unfeatheredRegionMask(const ImageEditorSelection& selection, const QRectF& rect,
                                                              QSizeF outputSize, QSizeF canvasSize);

// Whether a layer of `frame` and `imageSize` has one pixel on each canvas
// pixel, both grids in whole units, on a canvas of whole units: what
// working on a box of the layer as a box of the canvas needs.
[[nodiscard]] bool hasCanvasPixelGrid(const QRectF& frame, QSizeF imageSize, QSizeF canvasSize);

// The coverage of a layer where it can be above 0: `box` in the layer's
// pixels, `mask` the bytes inside it (box-sized); 0 everywhere else.
struct ImageEditorBoxedCoverage {
    QRect box;
    ImageEditorSelectionMask mask;
};

// The alpha maskRegionImage (not pixel exact) gives a layer of `frame` and
// `imageSize`, drawn and blurred only near the selection, so that it costs
// what the selection reaches: the very same bytes. An empty box when
// nothing of the layer is covered. Nothing when the layer's pixels are not
// the canvas's own (a scaled layer, a frame or canvas off whole units, a
// raster mask of another resolution) or a bitmap cannot be made; the whole
// image is then the way.
std::optional<ImageEditorBoxedCoverage> boxedLayerCoverage(const ImageEditorSelection& selection, const QRectF& frame,
                                                           QSizeF imageSize, QSizeF canvasSize, double feather);

} // namespace nilt
