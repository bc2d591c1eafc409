#pragma once

#include "editor/pointer/ImageEditorAlignmentGuide.h"
#include "editor/pointer/ImageEditorSpacingGuide.h"

#include <QString>

namespace nilt {

// The measured length of a spacing guide along its own axis.
[[nodiscard]] double length(const ImageEditorSpacingGuide& guide);
// The same gap moved by (dx, dy): both ends move.
[[nodiscard]] ImageEditorSpacingGuide offsetBy(const ImageEditorSpacingGuide& guide, double dx, double dy);

// Stable texts naming a guide, for views that diff guide lists:
// "vertical-120.0" (the position rounded to a whole pixel), and for a
// spacing guide the orientation followed by its four coordinates.
[[nodiscard]] QString identity(const ImageEditorAlignmentGuide& guide);
[[nodiscard]] QString identity(const ImageEditorSpacingGuide& guide);

} // namespace nilt
