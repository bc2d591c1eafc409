#pragma once

#include "editor/paint/ImageEditorBrushEdgeStyle.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"

namespace nilt {

struct ImageEditorBrushSettingsState;

// The engine's settings for a brush, pencil or eraser stroke from the
// published brush properties (which the stored dynamics fill when a window
// opens). Percent properties become fractions; hardness already is one.
ImageEditorBrushStrokeSettings paintStrokeSettings(const ImageEditorBrushSettingsState& brush,
                                                   ImageEditorBrushEdgeStyle edgeStyle);
// Only the tip, the pressure, the minimum size, opacity and flow, the tilt
// and the smoothing, as they stand (not clamped); jitter, scatter, noise and
// wet edges stay at the engine's defaults.
ImageEditorBrushStrokeSettings brushTipStrokeSettings(const ImageEditorBrushSettingsState& brush,
                                                      ImageEditorBrushEdgeStyle edgeStyle);

} // namespace nilt
