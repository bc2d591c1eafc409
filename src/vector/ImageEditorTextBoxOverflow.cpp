#include "vector/ImageEditorTextBoxOverflow.h"

#include "editor/ImageEditorViewModel.h"

namespace nilt {

std::optional<ImageEditorTextContent> selectedParagraphTextContent(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.size() != 1)
        return std::nullopt;
    const auto layer = std::ranges::find(document.layers, *document.selectedLayerIDs.begin(), &ImageEditorLayer::id);
    if (layer == document.layers.end())
        return std::nullopt;
    std::optional<ImageEditorTextContent> text = layer->textContent();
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
