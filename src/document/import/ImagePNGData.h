#pragma once

#include "platform/ImageCodecError.h"
#include "platform/PlatformImage.h"

#include <QByteArray>

#include <expected>
#include <functional>
#include <optional>

namespace nilt {

// The PNG bytes of an image's bitmap, at the bitmap's pixel size; nothing
// when the image has no bitmap or the encoder refuses it. Layer images,
// masks, project files and change tests all encode through this one
// function, so equal bitmaps give equal bytes.
std::optional<QByteArray> pngData(const PlatformImage& image);
// The same, ended with nothing as soon as `stops` says yes (it is asked row
// by row).
std::optional<QByteArray> pngData(const PlatformImage& image, const std::function<bool()>& stops);
// The same, with why the encoder refused the bitmap: a caller that tells a
// shortage of memory from an image that cannot be written.
std::expected<QByteArray, ImageCodecError> pngDataOrWhyNot(const QImage& bitmap, const std::function<bool()>& stops);

// How many encodes the calling thread has begun, to tell which work
// encodes on the window's thread.
qint64 pngEncodesOnThisThread();

} // namespace nilt
