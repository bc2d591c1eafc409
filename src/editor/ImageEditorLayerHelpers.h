#pragma once

#include "document/ImageEditorLayerKindFilter.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "platform/PlatformImage.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorLayer;

// The layers panel's kind class of a layer (never `all`); selecting layers of
// the same kind compares by it.
[[nodiscard]] ImageEditorLayerKindFilter forLayer(const ImageEditorLayer& layer);

// Stroke samples moved from canvas coordinates into the pixels of the
// layer's image; pressure and tilt unchanged, nothing rounded or clamped, so
// points outside the layer stay outside. A frame side below 1 counts as 1.
[[nodiscard]] std::vector<ImageEditorBrushStrokeSample>
layerImageStrokeSamples(const std::vector<ImageEditorBrushStrokeSample>& samples, const ImageEditorLayer& layer);

// The image as premultiplied RGBA bytes, rows top first, drawn to fill a
// bitmap of its own size (1 x 1 when a side is not above 0). Nothing when the
// image has no bitmap.
[[nodiscard]] std::optional<QByteArray> premultipliedRGBABytes(const PlatformImage& image);

} // namespace nilt
