#include "document/ImageEditorRetainedMemory.h"

#include "document/ImageEditorRetainedRegistry.h"
#include "platform/PixelTiles.h"

namespace nilt {

std::int64_t retainedTileBytes()
{
    ImageEditorRetainedRegistry::makeWrittenTilesNow();
    return PixelTiles::copiedTileBytes();
}

std::int64_t retainedBytes() { return ImageEditorRetainedRegistry::heldBytes(); }

std::int64_t retainedComparedTiles()
{
    ImageEditorRetainedRegistry::makeWrittenTilesNow();
    return PixelTiles::comparedTileCount();
}

std::int64_t retainedWrittenTiles() { return ImageEditorRetainedRegistry::writtenTilesMade(); }

std::int64_t retainedRegistrations() { return ImageEditorRetainedRegistry::registrations(); }

} // namespace nilt
