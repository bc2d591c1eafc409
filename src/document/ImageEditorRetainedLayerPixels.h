#pragma once

// The retained document's making of bitmaps and masks again from the pixels
// the history keeps, and its writing of a live bitmap in place to be them:
// for the retained document alone.

#include "document/ImageEditorRetainedRegistry.h"
#include "document/ImageEditorSelectionMask.h"

#include <QImage>
#include <QRect>

#include <limits>
#include <memory>
#include <vector>

namespace nilt::ImageEditorRetainedLayerPixels {

using ImageEditorRetainedRegistry::Pixels;

// Whether `bitmap` carries the settings `pixels` were retained with.
[[nodiscard]] bool hasSettingsOf(const QImage& bitmap, const Pixels& pixels);
// The very bitmap `pixels` are kept as, when they are kept whole; null otherwise.
[[nodiscard]] QImage wholeImageOf(const Pixels& pixels);
// The bytes of a mask's pixels.
[[nodiscard]] SharedBytes bytesOf(const Pixels& pixels);
// A bitmap or mask made again from retained pixels, which name it from now
// on: `madeAhead` when given (bitmapMadeFrom's, with its `alive`).
[[nodiscard]] QImage restoredImage(const std::shared_ptr<const Pixels>& pixels, QImage madeAhead = {},
                                   const std::weak_ptr<const void>& madeAheadAlive = {});
// The bitmap of `pixels` made again, on any thread, as restoredImage makes
// it but not named yet; `alive` as freshBitmap sets it.
[[nodiscard]] QImage bitmapMadeFrom(const Pixels& pixels, std::weak_ptr<const void>& alive);
// The mask of `pixels` made again into `mask`: `madeAhead` when given
// (their bytes, made on another thread by bytesOf).
void restoreMaskFrom(const std::shared_ptr<const Pixels>& pixels, ImageEditorSelectionMask& mask,
                     SharedBytes madeAhead = {});
// `bitmap`, which nothing but the history shares, written in place to be
// `pixels` where its bytes differ from theirs, the pixels written added to
// `written`; false, with nothing written, when the history holds the bitmap
// with something else or the two do not fit. The history's versions
// pointing into the bitmap keep the bytes it had. `bitmapAs`, the retained
// pixels the bitmap is (when known), spares the look at the tiles the two
// share.
[[nodiscard]] bool writeInPlace(QImage& bitmap, const Pixels& pixels, std::vector<QRect>& written,
                                const Pixels* bitmapAs = nullptr);
// Whether writeInPlace could write `bitmap` to be `pixels`, as far as a
// few tiles spread over it tell: it fits them, no more than half of those
// tiles differ, and the part of the bitmap they stand for comes to no more
// than `writtenBytesUpTo`. A guess that reads a few tiles, for choosing
// ahead of a restore what it will make; writeInPlace itself decides.
[[nodiscard]] bool mayWriteInPlace(const QImage& bitmap, const Pixels& pixels,
                                   qsizetype writtenBytesUpTo = std::numeric_limits<qsizetype>::max());

} // namespace nilt::ImageEditorRetainedLayerPixels
