#pragma once

#include "document/figma/NiltFigmaImageFillMetadata.h"
#include "document/figma/NiltFigmaPlanTransform.h"
#include "platform/PlatformImage.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// Drawing of Figma image fills: how the scale modes ("FILL", "FIT", "CROP",
// "TILE", "STRETCH") place a source image inside a node's rectangle.
namespace nilt::NiltFigmaNodeMaterializer {

// Paints the fill into `rect` (the painter's top-left space). STRETCH and
// CROP map the image through the image transform (or stretch it when there
// is none); TILE repeats it at its pixel size times the import scale and
// scaling factor, aligned on the bottom-left corner; FIT and FILL (also any
// other or no mode) scale it to fit or cover, centred and clipped. Except
// for STRETCH and CROP the image is first turned by whole quarter turns of
// `rotation` (degrees, rounded half away from zero).
void drawImageFill(QPainter& painter, const std::optional<QString>& scaleMode, const PlatformImage& image,
                   const std::optional<NiltFigmaPlanTransform>& imageTransform, std::optional<double> rotation,
                   const QRectF& rect, double sourcePixelWidth, double sourcePixelHeight, double importScale,
                   std::optional<double> scalingFactor);

// The fill drawn over a new image of width × height, the metadata giving the
// mode, transform, rotation, scaling factor, source pixel size (the image's
// size when absent) and import scale; its filters are not applied here. A
// clear image of the size when no bitmap can be made.
[[nodiscard]] PlatformImage renderImageFill(const PlatformImage& source, const NiltFigmaImageFillMetadata& fill,
                                            double width, double height);

// The stand-in picture of an image whose asset is missing: a grey
// checkerboard of 12-point cells (the lighter grey where column + row is
// odd), an orange frame and both diagonals.
void drawImagePlaceholder(QPainter& painter, const QRectF& rect);
// That picture over a new image of `size` (points), drawn in bands of rows
// Qt's raster engine keeps on the drawing thread: its frame and diagonals,
// drawn whole over a tall image, would hand their rows to Qt's pool. A
// clear image of the size when no bitmap can be made.
[[nodiscard]] PlatformImage imagePlaceholderPicture(QSizeF size);

// A new image of the masks' size, visible only where both masks are.
[[nodiscard]] PlatformImage intersectMasks(const PlatformImage& existing, const PlatformImage& added);

} // namespace nilt::NiltFigmaNodeMaterializer
