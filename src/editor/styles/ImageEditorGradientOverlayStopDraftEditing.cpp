/*
 * Turns edits to a gradient's colour stops into new stop lists, and pointer positions on a track
 * into the locations those edits take. The draft struct holds the only state, a stop list and a
 * selected index, and hands the work to the free functions, which take a list by reference and
 * return a new one. Each of those editing functions normalises its input first, so an index
 * argument counts stops in position order. The track geometry functions use the list exactly as
 * given, so callers pass them one that is already normalised.
 */
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace nilt {

namespace ImageEditorGradientOverlayStopDraftEditing {

ImageEditorGradientStops normalized(const ImageEditorGradientStops& stops)
{
    if (stops.size() < 2)
        return {ImageEditorGradientColorStop::fromColor(0, RGBAColor{0, 0, 0, 1}),
                ImageEditorGradientColorStop::fromColor(1, RGBAColor{1, 1, 1, 1})};
    // The cut comes before the sort, so a long list loses its last entries in list order, whatever
    // their positions.
    const std::size_t kept = std::min(stops.size(), std::size_t(ImageEditorGradientColorStop::maximumCount));
    ImageEditorGradientStops result;
    result.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        result.push_back(stops[i].clamped());
    // The sort is stable so that stops sharing a position keep their order, and an index still
    // means the same stop when the list is normalised again.
    std::ranges::stable_sort(result, {}, &ImageEditorGradientColorStop::position);
    return result;
}

RGBAColor colorAtPosition(const ImageEditorGradientStops& list, double position)
{
    const ImageEditorGradientStops stops = normalized(list);
    // Written as a negation so that a NaN position also ends here, with the first stop's colour.
    if (!(position > stops.front().position))
        return stops.front().color();
    if (!(position < stops.back().position))
        return stops.back().color();
    // The position is now strictly between the end stops, so the search needs no bounds check. It
    // ends with below < position <= above, which means the two stops never coincide. With stops at
    // 0, 0.5 and 1, position 0.5 picks the gap from 0 to 0.5.
    std::size_t upper = 1;
    while (stops[upper].position < position)
        ++upper;
    const ImageEditorGradientColorStop& below = stops[upper - 1];
    const ImageEditorGradientColorStop& above = stops[upper];
    const double mix = below.interpolationFraction(above, position);
    const RGBAColor a = below.color();
    const RGBAColor b = above.color();
    return {a.red + (b.red - a.red) * mix, a.green + (b.green - a.green) * mix, a.blue + (b.blue - a.blue) * mix,
            a.alpha + (b.alpha - a.alpha) * mix};
}

ImageEditorGradientStops stopsWithPosition(const ImageEditorGradientStops& list, int index, double location)
{
    ImageEditorGradientStops stops = normalized(list);
    if (!std::isfinite(location) || index <= 0 || index >= int(stops.size()) - 1)
        return stops;
    // Neighbours at 0.2 and 0.6 allow 0.21 to 0.59, so a location of 0.7 ends at 0.59. The stop
    // can't reach a neighbour, so the closing normalisation leaves its index unchanged.
    const double lower = stops[std::size_t(index) - 1].position + minimumStopGap;
    const double upper = stops[std::size_t(index) + 1].position - minimumStopGap;
    if (upper < lower)
        return stops;
    stops[std::size_t(index)].position = std::max(std::min(location, upper), lower);
    return normalized(stops);
}

ImageEditorGradientStops stopsWithMidpoint(const ImageEditorGradientStops& list, int index, double value)
{
    ImageEditorGradientStops stops = normalized(list);
    // A midpoint belongs to the gap after its stop, so the first stop has one to edit and the last
    // does not.
    if (!std::isfinite(value) || index < 0 || index >= int(stops.size()) - 1)
        return stops;
    stops[std::size_t(index)].midpoint = std::clamp(value, 0.0, 1.0);
    return normalized(stops);
}

namespace {

// The room gap k (between stop k and stop k + 1) leaves a stop placed in
// it, nothing when the gap is narrower than twice the spacing.
std::optional<std::pair<double, double>> gapRange(const ImageEditorGradientStops& stops, std::size_t k)
{
    const double lower = stops[k].position + minimumStopGap;
    const double upper = stops[k + 1].position - minimumStopGap;
    if (upper < lower)
        return std::nullopt;
    return std::pair{lower, upper};
}

double clampedInto(double value, std::pair<double, double> range)
{
    return std::max(std::min(value, range.second), range.first);
}

} // namespace

std::optional<Placement> duplicateStop(const ImageEditorGradientStops& list, int index, double target)
{
    ImageEditorGradientStops stops = normalized(list);
    if (!std::isfinite(target) || stops.size() >= std::size_t(ImageEditorGradientColorStop::maximumCount) || index <= 0
        || index >= int(stops.size()) - 1)
        return std::nullopt;
    const std::size_t i = std::size_t(index);
    const ImageEditorGradientColorStop source = stops[i];
    // Gap i - 1 lies below the source and gap i above it. A target exactly at the source counts as
    // above.
    const std::size_t toward = source.position > target ? i - 1 : i;
    const std::size_t other = toward == i ? i - 1 : i;
    std::size_t gap = toward;
    std::optional<std::pair<double, double>> range = gapRange(stops, toward);
    if (!range) {
        gap = other;
        range = gapRange(stops, other);
    }
    if (!range)
        return std::nullopt;
    ImageEditorGradientColorStop copy = source;
    // In the fallback gap the copy lands at the edge nearest the target. If a source at 0.5 has no
    // room below, a target of 0.3 puts the copy at 0.51.
    copy.position = clampedInto(target, *range);
    // A stop placed in gap k gets index k + 1. A copy below the source therefore takes the
    // source's old index and pushes the source up by one.
    stops.insert(stops.begin() + std::ptrdiff_t(gap + 1), copy);
    return Placement{normalized(stops), int(gap + 1)};
}

Placement moveStop(const ImageEditorGradientStops& list, int index, double target)
{
    const ImageEditorGradientStops stops = normalized(list);
    if (!std::isfinite(target) || index <= 0 || index >= int(stops.size()) - 1)
        return {stops, index};
    // The moved stop is taken out first, so the two gaps beside it merge into one and it doesn't
    // limit its own move.
    ImageEditorGradientStops others = stops;
    const ImageEditorGradientColorStop moved = others[std::size_t(index)];
    others.erase(others.begin() + index);
    const bool movingDown = moved.position > target;
    std::optional<std::size_t> best;
    double bestPlace = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t k = 0; k + 1 < others.size(); ++k) {
        const std::optional<std::pair<double, double>> range = gapRange(others, k);
        if (!range)
            continue;
        const double place = clampedInto(target, *range);
        const double distance = std::abs(place - target);
        // Around a stop at 0.5, a target of 0.5 is equally far from 0.49 and 0.51. Gaps are
        // visited upwards, so replacing the best on a tie picks 0.51 for a stop coming from above,
        // and keeping it leaves 0.49 for one from below. The tolerance absorbs rounding in the two
        // distances.
        const bool tie = std::abs(distance - bestDistance) <= 1e-6;
        if (tie ? movingDown : distance < bestDistance - 1e-6) {
            best = k;
            bestPlace = place;
            bestDistance = distance;
        }
    }
    if (!best)
        return {stops, index};
    ImageEditorGradientColorStop placed = moved;
    placed.position = bestPlace;
    others.insert(others.begin() + std::ptrdiff_t(*best + 1), placed);
    return {normalized(others), int(*best + 1)};
}

} // namespace ImageEditorGradientOverlayStopDraftEditing

namespace ImageEditorGradientStopTrackGeometry {

// A track 112 wide has 100 usable units, so location 0.25 sits at 6 + 25 = 31. A track no wider
// than its two insets puts every handle at its centre.
double handleX(double location, double width)
{
    if (!std::isfinite(width))
        return 0;
    if (!(width > 2 * inset))
        return std::max(width / 2, 0.0);
    const double t = std::isfinite(location) ? std::clamp(location, 0.0, 1.0) : 0.0;
    return inset + t * (width - 2 * inset);
}

// The inverse of handleX: on a track 112 wide, x = 31 gives 0.25, and an x inside either inset
// gives the nearer end. Without usable width the answer is 0.5, which avoids dividing by zero or a
// negative width.
double locationForX(double x, double width)
{
    if (!std::isfinite(x) || !std::isfinite(width))
        return 0;
    if (!(width > 2 * inset))
        return 0.5;
    return std::max(std::min((x - inset) / (width - 2 * inset), 1.0), 0.0);
}

std::optional<double> midpointLocation(int index, const ImageEditorGradientStops& stops)
{
    if (index < 0 || index >= int(stops.size()) - 1)
        return std::nullopt;
    const ImageEditorGradientColorStop& stop = stops[std::size_t(index)];
    return stop.position + (stops[std::size_t(index) + 1].position - stop.position) * stop.midpoint;
}

std::optional<double> midpointForX(int index, const ImageEditorGradientStops& stops, double x, double width)
{
    if (index < 0 || index >= int(stops.size()) - 1)
        return std::nullopt;
    const double from = stops[std::size_t(index)].position;
    const double span = stops[std::size_t(index) + 1].position - from;
    // Stops that practically coincide leave no span to divide by. Otherwise, a pointer at 0.5
    // between stops at 0.2 and 0.6 gives 0.3 / 0.4 = 0.75.
    if (!(span > 1e-6))
        return std::nullopt;
    return std::clamp((locationForX(x, width) - from) / span, 0.0, 1.0);
}

} // namespace ImageEditorGradientStopTrackGeometry

namespace {
namespace Draft = ImageEditorGradientOverlayStopDraftEditing;
}

ImageEditorGradientStops ImageEditorGradientOverlayStopsDraft::stops() const { return Draft::normalized(draftStops); }

// The stored index may be out of range, since dragStop and dragMidpoint save theirs unchecked.
// Reading it through here makes it valid, because a normalised list has at least two stops.
int ImageEditorGradientOverlayStopsDraft::selectedIndex() const
{
    return std::max(std::min(selectedStopIndex, count() - 1), 0);
}

bool ImageEditorGradientOverlayStopsDraft::canRemove() const
{
    const int n = count();
    const int a = selectedIndex();
    return n > 2 && a != 0 && a != n - 1;
}

// Only the draft is normalised here, so `applied` must already be normalised for an untouched
// draft to compare equal.
bool ImageEditorGradientOverlayStopsDraft::isDirty(const ImageEditorGradientStops& applied) const
{
    return stops() != applied;
}

void ImageEditorGradientOverlayStopsDraft::resetDraft(const ImageEditorGradientStops& list)
{
    draftStops = Draft::normalized(list);
    // The selection survives a reset by index, and drops to the last stop when the new list is
    // shorter.
    selectedStopIndex = std::min(selectedStopIndex, int(draftStops.size()) - 1);
}

void ImageEditorGradientOverlayStopsDraft::insertStop(double location)
{
    if (!std::isfinite(location))
        return;
    ImageEditorGradientStops s = stops();
    if (s.size() >= std::size_t(ImageEditorGradientColorStop::maximumCount))
        return;
    const double d = std::clamp(location, 0.0, 1.0);
    // The comparison is strict, so a location exactly on a stop goes into the gap after it. A
    // location at or beyond the last stop, or before the first, finds no gap.
    const auto next =
        std::ranges::find_if(s, [d](const ImageEditorGradientColorStop& stop) { return stop.position > d; });
    if (next == s.end() || next == s.begin())
        return;
    const std::size_t i = std::size_t(next - s.begin());
    const double lower = s[i - 1].position + Draft::minimumStopGap;
    const double upper = s[i].position - Draft::minimumStopGap;
    if (upper < lower)
        return;
    // The colour is sampled at the held position, not the requested one. Between stops at 0 and 1,
    // a request for 0.995 is placed and sampled at 0.99.
    const double p = std::max(std::min(d, upper), lower);
    const ImageEditorGradientColorStop stop = ImageEditorGradientColorStop::fromColor(
        p, Draft::colorAtPosition(s, p), ImageEditorGradientColorStop::neutralMidpoint);
    s.insert(s.begin() + std::ptrdiff_t(i), stop);
    draftStops = Draft::normalized(s);
    selectedStopIndex = int(i);
}

// Stops at 0, 0.2 and 1 give 0.6. A full list or a gap without room is refused by insertStop.
void ImageEditorGradientOverlayStopsDraft::addStop()
{
    const ImageEditorGradientStops s = stops();
    std::size_t best = 0;
    for (std::size_t k = 1; k + 1 < s.size(); ++k) {
        if (s[k + 1].position - s[k].position > s[best + 1].position - s[best].position)
            best = k;
    }
    insertStop((s[best].position + s[best + 1].position) * 0.5);
}

void ImageEditorGradientOverlayStopsDraft::removeSelectedStop()
{
    ImageEditorGradientStops s = stops();
    const int a = selectedIndex();
    if (canRemove()) {
        s.erase(s.begin() + a);
        draftStops = Draft::normalized(s);
    }
    // The index stays put, so after a removal the stop that followed becomes selected: removing
    // 0.5 from 0, 0.5, 0.8 and 1 selects 0.8.
    selectedStopIndex = std::min(a, count() - 1);
}

void ImageEditorGradientOverlayStopsDraft::setSelectedColor(const RGBAColor& color)
{
    ImageEditorGradientStops s = stops();
    ImageEditorGradientColorStop& stop = s[std::size_t(selectedIndex())];
    stop.red = color.red;
    stop.green = color.green;
    stop.blue = color.blue;
    draftStops = Draft::normalized(s);
}

void ImageEditorGradientOverlayStopsDraft::setSelectedOpacity(double value)
{
    // This test has to precede the clamp, which would let a NaN through.
    if (!std::isfinite(value))
        return;
    ImageEditorGradientStops s = stops();
    s[std::size_t(selectedIndex())].alpha = std::clamp(value, 0.0, 1.0);
    draftStops = Draft::normalized(s);
}

void ImageEditorGradientOverlayStopsDraft::setSelectedPosition(double value)
{
    if (!std::isfinite(value))
        return;
    const int a = selectedIndex();
    if (a <= 0 || a >= count() - 1)
        return;
    draftStops = Draft::stopsWithPosition(stops(), a, value);
}

void ImageEditorGradientOverlayStopsDraft::setSelectedMidpoint(double value)
{
    if (!std::isfinite(value) || selectedIndex() >= count() - 1)
        return;
    draftStops = Draft::stopsWithMidpoint(stops(), selectedIndex(), value);
}

// The index needs no check here, because stopsWithPosition leaves the list alone for an end stop
// or an index out of range.
void ImageEditorGradientOverlayStopsDraft::dragStop(int index, double x, double trackWidth)
{
    selectedStopIndex = index;
    draftStops =
        Draft::stopsWithPosition(stops(), index, ImageEditorGradientStopTrackGeometry::locationForX(x, trackWidth));
}

void ImageEditorGradientOverlayStopsDraft::dragMidpoint(int index, double x, double trackWidth)
{
    selectedStopIndex = index;
    const ImageEditorGradientStops s = stops();
    if (const std::optional<double> midpoint =
            ImageEditorGradientStopTrackGeometry::midpointForX(index, s, x, trackWidth))
        draftStops = Draft::stopsWithMidpoint(s, index, *midpoint);
}

} // namespace nilt
