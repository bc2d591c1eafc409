/*
 * Pastes a clipboard image as an embedded smart object in three steps, each of which can end the
 * paste with false: check that an image is on offer, read it, insert the layer. Insertion comes
 * last, so no layer is added unless the first two steps succeed.
 */
#include "import/ImageEditorClipboardSmartObject.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "import/ImageEditorSmartObjectPlacement.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionClipboard.h"

#include <QMimeData>

namespace nilt {

bool pasteClipboardAsSmartObject(ImageEditorViewModel& viewModel, const QMimeData* mimeData)
{
    if (!pasteboardOffersImage(mimeData)) {
        // A null mimeData must be caught before hasFormat is called; it falls under the message
        // for a missing image.
        const bool layersOnly = mimeData && mimeData->hasFormat(QStringLiteral("application/x-nilt-layers"));
        setStatus(viewModel, layersOnly ? "imageEditor.status.pasteSmartObjectNeedsImage"
                                        : "imageEditor.status.clipboardImageMissing");
        return false;
    }
    const std::optional<PlatformImage> image = readPastedImage(viewModel, mimeData);
    if (!image)
        return false;
    const std::optional<QString> name =
        insertEmbeddedSmartObjectLayer(viewModel, *image, L10n::string(QStringLiteral("source.clipboard")),
                                       L10n::string(QStringLiteral("imageEditor.history.clipboardPasteSmartObject")));
    if (!name) {
        setStatus(viewModel, "imageEditor.status.clipboardPasteSmartObjectFailed");
        return false;
    }
    setStatus(viewModel, "imageEditor.status.clipboardPastedAsSmartObject");
    return true;
}

} // namespace nilt
