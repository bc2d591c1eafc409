#include "document/ImageEditorRetainedMemory.h"

#include "document/ImageEditorRetainedRegistry.h"
#include "platform/LettingGo.h"
#include "platform/PixelTiles.h"

namespace nilt {

// The figures count what was let go of as gone: they wait for the
// letting-go thread to have freed it.
std::int64_t retainedTileBytes()
{
    ImageEditorRetainedRegistry::makeTilesNow();
    LettingGo::drain();
    return PixelTiles::copiedTileBytes();
}

std::int64_t retainedBytes()
{
    LettingGo::drain();
    return ImageEditorRetainedRegistry::heldBytes();
}

std::int64_t retainedComparedTiles()
{
    ImageEditorRetainedRegistry::makeTilesNow();
    return PixelTiles::comparedTileCount();
}

std::int64_t retainedWrittenTiles() { return ImageEditorRetainedRegistry::writtenTilesMade(); }

std::int64_t retainedRegistrations() { return ImageEditorRetainedRegistry::registrations(); }

std::int64_t retainedSweeps() { return ImageEditorRetainedRegistry::sweeps(); }

} // namespace nilt
