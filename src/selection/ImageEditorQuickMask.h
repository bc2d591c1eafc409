#pragma once

#include "editor/selection/ImageEditorQuickMaskOverlayTarget.h"
#include "editor/selection/ImageEditorQuickMaskPreviewMode.h"
#include "platform/RGBAColor.h"

#include <Qt>

namespace nilt {

class ImageEditorViewModel;

// What a click on the quick mask button does: with exactly Option among
// Shift, Control, Option and Command it switches the overlay target,
// otherwise the mode.
enum class ImageEditorQuickMaskControlAction { toggleMode, toggleOverlayTarget };
[[nodiscard]] ImageEditorQuickMaskControlAction quickMaskControlAction(Qt::KeyboardModifiers modifierFlags);

// Entering edits the current selection as paint, or the whole canvas when
// there is none worth editing (that selection is taken back on leaving if
// nothing was painted); leaving keeps what was painted. Neither records an
// undo step.
void toggleQuickMask(ImageEditorViewModel& viewModel);
void performQuickMaskControl(ImageEditorViewModel& viewModel, Qt::KeyboardModifiers modifierFlags);

// The display options work in and out of quick mask mode; a new value is
// stored with the preferences and shown at once.
void setQuickMaskOverlayTarget(ImageEditorViewModel& viewModel, ImageEditorQuickMaskOverlayTarget target);
void setQuickMaskOverlayColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
// Clamped to 0.05...1; NaN counts as 1.
void setQuickMaskOverlayOpacity(ImageEditorViewModel& viewModel, double opacity);
void storeQuickMaskPreferences(ImageEditorViewModel& viewModel);

// Only in quick mask mode; not stored.
void setQuickMaskPreviewMode(ImageEditorViewModel& viewModel, ImageEditorQuickMaskPreviewMode mode);
// False (and nothing) outside quick mask mode.
bool toggleQuickMaskGrayscalePreview(ImageEditorViewModel& viewModel);

} // namespace nilt
