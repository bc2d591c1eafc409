#pragma once

namespace nilt {

class ImageEditorViewModel;

// A new adjustment layer of the current kind, amount and settings, directly
// above the active layer (on top when none), outside any group; it becomes
// the only selected layer and layer-mask editing ends. One undo step. An
// amount that is not finite is refused with "imageEditor.status.valueNotFinite"
// and nothing else changes: it could never be saved.
void newAdjustmentLayer(ImageEditorViewModel& viewModel);

// Rewrites every selected adjustment layer whose pixels are not locked with
// the current kind, amount, settings and the kind's default name, as one
// undo step, even when nothing differs. No such layer (the status says why),
// or an amount that is not finite ("valueNotFinite"): nothing changes.
void updateAdjustmentLayer(ImageEditorViewModel& viewModel);

} // namespace nilt
