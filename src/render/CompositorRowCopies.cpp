/*
 * Puts the lowest layer of a composite into a canvas row, and solid-colour runs over a row already
 * written. Both copy functions first clear what lies outside the bottom layer's reach, then fill
 * the visible pieces, so a byte is cleared, copied or left to an opaque layer above. Pieces are
 * half-open column ranges in canvas coordinates, and a pixel is four bytes, hence the `4 *` in the
 * offsets.
 */
#include "render/CompositorRowCopies.h"

#include "render/ImageEditorBlendRows.h"
#include "render/ImageEditorNormalBlendKernel.h"
#include "render/ImageEditorNormalBlendRuns.h"

#include <algorithm>
#include <cstring>

namespace nilt::compositing {

namespace {

void clearRowPixels(uint8_t* row, int first, int end)
{
    if (end > first)
        std::memset(row + 4 * first, 0, std::size_t(end - first) * 4);
}

} // namespace

void copyBottomRow(uint8_t* row, int width, const RowLayer& bottom, std::span<const std::pair<int, int>> visible)
{
    const Reach& r = bottom.reach;
    if (r.end <= r.first) {
        clearRowPixels(row, 0, width);
        return;
    }
    clearRowPixels(row, 0, r.first);
    clearRowPixels(row, r.end, width);
    for (const auto& [first, end] : visible)
        ImageEditorNormalBlendKernel::copyOverClear(row + 4 * first, bottom.at(first), end - first);
}

void copyBottomRowUnder(uint8_t* row, int width, const RowLayer& bottom, std::span<const std::pair<int, int>> visible,
                        const RowLayer& over, const ImageEditorBlendRows& overRows,
                        std::span<const std::pair<int, int>> fused, int y)
{
    const Reach& r = bottom.reach;
    if (r.end <= r.first) {
        // No early return here: `over` still has to be blended onto the cleared row.
        clearRowPixels(row, 0, width);
    } else {
        clearRowPixels(row, 0, r.first);
        clearRowPixels(row, r.end, width);
    }
    const Reach& o = over.reach;
    // Blends `over` across [first, end) except in the fused runs. With one fused run [10, 20), a
    // call for [5, 30) blends [5, 10), jumps to 20 and blends [20, 30).
    const auto blendOver = [&](int first, int end) {
        for (std::size_t f = 0; first < end; ++f) {
            const int stop = f < fused.size() ? std::min(fused[f].first, end) : end;
            if (stop > first)
                overRows.blendRowOntoValid(row + 4 * first, over.at(first), stop - first, first, y,
                                           {.source = over.below});
            // Each call starts again at the first fused run, so the max keeps runs that end left
            // of `first` from pulling it back.
            first = f < fused.size() ? std::max(first, fused[f].second) : end;
        }
    };
    const auto copy = [&](int first, int end) {
        if (end > first)
            ImageEditorNormalBlendKernel::copyOverClear(row + 4 * first, bottom.at(first), end - first);
    };
    // Columns of `over`'s reach before `x` are done.
    int x = o.first;
    for (const auto& [first, end] : visible) {
        // Clamping both ends of `over`'s reach into the piece cuts it in three: piece [0, 100)
        // with reach [30, 60) gives a copy, a copy with blend, and a copy. If the reach misses the
        // piece, the middle is empty and the two copies still cover it.
        const int under = std::clamp(o.first, first, end);
        const int past = std::clamp(o.end, first, end);
        copy(first, under);
        if (past > under) {
            blendOver(x, under);
            ImageEditorNormalBlendKernel::blendRowOverCopied(
                row + 4 * under, bottom.at(under), over.at(under), past - under, overRows.opacity(),
                overRows.opacityWeights(), {.source = over.below, .backdrop = bottom.below});
            x = past;
        }
        copy(past, end);
    }
    // The part of `over`'s reach right of the last blended piece; with nothing visible below, this
    // is its whole reach.
    blendOver(x, o.end);
}

void blendFillRuns(uint8_t* row, const RowLayer& layer, std::span<const std::pair<int, int>> pieces)
{
    const auto runs = layer.runs;
    std::size_t k = 0;
    for (const auto& [first, end] : pieces) {
        // `k` never steps back, which is why the pieces must go left to right. A run that crosses
        // from one piece into the next ends past the next piece's start, so it is kept for both.
        while (k < runs.size() && runs[k].end + layer.runsX <= first)
            ++k;
        ImageEditorNormalBlendRuns::blendAtFullOpacity(row, runs.subspan(k), layer.runsX, first, end);
    }
}

} // namespace nilt::compositing
