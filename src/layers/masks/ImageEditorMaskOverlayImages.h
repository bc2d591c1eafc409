#pragma once

#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// A layer's mask placed on a transparent canvas-size image: a group's mask
// stretched over the canvas, any other layer's drawn into its frame. Nothing
// for a non-group layer whose frame or image has no area.
std::optional<PlatformImage> layerMaskCanvasImage(const ImageEditorViewModel& viewModel, const PlatformImage& mask,
                                                  const ImageEditorLayer& layer);

// The rubylith of the previewed layer mask at canvas size: half-transparent
// red where the mask hides, clear where it reveals. Cached per layer until
// the document changes.
std::optional<PlatformImage> layerMaskRubylithOverlayImage(ImageEditorViewModel& viewModel);

// The tinted image the canvas lays over the whole document: the rubylith
// while a layer mask is previewed that way, else the quick-mask overlay
// when quick mask previews as an overlay, else nothing.
std::optional<PlatformImage> canvasMaskOverlayImage(ImageEditorViewModel& viewModel);

} // namespace nilt
