// The threads reading the history's tiles apart from the window's.

#include "document/ImageEditorRetainedTileReaders.h"

#include <condition_variable>
#include <mutex>

namespace nilt::ImageEditorRetainedRegistry {
namespace {

struct TileReaders {
    std::mutex lock;
    std::condition_variable gone;
    int count = 0;
};

TileReaders& tileReaders()
{
    // Never destroyed: a worker may end its reading while statics go away.
    static auto& readers = *new TileReaders;
    return readers;
}

} // namespace

TilesBeingRead::TilesBeingRead()
{
    TileReaders& readers = tileReaders();
    const std::lock_guard held(readers.lock);
    ++readers.count;
}

TilesBeingRead::~TilesBeingRead()
{
    TileReaders& readers = tileReaders();
    {
        const std::lock_guard held(readers.lock);
        --readers.count;
    }
    readers.gone.notify_all();
}

void waitUntilNoTilesAreRead()
{
    TileReaders& readers = tileReaders();
    std::unique_lock held(readers.lock);
    readers.gone.wait(held, [&] { return readers.count == 0; });
}

} // namespace nilt::ImageEditorRetainedRegistry
