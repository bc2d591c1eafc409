#pragma once

#include "document/ImageEditorTextContent.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The text content of the one selected layer when it is a paragraph text
// layer (box width and height above 0); nothing otherwise.
[[nodiscard]] std::optional<ImageEditorTextContent> selectedParagraphTextContent(const ImageEditorViewModel& viewModel);
// Its text, laid out at the box width, is taller than the box by more than
// half a pixel.
[[nodiscard]] bool isSelectedTextBoxOverflowing(const ImageEditorViewModel& viewModel);

} // namespace nilt
