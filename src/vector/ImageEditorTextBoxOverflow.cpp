/*
 * Finds the single selected text box of fixed size and tells whether its text overflows.
 */
#include "vector/ImageEditorTextBoxOverflow.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

std::optional<ImageEditorTextContent> selectedParagraphTextContent(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Must come before begin() is dereferenced, which is not allowed on an empty set.
    if (document.selectedLayerIDs.size() != 1)
        return std::nullopt;
    const std::optional<std::size_t> index = document.layers.indexOf(*document.selectedLayerIDs.begin());
    if (!index)
        return std::nullopt;
    std::optional<ImageEditorTextContent> text = document.layers[*index].textContent();
    // A paragraph of automatic height has a boxHeight of 0 and gives nothing, so
    // isSelectedTextBoxOverflowing() is false for it.
    if (!text || !(text->boxWidth > 0) || !(text->boxHeight > 0))
        return std::nullopt;
    return text;
}

bool isSelectedTextBoxOverflowing(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorTextContent> text = selectedParagraphTextContent(viewModel);
    return text && text->boxOverflow().overflows;
}

} // namespace nilt
