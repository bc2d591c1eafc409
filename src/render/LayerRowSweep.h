#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// What a composite's walk down the canvas rows needs to know of the layers
// over each row, found at the cost of those layers rather than of the whole
// stack: a document of thousands of small layers has only a few over any
// one row.
namespace nilt::compositing {

// The rows [top, bottom] a layer crosses; none when bottom < top.
struct LayerRows {
    int top = 0;
    int bottom = -1;
};

// The layers of a stack sorted once by their top row, so that a walk down
// the rows takes each layer in at its top row and lets it go past its
// bottom one.
class LayerRowSweep {
public:
    // The rows of each layer, by its place in the stack (bottom first).
    explicit LayerRowSweep(std::vector<LayerRows> rows);

    // The layers crossing one row after another, from a first row down.
    class Walk {
    public:
        // At row `y`: its layers are found among those whose top row is not
        // below it, as a band of rows starts.
        Walk(const LayerRowSweep& sweep, int y);
        // Starts again as a walk of `sweep` at row `y` would, in the room it
        // holds.
        void restart(const LayerRowSweep& sweep, int y);
        // The layers crossing the row, by their place in the stack.
        std::span<const uint32_t> layers() const { return m_layers; }
        // On to the next row: those of this row that go on, with the ones
        // whose top row it is.
        void advance();
        // The layers looked at to find this row's: those of the row above
        // and those taken in.
        std::size_t looked() const { return m_looked; }
        // The layers taken in at this row (every one at the first) and
        // those let go past the row above.
        std::span<const uint32_t> entered() const { return m_entering; }
        std::span<const uint32_t> left() const { return m_left; }

    private:
        const LayerRowSweep* m_sweep = nullptr;
        int m_y = 0;
        std::size_t m_nextByTop = 0;
        std::size_t m_looked = 0;
        std::vector<uint32_t> m_layers;
        std::vector<uint32_t> m_going;
        std::vector<uint32_t> m_entering;
        std::vector<uint32_t> m_left;
    };

private:
    std::vector<LayerRows> m_rows;
    // Layers crossing any row, by top row and then by place in the stack.
    std::vector<uint32_t> m_byTop;
};

// The columns of one row that layers cover, as sorted runs apart from each
// other, gathered from the top of the stack down: each layer asks which of
// its columns nothing above it covers before its own run is added.
class CoveredColumns {
public:
    void clear() { m_runs.clear(); }
    // Columns [first, end) covered as well.
    void add(int first, int end);
    // Each run of [first, end) not covered, left to right, as take(first, end).
    template <typename Take>
    void eachUncovered(int first, int end, const Take& take) const;
    // eachUncovered(first, end, take) and then add(addFirst, addEnd), the
    // runs searched once for both where the added run lies within the one
    // asked about (a layer's opaque run within its reach).
    template <typename Take>
    void eachUncoveredThenAdd(int first, int end, int addFirst, int addEnd, const Take& take);
    const std::vector<std::pair<int, int>>& runs() const { return m_runs; }

private:
    // The first run that ends at `column` or past it.
    std::size_t firstEndingFrom(int column) const;
    // eachUncovered and add from run `from` on, all runs before it ending
    // before `first`.
    template <typename Take>
    void eachUncoveredFrom(std::size_t from, int first, int end, const Take& take) const;
    void addFrom(std::size_t from, int first, int end);

    std::vector<std::pair<int, int>> m_runs;
};

inline std::size_t CoveredColumns::firstEndingFrom(int column) const
{
    // A row's runs are few: counting those that end before the column costs
    // no guess, where a binary search's branches went wrong about half the
    // time (its branch held a tenth of the row plan's samples among a
    // thousand small layers).
    constexpr std::size_t counted = 32;
    if (m_runs.size() > counted) {
        return std::size_t(std::lower_bound(m_runs.begin(), m_runs.end(), column,
                                            [](const std::pair<int, int>& r, int c) { return r.second < c; })
                           - m_runs.begin());
    }
    std::size_t before = 0;
    for (const auto& run : m_runs)
        before += std::size_t(run.second < column);
    return before;
}

template <typename Take>
void CoveredColumns::eachUncovered(int first, int end, const Take& take) const
{
    if (end <= first)
        return;
    // From the first run ending past `first`; the runs' ends rise as their
    // starts do.
    eachUncoveredFrom(firstEndingFrom(first + 1), first, end, take);
}

template <typename Take>
void CoveredColumns::eachUncoveredThenAdd(int first, int end, int addFirst, int addEnd, const Take& take)
{
    if (addEnd > addFirst && (addFirst < first || addEnd > end)) {
        eachUncovered(first, end, take);
        add(addFirst, addEnd);
        return;
    }
    // Runs that end at `first` itself only touch it: passed over below.
    const std::size_t from = firstEndingFrom(first);
    if (end > first)
        eachUncoveredFrom(from, first, end, take);
    if (addEnd > addFirst)
        addFrom(from, addFirst, addEnd);
}

template <typename Take>
void CoveredColumns::eachUncoveredFrom(std::size_t from, int first, int end, const Take& take) const
{
    auto run = m_runs.begin() + std::ptrdiff_t(from);
    int x = first;
    for (; run != m_runs.end() && run->first < end; ++run) {
        if (run->first > x)
            take(x, run->first);
        x = std::max(x, run->second);
        if (x >= end)
            return;
    }
    take(x, end);
}

// The lines (sixteen pixels, 64 bytes) of a canvas row that none of a
// changing set of layers reaches, counted line by line as layers come and
// go: a layer costs the lines it spans, not the others over the row. The
// row is taken to start at a line; columns past its last whole line are
// never unreached.
class UnreachedLines {
public:
    static constexpr int pixels = 16;
    explicit UnreachedLines(int width) { reset(width); }
    // As made for `width` columns, in the room it holds.
    void reset(int width);
    // A layer reaching columns [first, end) comes, or goes.
    void add(int first, int end) { count(first, end, 1); }
    void remove(int first, int end) { count(first, end, -1); }
    // The runs of lines within columns [first, end) that no more than
    // `most` layers reach (0 or 1), as columns, left to right; those shorter
    // than `shortest` lines left out.
    const std::vector<std::pair<int, int>>& within(int first, int end, int shortest, int most = 0);

private:
    void count(int first, int end, int by);

    std::vector<int32_t> m_reaching;
    // The runs for each `most`, found again after a change.
    std::array<std::vector<std::pair<int, int>>, 2> m_runs;
    std::array<bool, 2> m_changed{true, true};
    std::vector<std::pair<int, int>> m_within;
};

// The runs of whole lines (of UnreachedLines::pixels columns) within
// [first, end) that no run of `touched` (columns, in any order; sorted here)
// reaches, those shorter than `shortest` lines left out, left to right, into
// `out`: what UnreachedLines finds, from the columns a few layers' rows
// reach rather than their areas.
void untouchedLines(int first, int end, std::vector<std::pair<int, int>>& touched, int shortest,
                    std::vector<std::pair<int, int>>& out);

// Columns [first, end) of each run of `runs` (sorted, apart) but those of
// `taken` (sorted, apart), left to right, into `out`.
void runsWithout(std::span<const std::pair<int, int>> runs, std::span<const std::pair<int, int>> taken,
                 std::vector<std::pair<int, int>>& out);

// How many layers the composite's walk looked at for each canvas row (a
// layer's reach found, a layer taken in or let go, a layer asked what covers
// it or adding what it covers), added up while one lives: for tests, which
// hold that a row costs the layers over it and not the whole stack. One at a
// time; each row is counted by the one thread that composites it.
class RowWalkCount {
public:
    explicit RowWalkCount(int rows);
    ~RowWalkCount();
    RowWalkCount(const RowWalkCount&) = delete;
    RowWalkCount& operator=(const RowWalkCount&) = delete;
    std::int64_t at(int row) const { return m_rows[std::size_t(row)]; }

    // Counted against row `y` of the count that lives, if one does.
    static void add(int y, std::size_t layers);

private:
    std::vector<std::int64_t> m_rows;
};

} // namespace nilt::compositing
