#pragma once

#include "formats/psd/PSDVectorOrigin.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace nilt {

namespace PSDVectorOrigination {

// The one live shape of a vogk payload. Nothing when the block does not
// parse, lists no shape or several, marks its shape invalidated (the path
// was edited since), names another kind (lines, polygons) or gives bounds
// that are not finite, empty or far off the canvas. Never raises.
[[nodiscard]] std::optional<PSDVectorOrigin> read(QByteArrayView block);

// The vogk payload for one live shape: version, then the descriptor list
// as files written elsewhere carry it.
[[nodiscard]] QByteArray data(const PSDVectorOrigin& origin);

} // namespace PSDVectorOrigination

} // namespace nilt
