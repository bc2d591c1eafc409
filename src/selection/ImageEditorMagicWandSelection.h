#pragma once

#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMode.h"
#include "platform/PlatformImage.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The magic wand's selection at a canvas point: the pixels of the sample
// image (the composite when none is given) near the clicked colour, with
// the options bar's tolerance and contiguity unless given. Nothing for a
// point that is not finite or lies outside the canvas.
[[nodiscard]] std::optional<ImageEditorSelection>
magicWandSampledSelection(ImageEditorViewModel& viewModel, QPointF point, std::optional<double> tolerance = {},
                          std::optional<bool> contiguous = {}, const std::optional<PlatformImage>& sampleImage = {});
// One contiguous selection of the composite per seed inside the canvas.
[[nodiscard]] std::vector<ImageEditorSelection> quickSelectionSampledSelections(ImageEditorViewModel& viewModel,
                                                                                const std::vector<QPointF>& seeds,
                                                                                std::optional<double> tolerance = {});

// A magic wand click applied with `mode` (none: the options bar's mode).
// Over a canvas larger than a frame composites, where the view model runs
// work in the background and no sample image is given, the selection is
// made on a worker and lands as its step later; true once it is under way.
bool magicWandSelect(ImageEditorViewModel& viewModel, std::optional<QPointF> point,
                     std::optional<double> tolerance = {}, std::optional<bool> contiguous = {},
                     const std::optional<PlatformImage>& sampleImage = {},
                     std::optional<ImageEditorSelectionMode> mode = {});

// The most seeds one quick selection stroke samples.
inline constexpr int quickSelectionMaximumSeeds = 18;
// The seed spacing of the quick selection brush: 0.65 of its size, at
// least 8 canvas units.
[[nodiscard]] double quickSelectionSpacing(double brushSize);
// One stroke of the quick selection brush: the union of the similar-colour
// regions under its seeds, applied with `mode`. False, without a status,
// when the stroke selects nothing. Over a canvas larger than a frame
// composites, where the view model runs work in the background, made on a
// worker as the wand's is, landing as its step later; true once under way.
bool quickSelect(ImageEditorViewModel& viewModel, const std::vector<QPointF>& points,
                 std::optional<double> tolerance = {}, std::optional<ImageEditorSelectionMode> mode = {});

} // namespace nilt
