/*
 * Edits the colour stops of the gradient fill held in the fill controls: recolour, fade, move, add
 * and remove. Every edit takes a normalised copy, checks its arguments, changes the copy and
 * stores it normalised again, so a refused edit leaves the controls untouched. Positions are kept
 * in ascending order with a minimum gap around a moved or added stop, which keeps the indices held
 * by callers meaningful.
 */
#include "adjustments/ImageEditorGradientFillStopEditing.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorFillControlLoading.h"
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

using Stops = std::vector<ImageEditorGradientColorStop>;
namespace StopRules = ImageEditorGradientOverlayStopDraftEditing;

constexpr double minimumGap = StopRules::minimumStopGap;

// The stops as the controls hold them; they are always resolved, but an
// outside writer may have left them otherwise, so every edit starts from
// the resolved form too.
Stops currentStops(const ImageEditorViewModel& viewModel)
{
    return StopRules::normalized(viewModel.fillControls.gradientFillColorStops.get());
}

void storeStops(ImageEditorViewModel& viewModel, const Stops& stops)
{
    viewModel.fillControls.gradientFillColorStops = StopRules::normalized(stops);
}

// The first and last stop are excluded: with four stops only 1 and 2 qualify, with two stops none
// does. The size is cast before the subtraction so that a short list gives a negative bound
// instead of wrapping round.
bool isInnerStop(const Stops& stops, int index) { return index >= 1 && index <= int(stops.size()) - 2; }

// With crossed bounds this returns the lower one, and a NaN passes through, so callers test for
// both beforehand.
double clamped(double value, double lower, double upper) { return std::max(std::min(value, upper), lower); }

} // namespace

void setGradientFillStopColor(ImageEditorViewModel& viewModel, int index, const RGBAColor& color)
{
    Stops stops = currentStops(viewModel);
    if (index < 0 || index >= int(stops.size()))
        return;
    ImageEditorGradientColorStop& stop = stops[std::size_t(index)];
    stop.red = color.red;
    stop.green = color.green;
    stop.blue = color.blue;
    storeStops(viewModel, stops);
    // The recoloured stop may be the first or the last. Without this step the start and end
    // controls would keep the old colour, and gradientFillContentFromControls would paint it over
    // the new one.
    syncGradientFillEndpointColors(viewModel);
}

void setGradientFillStopOpacity(ImageEditorViewModel& viewModel, int index, double alpha)
{
    Stops stops = currentStops(viewModel);
    if (!std::isfinite(alpha) || index < 0 || index >= int(stops.size()))
        return;
    stops[std::size_t(index)].alpha = clamped(alpha, 0, 1);
    storeStops(viewModel, stops);
}

void moveGradientFillStop(ImageEditorViewModel& viewModel, int index, double position)
{
    Stops stops = currentStops(viewModel);
    if (!std::isfinite(position) || !isInnerStop(stops, index))
        return;
    const std::size_t i = std::size_t(index);
    // The stop stays strictly between its neighbours, so its index does not change. With
    // neighbours at 0.2 and 0.6 the range is 0.2 plus the gap to 0.6 minus the gap; if they are
    // too close to leave room, the move is dropped.
    const double lower = stops[i - 1].position + minimumGap;
    const double upper = stops[i + 1].position - minimumGap;
    if (upper < lower)
        return;
    stops[i].position = clamped(position, lower, upper);
    storeStops(viewModel, stops);
}

void setGradientFillStopMidpoint(ImageEditorViewModel& viewModel, int index, double midpoint)
{
    Stops stops = currentStops(viewModel);
    // A midpoint belongs to the span between a stop and the next one, so the last stop has none to
    // set: three stops accept 0 and 1.
    if (!std::isfinite(midpoint) || index < 0 || index >= int(stops.size()) - 1)
        return;
    stops[std::size_t(index)].midpoint = clamped(midpoint, 0, 1);
    storeStops(viewModel, stops);
}

std::optional<int> addGradientFillStop(ImageEditorViewModel& viewModel, double position)
{
    Stops stops = currentStops(viewModel);
    if (!std::isfinite(position) || int(stops.size()) >= ImageEditorGradientColorStop::maximumCount)
        return std::nullopt;
    double p = clamped(position, 0, 1);
    // Searches for the first stop strictly above the position. With stops at 0, 0.5 and 1, a
    // request for 0.5 gives index 2 and is then pushed up by the gap; a request for 1 finds no
    // stop above and is refused.
    const auto above = std::ranges::find_if(stops, [p](const auto& stop) { return stop.position > p; });
    const int i = int(above - stops.begin());
    if (i <= 0 || i >= int(stops.size()))
        return std::nullopt;
    const double lower = stops[std::size_t(i - 1)].position + minimumGap;
    const double upper = stops[std::size_t(i)].position - minimumGap;
    if (upper < lower)
        return std::nullopt;
    p = clamped(p, lower, upper);
    // Sampled after the final clamp and before the insertion, so the new stop takes the colour the
    // gradient already shows at that point.
    const RGBAColor color = StopRules::colorAtPosition(stops, p);
    stops.insert(stops.begin() + i, ImageEditorGradientColorStop::fromColor(p, color));
    storeStops(viewModel, stops);
    return i;
}

std::optional<int> addGradientFillStopInLargestGap(ImageEditorViewModel& viewModel)
{
    const Stops stops = currentStops(viewModel);
    if (int(stops.size()) >= ImageEditorGradientColorStop::maximumCount)
        return std::nullopt;
    // Of equal gaps the first wins; "equal" allows for the rounding of the
    // subtraction, or stops at 0.2, 0.6 and 1 would choose the second gap.
    constexpr double tolerance = 1e-12;
    std::size_t widest = 0;
    double widestGap = -1;
    for (std::size_t j = 0; j + 1 < stops.size(); ++j) {
        const double gap = stops[j + 1].position - stops[j].position;
        if (gap > widestGap + tolerance) {
            widestGap = gap;
            widest = j;
        }
    }
    // Stops at 0, 0.2, 0.6 and 1 have gaps of 0.2, 0.4 and 0.4; the first of the wider two wins
    // and the new stop goes to 0.4. The called function reads the stops again and makes its own
    // checks.
    return addGradientFillStop(viewModel, (stops[widest].position + stops[widest + 1].position) / 2);
}

std::optional<int> removeGradientFillStop(ImageEditorViewModel& viewModel, int index)
{
    Stops stops = currentStops(viewModel);
    if (stops.size() < 3 || !isInnerStop(stops, index))
        return std::nullopt;
    stops.erase(stops.begin() + index);
    storeStops(viewModel, stops);
    // Names the stop that moved into the freed place, for the caller to select next. Removing
    // index 2 of four stops leaves three and returns 2, now the last.
    return std::min(index, int(stops.size()) - 1);
}

} // namespace nilt
