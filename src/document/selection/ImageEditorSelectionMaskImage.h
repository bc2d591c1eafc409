#pragma once

#include "document/ImageEditorSelection.h"
#include "platform/PlatformImage.h"

#include <QSizeF>

#include <optional>

// One of the image-processing helpers, kept with the selection because it
// reads one: the helpers in pixels/ sit below the document and know none of
// its records.
namespace nilt::ImageEditorImageProcessing {

// White (opaque, anti-aliased, non-zero winding) where the selection's
// outline is, transparent elsewhere; the reverse when it is inverted. The
// outline is in document coordinates (top left, y down), flipped by
// `flipHeight` into the drawing space. A raster mask is not drawn here.
std::optional<PlatformImage> selectionMaskImage(const ImageEditorSelection& selection, QSizeF canvasSize,
                                                double flipHeight);

} // namespace nilt::ImageEditorImageProcessing
