#pragma once

#include "editor/ImageEditorLiveGestures.h"

namespace nilt {

class ImageEditorViewModel;

// The on-canvas Gradient Overlay drags (centre, axis, stop, midpoint) as the
// undo machinery drives them: open while their layer id is set; a commit keeps
// the step with its history entry when the layer changed, a cancel rolls the
// document back to the step. The drags' starts and updates arrive with the
// gradient tools.
[[nodiscard]] bool isEditingGradientOverlayCenter(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isEditingGradientOverlayAxis(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isEditingGradientOverlayStop(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isEditingGradientOverlayMidpoint(const ImageEditorViewModel& viewModel);

void commitGradientOverlayCenterEdit(ImageEditorViewModel& viewModel);
void commitGradientOverlayAxisEdit(ImageEditorViewModel& viewModel);
void commitGradientOverlayStopEdit(ImageEditorViewModel& viewModel);
void commitGradientOverlayMidpointEdit(ImageEditorViewModel& viewModel);

bool cancelGradientOverlayCenterEdit(ImageEditorViewModel& viewModel);
bool cancelGradientOverlayAxisEdit(ImageEditorViewModel& viewModel);
bool cancelGradientOverlayStopEdit(ImageEditorViewModel& viewModel);
bool cancelGradientOverlayMidpointEdit(ImageEditorViewModel& viewModel);

// Each drag as it registers itself when it begins.
inline constexpr ImageEditorLiveGesture gradientOverlayCenterGesture{
    .finish = commitGradientOverlayCenterEdit,
    .cancel = cancelGradientOverlayCenterEdit,
    .isOpen = isEditingGradientOverlayCenter,
};
inline constexpr ImageEditorLiveGesture gradientOverlayAxisGesture{
    .finish = commitGradientOverlayAxisEdit,
    .cancel = cancelGradientOverlayAxisEdit,
    .isOpen = isEditingGradientOverlayAxis,
};
inline constexpr ImageEditorLiveGesture gradientOverlayStopGesture{
    .finish = commitGradientOverlayStopEdit,
    .cancel = cancelGradientOverlayStopEdit,
    .isOpen = isEditingGradientOverlayStop,
};
inline constexpr ImageEditorLiveGesture gradientOverlayMidpointGesture{
    .finish = commitGradientOverlayMidpointEdit,
    .cancel = cancelGradientOverlayMidpointEdit,
    .isOpen = isEditingGradientOverlayMidpoint,
};

} // namespace nilt
