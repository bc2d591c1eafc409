#pragma once

#include <QUuid>

namespace nilt {

class ImageEditorViewModel;

// The layer-style items of a layer row's context menu. They act on the
// row's context layers: the whole selection when the clicked row is part of
// it, else the clicked layer alone, which they then select.

// Whether the row's layer can carry a style (no lock test).
[[nodiscard]] bool layerSupportsLayerStyle(const ImageEditorViewModel& viewModel, const QUuid& layerID);
[[nodiscard]] bool canPasteLayerStyle(const ImageEditorViewModel& viewModel, const QUuid& contextLayerID);
[[nodiscard]] bool canClearLayerStyle(const ImageEditorViewModel& viewModel, const QUuid& contextLayerID);

bool copyLayerStyle(ImageEditorViewModel& viewModel, const QUuid& contextLayerID);
int pasteLayerStyle(ImageEditorViewModel& viewModel, const QUuid& contextLayerID);
int clearLayerStyle(ImageEditorViewModel& viewModel, const QUuid& contextLayerID);

} // namespace nilt
