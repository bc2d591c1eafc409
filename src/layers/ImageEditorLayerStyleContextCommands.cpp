/*
 * Answers whether the layer-style items of a layer row apply, and runs them. Paste and clear build
 * their target list with the same calls as their can-queries, so a row offers what the command
 * would then find. Each command first works out what it acts on, refuses with a status text if
 * that is nothing, and only then selects the context layer and hands over to the shared style
 * commands. Copy reads the clicked layer alone, while paste and clear take all the context layers.
 */
#include "layers/ImageEditorLayerStyleContextCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <algorithm>
#include <set>
#include <vector>

namespace nilt {

namespace {

// Returning 0 lets the paste and clear commands refuse in a single return statement;
// copyLayerStyle ignores the number and returns false itself.
int refuse(ImageEditorViewModel& viewModel)
{
    setStatus(viewModel, "imageEditor.status.operationFailed");
    return 0;
}

} // namespace

bool layerSupportsLayerStyle(const ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    const ImageEditorLayer* layer = findLayer(viewModel.document.get().layers, layerID);
    return layer && canCarryLayerStyle(*layer);
}

bool canPasteLayerStyle(const ImageEditorViewModel& viewModel, const QUuid& contextLayerID)
{
    const auto& copied = viewModel.documentLevel.copiedLayerStyle;
    if (!copied)
        return false;
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, contextLayerID);
    return !ids.empty() && !layerStylePasteTargetIndices(viewModel, *copied, ids).empty();
}

bool canClearLayerStyle(const ImageEditorViewModel& viewModel, const QUuid& contextLayerID)
{
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, contextLayerID);
    return !styledLayerIndices(viewModel, layerStyleTargetIndices(viewModel, ids)).empty();
}

bool copyLayerStyle(ImageEditorViewModel& viewModel, const QUuid& contextLayerID)
{
    const ImageEditorLayer* layer = findLayer(viewModel.document.get().layers, contextLayerID);
    if (!layer || !canCarryLayerStyle(*layer)) {
        refuse(viewModel);
        return false;
    }
    // Taken by value because `layer` points into the document's layers and the selection call
    // below gets the view model to change; the copy stays valid whatever that call does.
    const ImageEditorLayer copy = *layer;
    selectLayerIfNeeded(viewModel, contextLayerID);
    storeCopiedLayerStyle(viewModel, copy);
    return true;
}

int pasteLayerStyle(ImageEditorViewModel& viewModel, const QUuid& contextLayerID)
{
    // An empty clipboard gets its own status text, apart from the general refusal for a missing
    // target.
    if (!viewModel.documentLevel.copiedLayerStyle) {
        setStatus(viewModel, "imageEditor.status.layerStyleClipboardEmpty");
        return 0;
    }
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, contextLayerID);
    if (ids.empty())
        return refuse(viewModel);
    const std::vector<qsizetype> targets =
        layerStylePasteTargetIndices(viewModel, *viewModel.documentLevel.copiedLayerStyle, ids);
    if (targets.empty())
        return refuse(viewModel);
    // Selecting this late leaves the selection untouched when the paste is refused. `targets`
    // holds indices, so nothing between here and the paste may reorder the layers.
    selectLayerIfNeeded(viewModel, contextLayerID);
    return pasteCopiedLayerStyle(viewModel, targets);
}

int clearLayerStyle(ImageEditorViewModel& viewModel, const QUuid& contextLayerID)
{
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, contextLayerID);
    if (ids.empty())
        return refuse(viewModel);
    const std::vector<qsizetype> targets = styledLayerIndices(viewModel, layerStyleTargetIndices(viewModel, ids));
    if (targets.empty())
        return refuse(viewModel);
    selectLayerIfNeeded(viewModel, contextLayerID);
    return clearLayerStyles(viewModel, targets);
}

} // namespace nilt
