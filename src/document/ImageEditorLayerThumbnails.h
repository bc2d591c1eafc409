#pragma once

#include "document/ImageEditorLayer.h"
#include "platform/PlatformImage.h"

#include <QSizeF>

#include <optional>

class QPainter;

namespace nilt {

// The small pictures of a layer row in the layers panel, and two drawing
// steps of the layer render. Sizes are in points.

// The layer's picture: pixel layers and fills show their content fitted in;
// every other kind shows a fixed placeholder of its kind, whatever the
// adjustment, filter, text or smart object it holds (a shape's placeholder
// reads the shape kind and fill colour). Always an image of `size`.
PlatformImage thumbnail(const ImageEditorLayer& layer, QSizeF size = QSizeF(44, 34));

// The raster mask with its feather and density, fitted in; nothing without
// a mask. A disabled mask still has one.
std::optional<PlatformImage> maskThumbnail(const ImageEditorLayer& layer, QSizeF size = QSizeF(24, 24));

// The vector mask drawn at the layer image's size, fitted in; nothing
// without a vector mask or when it draws nothing (fewer than three anchors).
std::optional<PlatformImage> vectorMaskThumbnail(const ImageEditorLayer& layer, QSizeF size = QSizeF(24, 24));

// Draws a text layer's text into a painter on a fresh bitmap of the layer
// image's size (top-left origin).
void drawTextContent(QPainter& painter, const ImageEditorTextContent& content, const ImageEditorLayer& layer);

// Draws `content` over the painter's bitmap of the content's size with the
// copy operation, then cuts it by `mask` (stretched over the same rect)
// with destination-in: the content survives only where the mask is opaque.
void drawMaskedByAlpha(QPainter& painter, const PlatformImage& content, const PlatformImage& mask);

} // namespace nilt
