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
// Only the tip, pressure, minimum and smoothing properties, as they stand
// (not clamped); no jitter, scatter, noise or wet edges.
ImageEditorBrushStrokeSettings brushTipStrokeSettings(const ImageEditorBrushSettingsState& brush,
                                                      ImageEditorBrushEdgeStyle edgeStyle);

} // namespace nilt
