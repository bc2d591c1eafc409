#pragma once

#include <QString>

namespace nilt {

class ImageEditorViewModel;
struct PlatformImage;

// An image handed over whole (not read from a file or the clipboard) added
// as a layer. `sourceName` only names the layer: "imageEditor.layer.importedName"
// with the name trimmed and without its extension.

// A new pixel layer at the image's size, centred on the canvas, above the
// selected layer and selected alone: one undo step ("imageEditor.history.layerImport").
// An image with an empty side only reports "imageEditor.status.layerImportFailed".
bool importImageLayer(ImageEditorViewModel& viewModel, const PlatformImage& image, const QString& sourceName);

// The document has a selection and some of it lies on the canvas.
[[nodiscard]] bool hasSelectionInsideCanvas(const ImageEditorViewModel& viewModel);

// The image fitted into the selection's bounds on the canvas and masked to
// the selection, as one undo step titled `historyKey`.
bool pasteImageIntoSelection(
    ImageEditorViewModel& viewModel, const PlatformImage& image, const QString& sourceName,
    const QString& historyKey = QStringLiteral("imageEditor.history.clipboardPasteIntoSelection"));

} // namespace nilt
