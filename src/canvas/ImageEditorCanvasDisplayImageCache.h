#pragma once

#include <QImage>

#include <vector>

namespace nilt {

// The document image in the screen's pixel format, with copies halved in
// size for drawing it small, made once per image (keyed by its cache key)
// rather than per frame. Only the sizes actually drawn are converted for
// the screen. Main thread only.
class ImageEditorCanvasDisplayImageCache {
public:
    // `source` halved `level` times (level 0 is full size) and converted for
    // the screen; a level past the smallest one gives the smallest. A null
    // image gives a null image. The reference stays valid until the next call.
    const QImage& image(const QImage& source, int level);

    void clear();

    // 2 × 2 pixel averages of a premultiplied 32-bit image, in its own
    // format (the average is taken byte by byte, so channel order does not
    // matter); other formats are converted to premultiplied ARGB32 first.
    // An odd last row or column is averaged with itself. Sides round up.
    [[nodiscard]] static QImage halved(const QImage& image);

private:
    qint64 key_ = 0;
    std::vector<QImage> reduced_; // in the source's format; [0] is the source, not kept
    std::vector<QImage> display_; // screen copies of the levels drawn so far
};

} // namespace nilt
