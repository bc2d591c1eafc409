#pragma once

// The retained document's making of bitmaps and masks again from the pixels
// the history keeps, and its writing of a live bitmap in place to be them:
// for the retained document alone.

#include "document/ImageEditorRetainedRegistry.h"
#include "document/ImageEditorSelectionMask.h"

#include <QImage>
#include <QRect>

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
// A bitmap or mask made again from retained pixels, which name it from now on.
[[nodiscard]] QImage restoredImage(const std::shared_ptr<const Pixels>& pixels);
void restoreMaskFrom(const std::shared_ptr<const Pixels>& pixels, ImageEditorSelectionMask& mask);
// `bitmap`, which nothing but the history shares, written in place to be
// `pixels` where its bytes differ from theirs, the pixels written added to
// `written`; false, with nothing written, when the history holds the bitmap
// with something else or the two do not fit. The history's versions
// pointing into the bitmap keep the bytes it had. `bitmapAs`, the retained
// pixels the bitmap is (when known), spares the look at the tiles the two
// share.
[[nodiscard]] bool writeInPlace(QImage& bitmap, const Pixels& pixels, std::vector<QRect>& written,
                                const Pixels* bitmapAs = nullptr);

} // namespace nilt::ImageEditorRetainedLayerPixels
