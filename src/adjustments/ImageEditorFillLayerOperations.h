#pragma once

#include "document/adjustments/ImageEditorGradientFillContent.h"

#include <QtGlobal>

namespace nilt {

class ImageEditorViewModel;

// New fill layers: a canvas-size layer of the fill kind directly above the
// active layer (on top when none), outside any group, named by the kind's
// default name; it becomes the only selected layer and layer-mask editing
// ends. One undo step each; they cannot fail.
void newSolidColorFillLayer(ImageEditorViewModel& viewModel, double red, double green, double blue);
void newGradientFillLayer(ImageEditorViewModel& viewModel, const ImageEditorGradientFillContent& content);
void newSolidColorFillLayerFromControls(ImageEditorViewModel& viewModel);
void newPatternFillLayerFromControls(ImageEditorViewModel& viewModel);
void newGradientFillLayerFromControls(ImageEditorViewModel& viewModel);

// The selected fill layers of one kind, not pixel-locked, rewritten from the
// fill controls and renamed to the kind's default name, as one undo step.
// Solid colour and pattern layers are rewritten even when nothing differs;
// gradient layers only when their content differs. No target: the status
// says why (no layer of the kind, the lock, or nothing to change) and
// nothing changes.
void updateSolidColorFillLayers(ImageEditorViewModel& viewModel);
void updatePatternFillLayers(ImageEditorViewModel& viewModel);
void updateGradientFillLayers(ImageEditorViewModel& viewModel);

// Whether the layer at `index` would be rewritten by a gradient update to
// `content`: a gradient fill layer, not pixel-locked, whose normalised
// content differs.
[[nodiscard]] bool isGradientFillUpdateTarget(const ImageEditorViewModel& viewModel, qsizetype index,
                                              const ImageEditorGradientFillContent& content);

} // namespace nilt
