#pragma once

#include "document/ImageEditorAdjustment.h"

class QWidget;

namespace nilt {

class ImageEditorViewModel;

// The editor of an adjustment kind that has one of its own (levels, curves,
// colour balance, black and white, hue/saturation, channel mixer, photo
// filter, colour lookup, the tone kinds, selective colour, gradient map);
// nullptr for the others.
QWidget* buildAdjustmentEditor(ImageEditorViewModel& viewModel, ImageEditorAdjustment kind);

// The posterize row of the adjustment section: level count 2...32 over the
// shared adjustment value.
QWidget* buildPosterizeRow(ImageEditorViewModel& viewModel);

// The fill editors' rows over the pending fill controls.
QWidget* buildSolidColorFillEditor(ImageEditorViewModel& viewModel);
QWidget* buildPatternFillEditor(ImageEditorViewModel& viewModel);
QWidget* buildGradientFillEditor(ImageEditorViewModel& viewModel);

} // namespace nilt
