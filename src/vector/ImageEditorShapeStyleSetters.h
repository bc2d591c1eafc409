#pragma once

#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeDecoration.h"
#include "document/ImageEditorStrokeJoin.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "platform/RGBAColor.h"
#include "vector/ImageEditorStrokeDashPreset.h"

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// One style value on every selected, unlocked shape layer, through the one
// shape-style setter (one undo step when any layer changes). Numbers are
// kept in their ranges; a non-finite number changes nothing.
void setSelectedShapeFillOpacity(ImageEditorViewModel& viewModel, double opacity);
void setSelectedShapeStrokeColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
void setSelectedShapeStrokeOpacity(ImageEditorViewModel& viewModel, double opacity);
// At least the thinnest stroke; the upper limits come from sanitising.
void setSelectedShapeStrokeWidth(ImageEditorViewModel& viewModel, double width);
void setSelectedShapeStrokePosition(ImageEditorViewModel& viewModel, ImageEditorStrokePosition position);
void setSelectedShapeStrokeCap(ImageEditorViewModel& viewModel, ImageEditorStrokeCap cap);
void setSelectedShapeStrokeJoin(ImageEditorViewModel& viewModel, ImageEditorStrokeJoin join);
void setSelectedShapeStrokeStartDecoration(ImageEditorViewModel& viewModel, ImageEditorStrokeDecoration decoration);
void setSelectedShapeStrokeEndDecoration(ImageEditorViewModel& viewModel, ImageEditorStrokeDecoration decoration);
void setSelectedShapeStrokeMiterLimit(ImageEditorViewModel& viewModel, double limit);
// The preset's pattern; `custom` changes nothing.
void setSelectedShapeStrokeDashPreset(ImageEditorViewModel& viewModel, ImageEditorStrokeDashPreset preset);
void setSelectedShapeStrokeDashPattern(ImageEditorViewModel& viewModel, const std::vector<double>& pattern);
void setSelectedShapeStrokeDashOffset(ImageEditorViewModel& viewModel, double offset);

// The primary shape's working gradient with one value changed, given whole
// to every target (a solid-filled target becomes gradient-filled).
void setSelectedShapeGradientAngle(ImageEditorViewModel& viewModel, double degrees);
void setSelectedShapeGradientScale(ImageEditorViewModel& viewModel, double scale);
void setSelectedShapeGradientDither(ImageEditorViewModel& viewModel, bool dither);

} // namespace nilt
