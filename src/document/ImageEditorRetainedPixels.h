#pragma once

// The pixels of one field of a retained document: shared by the registry
// and what it keeps, not for use elsewhere.

#include "platform/PixelTiles.h"

#include <QColorSpace>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {

// One retained bitmap or mask: its bytes as tiles, and what it takes to
// make the bitmap or buffer again.
//
// NOTE: pixels are retained whole, as the very bitmap or buffer, and turned
// into tiles shared with `previous` only once the history is the last to
// hold them, or once the bitmap is to be written in place. Until then
// copying tiles would free nothing (the live document or a caller still has
// the bitmap), and handing back the very bitmap keeps a restored document
// equal to one that still holds it. Tiles that point into a bitmap written
// in place get their bytes before the write when it ends. The three mutable
// fields change only under the registry's lock.
struct ImageEditorRetainedPixels {
    mutable std::shared_ptr<const PixelTiles> tiles;
    mutable std::weak_ptr<const ImageEditorRetainedPixels> previous;
    // Where it may differ from `previous` (never an empty list).
    mutable std::optional<std::vector<PixelTiles::Span>> changed;
    bool isImage = true;
    // Bitmaps.
    QImage::Format format = QImage::Format_Invalid;
    int width = 0;
    int height = 0;
    QList<QRgb> colorTable;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    qreal devicePixelRatio = 1;
    QPoint offset;
    QColorSpace colorSpace;
    std::vector<std::pair<QString, QString>> texts;
    // Mask bytes.
    std::size_t byteCount = 0;
};

} // namespace nilt
