#pragma once

#include <QImage>
#include <QRect>

#include <span>

namespace nilt {

// What a writer that changes a layer's bitmap in place tells the history,
// apart from the widely included retained document: the history holds the
// bitmaps it retained whole until they are written.

// Tells the history that `changed` is the bitmap that had the cache key
// `basisKey` with only `rects` (pixels) written in place since, so retaining
// it compares those parts alone.
void noteBitmapChangedOnlyIn(const QImage& changed, qint64 basisKey, std::span<const QRect> rects);

// Lets the history stop sharing `bitmap`, so that its holder may write it in
// place. `bitmap` must be the holder's only handle (the document's moved
// into it). When nothing but the history shares it besides, the retained
// copy that is the bitmap itself takes tiles of its own, copying those that
// differ from the version retained before it (every tile when there is
// none); when something else does (a later version's tiles pointing into
// it among them), nothing is copied, since the write will detach it anyway.
// `bitmap` stays a handle to the same pixels.
void releaseBitmapForWriting(QImage& bitmap);

} // namespace nilt
