#include "render/CompositorBand.h"

#include "render/CompositorBlendPlan.h"
#include "render/CompositorRowCopies.h"
#include "render/ImageEditorNormalBlendKernel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace nilt::compositing {

namespace {

constexpr std::size_t noLayerPlace = std::size_t(-1);

void clearBandPixels(uint8_t* row, int first, int end)
{
    if (end > first)
        std::memset(row + 4 * first, 0, std::size_t(end - first) * 4);
}

// A row whose search for what the opaque runs hide (below) hid less
// than the shortest run searched for each of them is taken for its
// neighbours below too: the layers over a row change little from
// one row to the next, and among 300 small layers spread over the
// canvas, fifteen over a row and seldom over each other, the search
// cost a tenth of the composite and hid next to nothing. Searched
// again after a few rows, for layers that come to lie over each
// other further down.
constexpr qint64 shortestSearchedRuns = 64;
constexpr int rowsUnsearched = 16;

// Every pixel of a canvas made here is valid premultiplied (no colour
// above its alpha), which spares the kernels the steps for one that is
// not; a canvas given may hold anything.
void blendAlone(bool fresh, const ImageEditorBlendRows& rows, uint8_t* backdrop, const RowLayer& layer, int first,
                int count, int y)
{
    if (fresh)
        rows.blendRowOntoValid(backdrop, layer.at(first), count, first, y, {.source = layer.below});
    else
        rows.blendRow(backdrop, layer.at(first), count, first, y, {.source = layer.below});
}

void blendNormal(bool fresh, uint8_t* backdrop, const RowLayer& layer, int first, int count)
{
    const auto blend = fresh ? ImageEditorNormalBlendKernel::blendRowOntoValid : ImageEditorNormalBlendKernel::blendRow;
    blend(backdrop, layer.at(first), count, 1, nullptr, {.source = layer.below});
}

// A stack this deep over a row is blended over this many rows at once,
// layer by layer: a layer's rows come in one after the other while the
// canvas rows stay in the core's nearest caches. The depth lies well
// below the 3,000 layers past which a row by row walk cost more than the
// depth (the documents of many small layers have a few hundred over a
// row). 3,000 / 10,000 layers of 256² at one place at 90 %, one core:
// eight rows at once 59 / 220 ms, sixteen 48 / 153, 32 45 / 153.
constexpr std::size_t deepestRowByRow = 1024;
constexpr int rowsBlendedTogether = 16;
// So are the rows under fewer layers whose rows over one canvas row hold
// this many pixels (512 KB) or more: the read-ahead of the next row's
// layer pixels, asked for as a row goes out, no longer stays in the core's
// caches until that row comes, and each layer row, a page of its own, is
// met again only after all the others. A thousand strips of 1024 x 64 at
// one place, semi-transparent, one core: 40 ms row by row, 17 together.
constexpr qint64 mostPixelsRowByRow = qint64(1) << 17;
// Where opaque runs above hide what lies under them in those rows, a
// layer's row is read in the pieces they leave of it, but for what they
// hide between two pieces closer than this (a kilobyte), which is blended
// too, to be written over: a layer's rows, one after the other in memory,
// are read as one stream, where the short pieces at each end of the row
// (the soft rims of shapes stacked at one place under their opaque cores)
// each waited on memory. 3,000 / 6,000 / 10,000 layers of 256² at one place
// at full opacity, one core: 63 / 131 / 203 ms in pieces, 51-54 / 114-116 /
// 173-210 with the gaps read.
constexpr int shortestHiddenGap = 256;

} // namespace

bool blendsRowsTogether(std::span<const RowLayer> layers, std::size_t opaqueRuns, bool copiesBottom,
                        bool plannedEachRow)
{
    if ((opaqueRuns != 0 && !plannedEachRow)
        || !std::all_of(layers.begin() + (copiesBottom ? 1 : 0), layers.end(),
                        [](const RowLayer& layer) { return layer.line != nullptr; }))
        return false;
    if (layers.size() >= deepestRowByRow)
        return true;
    qint64 pixels = 0;
    for (const RowLayer& layer : layers)
        pixels += std::max(0, layer.reach.end - layer.reach.first);
    return pixels >= mostPixelsRowByRow;
}

std::size_t rowGroups(const std::vector<RowLayer>& layers, bool copiesBottom, int spanWidth,
                      std::vector<RowGroup>& groups, std::vector<char>& oneByOne)
{
    using Way = GroupWay;
    groups.clear();
    oneByOne.assign(layers.size(), 0);
    std::size_t copiedStackTop = noLayerPlace;
    for (std::size_t p = 0; p < layers.size();) {
        if (!layers[p].stacks) {
            groups.push_back({p, p + 1, Way::alone, false});
            ++p;
            continue;
        }
        std::size_t end = p + 1;
        while (end < layers.size() && layers[end].stacks && end - p < stackCapacity)
            ++end;
        // Only the copied bottom layer starts a stack over a canvas
        // not yet written; past it the canvas row holds pixels.
        const bool copies = copiesBottom && layers[p].layer == 0;
        // Where the row's pixels meet fewer than two of the layers
        // on average, cutting the row into pieces costs more than
        // the stack saves: there they go one after the other. So
        // they do where the pieces would be short: the stack cuts
        // the row at both ends of each of its layers, and a piece of
        // a few groups of pixels costs more to set up than carrying
        // them through its layers saves (among a thousand small
        // layers, sixty over a row, the stack took a third longer).
        qint64 layered = 0;
        for (std::size_t q = copies ? p + 1 : p; q < end; ++q)
            layered += std::max(0, layers[q].reach.end - layers[q].reach.first);
        constexpr qint64 shortestPiece = 64;
        const bool shortPieces = qint64(spanWidth) < shortestPiece * qint64(2 * (end - p) + 1);
        const Way way = layered < 2 * qint64(spanWidth) || shortPieces ? Way::oneAfterAnother : Way::stack;
        if (way == Way::oneAfterAnother)
            std::fill(oneByOne.begin() + std::ptrdiff_t(p), oneByOne.begin() + std::ptrdiff_t(end), 1);
        else if (copies)
            copiedStackTop = end - 1;
        groups.push_back({p, end, way, copies});
        p = end;
    }
    return copiedStackTop;
}

CompositorBand::CompositorBand(const BlendPlan& plan, BandRoom& room, uint8_t* bits, qsizetype stride, int width,
                               int firstRow, int endRow)
    : m_plan(plan),
      m_room(room),
      m_bits(bits),
      m_stride(stride),
      m_width(width),
      m_rowBytes(std::size_t(width) * 4),
      m_topRow(plan.span.top() + firstRow),
      m_endY(plan.span.top() + endRow),
      m_laidPlaces(LaidRowPlaces::forBand(plan.anyLaid ? plan.count : 0)),
      m_copiedStackTop(noLayerPlace),
      m_searchedAgainAt(m_topRow)
{
    const bool streams = plan.streams;
    room.begin(streams ? plan.count : 0, streams ? m_rowBytes : 0, plan.straight ? width : 0);
    if (!room.walk)
        room.walk.emplace(*plan.sweep, m_topRow);
    else
        room.walk->restart(*plan.sweep, m_topRow);
}

// Takes in the layers over row `y` and returns how many of them
// hide an opaque run of the row, or none where those runs are short:
// the search for what they hide costs about as much for each layer
// as blending a few dozen of its pixels, and among thousands of small
// shapes at full opacity (cores 50 pixels wide) it cost more than it
// saved, a composite of them taking longer than at 90 %.
std::size_t CompositorBand::take(std::vector<RowLayer>& out, std::span<const uint32_t> layers, int y)
{
    const std::vector<WalkLayer>& walkLayers = m_plan.walkLayers;
    const std::vector<const TransformedRows*>& laidOf = m_plan.laidOf;
    const bool anyLaid = m_plan.anyLaid;
    const bool copiesBottom = m_plan.copiesBottom;
    const bool streams = m_plan.streams;
    // Whether each layer was read whole on the row above; only the
    // entries of the layers over a row are read for it.
    std::vector<char>& readWhole = m_room.readWhole;
    // The row at which each layer's kernel asked for its next row, which
    // is then not asked again as the row goes out.
    std::vector<int>& askedBelowAt = m_room.askedBelowAt;
    out.resize(layers.size());
    // Each layer's entry and then its row's spans asked of memory
    // for all the row's layers at once, before any is waited on:
    // far reads, a layer's spans read a row at a time with every
    // other layer over the row read in between (among three
    // thousand small layers, waiting for them one after another
    // was half the time taking the layers in).
    for (const uint32_t i : layers) {
        __builtin_prefetch(&walkLayers[i]);
        if (anyLaid && laidOf[i])
            __builtin_prefetch(laidOf[i]);
    }
    for (const uint32_t i : layers) {
        const WalkLayer& layer = walkLayers[i];
        if (layer.known && y >= layer.top && y <= layer.bottom) {
            __builtin_prefetch(&layer.known[y - layer.originY]);
            // And those of eight rows below: a line holds four
            // rows' spans, asked for here only moments before they
            // are read (300 drawn shapes, found in memory, waited
            // on a line of spans every four rows each).
            const auto ahead = reinterpret_cast<std::uintptr_t>(&layer.known[y - layer.originY]) + 128;
            __builtin_prefetch(reinterpret_cast<const void*>(ahead));
        }
    }
    std::size_t opaqueRuns = 0;
    qint64 opaquePixels = 0;
    for (std::size_t p = 0; p < layers.size(); ++p) {
        RowLayer& layer = out[p];
        const uint32_t i = layers[p];
        const TransformedRows* laidRows = anyLaid ? laidOf[i] : nullptr;
        // A fill's runs go straight onto the canvas row where the
        // layers over the row go one after the other; a stack lays
        // them when it takes them in. The copied bottom layer is
        // laid for its copy.
        const bool byRuns = laidRows && laidRows->isFill() && walkLayers[i].stacks && !(copiesBottom && i == 0);
        const uint8_t* laid = laidRows && !byRuns ? m_laidPlaces->line(i, walkLayers[i], laidRows, y) : nullptr;
        takeRowLayer(layer, walkLayers[i], i, y, laid);
        if (byRuns) {
            layer.runs = laidRows->fillRunsOf(y);
            layer.runsX = laidRows->fillOriginX();
            // Taken a row ahead of its blend: the runs are asked
            // of memory meanwhile, their line and the next (which
            // the row's last runs or the next row's reach into).
            if (!layer.runs.empty()) {
                const auto at = reinterpret_cast<std::uintptr_t>(layer.runs.data());
                __builtin_prefetch(reinterpret_cast<const void*>(at));
                __builtin_prefetch(reinterpret_cast<const void*>(at + 64));
            }
        }
        const int opaque = layer.hides ? layer.reach.opaqueEnd - layer.reach.opaqueFirst : 0;
        opaqueRuns += std::size_t(opaque > 0);
        opaquePixels += std::max(opaque, 0);
        if (streams) {
            layer.asked = !(layer.whole && readWhole[layer.layer]) && askedBelowAt[layer.layer] != y - 1;
            readWhole[layer.layer] = layer.whole;
        }
    }
    return y >= m_searchedAgainAt && opaquePixels >= shortestSearchedRuns * qint64(opaqueRuns) ? opaqueRuns : 0;
}

// What each layer but the bottom one reaches (its area's columns,
// whatever its rows hold) as the walk takes it in and lets it go.
void CompositorBand::followWalk()
{
    if (!m_plan.straight)
        return;
    const LayerRowSweep::Walk& walk = *m_room.walk;
    for (const uint32_t i : walk.entered()) {
        if (i != 0)
            m_room.unreached.add(m_plan.walkLayers[i].left, m_plan.walkLayers[i].right);
    }
    for (const uint32_t i : walk.left())
        m_room.unreached.remove(m_plan.walkLayers[i].left, m_plan.walkLayers[i].right);
}

// The bottom layer's pieces but the columns that go straight out.
std::span<const std::pair<int, int>> CompositorBand::inRow(std::span<const std::pair<int, int>> pieces)
{
    if (m_room.leftOut.empty())
        return pieces;
    runsWithout(pieces, m_room.leftOut, m_room.bottomPieces);
    return m_room.bottomPieces;
}

// A row's plan: its layers' groups and, from the top of its layers
// down, the columns of each layer in a group blended one after the
// other, or `alsoWanted(p)` (by its place among them), that no layer
// above it covers opaquely (normal at full opacity, its opaque run
// looked for), kept as its pieces: elsewhere that layer writes every
// byte, so this one is not read there. What lies hidden above a
// copied stack is kept as it is met. The read-ahead plans the next
// row while this one goes out, and that row blends by the same plan.
template <typename AlsoWanted>
void CompositorBand::plan(const std::vector<RowLayer>& layers, std::size_t opaqueRuns, int y,
                          const AlsoWanted& alsoWanted)
{
    const bool copiesBottom = m_plan.copiesBottom;
    std::vector<char>& oneByOne = m_room.oneByOne;
    CoveredColumns& covered = m_room.covered;
    std::vector<std::pair<int, int>>& pieces = m_room.pieces;
    std::vector<std::pair<std::size_t, std::size_t>>& piecesOf = m_room.piecesOf;
    std::vector<std::pair<int, int>>& hiddenAbove = m_room.hiddenAbove;
    m_copiedStackTop = rowGroups(layers, copiesBottom, m_plan.span.width(), m_room.groups, oneByOne);
    pieces.clear();
    piecesOf.assign(layers.size(), {0, 0});
    if (opaqueRuns == 0) {
        // Nothing over the row hides anything (every layer of it
        // below full opacity, say): no search, each wanted layer's
        // piece is its reach.
        hiddenAbove.clear();
        for (std::size_t p = 0; p < layers.size(); ++p) {
            const Reach& layer = layers[p].reach;
            if ((oneByOne[p] || alsoWanted(p)) && layer.end > layer.first) {
                pieces.emplace_back(layer.first, layer.end);
                piecesOf[p] = {pieces.size() - 1, pieces.size()};
            }
        }
        RowWalkCount::add(y, layers.size());
        return;
    }
    covered.clear();
    // What the search hides of the layers but the copied bottom one,
    // whose copy costs little more than the search does.
    qint64 hidden = 0;
    for (std::size_t p = layers.size(); p-- > 0;) {
        const Reach& layer = layers[p].reach;
        if (p == m_copiedStackTop)
            hiddenAbove = covered.runs();
        const bool hides = layers[p].hides;
        if (oneByOne[p] || alsoWanted(p)) {
            const std::size_t from = pieces.size();
            const bool counted = !(copiesBottom && layers[p].layer == 0);
            if (counted)
                hidden += std::max(0, layer.end - layer.first);
            const auto take = [&](int first, int end) {
                pieces.emplace_back(first, end);
                if (counted)
                    hidden -= end - first;
            };
            if (hides)
                covered.eachUncoveredThenAdd(layer.first, layer.end, layer.opaqueFirst, layer.opaqueEnd, take);
            else
                covered.eachUncovered(layer.first, layer.end, take);
            piecesOf[p] = {from, pieces.size()};
        } else if (hides) {
            covered.add(layer.opaqueFirst, layer.opaqueEnd);
        }
    }
    RowWalkCount::add(y, layers.size());
    if (hidden < shortestSearchedRuns * qint64(opaqueRuns))
        m_searchedAgainAt = y + rowsUnsearched;
}

// The columns of the row that go straight out from the bottom layer's row
// and those fused with the layer `overCopy` just above it as they go.
void CompositorBand::findRunsGoingOut(std::size_t overCopy)
{
    const std::vector<RowLayer>& here = m_room.here;
    std::vector<std::pair<int, int>>& straightRuns = m_room.straightRuns;
    // Columns where the bottom layer's copy and the normal layer below
    // full opacity just above it are all there is: blended as the row
    // goes out, reading both rows as it writes (made in the row first,
    // a photo at 70 % over another took a third longer on one core).
    std::vector<std::pair<int, int>>& fusedRuns = m_room.fusedRuns;
    std::vector<std::pair<int, int>>& touched = m_room.touched;
    // Runs a few lines long at least: each cuts the bottom
    // layer's pieces.
    constexpr int shortestRun = 4;
    const Reach& bottom = here[0].reach;
    const Reach* over = overCopy != noLayerPlace ? &here[overCopy].reach : nullptr;
    const int overFirst = over ? std::max(bottom.first, over->first) : 0;
    const int overEnd = over ? std::min(bottom.end, over->end) : 0;
    fusedRuns.clear();
    // Under a few layers, the columns their rows reach rather
    // than their areas: among six large shapes with room around
    // them, few columns went out straight.
    constexpr std::size_t fewLayers = 16;
    if (here.size() <= fewLayers) {
        touched.clear();
        for (std::size_t p = over ? 2 : 1; p < here.size(); ++p)
            touched.emplace_back(here[p].reach.first, here[p].reach.end);
        if (over) {
            untouchedLines(overFirst, overEnd, touched, shortestRun, fusedRuns);
            touched.emplace_back(over->first, over->end);
        }
        untouchedLines(bottom.first, bottom.end, touched, shortestRun, straightRuns);
    } else {
        straightRuns = m_room.unreached.within(bottom.first, bottom.end, shortestRun);
        if (over)
            fusedRuns = m_room.unreached.within(overFirst, overEnd, shortestRun, 1);
    }
    // The straight and the fused runs together, left to right.
    m_room.leftOut.clear();
    std::ranges::merge(straightRuns, fusedRuns, std::back_inserter(m_room.leftOut));
}

void CompositorBand::blendGroups(uint8_t* row, int y, std::size_t overCopy)
{
    using Way = GroupWay;
    using Group = RowGroup;
    const bool fresh = m_plan.fresh;
    const bool streams = m_plan.streams;
    const std::vector<ImageEditorBlendRows>& rows = m_plan.rows;
    const std::vector<RowGroup>& groups = m_room.groups;
    const std::vector<RowLayer>& here = m_room.here;
    std::vector<int>& askedBelowAt = m_room.askedBelowAt;
    const bool normalAsksBelow = ImageEditorNormalBlendKernel::asksRowsBelow(1);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        // A lone layer's blend is called through its rows' entry, a
        // far read the processor cannot begin while the layer
        // before is blended: asked for a few layers ahead, with the
        // first lines of the layer's row (the read-ahead brought
        // them only as far as the second-level cache).
        constexpr std::size_t rowsAhead = 3;
        if (g + rowsAhead < groups.size()) {
            const RowLayer& ahead = here[groups[g + rowsAhead].first];
            __builtin_prefetch(&rows[ahead.layer]);
            const int aheadPixels = ahead.line ? ahead.reach.end - ahead.reach.first : 0;
            if (aheadPixels > 0)
                __builtin_prefetch(ahead.at(ahead.reach.first));
            if (aheadPixels > 16)
                __builtin_prefetch(ahead.at(ahead.reach.first + 16));
        }
        if (group.way == Way::alone) {
            const RowLayer& layer = here[group.first];
            const Reach& r = layer.reach;
            if (r.end > r.first) {
                blendAlone(fresh, rows[layer.layer], row + 4 * r.first, layer, r.first, r.end - r.first, y);
                if (streams && layer.below != 0 && rows[layer.layer].asksRowsBelow())
                    askedBelowAt[layer.layer] = y;
            }
        } else if (group.way == Way::oneAfterAnother) {
            std::size_t p = group.first;
            if (g == 0 && overCopy != noLayerPlace) {
                const RowLayer& over = here[groups[++g].first];
                copyBottomRowUnder(row, m_width, here[0], inRow(piecesAt(p++)), over, rows[over.layer],
                                   m_room.fusedRuns, y);
            } else if (group.copies)
                copyBottomRow(row, m_width, here[0], inRow(piecesAt(p++)));
            for (; p < group.end; ++p) {
                if (!here[p].line) {
                    blendFillRuns(row, here[p], piecesAt(p));
                    continue;
                }
                for (const auto& [first, end] : piecesAt(p))
                    blendNormal(fresh, row + 4 * first, here[p], first, end - first);
                if (streams && here[p].below != 0 && normalAsksBelow && !piecesAt(p).empty())
                    askedBelowAt[here[p].layer] = y;
            }
        } else {
            blendStack(group, row, y);
        }
    }
}

void CompositorBand::blendStack(const RowGroup& group, uint8_t* row, int y)
{
    StackRow& stack = m_room.stack;
    std::vector<RowLayer>& here = m_room.here;
    stack.begin(m_width, group.copies);
    if (group.copies) {
        const Reach& base = here[0].reach;
        if (base.end > base.first)
            stack.setBase(base.first, base.end, here[0].at(base.first));
        for (const auto& [first, end] : m_room.hiddenAbove)
            stack.hide(first, end);
        for (const auto& [first, end] : m_room.straightRuns)
            stack.leave(first, end);
    }
    for (std::size_t p = group.copies ? group.first + 1 : group.first; p < group.end; ++p) {
        RowLayer& layer = here[p];
        const Reach& r = layer.reach;
        if (!layer.line && r.end > r.first) {
            const uint32_t i = layer.layer;
            layer.line = m_laidPlaces->line(i, m_plan.walkLayers[i], m_plan.anyLaid ? m_plan.laidOf[i] : nullptr, y);
        }
        if (r.end > r.first)
            stack.add(r.first, r.end, layer.hides ? r.opaqueFirst : 0, layer.hides ? r.opaqueEnd : 0,
                      layer.at(r.first));
    }
    stack.blend(row);
}

// The walk on to row `y + 1`, whose layers are taken in while row `y` is
// still to go out; how many of them hide an opaque run, as take() tells.
std::size_t CompositorBand::takeNextRow(int y)
{
    LayerRowSweep::Walk& walk = *m_room.walk;
    walk.advance();
    followWalk();
    m_laidPlaces->letGo(walk.left());
    const std::size_t opaqueNext = take(m_room.next, walk.layers(), y + 1);
    RowWalkCount::add(y + 1, walk.looked() + walk.layers().size());
    // Blended in place, a canvas row is read where each layer
    // over it reaches: a run of its own a row's stride from the
    // last, which the processor's prefetching does not see
    // coming, so every layer waited on memory at every row (a
    // canvas blended a second time under 3,000 drawn shapes).
    if (!m_plan.streams) {
        uint8_t* const below = m_bits + (y + 1) * m_stride;
        for (const RowLayer& layer : m_room.next) {
            for (int x = layer.reach.first; x < layer.reach.end; x += 16)
                __builtin_prefetch(below + 4 * x, 1);
        }
    }
    return opaqueNext;
}

// Row `y`, made in `row`, out to the canvas at `target`, with what the
// next row reads asked of memory as it goes; returns whether the next row
// was planned for that.
bool CompositorBand::streamRow(uint8_t* target, const uint8_t* row, int y, bool more, std::size_t opaqueNext,
                               std::size_t overCopy)
{
    const std::vector<ImageEditorBlendRows>& rows = m_plan.rows;
    const std::vector<RowLayer>& here = m_room.here;
    const std::vector<RowLayer>& next = m_room.next;
    std::vector<RowStreaming::ReadAhead>& readAhead = m_room.readAhead;
    const std::vector<std::pair<int, int>>& fusedRuns = m_room.fusedRuns;
    const std::vector<std::pair<int, int>>& leftOut = m_room.leftOut;
    std::vector<RowStreaming::CopiedOverClear>& copied = m_room.copied;
    bool planned = false;
    // What the layers read of the next row is asked of memory
    // while this one goes out: a run of part of a layer's row
    // the processor's own prefetching does not see coming. A
    // layer read in whole rows, one after the other, it does
    // see: asked for as well, those composited slower (the
    // semi-transparent document by a quarter, the realistic
    // one's background a little).
    readAhead.clear();
    if (more) {
        plan(next, opaqueNext, y + 1, [&](std::size_t p) { return next[p].stacks && next[p].asked; });
        planned = true;
        for (std::size_t p = 0; p < next.size(); ++p) {
            const RowLayer& layer = next[p];
            // Each field stored in its place: an entry made on
            // the stack and copied in was read back whole before
            // its two halves had reached the cache, a stall at
            // every layer over the row.
            const auto ask = [&](int first, int last) {
                RowStreaming::ReadAhead& ahead = readAhead.emplace_back();
                ahead.bytes = layer.at(first);
                ahead.size = std::size_t(last - first) * 4;
            };
            if (!layer.asked || !layer.line)
                continue;
            if (layer.stacks) {
                for (const auto& [first, end] : piecesAt(p))
                    ask(first, end);
            } else if (layer.reach.end > layer.reach.first) {
                ask(layer.reach.first, layer.reach.end);
            }
        }
    }
    // Where part of the row goes straight out, the bottom
    // layer's row is read in two passes, and the processor's
    // own prefetching lost its way at each run: under a hundred
    // small layers the composite took 12.6 ms against 10.6
    // before any went straight. Asked for whole, the next row
    // is read ahead for both passes: 8.9 ms.
    if (more && !leftOut.empty() && !next.empty()) {
        const RowLayer& bottom = next[0];
        if (bottom.layer == 0 && !bottom.asked && bottom.reach.end > bottom.reach.first)
            readAhead.insert(readAhead.begin(),
                             {bottom.at(bottom.reach.first), std::size_t(bottom.reach.end - bottom.reach.first) * 4});
    }
    copied.clear();
    for (const auto& [first, end] : leftOut) {
        RowStreaming::CopiedOverClear& run =
            copied.emplace_back(std::size_t(first) * 4, std::size_t(end - first) * 4, here[0].at(first));
        if (std::ranges::binary_search(fusedRuns, std::pair(first, end))) {
            const RowLayer& over = here[overCopy];
            run.over = over.at(first);
            run.opacity = rows[over.layer].opacity();
            run.weights = rows[over.layer].opacityWeights();
        }
    }
    RowStreaming::streamRow(target, row, m_rowBytes, readAhead, copied);
    return planned;
}

// The layer at place `p` of row `y` (in `here`, of `group`) over `count`
// rows from it, `made` each.
void CompositorBand::blendLayerOverRows(const RowGroup& group, std::size_t p, int y, int count, uint8_t* const* made,
                                        bool hiding)
{
    const bool fresh = m_plan.fresh;
    const std::vector<ImageEditorBlendRows>& rows = m_plan.rows;
    const std::vector<WalkLayer>& walkLayers = m_plan.walkLayers;
    const std::vector<RowLayer>& here = m_room.here;
    const uint32_t i = here[p].layer;
    // The next layer's rows asked of memory a row for each row of this one
    // blended, far enough ahead to be in by its turn: a layer's rows are a
    // few pages of their own, which the processor's prefetching starts on
    // only once they are read. A laid layer's rows after the first are laid
    // as they are blended, into a row of the band's own: laid a row ahead
    // into rows of their own, thousands of layers' rows were gone from the
    // caches again by their blend, and so were the source rows each lay
    // asked for the next. Asking the next laid layer's source rows for all
    // its rows here, as its turn nears, made 3,000 scaled layers no sooner.
    const TransformedRows* const laid = m_plan.anyLaid ? m_plan.laidOf[i] : nullptr;
    const RowLayer* ahead = p + 1 < here.size() && here[p + 1].line ? &here[p + 1] : nullptr;
    const TransformedRows* const aheadLaid = ahead && m_plan.anyLaid ? m_plan.laidOf[ahead->layer] : nullptr;
    if (ahead)
        __builtin_prefetch(&rows[ahead->layer]);
    RowLayer taken;
    for (int r = 0; r < count; ++r) {
        if (hiding && ahead && !aheadLaid) {
            // Only what the plan keeps of it, to its last line.
            const std::ptrdiff_t down = std::ptrdiff_t(r) * walkLayers[ahead->layer].stride;
            for (const auto& [first, end] : piecesTogetherAt(p + 1, r)) {
                for (int x = first; x < end + 15; x += 16)
                    __builtin_prefetch(ahead->at(std::min(x, end - 1)) + down);
            }
        } else if (ahead && !aheadLaid) {
            const uint8_t* const from = ahead->at(ahead->reach.first) + r * walkLayers[ahead->layer].stride;
            for (int x = 0; x < ahead->reach.end - ahead->reach.first; x += 16)
                __builtin_prefetch(from + 4 * x);
        }
        if (r > 0)
            takeRowLayer(taken, walkLayers[i], i, y + r, laid ? layTogether(*laid, walkLayers[i], y + r) : nullptr);
        const RowLayer& layer = r > 0 ? taken : here[p];
        const Reach& reach = layer.reach;
        uint8_t* const row = made[r];
        const std::pair<int, int> piece(reach.first, reach.end);
        const std::span<const std::pair<int, int>> pieces =
            hiding ? piecesTogetherAt(p, r) : std::span(&piece, reach.end > reach.first ? 1 : 0);
        if (group.copies && p == group.first) {
            copyBottomRow(row, m_width, layer, pieces);
        } else if (reach.end <= reach.first) {
            continue;
        } else if (group.way == GroupWay::alone) {
            // Over its whole reach, as a row by row walk blends it: what an
            // opaque run above hides of it is written again there.
            blendAlone(fresh, rows[i], row + 4 * reach.first, layer, reach.first, reach.end - reach.first, y + r);
        } else {
            for (const auto& [first, end] : pieces)
                blendNormal(fresh, row + 4 * first, layer, first, end - first);
        }
    }
}

// The plans of rows `y` to `y + count`, whose layers are those of row `y`
// (in `here`), kept for each layer and row: each row's search for what the
// opaque runs above a layer hide of it, as a row by row walk makes it. The
// layers are all read from their own pixels, none laid, so a row's are
// taken in again here and once more as they are blended.
void CompositorBand::planRowsTogether(int y, int count)
{
    const std::vector<RowLayer>& here = m_room.here;
    std::vector<RowLayer>& planned = m_room.plannedTogether;
    const std::size_t layers = here.size();
    m_together = layers;
    m_room.piecesTogether.clear();
    m_room.piecesOfTogether.assign(layers * std::size_t(count), {0, 0});
    planned.resize(layers);
    const auto all = [](std::size_t) { return true; };
    for (int r = 0; r < count; ++r) {
        if (r > 0) {
            // Each layer's spans a far read of their own, asked for a few
            // layers ahead (waited on one after another, they were half the
            // planning under 10,000 layers).
            constexpr std::size_t spansAhead = 8;
            for (std::size_t p = 0; p < layers; ++p) {
                if (p + spansAhead < layers) {
                    const WalkLayer& ahead = m_plan.walkLayers[here[p + spansAhead].layer];
                    if (ahead.known)
                        __builtin_prefetch(&ahead.known[y + r - ahead.originY]);
                }
                takeRowLayer(planned[p], m_plan.walkLayers[here[p].layer], here[p].layer, y + r);
            }
        }
        // Searched whatever the row's opaque runs hid: a row by row walk
        // leaves rows unsearched where the search hid little, but a layer
        // blended over them all is read where any of them shows it.
        plan(r > 0 ? planned : here, 1, y + r, all);
        for (std::size_t p = 0; p < layers; ++p) {
            const std::size_t from = m_room.piecesTogether.size();
            for (const std::pair<int, int>& piece : piecesAt(p)) {
                if (m_room.piecesTogether.size() > from
                    && piece.first - m_room.piecesTogether.back().second < shortestHiddenGap)
                    m_room.piecesTogether.back().second = piece.second;
                else
                    m_room.piecesTogether.push_back(piece);
            }
            m_room.piecesOfTogether[std::size_t(r) * m_together + p] = {uint32_t(from),
                                                                        uint32_t(m_room.piecesTogether.size())};
        }
    }
}

// Row `y` of the laid layer `layer` (its draw `laid`), laid into the band's
// row for it; nothing off its area.
const uint8_t* CompositorBand::layTogether(const TransformedRows& laid, const WalkLayer& layer, int y)
{
    if (y < layer.top || y > layer.bottom)
        return nullptr;
    std::vector<uint32_t>& row = m_room.laidTogether;
    if (row.size() < std::size_t(layer.width))
        row.resize(std::size_t(layer.width));
    laid.layRow(y, layer.left, layer.right, row.data());
    return reinterpret_cast<const uint8_t*>(row.data());
}

// Rows `y` on over which the layers of row `y` (in `here`, planned) are
// all there are, at most rowsBlendedTogether of them, blended each layer
// over all of them before the next: a layer's rows after the first are
// taken in as it is blended. The rows go out whole, none straight from the
// bottom layer's pixels nor with the layer above it fused: the same bytes.
// Returns how many of the layers of the row after them (`end`, taken into
// `here`) hide an opaque run, as take() tells.
std::size_t CompositorBand::blendRowsTogether(int y, int& end, bool hiding)
{
    const bool fresh = m_plan.fresh;
    const bool streams = m_plan.streams;
    const std::vector<RowGroup>& groups = m_room.groups;
    LayerRowSweep::Walk& walk = *m_room.walk;
    int count = 1;
    bool changed = false;
    for (; count < rowsBlendedTogether && y + count < m_endY; ++count) {
        walk.advance();
        followWalk();
        m_laidPlaces->letGo(walk.left());
        RowWalkCount::add(y + count, walk.looked() + walk.layers().size());
        changed = !walk.entered().empty() || !walk.left().empty();
        if (changed)
            break;
    }
    end = y + count;
    if (streams && m_room.madeTogether.size() < std::size_t(count) * m_rowBytes)
        m_room.madeTogether.resize(std::size_t(rowsBlendedTogether) * m_rowBytes);
    std::array<uint8_t*, rowsBlendedTogether> made{};
    for (int r = 0; r < count; ++r) {
        made[std::size_t(r)] =
            streams ? m_room.madeTogether.data() + std::size_t(r) * m_rowBytes : m_bits + (y + r) * m_stride;
        if (fresh && !m_plan.copiesBottom)
            clearBandPixels(made[std::size_t(r)], 0, m_width);
    }
    if (hiding)
        planRowsTogether(y, count);
    for (const RowGroup& group : groups) {
        for (std::size_t p = group.first; p < group.end; ++p)
            blendLayerOverRows(group, p, y, count, made.data(), hiding);
    }
    for (int r = 0; streams && r < count; ++r)
        RowStreaming::streamRow(m_bits + (y + r) * m_stride, made[std::size_t(r)], m_rowBytes);
    if (end == m_endY)
        return 0;
    if (changed)
        return take(m_room.here, walk.layers(), end);
    const std::size_t opaque = takeNextRow(end - 1);
    std::swap(m_room.here, m_room.next);
    return opaque;
}

void CompositorBand::walkRows()
{
    using Way = GroupWay;
    const bool fresh = m_plan.fresh;
    const bool copiesBottom = m_plan.copiesBottom;
    const bool streams = m_plan.streams;
    // Each row's layers are found a row ahead, so that what the next
    // row reads can be asked of memory while this one goes out.
    std::vector<RowLayer>& here = m_room.here;
    std::vector<RowLayer>& next = m_room.next;
    const std::vector<RowGroup>& groups = m_room.groups;
    LayerRowSweep::Walk& walk = *m_room.walk;
    followWalk();
    std::size_t opaqueHere = take(here, walk.layers(), m_topRow);
    std::size_t opaqueNext = 0;
    RowWalkCount::add(m_topRow, walk.looked() + walk.layers().size());
    bool planned = false;
    for (int y = m_topRow; y < m_endY; ++y) {
        uint8_t* const target = m_bits + y * m_stride;
        uint8_t* row = streams ? m_room.made.data() : target;
        if (!planned)
            plan(here, opaqueHere, y, [](std::size_t) { return false; });
        planned = false;
        if (blendsRowsTogether(here, opaqueHere, copiesBottom, !m_plan.anyLaid)) {
            int end = y;
            opaqueHere = blendRowsTogether(y, end, opaqueHere != 0);
            y = end - 1;
            continue;
        }
        if (fresh && !copiesBottom)
            clearBandPixels(row, 0, m_width);
        // The copied bottom layer alone in its group and a normal layer
        // below full opacity alone next above it go in one pass.
        const std::size_t overCopy = groups.size() >= 2 && groups[0].copies && groups[0].end == 1
                                             && groups[1].way == Way::alone && here[groups[1].first].overCopy
                                         ? groups[1].first
                                         : noLayerPlace;
        if (m_plan.straight)
            findRunsGoingOut(overCopy);
        blendGroups(row, y, overCopy);
        const bool more = y + 1 < m_endY;
        if (more)
            opaqueNext = takeNextRow(y);
        if (streams)
            planned = streamRow(target, row, y, more, opaqueNext, overCopy);
        if (more) {
            std::swap(here, next);
            opaqueHere = opaqueNext;
        }
    }
    if (streams)
        RowStreaming::streamedRowsDone();
}

} // namespace nilt::compositing
