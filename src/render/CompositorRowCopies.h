#pragma once

#include "render/CompositorWalkLayers.h"

#include <cstdint>
#include <span>
#include <utility>

namespace nilt {
class ImageEditorBlendRows;
}

// How a composite's walk writes the copied bottom layer into a canvas row,
// and a fill's runs over it: the steps of a row that are no blend of a
// layer's pixels through its mode.
namespace nilt::compositing {

// The bottom layer's row copied over clear into the canvas row of `width`
// pixels where no normal layer at full opacity above covers it opaquely
// (`visible`; elsewhere that layer writes every byte), the rest of the row
// cleared.
void copyBottomRow(uint8_t* row, int width, const RowLayer& bottom, std::span<const std::pair<int, int>> visible);

// copyBottomRow with the layer `over` (normal below full opacity, next above
// it, blended by `overRows`) blended as well: under that layer's reach the
// copy and the blend read their rows side by side in one pass, which a
// large layer over the whole canvas waited on memory for twice. Where the
// bottom layer is not copied (hidden, or past its reach), `over` is blended
// over what the row holds, as it would be on its own; but not in the runs of
// `fused`, which it alone reaches over the copy: those are blended as the
// row goes out.
void copyBottomRowUnder(uint8_t* row, int width, const RowLayer& bottom, std::span<const std::pair<int, int>> visible,
                        const RowLayer& over, const ImageEditorBlendRows& overRows,
                        std::span<const std::pair<int, int>> fused, int y);

// A fill's runs within `pieces` (canvas columns, left to right) over the
// canvas row: the bytes its laid row's blend gives there.
void blendFillRuns(uint8_t* row, const RowLayer& layer, std::span<const std::pair<int, int>> pieces);

} // namespace nilt::compositing
