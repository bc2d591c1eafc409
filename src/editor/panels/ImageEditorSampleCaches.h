#pragma once

#include "platform/RGBAColor.h"

#include <QPointF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Drops the images the pointer readout and the colour samplers read from.
void invalidatePointerSampleCaches(ImageEditorViewModel& viewModel);
// Re-reads the colour of every placed colour sampler from the current
// document with the source in force, the sample size and the adjustment
// setting; returns at once when none is placed. A sampler outside the
// canvas, or where no colour can be read, is dropped.
void revalidateColorSamplerPoints(ImageEditorViewModel& viewModel);

// The colour a sampler at `point` reads now, as re-reading reads it;
// nothing outside the canvas or where no colour can be read.
std::optional<RGBAColor> colorSamplerColor(ImageEditorViewModel& viewModel, QPointF point);

} // namespace nilt
