#pragma once

#include "canvas/ImageEditorGradientHandleOverlaysContent.h"

#include <QPointF>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// The drags on a shape gradient's handles, as the window's view state keeps
// them. A drag is taken by the view model at its first change it accepts;
// a refused begin is asked again at the next change, and a handle of the
// same kind cannot take over while another one's drag runs. Points are
// document points; `shift` is the live Shift key.
namespace ImageEditorShapeGradientHandleGestures {

void dragChanged(ImageEditorViewState& state, ImageEditorViewModel& viewModel,
                 const ImageEditorShapeGradientHandleTarget& target, QPointF point, bool shift);
// The last update, then one commit for an accepted drag.
void dragEnded(ImageEditorViewState& state, ImageEditorViewModel& viewModel,
               const ImageEditorShapeGradientHandleTarget& target, QPointF point, bool shift);
// A double click on the axis band: a stop there, selected when added.
void axisDoubleClicked(ImageEditorViewState& state, ImageEditorViewModel& viewModel, QPointF point);

} // namespace ImageEditorShapeGradientHandleGestures

} // namespace nilt
