#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace nilt {

// An immutable raster of bytes (rows of `rowBytes`) held as tiles that other
// rasters may share. It is what the history keeps in place of a bitmap: a
// version built against the one before it copies only the tiles whose bytes
// differ and points at the earlier tiles for the rest, so a step of a small
// edit costs the tiles it touched.
//
// NOTE: tiles are 256 bytes by 64 rows (64 × 64 RGBA pixels, 256 × 64 grey
// ones). Measured on a 4096² RGBA layer, twenty 50 × 25 edits at random
// places keep 720 KiB with 64² tiles against 1.7 MiB with 128², for the
// same time to compare a version (about 20 ms when every tile is looked at,
// 0.1 ms when the edit says where it wrote) and to make the bitmap again.
// A version's tile table stays small because unchanged rows of tiles are
// shared whole.
//
// A raster built without an earlier version, or one that differs from it
// in most tiles, points into its source instead of copying it: the source
// is kept alive through `owner` and is never written again (an implicitly
// shared bitmap or buffer that its writers detach from), unless the writer
// first lets every raster pointing into it take bytes of their own for the
// tiles it writes (`detached`). That is what keeps an image that has not
// changed since it was opened free, and a version of a layer that is still
// being painted little more than the tiles painted since.
//
// Rasters are read on any thread, but not while a source they point into
// is being written (the history writes and reads on one thread); the
// process-wide count of copied tile bytes is what the history's memory
// follows.
class PixelTiles {
    struct Tile {
        std::shared_ptr<const void> owner;
        const std::uint8_t* data = nullptr;
        std::ptrdiff_t stride = 0;
        bool copied = false; // its own bytes, not a source's
    };
    using TileRow = std::vector<Tile>;

public:
    static constexpr std::ptrdiff_t tileRowBytes = 256;
    static constexpr std::ptrdiff_t tileRows = 64;

    struct Source {
        const std::uint8_t* data = nullptr;
        std::ptrdiff_t stride = 0; // bytes from one row to the next
        std::ptrdiff_t rowBytes = 0; // bytes of each row that count
        std::ptrdiff_t rows = 0;
        std::shared_ptr<const void> owner; // keeps `data` alive when tiles point into it
    };

    // Where a source may differ from the version before it: bytes of a row,
    // rows, ends excluded.
    struct Span {
        std::ptrdiff_t left = 0;
        std::ptrdiff_t top = 0;
        std::ptrdiff_t right = 0;
        std::ptrdiff_t bottom = 0;
    };

    // What becomes of the tiles that differ from `previous`.
    enum class Differing : std::uint8_t {
        copiedUnlessMost, // copied, unless most do: then the raster points into the source
        pointedInto, // pointed into, however few (the source must have an owner)
    };

    // The source's bytes, sharing every tile of `previous` (of the same shape)
    // whose bytes are equal. With `changed` (not empty), the tiles outside
    // all of its spans are taken as equal without being compared. Nothing
    // for an empty source.
    [[nodiscard]] static std::shared_ptr<const PixelTiles> make(const Source& source, const PixelTiles* previous,
                                                                std::span<const Span> changed = {},
                                                                Differing differing = Differing::copiedUnlessMost);

    // The tiles where two sources of the same shape differ, one span each
    // (neighbours in a row of tiles joined); nothing when more than
    // `atMost` differ.
    [[nodiscard]] static std::optional<std::vector<Span>> differingTiles(const Source& a, const Source& b,
                                                                         std::ptrdiff_t atMost);

    // How many tiles of a raster of `rowBytes` by `rows` some span reaches.
    [[nodiscard]] static std::ptrdiff_t tilesReached(std::ptrdiff_t rowBytes, std::ptrdiff_t rows,
                                                     std::span<const Span> spans);

    // A write about to change the bytes of `owner`'s source within `written`
    // spans, seen by every raster that points into it: the tiles such a
    // raster has there get bytes of their own, which `fill` writes (as they
    // were before the write, for the tile at `column`, `row`), once for all
    // the rasters detached with it; rows of tiles they shared stay shared.
    // With `movedTo` (a source equal to `owner`'s outside `written`), the
    // rasters point into it instead of `owner`'s everywhere else, so that
    // `owner`'s source may go.
    class Detaching {
    public:
        using Fill =
            std::function<void(std::ptrdiff_t column, std::ptrdiff_t row, std::uint8_t* into, std::ptrdiff_t stride)>;
        Detaching(const void* owner, std::ptrdiff_t rowBytes, std::ptrdiff_t rows, std::span<const Span> written,
                  Fill fill);
        Detaching(const void* owner, std::ptrdiff_t rowBytes, std::ptrdiff_t rows, std::span<const Span> written,
                  Fill fill, Source movedTo);

        // The rows of tiles it concerns, the others left as they are: a
        // move onto another source made a band at a time.
        std::ptrdiff_t firstTileRow = 0;
        std::ptrdiff_t endTileRow = PTRDIFF_MAX;

    private:
        friend class PixelTiles;
        const void* owner_;
        std::ptrdiff_t rowBytes_;
        std::ptrdiff_t rows_;
        std::vector<char> written_; // by tile, row after row
        Fill fill_;
        Source movedTo_;
        std::unordered_map<std::ptrdiff_t, Tile> tiles_;
        std::unordered_map<const TileRow*, std::shared_ptr<const TileRow>> tileRows_;
    };
    // This raster with bytes of its own where `detaching` writes into the
    // source it points into (and pointing into the source it moves to
    // elsewhere); nothing when it points there nowhere.
    [[nodiscard]] std::shared_ptr<const PixelTiles> detached(Detaching& detaching) const;
    // Whether some tile points into the source `owner` keeps.
    [[nodiscard]] bool pointsInto(const void* owner) const;

    [[nodiscard]] std::ptrdiff_t rowBytes() const { return rowBytes_; }
    [[nodiscard]] std::ptrdiff_t rows() const { return rows_; }
    [[nodiscard]] bool hasShapeOf(const Source& source) const
    {
        return source.rowBytes == rowBytes_ && source.rows == rows_;
    }

    // Writes every row into `into`, `stride` bytes apart.
    void copyTo(std::uint8_t* into, std::ptrdiff_t stride) const;
    // Writes the bytes of `part` that lie in the raster into `into`, a
    // buffer of `part`'s shape with rows `stride` bytes apart, each at its
    // place there (the rest untouched): a small region of a large raster
    // costs the tiles it crosses.
    void copyPartTo(const Span& part, std::uint8_t* into, std::ptrdiff_t stride) const;
    // What writing the raster into `into` (a buffer of its shape, rows
    // `stride` apart) must write: the tiles whose bytes differ from that
    // buffer's at their place, one span per run of them in a row of tiles
    // (a tile pointing into the buffer there is equal without a look).
    // Nothing when more than `atMost` differ, or when some tile points into
    // the buffer elsewhere than its place, as written in turn it could be
    // read after being written. With `holdingInto` (a raster of the same
    // shape holding the buffer's bytes as they are), a tile that is one of
    // its own at the same place is equal without a look too.
    [[nodiscard]] std::optional<std::vector<Span>> tilesDifferingAt(const std::uint8_t* into, std::ptrdiff_t stride,
                                                                    std::ptrdiff_t atMost,
                                                                    const PixelTiles* holdingInto = nullptr) const;
    // The owner of a source the raster is, untouched, when it is one; the
    // caller may hand out that source instead of a copy.
    [[nodiscard]] const std::shared_ptr<const void>& wholeSource() const { return whole_.owner; }
    // Every source some tile points into (a whole source once), for counting
    // what the raster keeps alive beyond its own tiles.
    template <typename Fn>
    void forEachSource(Fn&& visit) const
    {
        for (const std::shared_ptr<const void>& source : sources_)
            visit(source);
    }

    // Bytes of tiles copied out of sources and still held, in the process.
    [[nodiscard]] static std::int64_t copiedTileBytes();
    // Tiles compared with an earlier version's, in the process since it
    // started: what building versions has cost in reading.
    [[nodiscard]] static std::int64_t comparedTileCount();
    // Bytes of a source compared with another's (or an earlier version's)
    // on the calling thread since it started.
    [[nodiscard]] static std::int64_t comparedBytesOnThisThread();

private:
    [[nodiscard]] Tile tile(std::ptrdiff_t column, std::ptrdiff_t row) const;
    [[nodiscard]] std::ptrdiff_t columns() const { return (rowBytes_ + tileRowBytes - 1) / tileRowBytes; }
    [[nodiscard]] std::ptrdiff_t tileRowCount() const { return (rows_ + tileRows - 1) / tileRows; }

    [[nodiscard]] static std::shared_ptr<PixelTiles> makeTiles(const Source& source, const PixelTiles* previous,
                                                               std::span<const Span> changed, Differing differing);
    void collectSources();

    std::ptrdiff_t rowBytes_ = 0;
    std::ptrdiff_t rows_ = 0;
    // Either a whole source, or rows of tiles (shared between versions).
    Tile whole_;
    std::vector<std::shared_ptr<const TileRow>> tileRows_;
    std::vector<std::shared_ptr<const void>> sources_; // pointed into, each once
};

} // namespace nilt
