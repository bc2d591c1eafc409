#pragma once

#include "document/ImageEditorColorSamplerOptions.h"
#include "platform/RGBAColor.h"

#include "platform/PlatformImage.h"

#include <QPointF>

#include <cstdint>
#include <functional>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;

// Drops the images the pointer readout and the colour samplers read from.
void invalidatePointerSampleCaches(ImageEditorViewModel& viewModel);
// Re-reads the colour of every placed colour sampler from the current
// document with the source in force, the sample size and the adjustment
// setting; returns at once when none is placed. A sampler outside the
// canvas, or where no colour can be read, is dropped. Where the read would
// composite a large canvas on the window's thread, the colours stand until
// the image of the source made on a worker lands, and are read off it.
void revalidateColorSamplerPoints(ImageEditorViewModel& viewModel);

// The colour a sampler at `point` reads now, as re-reading reads it;
// nothing outside the canvas or where no colour can be read.
std::optional<RGBAColor> colorSamplerColor(ImageEditorViewModel& viewModel, QPointF point);
// The colour a sampler at `point` reads off `image`, the image of the
// source made on a worker: what colorSamplerColor reads once it is held.
std::optional<RGBAColor> colorSamplerColorOf(const ImageEditorViewModel& viewModel, const PlatformImage& image,
                                             QPointF point);

// Whether reading a colour under the pointer now, with the readout's
// settings, composites a whole canvas: no image of the source is held and
// its layers do not composite in place, so no part stands for it.
[[nodiscard]] bool colorSamplingCompositesWholeCanvas(const ImageEditorViewModel& viewModel);

// Whether that read would hold the window past a frame: the canvas is
// larger than a frame composites and the view model runs work in the
// background.
[[nodiscard]] bool colorSamplingReadsOnAWorker(const ImageEditorViewModel& viewModel);
// Where it would, the image the readout's source reads is made on a worker
// (the layers a source takes then kept as its held image), and `landed`
// given it as it lands on the document it was made of, a write meanwhile
// making it again: one waiting a key. False, nothing started, otherwise.
bool readSamplerSourceImageOnAWorker(ImageEditorViewModel& viewModel, const void* key,
                                     std::function<void(const PlatformImage&)> landed);

// The image `source` reads (the composite itself for the plain composite);
// nothing when the source is not available.
std::optional<PlatformImage> colorSamplerSourceImage(ImageEditorViewModel& viewModel,
                                                     ImageEditorColorSamplerSource source,
                                                     bool ignoresAdjustmentLayers);

// The premultiplied bytes summed over the square around a canvas point:
// the pixel under it (clamped onto the bitmap) and its neighbours, border
// pixels counted again where the square leaves the bitmap.
struct ImageEditorColorSampleSums {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;
    int count = 0;

    // The averaged bytes as they are stored (premultiplied): what the Info
    // readouts and the colour samplers show.
    [[nodiscard]] RGBAColor premultipliedAverage() const;
    // The colour of the averaged pixels, ΣRGB ÷ ΣA: what a picked paint
    // colour must be, or half-transparent edges darken it. Clear when the
    // pixels are all transparent.
    [[nodiscard]] RGBAColor straightColor() const;
};

// Reads the source's held pixels (made once per source image and document
// state), or where none are held and the layers composite in place, the
// square composited alone; nothing when the source has no image.
std::optional<ImageEditorColorSampleSums> sampledColorSums(ImageEditorViewModel& viewModel,
                                                           ImageEditorColorSamplerSampleSize size,
                                                           ImageEditorColorSamplerSource source,
                                                           std::optional<bool> ignoresAdjustmentLayers, QPointF point);
// The sums of the square around the point read off `image`, as the held
// pixels of a source image are read; nothing without a bitmap.
std::optional<ImageEditorColorSampleSums> sampledColorSumsOf(const PlatformImage& image,
                                                             ImageEditorColorSamplerSampleSize size, QPointF point);
// The premultiplied average at the point.
std::optional<RGBAColor> sampledColor(ImageEditorViewModel& viewModel, ImageEditorColorSamplerSampleSize size,
                                      ImageEditorColorSamplerSource source, std::optional<bool> ignoresAdjustmentLayers,
                                      QPointF point);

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
