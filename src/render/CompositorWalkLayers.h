#pragma once

#include "pixels/CoveragePathFill.h"
#include "pixels/ImageRowSpans.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

// What a composite's walk down the canvas rows holds of the layers waiting
// to be blended there: an entry for each layer, and one for each layer over
// the row being walked.
namespace nilt::compositing {

// The canvas columns [first, end) of one row a waiting layer's pixels
// reach, and the run [opaqueFirst, opaqueEnd) of them it covers opaquely.
struct Reach {
    int first = 0;
    int end = 0;
    int opaqueFirst = 0;
    int opaqueEnd = 0;
};

// What the walk reads of each layer, in one entry of its own: spread
// over the waiting blends, their images and a vector each for the
// spans, flags and pixels, every layer over a row cost the walk several
// far reads (among a thousand small layers, sixty over a row, the walk
// cost as much as the blending).
struct alignas(64) WalkLayer {
    const uint8_t* bits;
    // The spans kept from an earlier composite, or the ones to keep
    // (every row of the image searched), or neither (only the area's
    // columns searched, each time).
    const ImageRowSpans::Span* known;
    ImageRowSpans::Span* found;
    // A row's bytes, which an int holds (a row's offset need not).
    int32_t stride;
    int originX;
    int originY;
    // The area's columns [left, right) and rows [top, bottom].
    int left;
    int right;
    int top;
    int bottom;
    int width;
    int height;
    // Runs of neighbouring normal layers at full opacity are blended as
    // a stack: each group of pixels is carried through all of them and
    // stored once. The others go row by row, layer by layer.
    bool stacks;
    bool hides;
    // Normal below full opacity: over the copied bottom layer, the copy
    // and its blend go in one pass.
    bool overCopy;
};
// The whole of one entry comes in one read of memory.
static_assert(sizeof(WalkLayer) == 64);
// A layer over the row being walked, by its place among the row's
// layers: the plan, the blending and the read-ahead read these side by
// side. Read from each layer's own entry, they waited on it three times
// a row: the row's pixels pass through the nearest cache in between.
struct RowLayer {
    Reach reach;
    const uint8_t* line; // the layer's row, or null off its area
    int originX;
    uint32_t layer;
    bool stacks;
    bool hides;
    bool overCopy;
    // Its row read whole, from its first column to its last.
    bool whole;
    // What it reads of the row asked of memory a row ahead: not for a
    // layer read whole on this row and the one above.
    bool asked;
    // Where its next row lies from this one in bytes, for the kernels to ask
    // for as they blend this one: none for its last row or one laid apart.
    std::ptrdiff_t below = 0;
    // A one-colour fill's runs of the row, blended as they are where the
    // row is not laid (`line` null): laid, each layer's row was cleared and
    // written whole however little of it showed, and read again for its
    // blend. `runsX` is the canvas column of the fill's first.
    std::span<const CoveragePathFill::CoverageRows::Run> runs;
    int runsX = 0;
    const uint8_t* at(int x) const { return line + 4 * std::ptrdiff_t(x - originX); }
};

// A row laid apart narrower than this is not searched for an opaque run
// to hide what lies under it: for narrow layers, finding the run and
// blending around it cost more than what it hid. 300 scaled layers 220
// pixels wide composited a ninth sooner without it and 440 wide 4-9 %
// sooner; 660 wide about the same, 880 wide up to 3 % later and 2,200
// wide 4-20 % later.
constexpr int narrowestLaidRunSearched = 512;

// The layer `i` (its entry `layer`) over canvas row `y`, written into
// `out`: its row's reach and pixels, none off its area. Found from the spans
// kept or, without them, from its pixels; those of `laid` where the row was
// laid apart (its area's columns alone, for a layer with no bitmap of its
// own). Written field by field where it lies: made apart and copied in, the
// copy read back in wide loads what had just been stored in narrow ones,
// which the core cannot hand on, and waited for each (among 300 shapes over
// a 4096² canvas, a third of taking the layers in).
inline void takeRowLayer(RowLayer& out, const WalkLayer& layer, uint32_t i, int y, const uint8_t* laid = nullptr)
{
    out.originX = layer.originX;
    out.layer = i;
    out.stacks = layer.stacks;
    out.hides = layer.hides;
    out.overCopy = layer.overCopy;
    out.whole = false;
    out.asked = true;
    out.below = 0;
    out.runs = {};
    out.runsX = 0;
    if (y < layer.top || y > layer.bottom) {
        out.reach = {};
        out.line = nullptr;
        return;
    }
    const int imageRow = y - layer.originY;
    const uint8_t* line = laid ? laid : layer.bits ? layer.bits + std::ptrdiff_t(imageRow) * layer.stride : nullptr;
    ImageRowSpans::Span s;
    if (layer.found) {
        s = ImageRowSpans::ofRow(line, layer.width, layer.hides);
        layer.found[imageRow] = s;
    } else if (layer.known) {
        s = layer.known[imageRow];
    } else {
        const int from = layer.left - layer.originX;
        const int width = layer.right - layer.left;
        s = ImageRowSpans::ofRow(line + 4 * from, width, layer.hides && (!laid || width >= narrowestLaidRunSearched));
        for (int32_t* column : {&s.first, &s.end, &s.opaqueFirst, &s.opaqueEnd})
            *column += from;
    }
    const auto columns = [&](int first, int end) {
        const int e = std::clamp(layer.originX + end, layer.left, layer.right);
        return std::pair(std::min(e, std::max(layer.left, layer.originX + first)), e);
    };
    const auto [first, end] = columns(s.first, s.end);
    const auto [opaqueFirst, opaqueEnd] = columns(s.opaqueFirst, s.opaqueEnd);
    out.reach = {first, end, opaqueFirst, opaqueEnd};
    out.line = line;
    out.whole = first == layer.originX && end - first == layer.width;
    out.below = laid || y == layer.bottom ? 0 : layer.stride;
}

} // namespace nilt::compositing
