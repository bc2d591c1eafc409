/*
 * Keeps the chart's probe and range in four view-state fields, written by the hover and drag
 * handlers and read back by binRange() and barHighlight(). The dragging flag tells the first move
 * of a drag, which sets the anchor, from later ones, which move only the end and the probe.
 */
#include "workspace/panels/ImageEditorHistogramChartGesture.h"

#include "editor/panels/ImageEditorHistogramComputation.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>

namespace nilt::ImageEditorHistogramChartGesture {

std::optional<std::pair<int, int>> binRange(const ImageEditorViewState& state)
{
    if (!state.histogramRangeAnchorBinIndex || !state.histogramRangeEndBinIndex)
        return std::nullopt;
    const int a = *state.histogramRangeAnchorBinIndex;
    const int b = *state.histogramRangeEndBinIndex;
    // A drag to the left from bin 40 to bin 10 stores anchor 40 and end 10, and gives {10, 40}.
    return std::pair{std::min(a, b), std::max(a, b)};
}

BarHighlight barHighlight(const ImageEditorViewState& state, int binIndex)
{
    // The range is tested first and includes both ends, so a probed bar inside it reports inRange.
    if (const auto range = binRange(state); range && binIndex >= range->first && binIndex <= range->second)
        return BarHighlight::inRange;
    return state.histogramProbeBinIndex == binIndex ? BarHighlight::probed : BarHighlight::none;
}

void hoverEntered(ImageEditorViewState& state, int binIndex) { state.histogramProbeBinIndex = binIndex; }

void hoverLeft(ImageEditorViewState& state, int binIndex)
{
    // If bar 6 is entered before bar 5 is left, the probe is already 6 and stays.
    if (state.histogramProbeBinIndex == binIndex)
        state.histogramProbeBinIndex.reset();
}

void dragChanged(ImageEditorViewState& state, const ImageEditorHistogramSummary& summary, double x, double width)
{
    const std::optional<int> bin = ImageEditorHistogram::binIndexForLocationX(summary, x, width);
    // A position without a bin changes nothing, so the drag starts at the first position that has
    // one.
    if (!bin)
        return;
    if (!state.isHistogramRangeDragging) {
        state.histogramRangeAnchorBinIndex = bin;
        state.isHistogramRangeDragging = true;
    }
    state.histogramRangeEndBinIndex = bin;
    state.histogramProbeBinIndex = bin;
}

void dragEnded(ImageEditorViewState& state, const ImageEditorHistogramSummary& summary, double x, double width)
{
    // Cleared ahead of the lookup because that may return early. The range itself stays set.
    state.isHistogramRangeDragging = false;
    const std::optional<int> bin = ImageEditorHistogram::binIndexForLocationX(summary, x, width);
    if (!bin)
        return;
    state.histogramRangeEndBinIndex = bin;
    state.histogramProbeBinIndex = bin;
}

void dragCancelled(ImageEditorViewState& state) { state.isHistogramRangeDragging = false; }

} // namespace nilt::ImageEditorHistogramChartGesture
