#pragma once

#include "editor/state/ImageEditorColorState.h"

#include <QSizeF>

#include <optional>

namespace nilt {

// The aligned offset of the active clone source slot, which a clone stamp
// stroke reads and then writes with the offset it used. It is stored in the
// slot, so switching slots switches offsets.

// None also when the active index lies outside the slots.
std::optional<QSizeF> cloneStampAlignedCanvasOffset(const ImageEditorColorState& colors);

// One in-place write of the slots; the other fields of the slot and the
// other slots stay. Nothing is written when the active index lies outside
// the slots.
void setCloneStampAlignedCanvasOffset(ImageEditorColorState& colors, std::optional<QSizeF> offset);

} // namespace nilt
