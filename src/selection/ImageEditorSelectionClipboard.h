#pragma once

class QClipboard;
class QMimeData;

namespace nilt {

class ImageEditorViewModel;

// Selected pixels, selected layers and the merged image to the clipboard as
// PNG with the canvas rectangle they came from. Each is true when the
// clipboard was written and reports through the status text; only the cuts
// change the document (one undo step each), and only after the clipboard
// holds the pixels, so a failed copy removes nothing. Without a selection
// the pixel commands fall back to the selected layers.
bool copySelectionToClipboard(ImageEditorViewModel& viewModel, QClipboard* clipboard);
bool cutSelectionToClipboard(ImageEditorViewModel& viewModel, QClipboard* clipboard);
bool copySelectedLayersToClipboard(ImageEditorViewModel& viewModel, QClipboard* clipboard);
bool cutSelectedLayersToClipboard(ImageEditorViewModel& viewModel, QClipboard* clipboard);
bool copyMergedToClipboard(ImageEditorViewModel& viewModel, QClipboard* clipboard);

// The clipboard's image as a new layer above the selected one, at the
// canvas rectangle it was copied from when that travels with it and fits
// its size, otherwise centred on the canvas. True when a layer was added.
bool pasteClipboardAsLayer(ImageEditorViewModel& viewModel, const QMimeData* mimeData);

} // namespace nilt
