#pragma once

#include "document/ImageEditorTextContent.h"
#include "document/ImageEditorTextVerticalAlignment.h"

#include <cstddef>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Point text grows with its text; paragraph text wraps in a box of a given
// width whose height is fixed or follows the text.
enum class ImageEditorTextLayoutMode { point, paragraph };
// Fit content makes a fixed box exactly as tall as its text; expand height
// only grows boxes whose text overflows.
enum class ImageEditorTextBoxFitMode { fitContent, expandHeight };

[[nodiscard]] ImageEditorTextLayoutMode layoutMode(const ImageEditorTextContent& content);
// The width of the text as laid out in a layer of its measured size, at
// least 1: the box point text gets when it becomes paragraph text.
[[nodiscard]] double paragraphBoxWidth(const ImageEditorTextContent& content);
// The height of the text laid out in its box, within 1...12000.
[[nodiscard]] double fittedTextBoxHeight(const ImageEditorTextContent& content);

// Queries over the selected text layers whose pixels are not locked in their
// hierarchy; indices into the document's layers, in document order.
[[nodiscard]] std::vector<std::size_t> selectedParagraphTextLayerIndices(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<std::size_t> selectedFixedTextBoxIndices(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isSelectedTextBoxAutoHeightOn(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isSelectedTextBoxTruncationOn(const ImageEditorViewModel& viewModel);
// With no text layer selected, the settings for new text decide: a box of
// both sides above 0 has a height to align in.
[[nodiscard]] bool canSetTextBoxVerticalAlignment(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<std::size_t> textLayoutConversionTargetIndices(const ImageEditorViewModel& viewModel,
                                                                         ImageEditorTextLayoutMode mode);
[[nodiscard]] std::vector<std::size_t> textBoxFitTargetIndices(const ImageEditorViewModel& viewModel,
                                                               ImageEditorTextBoxFitMode mode);

// Each changes its targets as one undo step with history and a counted
// status. Converting and fitting without a target say why;
// the switches and the picker without one change nothing and say nothing
// (the truncation and alignment settings still take the value, for the next
// text).
void convertTextLayers(ImageEditorViewModel& viewModel, ImageEditorTextLayoutMode mode);
void fitTextBoxes(ImageEditorViewModel& viewModel, ImageEditorTextBoxFitMode mode);
void setTextBoxAutoHeight(ImageEditorViewModel& viewModel, bool on);
void setTextBoxTruncation(ImageEditorViewModel& viewModel, bool on);
void setTextBoxVerticalAlignment(ImageEditorViewModel& viewModel, ImageEditorTextVerticalAlignment alignment);

} // namespace nilt
