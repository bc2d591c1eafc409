#pragma once

#include "document/ImageEditorSelectionMode.h"
#include "layers/ImageEditorLayerContextCommands.h"

#include <QUuid>

namespace nilt {

class ImageEditorViewModel;

// The layer-mask items of a layer row's context menu. Each test works on
// the context layers (the selection when the clicked layer is in it, else
// the clicked layer) and asks the same plan its operation writes, so an
// enabled item always finds work.
[[nodiscard]] bool canPerformLayerMaskContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                                    ImageEditorLayerMaskContextAction action);
// Makes the clicked layer the only selected one when it was not selected,
// then runs the action; false (and nothing) when it is unavailable.
bool performLayerMaskContextAction(ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                   ImageEditorLayerMaskContextAction action);
// Whether loading the layer's mask by `mode` would change the selection.
[[nodiscard]] bool canLoadLayerMaskAsSelection(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                               ImageEditorSelectionMode mode);

} // namespace nilt
