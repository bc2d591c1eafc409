/*
 * Copies the selected layer's content into the tool controls; the layer itself is only read. Each
 * function returns before its first write when nothing is selected or the layer is of another
 * kind, so the controls keep their earlier values. Both write the same foreground colour, so the
 * latest load decides it.
 */
#include "editor/vector/ImageEditorSelectedLayerControlLoading.h"

#include "editor/ImageEditorViewModel.h"

#include <algorithm>

namespace nilt {

void loadTextControlsFromSelectedLayer(ImageEditorViewModel& viewModel)
{
    // Layer and content are held by value, so the assignments below all read from one snapshot.
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorTextContent> content = layer ? layer->textContent() : std::nullopt;
    if (!content)
        return;
    ImageEditorTextToolState& text = viewModel.textTool;
    text.textValue = content->text;
    text.textSize = content->fontSize;
    text.selectedFontFamilyName = content->fontFamilyName;
    // Text is drawn in the foreground colour: Update Text keeps the colour.
    viewModel.colors.foregroundColor = content->color;
    text.textBold = content->isBold;
    text.textItalic = content->isItalic;
    text.textUnderlined = content->isUnderlined;
    text.textStruckThrough = content->isStruckThrough;
    text.textCharacterSpacing = content->characterSpacing;
    text.textLineSpacing = content->lineSpacing;
    text.textParagraphSpacing = content->paragraphSpacing;
    text.textBoxWidth = content->boxWidth;
    text.textBoxHeight = content->boxHeight;
    text.selectedTextAlignment = content->alignment;
    text.selectedTextCase = content->textCase;
    text.textTruncatesOverflow = content->truncatesOverflow;
    text.selectedTextVerticalAlignment = content->verticalAlignment;
    text.textLeftIndent = content->leftIndent;
    text.textRightIndent = content->rightIndent;
    text.textFirstLineIndent = content->firstLineIndent;
}

void loadShapeControlsFromSelectedLayer(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorShapeContent> shape = layer ? layer->shapeContent() : std::nullopt;
    if (!shape)
        return;
    // The brush controls double as the shape's here, so loading a shape also replaces the opacity
    // and size last set for painting.
    viewModel.colors.foregroundColor = shape->fillColor;
    viewModel.brush.opacity = shape->fillOpacity;
    // Scales the stroke width up to a brush size: a width of 7 gives about 20. Widths below 0.35,
    // zero included, would fall under 1 and are raised to it, so they all load as the same size.
    viewModel.brush.brushSize = std::max(shape->strokeWidth / 0.35, 1.0);
}

} // namespace nilt
