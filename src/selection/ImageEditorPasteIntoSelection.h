#pragma once

#include <QString>

class QMimeData;

namespace nilt {

class ImageEditorViewModel;
struct PlatformImage;

// The clipboard image as a new layer fitted into the selection's bounds
// (keeping its aspect ratio, enlarged when the bounds are larger), with a
// layer mask cut from the selection (feathered by the feather setting). The
// selection stays. One undo step; false with a status when there is no
// selection, no image, or nothing selected on the canvas.
bool pasteClipboardIntoSelection(ImageEditorViewModel& viewModel, const QMimeData* mimeData);
// The same for an image from anywhere, named `layerName`, under the given
// history and status texts; an image with an empty side is refused with
// "imageEditor.status.layerImportFailed".
bool insertImageIntoSelection(ImageEditorViewModel& viewModel, const PlatformImage& image, const QString& layerName,
                              const QString& historyKey, const QString& statusKey);

// A selection and an image on the clipboard.
[[nodiscard]] bool canPasteIntoSelection(const ImageEditorViewModel& viewModel, bool clipboardOffersImage);

} // namespace nilt
