/*
 * Pastes the clipboard's image as an ordinary layer and then turns that layer into a smart object,
 * finding it again through the document's selected layer.
 */
#include "selection/ImageEditorClipboardSmartObject.h"

#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionClipboard.h"

#include <QMimeData>

namespace nilt {

bool pasteClipboardAsSmartObject(ImageEditorViewModel& viewModel, const QMimeData* mimeData)
{
    // Refused before anything is pasted, so the document stays as it was; copied layers without an
    // image get their own message.
    if (!pasteboardOffersImage(mimeData)) {
        const bool layersOnly = mimeData && mimeData->hasFormat(QStringLiteral("application/x-nilt-layers"));
        viewModel.workspace.statusText = L10n::string(layersOnly ? QStringLiteral("imageEditor.status.pasteSmartObjectNeedsImage")
                                                                 : QStringLiteral("imageEditor.status.clipboardImageMissing"));
        return false;
    }
    // Pasted as a layer first (same checks, placement and undo step), then
    // that layer becomes the smart object holding its pixels.
    if (!pasteClipboardAsLayer(viewModel, mimeData))
        return false;
    ImageEditorDocument document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return false;
    // Only the kind and the image are taken from the new smart object, so the pasted layer keeps
    // its other fields, such as its frame.
    ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    ImageEditorLayer smartObject = ImageEditorLayer::smartObjectLayer(layer.name, layer.image, layer.name);
    layer.kind = smartObject.kind;
    layer.image = smartObject.image;
    viewModel.document = std::move(document);
    return true;
}

} // namespace nilt
