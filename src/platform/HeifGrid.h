#pragma once

#include "platform/ImageCodecError.h"

#include <QByteArrayView>

#include <optional>

namespace nilt::HeifGrid {

// What is wrong with a HEIC whose primary image is a grid of tiles, read
// from its boxes before libheif allocates anything. Too large when the
// grid, its size box or a tile is beyond the image limits, whatever else
// is wrong; otherwise damaged when the tiles do not cover the grid (the
// rest would come out black), the tile count or tile sizes are not what
// the grid says, or the grid and its size box disagree. Nothing when the
// primary image is no grid, the grid is whole, or the boxes cannot be
// read here (libheif then words it).
std::optional<ImageCodecError> problem(QByteArrayView bytes);

} // namespace nilt::HeifGrid
