#include "layers/ImageEditorLayerRename.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt {

void renameLayer(ImageEditorViewModel& viewModel, const QUuid& layerID, const QString& name)
{
    const auto& layers = viewModel.document.get().layers;
    const auto layer = std::ranges::find(layers, layerID, &ImageEditorLayer::id);
    if (layer == layers.end())
        return;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerNameInvalid"));
        return;
    }
    if (trimmed == layer->name)
        return;
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    for (ImageEditorLayer& renamed : document.layers) {
        if (renamed.id == layerID)
            renamed.name = trimmed;
    }
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.layerRename")));
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerRenamed"));
}

void renameSelectedLayer(ImageEditorViewModel& viewModel, const QString& name)
{
    if (const std::optional<QUuid> id = viewModel.document.get().selectedLayerID)
        renameLayer(viewModel, *id, name);
}

} // namespace nilt
