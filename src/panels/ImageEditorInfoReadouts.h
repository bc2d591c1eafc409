#pragma once

#include "document/ImageEditorColorSamplerOptions.h"

#include <QString>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorColorSamplerPoint;

// The Info lines of the navigator: whole pixels, rounded half away from
// zero except the pointer's coordinates, which are truncated.
[[nodiscard]] QString selectionBoundsText(const ImageEditorViewModel& viewModel);
[[nodiscard]] QString pointerCoordinatesText(const ImageEditorViewModel& viewModel);
// Reads the sampler source under the pointer (premultiplied, as stored).
[[nodiscard]] QString pointerColorReadoutText(ImageEditorViewModel& viewModel);
// The Info panel in one line: the colour under the pointer, the selection,
// the selected objects and the canvas.
[[nodiscard]] QString infoPanelSummary(ImageEditorViewModel& viewModel);
// Sampler `index` (from 0) with its stored colour; the readout mode in
// force when none is given.
[[nodiscard]] QString colorSamplerReadoutText(const ImageEditorViewModel& viewModel, int index,
                                              const ImageEditorColorSamplerPoint& sampler,
                                              std::optional<ImageEditorColorSamplerReadoutMode> mode = std::nullopt);

} // namespace nilt
