#pragma once

#include "input/ImageEditorCanvasCursorChoice.h"

#include <QCursor>
#include <QString>

#include <cstddef>

namespace nilt {

// The cursor images of the canvas: each drawn once per identity key and
// kept in one cache for the process. The cache is bounded: before a new
// image is stored into a full cache, the cache is emptied, so a brush whose
// size keeps changing cannot make it grow without end.
namespace ImageEditorCanvasCursor {

constexpr std::size_t cacheCapacity = 256;

// The cursor for a decision: a Qt shape for the system cursors, a cached
// image for the rest.
QCursor cursor(const ImageEditorCanvasCursorChoice& choice);

// The drawn image behind a choice and its hot spot (tests look at these).
struct Image {
    QPixmap pixmap;
    QPoint hotSpot;
};
Image drawImage(const ImageEditorCanvasCursorChoice& choice);

// The cache, for tests.
std::size_t cachedCursorCount();
bool isCached(const QString& identityKey);
void clearCache();

} // namespace ImageEditorCanvasCursor

} // namespace nilt
