#pragma once

#include <QPointF>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// One event of a drag on a Gradient Overlay handle: its location and the
// location where it began in view points, the location as a document point,
// and the live Shift and Option (or Meta) keys.
struct ImageEditorGradientOverlayDragEvent {
    QPointF location;
    QPointF startLocation;
    QPointF documentPoint;
    bool shift = false;
    bool option = false;
};

// The drags on the Gradient Overlay handles, as the window's view state
// keeps them. A cancel remembers where the cancelled drag began, and the
// rest of that press is recognised by it and ignored.
namespace ImageEditorGradientOverlayHandleGestures {

using Event = ImageEditorGradientOverlayDragEvent;

void centerDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const Event& event);
void centerDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const Event& event);
void axisDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const Event& event);
void axisDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, const Event& event);
// `axisStart` and `axisEnd` in view points, as the handle was built with.
void stopDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, bool isEndpoint,
                     QPointF axisStart, QPointF axisEnd, const Event& event);
void stopDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int index, QPointF axisStart,
                   QPointF axisEnd, const Event& event);
void midpointDragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int lowerStopIndex,
                         const Event& event);
void midpointDragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel, int lowerStopIndex,
                       const Event& event);
// A stop where the click projects, selected; a refused one clears the stop
// selection.
void axisDoubleClicked(ImageEditorViewState& state, ImageEditorViewModel& viewModel, QPointF documentPoint);

} // namespace ImageEditorGradientOverlayHandleGestures

} // namespace nilt
