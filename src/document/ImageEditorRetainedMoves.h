#pragma once

// Which retained versions point into which bitmap or mask bytes, and the
// bitmaps made from others that versions may move onto: kept by the
// registry (under its lock), not for use elsewhere.

#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedPixels.h"
#include "document/ImageEditorRetainedSweeps.h"
#include "platform/PixelTiles.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace nilt::ImageEditorRetainedRegistry {

using Pixels = ImageEditorRetainedPixels;

// By source (a bitmap's hold, a mask's bytes): the versions that may point
// into it.
class Viewers {
public:
    // The sources `pixels` point into know them from now on; pixels are
    // tracked again as their tiles change.
    void track(const std::shared_ptr<const Pixels>& pixels);
    // The same for `tiles`, about to be `pixels`'s.
    void track(const std::shared_ptr<const Pixels>& pixels, const PixelTiles& tiles);
    // A write about to change `owner`'s source: every version pointing into
    // it takes bytes of its own where `detaching` writes.
    void detachFrom(const void* owner, PixelTiles::Detaching& detaching);
    // The versions that may point into `owner`'s source, no longer known by
    // it: a write's tiles made on later turns are for them alone, not for
    // versions retained after the write. `detach` and `giveBack` finish it.
    [[nodiscard]] std::vector<std::weak_ptr<const Pixels>> take(const void* owner);
    static void detach(std::vector<std::weak_ptr<const Pixels>>& viewers, const void* owner,
                       PixelTiles::Detaching& detaching);
    void giveBack(const void* owner, std::vector<std::weak_ptr<const Pixels>> viewers);
    // Every version pointing into `from`'s source points into `to`'s
    // instead (a source of the same bytes outside `changed`), and gets
    // `from`'s bytes inside it, one copy for them all, so `from` may go.
    void move(const PixelTiles::Source& from, const PixelTiles::Source& to, std::span<const PixelTiles::Span> changed);
    // The same for the rows of tiles from `firstTileRow` to `endTileRow`
    // alone; `from` may go once every row has moved (`last`).
    void move(const PixelTiles::Source& from, const PixelTiles::Source& to, std::span<const PixelTiles::Span> changed,
              std::ptrdiff_t firstTileRow, std::ptrdiff_t endTileRow, bool last);
    // Drops what the history let go of.
    void prune();
    // The same for the sources from bucket `*bucket` on, within `*budget`
    // (see sweepSlice); true once past the last.
    bool pruneSlice(std::size_t* bucket, std::size_t* budget);

private:
    std::unordered_map<const void*, std::vector<std::weak_ptr<const Pixels>>> bySource_;
};

// NOTE: a mask's bytes are never written in place (a writer of shared
// bytes copies them), so a version nothing earlier shares tiles with (the
// first selection drawn, a channel as made) would stay whole with the
// history for good once a newer version of the same mask replaced it in the
// document: 16 MiB on a 4096 x 4096 canvas. When the newer version was made
// from it by an edit that noted where it wrote, every version pointing into
// the older bytes points into the newer ones instead outside what the edit
// wrote, and copies the rest, and the older bytes go: returned, for the
// registry to forget their address (null when nothing moved).
[[nodiscard]] const void* moveMaskOntoSuccessor(Viewers& viewers, const Pixels& older, const Pixels& newer);

// What the versions pointing into a bitmap when it was written in place
// need of their own (the tiles it wrote, as they were), made a band of rows
// of tiles at a time.
class WrittenTiles {
public:
    // `hold` is the history's handle on the bitmap, written as `blocks` say.
    WrittenTiles(std::shared_ptr<QImage> hold, std::span<const WrittenBlock> blocks);

    // Where the bitmap was written, in bytes.
    [[nodiscard]] const std::vector<PixelTiles::Span>& written() const { return written_; }
    [[nodiscard]] bool isDone() const { return nextRow_ >= byRow_.size(); }
    // The versions pointing into the bitmap now are those the tiles are
    // for; given back once they are made.
    void takeViewers(Viewers& viewers);
    void giveViewersBack(Viewers& viewers);
    // The next rows of tiles, up to about `budget` bytes of tiles, each
    // tile counted in `made`.
    void make(qsizetype budget, std::int64_t& made);

private:
    struct Block {
        QRect rect;
        QImage before;
        PixelTiles::Span span;
    };
    std::shared_ptr<QImage> hold_;
    std::vector<Block> blocks_;
    std::vector<PixelTiles::Span> written_;
    // The blocks by the rows of tiles they reach, so that a tile looks at
    // its own alone: a stroke over most of a layer writes thousands of
    // blocks into thousands of tiles.
    std::vector<std::vector<std::size_t>> byRow_;
    std::size_t nextRow_ = 0;
    std::vector<std::weak_ptr<const Pixels>> viewers_;
};

// Bitmaps made from others by writing known parts of them (unknown parts:
// found when the other is the history's alone).
class Successors {
public:
    void add(const std::shared_ptr<QImage>& from, const std::shared_ptr<QImage>& to,
             std::optional<std::vector<PixelTiles::Span>> changed);
    // A bitmap written in place at `written` differs there from what it was
    // made from, or what was made from it, too.
    void noteWritten(const std::shared_ptr<QImage>& hold, std::span<const PixelTiles::Span> written);
    // Bitmaps of a pair this small together (a few hundred microseconds to
    // compare) are compared at once.
    static constexpr qsizetype comparedAtOnce = qsizetype(4) << 20;
    // Up to this many bytes of tiles that get bytes of their own in a move
    // (a millisecond or two) are moved at once.
    static constexpr qsizetype movedAtOnce = qsizetype(4) << 20;

    // Moves the versions of every bitmap only the history holds onto the one
    // made from it; a successor that differs in most tiles is dropped. Where
    // the edit did not say what it changed, the two bitmaps are compared
    // first: a small pair at once, a larger one a band of rows at a time,
    // up to `compareBytes` bytes of the pairs' rows in all for this call
    // (none: a large pair waits). The versions of a pair with many tiles to
    // copy move a band of rows at a time too, within the same bytes.
    struct Waiting {
        // Some pair waits for a later turn's bytes.
        bool unfinished = false;
        // Some pair's old bitmap is shared outside the history still (a
        // reading off the window's thread): no turn moves it before that
        // holder lets go.
        bool held = false;
    };
    [[nodiscard]] Waiting moveReady(Viewers& viewers, qsizetype compareBytes);
    [[nodiscard]] bool isEmpty() const { return successors_.empty(); }
    // Whether the versions of a bitmap only the history holds wait for being
    // compared with `to`, the hold of the bitmap made from it, to move onto
    // it.
    [[nodiscard]] bool isBeingCompared(const void* to) const;
    // Whether the versions pointing into `from`, the hold of a bitmap, move
    // onto the bitmap made from it by an edit that noted many tiles, a band
    // of rows a turn, once only the history holds it.
    [[nodiscard]] bool movesLater(const void* from) const;

private:
    struct Successor {
        std::weak_ptr<QImage> from;
        std::weak_ptr<QImage> to;
        std::optional<std::vector<PixelTiles::Span>> changed;
        // An unknown change's compare so far: the rows of tiles looked at,
        // the tiles found to differ among them.
        std::ptrdiff_t comparedTileRows = 0;
        std::vector<PixelTiles::Span> differing;
        std::ptrdiff_t differingTiles = 0;
        bool atOnce = false;
        // Many tiles to give bytes of their own (found by a compare of a
        // large pair, or noted), the versions move a band of rows at a time:
        // the rows moved so far.
        bool inBands = false;
        std::ptrdiff_t movedTileRows = 0;
    };
    // Compares the next rows of `successor`'s bitmaps, up to `budget` bytes
    // of each; true once every row is, or once most tiles differ.
    static bool compareRows(Successor& successor, const QImage& from, const QImage& to, qsizetype& budget);
    // A change noted over many tiles moves in bands.
    static void weighNotedChange(Successor& successor, const QImage& from);
    std::vector<Successor> successors_;
};

} // namespace nilt::ImageEditorRetainedRegistry
