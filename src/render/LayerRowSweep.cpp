/*
 * Orders a stack's layers by top row and walks down the canvas rows with a live set of those
 * crossing the current one, and keeps column runs and line counts for finding what layers leave
 * free in a row. The sweep is built once and then only read; each walk holds its own position in
 * that order and its own lists, so it starts with a search and moves down one row at a time. The
 * column helpers work on half-open runs, left to right, and round to whole lines so that a partly
 * reached line never counts as free. A separate tally of layers looked at goes through one
 * process-wide pointer.
 */
#include "render/LayerRowSweep.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace nilt::compositing {

LayerRowSweep::LayerRowSweep(std::vector<LayerRows> rows) : m_rows(std::move(rows))
{
    // Layers with no rows are left out of both the range and the order, so whatever is taken from
    // m_byTop crosses at least its own top row.
    int firstTop = std::numeric_limits<int>::max();
    int lastTop = std::numeric_limits<int>::min();
    std::size_t crossing = 0;
    for (const LayerRows& r : m_rows) {
        if (r.bottom >= r.top) {
            firstTop = std::min(firstTop, r.top);
            lastTop = std::max(lastTop, r.top);
            ++crossing;
        }
    }
    m_byTop.resize(crossing);
    if (crossing == 0)
        return;
    // Counted by top row, in stack order within a row, where the rows are
    // few beside the layers (a canvas's, thousands of layers over it): a
    // sort of the layers by their rows took the calling thread 0.1 ms for
    // 3,000 layers, a count of them a tenth of that. Elsewhere each layer's
    // top row and place are sorted as one number.
    const std::int64_t tops = std::int64_t(lastTop) - firstTop + 1;
    if (tops <= std::int64_t(4 * crossing) + 256) {
        // Counts sit one slot up, so the running sum leaves in starts[t] the first place for top
        // row t. Tops 5, 3, 5 give 0, 1, 1, 3, and placing the layers in stack order yields 1, 0,
        // 2.
        std::vector<uint32_t> starts(std::size_t(tops) + 1);
        for (const LayerRows& r : m_rows) {
            if (r.bottom >= r.top)
                ++starts[std::size_t(r.top - firstTop) + 1];
        }
        for (std::size_t t = 1; t < starts.size(); ++t)
            starts[t] += starts[t - 1];
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].bottom >= m_rows[i].top)
                m_byTop[starts[std::size_t(m_rows[i].top - firstTop)]++] = uint32_t(i);
        }
        return;
    }
    // Flipping the sign bit makes negative tops sort below positive ones as unsigned numbers: −1
    // becomes 0x7FFFFFFF and 0 becomes 0x80000000. The stack place in the low half breaks ties,
    // and the narrowing cast below takes it back out.
    std::vector<uint64_t> keys;
    keys.reserve(crossing);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].bottom >= m_rows[i].top)
            keys.push_back(uint64_t(uint32_t(m_rows[i].top) ^ 0x80000000u) << 32 | i);
    }
    std::ranges::sort(keys);
    for (std::size_t k = 0; k < keys.size(); ++k)
        m_byTop[k] = uint32_t(keys[k]);
}

LayerRowSweep::Walk::Walk(const LayerRowSweep& sweep, int y) { restart(sweep, y); }

void LayerRowSweep::Walk::restart(const LayerRowSweep& sweep, int y)
{
    // Only a pointer is kept, so the sweep must outlive the walk and stay where it is.
    m_sweep = &sweep;
    m_y = y;
    m_layers.clear();
    m_going.clear();
    m_left.clear();
    const auto& byTop = sweep.m_byTop;
    m_nextByTop = std::size_t(std::ranges::upper_bound(byTop, y, {}, [&](uint32_t i) { return sweep.m_rows[i].top; })
                              - byTop.begin());
    for (std::size_t k = 0; k < m_nextByTop; ++k) {
        if (sweep.m_rows[byTop[k]].bottom >= y)
            m_layers.push_back(byTop[k]);
    }
    // Gathered by top row, they go back to stack order here; the merge in advance() relies on it.
    std::ranges::sort(m_layers);
    m_looked = m_nextByTop;
    m_entering = m_layers;
}

void LayerRowSweep::Walk::advance()
{
    ++m_y;
    const auto& rows = m_sweep->m_rows;
    const auto& byTop = m_sweep->m_byTop;
    // Taken before any layer is dropped, so those that leave count as looked at too.
    m_looked = m_layers.size();
    m_left.clear();
    std::erase_if(m_layers, [&](uint32_t i) {
        const bool going = rows[i].bottom < m_y;
        if (going)
            m_left.push_back(i);
        return going;
    });
    m_entering.clear();
    // Everything with a higher top was passed already, so these start exactly at m_y and their
    // bottoms need no check.
    for (; m_nextByTop < byTop.size() && rows[byTop[m_nextByTop]].top <= m_y; ++m_nextByTop)
        m_entering.push_back(byTop[m_nextByTop]);
    m_looked += m_entering.size();
    if (m_entering.empty())
        return;
    // Those with one top row are in stack order already.
    m_going.resize(m_layers.size() + m_entering.size());
    // A merge can't write over its own input, so it goes to the spare list, and the swap keeps
    // both lists' room for later rows.
    std::ranges::merge(m_layers, m_entering, m_going.begin());
    std::swap(m_layers, m_going);
}

void UnreachedLines::reset(int width)
{
    m_reaching.assign(std::size_t(std::max(0, width / pixels)), 0);
    for (auto& runs : m_runs)
        runs.clear();
    m_changed = {true, true};
    m_within.clear();
}

void UnreachedLines::count(int first, int end, int by)
{
    const int lines = int(m_reaching.size());
    const int from = std::clamp(first / pixels, 0, lines);
    const int to = std::clamp((end + pixels - 1) / pixels, 0, lines);
    for (int line = from; line < to; ++line)
        m_reaching[std::size_t(line)] += by;
    if (to > from)
        m_changed = {true, true};
}

// The runs of the whole row are cached per kind and searched again only after a change; the
// clipping is done at each call. The returned list is overwritten by the next call.
const std::vector<std::pair<int, int>>& UnreachedLines::within(int first, int end, int shortest, int most)
{
    const std::size_t kind = most > 0 ? 1 : 0;
    std::vector<std::pair<int, int>>& runs = m_runs[kind];
    if (m_changed[kind]) {
        runs.clear();
        const std::size_t lines = m_reaching.size();
        for (std::size_t line = 0; line < lines;) {
            if (m_reaching[line] > int32_t(kind)) {
                ++line;
                continue;
            }
            std::size_t past = line + 1;
            while (past < lines && m_reaching[past] <= int32_t(kind))
                ++past;
            runs.emplace_back(int(line) * pixels, int(past) * pixels);
            line = past;
        }
        m_changed[kind] = false;
    }
    // Within [first, end) in whole lines.
    const int low = (std::max(first, 0) + pixels - 1) / pixels * pixels;
    // Bounds round inward, so [10, 100) leaves [16, 96).
    const int high = std::max(end, 0) / pixels * pixels;
    m_within.clear();
    for (const auto& [runFirst, runEnd] : runs) {
        const int a = std::max(runFirst, low);
        const int b = std::min(runEnd, high);
        // Length is tested after clipping, so a long run cut short by the bounds can drop out.
        // With `shortest` at 1 or more this also drops runs wholly outside them.
        if (b - a >= shortest * pixels)
            m_within.emplace_back(a, b);
    }
    return m_within;
}

void untouchedLines(int first, int end, std::vector<std::pair<int, int>>& touched, int shortest,
                    std::vector<std::pair<int, int>>& out)
{
    constexpr int pixels = UnreachedLines::pixels;
    out.clear();
    std::ranges::sort(touched);
    // `from` is where the current gap begins. For [0, 64) with [20, 30) touched, the gaps are [0,
    // 16) and [32, 64).
    int from = (std::max(first, 0) + pixels - 1) / pixels * pixels;
    const int high = std::max(end, 0) / pixels * pixels;
    const auto gapTo = [&](int to) {
        if (to - from >= shortest * pixels)
            out.emplace_back(from, to);
    };
    for (const auto& [touchFirst, touchEnd] : touched) {
        // Rounded outward, an empty run such as [20, 20) would otherwise take the whole line from
        // 16 to 32.
        if (touchEnd <= touchFirst)
            continue;
        const int lineFirst = std::max(touchFirst, 0) / pixels * pixels;
        if (lineFirst >= high)
            break;
        gapTo(lineFirst);
        // The maximum matters where an earlier, wider run already reached further than this one.
        from = std::max(from, (touchEnd + pixels - 1) / pixels * pixels);
    }
    gapTo(high);
}

// `out` is cleared first, so it must not be the storage behind either input. Run [0, 100) without
// [10, 20) and [50, 120) gives [0, 10) and [20, 50).
void runsWithout(std::span<const std::pair<int, int>> runs, std::span<const std::pair<int, int>> taken,
                 std::vector<std::pair<int, int>>& out)
{
    out.clear();
    std::size_t t = 0;
    for (auto [first, end] : runs) {
        while (t < taken.size() && taken[t].second <= first)
            ++t;
        // A second index is used because one taken run may reach into the next run as well; `t`
        // moves on only past those that end before it.
        for (std::size_t u = t; u < taken.size() && taken[u].first < end; ++u) {
            if (taken[u].first > first)
                out.emplace_back(first, taken[u].first);
            first = std::max(first, taken[u].second);
        }
        if (end > first)
            out.emplace_back(first, end);
    }
}

void CoveredColumns::add(int first, int end)
{
    if (end > first)
        addFrom(firstEndingFrom(first), first, end);
}

// Every run before `start` must end before `first`. Adding [10, 20) to [0, 10), [20, 30), [40, 50)
// leaves [0, 30), [40, 50): touching runs join, which keeps the list sorted and apart.
void CoveredColumns::addFrom(std::size_t start, int first, int end)
{
    while (start < m_runs.size() && m_runs[start].second < first)
        ++start;
    // The runs it meets or touches become one.
    const auto from = m_runs.begin() + std::ptrdiff_t(start);
    auto to = from;
    while (to != m_runs.end() && to->first <= end)
        ++to;
    if (from == to) {
        m_runs.insert(from, {first, end});
        return;
    }
    from->first = std::min(from->first, first);
    // Ends rise along with starts, so the last run met holds the furthest end of them.
    from->second = std::max(std::prev(to)->second, end);
    m_runs.erase(std::next(from), to);
}

namespace {

std::atomic<RowWalkCount*> liveCount{nullptr};

} // namespace

RowWalkCount::RowWalkCount(int rows) : m_rows(std::size_t(std::max(0, rows)), 0)
{
    // The release pairs with the acquire in add(), so a thread that sees the pointer also sees the
    // rows already set to zero.
    liveCount.store(this, std::memory_order_release);
}

RowWalkCount::~RowWalkCount() { liveCount.store(nullptr, std::memory_order_release); }

void RowWalkCount::add(int y, std::size_t layers)
{
    RowWalkCount* count = liveCount.load(std::memory_order_acquire);
    // Rows outside the tally are ignored.
    if (count && y >= 0 && std::size_t(y) < count->m_rows.size())
        count->m_rows[std::size_t(y)] += std::int64_t(layers);
}

} // namespace nilt::compositing
