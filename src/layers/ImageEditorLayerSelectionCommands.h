#pragma once

#include <QUuid>

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The layer selection commands the canvas picks run through. Each writes the
// selection as one document change that keeps the rendered images (only
// the selection changed) and records no history.

// Makes the layer the only selected one, or with `togglesSelection` adds it
// (and makes it active) when it is not selected or is the only one, else
// takes it out of the selection. Nothing when no layer has the id.
void selectLayer(ImageEditorViewModel& viewModel, const QUuid& id, bool selectsMask, bool togglesSelection);
// Selects the ids of `order` from the anchor to `id`, both included, and
// reports the count; `extending` keeps the current selection too.
void selectLayerRange(ImageEditorViewModel& viewModel, const QUuid& id, std::vector<QUuid> order, bool extending);
// Every layer, the top of the stack active; nothing when all are selected.
void selectAllLayers(ImageEditorViewModel& viewModel);
// The group holding the active layer becomes the only selection.
void selectParentGroup(ImageEditorViewModel& viewModel);

} // namespace nilt
