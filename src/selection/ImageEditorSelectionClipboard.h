#pragma once

#include "layers/NiltLayerClipboardArchive.h"

#include <QString>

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

// The clipboard's image as a new layer where a new layer goes (above the
// active layer, or inside an active group), centred on the canvas at its own
// size. True when a layer was added.
// Copied layers come first: the layer archive, moved beside the copy,
// pastes back as editable layers; a damaged archive falls back to the image.
bool pasteClipboardAsLayer(ImageEditorViewModel& viewModel, const QMimeData* mimeData);
// Copied layers exactly where they were, or the image at the canvas
// rectangle it was copied from; an image without one is refused.
bool pasteClipboardInPlace(ImageEditorViewModel& viewModel, const QMimeData* mimeData);
// The clipboard's image in sRGB, or nothing with the status saying why.
[[nodiscard]] std::optional<PlatformImage> readPastedImage(ImageEditorViewModel& viewModel, const QMimeData* mimeData);
// Puts a pasted layer above the selected layer, in its group, and selects it
// alone, as one undo step under the given history and status texts.
void insertPastedLayer(ImageEditorViewModel& viewModel, ImageEditorLayer layer, const QString& historyKey,
                       const QString& statusKey);
// Inserts restored layers as one block where a new layer goes, their roots
// selected, as one undo step; false (nothing changed) for an empty archive
// or one that would nest a layer past the depth limit (the status says so).
bool pasteClipboardObjects(ImageEditorViewModel& viewModel, NiltRestoredLayerClipboardArchive archive,
                           const QString& statusText);

} // namespace nilt
