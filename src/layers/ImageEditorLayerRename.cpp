/*
 * Finds a layer of the view model's document by id and gives it a cleaned name through an
 * ImageEditorEdit. renameSelectedLayer goes through renameLayer, so both keep the same rules; a
 * call with an unknown id ends silently.
 */
#include "layers/ImageEditorLayerRename.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/TextRules.h"

#include <algorithm>

namespace nilt {

bool renameLayer(ImageEditorViewModel& viewModel, const QUuid& layerID, const QString& name)
{
    const auto& layers = viewModel.document.get().layers;
    const auto layer = std::ranges::find(layers, layerID, &ImageEditorLayer::id);
    if (layer == layers.end())
        return false;
    // Trimmed again after the limit, so white space it leaves at an end is not stored.
    const QString trimmed = TextRules::limitedName(name.trimmed()).trimmed();
    if (trimmed.isEmpty()) {
        setStatus(viewModel, "imageEditor.status.layerNameInvalid");
        return false;
    }
    // Compared before the edit is opened, so an unchanged name adds no history entry.
    if (trimmed == layer->name)
        return false;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // The first layer with the id, as every lookup by id finds it.
    document.layers.edit(std::ranges::find(document.layers, layerID, &ImageEditorLayer::id)).name = trimmed;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerRename")),
                L10n::string(QStringLiteral("imageEditor.status.layerRenamed")));
    return true;
}

void renameSelectedLayer(ImageEditorViewModel& viewModel, const QString& name)
{
    if (const std::optional<QUuid> id = viewModel.document.get().selectedLayerID)
        renameLayer(viewModel, *id, name);
}

} // namespace nilt
