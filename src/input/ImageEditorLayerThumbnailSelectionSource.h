#pragma once

namespace nilt {

// The thumbnail of a layer row a click landed on: the layer's own (its
// transparency), its raster mask or its vector mask.
enum class ImageEditorLayerThumbnailSelectionSource { transparency, rasterMask, vectorMask };

} // namespace nilt
