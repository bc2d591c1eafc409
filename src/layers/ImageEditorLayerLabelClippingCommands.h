#pragma once

#include "document/ImageEditorLayerLabelColor.h"

#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Label colours and clipping masks of the selected layers. Label colours are
// a tag, not an edit of the layer, so they ignore locks; clipping changes
// skip layers locked in their hierarchy.

// No colour clears the label. False, silently, when nothing would change.
bool setSelectedLayersLabelColor(ImageEditorViewModel& viewModel, std::optional<ImageEditorLayerLabelColor> color);
// The row menu's entry: the clicked layer joins the selection first.
bool setContextLayerLabelColor(ImageEditorViewModel& viewModel, const QUuid& layerID,
                               std::optional<ImageEditorLayerLabelColor> color);

void toggleClippingMask(ImageEditorViewModel& viewModel);
void createClippingMasksForSelectedLayers(ImageEditorViewModel& viewModel);
void releaseClippingMasksOfSelectedLayers(ImageEditorViewModel& viewModel);
// Creates when the row's context layers hold a clippable layer, else
// releases; false when neither applies.
bool applyContextClippingMask(ImageEditorViewModel& viewModel, const QUuid& layerID);

} // namespace nilt
