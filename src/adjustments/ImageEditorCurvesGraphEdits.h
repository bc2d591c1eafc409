#pragma once

#include "adjustments/ImageEditorCurvesGraphGeometry.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "editor/adjustments/ImageEditorLevelsChannel.h"

namespace nilt {

class ImageEditorViewModel;

// One channel's curve of a settings record, read and written as the graph
// edits it.
[[nodiscard]] ImageEditorCurvesGraphCurve curvesChannelCurve(const ImageEditorAdjustmentSettings& settings,
                                                             ImageEditorLevelsChannel channel);
void setCurvesChannelCurve(ImageEditorAdjustmentSettings& settings, ImageEditorLevelsChannel channel,
                           const ImageEditorCurvesGraphCurve& curve);

// Writes one channel's curve into the adjustment controls, which carry the
// graph's working copy while a handle is dragged.
void setCurvesControlsCurve(ImageEditorViewModel& viewModel, ImageEditorLevelsChannel channel,
                            const ImageEditorCurvesGraphCurve& curve);

// The active layer is a curves adjustment layer whose pixels may be edited.
[[nodiscard]] bool canEditSelectedCurvesLayer(const ImageEditorViewModel& viewModel);

// Writes one channel's curve into the active curves layer (every other field
// as the layer has it) as one undo step, and reloads the controls from the
// layer. Returns whether the layer changed; a curve that normalises to what
// the layer holds records nothing.
bool commitCurvesChannelToSelectedLayer(ImageEditorViewModel& viewModel, ImageEditorLevelsChannel channel,
                                        const ImageEditorCurvesGraphCurve& curve);

} // namespace nilt
