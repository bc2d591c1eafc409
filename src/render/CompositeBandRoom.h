#pragma once

#include "render/CompositorWalkLayers.h"
#include "render/LayerRowSweep.h"
#include "render/RowStreaming.h"
#include "render/StackRow.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nilt::compositing {

// How a group of a row's layers is blended: a layer of another mode or
// opacity alone, or a run of normal layers at full opacity (neighbours among
// the layers over the row) one after the other or as a stack.
enum class GroupWay { alone, oneAfterAnother, stack };
struct RowGroup {
    std::size_t first;
    std::size_t end;
    GroupWay way;
    bool copies;
};

// What a band of a composite works in, kept by its thread from band to band.
// Made afresh, a band's lists grew anew in every band: some two thousand
// allocations a composite of 300 scaled layers on 13 cores, which the
// threads waited on each other for in the allocator's arenas. The band
// empties what it uses.
struct BandRoom {
    std::vector<RowLayer> here;
    std::vector<RowLayer> next;
    std::vector<char> readWhole;
    std::vector<int> askedBelowAt;
    std::vector<RowGroup> groups;
    std::vector<char> oneByOne;
    CoveredColumns covered;
    std::vector<std::pair<int, int>> pieces;
    std::vector<std::pair<std::size_t, std::size_t>> piecesOf;
    std::vector<std::pair<int, int>> hiddenAbove;
    std::vector<RowStreaming::ReadAhead> readAhead;
    StackRow stack;
    std::vector<uint8_t> made;
    // The rows made at once under a stack thousands deep, and a laid
    // layer's row as they are.
    std::vector<uint8_t> madeTogether;
    std::vector<uint32_t> laidTogether;
    // Where opaque runs hide what lies under them in those rows: the pieces
    // each row's plan keeps of each layer, row after row, each row's layers
    // side by side, and a row's layers as they are planned.
    std::vector<std::pair<int, int>> piecesTogether;
    std::vector<std::pair<uint32_t, uint32_t>> piecesOfTogether;
    std::vector<RowLayer> plannedTogether;
    UnreachedLines unreached{0};
    std::vector<std::pair<int, int>> straightRuns;
    std::vector<std::pair<int, int>> fusedRuns;
    std::vector<std::pair<int, int>> leftOut;
    std::vector<std::pair<int, int>> touched;
    std::vector<std::pair<int, int>> bottomPieces;
    std::vector<RowStreaming::CopiedOverClear> copied;
    std::optional<LayerRowSweep::Walk> walk;

    // Empties the lists for a band, each layer's entries for `layers`
    // layers (unread, unasked), the row made for `rowBytes` bytes and the
    // unreached lines counted over `width` columns.
    void begin(std::size_t layers, std::size_t rowBytes, int width);
    // Lets go of the room when it holds more than a thread keeps between
    // bands (the lists of a few thousand layers over a row).
    void trim();

    class Held;
    // The calling thread's room until the band lets go of it. Work nested
    // in a band that runs a band of another composite on the same thread
    // gets a room of its own.
    static Held forBand();
};

class BandRoom::Held {
public:
    explicit Held(BandRoom* kept, bool* holding)
        : m_room(kept ? kept : new BandRoom),
          m_own(kept ? nullptr : m_room),
          m_holding(holding)
    {}
    ~Held()
    {
        if (m_own)
            return;
        m_room->trim();
        *m_holding = false;
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    BandRoom& operator*() const { return *m_room; }
    BandRoom* operator->() const { return m_room; }

private:
    BandRoom* m_room;
    std::unique_ptr<BandRoom> m_own;
    bool* m_holding;
};

} // namespace nilt::compositing
