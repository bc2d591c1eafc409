#pragma once

// Versions of large edits tiled on a thread of their own, kept by the
// registry (under its lock): not for use elsewhere.

#include "document/ImageEditorRetainedMoves.h"
#include "document/ImageEditorRetainedPixels.h"
#include "platform/PixelTiles.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace nilt::ImageEditorRetainedRegistry {

using Pixels = ImageEditorRetainedPixels;

// NOTE: tiling a version of a 4096 x 4096 layer that a large edit changed
// compares the changed part with the version before it and copies the
// tiles that differ into fresh memory, whose pages the system clears as
// they come: 10 to 40 ms of the window's turn that recorded the next step,
// or listed what a redo would make, for a fill of a quarter of the canvas
// or a filter over all of it. Until tiled the version is its whole bitmap, which only the
// history holds and nobody writes, so the tiles can be made elsewhere from
// it and the version before, and replace the whole bitmap once back on the
// window's thread; a write in place waits for the making, as it does for
// any reading of the history's tiles off the window's thread.
class Tilings {
public:
    // Tiles of this many bytes compared or more are made on the worker.
    static constexpr qsizetype madeAsideBytes = qsizetype(4) << 20;

    // Whether tiling `pixels` against `previous` compares enough to be made
    // on the worker.
    [[nodiscard]] static bool isLarge(const Pixels& pixels, const Pixels& previous);

    // What the registry lends its tilings: a hold that keeps the history's
    // writes in place waiting while it lives (taken on the window's thread,
    // so that no write can begin between a start and its reading), and
    // what lands made tiles on the window's thread, asked for by the worker.
    struct Hooks {
        std::function<std::shared_ptr<void>()> reading;
        std::function<void()> landLater;
    };
    explicit Tilings(Hooks hooks);
    ~Tilings();
    Tilings(const Tilings&) = delete;
    Tilings& operator=(const Tilings&) = delete;

    // Starts tiling the whole pixels `pixels` (its source `source`) against
    // `previous` on the worker.
    void start(const std::shared_ptr<const Pixels>& pixels, const std::shared_ptr<const Pixels>& previous,
               const PixelTiles::Source& source);
    [[nodiscard]] bool isTiling(const Pixels& pixels) const;
    [[nodiscard]] bool isEmpty() const { return jobs_.empty(); }

    // The tiles made so far (every one started, after waiting for the rest,
    // with `waitForAll`) take the place of the whole pixels they were made
    // from, where those pixels are still as they were, wait in `pending`
    // and would be tiled now; they leave `pending` and are tracked by
    // `viewers`, and a mask's whole bytes given up leave `byBuffer`.
    // The others are tiled again, if at all, by the registry's next settle.
    // What is let go of goes off the window's thread.
    //
    // NOTE: landed only in a turn of their own, or where the history is
    // measured, never within a settle that other work calls: a restore
    // lists what it will make from tiles and what it takes whole before it
    // lands, and a version tiled between the two would be made again on the
    // window's thread.
    void land(bool waitForAll, const Successors& successors, Viewers& viewers,
              std::vector<std::weak_ptr<const Pixels>>& pending,
              std::unordered_map<const void*, std::weak_ptr<const Pixels>>& byBuffer);

private:
    struct Job;
    Hooks hooks_;
    std::vector<std::shared_ptr<Job>> jobs_;
};

} // namespace nilt::ImageEditorRetainedRegistry
