#pragma once

class QMimeData;

namespace nilt {

class ImageEditorViewModel;

// The clipboard image as a new layer fitted into the selection's bounds
// (keeping its aspect ratio, enlarged when the bounds are larger), with a
// layer mask cut from the selection (feathered by the feather setting). The
// selection stays. One undo step; false with a status when there is no
// selection, no image, or nothing selected on the canvas.
bool pasteClipboardIntoSelection(ImageEditorViewModel& viewModel, const QMimeData* mimeData);

// A selection and an image on the clipboard.
[[nodiscard]] bool canPasteIntoSelection(const ImageEditorViewModel& viewModel, bool clipboardOffersImage);

} // namespace nilt
