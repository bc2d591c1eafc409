#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <QtGlobal>

namespace nilt {

class ImageEditorViewModel;

// The only writers of the brush and retouch settings that the options bar,
// the dynamics popovers and automation use. Each brings its value into range,
// stores it only when it differs from the stored one, and then saves its
// whole preference record at once, so a new window starts with the same
// brush. Percent values stay in percent; the stroke commits divide them.
void setBrushPressureControlsSize(ImageEditorViewModel& viewModel, bool value);
void setBrushPressureControlsOpacity(ImageEditorViewModel& viewModel, bool value);
void setBrushPressureControlsFlow(ImageEditorViewModel& viewModel, bool value);
void setBrushPressureSensitivity(ImageEditorViewModel& viewModel, double percent);
void setBrushMinimumDiameter(ImageEditorViewModel& viewModel, double percent);
void setBrushSizeJitter(ImageEditorViewModel& viewModel, double percent);
void setBrushAngleJitter(ImageEditorViewModel& viewModel, double percent);
void setBrushAngleFollowsStrokeDirection(ImageEditorViewModel& viewModel, bool value);
void setBrushRoundnessJitter(ImageEditorViewModel& viewModel, double percent);
void setBrushOpacityJitter(ImageEditorViewModel& viewModel, double percent);
void setBrushFlowJitter(ImageEditorViewModel& viewModel, double percent);
void setBrushMinimumRoundness(ImageEditorViewModel& viewModel, double percent); // 1...100
void setBrushMinimumOpacity(ImageEditorViewModel& viewModel, double percent);
void setBrushMinimumFlow(ImageEditorViewModel& viewModel, double percent);
void setBrushScatter(ImageEditorViewModel& viewModel, double percent); // 0...1000
void setBrushScatterBothAxes(ImageEditorViewModel& viewModel, bool value);
void setBrushScatterCount(ImageEditorViewModel& viewModel, qint64 count); // 1...16
void setBrushScatterCountJitter(ImageEditorViewModel& viewModel, double percent);
void setBrushNoiseEnabled(ImageEditorViewModel& viewModel, bool value);
void setBrushWetEdgesEnabled(ImageEditorViewModel& viewModel, bool value);
void setBrushTiltControlsShape(ImageEditorViewModel& viewModel, bool value);
void setBrushTipRoundness(ImageEditorViewModel& viewModel, double percent); // 10...100
void setBrushTipAngleDegrees(ImageEditorViewModel& viewModel, double degrees); // -180...180
void setBrushSmoothing(ImageEditorViewModel& viewModel, double percent);
// Painting offers neither pass-through nor dissolve; either becomes normal.
void setPaintBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode);
// The history brush takes dissolve; only pass-through becomes normal.
void setHistoryBrushBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode);
void setPaintAirbrushEnabled(ImageEditorViewModel& viewModel, bool value);
void setPencilAutoEraseEnabled(ImageEditorViewModel& viewModel, bool value);
// These two save the retouch record only.
void setRetouchPressureControlsSize(ImageEditorViewModel& viewModel, bool value);
void setRetouchPressureSensitivity(ImageEditorViewModel& viewModel, double percent);

} // namespace nilt
