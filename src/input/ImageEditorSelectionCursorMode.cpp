/*
 * Picks the cursor badge from Shift and Alt, with the caller's mode as the fallback.
 */
#include "input/ImageEditorSelectionCursorMode.h"

namespace nilt {

ImageEditorSelectionCursorMode resolvedSelectionCursorMode(ImageEditorSelectionCursorMode base,
                                                           Qt::KeyboardModifiers modifierFlags)
{
    const bool shift = modifierFlags.testFlag(Qt::ShiftModifier);
    const bool option = modifierFlags.testFlag(Qt::AltModifier);
    // The pair is tested first, because either single-key test below would also match it and
    // intersect would never be reached.
    if (shift && option)
        return ImageEditorSelectionCursorMode::intersect;
    if (shift)
        return ImageEditorSelectionCursorMode::add;
    if (option)
        return ImageEditorSelectionCursorMode::subtract;
    return base;
}

} // namespace nilt
