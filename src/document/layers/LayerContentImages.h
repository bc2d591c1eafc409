#pragma once

#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QSizeF>

namespace nilt {

// New layer images of a size filled with one colour. They never fail: when
// no bitmap can be made (a side not above 0, or too large), the result is
// an image of that size without a bitmap.
PlatformImage makeFilledImage(const RGBAColor& color, QSizeF size);
PlatformImage makeWhiteImage(QSizeF size);
PlatformImage makeClearImage(QSizeF size);

} // namespace nilt
