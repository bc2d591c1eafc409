#pragma once

#include "document/ImageEditorColorSamplerOptions.h"
#include "platform/RGBAColor.h"

#include <QPointF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;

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

// Whether the colour samplers can read `source` in this document: the
// composite always; the selected layer when there is one that is neither an
// adjustment nor a filter layer (a group counts); the layer and those below
// it when any layer is selected.
[[nodiscard]] bool isColorSamplerSourceAvailable(const ImageEditorDocument& document,
                                                 ImageEditorColorSamplerSource source);

// The source the colour samplers read: `source` when it is available in
// this document, else the composite.
[[nodiscard]] ImageEditorColorSamplerSource effectiveColorSamplerSource(const ImageEditorDocument& document,
                                                                        ImageEditorColorSamplerSource source);

} // namespace nilt
