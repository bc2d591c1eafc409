#include "vector/ImageEditorTextLayerEdits.h"

#include "editor/ImageEditorTextLayerNames.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

namespace nilt {
namespace {

bool refuseEmpty(ImageEditorViewModel& viewModel, const QString& text)
{
    if (!text.trimmed().isEmpty())
        return false;
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.textEmpty"));
    return true;
}

} // namespace

bool addTextLayer(ImageEditorViewModel& viewModel, QPointF origin)
{
    const QString text = viewModel.textTool.textValue.get();
    if (refuseEmpty(viewModel, text))
        return false;
    ImageEditorTextContent content;
    content.text = text;
    content.color = viewModel.colors.foregroundColor.get();
    content.fontSize = viewModel.textTool.textSize.get();
    content.fontFamilyName = viewModel.textTool.selectedFontFamilyName.get();
    content.boxWidth = viewModel.textTool.textBoxWidth.get();
    content.boxHeight = viewModel.textTool.textBoxHeight.get();
    const ImageEditorLayer layer = ImageEditorLayer::text(textLayerName(text), content, origin.x(), origin.y());

    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.layers.push_back(layer);
    document.selectedLayerID = layer.id;
    document.selectedLayerIDs = {layer.id};
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.layerTextNew")));
    return true;
}

bool updateTextLayers(ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    const QString text = viewModel.textTool.textValue.get();
    const ImageEditorDocument& current = viewModel.document.get();
    const auto found = std::ranges::find(current.layers, layerID, &ImageEditorLayer::id);
    if (found == current.layers.end() || !found->isTextLayer())
        return false;
    if (refuseEmpty(viewModel, text))
        return false;
    ImageEditorTextContent content = *found->textContent();
    content.text = text;
    const QPointF origin = RectMath::standardized(found->frame).topLeft();
    ImageEditorLayer retexted = ImageEditorLayer::text(textLayerName(text), content, origin.x(), origin.y());

    viewModel.recordUndoStep();
    ImageEditorDocument document = current;
    for (ImageEditorLayer& layer : document.layers) {
        if (layer.id != layerID)
            continue;
        // Everything but the text, its name, bitmap and size stays.
        ImageEditorLayer updated = layer;
        updated.name = retexted.name;
        updated.kind = retexted.kind;
        updated.image = retexted.image;
        updated.frame = retexted.frame;
        layer = std::move(updated);
    }
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.layerTextUpdate")));
    return true;
}

} // namespace nilt
