#pragma once

#include "document/ImageEditorColorSamplerOptions.h"
#include "editor/ImageEditorColorSampleTarget.h"
#include "platform/RGBAColor.h"

#include <QPointF>
#include <QUuid>

#include <functional>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Colours read off the sampler source: the eyedropper's and the pinned
// colour samplers'. Points are canvas pixels; a square of the selected
// sample size around the pixel under the point is averaged.

// The paint colour under the point with the sampler settings in force:
// the averaged pixels un-premultiplied. Points off the canvas read its edge.
[[nodiscard]] std::optional<RGBAColor> eyedropperColor(ImageEditorViewModel& viewModel, QPointF point);
// Puts a sampled colour in the target's well and reports it with that
// target's status.
void takeSampledColor(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target, const RGBAColor& color,
                      const char* foregroundStatusKey, const char* backgroundStatusKey);
// Makes the colour under the point the foreground or background colour.
// Where reading it would composite a large canvas on the window's thread,
// the image it reads is made on a worker and the colour taken as it lands
// (the latest point asked meanwhile): nothing is given then.
std::optional<RGBAColor> sampleColor(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target,
                                     QPointF point);

// Where reading the colour under the pointer now would composite a large
// canvas on the window's thread for a source of layers (not the composite),
// their image is made on a worker and kept, and `landed` called as it lands
// (one waiting a key); false, nothing started, otherwise.
bool readLayerSamplerImageOnAWorker(ImageEditorViewModel& viewModel, const void* key, std::function<void()> landed);

// A pinned sampler at the point (a fifth drops the oldest); nothing, and
// false, off the canvas.
bool addColorSampler(ImageEditorViewModel& viewModel, QPointF point);
// The same with sampling options that replace the editor's own first; off
// the canvas nothing changes, the options included.
bool addColorSampler(ImageEditorViewModel& viewModel, QPointF point,
                     std::optional<ImageEditorColorSamplerSampleSize> sampleSize,
                     std::optional<ImageEditorColorSamplerSource> source, std::optional<bool> ignoresAdjustmentLayers);
// Moves the sampler with that id, kept on the canvas, and reads its colour
// again; false for an unknown id or a point that is not finite.
bool moveColorSampler(ImageEditorViewModel& viewModel, const QUuid& id, QPointF point);
void removeColorSampler(ImageEditorViewModel& viewModel, const QUuid& id);

// The colour sampler tool's click and a marker's release: as addColorSampler
// and moveColorSampler, except where reading the colour would composite a
// large canvas on the window's thread (colorSamplingReadsOnAWorker). Then
// the image it reads is made on a worker: a new sampler is pinned with its
// colour as that lands (true unless off the canvas), and a moved one moves
// at once, keeping the colour it had until then.
bool pinColorSampler(ImageEditorViewModel& viewModel, QPointF point);
bool dropColorSampler(ImageEditorViewModel& viewModel, const QUuid& id, QPointF point);

} // namespace nilt
