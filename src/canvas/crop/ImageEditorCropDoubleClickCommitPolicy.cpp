/*
 * Decides from the grabbed handle, click count, modifiers and travel whether a click confirms the
 * crop; it keeps no state.
 */
#include "canvas/crop/ImageEditorCropDoubleClickCommitPolicy.h"

#include <cmath>

namespace nilt::ImageEditorCropDoubleClickCommitPolicy {

bool shouldCommit(std::optional<ImageEditorCropHandle> activeHandle, int clickCount,
                  Qt::KeyboardModifiers modifierFlags, QSizeF translation)
{
    // An empty optional never equals a handle, so a click that grabbed nothing is refused here
    // too.
    if (activeHandle != ImageEditorCropHandle::move)
        return false;
    if (clickCount != 2)
        return false;
    // Option is Alt and Command is Meta on this platform.
    constexpr Qt::KeyboardModifiers blocking =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (modifierFlags & blocking)
        return false;
    // Travel of (2, -2) still commits, (2.5, 0) does not, and NaN fails the comparison.
    return std::abs(translation.width()) <= 2 && std::abs(translation.height()) <= 2;
}

} // namespace nilt::ImageEditorCropDoubleClickCommitPolicy
