#pragma once

#include "canvas/crop/ImageEditorCropHandle.h"

#include <QSizeF>
#include <Qt>

#include <optional>

namespace nilt {

namespace ImageEditorCropDoubleClickCommitPolicy {

// A plain double click inside the box (the `move` handle, no modifier, at
// most 2 view points of travel per axis) confirms the crop instead of moving
// the box.
bool shouldCommit(std::optional<ImageEditorCropHandle> activeHandle, int clickCount,
                  Qt::KeyboardModifiers modifierFlags, QSizeF translation);

} // namespace ImageEditorCropDoubleClickCommitPolicy

} // namespace nilt
