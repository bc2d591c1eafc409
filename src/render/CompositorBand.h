#pragma once

#include "render/CompositeBandRoom.h"
#include "render/LaidRowPlaces.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace nilt::compositing {

struct BlendPlan;

// A row's layers in groups, bottom first, into `groups`: a layer of another
// mode or opacity alone, or a run of normal layers at full opacity
// (neighbours among the layers over the row, at most a stack's capacity),
// blended one after the other or as a stack, where the layers reach over
// `spanWidth` columns (the blend's). `oneByOne` marks the layers of the groups blended one after
// the other. Returns the place of the top layer of a stack the copied bottom
// layer starts (`copiesBottom`), or none.
std::size_t rowGroups(const std::vector<RowLayer>& layers, bool copiesBottom, int spanWidth,
                      std::vector<RowGroup>& groups, std::vector<char>& oneByOne);

// Whether rows whose layers are those of a row with `layers` over it are
// blended layer by layer over a few rows at once rather than row by row:
// under a stack thousands deep, or layers whose rows over one canvas row
// are more than the caches hold, each row blended through all of them read
// a row of every layer before the next row came back to the first, so the
// next rows of a layer, asked for as its row was blended, were gone from the
// caches again by then. A run of normal layers at full opacity that a row
// by row walk carries through a stack goes layer by layer too, the same
// bytes. Only where every layer but the copied bottom one (`copiesBottom`)
// has its row's pixels (a fill laid by its runs has none). Where some of the
// row's `opaqueRuns` (as its plan is told) hide what lies under them, only
// where each of the rows can be planned on its own (`plannedEachRow`: none
// of the layers laid a row at a time into the band's one row), each layer
// then read over the pieces each row's plan keeps of it.
bool blendsRowsTogether(std::span<const RowLayer> layers, std::size_t opaqueRuns, bool copiesBottom,
                        bool plannedEachRow);

// One band of rows of a blend of the waiting layers, walked down by one
// thread in its room: each row's layers taken in a row ahead, the row's plan,
// the blend of its groups, and, for a canvas streamed out, the next row read
// ahead as this one goes.
class CompositorBand {
public:
    CompositorBand(const BlendPlan& plan, BandRoom& room, uint8_t* bits, qsizetype stride, int width, int firstRow,
                   int endRow);
    CompositorBand(const CompositorBand&) = delete;
    CompositorBand& operator=(const CompositorBand&) = delete;

    // Every row of the band, top first.
    void walkRows();

private:
    std::size_t take(std::vector<RowLayer>& out, std::span<const uint32_t> layers, int y);
    void followWalk();
    std::span<const std::pair<int, int>> inRow(std::span<const std::pair<int, int>> pieces);
    template <typename AlsoWanted>
    void plan(const std::vector<RowLayer>& layers, std::size_t opaqueRuns, int y, const AlsoWanted& alsoWanted);
    // The pieces the row's plan keeps of the layer at place `p`. Called for
    // every layer and piece of a row: kept inline.
    std::span<const std::pair<int, int>> piecesAt(std::size_t p) const
    {
        const std::pair<std::size_t, std::size_t>& of = m_room.piecesOf[p];
        return std::span(m_room.pieces).subspan(of.first, of.second - of.first);
    }
    void findRunsGoingOut(std::size_t overCopy);
    void blendGroups(uint8_t* row, int y, std::size_t overCopy);
    void blendStack(const RowGroup& group, uint8_t* row, int y);
    std::size_t takeNextRow(int y);
    std::size_t blendRowsTogether(int y, int& end, bool hiding);
    void planRowsTogether(int y, int count);
    std::span<const std::pair<int, int>> piecesTogetherAt(std::size_t p, int r) const
    {
        const std::pair<uint32_t, uint32_t>& of = m_room.piecesOfTogether[std::size_t(r) * m_together + p];
        return std::span(m_room.piecesTogether).subspan(of.first, of.second - of.first);
    }
    void blendLayerOverRows(const RowGroup& group, std::size_t p, int y, int count, uint8_t* const* made, bool hiding);
    const uint8_t* layTogether(const TransformedRows& laid, const WalkLayer& layer, int y);
    bool streamRow(uint8_t* target, const uint8_t* row, int y, bool more, std::size_t opaqueNext, std::size_t overCopy);

    const BlendPlan& m_plan;
    BandRoom& m_room;
    uint8_t* const m_bits;
    const qsizetype m_stride;
    const int m_width;
    const std::size_t m_rowBytes;
    const int m_topRow;
    const int m_endY;
    LaidRowPlaces::ForBand m_laidPlaces;
    std::size_t m_copiedStackTop;
    // The layers over the rows planned together, each row's pieces side by
    // side.
    std::size_t m_together = 0;
    int m_searchedAgainAt;
};

} // namespace nilt::compositing
