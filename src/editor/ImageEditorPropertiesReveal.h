#pragma once

#include "document/styles/ImageEditorLayerStyleEffect.h"

#include <cstdint>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The part of the Properties panel a command hands the user on to.
enum class ImageEditorPropertiesTopic { adjustment, layerStyle };

// The last request of an editor to open its Properties panel at one part.
// Each request counts up, so asking twice for the same part opens it again
// after the user closed it in between; serial 0 is "never asked".
struct ImageEditorPropertiesReveal {
    std::int64_t serial = 0;
    ImageEditorPropertiesTopic topic = ImageEditorPropertiesTopic::adjustment;
    // Of the layer style, the effect whose own part opens; none for the
    // style's head.
    std::optional<ImageEditorLayerStyleEffect> effect;
};

// Shows the Properties panel and asks the editor's window to open it at
// `topic` (and `effect`'s part of the style). Main thread only.
void requestPropertiesReveal(ImageEditorViewModel& viewModel, ImageEditorPropertiesTopic topic,
                             std::optional<ImageEditorLayerStyleEffect> effect = std::nullopt);
[[nodiscard]] ImageEditorPropertiesReveal lastPropertiesReveal(const ImageEditorViewModel& viewModel);

} // namespace nilt
