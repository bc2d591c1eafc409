#pragma once

#include <QImage>
#include <QRect>

#include <optional>

namespace nilt {

// The smallest pixel rectangle holding every pixel whose alpha is above 0;
// nothing for a null or wholly transparent image. Reads the alpha bytes row
// by row in place (premultiplied or straight RGBA8888, ARGB32 and their
// premultiplied forms); other formats are converted once.
[[nodiscard]] std::optional<QRect> visiblePixelBounds(const QImage& image);

} // namespace nilt
