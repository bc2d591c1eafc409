// The registry's calls, each run by the one registry of the process.

#include "document/ImageEditorRetainedRegistry.h"

#include "document/ImageEditorRetainedRegistryState.h"

namespace nilt::ImageEditorRetainedRegistry {

// Hands each free function's arguments unchanged to the process's one Registry, where the maps,
// the mutex and the queued work live. No state is kept and no lock is taken at this level, so
// ordering between calls is the Registry's concern. That object is never destroyed, which lets a
// thread still freeing documents at exit call in.
std::shared_ptr<const Pixels> retainImage(const Slot& slot, const QImage& bitmap)
{
    return Registry::shared().retainImage(slot, bitmap);
}

std::shared_ptr<const Pixels> retainMask(const Slot& slot, const ImageEditorSelectionMask& mask)
{
    return Registry::shared().retainMask(slot, mask);
}

std::shared_ptr<const PixelTiles> tilesOf(const Pixels& pixels) { return Registry::shared().tilesOf(pixels); }

std::vector<std::shared_ptr<const Pixels>> retainedAs(const std::vector<const QImage*>& bitmaps)
{
    return Registry::shared().retainedAs(bitmaps);
}

void settleBeforeStep() { Registry::shared().settleBeforeStep(); }

void settleBeforeRestore() { Registry::shared().settleBeforeRestore(); }

void settleAfterRestore() { Registry::shared().settleAfterRestore(); }

void remember(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels, const std::weak_ptr<const void>& alive)
{
    Registry::shared().remember(bitmap, pixels, alive);
}

// Takes no `alive`, unlike `remember`: the naming ends once the history alone holds the bitmap's
// memory.
void rememberWrittenOver(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels)
{
    Registry::shared().rememberWrittenOver(bitmap, pixels);
}

void rememberMask(const SharedBytes& bytes, const std::shared_ptr<const Pixels>& pixels)
{
    Registry::shared().rememberMask(bytes, pixels);
}

// False leaves the tilings under way off the window's thread to land later.
void makeWrittenTilesNow() { Registry::shared().makeWrittenTilesNow(false); }

void makeTilesNow() { Registry::shared().makeWrittenTilesNow(true); }

void landMadeTiles() { Registry::shared().landMadeTiles(); }

// The registry's lock is a plain std::mutex, so `freeing` must not call back into anything here
// that takes it.
void letGoUnderLock(const std::function<void()>& freeing) { Registry::shared().letGo(freeing); }

std::int64_t heldBytes() { return Registry::shared().heldBytes(); }
// Asking makes no tiles: those a write still owes count only after makeWrittenTilesNow.
std::int64_t writtenTilesMade() { return Registry::shared().writtenTilesMade(); }
std::int64_t registrations() { return Registry::shared().registrations(); }
std::int64_t sweeps() { return Registry::shared().sweeps(); }

} // namespace nilt::ImageEditorRetainedRegistry
