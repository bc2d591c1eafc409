/*
 * Lends each thread one set of working lists that outlives a band: forBand() hands it out, begin()
 * empties it but keeps its storage, and the holder's destructor calls trim() before clearing the
 * flag that marks it lent.
 */
#include "render/CompositeBandRoom.h"

#include <limits>

namespace nilt::compositing {

namespace {

constexpr std::size_t keptBytes = std::size_t(1) << 20;

template <typename T>
std::size_t bytesOf(const std::vector<T>& list)
{
    // Capacity rather than size, since a cleared list has size 0 but still holds its storage.
    return list.capacity() * sizeof(T);
}

} // namespace

void BandRoom::begin(std::size_t layers, std::size_t rowBytes, int width)
{
    for (std::vector<RowLayer>* list : {&here, &next})
        list->clear();
    readWhole.assign(layers, 0);
    // take() compares these with y - 1, so the lowest int reads as not yet asked.
    askedBelowAt.assign(layers, std::numeric_limits<int>::min());
    groups.clear();
    oneByOne.clear();
    covered.clear();
    for (std::vector<std::pair<int, int>>* list :
         {&pieces, &piecesTogether, &hiddenAbove, &straightRuns, &fusedRuns, &leftOut, &touched, &bottomPieces})
        list->clear();
    piecesOf.clear();
    piecesOfTogether.clear();
    plannedTogether.clear();
    readAhead.clear();
    made.assign(rowBytes, 0);
    unreached.reset(width);
    copied.clear();
}

void BandRoom::trim()
{
    const std::size_t bytes =
        bytesOf(here) + bytesOf(next) + bytesOf(readWhole) + bytesOf(askedBelowAt) + bytesOf(groups) + bytesOf(oneByOne)
        + bytesOf(covered.runs()) + bytesOf(pieces) + bytesOf(piecesOf) + bytesOf(hiddenAbove) + bytesOf(readAhead)
        + bytesOf(made) + bytesOf(madeTogether) + bytesOf(laidTogether) + bytesOf(piecesTogether)
        + bytesOf(piecesOfTogether) + bytesOf(plannedTogether) + bytesOf(straightRuns) + bytesOf(fusedRuns)
        + bytesOf(leftOut) + bytesOf(touched) + bytesOf(bottomPieces) + bytesOf(copied);
    // Assigning a new room frees the storage, which clear() would not; exactly 1,048,576 bytes are
    // still kept.
    if (bytes > keptBytes)
        *this = BandRoom();
}

BandRoom::Held BandRoom::forBand()
{
    thread_local BandRoom room;
    thread_local bool holding = false;
    // With null pointers Held allocates and deletes its own room, leaving the outer band's flag
    // set.
    if (holding)
        return Held(nullptr, nullptr);
    holding = true;
    return Held(&room, &holding);
}

} // namespace nilt::compositing
