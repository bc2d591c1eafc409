#pragma once

#include "platform/PlatformImage.h"

#include <expected>

class QMimeData;

namespace nilt {

enum class ImageEditorPasteboardImageFailure {
    missing, // nothing on the pasteboard yields an image
    tooLarge, // an image is there, but beyond the image limits
    outOfMemory, // an image is there, but there was no memory to read it
};

// Whether the pasteboard offers an image in a form the editor reads: an
// image object, PNG, TIFF or JPEG data, or a PNG or JPEG file. Looks at the
// offered types only and decodes nothing, so a menu may ask on every
// update.
[[nodiscard]] bool pasteboardOffersImage(const QMimeData* mimeData);

// The pasteboard's image, tried in this order: PNG, TIFF and JPEG data, an
// image object, PNG and JPEG files. Every route reads the pixel size from
// the image's header and refuses an image beyond the limits before any
// pixel is decoded. The result is a working bitmap, one pixel per point.
[[nodiscard]] std::expected<PlatformImage, ImageEditorPasteboardImageFailure>
pasteboardImage(const QMimeData* mimeData);

// The image as an 8-bit sRGB premultiplied bitmap of the same pixel size.
[[nodiscard]] PlatformImage sRGBBitmapCopy(const PlatformImage& image);

} // namespace nilt
