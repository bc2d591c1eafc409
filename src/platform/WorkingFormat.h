#pragma once

#include <QImage>

namespace nilt {

// The pixel format of every working image: RGBA8888_Premultiplied, top row
// first. On its own so that the alpha conversions can name it without
// depending on the image value type that is built on them.
inline constexpr QImage::Format workingFormat = QImage::Format_RGBA8888_Premultiplied;

} // namespace nilt
