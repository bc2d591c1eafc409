/*
 * Turns pointer events on the gradient track into edits of the selected shape's gradient. In a
 * drag, the first change the view model accepts stores the handle's index in the view state; that
 * change and later ones update the value, and the end updates once more, commits and clears the
 * index. Stops and midpoints keep separate active indices. The insert and remove actions move the
 * selection only when the view model returns an index.
 */
#include "workspace/sections/ImageEditorShapeGradientStopTrackGestures.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"
#include "editor/vector/ImageEditorShapeGradientEdit.h"
#include "vector/ImageEditorShapeGradientEdits.h"
#include "vector/ImageEditorShapeStyleEditing.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>

namespace nilt::ImageEditorShapeGradientStopTrackGestures {
namespace {

namespace Geometry = ImageEditorGradientStopTrackGeometry;

// Asks the view model once per movement until it accepts; a refusal leaves
// the active index absent, so the next movement asks again.
bool takes(std::optional<int>& active, int index, bool (*begin)(ImageEditorViewModel&, int),
           ImageEditorViewModel& viewModel)
{
    // Begin is asked only while no drag is active. If 2 is active and a change for 1 arrives,
    // begin is not called and the result is false, so one drag cannot take over another.
    if (!active && begin(viewModel, index))
        active = index;
    return active == index;
}

// When midpointForX gives nothing, no update is sent and the midpoint stays where it was.
void updateMidpoint(ImageEditorViewModel& viewModel, int index, double x, double width)
{
    // Read afresh: a midpoint drag never moves the stops it lies between.
    if (const std::optional<double> midpoint =
            Geometry::midpointForX(index, selectedShapeGradientColorStops(viewModel), x, width))
        updateShapeGradientMidpointValue(viewModel, *midpoint);
}

} // namespace

int selectedIndex(const ImageEditorViewState& state, int count)
{
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs its bounds in
    // order. A stored 7 with three stops gives 2; the stored index itself is not rewritten.
    return std::clamp(state.selectedShapeGradientStopIndex, 0, std::max(count - 1, 0));
}

// With three stops only index 1 qualifies, so a removal allowed here leaves at least two.
bool canRemove(int selected, int count) { return count >= 3 && selected > 0 && selected < count - 1; }

void select(ImageEditorViewState& state, int index) { state.selectedShapeGradientStopIndex = index; }

void stopDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, int count, double x,
                     double width)
{
    // Set before the end stop check, so that an end stop is selected although it does not move.
    state.selectedShapeGradientStopIndex = index;
    if (index <= 0 || index >= count - 1)
        return;
    if (takes(state.activeShapeGradientTrackStopIndex, index, beginShapeGradientStopDrag, viewModel))
        updateShapeGradientStopPosition(viewModel, Geometry::locationForX(x, width));
}

void stopDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, double x, double width)
{
    // An end stop or a refused drag never became active, so its release neither updates nor
    // commits.
    if (state.activeShapeGradientTrackStopIndex != index)
        return;
    // The release position is applied before the commit, so the committed edit ends where the
    // pointer was let go.
    updateShapeGradientStopPosition(viewModel, Geometry::locationForX(x, width));
    commitShapeGradientEdit(viewModel);
    // Were the index kept, the next drag of this stop would skip begin, and drags of other stops
    // would be turned away.
    state.activeShapeGradientTrackStopIndex.reset();
}

void midpointDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, double x,
                         double width)
{
    // A midpoint has no selection of its own: dragging it selects the stop before it.
    state.selectedShapeGradientStopIndex = index;
    if (takes(state.activeShapeGradientTrackMidpointIndex, index, beginShapeGradientMidpointDrag, viewModel))
        updateMidpoint(viewModel, index, x, width);
}

void midpointDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, double x, double width)
{
    if (state.activeShapeGradientTrackMidpointIndex != index)
        return;
    updateMidpoint(viewModel, index, x, width);
    commitShapeGradientEdit(viewModel);
    state.activeShapeGradientTrackMidpointIndex.reset();
}

std::optional<int> bandDoubleClicked(ImageEditorViewState& state, ImageEditorViewModel& viewModel, double x,
                                     double width)
{
    const std::optional<int> index = insertShapeGradientStopAt(viewModel, Geometry::locationForX(x, width));
    if (index)
        state.selectedShapeGradientStopIndex = *index;
    return index;
}

std::optional<int> addStop(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    const std::optional<int> index = addShapeGradientStopInWidestGap(viewModel);
    if (index)
        state.selectedShapeGradientStopIndex = *index;
    return index;
}

std::optional<int> removeSelectedStop(ImageEditorViewState& state, ImageEditorViewModel& viewModel)
{
    // The stops are counted afresh so that a stale stored index is clamped to the present list.
    // canRemove is not asked here; the outcome rests on what removeShapeGradientStop returns.
    const int count = int(selectedShapeGradientColorStops(viewModel).size());
    const std::optional<int> index = removeShapeGradientStop(viewModel, selectedIndex(state, count));
    if (index)
        state.selectedShapeGradientStopIndex = *index;
    return index;
}

} // namespace nilt::ImageEditorShapeGradientStopTrackGestures
