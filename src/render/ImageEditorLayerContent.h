#pragma once

#include "document/ImageEditorLayer.h"
#include "platform/PlatformImage.h"

namespace nilt {

// The content pixels by kind, with the Figma image fill and the enabled
// layer-local smart filters applied in order: the first step of rendering a
// layer. Apart from ImageEditorLayerRendering because mask upsampling redraws
// the content at a finer density, and the layer rendering calls upsampling.
[[nodiscard]] PlatformImage contentImage(const ImageEditorLayer& layer);

} // namespace nilt
