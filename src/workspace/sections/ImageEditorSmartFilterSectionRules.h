#pragma once

#include <Qt>

namespace nilt {

// What a click on a smart filter's mask thumbnail asks for, by the click's
// modifiers: Shift switches the mask on or off; Option (Alt, or Meta where
// the window manager keeps Alt-clicks for itself, as on the canvas) shows
// the mask as a grey preview; a plain click paints into the mask or stops.
enum class ImageEditorSmartFilterThumbnailAction { toggleMaskEnabled, toggleMaskPreview, toggleMaskPainting };

[[nodiscard]] ImageEditorSmartFilterThumbnailAction smartFilterThumbnailAction(Qt::KeyboardModifiers modifiers);

} // namespace nilt
