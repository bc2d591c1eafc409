#pragma once

// What the history's documents are made of, shared by the retained
// document and the registry that lets versions share tiles: not for use
// elsewhere.

#include "document/ImageEditorSelectionMask.h"
#include "platform/PixelTiles.h"

#include <QColorSpace>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QUuid>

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

// The registry every retained document goes through (one for the process).
namespace ImageEditorRetainedRegistry {

using Pixels = ImageEditorRetainedPixels;

enum class Field : std::uint8_t {
    layerImage,
    layerMask,
    cutoutMask,
    imageFillSource,
    smartFilterMask,
    channel,
    selection,
    savedSelection,
};

// Which field of which layer (or channel) a bitmap belongs to: where to find
// the version to share tiles with.
struct Slot {
    QUuid owner;
    QUuid part;
    Field field;

    friend bool operator<(const Slot& a, const Slot& b)
    {
        if (a.field != b.field)
            return a.field < b.field;
        if (a.owner != b.owner)
            return a.owner < b.owner;
        return a.part < b.part;
    }
};

// Bitmaps below this are kept as they are: a tile table would cost more
// than it could ever share.
constexpr qsizetype smallBitmapBytes = 64 * 1024;

[[nodiscard]] std::shared_ptr<const Pixels> retainImage(const Slot& slot, const QImage& bitmap);
[[nodiscard]] std::shared_ptr<const Pixels> retainMask(const Slot& slot, const ImageEditorSelectionMask& mask);
// The tiles as they are now.
[[nodiscard]] std::shared_ptr<const PixelTiles> tilesOf(const Pixels& pixels);
// The retained pixels a bitmap of the live document is, if any.
[[nodiscard]] std::shared_ptr<const Pixels> retainedAs(const QImage& bitmap);
// A restore lets go of the bitmaps it replaces: the versions only the
// history holds then are tiled after this turn.
void settleAfterRestore();
// A bitmap made again from retained pixels names them from now on, and
// keeps them while it lives unwritten (`alive` tells while the memory of
// a bitmap made from tiles lives).
void remember(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels, const std::weak_ptr<const void>& alive);
// The same for a live bitmap written in place to be `pixels`.
void rememberWrittenOver(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels);
// The same for a mask's bytes.
void rememberMask(const SharedBytes& bytes, const std::shared_ptr<const Pixels>& pixels);

} // namespace ImageEditorRetainedRegistry

} // namespace nilt
