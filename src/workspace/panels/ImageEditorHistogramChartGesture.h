#pragma once

#include <optional>
#include <utility>

namespace nilt {

struct ImageEditorViewState;
struct ImageEditorHistogramSummary;

// What the histogram chart's hover and drag do to the window's view state.
namespace ImageEditorHistogramChartGesture {

enum class BarHighlight { none, probed, inRange };

// Both ends of the last or current drag, lower first.
[[nodiscard]] std::optional<std::pair<int, int>> binRange(const ImageEditorViewState& state);
[[nodiscard]] BarHighlight barHighlight(const ImageEditorViewState& state, int binIndex);

void hoverEntered(ImageEditorViewState& state, int binIndex);
// Only the bar that is still probed lets go, so passing between bars never
// leaves the probe empty.
void hoverLeft(ImageEditorViewState& state, int binIndex);

// `x` in the chart's own coordinates, `width` its full width.
void dragChanged(ImageEditorViewState& state, const ImageEditorHistogramSummary& summary, double x, double width);
// Every end (and a cancelled drag) ends the dragging, also where no bin is
// under the pointer: a flag left set would glue the next drag to the old
// anchor.
void dragEnded(ImageEditorViewState& state, const ImageEditorHistogramSummary& summary, double x, double width);
void dragCancelled(ImageEditorViewState& state);

} // namespace ImageEditorHistogramChartGesture

} // namespace nilt
