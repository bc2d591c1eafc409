/*
 * Finds the small shift that puts a moving box on a line or makes its gaps equal. Line searches
 * feed anchor and candidate pairs to `BestSnap`, whose tie rule depends on the order they are
 * offered in; the axis version offers a few neighbours instead of the whole list and must keep
 * that same order. The equal-gap search works apart from the lines, on neighbouring rects in a row
 * sorted by their minimum. All of them report a correction to add to the box and give nothing when
 * no match lies within the tolerance.
 */
#include "pointer/ImageEditorSnapSearch.h"

#include "platform/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace nilt {
namespace {

using Anchor = ImageEditorGuideSnapAnchor;
using Orientation = ImageEditorGuideOrientation;

constexpr std::array<Anchor, 3> anchorOrder{Anchor::minimum, Anchor::middle, Anchor::maximum};

// The running best of a search in the order anchors, then ascending
// candidates: the first match within the tolerance, replaced only by a
// strictly closer one.
struct BestSnap {
    double bestDistance;
    std::optional<ImageEditorNearestSnap> match;

    // With a tolerance of 8, a first candidate at distance 8 is taken, a second at 8 is not, and
    // one at 5 replaces it. A distance that is not a number fails both comparisons and is passed
    // over.
    void offer(Anchor anchor, double value, double candidate)
    {
        const double d = candidate - value;
        const double distance = std::abs(d);
        if ((!match && distance <= bestDistance) || distance < bestDistance) {
            match = ImageEditorNearestSnap{anchor, candidate, d};
            bestDistance = distance;
        }
    }
};

// One axis of a box: its extent along x or y.
struct Span1D {
    double min, max;
    [[nodiscard]] double size() const { return max - min; }
    [[nodiscard]] double mid() const { return (min + max) * 0.5; }
};

// The axis names the direction of movement: `horizontal` reads left and right here, while `across`
// reads top and bottom for the same value.
Span1D along(const QRectF& r, Orientation axis)
{
    return axis == Orientation::horizontal ? Span1D{r.left(), r.right()} : Span1D{r.top(), r.bottom()};
}

Span1D across(const QRectF& r, Orientation axis)
{
    return axis == Orientation::horizontal ? Span1D{r.top(), r.bottom()} : Span1D{r.left(), r.right()};
}

// A gap from `from` to `to` along the axis, drawn on the line `at` across it.
ImageEditorSpacingGuide gapGuide(Orientation axis, double from, double to, double at)
{
    if (axis == Orientation::horizontal)
        return {Orientation::horizontal, QPointF(from, at), QPointF(to, at)};
    return {Orientation::vertical, QPointF(at, from), QPointF(at, to)};
}

} // namespace

// The nesting of the loops is the tie rule: anchors outside, candidates inside, so swapping them
// would change which of two equal matches wins.
std::optional<ImageEditorNearestSnap> nearestAnchorSnap(std::span<const ImageEditorSnapAnchorValue> anchors,
                                                        std::span<const double> candidates, double tolerance)
{
    BestSnap best{tolerance, std::nullopt};
    for (const auto& [anchor, value] : anchors)
        for (const double candidate : candidates)
            best.offer(anchor, value, candidate);
    return best.match;
}

std::optional<ImageEditorNearestSnap> nearestSnap(std::span<const double> anchorValues,
                                                  std::span<const double> candidates, double tolerance)
{
    std::vector<ImageEditorSnapAnchorValue> anchors;
    // Values past the third have no anchor to pair with and are ignored.
    for (std::size_t i = 0; i < anchorValues.size() && i < anchorOrder.size(); ++i)
        anchors.emplace_back(anchorOrder[i], anchorValues[i]);
    return nearestAnchorSnap(anchors, candidates, tolerance);
}

double gridSnapStep(double gridSpacing)
{
    // Checked apart because a clamp lets a value that is not a number through. Zero and negative
    // spacings come out as 4.
    if (std::isnan(gridSpacing))
        return 512;
    return std::clamp(gridSpacing, 4.0, 512.0);
}

std::vector<double> gridSnapLines(double gridSpacing, double length)
{
    // Written as a negated comparison so that a length that is not a number is turned away as
    // well.
    if (!(length > 0) || !std::isfinite(length))
        return {};
    const double step = gridSnapStep(gridSpacing);
    // A canvas side is at most tens of thousands of pixels; the cap only
    // guards against an absurd document.
    const double count = std::min(std::ceil(length / step), 1.0e6);
    std::vector<double> lines;
    lines.reserve(std::size_t(count) + 1);
    // The last line is cut back to the length: spacing 30 over 100 gives 0, 30, 60, 90, 100, and
    // over 90 gives 0, 30, 60, 90 with no repeat.
    for (double i = 0; i <= count; ++i)
        lines.push_back(std::min(i * step, length));
    return lines;
}

void normalizeSnapCandidates(std::vector<double>& values)
{
    for (double& value : values)
        value = roundHalfAwayFromZero(value);
    // Has to come before the sort, which needs a consistent order that values that are not numbers
    // would break.
    std::erase_if(values, [](double value) { return std::isnan(value); });
    std::ranges::sort(values);
    // Removes adjacent repeats, hence after the sort; 49.8 and 50.2 both became 50 and leave one
    // entry.
    const auto [first, last] = std::ranges::unique(values);
    values.erase(first, last);
}

// Needs `lines` sorted and `gridStep` above zero, as `normalizeSnapCandidates` and `gridSnapStep`
// leave them.
std::optional<ImageEditorNearestSnap>
ImageEditorSnapAxis::nearestAnchorSnap(std::span<const ImageEditorSnapAnchorValue> anchors, double tolerance) const
{
    const bool hasGrid = gridStep && gridLength > 0 && std::isfinite(gridLength);
    const double step = hasGrid ? *gridStep : 0;
    const double lastIndex = hasGrid ? std::ceil(gridLength / step) : 0;
    BestSnap best{tolerance, std::nullopt};
    for (const auto& [anchor, value] : anchors) {
        // An infinite or undefined value has no neighbours, and its grid index could not be
        // computed.
        if (!std::isfinite(value))
            continue;
        // Only the nearest line on either side can win, and of two at one
        // distance the lower: offer the few neighbours in ascending order.
        std::array<double, 6> near{};
        std::size_t count = 0;
        // The first line not below the value, so a line exactly on the value is `above`, at
        // distance 0.
        const auto above = std::ranges::lower_bound(lines, value);
        if (above != lines.begin())
            near[count++] = *(above - 1);
        if (above != lines.end())
            near[count++] = *above;
        if (hasGrid) {
            // Rounding moves a grid line by at most half a pixel and lines
            // are at least 4 apart, so the nearest lie within one index of
            // the two around the value.
            const double base = std::floor(value / step);
            double previous = std::nan("");
            for (int k = -1; k <= 2; ++k) {
                // Held to the lines that exist. With step 30, length 100 and value 97, the base is
                // 3 and the indices are 2, 3, 4 and 4 again, giving 60, 90 and 100.
                const double index = std::clamp(base + k, 0.0, lastIndex);
                const double line = roundHalfAwayFromZero(std::min(index * step, gridLength));
                // Clamping at either end repeats a line, which is skipped here. `previous` starts
                // as not a number, which differs from everything, so the first line is kept.
                if (line != previous)
                    near[count++] = line;
                previous = line;
                if (count == near.size())
                    break;
            }
        }
        // At most six values: an insertion sort, in place.
        for (std::size_t i = 1; i < count; ++i)
            for (std::size_t j = i; j > 0 && near[j] < near[j - 1]; --j)
                std::swap(near[j], near[j - 1]);
        // Ascending order settles ties: for value 45 between lines at 40 and 50, the one at 40 is
        // offered first and stays.
        for (std::size_t i = 0; i < count; ++i)
            best.offer(anchor, value, near[i]);
    }
    return best.match;
}

std::vector<double> ImageEditorSnapAxis::allCandidates() const
{
    std::vector<double> values = lines;
    if (gridStep) {
        const std::vector<double> grid = gridSnapLines(*gridStep, gridLength);
        values.insert(values.end(), grid.begin(), grid.end());
    }
    // Merges the two lists into one order and drops a grid line that coincides with an explicit
    // one.
    normalizeSnapCandidates(values);
    return values;
}

std::vector<QRectF> sortedForEqualSpacing(std::span<const QRectF> rects, ImageEditorGuideOrientation axis)
{
    std::vector<QRectF> sorted(rects.begin(), rects.end());
    // Rects with the same minimum keep their incoming order, which decides the pairs that the gap
    // search forms.
    std::ranges::stable_sort(sorted, {}, [axis](const QRectF& r) { return along(r, axis).min; });
    return sorted;
}

std::optional<ImageEditorEqualSpacingSnap>
equalSpacingSnap(std::span<const QRectF> rects, ImageEditorGuideOrientation axis, const QRectF& moved, double tolerance)
{
    return equalSpacingSnapInSortedRects(sortedForEqualSpacing(rects, axis), axis, moved, tolerance);
}

// Tries three places for each neighbouring pair of the row: centred between them, before the first
// and after the second. The smallest shift within the tolerance wins, and on a tie the place tried
// earlier.
std::optional<ImageEditorEqualSpacingSnap> equalSpacingSnapInSortedRects(std::span<const QRectF> sortedRects,
                                                                         ImageEditorGuideOrientation axis,
                                                                         const QRectF& moved, double tolerance)
{
    const Span1D m = along(moved, axis);
    const Span1D mAcross = across(moved, axis);
    // The row: rects that share some of the moved box's extent across the
    // axis, touching edges included.
    std::vector<Span1D> row;
    for (const QRectF& rect : sortedRects) {
        const Span1D c = across(rect, axis);
        if (!(c.max < mAcross.min) && !(c.min > mAcross.max))
            row.push_back(along(rect, axis));
    }
    if (row.size() < 2)
        return std::nullopt;

    const double at = mAcross.mid();
    const double width = m.size();
    std::optional<ImageEditorEqualSpacingSnap> taken;
    const auto consider = [&](double newMin, ImageEditorSpacingGuide first, ImageEditorSpacingGuide second) {
        const double correction = newMin - m.min;
        // The negated form also rejects a correction that is not a number.
        if (!(std::abs(correction) <= tolerance))
            return;
        if (taken && !(std::abs(correction) < std::abs(taken->correction)))
            return;
        taken = ImageEditorEqualSpacingSnap{correction, {first, second}};
    };
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
        const Span1D a = row[i];
        const Span1D b = row[i + 1];
        // The room left once the box stands in the gap. For a pair at 0 to 10 and 50 to 60 and a
        // box 20 wide it is 20, so the box goes to 20 and both gaps are 10. Below zero the box
        // does not fit.
        const double centred = b.min - a.max - width;
        if (centred >= 0) {
            const double newMin = a.max + centred * 0.5;
            consider(newMin, gapGuide(axis, a.max, newMin, at), gapGuide(axis, newMin + width, b.min, at));
        }
        const double gap = b.min - a.max;
        // Overlapping pairs have no gap to repeat. In the same example the gap is 40, so the box
        // would start at -60 before the pair or at 100 after it.
        if (gap >= 0) {
            const double beforeMax = a.min - gap;
            consider(beforeMax - width, gapGuide(axis, a.max, b.min, at), gapGuide(axis, beforeMax, a.min, at));
            const double afterMin = b.max + gap;
            consider(afterMin, gapGuide(axis, a.max, b.min, at), gapGuide(axis, b.max, afterMin, at));
        }
    }
    return taken;
}

} // namespace nilt
