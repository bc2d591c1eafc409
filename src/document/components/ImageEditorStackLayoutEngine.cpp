/*
 * Computes the frames of a stack's container and of its children, in child order. The layout
 * function gathers the input into a Pass, clamps and measures the children, settles the
 * container's main length and hands over to singleLine or, for a wrapping row, to wrapped. Both
 * share free length among growing children through distributeGrow, settle the cross sizes and then
 * move a cursor along the main axis. Sizes must be final before a line's used length is summed,
 * because gaps and offsets come from what is left.
 */
#include "document/components/ImageEditorStackLayoutEngine.h"

#include "platform/RectMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace nilt {

bool operator==(const ImageEditorStackLayoutResult& a, const ImageEditorStackLayoutResult& b)
{
    // Different numbers of item frames also make the results unequal.
    return RectMath::equal(a.containerFrame, b.containerFrame)
           && std::ranges::equal(a.itemFrames, b.itemFrames,
                                 [](const QRectF& x, const QRectF& y) { return RectMath::equal(x, y); });
}

namespace ImageEditorStackLayoutEngine {
namespace {

// Stands for "no maximum" as a finite number, so a missing limit needs no separate branch.
constexpr double largestLength = std::numeric_limits<double>::max();

// max(value, floor) that lets a NaN value fall to the floor.
double atLeast(double value, double floor) { return value > floor ? value : floor; }

// The limits of one dimension. The minimum is at least 1 and the upper limit is not below the
// minimum; the defaults apply when there are no constraints.
struct Bounds {
    double minimum = 1;
    double upper = largestLength;
};

Bounds boundsOf(std::optional<double> minimum, std::optional<double> maximum)
{
    // A NaN or infinite limit counts as missing, and limits under 1 are raised to 1.
    const double low = minimum && std::isfinite(*minimum) ? std::max(*minimum, 1.0) : 1.0;
    const double high = maximum && std::isfinite(*maximum) ? std::max(*maximum, 1.0) : largestLength;
    // When the two limits contradict each other the minimum wins: 200 and 100 give 200 for both.
    return {low, low <= high ? high : low};
}

Bounds boundsOf(const std::optional<NiltFigmaSizeConstraints>& constraints, Dimension dimension)
{
    if (!constraints)
        return {};
    return dimension == Dimension::width ? boundsOf(constraints->minWidth, constraints->maxWidth)
                                         : boundsOf(constraints->minHeight, constraints->maxHeight);
}

double length(QSizeF size, Dimension dimension) { return dimension == Dimension::width ? size.width() : size.height(); }

void setLength(QSizeF& size, Dimension dimension, double value)
{
    if (dimension == Dimension::width)
        size.setWidth(value);
    else
        size.setHeight(value);
}

// The ascent a child brings to a baseline row, from its height and its
// text baseline.
double ascentOf(double height, const std::optional<double>& baseline)
{
    // Without a usable baseline the child rests on its bottom edge. For a height of 20, a baseline
    // of 15 gives 15, one of 30 is cut to 20 and one of -3 gives 0.
    double ascent = atLeast(height, 0);
    if (baseline && std::isfinite(*baseline))
        ascent = *baseline <= 0 ? 0 : std::min(ascent, *baseline);
    return ascent;
}

// The free length may be negative: a child 40 too long is centred at -20 and sticks out equally at
// both ends.
double alignedOffset(double freeLength, ImageEditorStackCrossAlignment alignment)
{
    switch (alignment) {
    case ImageEditorStackCrossAlignment::center:
        return freeLength * 0.5;
    case ImageEditorStackCrossAlignment::end:
        return freeLength;
    case ImageEditorStackCrossAlignment::start:
    // A baseline alignment gets here for stretching children and for the block of tracks as a
    // whole, which both sit at the start.
    case ImageEditorStackCrossAlignment::baseline:
        return 0;
    }
    return 0;
}

double primaryOffset(double freeLength, ImageEditorStackPrimaryAlignment alignment)
{
    switch (alignment) {
    case ImageEditorStackPrimaryAlignment::center:
        return freeLength * 0.5;
    case ImageEditorStackPrimaryAlignment::end:
        return freeLength;
    case ImageEditorStackPrimaryAlignment::start:
    // Reached for a line with a single child, which has no gap to widen and so stays at the start.
    case ImageEditorStackPrimaryAlignment::spaceBetween:
        return 0;
    }
    return 0;
}

// The working state of one pass, every array padded to the child count.
struct Pass {
    ImageEditorStackLayout layout;
    std::optional<NiltFigmaSizeConstraints> containerConstraints;
    std::vector<QSizeF> sizes;
    std::vector<ImageEditorStackChildLayout> childLayouts;
    std::vector<std::optional<NiltFigmaSizeConstraints>> constraints;
    std::vector<std::optional<double>> baselines;
    // The container's top left corner. It stays where the given frame put it, so hugging moves
    // only the right and bottom edges.
    QPointF origin;
    // Begins as the given frame's size; hugging then overwrites a dimension. Each change is
    // followed by clampContainer, so the constraints have the last word.
    QSizeF container;

    [[nodiscard]] int count() const { return int(sizes.size()); }
    [[nodiscard]] bool grows(int i) const { return childLayouts[std::size_t(i)].grow > 0; }
    [[nodiscard]] bool stretches(int i) const { return childLayouts[std::size_t(i)].stretchesCrossAxis; }

    void clampContainer()
    {
        if (containerConstraints)
            container = clampToConstraints(container, *containerConstraints);
    }
    void clampChild(int i)
    {
        if (const auto& c = constraints[std::size_t(i)])
            sizes[std::size_t(i)] = clampToConstraints(sizes[std::size_t(i)], *c);
    }
    [[nodiscard]] BaselineMetrics metrics(std::span<const int> indices) const
    {
        return baselineMetrics(indices, sizes, childLayouts, baselines);
    }
};

std::vector<int> allIndices(int count)
{
    std::vector<int> indices(static_cast<std::size_t>(count));
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

// Lays all children along one line on either axis. The caller measures widestCross before any
// growing or stretching, and it matters only when the cross axis hugs.
ImageEditorStackLayoutResult singleLine(Pass& pass, double widestCross)
{
    const ImageEditorStackLayout& L = pass.layout;
    const bool horizontal = L.axis == ImageEditorStackAxis::horizontal;
    const Dimension mainDim = horizontal ? Dimension::width : Dimension::height;
    const Dimension crossDim = horizontal ? Dimension::height : Dimension::width;
    const int n = pass.count();
    const double gapCount = std::max(n - 1, 0);
    const double crossPadding = horizontal ? L.paddingTop + L.paddingBottom : L.paddingLeft + L.paddingRight;

    // Has to come before the content area is computed, since stretching and cross alignment use
    // the inner cross length.
    if (L.crossSizingMode == ImageEditorStackSizingMode::hug) {
        setLength(pass.container, crossDim, atLeast(widestCross + crossPadding, 1));
        pass.clampContainer();
    }
    ImageEditorStackLayoutResult result{QRectF(pass.origin, pass.container), {}};
    if (n == 0)
        return result;

    // Paddings larger than the container leave an area of length 0, not a negative one.
    const QRectF content(pass.origin.x() + L.paddingLeft, pass.origin.y() + L.paddingTop,
                         atLeast(pass.container.width() - L.paddingLeft - L.paddingRight, 0),
                         atLeast(pass.container.height() - L.paddingTop - L.paddingBottom, 0));
    const double innerMain = length(content.size(), mainDim);
    const double innerCross = length(content.size(), crossDim);
    const std::vector<int> everyone = allIndices(n);

    bool filled = false;
    // Growing needs a fixed main length. A hugging container was sized from the children's own
    // lengths, so they keep those.
    if (L.primarySizingMode == ImageEditorStackSizingMode::fixed
        && std::ranges::any_of(everyone, [&](int i) { return pass.grows(i); })) {
        double fixedSum = 0;
        for (int i : everyone) {
            if (!pass.grows(i))
                fixedSum += length(pass.sizes[std::size_t(i)], mainDim);
        }
        // With an inner length of 300, one fixed child of 100, two growing ones and a spacing of
        // 10, the growing children share 300 - 100 - 20 = 180.
        const double available = atLeast(innerMain - fixedSum - gapCount * L.spacing, 0);
        distributeGrow(everyone, pass.sizes, pass.childLayouts, pass.constraints, mainDim, available);
        filled = true;
    }
    // In a hugging line, stretching children keep their own cross size; only a fixed container
    // gives them a length to fill.
    if (L.crossSizingMode == ImageEditorStackSizingMode::fixed) {
        for (int i : everyone) {
            if (pass.stretches(i))
                setLength(pass.sizes[std::size_t(i)], crossDim, std::max(innerCross, 1.0));
        }
    }
    // Follows stretching, so a maximum can leave a stretched child shorter than the line; the
    // cross alignment then places it. It must precede the sum of used lengths below.
    for (int i : everyone)
        pass.clampChild(i);

    double used = 0;
    for (const QSizeF& size : pass.sizes)
        used += length(size, mainDim);

    // For spaceBetween the gap is worked out from the free length instead: in 300, three children
    // totalling 240 get gaps of 30, and children totalling 360 get gaps of -30. If children grew,
    // the spacing stays and the line begins at the content edge, even when maximums left some
    // length unused.
    double gap = L.spacing;
    double offset = 0;
    if (filled) {
        // Growing children already took the free length.
    } else if (L.primaryAlignment == ImageEditorStackPrimaryAlignment::spaceBetween && n != 1) {
        // Negative when the children overflow: they overlap.
        gap = (innerMain - used) / gapCount;
    } else {
        // Two children of 50 with a spacing of 10 in a length of 300 leave 190, so centring starts
        // them at 95.
        offset = primaryOffset(innerMain - used - gapCount * L.spacing, L.primaryAlignment);
    }

    // Read only for baseline rows, but computed for every line.
    const double maxAscent = pass.metrics(everyone).maxAscent;
    double cursor = (horizontal ? content.x() : content.y()) + offset;
    const double crossStart = horizontal ? content.y() : content.x();
    for (int i : everyone) {
        const QSizeF size = pass.sizes[std::size_t(i)];
        const double crossSize = length(size, crossDim);
        double crossPosition = 0;
        // Lines up the baselines: with a largest ascent of 15, a child whose ascent is 10 starts 5
        // below the content's top. Stretching children are left out because they fill the row from
        // its start.
        if (horizontal && L.crossAlignment == ImageEditorStackCrossAlignment::baseline && !pass.stretches(i))
            crossPosition = content.y() + maxAscent - ascentOf(size.height(), pass.baselines[std::size_t(i)]);
        else
            crossPosition = crossStart + alignedOffset(innerCross - crossSize, L.crossAlignment);
        result.itemFrames.push_back(horizontal ? QRectF(cursor, crossPosition, size.width(), size.height())
                                               : QRectF(crossPosition, cursor, size.width(), size.height()));
        cursor += length(size, mainDim) + gap;
    }
    return result;
}

// A horizontal stack broken into rows (tracks) where its children do not fit.
ImageEditorStackLayoutResult wrapped(Pass& pass)
{
    // Normalising leaves wrapping on for horizontal layouts only, so width is the main dimension
    // throughout and height the cross one.
    const ImageEditorStackLayout& L = pass.layout;
    const int n = pass.count();
    if (n == 0) {
        if (L.crossSizingMode == ImageEditorStackSizingMode::hug) {
            // With no children there are no tracks to measure, so hugging leaves just the
            // paddings, or 1 if they are smaller.
            pass.container.setHeight(atLeast(L.paddingTop + L.paddingBottom, 1));
            pass.clampContainer();
        }
        return {QRectF(pass.origin, pass.container), {}};
    }
    const double available = atLeast(pass.container.width() - L.paddingLeft - L.paddingRight, 0);

    std::vector<std::vector<int>> tracks;
    // Rows are filled greedily with the widths as they are before growing. With 200 available, a
    // spacing of 10 and three children of 90, the first two take 190 and the third begins a new
    // row.
    double line = 0;
    for (int i = 0; i < n; ++i) {
        const double width = pass.sizes[std::size_t(i)].width();
        // Written as "not beyond" so that a NaN line width counts as fitting.
        if (!tracks.empty() && !(line + L.spacing + width > available)) {
            tracks.back().push_back(i);
            line += L.spacing + width;
        } else {
            // A child wider than the whole row still gets a track of its own, so no track is
            // empty.
            tracks.push_back({i});
            line = width;
        }
    }

    const auto trackGrows = [&](const std::vector<int>& track) {
        return std::ranges::any_of(track, [&](int i) { return pass.grows(i); });
    };
    // Growing comes after the breaks are decided and does not move them. Each track shares out its
    // own leftover: in 200, a fixed 90, a spacing of 10 and one growing child give that child 100.
    if (L.primarySizingMode == ImageEditorStackSizingMode::fixed) {
        for (const std::vector<int>& track : tracks) {
            if (!trackGrows(track))
                continue;
            double fixedSum = 0;
            for (int i : track) {
                if (!pass.grows(i))
                    fixedSum += pass.sizes[std::size_t(i)].width();
            }
            const double trackAvailable = atLeast(available - fixedSum - double(track.size() - 1) * L.spacing, 0);
            distributeGrow(track, pass.sizes, pass.childLayouts, pass.constraints, Dimension::width, trackAvailable);
        }
    }

    const bool baseline = L.crossAlignment == ImageEditorStackCrossAlignment::baseline;
    std::vector<double> trackCross;
    for (const std::vector<int>& track : tracks) {
        if (baseline) {
            // A baseline track can need more height than its tallest child, because ascents and
            // descents are gathered from different children.
            trackCross.push_back(pass.metrics(track).crossExtent);
            continue;
        }
        double tallest = 0;
        for (int i : track) {
            if (pass.sizes[std::size_t(i)].height() > tallest)
                tallest = pass.sizes[std::size_t(i)].height();
        }
        trackCross.push_back(tallest);
    }

    const double T = double(tracks.size());
    const double trackGaps = std::max(T - 1, 0.0);
    // Needs two tracks, which also keeps the division by T - 1 below away from zero.
    const bool spread =
        L.crossTrackAlignment == ImageEditorStackCrossTrackAlignment::spaceBetween && tracks.size() >= 2;
    const auto sumOfTracks = [&] { return std::accumulate(trackCross.begin(), trackCross.end(), 0.0); };
    // When tracks are spread, the counter spacing is ignored and the gaps come from the free
    // height.
    double total = sumOfTracks() + (spread ? 0 : L.counterSpacing * trackGaps);

    if (L.crossSizingMode == ImageEditorStackSizingMode::hug) {
        pass.container.setHeight(atLeast(total + L.paddingTop + L.paddingBottom, 1));
        pass.clampContainer();
    } else if (!spread && std::ranges::all_of(allIndices(n), [&](int i) { return pass.stretches(i); })) {
        // Tracks take up spare height only if every child stretches and the tracks are not spread.
        // Two tracks of 50 with a gap of 10 in an inner height of 150 leave 40, so each grows to
        // 70.
        const double inner = atLeast(pass.container.height() - L.paddingTop - L.paddingBottom, 0);
        const double extra = atLeast(inner - total, 0) / T;
        for (double& cross : trackCross)
            cross += extra;
        // Summed again so that the block offset below does not hand out the same spare height
        // twice.
        total = sumOfTracks() + L.counterSpacing * trackGaps;
    }

    // Read again from the container, since hugging or its constraints may have changed the height.
    const double inner = atLeast(pass.container.height() - L.paddingTop - L.paddingBottom, 0);
    double trackGap = L.counterSpacing;
    double blockOffset = 0;
    // Spread tracks touch if there is no spare height, as when a hugging container fits them
    // exactly. A lone track under spaceBetween takes neither branch and stays at the top.
    if (spread)
        trackGap = atLeast(inner - sumOfTracks(), 0) / (T - 1);
    else if (L.crossTrackAlignment == ImageEditorStackCrossTrackAlignment::automatic)
        blockOffset = alignedOffset(atLeast(inner - total, 0), L.crossAlignment);

    // The frames are created up front and filled by child index, so the result keeps child order
    // whatever the tracks.
    ImageEditorStackLayoutResult result{QRectF(pass.origin, pass.container), std::vector<QRectF>(std::size_t(n))};
    double trackTop = pass.origin.y() + L.paddingTop + blockOffset;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const std::vector<int>& track = tracks[t];
        const double k = double(track.size());
        const double cross = trackCross[t];
        const double maxAscent = pass.metrics(track).maxAscent;
        double widths = 0;
        for (int i : track)
            widths += pass.sizes[std::size_t(i)].width();

        double gap = L.spacing;
        double offset = 0;
        if (L.primarySizingMode == ImageEditorStackSizingMode::fixed && trackGrows(track)) {
            // The growing children took the free width.
        } else if (track.size() >= 2 && L.primaryAlignment == ImageEditorStackPrimaryAlignment::spaceBetween) {
            // Floored at 0, so unlike in a single line the children do not overlap when they are
            // too wide.
            gap = atLeast(available - widths, 0) / (k - 1);
        } else {
            offset = primaryOffset(available - widths - (k - 1) * L.spacing, L.primaryAlignment);
        }

        double cursor = pass.origin.x() + L.paddingLeft + offset;
        for (int i : track) {
            // A copy, because the stretched height belongs to this frame only and the sizes in the
            // pass stay as measured.
            QSizeF size = pass.sizes[std::size_t(i)];
            // Stretching fills the track and not the container, so here it also works when the
            // container hugs.
            if (pass.stretches(i))
                size.setHeight(std::max(cross, 1.0));
            // A maximum height may make the child shorter than its track again, and the alignment
            // below uses the clamped height.
            if (const auto& c = pass.constraints[std::size_t(i)])
                size = clampToConstraints(size, *c);
            double y = 0;
            if (baseline && !pass.stretches(i))
                y = trackTop + maxAscent - ascentOf(size.height(), pass.baselines[std::size_t(i)]);
            else
                y = trackTop + alignedOffset(cross - size.height(), L.crossAlignment);
            result.itemFrames[std::size_t(i)] = QRectF(cursor, y, size.width(), size.height());
            cursor += size.width() + gap;
        }
        trackTop += cross + trackGap;
    }
    return result;
}

} // namespace

double clampToConstraints(double value, std::optional<double> minimum, std::optional<double> maximum)
{
    const Bounds bounds = boundsOf(minimum, maximum);
    // Any non-finite size falls to the minimum, infinity included. With limits of 50 and 200, a
    // value of 20 gives 50, 500 gives 200 and infinity gives 50.
    double v = std::isfinite(value) ? value : bounds.minimum;
    if (v <= bounds.minimum)
        v = bounds.minimum;
    return std::min(bounds.upper, v);
}

QSizeF clampToConstraints(QSizeF size, const NiltFigmaSizeConstraints& constraints)
{
    // Even with no limits set, both sides come out as at least 1, because that is the lowest
    // minimum boundsOf returns.
    return {clampToConstraints(size.width(), constraints.minWidth, constraints.maxWidth),
            clampToConstraints(size.height(), constraints.minHeight, constraints.maxHeight)};
}

// Measures the children named by the indices. Child layouts and baselines may be shorter than the
// sizes, and missing entries read as no stretch and no baseline, but every index must be valid for
// the sizes.
BaselineMetrics baselineMetrics(std::span<const int> indices, std::span<const QSizeF> sizes,
                                std::span<const ImageEditorStackChildLayout> childLayouts,
                                std::span<const std::optional<double>> baselines)
{
    double tallest = 0;
    double maxAscent = 0;
    double maxDescent = 0;
    for (int i : indices) {
        const double height = sizes[std::size_t(i)].height();
        if (height > tallest)
            tallest = height;
        const bool stretches = std::size_t(i) < childLayouts.size() && childLayouts[std::size_t(i)].stretchesCrossAxis;
        // A stretching child counts towards the tallest height but not towards the shared
        // baseline, as it is not lined up by it.
        if (stretches)
            continue;
        const std::optional<double> baseline =
            std::size_t(i) < baselines.size() ? baselines[std::size_t(i)] : std::nullopt;
        const double ascent = ascentOf(height, baseline);
        const double descent = height - ascent;
        if (ascent > maxAscent)
            maxAscent = ascent;
        if (descent > maxDescent)
            maxDescent = descent;
    }
    // Heights 20 and 30 with baselines 15 and 10 have ascents 15 and 10 and descents 5 and 20, so
    // the row needs 15 + 20 = 35, more than its tallest child.
    return {maxAscent, atLeast(maxAscent + maxDescent, tallest)};
}

// Shares the length in proportion to grow, in rounds. Children whose share breaks a limit are
// fixed at that limit and the others share what is left. Given 300 and three children of grow 1,
// one with a maximum of 50, the first shares are 100 each; that child is set to 50 and the other
// two get 125. Sizes of children that do not grow are left alone.
void distributeGrow(std::span<const int> indices, std::vector<QSizeF>& sizes,
                    std::span<const ImageEditorStackChildLayout> childLayouts,
                    std::span<const std::optional<NiltFigmaSizeConstraints>> childConstraints, Dimension dimension,
                    double available)
{
    const auto growOf = [&](int i) {
        return std::size_t(i) < childLayouts.size() ? childLayouts[std::size_t(i)].grow : 0.0;
    };
    std::vector<int> growing;
    for (int i : indices) {
        if (growOf(i) > 0)
            growing.push_back(i);
    }
    double remaining = atLeast(available, 0);
    // Ends because each round either returns or removes at least one child from the list.
    while (!growing.empty()) {
        double totalGrow = 0;
        for (int i : growing)
            totalGrow += growOf(i);
        if (!(totalGrow > 0))
            return;
        std::vector<std::pair<int, double>> frozen;
        std::vector<std::pair<int, double>> shares;
        for (int i : growing) {
            const double share = growOf(i) * remaining / totalGrow;
            const std::optional<NiltFigmaSizeConstraints> none;
            const Bounds bounds =
                boundsOf(std::size_t(i) < childConstraints.size() ? childConstraints[std::size_t(i)] : none, dimension);
            // The minimum is at least 1, so when nothing is available every growing child is fixed
            // at its minimum and the line may overflow.
            if (bounds.minimum > share)
                frozen.emplace_back(i, bounds.minimum);
            else if (share > bounds.upper)
                frozen.emplace_back(i, bounds.upper);
            else
                shares.emplace_back(i, share);
        }
        // The shares are written only in a round where all of them fit; otherwise they are dropped
        // and worked out afresh.
        if (frozen.empty()) {
            // With 1 as the first argument, std::max also returns 1 for a NaN share.
            for (const auto& [i, share] : shares)
                setLength(sizes[std::size_t(i)], dimension, std::max(1.0, share));
            return;
        }
        double frozenSum = 0;
        for (const auto& [i, value] : frozen) {
            setLength(sizes[std::size_t(i)], dimension, value);
            frozenSum += value;
            std::erase(growing, i);
        }
        // Minimums can use up more than there was, so the rest is held at 0 for the next round.
        remaining = atLeast(remaining - frozenSum, 0);
    }
}

ImageEditorStackLayoutResult layout(std::span<const QRectF> childFrames,
                                    const std::optional<NiltFigmaSizeConstraints>& containerConstraints,
                                    std::span<const ImageEditorStackChildLayout> childLayouts,
                                    std::span<const std::optional<NiltFigmaSizeConstraints>> childConstraints,
                                    std::span<const std::optional<double>> childBaselines,
                                    const ImageEditorStackLayout& stackLayout, const QRectF& containerFrame)
{
    Pass pass;
    // The code after this relies on it: paddings are finite and not negative, and wrapping implies
    // a horizontal axis.
    pass.layout = stackLayout.normalized();
    pass.containerConstraints = containerConstraints;
    const std::size_t n = childFrames.size();
    // The number of child frames sets the count; shorter companion arrays are filled with defaults
    // and longer ones cut off. Only the sizes of the child frames are used, not their positions.
    for (std::size_t i = 0; i < n; ++i) {
        pass.childLayouts.push_back(i < childLayouts.size() ? childLayouts[i] : ImageEditorStackChildLayout{});
        pass.constraints.push_back(i < childConstraints.size() ? childConstraints[i] : std::nullopt);
        pass.baselines.push_back(i < childBaselines.size() ? childBaselines[i] : std::nullopt);
        pass.sizes.push_back(childFrames[i].size());
        // The child's constraints and size must both have been added before this call reads them.
        pass.clampChild(int(i));
    }
    const ImageEditorStackLayout& L = pass.layout;
    const bool horizontal = L.axis == ImageEditorStackAxis::horizontal;
    const Dimension mainDim = horizontal ? Dimension::width : Dimension::height;
    const Dimension crossDim = horizontal ? Dimension::height : Dimension::width;

    double mainSum = 0;
    for (const QSizeF& size : pass.sizes)
        mainSum += length(size, mainDim);
    double widestCross = 0;
    // A hugging baseline row has to fit the largest ascent plus the largest descent, not just the
    // tallest child.
    if (horizontal && L.crossAlignment == ImageEditorStackCrossAlignment::baseline) {
        widestCross = pass.metrics(allIndices(pass.count())).crossExtent;
    } else {
        for (const QSizeF& size : pass.sizes) {
            if (length(size, crossDim) > widestCross)
                widestCross = length(size, crossDim);
        }
    }
    const double gapCount = std::max(double(n) - 1, 0.0);
    const double mainPadding = horizontal ? L.paddingLeft + L.paddingRight : L.paddingTop + L.paddingBottom;
    // Uses the children's clamped lengths before any growing. Paddings of 10 and 10, children of
    // 50 and 70 and a spacing of 8 give 148.
    const double hugLength = mainPadding + mainSum + gapCount * L.spacing;

    const QRectF frame = RectMath::standardized(containerFrame);
    pass.origin = frame.topLeft();
    pass.container = frame.size();
    pass.clampContainer();
    if (L.primarySizingMode == ImageEditorStackSizingMode::hug) {
        setLength(pass.container, mainDim, atLeast(hugLength, 1));
        // Clamped a second time because the hug length just replaced a constrained one; a maximum
        // of 100 cuts that 148 to 100.
        pass.clampContainer();
    }
    // A wrapping layout measures the cross size for each track, so it has no use for widestCross.
    if (L.wrapMode == ImageEditorStackWrapMode::wrap)
        return wrapped(pass);
    return singleLine(pass, widestCross);
}

std::vector<QRectF> itemFrames(std::span<const QRectF> childFrames,
                               const std::optional<NiltFigmaSizeConstraints>& containerConstraints,
                               std::span<const ImageEditorStackChildLayout> childLayouts,
                               std::span<const std::optional<NiltFigmaSizeConstraints>> childConstraints,
                               std::span<const std::optional<double>> childBaselines,
                               const ImageEditorStackLayout& stackLayout, const QRectF& containerFrame)
{
    // Runs the whole layout and drops the container frame, so the items are placed for the resized
    // container and not for the frame passed in.
    return layout(childFrames, containerConstraints, childLayouts, childConstraints, childBaselines, stackLayout,
                  containerFrame)
        .itemFrames;
}

} // namespace ImageEditorStackLayoutEngine
} // namespace nilt
