#pragma once

#include <QImage>
#include <QSize>

namespace nilt {

// `image` smoothly scaled down to `size`, each pixel the average of the
// source pixels it covers (parts of pixels weighed by the part covered),
// made on the calling thread and the row helpers, which run at its
// priority. Qt's smooth scaling of a picture of more than 2^17 pixels splits
// into tasks on its global pool, whose threads run at the window's
// priority, and waits for them: a worker's scaling so took the processors
// from the window, and the window's own paints, which Qt splits over that
// pool too, waited behind it. The result is premultiplied, of `image`'s
// channel order. A size larger than `image` either way, or empty, is left
// to Qt's own scaling.
[[nodiscard]] QImage smoothScaledDownOffQtsPool(const QImage& image, QSize size);

} // namespace nilt
