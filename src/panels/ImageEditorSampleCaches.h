#pragma once

namespace nilt {

class ImageEditorViewModel;

// Drops the images the pointer readout and the colour samplers read from.
void invalidatePointerSampleCaches(ImageEditorViewModel& viewModel);
// Re-reads the colour of every placed colour sampler from the current
// document with the current source, sample size and adjustment setting;
// returns at once when none is placed.
void revalidateColorSamplerPoints(ImageEditorViewModel& viewModel);

} // namespace nilt
