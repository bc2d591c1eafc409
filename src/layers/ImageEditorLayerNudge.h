#pragma once

namespace nilt {

class ImageEditorViewModel;

// The arrow-key nudge: the selected layers (with everything inside a
// selected group) move by (dx, dy) document pixels as one undo step.
// Masks move as a move drag's do (see translateLayers): an unlinked mask
// stays where it is on the canvas, a group's linked masks go with it.
// Layers locked in position stay; when every selected layer is locked the
// status says so and nothing changes. False when nothing moved.
bool nudgeSelectedLayers(ImageEditorViewModel& viewModel, double dx, double dy);
// The same from the keyboard, where a group's linked bitmap masks are mapped
// on a worker, the canvas showing the move meanwhile, and land with its
// undo step; the nudges made before they land share that step (see
// nudgeLayersMappingMasksLater). Anything needing the document lands them.
bool nudgeSelectedLayersMappingMasksLater(ImageEditorViewModel& viewModel, double dx, double dy);

} // namespace nilt
