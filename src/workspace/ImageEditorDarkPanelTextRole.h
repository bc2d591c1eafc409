#pragma once

#include "platform/RGBAColor.h"

namespace nilt {

// The two text colours of the dark panels' own labels and controls.
enum class ImageEditorDarkPanelTextRole { primary, muted };

// Fixed greys: the dark panels look the same whatever the system appearance.
[[nodiscard]] const RGBAColor& color(ImageEditorDarkPanelTextRole role);

} // namespace nilt
