#pragma once

// What the history's documents are made of, shared by the retained
// document and the registry that lets versions share tiles: not for use
// elsewhere.

#include "document/ImageEditorRetainedPixels.h"
#include "document/ImageEditorRetainedSlot.h"
#include "document/ImageEditorSelectionMask.h"
#include "platform/PixelTiles.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

namespace nilt {

// The registry every retained document goes through (one for the process).
namespace ImageEditorRetainedRegistry {

[[nodiscard]] std::shared_ptr<const Pixels> retainImage(const Slot& slot, const QImage& bitmap);
[[nodiscard]] std::shared_ptr<const Pixels> retainMask(const Slot& slot, const ImageEditorSelectionMask& mask);
// The tiles as they are now.
[[nodiscard]] std::shared_ptr<const PixelTiles> tilesOf(const Pixels& pixels);
// The retained pixels each bitmap of the live document is, if any, in
// their order: asked at once, under one lock.
[[nodiscard]] std::vector<std::shared_ptr<const Pixels>> retainedAs(const std::vector<const QImage*>& bitmaps);
// Tiles now what only the history holds, as each retention does first: a
// step whose layers are all shared registers nothing, yet settles.
void settleBeforeStep();
// The same before an undo or redo reads the history, with a turn's share of
// the compares and moves the turns after an edit make. A version whose
// bitmap other work still shared through those turns (a reading on a
// loaded host) stays whole until a turn after that work lets go: moved
// onto the bitmap made from it now, the step writes the live bitmap in
// place where the edit wrote, where it gave the old one back whole and the
// composite was made again over the whole canvas.
void settleBeforeRestore();
// A restore lets go of the bitmaps it replaces: the versions only the
// history holds then are tiled after this turn.
void settleAfterRestore();
// A bitmap made again from retained pixels names them from now on, and
// keeps them while it lives unwritten (`alive` tells while the memory of
// a bitmap made from tiles lives).
void remember(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels,
              const std::weak_ptr<const void>& alive);
// The same for a live bitmap written in place to be `pixels`.
void rememberWrittenOver(const QImage& bitmap, const std::shared_ptr<const Pixels>& pixels);
// The same for a mask's bytes.
void rememberMask(const SharedBytes& bytes, const std::shared_ptr<const Pixels>& pixels);

// Runs `freeing`, which lets go of retained documents (or documents whose
// bitmaps they may share), under the registry's lock, and then lets go of
// the versions of restored bitmaps and masks it left unheld: for the
// letting-go thread, so that what the history alone held goes there whole,
// none of it taken up (tiled or freed) by the window's thread meanwhile.
void letGoUnderLock(const std::function<void()>& freeing);

// What the history's memory figures read: the tiles still owed by writes in
// place made now, the bytes held, the tiles made for writes, the pixels
// handed to the registry, the sweeps of its entries of what was let go.
void makeWrittenTilesNow();
// The same, and the tiles of large versions being made off the window's
// thread landed, with what waited for them: as the turns after will leave
// the history.
void makeTilesNow();
// Lands the tiles of large versions made off the window's thread: what
// their making asks for once done.
void landMadeTiles();
[[nodiscard]] std::int64_t heldBytes();
[[nodiscard]] std::int64_t writtenTilesMade();
[[nodiscard]] std::int64_t registrations();
[[nodiscard]] std::int64_t sweeps();

} // namespace ImageEditorRetainedRegistry

} // namespace nilt
