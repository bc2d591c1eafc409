#pragma once

// Selections the tests of edits near a selection share.

#include "document/ImageEditorSelection.h"

#include <QSizeF>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace nilt::test {

inline ImageEditorSelection invertedSelection(ImageEditorSelection selection)
{
    selection.isInverted = true;
    return selection;
}

// A canvas-sized raster mask: a soft band along the diagonal x - y =
// `offset`, 255 on it and `falloff` less for every pixel off it, as far as
// `halfWidth` pixels.
inline ImageEditorSelection rasterBandSelection(QSizeF canvas, qint64 offset = 20, qint64 halfWidth = 12,
                                                int falloff = 20)
{
    ImageEditorSelectionMask mask{qint64(canvas.width()), qint64(canvas.height()), {}};
    std::vector<std::uint8_t> bytes(std::size_t(mask.width * mask.height), 0);
    for (qint64 y = 0; y < mask.height; ++y)
        for (qint64 x = 0; x < mask.width; ++x)
            if (const qint64 d = std::abs(x - y - offset); d < halfWidth)
                bytes[std::size_t(y * mask.width + x)] = std::uint8_t(255 - d * falloff);
    mask.alpha = std::move(bytes);
    return ImageEditorSelection::fromRasterMask(std::move(mask), QRectF(QPointF(0, 0), canvas));
}

} // namespace nilt::test
