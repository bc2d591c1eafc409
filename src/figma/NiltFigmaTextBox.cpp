/*
 * Turns a planned text item into editor text content, scaling its measures by s and falling back
 * to a default where the plan has no value. Sizes and spacings are clamped to the editor's ranges
 * after scaling. The box is judged last, because whether the text overflows is asked of the
 * content once all else is filled in.
 */
#include "figma/NiltFigmaTextBox.h"

#include "platform/EnumNames.h"

#include <algorithm>

namespace nilt::NiltFigmaNodeMaterializer {

// An item without a weight is not bold.
bool isBoldFontWeight(std::optional<double> weight) { return weight && *weight >= 600; }

std::optional<NiltFigmaTextBox> makeTextContent(const NiltFigmaNodeImportItem& item, QSizeF placed, double s)
{
    if (!item.text)
        return std::nullopt;
    const NiltFigmaPlanText& text = *item.text;
    ImageEditorTextContent content;
    content.text = text.characters;
    content.color = item.solidFill ? RGBAColor{item.solidFill->red, item.solidFill->green, item.solidFill->blue,
                                               item.solidFill->alpha}
                                   : RGBAColor::black();
    content.fontSize = std::clamp(text.fontSize.value_or(12) * s, ImageEditorTextContent::minimumFontSize,
                                  ImageEditorTextContent::maximumFontSize);
    content.fontFamilyName = text.fontFamily.value_or(ImageEditorTextContent::defaultFontFamilyName());
    content.point = QPointF(ImageEditorTextContent::layerPadding, ImageEditorTextContent::layerPadding);
    content.isBold = isBoldFontWeight(text.fontWeight);
    content.isItalic = text.isItalic;
    content.isUnderlined = text.decoration == NiltFigmaPlanTextDecoration::underline;
    content.isStruckThrough = text.decoration == NiltFigmaPlanTextDecoration::strikethrough;
    content.characterSpacing =
        std::clamp(text.letterSpacing.value_or(0) * s, ImageEditorTextContent::minimumCharacterSpacing,
                   ImageEditorTextContent::maximumCharacterSpacing);
    const double fontSize = text.fontSize.value_or(0);
    // Size 16 with line height 24 at scale 0.5 gives a spacing of 4. A missing line height equals
    // the font size and gives 0, and a tighter one is clamped to 0.
    const double lineHeight = text.lineHeight.value_or(fontSize);
    // Only the leading beyond the font size is kept.
    content.lineSpacing = std::clamp((lineHeight - fontSize) * s, 0.0, ImageEditorTextContent::maximumLineSpacing);
    // 0 marks an extent that is not fixed, so a fixed one is kept at 1 or more and cannot turn
    // into 0 by being tiny. placed is already scaled and is not multiplied by s.
    if (text.usesAutoWidthAndHeight) {
        content.boxWidth = 0;
        content.boxHeight = 0;
    } else {
        content.boxWidth = std::max(placed.width(), 1.0);
        content.boxHeight = text.usesAutoHeight ? 0 : std::max(placed.height(), 1.0);
    }
    // An alignment name that fromString does not know falls back to left, like a missing one.
    content.alignment =
        text.horizontalAlignment
            ? fromString<ImageEditorTextAlignment>(*text.horizontalAlignment).value_or(ImageEditorTextAlignment::left)
            : ImageEditorTextAlignment::left;
    content.leftIndent = 0;
    content.rightIndent = 0;
    content.firstLineIndent =
        std::clamp(text.paragraphIndent.value_or(0) * s, 0.0, ImageEditorTextContent::maximumIndent);
    content.paragraphSpacing =
        std::clamp(text.paragraphSpacing.value_or(0) * s, 0.0, ImageEditorTextContent::maximumParagraphSpacing);
    content.textCase = text.textCase;
    content.truncatesOverflow = text.truncatesOverflow;
    content.verticalAlignment = text.verticalAlignment;
    // Lines that do not fit a fixed box are not drawn at all; fonts here
    // measure other than Figma's, so the box grows to hold its text.
    const ImageEditorTextContent::BoxOverflow overflow = content.boxOverflow();
    // Text that truncates keeps its box, and enlarged stays false for it.
    const bool enlarged = overflow.overflows && !content.truncatesOverflow;
    if (enlarged)
        content.boxHeight = overflow.height;
    return NiltFigmaTextBox{std::move(content), enlarged};
}

} // namespace nilt::NiltFigmaNodeMaterializer
