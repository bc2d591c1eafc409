#pragma once

namespace nilt::ImageEditorRetainedRegistry {

// While one lives, the history's tiles are being read on a thread other
// than the window's (bitmaps made ahead of a restore): a write in place,
// which changes the bytes of a bitmap tiles point into, waits until every
// one has ended. Only the window's thread starts such reading, and it
// writes in place too, so none starts while a write is under way.
class TilesBeingRead {
public:
    TilesBeingRead();
    ~TilesBeingRead();
    TilesBeingRead(const TilesBeingRead&) = delete;
    TilesBeingRead& operator=(const TilesBeingRead&) = delete;
};

// Returns once no TilesBeingRead lives.
void waitUntilNoTilesAreRead();

} // namespace nilt::ImageEditorRetainedRegistry
