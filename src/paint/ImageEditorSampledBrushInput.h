#pragma once

#include "editor/paint/ImageEditorCloneSampleSource.h"
#include "platform/PlatformImage.h"

#include <QRect>
#include <QSizeF>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// The pixels a sampled stroke (clone stamp, healing, smudge, patch) reads,
// in the target layer's image space, and the offset to read them at, in
// the units of the layer image's size.
struct ImageEditorSampledBrushInput {
    PlatformImage image;
    QSizeF localOffset{0, 0};
};

// One input per canvas offset, in order. From the layer's own pixels, one
// shared image and the offsets turned into image units; from a composite,
// which is rendered once per call, one image per offset already moved by
// it. Nothing when the sampled layers cannot be told or an image cannot be
// made.
[[nodiscard]] std::optional<std::vector<ImageEditorSampledBrushInput>>
sampledBrushInputs(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                   const std::vector<QSizeF>& canvasOffsets, ImageEditorCloneSampleSource sampleSource,
                   bool ignoresAdjustmentLayers);

// Whether sampledBrushInputPart gives the whole input's pixels for this
// offset: the layer and the canvas at one pixel a point, and the composite
// not moved by half a pixel.
[[nodiscard]] bool sampledBrushInputPartIsExact(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                                                QSizeF canvasOffset);
// The input from a composite for one offset over `part` of the layer's
// pixels alone, where sampledBrushInputPartIsExact holds: its pixels are the
// whole input's there, placed by an offset of minus the part's top left.
// Nothing for the current layer as the source, an empty part or when an
// image cannot be made.
[[nodiscard]] std::optional<ImageEditorSampledBrushInput>
sampledBrushInputPart(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer, QSizeF canvasOffset,
                      ImageEditorCloneSampleSource sampleSource, bool ignoresAdjustmentLayers, const QRect& part);
// The same for several offsets, in order, from one composite.
[[nodiscard]] std::optional<std::vector<ImageEditorSampledBrushInput>>
sampledBrushInputParts(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                       const std::vector<QSizeF>& canvasOffsets, ImageEditorCloneSampleSource sampleSource,
                       bool ignoresAdjustmentLayers, const QRect& part);

[[nodiscard]] std::optional<ImageEditorSampledBrushInput>
sampledBrushInput(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer, QSizeF canvasOffset,
                  ImageEditorCloneSampleSource sampleSource, bool ignoresAdjustmentLayers);

} // namespace nilt
