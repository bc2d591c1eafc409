/*
 * Creates text layers from the text tool's settings and rewrites existing ones with them. Both
 * paths start with trimmedText(), which sets a status and stops them when there are no words, and
 * then build the content with textContentFromControls(). Adding puts one new layer above the
 * active one. Updating narrows the candidates to unlocked text layers and changes them in a single
 * edit. The functions that add or update return false only when they stopped before starting an
 * edit.
 */
#include "vector/ImageEditorTextLayerEdits.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorTextLayerNames.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

using Text = ImageEditorTextContent;

// Held to the upper bound, then raised to the lower one.
double limited(double value, double lower, double upper)
{
    // std::min and std::max would hand a NaN first argument straight through, so it is caught
    // before them.
    if (std::isnan(value))
        return lower;
    return std::max(std::min(value, upper), lower);
}

// White space is cut at the ends only; line breaks between words stay. Text made of nothing but
// blanks counts as empty, and callers need not set a status of their own for it.
std::optional<QString> trimmedText(ImageEditorViewModel& viewModel)
{
    const QString text = viewModel.textTool.textValue.get().trimmed();
    if (!text.isEmpty())
        return text;
    setStatus(viewModel, "imageEditor.status.textEmpty");
    return std::nullopt;
}

} // namespace

// Limits values in the content only: a setting out of range stays as it is in the tool. Fields not
// assigned here keep their defaults, among them quarterTurns and isMirrored, which updateTargets()
// carries over from the old content.
Text textContentFromControls(const ImageEditorViewModel& viewModel, const QString& text)
{
    const ImageEditorTextToolState& tool = viewModel.textTool;
    Text content;
    content.text = text;
    content.color = viewModel.colors.foregroundColor.get();
    content.fontSize = limited(tool.textSize.get(), Text::minimumFontSize, Text::maximumFontSize);
    content.fontFamilyName = tool.selectedFontFamilyName.get();
    content.point = QPointF(Text::layerPadding, Text::layerPadding);
    content.isBold = tool.textBold.get();
    content.isItalic = tool.textItalic.get();
    content.isUnderlined = tool.textUnderlined.get();
    content.isStruckThrough = tool.textStruckThrough.get();
    content.characterSpacing =
        limited(tool.textCharacterSpacing.get(), Text::minimumCharacterSpacing, Text::maximumCharacterSpacing);
    content.lineSpacing = limited(tool.textLineSpacing.get(), 0, Text::maximumLineSpacing);
    // Has to precede the height and truncation, which both test this limited width. A negative or
    // NaN setting becomes 0 here, which makes point text.
    content.boxWidth = limited(tool.textBoxWidth.get(), 0, Text::maximumBoxDimension);
    // Point text has no box, so no height to keep either.
    content.boxHeight = content.boxWidth > 0 ? limited(tool.textBoxHeight.get(), 0, Text::maximumBoxDimension) : 0;
    content.alignment = tool.selectedTextAlignment.get();
    content.leftIndent = limited(tool.textLeftIndent.get(), 0, Text::maximumIndent);
    content.rightIndent = limited(tool.textRightIndent.get(), 0, Text::maximumIndent);
    // Unlike the left and right indents this one may be negative, which lets the first line start
    // before the others.
    content.firstLineIndent = limited(tool.textFirstLineIndent.get(), -Text::maximumIndent, Text::maximumIndent);
    content.paragraphSpacing = limited(tool.textParagraphSpacing.get(), 0, Text::maximumParagraphSpacing);
    content.textCase = tool.selectedTextCase.get();
    // Only a box of fixed height has an overflow to cut.
    content.truncatesOverflow =
        content.boxWidth > 0 && tool.textBoxHeight.get() > 0 && tool.textTruncatesOverflow.get();
    content.verticalAlignment = tool.selectedTextVerticalAlignment.get();
    return content;
}

namespace {

// No text layer among `candidates`, or only locked ones.
const char* textTargetRefusalKey(const ImageEditorDocument& document, const std::vector<std::size_t>& candidates)
{
    // Asked only after no target was left, so a text layer found among the candidates must be a
    // locked one.
    const bool anyText =
        std::ranges::any_of(candidates, [&](std::size_t i) { return document.layers[i].isTextLayer(); });
    return anyText ? "imageEditor.status.textLayerLocked" : "imageEditor.status.textNeedsTextLayer";
}

bool updateTargets(ImageEditorViewModel& viewModel, const std::vector<std::size_t>& candidates)
{
    const std::optional<QString> text = trimmedText(viewModel);
    if (!text)
        return false;
    std::vector<std::size_t> targets;
    {
        const ImageEditorDocument& document = viewModel.document.get();
        for (std::size_t index : candidates) {
            const ImageEditorLayer& layer = document.layers[index];
            if (layer.isTextLayer() && !document.arePixelsLockedInHierarchy(layer))
                targets.push_back(index);
        }
    }
    if (targets.empty()) {
        setStatus(viewModel, textTargetRefusalKey(viewModel.document.get(), candidates));
        return false;
    }
    const Text controls = textContentFromControls(viewModel, *text);
    ImageEditorEdit edit(viewModel);
    for (std::size_t index : targets) {
        ImageEditorDocument& document = edit.document();
        const std::optional<Text> current = document.layers[index].textContent();
        if (!current)
            continue;
        Text content = controls;
        // Several layers share the style but each keeps its own words.
        if (targets.size() > 1)
            content.text = current->text;
        // A turned layer stays turned through a re-text.
        content.quarterTurns = current->quarterTurns;
        content.isMirrored = current->isMirrored;
        // Measured for each layer once its words and turns are settled, since layers that share a
        // style still differ in size.
        const QSizeF size = content.measuredSize();
        ImageEditorLayer& layer = document.layers.edit(index);
        if (layer.mask && QSizeF(layer.mask->pixelSize()) != size) {
            if (size.width() > 0 && size.height() > 0)
                layer.setMask(resizedImage(*layer.mask, size));
            else
                layer.setMask(std::nullopt);
        }
        // A temporary layer, built only for its image. Assigning it whole would also replace the
        // properties kept here, such as the frame's origin, the opacity and the id.
        const ImageEditorLayer sized = ImageEditorLayer::textLayer(layer.name, content, size);
        layer.image = sized.image;
        layer.frame.setSize(size);
        layer.kind = ImageEditorLayerKind::Text{content};
        // The name follows the words of this layer, so with several targets each is named after
        // its own text rather than the tool's.
        layer.name = textLayerName(content.text);
    }
    commitLayerCountEdit(edit, targets.size(), QStringLiteral("imageEditor.history.layerTextUpdate"),
                         QStringLiteral("imageEditor.history.layerTextUpdateSelected"),
                         QStringLiteral("imageEditor.status.layerTextUpdatedSelected"));
    return true;
}

} // namespace

bool addTextLayer(ImageEditorViewModel& viewModel, std::optional<QPointF> origin)
{
    const std::optional<QString> text = trimmedText(viewModel);
    if (!text)
        return false;
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // Without an origin the text starts 12% across and 16% down the canvas: at (120, 80) on one of
    // 1000 by 500.
    const QPointF at = origin.value_or(QPointF(canvas.width() * 0.12, canvas.height() * 0.16));
    const Text content = textContentFromControls(viewModel, *text);

    ImageEditorEdit edit(viewModel);
    ImageEditorLayer layer = ImageEditorLayer::text(textLayerName(*text), content, at.x(), at.y());
    // Opacity belongs to the layer and not to the text content, and its value comes from the brush
    // setting.
    layer.opacity = viewModel.brush.opacity.get();
    // Never in a group.
    insertAboveActiveLayer(edit.document(), std::move(layer));
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerTextNew")));
    return true;
}

// With nothing selected the list is empty, and updateTargets() then reports that a text layer is
// needed, provided the tool holds some text.
bool updateTextLayers(ImageEditorViewModel& viewModel)
{
    std::vector<std::size_t> selected;
    for (qsizetype index : viewModel.selectedLayerIndices())
        selected.push_back(std::size_t(index));
    return updateTargets(viewModel, selected);
}

// Acts on the given layer whether or not it is selected. An unknown id returns false without
// setting a status, unlike the refusals in updateTargets().
bool updateTextLayers(ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    const auto& layers = viewModel.document.get().layers;
    const auto found = std::ranges::find(layers, layerID, &ImageEditorLayer::id);
    if (found == layers.end())
        return false;
    // The distance from the first layer is the index that updateTargets() expects. As the only
    // target, the layer takes the tool's words as well as its style.
    return updateTargets(viewModel, {std::size_t(found - layers.begin())});
}

} // namespace nilt
